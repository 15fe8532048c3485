// The default attribute windows: the table of every group, the values of
// the object being edited or of several objects, and the display choice.
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QFontMetrics>
#include <QDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>

#include "attrdata/ui/pickers.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "editor/editor_host.h"
#include "editor/editor_state.h"
#include "editordialogs/defattr_sheets.h"
#include "editordialogs/ui/object_dialogs.h"
#include "mapdata/dates.h"
#include "mapdata/ui/time_dialogs.h"
#include "nwGrid/ui/column_fit.h"
#include "nwGrid/ui/nw_grid.h"

namespace {

// The default attribute layout of a layer; the units stay as typed (the kind
// is read from them in upper case).
void Lay_Out_Layer(nwGrid& grid, int32_t L) {
    QStringList units;
    // Set_DefAttr_Grid may put its own text in header row 3, so the typed units are saved here and
    // written back right after it. The headers must therefore already be in the layer when this
    // runs.
    for (int32_t x = 0; x < grid.Xsize(L); ++x) units << grid.FixedYSData(L, x, 3);
    Set_DefAttr_Grid(grid, L);
    for (int32_t x = 0; x < grid.Xsize(L); ++x) grid.FixedYSData(L, x, 3, units[x]);
    // Fitted last, with the units back in place, so that the widths follow the text that is
    // finally shown.
    Fit_Column_Widths(grid, L, 1);
}

// Row headings as wide as the longest object name.
void Fit_Row_Names(nwGrid& grid, int32_t L) {
    // The text is drawn in the font of the inner widget "picGrid", which can differ from the
    // grid's own font; without such a child the grid's font is used for measuring.
    const QWidget* surface = grid.findChild<QWidget*>("picGrid");
    const QFontMetrics fm(surface ? surface->font() : grid.font());
    int widest = 0;
    for (int32_t r = 0; r < grid.Ysize(L); ++r) widest = std::max(widest, fm.horizontalAdvance(grid.FixedXSData(L, 1, r)));
    // The column grows but does not shrink, and 12 pixels are left beside the text. With a longest
    // name of 80 pixels, a width of 60 becomes 92, while a width of 100 stays 100.
    grid.FixedXSWidth(L, 1, std::max(grid.FixedXSWidth(L, 1), widest + 12));
}

// Writes a sheet's headers, row names and cells into the grid layer.
void Sheet_To_Layer(nwGrid& grid, int32_t L, const DefAttr_Sheet& s) {
    // Fixed row 2 holds the title and fixed row 3 the unit, the same places Layer_To_Sheet reads.
    // The layer must already have at least the sheet's columns and rows, since nothing is added
    // here.
    for (int32_t j = 0; j < s.Width(); ++j) {
        grid.FixedYSData(L, j, 2, Qs(s.Columns[size_t(j)].Title));
        grid.FixedYSData(L, j, 3, Qs(s.Columns[size_t(j)].Unit));
    }
    for (int32_t r = 0; r < s.Height(); ++r) {
        grid.FixedXSData(L, 1, r, Qs(s.Row_Names[size_t(r)]));
        for (int32_t j = 0; j < s.Width(); ++j) grid.GridData(L, j, r, Qs(s.Cells[size_t(r)][size_t(j)]));
    }
}

// The grid layer as a sheet of the group's objects.
DefAttr_Sheet Layer_To_Sheet(const nwGrid& grid, int32_t L, const DefAttr_Sheet& loaded) {
    // The copy keeps what the grid does not hold, such as the group number and the row names.
    // Columns and cells are then rebuilt from the grid, because the user may have edited them
    // since loading.
    DefAttr_Sheet s = loaded;
    const int32_t w = grid.Xsize(L), h = grid.Ysize(L);
    s.Columns.assign(size_t(w), DefAttr_Item{});
    for (int32_t j = 0; j < w; ++j)
        s.Columns[size_t(j)] = {Ss(grid.FixedYSData(L, j, 2)), Ss(grid.FixedYSData(L, j, 3))};
    s.Cells.assign(size_t(h), std::vector<std::string>(size_t(w)));
    for (int32_t r = 0; r < h; ++r)
        for (int32_t j = 0; j < w; ++j) s.Cells[size_t(r)][size_t(j)] = Ss(grid.GridData(L, j, r));
    // Names are kept as loaded and not read from the grid; the resize just makes their count agree
    // with the rows, with empty names for rows that had none.
    s.Row_Names.resize(size_t(h));
    return s;
}

// The date of the area and point commands: -1 outside time-space mode;
// false when the user gave none or did not confirm it.
bool Choose_Command_Date(const Map_Data& map, const char* what, int32_t& date) {
    // Set before anything else, so that outside time mode the caller gets true together with -1,
    // and a date left over from an earlier call cannot slip through.
    date = -1;
    if (!map.Current_Map_Info.Time_Mode) return true;
    MsgBox(std::string(what) + "を取得する時期を指定してください。");
    // Closing the date dialog gives up without a further message; a confirmed dialog that still
    // leaves -1 is reported below.
    if (!Set_Date_by_Dialog(date)) return false;
    if (date == -1) {
        MsgBox("時期が指定されていません。", Box_Buttons::OK, Box_Icon::Exclamation);
        return false;
    }
    // Yes alone lets the command go on. No and Cancel both return false, and the caller then
    // leaves the grid as it was.
    return MsgBox(std::string(what) + "を取得する時期は" + Get_Date_String(date) + "でよろしいですか？",
                  Box_Buttons::Yes_No_Cancel) == Box_Answer::Yes;
}

// Edits the default attributes of the map's groups in one grid with a layer per group. Load fills
// the grid from the sheets, the area and point commands change the current layer through Compute,
// and the map itself is written in OK. Layer number, sheet index and group number are used
// interchangeably, so the order of the layers must not change.
class frmMED_DefAttData : public QDialog {
public:
    explicit frmMED_DefAttData(Map_Editor_Host& host) : QDialog(host.Editor_Window()), host_(host) {
        Set_Form(this, "frmMED_DefAttData", QString::fromUtf8("初期属性データ編集"), 10800, 6600);
        grid_ = new nwGrid(this);
        grid_->setObjectName("nwGrid");
        Place_Twips(grid_, 120, 120, 10560, 5400);
        cmdPointGet_ = Put_Button(this, "cmdPointGet", "代表点取得", 120, 5700, 1335, 375);
        cmdArea_ = Put_Button(this, "cmdArea", "面積取得", 1560, 5700, 1335, 375);
        frame_ = Put<QGroupBox>(this, "Frame1", "検索", 3000, 5520, 3360, 720);
        auto* frame = frame_;
        const char* search[] = {"検索(&S)", "次(&N)", "前(&B)"};
        for (int i = 0; i < 3; ++i) {
            // The buttons stand 1060 twips apart and are 1000 wide, at 120, 1180 and 2240, which
            // leaves gaps of 60. The index i is captured by value, as the loop variable is gone
            // when a click arrives.
            auto* b = Put_Button(frame, Indexed("cmdSerach", i), search[i], 120 + i * 1060, 300, 1000, 330);
            connect(b, &QPushButton::clicked, this, [this, i] { Search(i); });
        }
        picOKFRame_ = Put<QWidget>(this, "picOKFRame", nullptr, 6600, 5640, 4080, 495);
        auto* ok = Put_Button(picOKFRame_, "cmdOk", "OK", 0, 60, 1275, 375);
        auto* cancel = Put_Button(picOKFRame_, "cmdCancel", "キャンセル", 1380, 60, 1275, 375);
        auto* help = Put_Button(picOKFRame_, "cmdHelp", "ヘルプ", 2760, 60, 1275, 375);
        connect(ok, &QPushButton::clicked, this, [this] { OK(); });
        connect(cancel, &QPushButton::clicked, this, [this] { Cancel(); });
        connect(help, &QPushButton::clicked, this, [this] { Show_Help(this, 472); });
        connect(cmdArea_, &QPushButton::clicked, this, [this] { Area(); });
        connect(cmdPointGet_, &QPushButton::clicked, this, [this] { Points(); });
        // A changed cell refits the columns of the current layer and marks the data as changed,
        // which makes reject ask before closing.
        connect(grid_, &nwGrid::ChangeData, this, [this] {
            Fit_Column_Widths(*grid_, grid_->Layer(), 1);
            changed_ = true;
        });
        // Half the screen, centred.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // Half of the available screen, but not less than the size the form was laid out with:
            // on an available area of 1920 by 1040 the lower limits are 960 and 520.
            const QSize half = screen->availableGeometry().size() / 2;
            resize(std::max(width(), half.width()), std::max(height(), half.height()));
        }
        Form_Center(this);
        // A changed title or unit can change how a column is to be shown, so the layer is laid out
        // again and not just refitted as after a cell change.
        connect(grid_, &nwGrid::ChangeFixedYS, this, [this] {
            Lay_Out_Layer(*grid_, grid_->Layer());
            grid_->Refresh();
            changed_ = true;
        });
        // Load comes last because it fills the grid; it clears changed_ at its end, so signals
        // sent by the filling do not count as edits of the user.
        Load();
    }

private:
    void Load() {
        const Map_Data& map = host_.Edited_Map();
        sheets_ = Load_DefAttr_Sheets(map);
        grid_->Clear();
        for (const DefAttr_Sheet& s : sheets_) {
            // The group number serves as the layer number in the calls below, which holds as long
            // as the sheets come in group order without gaps.
            const int32_t g = s.Group;
            grid_->AddLayer(Qs(map.ObjectKind_Data[size_t(g)].Name), g, s.Width(), s.Height(), 2, 1, 4, 1, true, true,
                            false, true, false, true, false);
            Sheet_To_Layer(*grid_, g, s);
            // Layout needs the units written by Sheet_To_Layer, and Fit_Row_Names needs the names,
            // so both follow it.
            Lay_Out_Layer(*grid_, g);
            Fit_Row_Names(*grid_, g);
        }
        // Tabs switch sheets; their menu stays off, so that sheet n stays group n.
        grid_->TabVisible(true);
        grid_->TabClickEnabled(false);
        grid_->Show();
        // Must stay after the filling above, which can set the flag through the grid's signals.
        changed_ = false;
    }
    // The computed columns of the current layer, written back into it.
    template <class F> void Compute(F&& fill) {
        // Without sheets there is no current layer to work on, and sheets_[L] below would be out
        // of range.
        if (sheets_.empty()) {
            MsgBox("オブジェクトグループがありません。", Box_Buttons::OK, Box_Icon::Exclamation);
            return;
        }
        const int32_t L = grid_->Layer();
        // Taken from the grid and not from sheets_, so that edits made since loading are kept when
        // the whole layer is written back.
        DefAttr_Sheet s = Layer_To_Sheet(*grid_, L, sheets_[size_t(L)]);
        const int32_t before = s.Width();
        int32_t at = 0;
        // The sheet is a copy, so giving up here leaves the grid untouched.
        if (!fill(s, at)) return;
        // The grid needs the new columns before the sheet is written over it. A sheet that grew
        // from 3 to 5 columns inserts two at `at`; one that kept its width has its values
        // overwritten in place.
        if (s.Width() > before) grid_->AddDataItem(L, at, s.Width() - before);
        Sheet_To_Layer(*grid_, L, s);
        Lay_Out_Layer(*grid_, L);
        grid_->Refresh();
    }
    void Area() {
        const Map_Data& map = host_.Edited_Map();
        Compute([&](DefAttr_Sheet& s, int32_t& at) {
            std::string message;
            // The shape is tested before the date is asked for, so the user is not led through the
            // date dialog for a group that has no areas.
            if (map.ObjectKind_Data[size_t(s.Group)].Shape != Shape_Polygon) {
                MsgBox("選択中のオブジェクトグループは面形状ではありません。", Box_Buttons::OK, Box_Icon::Exclamation);
                return false;
            }
            int32_t date = -1;
            if (!Choose_Command_Date(map, "面積", date)) return false;
            // Supplies `at` as well as the column, which Compute uses to insert a matching column
            // into the grid.
            if (!Add_Area_Column(map, s, date, at, message)) return false;
            MsgBox("面積を取得しました。");
            return true;
        });
    }
    void Points() {
        const Map_Data& map = host_.Edited_Map();
        Compute([&](DefAttr_Sheet& s, int32_t& at) {
            int32_t date = -1;
            if (!Choose_Command_Date(map, "代表点", date)) return false;
            // This step has no refusal of its own: once the date is settled, the columns are
            // entered in the sheet and their position goes back to Compute.
            at = Add_CenterPoint_Columns(map, s, date);
            MsgBox("代表点を取得しました。");
            return true;
        });
    }
    // 0 asks for a text and finds it, 1 looks for the same text forwards, and any other value
    // backwards. The last two rely on search_text_ from the latest question.
    void Search(int i) {
        if (i == 0) {
            QInputDialog box(this);
            box.setWindowTitle(QString::fromUtf8(Product_Name));
            box.setLabelText(QString::fromUtf8("検索文字列\n\n（ワイルドカード　*　?　使用可）"));
            box.setTextValue(Qs(search_text_));
            // Cancelling the box also forgets the previous text, so a later search forwards or
            // backwards does not go on with it.
            search_text_ = Run_Modal(box) == QDialog::Accepted ? Ss(box.textValue()) : std::string();
            if (!search_text_.empty()) grid_->Find(Qs(search_text_));
        } else if (i == 1) {
            grid_->Find(Qs(search_text_));
        } else {
            grid_->FindRev(Qs(search_text_));
        }
    }
    void OK() {
        // The layers of all groups are read back, not just the one on display, and handed over in
        // one call. Until then the computed areas and points exist in the grid alone.
        std::vector<DefAttr_Sheet> sheets;
        for (const DefAttr_Sheet& s : sheets_) sheets.push_back(Layer_To_Sheet(*grid_, s.Group, s));
        Write_DefAttr_Sheets(host_.Edited_Map(), sheets);
        accept();
    }
    // Goes through the override below, so the button asks the same question as Escape.
    void Cancel() { reject(); }
    // Cancel, Escape and the close box: changed values are given up only
    // when the user says so.
    void reject() override {
        // The flag is tested first, so an unchanged table closes without a question. OK ends with
        // accept and does not pass here.
        if (changed_ && MsgBox("データが変更されていますが、記録せずに終了します。\r\nよろしいですか？",
                               Box_Buttons::Yes_No) != Box_Answer::Yes)
            return;
        QDialog::reject();
    }
    // Qt holds back the resize event of a hidden widget until it is shown, so the members used
    // here are set by the time it arrives.
    void resizeEvent(QResizeEvent* e) override {
        QDialog::resizeEvent(e);
        picOKFRame_->move(width() - picOKFRame_->width(), picOKFRame_->y());
        const int margin = grid_->x();
        // The left margin is repeated on the right, and 8 pixels stay free above the buttons. The
        // lower bound of 0 keeps a very small window from giving a negative size.
        grid_->resize(std::max(0, width() - 2 * margin), std::max(0, picOKFRame_->y() - 8 - grid_->y()));
        cmdArea_->move(cmdArea_->x(), picOKFRame_->y() + 4);
        // Lines up the lower edges of the search frame and the button strip. With the strip at y
        // 376 and 33 high and the frame 48 high, the frame goes to 361, and both end at 409.
        frame_->move(frame_->x(), picOKFRame_->y() - frame_->height() + picOKFRame_->height());
        cmdPointGet_->move(cmdPointGet_->x(), picOKFRame_->y() + 4);
    }

