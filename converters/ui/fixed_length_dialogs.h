// Plentor's two dialogs over the layout: frmLimitation ("限定"), the five
// stages of record conditions, and frmIntervalSet ("等間隔で設定"), a run
// of equally spaced columns appended in one step.
#pragma once

#include <QDialog>
#include <array>

#include "converters/fixed_length.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

// The title of every message box of Plentor.
inline constexpr const char* Plentor_Title = "固定長テキストファイル→CSVファイル変換";

class frmLimitation : public QDialog {
    Q_OBJECT
public:
    // Edits the layout's conditions at once; Cancel puts them all back.
    explicit frmLimitation(Cut_Layout& layout, QWidget* parent = nullptr);
    int32_t Current_Stage() const;

protected:
    // The close box keeps the edits, as OK does.
    void closeEvent(QCloseEvent* e) override;
    // キャンセル and Escape put every stage back as it was at the opening.
    void reject() override;

private:
    void Stage_Changed();
    void Show_Condition_List();
    void Clear_Condition_Fields();
    void Add();
    void Delete();

    Cut_Layout& layout_;
    const Cut_Layout copy_;
    bool closing_ = false;  // the close box is closing the dialog
    QComboBox* cboNumber = nullptr;
    std::array<QRadioButton*, 2> optAnd_Or{};
    QTreeWidget* ListView = nullptr;
    QLineEdit* txtStartPosition = nullptr;
    QLineEdit* txtWidth = nullptr;
    QComboBox* cboCondition = nullptr;
    QLineEdit* txtCondition = nullptr;
};

class frmIntervalSet : public QDialog {
    Q_OBJECT
public:
    explicit frmIntervalSet(Cut_Layout& layout, QWidget* parent = nullptr);

private:
    void Tie_Interval();
    void OK();

    Cut_Layout& layout_;
    QLineEdit* txtStartPosition = nullptr;
    QLineEdit* txtWidth = nullptr;
    QLineEdit* txtInterval = nullptr;
    QLineEdit* txtRepeat = nullptr;
    QLineEdit* txtTitle = nullptr;
    QLineEdit* txtUnit = nullptr;
    QCheckBox* chkInterval = nullptr;
    QCheckBox* chkTitle = nullptr;
};
