#include "mainwindow/ui/multi_panel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <cmath>

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "attrdata/ui/pickers.h"
#include "common/numbers.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "draw/draw_context.h"
#include "draw/line_pattern.h"
#include "draw/tile_pattern.h"
#include "mainwindow/multi_mode.h"
#include "mainwindow/multi_sets.h"
#include "mainwindow/ui/multi_dialogs.h"
#include "mapdata/ui/time_dialogs.h"
#include "styles/style_presets.h"
#include "styles/ui/color_picker.h"
#include "styles/ui/font_picker.h"
#include "styles/ui/hatch_picker.h"
#include "styles/ui/line_pattern_dialogs.h"
#include "styles/ui/mark_dialogs.h"

namespace {

template <size_t N> void Options(std::array<QRadioButton*, N>& a, QWidget* parent, const char* name,
                                 std::initializer_list<const char*> captions, double x, double y, double dx, double dy,
                                 double w, const std::function<void(int)>& click) {
    auto* g = new QButtonGroup(parent);
    Put_Array<QRadioButton>(a, parent, name, captions, x, y, w, 330, dx, dy);
    for (size_t i = 0; i < N; ++i) g->addButton(a[i], int(i));
    QObject::connect(g, &QButtonGroup::idClicked, parent, click);
}

void Check(QRadioButton* r) {
    QButtonGroup* g = r->group();
    r->setChecked(true);
    if (g) g->setExclusive(true);
}

void Show_Tile(QPushButton* b, const Tile_Pattern& t) {
    QImage img(std::max(b->width() - 6, 4), std::max(b->height() - 6, 4), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    Draw_Tile_Sample(img, t, Current_Draw_Context);
    b->setIconSize(img.size());
    b->setIcon(QPixmap::fromImage(img));
}

void Show_Line(QPushButton* b, const Line_Pattern& p) {
    QImage img(std::max(b->width() - 6, 4), std::max(b->height() - 6, 4), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    Draw_LinePattern_Sample(img, p, Current_Draw_Context);
    b->setIconSize(img.size());
    b->setIcon(QPixmap::fromImage(img));
}

void Set_Back_Color(QWidget* w, int32_t c) {
    w->setStyleSheet(
        QString("background-color: rgb(%1, %2, %3)").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF));
}

std::string Item_Entry(const Attribute_Data& ad, int32_t layer, int32_t item, bool blank) {
    return (blank ? " " : "") + std::to_string(item + 1) + ":" + Get_Data_Title(ad, item, layer);
}

}  // namespace

Multi_Mode_Panel::Multi_Mode_Panel(Main_Data& main_data, QWidget* parent) : QWidget(parent), d_(main_data) {
    setObjectName("Multi_Mode_Panel");
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Pages = new QStackedWidget;
    Pages->setObjectName("Multi_Pages");
    Size_Twips(Pages, 5220, 5460);
    scroll_->setWidget(Pages);
    auto* graph = new QWidget(Pages);
    auto* label = new QWidget(Pages);
    auto* trip = new QWidget(Pages);
    for (QWidget* p : {graph, label, trip}) Pages->addWidget(p);
    // Dataset choice of each page: index 0 graph, 1 movement, 2 label.
    QWidget* owners[3] = {graph, trip, label};
    for (int i = 0; i < 3; ++i) {
        cboMultiDataset[size_t(i)] = Put<QComboBox>(owners[i], Indexed("cboMultiDataset", i), nullptr, 0, 0, 1560, 330);
        cmdAddDataSet[size_t(i)] =
            Put<QPushButton>(owners[i], Indexed("cmdAddDataSet", i), "データセット追加", 1600, 0, 1560, 330);
        cmdEraseDataSet[size_t(i)] =
            Put<QPushButton>(owners[i], Indexed("cmdEraseDataSet", i), "現在のデータセット削除", 3200, 0, 2020, 330);
        Put<QLabel>(owners[i], "", "タイトル", 0, 420, 900, 255);
        txtMultiTitle[size_t(i)] = Put<QLineEdit>(owners[i], Indexed("txtMultiTitle", i), nullptr, 900, 390, 4320, 300);
        connect(cboMultiDataset[size_t(i)], &QComboBox::activated, this, [this, i](int) { cboMultiDataset_Click(i); });
        connect(cmdAddDataSet[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdAddDataSet_Click(i); });
        connect(cmdEraseDataSet[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdEraseDataSet_Click(i); });
        connect(txtMultiTitle[size_t(i)], &QLineEdit::textEdited, this, [this, i](const QString& t) {
            if (filling_) return;
            const std::string s = t.toStdString();
            if (i == 0) Graph().Title = s;
            if (i == 1) Trip().Title = s;
            if (i == 2) Label().Title = s;
            cboMultiDataset[size_t(i)]->setItemText(
                cboMultiDataset[size_t(i)]->currentIndex(),
                Qs(s.empty() ? std::to_string(cboMultiDataset[size_t(i)]->currentIndex() + 1) + "データセット" : s));
        });
    }
    Build_Graph_Page(graph);
    Build_Label_Page(label);
    Build_Trip_Page(trip);
}

// ---- building ------------------------------------------------------------------------------

void Multi_Mode_Panel::Build_Graph_Page(QWidget* page) {
    Options(optMultiMode, page, "optMultiMode", {"円グラフ", "帯グラフ", "折れ線グラフ", "棒グラフ"}, 0, 780, 1300, 0,
            1260, [this](int k) { optMultiMode_Click(k); });
    Place_Twips(optMultiMode[1], 1150, 780, 1150, 330);
    Place_Twips(optMultiMode[2], 2300, 780, 1650, 330);
    Place_Twips(optMultiMode[3], 3950, 780, 1250, 330);
    for (int s = 0; s < 12; ++s) {
        const double x = (s % 2) * 2620, y = 1140 + (s / 2) * 330;
        picMultiDataColor[size_t(s)] = Put<QPushButton>(page, Indexed("picMultiDataColor", s), nullptr, x, y, 420, 300);
        lblMultiDataName[size_t(s)] =
            Put<QPushButton>(page, Indexed("lblMultiDataName", s), "なし", x + 440, y, 2140, 300);
        lblMultiDataName[size_t(s)]->setStyleSheet("text-align: left; background-color: rgb(255, 255, 255)");
        connect(lblMultiDataName[size_t(s)], &QPushButton::clicked, this, [this, s] { lblMultiDataName_Click(s); });
        connect(picMultiDataColor[size_t(s)], &QPushButton::clicked, this, [this, s] {
            if (Show_Hatch_Dialog(Graph().Item_Tile[size_t(s)], this)) {
                Show_Tile(picMultiDataColor[size_t(s)], Graph().Item_Tile[size_t(s)]);
                Changed();
            }
        });
    }
    cmdBouGraphHatch = Put<QPushButton>(page, "cmdBouGraphHatch", "同一ハッチに設定", 0, 3180, 1800, 330);
    connect(cmdBouGraphHatch, &QPushButton::clicked, this, &Multi_Mode_Panel::cmdBouGraphHatch_Click);
    Options(optMultiSize, page, "optMultiSize", {"固定", "可変"}, 0, 3600, 1000, 0, 960, [this](int k) {
        if (!filling_) Graph().Size_Mode = int16_t(k);
        Changed();
    });
    Options(optMultiMaxValue, page, "optMultiMaxValue", {"選択データの最大値", "ユーザ設定"}, 0, 3960, 2200, 0, 2160,
            [this](int k) {
                if (filling_) return;
                GraphDataSet& g = Graph();
                g.Max_Value_Mode = int16_t(k);
                if (k == 0) g.Max_Value = g.Share_Settings[0];
                txtMultiMaxValue->setEnabled(k == 1);
                txtMultiMaxValue->setText(Qs(General_Number_Text(g.Max_Value)));
                Changed();
            });
    txtMultiMaxValue = Put<QLineEdit>(page, "txtMultiMaxValue", nullptr, 4400, 3930, 820, 300);
    connect(txtMultiMaxValue, &QLineEdit::editingFinished, this, [this] {
        if (!filling_) Graph().Max_Value = txtMultiMaxValue->text().toDouble();
        Changed();
    });
    Put<QLabel>(page, "", "凡例値", 0, 4350, 900, 255);
    // Sizes, ratios, lines and the frame of the graphs.
    for (int i = 2; i < 4; ++i) {
        auto* spin = Put<QSpinBox>(page, Indexed("txtCircleBlockMaxSize", i), nullptr, (i - 2) * 2620, 4740, 900, 300);
        spin->setRange(0, 100);
        txtCircleBlockMaxSize[size_t(i)] = spin;
        connect(spin, &QSpinBox::valueChanged, this, [this, i](int v) {
            if (filling_) return;
            (i == 2 ? Graph().Max_Size : Graph().Value_Size) = float(v);
            Changed();
        });
        txtTanpen[size_t(i - 2)] =
            Put<QLineEdit>(page, Indexed("txtTanpen", i - 2), nullptr, (i - 2) * 2620 + 960, 4740, 700, 300);
        connect(txtTanpen[size_t(i - 2)], &QLineEdit::editingFinished, this, [this, i] {
            if (filling_) return;
            (i == 2 ? Graph().Band_Ratio : Graph().Value_Ratio) = txtTanpen[size_t(i - 2)]->text().toFloat();
            Changed();
        });
        picMultiBoaderColor[size_t(i - 2)] = Put<QPushButton>(page, Indexed("picMultiBoaderColor", i - 2), nullptr,
                                                              (i - 2) * 2620 + 1720, 4740, 800, 300);
        connect(picMultiBoaderColor[size_t(i - 2)], &QPushButton::clicked, this, [this, i] {
            Line_Pattern& p = i == 2 ? Graph().Share_Line : Graph().Value_Line;
            if (Show_LinePattern_Dialog(p, this)) Show_Graph_Samples();
            Changed();
        });
    }
    Options(optTateYoko, page, "optTateYoko", {"縦", "横"}, 0, 5100, 700, 0, 660, [this](int k) {
        if (!filling_) Graph().Band_Direction = int16_t(k);
        Changed();
    });
    picWakuInColor = Put<QPushButton>(page, "picWakuInColor", nullptr, 2620, 5100, 800, 300);
    picWakuLineColor = Put<QPushButton>(page, "picWakuLineColor", nullptr, 3480, 5100, 800, 300);
    connect(picWakuInColor, &QPushButton::clicked, this, [this] {
        if (Show_Hatch_Dialog(Graph().Frame_Tile, this)) Show_Graph_Samples();
        Changed();
    });
    connect(picWakuLineColor, &QPushButton::clicked, this, [this] {
        if (Show_LinePattern_Dialog(Graph().Frame_Line, this)) Show_Graph_Samples();
        Changed();
    });
    for (int i = 0; i < 3; ++i) {
        txtMultiHanVal[size_t(i)] =
            Put<QLineEdit>(page, Indexed("txtMultiHanVal", i), nullptr, 900 + i * 1440, 4320, 1380, 300);
        connect(txtMultiHanVal[size_t(i)], &QLineEdit::editingFinished, this, [this, i] {
            if (!filling_) Graph().Legend_Value[size_t(i)] = txtMultiHanVal[size_t(i)]->text().toDouble();
            Changed();
        });
    }
}

void Multi_Mode_Panel::Build_Label_Page(QWidget* page) {
    Put<QLabel>(page, "", "最大幅", 0, 810, 900, 255);
    txtLabelWidth = Put<QLineEdit>(page, "txtLabelWidth", nullptr, 900, 780, 800, 300);
    connect(txtLabelWidth, &QLineEdit::editingFinished, this, [this] {
        if (!filling_) Label().Max_Width = txtLabelWidth->text().toFloat();
        Changed();
    });
    chkLabelMark = Put<QCheckBox>(page, "chkLabelMark", "表示位置に記号を表示", 1900, 780, 2200);
    cmdLabelMark = Put<QPushButton>(page, "cmdLabelMark", "記号設定", 4160, 760, 1060, 330);
    const char* prints[4] = {"単位を表示する", "オブジェクト名を表示する", "データ項目を表示する",
                             "データ項目名を表示する"};
    for (int i = 0; i < 4; ++i)
        chkLabelPrint[size_t(i)] =
            Put<QCheckBox>(page, Indexed("chkLabelPrint", i), prints[i], (i % 2) * 2620, 1170 + (i / 2) * 300, 2600);
    for (int i = 0; i < 2; ++i)
        chkTurnLabelData[size_t(i)] =
            Put<QCheckBox>(page, Indexed("chkTurnLabelData", i), "最大幅を越えたら折り返す", i * 2620, 1770, 2600);
    const char* dummies[3] = {"ダミーオブジェクトのオブジェクト名", "ダミーオブジェクトグループのオブジェクト名",
                              "オブジェクト名１を優先"};
    for (int i = 0; i < 3; ++i)
        chkLabelDummy[size_t(i)] =
            Put<QCheckBox>(page, Indexed("chkLabelDummy", i), dummies[i], 0, 2070 + i * 300, 4080);
    for (int i = 0; i < 4; ++i) {
        cmdLabelFont[size_t(i)] =
            Put<QPushButton>(page, Indexed("cmdLabelFont", i), "フォント", i * 1300, 3000, 1260, 330);
        connect(cmdLabelFont[size_t(i)], &QPushButton::clicked, this, [this, i] {
            LabelDataSet& b = Label();
            Font_Info* fonts[4] = {&b.Data_Font, &b.Name_Font, &b.Dummy_Font, &b.DummyGroup_Font};
            if (Show_Font_Dialog(*fonts[i], this)) Changed();
        });
    }
    lstLabelPrintData = Put<QListWidget>(page, "lstLabelPrintData", nullptr, 0, 3420, 3900, 1500);
    cmdLabelDataAdd = Put<QPushButton>(page, "cmdLabelDataAdd", "追加", 4000, 3420, 1220, 330);
    cmdLabelDataErase = Put<QPushButton>(page, "cmdLabelDataErase", "消去", 4000, 3780, 1220, 330);
    for (int i = 0; i < 2; ++i) {
        cmdLabelArrow[size_t(i)] =
            Put<QPushButton>(page, Indexed("cmdLabelArrow", i), i ? "↓" : "↑", 4000 + i * 620, 4140, 600, 330);
        connect(cmdLabelArrow[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdLabelArrow_Click(i); });
    }
    picLabelWaku = Put<QPushButton>(page, "picLabelWaku", nullptr, 0, 5000, 800, 300);
    for (int i = 0; i < 2; ++i)
        picLabelBackColor[size_t(i)] =
            Put<QPushButton>(page, Indexed("picLabelBackColor", i), nullptr, 900 + i * 900, 5000, 800, 300);
    cboFontFringeLine = Put<QComboBox>(page, "cboFontFringeLine", nullptr, 2760, 5000, 1500, 300);
    for (const char* t : {"なし", "文字の5%", "文字の10%"}) cboFontFringeLine->addItem(QString::fromUtf8(t));
    picFontFringeColor = Put<QPushButton>(page, "picFontFringeColor", nullptr, 4320, 5000, 600, 300);
    connect(picLabelWaku, &QPushButton::clicked, this, [this] {
        if (Show_LinePattern_Dialog(Label().Frame_Line, this)) Show_Label_Samples();
        Changed();
    });
    for (int i = 0; i < 2; ++i)
        connect(picLabelBackColor[size_t(i)], &QPushButton::clicked, this, [this, i] {
            if (Show_Hatch_Dialog(i == 0 ? Label().Name_Back : Label().Data_Back, this)) Show_Label_Samples();
            Changed();
        });
    connect(cboFontFringeLine, &QComboBox::activated, this, [this](int k) {
        if (!filling_) Label().Fringe = k;
        Changed();
    });
    connect(picFontFringeColor, &QPushButton::clicked, this, [this] {
        if (Show_Color_Dialog(Label().Fringe_Color, this)) Show_Label_Samples();
        Changed();
    });
    connect(cmdLabelDataAdd, &QPushButton::clicked, this, &Multi_Mode_Panel::cmdLabelDataAdd_Click);
    connect(cmdLabelDataErase, &QPushButton::clicked, this, &Multi_Mode_Panel::cmdLabelDataErase_Click);
    connect(cmdLabelMark, &QPushButton::clicked, this, [this] {
        if (Show_Mark_Dialog(Label().Mark, this)) Changed();
    });
    auto flag = [this](QCheckBox* c, bool LabelDataSet::*field) {
        connect(c, &QCheckBox::clicked, this, [this, c, field] {
            if (!filling_) Label().*field = c->isChecked();
            Changed();
        });
    };
    flag(chkLabelMark, &LabelDataSet::Mark_Flag);
    flag(chkLabelPrint[0], &LabelDataSet::Unit_Flag);
    flag(chkLabelPrint[1], &LabelDataSet::Name_Flag);
    flag(chkLabelPrint[2], &LabelDataSet::Data_Flag);
    flag(chkLabelPrint[3], &LabelDataSet::Item_Name_Flag);
    flag(chkTurnLabelData[0], &LabelDataSet::Data_Wrap);
    flag(chkTurnLabelData[1], &LabelDataSet::Name_Wrap);
    flag(chkLabelDummy[0], &LabelDataSet::Dummy_Flag);
    flag(chkLabelDummy[1], &LabelDataSet::DummyGroup_Flag);
    connect(chkLabelDummy[2], &QCheckBox::clicked, this, [this] {
        if (!filling_) Label().Name1_Priority = chkLabelDummy[2]->isChecked() ? 1 : 0;
        Changed();
    });
}

void Multi_Mode_Panel::Build_Trip_Page(QWidget* page) {
    Options(optTripGraphMode, page, "optTripGraphMode",
            {"白地図", "移動主体定義レイヤのデータ項目を利用", "現在のレイヤのデータ項目を利用"}, 0, 780, 0, 300, 5000,
            [this](int k) {
                if (!filling_) Trip().Graph_Mode = k;
                Changed();
            });
    cboTripDefinitionData = Put<QComboBox>(page, "cboTripDefinitionData", nullptr, 300, 1710, 2400, 330);
    Options(optTripDefinitionMode, page, "optTripDefinitionMode", {"ペイント", "線"}, 2760, 1710, 1250, 0, 1200,
            [this](int k) {
                if (!filling_) Trip().Definition_Drawing = k;
                Changed();
            });
    connect(cboTripDefinitionData, &QComboBox::activated, this, [this](int i) {
        if (!filling_) Trip().Definition_Item = i;
        Changed();
    });
    const char* frames[2] = {"滞在データ", "移動データ"};
    for (int i = 0; i < 2; ++i) {
        Put<QLabel>(page, "", frames[i], 0, 2160 + i * 420, 1100, 255);
        cboTripData[size_t(i)] =
            Put<QComboBox>(page, Indexed("cboTripData", i), nullptr, 1100, 2130 + i * 420, 1600, 330);
        connect(cboTripData[size_t(i)], &QComboBox::activated, this, [this, i](int k) {
            if (filling_) return;
            (i == 0 ? Trip().Stay_Item : Trip().Move_Item) = k;
            Changed();
        });
    }
    Options(optTripStayDataMode, page, "optTripStayDataMode", {"ペイント", "線"}, 2760, 2130, 1250, 0, 1200,
            [this](int k) {
                if (!filling_) Trip().Stay_Drawing = k;
                Changed();
            });
    Options(optTripMoveDataMode, page, "optTripMoveDataMode", {"ペイント", "線"}, 2760, 2550, 1250, 0, 1200,
            [this](int k) {
                if (!filling_) Trip().Move_Drawing = k;
                Changed();
            });
    lblTripPrintStart = Put<QLabel>(page, "lblTripPrintStart", nullptr, 0, 3060, 2700, 255);
    lblTripPrintEnd = Put<QLabel>(page, "lblTripPrintEnd", nullptr, 0, 3360, 2700, 255);
    const char* periods[2] = {"表示期間設定", "既定に戻す"};
    for (int i = 0; i < 2; ++i) {
        cmdTripPrintDuration[size_t(i)] =
            Put<QPushButton>(page, Indexed("cmdTripPrintDuration", i), periods[i], 2760 + i * 1240, 3060, 1220, 330);
        connect(cmdTripPrintDuration[size_t(i)], &QPushButton::clicked, this,
                [this, i] { cmdTripPrintDuration_Click(i); });
    }
    cmdLimitSubjects = Put<QPushButton>(page, "cmdLimitSubjects", "移動主体表示設定", 0, 3780, 2200, 330);
    connect(cmdLimitSubjects, &QPushButton::clicked, this, &Multi_Mode_Panel::cmdLimitSubjects_Click);
}

void Multi_Mode_Panel::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    scroll_->setGeometry(rect());
    // The pages keep their height and follow the panel's width.
    Pages->setFixedWidth(std::max(rect().width() - scroll_->verticalScrollBar()->sizeHint().width(), 1));
}