    Map_Editor_Host& host_;
    nwGrid* grid_;
    QPushButton *cmdPointGet_, *cmdArea_;
    QWidget* picOKFRame_;
    QGroupBox* frame_;
    // The sheets as Load read them, indexed by layer. They supply the parts the grid does not give
    // back; edited values are in the grid, not here.
    std::vector<DefAttr_Sheet> sheets_;
    bool changed_ = false;
    // Kept between clicks so that the forward and backward buttons can repeat the last search.
    std::string search_text_;
};

// The values of objects on one grid layer: fixed column 1 (or the row
// headings) the names, one row or column per item.
class frmMED_ObjDefAttr : public QDialog {
public:
    // An empty `objects` selects the single form, which works on Edit_Object; otherwise the
    // numbers index Object_Data. The caller has to check group and object numbers beforehand, as
    // they are used here without a test.
    frmMED_ObjDefAttr(Map_Editor_Host& host, int32_t group, const std::vector<int32_t>& objects)
        : QDialog(host.Editor_Window()), host_(host), group_(group), objects_(objects) {
        const Map_Data& map = host.Edited_Map();
        const Object_Kind& k = map.ObjectKind_Data[size_t(group)];
        // The smaller of the stated count and the stored definitions, so a count of 5 with 3
        // definitions gives 3 items and no index past the end.
        items_ = std::min<int32_t>(k.DefAttr_Num, int32_t(k.DefAttr.size()));
        single_ = objects.empty();
        Set_Form(this, single_ ? "frmMED_ObjDefAttr" : "frmMED_MultiObjDefAttr",
                 QString::fromUtf8(single_ ? "初期属性入力" : "複数オブジェクト初期属性入力"), single_ ? 5400 : 8400,
                 single_ ? 4200 : 5400);
        grid_ = new nwGrid(this);
        grid_->setObjectName("nwGrid");
        // The single form puts its buttons straight on the dialog, the other in a frame of their
        // own. resizeEvent tells the two layouts apart by whether that frame exists.
        QWidget* buttons = this;
        if (single_) {
            Put<QLabel>(this, "Label1", "オブジェクト名", 120, 150, 1300, 270);
            const Map_Object& o = map.Edit_Object;
            Put<QLabel>(this, "lblObjName", nullptr, 1440, 150, 2400, 270)
                ->setText(Qs(o.Names.empty() ? std::string() : o.Names[0].Name1));
            Place_Twips(grid_, 120, 480, 5160, 2925);
        } else {
            Place_Twips(grid_, 120, 120, 8160, 4500);
            buttons = Put<QWidget>(this, "picOKFRame", nullptr, 5600, 4740, 2800, 495);
        }
        // Positions are relative to the parent chosen above: 3600 down in the dialog, but 60 down
        // inside the frame.
        const double top = single_ ? 3600 : 60, left = single_ ? 2560 : 0;
        auto* ok = Put_Button(buttons, "cmdOk", "OK", left, top, 1100, 375);
        auto* cancel = Put_Button(buttons, "cmdCancel", "キャンセル", left + 1160, top, 1100, 375);
        connect(ok, &QPushButton::clicked, this, [this] { OK(); });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        Fill();
        if (single_) Form_Position_at_Cursor(this, 0);
    }

private:
    // The single form has an item per row, with title and unit as row headings. The form for
    // several objects turns this round: an item per column and an object per row. OK reads the
    // cells back with the same indexes.
    void Fill() {
        const Map_Data& map = host_.Edited_Map();
        const Object_Kind& k = map.ObjectKind_Data[size_t(group_)];
        grid_->Clear();
        if (single_) {
            grid_->AddLayer("Data", 0, 1, items_, 2, 0, 1, 0, true, true, false, false, false, false, false);
            grid_->FixedXSWidth(0, 0, 120);
            grid_->FixedXSAllignment(0, 0, -1);
            grid_->FixedYSData(0, 0, 0, QString::fromUtf8("値"));
            grid_->FixedUpperLeftData(0, 0, 0, QString::fromUtf8("データ"));
            grid_->FixedUpperLeftData(0, 1, 0, QString::fromUtf8("単位"));
            grid_->FixedGridColor(235 + 256 * 235 + 65536 * 255);
            // The stored text is split into values by item; items_ is passed because the loop
            // below reads an entry for each item.
            const std::vector<std::string> v = DefAttr_Values(map.Edit_Object.DefAttr_Data, items_);
            for (int32_t i = 0; i < items_; ++i) {
                grid_->FixedXSData(0, 0, i, Qs(k.DefAttr[size_t(i)].Title));
                grid_->FixedXSData(0, 1, i, Qs(k.DefAttr[size_t(i)].Unit));
                grid_->GridData(0, 0, i, Qs(v[size_t(i)]));
            }
            Fit_Column_Widths(*grid_, 0, 0);
        } else {
            grid_->AddLayer("Data", 0, items_, int32_t(objects_.size()), 2, 1, 4, 1, true, true, false, false, false,
                            false, false);
            for (int32_t j = 0; j < items_; ++j) {
                grid_->FixedYSData(0, j, 2, Qs(k.DefAttr[size_t(j)].Title));
                grid_->FixedYSData(0, j, 3, Qs(k.DefAttr[size_t(j)].Unit));
            }
            // Comes after the titles and units, which the layout depends on, and before the cells
            // are filled.
            Lay_Out_Layer(*grid_, 0);
            for (size_t r = 0; r < objects_.size(); ++r) {
                const Map_Object& o = map.Object_Data[size_t(objects_[r])];
                grid_->FixedXSData(0, 1, int32_t(r), Qs(o.Names.empty() ? std::string() : o.Names[0].Name1));
                const std::vector<std::string> v = DefAttr_Values(o.DefAttr_Data, items_);
                for (int32_t j = 0; j < items_; ++j) grid_->GridData(0, j, int32_t(r), Qs(v[size_t(j)]));
            }
            Fit_Row_Names(*grid_, 0);
            Fit_Column_Widths(*grid_, 0, 1);
        }
        grid_->Show();
    }
    // The values are joined into one text that replaces the stored one as a whole. The single form
    // writes to Edit_Object and leaves the object in Object_Data alone.
    void OK() {
        Map_Data& map = host_.Edited_Map();
        if (single_) {
            std::vector<std::string> v;
            for (int32_t i = 0; i < items_; ++i) v.push_back(Ss(grid_->GridData(0, 0, i)));
            map.Edit_Object.DefAttr_Data = Join_DefAttr_Values(v);
        } else {
            for (size_t r = 0; r < objects_.size(); ++r) {
                std::vector<std::string> v;
                for (int32_t j = 0; j < items_; ++j) v.push_back(Ss(grid_->GridData(0, j, int32_t(r))));
                map.Object_Data[size_t(objects_[r])].DefAttr_Data = Join_DefAttr_Values(v);
            }
        }
        accept();
    }
    void resizeEvent(QResizeEvent* e) override {
        QDialog::resizeEvent(e);
        const int margin = grid_->x();
        if (auto* frame = findChild<QWidget*>("picOKFRame")) {
            frame->move(width() - frame->width(), height() - frame->height() - 4);
            grid_->resize(std::max(0, width() - 2 * margin), std::max(0, frame->y() - 4 - grid_->y()));
        } else {
            auto* ok = findChild<QPushButton*>("cmdOk");
            auto* cancel = findChild<QPushButton*>("cmdCancel");
            // The top edge lies one and a half button heights above the bottom: buttons 25 high
            // take 37 pixels in whole numbers, which leaves 12 below them.
            const int top = height() - ok->height() * 3 / 2;
            grid_->resize(std::max(0, width() - 2 * margin), std::max(0, top - 8 - grid_->y()));
            // The 24 pixels are the gap of 8 between the two buttons and a margin of 16 at the
            // right edge.
            ok->move(std::max(0, width() - ok->width() * 2 - 24), top);
            cancel->move(ok->x() + ok->width() + 8, top);
        }
    }

