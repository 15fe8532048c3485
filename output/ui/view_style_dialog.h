// The output view options dialog frmPrintViewStyle ("出力画面オプション"):
// the accessories, frame and backgrounds, margins, graticule, thinning,
// legends, missing-value legends and movement data of the output map, on
// six pages of SSTab1.  Pickers change the accessory record at once (Cancel
// puts back the copy taken at opening); check boxes, options and texts reach
// the records on OK only.  Enter on OK checks the box being edited first and
// keeps the dialog open when it refuses its text.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <map>
#include <vector>

#include "attrdata/attribute_data.h"
#include "draw/draw_context.h"
#include "mapdata/map_data.h"
#include "viewrecords/accessory_records.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class Sample_Box;

// What the dialog edits and reads.
struct View_Style_Data {
    Accessory_Setting& Style;
    Draw_Context& Ctx;  // Map_View: margins, extent, requested rectangle
    Map_Data& Map;
    const Attribute_Data& Attr;
    std::vector<Point_Data>& Legend_Positions;
    int32_t Canvas_Width = 0;
    int32_t Canvas_Height = 0;
    // Marked when the accessories go back to their default places; null: none kept.
    std::vector<bool>* Legend_Default_Places = nullptr;
    // Draws the accessories again over the current map picture (a confirmed
    // title or scale bar font shows at once); empty: nothing drawn.
    std::function<void()> Redraw_Accessories;
};

class frmPrintViewStyle : public QDialog {
    Q_OBJECT
public:
    frmPrintViewStyle(View_Style_Data style_data, QWidget* parent = nullptr);

    QTabWidget* SSTab1 = nullptr;
    QTabWidget* SSTabLegend = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    // Controls by name (chkShow[0], txtScaleBarKugiri, picWakuLine, ...).
    template <class T> T* Control(const char* name) const { return findChild<T*>(name); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void Build_Page0(QWidget* page);
    void Build_Page1(QWidget* page);
    void Build_Page2(QWidget* page);
    void Build_Page3(QWidget* page);
    void Build_Page4(QWidget* page);
    void Build_Page5(QWidget* page);
    void Load();
    void OK();
    void Cancel();
    // The numeric check of a box losing the focus; false when it refused.
    bool Check_Box(QLineEdit* box);
    void Line_Sample(const char* name, Line_Pattern& pattern);
    void Line_Sample(Sample_Box* box, Line_Pattern& pattern);
    void Tile_Sample(const char* name, Tile_Pattern& tile);
    void Tile_Sample(Sample_Box* box, Tile_Pattern& tile);
    void Mark_Button(const char* name, Mark_Info& mark);
    void Line_Button(const char* name, Line_Pattern& pattern);
    void Show_Intervals();
    void Font_Drawn_At_Once(Font_Info& font);

    View_Style_Data d_;
    Accessory_Setting saved_;
    QLineEdit* edit_box_ = nullptr;
    QString edit_old_;
    bool trip_page_ = false;
    bool fonts_drawn_ = false;  // a confirmed font was drawn over the map
};

// Opens the dialog (on `page`, or -1 for its own choice) and returns true
// after OK.
bool Show_View_Style_Dialog(QWidget* owner, View_Style_Data data, int page);