// ---- state -----------------------------------------------------------------------------------

int32_t Multi_Mode_Panel::Layer() const { return d_.Attr.Data_Info.Current_Layer; }
GraphDataSet& Multi_Mode_Panel::Graph() { return d_.Attr.Graph_DataSets[static_cast<size_t>(Shown_GraphSet)]; }
LabelDataSet& Multi_Mode_Panel::Label() { return d_.Attr.Label_DataSets[static_cast<size_t>(Shown_LabelSet)]; }
TripDataSet& Multi_Mode_Panel::Trip() { return d_.Attr.Trip_DataSets[static_cast<size_t>(Shown_TripSet)]; }

void Multi_Mode_Panel::Changed() {
    if (!filling_ && Update_Setting_Buttons) Update_Setting_Buttons();
}

void Multi_Mode_Panel::Show_Page(int32_t display_type) {
    // Pages: 0 graph, 1 label, 2 movement.
    if (display_type >= 1 && display_type <= 3) Pages->setCurrentIndex(display_type - 1);
}

void Multi_Mode_Panel::MultiMode_Set() {
    Attribute_Data& ad = d_.Attr;
    const int32_t L = Layer();
    if (L < 0 || L >= ad.Data_Info.Layer_Num) return;
    const Layer_Data& ly = ad.Layers[static_cast<size_t>(L)];
    if (ly.Shape == Layer_Trip_Definition) return;
    auto fill = [&](int index, int32_t kind) {
        QComboBox* c = cboMultiDataset[size_t(index)];
        c->clear();
        const DataSet_Block& b = Layer_Block(ly, kind);
        for (int32_t j = 0; j < b.Num; ++j) c->addItem(Qs(DataSet_Caption(ad, L, kind, j)));
        c->setCurrentIndex(b.Current);
        cboMultiDataset_Click(index);
    };
    filling_ = true;
    if (ly.Shape == Layer_Trip_Data) {
        const int32_t D = Get_TripDefinition_Layer(ad);
        cboTripDefinitionData->clear();
        if (D >= 0)
            for (int32_t i = 0; i < ad.Layers[static_cast<size_t>(D)].Item_Num; ++i)
                cboTripDefinitionData->addItem(Qs(Item_Entry(ad, D, i, true)));
        for (QComboBox* c : cboTripData) {
            c->clear();
            c->addItem(QString::fromUtf8("表示しない"));
            c->addItem(QString::fromUtf8("既定のライン"));
            for (int32_t i = 0; i < ly.Item_Num; ++i) c->addItem(Qs(Item_Entry(ad, L, i, false)));
        }
        filling_ = false;
        fill(1, 3);
        return;
    }
    filling_ = false;
    fill(0, 1);
    fill(2, 2);
}