    Map_Editor_Host& host_;
    int32_t group_;
    std::vector<int32_t> objects_;
    int32_t items_ = 0;
    bool single_ = true;
    nwGrid* grid_;
};

// Chooses which attribute of which group is displayed, or that none is. The constructor turns the
// editor state into a valid opening choice, picking a group refills the item list, and OK stores
// the choice in the editor state once it has been checked.
class frmMED_DefAttrShow : public QDialog {
public:
    explicit frmMED_DefAttrShow(Map_Editor_Host& host) : QDialog(host.Editor_Window()), host_(host) {
        Set_Form(this, "frmMED_DefAttrShow", QString::fromUtf8("初期属性表示設定"), 4680, 2520);
        Put<QLabel>(this, "Label1", "オブジェクトグループ", 120, 180, 1900, 270);
        Put<QLabel>(this, "Label2", "初期属性データ項目", 120, 660, 1900, 270);
        const Map_Data& map = host.Edited_Map();
        std::vector<std::string> groups;
        for (int32_t g = 0; g < map.Current_Map_Info.ObjectKind_Num; ++g) groups.push_back(map.ObjectKind_Data[size_t(g)].Name);
        cboObk_ = Put_Combo(this, "cboObk", false, groups, 2040, 120, 2520, 330);
        cboData_ = Put_Combo(this, "cboData", false, {}, 2040, 600, 2520, 330);
        // The index is the visibility itself, 1 shown and 0 hidden, so a bool picks the button
        // here and in OK.
        optVisible_[1] = Put<QRadioButton>(this, "optVisible[1]", "表示", 2040, 1080, 1100, 300);
        optVisible_[0] = Put<QRadioButton>(this, "optVisible[0]", "非表示", 3240, 1080, 1200, 300);
        auto* ok = Put_Button(this, "cmdOk", "OK", 2040, 1620, 1200, 375);
        auto* cancel = Put_Button(this, "cmdCancel", "キャンセル", 3360, 1620, 1200, 375);
        const Map_Editor_State& st = host.Editor_State();
        const DefAttr_Show_Choice c = Open_DefAttr_Show(map, st.DefAttr_Visible, st.DefAttr_Obk, st.DefAttr_AttrNum);
        optVisible_[c.Visible ? 1 : 0]->setChecked(true);
        // Without groups both lists stay empty, and Fill_Items would have no group to index.
        if (!groups.empty()) {
            cboObk_->setCurrentIndex(c.Group);
            // The items must be in the list before one can be made current, and Fill_Items itself
            // ends with none selected.
            Fill_Items(c.Group);
            cboData_->setCurrentIndex(c.Item);
        }
        // `activated` comes from the user's choice and not from setCurrentIndex, so opening the
        // dialog with a hidden attribute does not switch it to shown.
        connect(cboObk_, &QComboBox::activated, this, [this](int g) {
            Fill_Items(g);
            optVisible_[1]->setChecked(true);
        });
        connect(cboData_, &QComboBox::activated, this, [this] { optVisible_[1]->setChecked(true); });
        connect(ok, &QPushButton::clicked, this, [this] { OK(); });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }

private:
    void Fill_Items(int g) {
        cboData_->clear();
        const Object_Kind& k = host_.Edited_Map().ObjectKind_Data[size_t(g)];
        for (int32_t i = 0; i < std::min<int32_t>(k.DefAttr_Num, int32_t(k.DefAttr.size())); ++i)
            cboData_->addItem(Qs(k.DefAttr[size_t(i)].Title));
        // A combo box makes its first entry current when it is filled from empty. Resetting to -1
        // keeps the first item of the new group from being taken as the user's choice.
        cboData_->setCurrentIndex(-1);
    }
    void OK() {
        if (cboObk_->count() == 0) {  // a map without groups: nothing to choose, nothing changes
            reject();
            return;
        }
        DefAttr_Show_Choice c{optVisible_[1]->isChecked(), cboObk_->currentIndex(), cboData_->currentIndex()};
        std::string message;
        // A refused choice leaves both the dialog and the editor state as they are, so the user
        // can correct it.
        if (!Check_DefAttr_Show(c, message)) {
            MsgBox(message, Box_Buttons::OK, Box_Icon::Exclamation);
            return;
        }
        Map_Editor_State& st = host_.Editor_State();
        st.DefAttr_Visible = c.Visible;
        // A missing group (-1) does not overwrite the stored one, whereas the item is stored as it
        // is.
        if (c.Group >= 0) st.DefAttr_Obk = c.Group;
        st.DefAttr_AttrNum = c.Item;
        accept();
    }

