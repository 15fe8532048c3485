// The font picker frmFontSelect "フォントの設定": face, size, colour, italic,
// bold, underline and angle of a text, with the fill behind it and its frame
// line.  It is made once per run and only hidden after use; it builds the
// list of offered font names, Font_Name_List, when it is first made.
#pragma once

#include <string>
#include <vector>

#include "pickers/ui/picker_widgets.h"
#include "pictures/picture_refs.h"
#include "styles/style_records.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

class frmFontSelect : public Picker_Dialog {
    Q_OBJECT
public:
    explicit frmFontSelect(QWidget* parent = nullptr);

    QComboBox* cboFontName;
    QGroupBox* framFontSize;
    QComboBox* cboFontSize;
    QGroupBox* framFontColor;
    Sample_Box* picColor;
    QGroupBox* framAcc;
    QCheckBox* chkItalic;
    QCheckBox* chkBold;
    QCheckBox* chkUnderLine;
    QLineEdit* txtKakudo;
    QGroupBox* framBackGround;
    Sample_Box* picBGColor;
    Sample_Box* picWakuLine;
    Sample_Box* picSample;
    QPushButton* cmdOK;
    QPushButton* Command2;
    QPushButton* cmdHelp;

    // Starts editing a copy of the record: sets the controls from it.
    void Set_From(const Font_Info& font);
    // Writes the controls into the copy and redraws the sample; only while
    // the window is shown.
    void Refresh();
    // The copy being edited.
    const Font_Info& Font() const { return font_; }
    std::string Sample_Text() const { return sample_text_; }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    bool shown_ = false;
    std::string sample_text_;
    Font_Info font_;
    Picture_Uses_Follower follower_{font_};
};

// The font window of the run, made on first use.
frmFontSelect& Font_Window();

// Edits a font: true and the record changed, or false and it as it was.
bool Show_Font_Dialog(Font_Info& font, QWidget* owner = nullptr);

// The offered font names as the font boxes list them (sorted).
std::vector<std::string> Get_Font_Name_List_Sorted();