void Multi_Mode_Panel::cboMultiDataset_Click(int index) {
    Attribute_Data& ad = d_.Attr;
    const int32_t L = Layer();
    const int32_t kind = index == 0 ? 1 : index == 1 ? 3 : 2;
    DataSet_Block& b = Layer_Block(ad.Layers[static_cast<size_t>(L)], kind);
    const int i = cboMultiDataset[size_t(index)]->currentIndex();
    if (i < 0 || i >= b.Num) return;
    b.Current = i;
    const bool was = filling_;
    filling_ = true;
    if (kind == 1) {
        Shown_GraphSet = b.First + i;
        Show_Graph();
    } else if (kind == 3) {
        Shown_TripSet = b.First + i;
        Show_Trip();
    } else {
        Shown_LabelSet = b.First + i;
        Show_Label();
    }
    filling_ = was;
    Changed();
}

void Multi_Mode_Panel::Show_Graph_Slots() {
    const GraphDataSet& g = Graph();
    for (size_t s = 0; s < 12; ++s) {
        lblMultiDataName[s]->setText(Qs(Graph_Slot_Caption(d_.Attr, Layer(), g, int32_t(s))));
        Show_Tile(picMultiDataColor[s], g.Item_Tile[s]);
    }
}

void Multi_Mode_Panel::Show_Graph() {
    const GraphDataSet& g = Graph();
    txtMultiTitle[0]->setText(Qs(g.Title));
    Show_Graph_Slots();
    Check(optMultiMode[g.Graph_Kind == 0 ? (g.Band_Flag != 0 ? 1 : 0) : (g.Bar_Flag != 0 ? 3 : 2)]);
    cmdBouGraphHatch->setVisible(g.Graph_Kind == 1 && g.Bar_Flag != 0);
    Check(optMultiSize[g.Size_Mode == 1 ? 1 : 0]);
    Check(optMultiMaxValue[g.Max_Value_Mode == 1 ? 1 : 0]);
    txtMultiMaxValue->setEnabled(g.Max_Value_Mode == 1);
    txtMultiMaxValue->setText(Qs(General_Number_Text(g.Max_Value)));
    for (size_t i = 0; i < 3; ++i) txtMultiHanVal[i]->setText(Qs(General_Number_Text(g.Legend_Value[i])));
    txtCircleBlockMaxSize[2]->setValue(int(std::nearbyint(g.Max_Size)));
    txtCircleBlockMaxSize[3]->setValue(int(std::nearbyint(g.Value_Size)));
    txtTanpen[0]->setText(Qs(General_Number_Text(g.Band_Ratio)));
    txtTanpen[1]->setText(Qs(General_Number_Text(g.Value_Ratio)));
    Check(optTateYoko[g.Band_Direction == 1 ? 1 : 0]);
    Show_Graph_Samples();
}

