// The figure point and line import dialog frmPrintFig_PointLineAdd: the
// coordinate rows from the clipboard or a CSV file, their order, a preview,
// and the rows handed to the figure panel as XY_PointLine_STR.
#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "common/ui/csv_file_box.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

struct Map_Info;
struct String_Table;

class frmPrintFig_PointLineAdd : public QDialog {
    Q_OBJECT
public:
    // The map's coordinate system sets the order captions and the datum
    // label; the clipboard is read at the opening (which source is chosen)
    // and again at each press of "プレビュー" and "取り込み".
    frmPrintFig_PointLineAdd(const Map_Info& map, Clipboard_Text_Source clipboard, QWidget* parent = nullptr);

    std::array<QRadioButton*, 2> optMethod{};  // 0 "CSVファイルから", 1 "クリップボードから"
    std::array<QRadioButton*, 2> optSort{};
    QLineEdit* FileSelect = nullptr;
    QPushButton* FileSelect_Button = nullptr;
    QLabel* lblZahyo = nullptr;
    QPushButton* cmdPreview = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

    // After "取り込み": the rows and the order chosen.
    std::string XY_PointLine_STR;
    int32_t Sort() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool Read(String_Table& table, std::string& message) const;
    int16_t kind_ = -1;
    Clipboard_Text_Source clipboard_;
};

// Shows the dialog with the caption ("点取り込み" or "線取り込み"); false when
// cancelled, else the handed-on text and the order.
bool Show_PointLine_Import(QWidget* parent, const std::string& caption, const Map_Info& map,
                           Clipboard_Text_Source clipboard, std::string& text, int32_t& sort);
