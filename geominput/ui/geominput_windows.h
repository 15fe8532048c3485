// The geometry input dialogs of the map editor: frmPointObjectAdd (point
// objects from a table), frmLineAdd (lines from a table),
// frmProjectionConvert (another projection or central longitude for the
// whole map) and frmMED_MakeMesh (grid-square mesh objects).  Each works on
// the map it is given and closes accepted when the map changed.
#pragma once

#include <functional>

#include <QDialog>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "common/geometry.h"
#include "common/ui/csv_file_box.h"
#include "mapdata/coordinate_codes.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct Map_Data;
struct Program_Option_Info;
struct Style_Presets;
struct PointLine_Source;
class ProgressLabel;

// What the point and the line import share: the source (a CSV file or the
// clipboard text), the order of the coordinates, the target (a new or an
// existing group or line kind), the datum note and the buttons.
class Table_Import_Form : public QDialog {
    Q_OBJECT
public:
    std::array<QRadioButton*, 2> optMethod{};  // 0 "CSVファイルから", 1 "クリップボードから"
    QLineEdit* FileSelect = nullptr;
    QPushButton* FileSelect_Button = nullptr;
    std::array<QRadioButton*, 2> optSort{};
    std::array<QRadioButton*, 2> optGroup{};  // 0 new, 1 existing
    QLineEdit* txtGroupName = nullptr;
    QComboBox* cboGroup = nullptr;
    QLabel* lblZahyo = nullptr;
    QPushButton* cmdPreview = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;
    // The number of objects or lines added by the import.
    int32_t Added = 0;

protected:
    Table_Import_Form(Map_Data& map, Clipboard_Text_Source clipboard, bool points, QWidget* parent);
    void closeEvent(QCloseEvent* e) override;
    PointLine_Source Source() const;
    int32_t Sort() const;
    // The group or line kind to import into (made when new); -1 stops the
    // import after the refusal was shown.
    virtual int32_t Target() = 0;
    // Adds the rows; the number of objects or lines added.
    virtual int32_t Add(const struct String_Table& table, int32_t target) = 0;
    Map_Data& map_;

private:
    // Reads and checks the table; false after showing the refusal.
    bool Read(String_Table& table) const;
    void Import();
    void Preview();
    Clipboard_Text_Source clipboard_;
    bool points_;
};

class frmPointObjectAdd : public Table_Import_Form {
    Q_OBJECT
public:
    frmPointObjectAdd(Map_Data& map, Clipboard_Text_Source clipboard, QWidget* parent = nullptr);
    // Whether the import made a new object group.
    bool New_Group = false;

private:
    int32_t Target() override;
    int32_t Add(const String_Table& table, int32_t target) override;
};

class frmLineAdd : public Table_Import_Form {
    Q_OBJECT
public:
    // A new line kind takes the first line preset of `styles`.
    frmLineAdd(Map_Data& map, const Style_Presets& styles, Clipboard_Text_Source clipboard, QWidget* parent = nullptr);

private:
    int32_t Target() override;
    int32_t Add(const String_Table& table, int32_t target) override;
    const Style_Presets& styles_;
};

class frmProjectionConvert : public QDialog {
    Q_OBJECT
public:
    // The old line styles of the map convert with the presets of `styles`.
    frmProjectionConvert(Map_Data& map, const Program_Option_Info& program, const Style_Presets& styles,
                         QWidget* parent = nullptr);
    QLabel* lblGenzai = nullptr;
    std::array<QRadioButton*, Map_Projections.size()> optProjection{};
    std::array<QRadioButton*, 3> optCenterX{};
    QLineEdit* txtCenterX = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Convert();
    Map_Data& map_;
    const Program_Option_Info& program_;
    const Style_Presets& styles_;
};

class frmMED_MakeMesh : public QDialog {
    Q_OBJECT
public:
    // The squares' line kinds take the presets of `styles`.
    frmMED_MakeMesh(Map_Data& map, const Style_Presets& styles, Clipboard_Text_Source clipboard,
                    QWidget* parent = nullptr);
    ~frmMED_MakeMesh() override;
    // Set by the opener: the latitude/longitude rectangle (Mtop the southern,
    // Mbottom the northern latitude), the polygon objects joined by Tab and
    // the date of their shapes.
    float MLeft = 0, MRight = 0, Mtop = 0, Mbottom = 0;
    std::string Check_Polygon_S;
    int32_t Date = -1;
    std::array<QRadioButton*, 7> optMesh{};
    std::array<QRadioButton*, 3> optShape{};
    QCheckBox* chkNuki = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdMakeMesh_From_ClipBoard = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;
    QLabel* ProgressLabel_Caption = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Make_in_Rect();
    void Make_from_Clipboard();
    Map_Data& map_;
    const Style_Presets& styles_;
    Clipboard_Text_Source clipboard_;
    std::unique_ptr<::ProgressLabel> progress_;
};

// Shows the mesh maker over the rectangle (X1 west, X2 east, Y1 south, Y2
// north) with the polygon objects (numbers joined by Tab, "" none) and
// chkNuki shown or not; true when squares were made.
bool Show_MakeMesh_Dialog(QWidget* parent, Map_Data& map, const Style_Presets& styles, const Rect_Data& rect,
                          const std::string& polygons, bool nuki_visible, int32_t date,
                          Clipboard_Text_Source clipboard);