void Multi_Mode_Panel::Show_Graph_Samples() {
    const GraphDataSet& g = Graph();
    Show_Line(picMultiBoaderColor[0], g.Share_Line);
    Show_Line(picMultiBoaderColor[1], g.Value_Line);
    Show_Tile(picWakuInColor, g.Frame_Tile);
    Show_Line(picWakuLineColor, g.Frame_Line);
}

void Multi_Mode_Panel::Show_Label_Samples() {
    const LabelDataSet& b = Label();
    Show_Line(picLabelWaku, b.Frame_Line);
    Show_Tile(picLabelBackColor[0], b.Name_Back);
    Show_Tile(picLabelBackColor[1], b.Data_Back);
    Set_Back_Color(picFontFringeColor, b.Fringe_Color);
}

void Multi_Mode_Panel::Show_Label() {
    const LabelDataSet& b = Label();
    txtMultiTitle[2]->setText(Qs(b.Title));
    txtLabelWidth->setText(Qs(General_Number_Text(b.Max_Width)));
    chkLabelMark->setChecked(b.Mark_Flag);
    const bool prints[4] = {b.Unit_Flag, b.Name_Flag, b.Data_Flag, b.Item_Name_Flag};
    for (size_t i = 0; i < 4; ++i) chkLabelPrint[i]->setChecked(prints[i]);
    chkTurnLabelData[0]->setChecked(b.Data_Wrap);
    chkTurnLabelData[1]->setChecked(b.Name_Wrap);
    chkLabelDummy[0]->setChecked(b.Dummy_Flag);
    chkLabelDummy[1]->setChecked(b.DummyGroup_Flag);
    chkLabelDummy[2]->setChecked(b.Name1_Priority == 1);
    cboFontFringeLine->setCurrentIndex(b.Fringe);
    Show_Label_Samples();
    Show_Label_Item_List(-1);
}