    Map_Editor_Host& host_;
    QComboBox *cboObk_, *cboData_;
    QRadioButton* optVisible_[2];
};

}  // namespace

bool Show_DefAttr_Data(Map_Editor_Host& host) {
    frmMED_DefAttData d(host);
    return Run_Modal(d) == QDialog::Accepted;
}

bool Show_Object_DefAttr(Map_Editor_Host& host) {
    const Map_Data& map = host.Edited_Map();
    const int32_t g = map.Edit_Object.Kind;
    // An object without a valid group, or a group without attributes, has nothing to enter; the
    // false returned is the same as after a cancel.
    if (g < 0 || g >= map.Current_Map_Info.ObjectKind_Num || map.ObjectKind_Data[size_t(g)].DefAttr_Num < 1) return false;
    frmMED_ObjDefAttr d(host, g, {});
    return Run_Modal(d) == QDialog::Accepted;
}

bool Show_Multi_Object_DefAttr(Map_Editor_Host& host, int32_t group, const std::vector<int32_t>& objects) {
    const Map_Data& map = host.Edited_Map();
    if (group < 0 || group >= map.Current_Map_Info.ObjectKind_Num || objects.empty() ||
        map.ObjectKind_Data[size_t(group)].DefAttr_Num < 1)
        return false;
    // One bad number refuses the whole call, because the dialog indexes Object_Data with these
    // numbers both when filling and in OK.
    for (int32_t o : objects)
        if (o < 0 || o >= map.Current_Map_Info.Object_Num) return false;
    frmMED_ObjDefAttr d(host, group, objects);
    return Run_Modal(d) == QDialog::Accepted;
}

bool Show_DefAttr_Show(Map_Editor_Host& host) {
    frmMED_DefAttrShow d(host);
    const bool ok = Run_Modal(d) == QDialog::Accepted;
    return ok;
}
