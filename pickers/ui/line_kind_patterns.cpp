/*
 * Lists the line patterns of a map in a scrolling column and lets each one be edited. Entries
 * holds working copies tagged with line kind and pattern number; a click on a sample edits its
 * entry in place. After OK, Show_LineKind_Patterns_Dialog uses the tags to write the entries back,
 * so a cancel leaves the map unchanged.
 */
#include "pickers/ui/line_kind_patterns.h"

#include <QPushButton>
#include <QScrollBar>
#include <cmath>

#include "common/ui/placement.h"
#include "mapdata/map_data.h"
#include "pickers/ui/line_pattern_dialogs.h"

frmLpat::frmLpat(const Map_Data& map, QWidget* parent)
    : Picker_Dialog(parent, "frmLpat", "線種ラインパターン設定", 5880, 4920) {
    Get_LinePattern_List(map, Entries);
    const int n = int(Entries.size());
    picFrame = Put<QWidget>(this, "picFrame", nullptr, 120, 120, 5400, 4200);
    picFrame->setAutoFillBackground(true);
    picFrame->setPalette(QPalette(Qt::white));
    const double h = 375, p = 1.3 * h;  // sample height and row pitch, twips
    // An empty list still gets the height of one row.
    picBack = Put<QWidget>(picFrame, "picBack", nullptr, 0, 0, 5400, std::max(1, n) * p);
    for (int i = 0; i < n; ++i) {
        QLabel* caption = Put<QLabel>(picBack, Indexed("Label1", i), "", 120, i * p + 60, 2400, 255);
        caption->setText(Qs(Entries[i].Caption));
        auto* sample = new Sample_Box(picBack, Indexed("picLp", i), 2640, i * p, 2520, h);
        // On the white list a sunken edge loses its light sides: a plain
        // dark line draws the whole frame, the sample inside it.
        sample->setFrameStyle(QFrame::Box | QFrame::Plain);
        sample->Show_Line_Sample(Entries[i].Pattern);
        // The handler finds its entry by index, so Entries must not be reordered or shortened
        // while the window exists.
        connect(sample, &Sample_Box::clicked, this, [this, sample, i] {
            // Yellow while its picker is open.
            sample->Set_Color(0x00FFFF);
            Show_LinePattern_Dialog(Entries[i].Pattern, this);
            // The dialog's result is not tested: the sample has to replace the yellow after a
            // cancel too.
            sample->Set_Color(0xFFFFFF);
            sample->Show_Line_Sample(Entries[i].Pattern);
        });
        Label1.push_back(caption);
        picLp.push_back(sample);
    }
    VScroll = Put<QScrollBar>(this, "VScroll", nullptr, 5520, 120, 255, 4200);
    // The pitch is taken from the real pixel height, so that scroll steps match the rows.
    const int pitch = picLp.empty() ? 1 : int(std::nearbyint(1.3 * picLp[0]->height()));
    if (picBack->height() > picFrame->height()) {
        // With a pitch of 26 and a frame 280 pixels high, 10 whole rows fit, so 30 entries give a
        // range of 0 to 20.
        VScroll->setRange(0, std::max(0, n - int(std::nearbyint(picFrame->height())) / std::max(1, pitch)));
        VScroll->setValue(0);
        VScroll->show();
    } else {
        VScroll->hide();
    }
    connect(VScroll, &QScrollBar::valueChanged, this, [this, pitch](int v) { picBack->move(0, -v * pitch); });
    Command1 = Put_Button(this, "Command1", "OK", 3360, 4440, 1080, 375);
    Command2 = Put_Button(this, "Command2", "ｷｬﾝｾﾙ", 4560, 4440, 1080, 375);
    Cancel_Button = Command2;
    connect(Command1, &QPushButton::clicked, this, [this] { Finish(true); });
    connect(Command2, &QPushButton::clicked, this, [this] { Finish(false); });
}

bool Show_LineKind_Patterns_Dialog(Map_Data& map, QWidget* owner) {
    frmLpat d(map, owner);
    if (!Run_Picker(d)) return false;
    for (const LinePattern_Entry& e : d.Entries) {
        // Tags that do not fit the map's present sizes are skipped.
        if (e.Kind < 0 || e.Kind >= int32_t(map.LineKind_Data.size())) continue;
        Line_Kind& k = map.LineKind_Data[e.Kind];
        if (e.Number >= 0 && e.Number < int32_t(k.Pattern.size())) k.Pattern[e.Number] = e.Pattern;
    }
    return true;
}