void Multi_Mode_Panel::Show_Label_Item_List(int select) {
    lstLabelPrintData->clear();
    for (int32_t e : Label_Items(Label()))
        lstLabelPrintData->addItem(Qs(e >= 0 && e < d_.Attr.Layers[static_cast<size_t>(Layer())].Item_Num
                                          ? Item_Entry(d_.Attr, Layer(), e, false)
                                          : std::to_string(e + 1) + ":"));
    if (select >= 0 && select < lstLabelPrintData->count()) lstLabelPrintData->setCurrentRow(select);
}

void Multi_Mode_Panel::Show_Trip_Period() {
    lblTripPrintStart->setText(Qs(Trip_Period_Text("開始：", Trip().Start_Time)));
    lblTripPrintEnd->setText(Qs(Trip_Period_Text("終了：", Trip().End_Time)));
}

void Multi_Mode_Panel::Show_Trip() {
    const TripDataSet& t = Trip();
    txtMultiTitle[1]->setText(Qs(t.Title));
    Check(optTripGraphMode[size_t(std::clamp(t.Graph_Mode, 0, 2))]);
    optTripGraphMode[1]->setEnabled(Get_TripDefinition_Layer(d_.Attr) != -1);
    Show_Trip_Period();
    cboTripDefinitionData->setCurrentIndex(t.Definition_Item);
    Check(optTripDefinitionMode[t.Definition_Drawing == 1 ? 1 : 0]);
    cboTripData[0]->setCurrentIndex(t.Stay_Item);
    cboTripData[1]->setCurrentIndex(t.Move_Item);
    Check(optTripStayDataMode[t.Stay_Drawing == 1 ? 1 : 0]);
    Check(optTripMoveDataMode[t.Move_Drawing == 1 ? 1 : 0]);
}

// ---- dataset commands ------------------------------------------------------------------------

void Multi_Mode_Panel::cmdAddDataSet_Click(int index) {
    const int32_t kind = index == 0 ? 1 : index == 1 ? 3 : 2;
    Add_Layer_DataSet(d_.Attr, Program_Style_Presets, Layer(), kind);
    MultiMode_Set();
}

void Multi_Mode_Panel::cmdEraseDataSet_Click(int index) {
    const int32_t kind = index == 0 ? 1 : index == 1 ? 3 : 2;
    const DataSet_Block& b = Layer_Block(d_.Attr.Layers[static_cast<size_t>(Layer())], kind);
    const int32_t shown = kind == 1 ? Shown_GraphSet : kind == 3 ? Shown_TripSet : Shown_LabelSet;
    if (!Delete_Layer_DataSet(d_.Attr, Layer(), kind, shown - b.First)) {
        Show_MsgBox("これ以上削除できません。", 1);
        return;
    }
    MultiMode_Set();
}

// ---- graph -------------------------------------------------------------------------------------

void Multi_Mode_Panel::lblMultiDataName_Click(int slot) {
    GraphDataSet& g = Graph();
    int32_t layer = Layer();
    int32_t item = g.Item[size_t(slot)] - 1;
    QPushButton* label = lblMultiDataName[size_t(slot)];
    label->setStyleSheet("text-align: left; background-color: rgb(255, 255, 0)");
    const bool chosen = Select_Layer_Data(d_.Attr, layer, item, -1, "なし", -1, 0, 0, -1);
    label->setStyleSheet("text-align: left; background-color: rgb(255, 255, 255)");
    if (!chosen) return;
    Set_Graph_Slot(d_.Attr, Layer(), g, slot, item);
    filling_ = true;
    Show_Graph();
    filling_ = false;
    Changed();
}

void Multi_Mode_Panel::optMultiMode_Click(int kind) {
    if (filling_) return;
    GraphDataSet& g = Graph();
    g.Graph_Kind = kind >= 2 ? 1 : 0;
    if (kind < 2) g.Band_Flag = int16_t(kind);
    if (kind >= 2) {
        g.Bar_Flag = int16_t(kind - 2);
        Set_GraphSet_Range(d_.Attr, Layer(), g);
    }
    cmdBouGraphHatch->setVisible(kind == 3);
    Changed();
}

void Multi_Mode_Panel::cmdBouGraphHatch_Click() {
    GraphDataSet& g = Graph();
    if (!Show_Hatch_Dialog(g.Item_Tile[1], this)) return;
    Same_Graph_Hatch(g);
    Show_Graph_Slots();
    Changed();
}

// ---- label ---------------------------------------------------------------------------------------

void Multi_Mode_Panel::cmdLabelDataAdd_Click() {
    int32_t layer = Layer(), item = -1;
    if (!Select_Layer_Data(d_.Attr, layer, item, -1, "", -1, -1, -1, -1)) return;
    Show_Label_Item_List(Label_Item_Add(Label(), lstLabelPrintData->currentRow(), item));
    Changed();
}

void Multi_Mode_Panel::cmdLabelDataErase_Click() {
    if (lstLabelPrintData->currentRow() < 0) return;
    Show_Label_Item_List(Label_Item_Erase(Label(), lstLabelPrintData->currentRow()));
    Changed();
}

void Multi_Mode_Panel::cmdLabelArrow_Click(int index) {
    if (lstLabelPrintData->currentRow() < 0) return;
    Show_Label_Item_List(Label_Item_Move(Label(), lstLabelPrintData->currentRow(), index == 0 ? -1 : 1));
    Changed();
}

// ---- movement ------------------------------------------------------------------------------------

void Multi_Mode_Panel::cmdTripPrintDuration_Click(int index) {
    TripDataSet& t = Trip();
    if (index == 0) {
        Set_DateTimeSpan_by_Dialog(t.Start_Time, t.End_Time);
    } else {
        Dialog_Cancel = 0;
        Default_Trip_Period(d_.Attr, Layer(), t);
    }
    if (Dialog_Cancel == 0) Show_Trip_Period();
    Changed();
}

void Multi_Mode_Panel::cmdLimitSubjects_Click() {
    Show_Trip_Subjects_Dialog(d_.Attr, Layer(), Shown_TripSet, this);
    Changed();
}
