// What the two converter windows share: message boxes with the program's
// own title, the file choice into a label (the label's caption the file's
// name, its "Tag" property the full path), the progress bar and caption
// of a task, and the places of the programs' files.
#pragma once

#include <string>

#include "common/ui/message_box.h"
#include "converters/converter_progress.h"

class QLabel;
class QProgressBar;
class QWidget;

// A box through the program-wide message box, titled `title`.
// Twips of a size given in pixels at 96 dpi.
constexpr double Twips_Of(double pixels) { return pixels * 15; }

Box_Answer Converter_Box(const std::string& title, const std::string& text, Box_Buttons buttons = Box_Buttons::OK,
                         Box_Icon icon = Box_Icon::None, int32_t default_button = 0);

// After a conversion: "出力したファイルを開きますか？" with はい and いいえ,
// いいえ the default (Enter leaves the file closed); はい opens the output
// with its associated program.
void Offer_to_Open_Output(const std::string& title, const std::string& path);

// Shows a converter program's window centred on its screen and wholly on
// it, its title bar included.
void Show_Converter_Window(QWidget* window);

// The label's full path ("" when none is chosen) and setting it.
std::string Label_Tag(const QLabel* label);
void Set_Label_Tag(QLabel* label, const std::string& path);

// The open or save dialog for one extension ("<ext>ファイル", "*.<ext>"),
// starting in the initial folder (or the folder of an initial file); the
// save dialog proposes the label's file.  A chosen path without any "."
// gets "." and the extension.  The label then shows the file's name and
// holds the path; false, nothing changed, when cancelled.
bool Select_File_to_Label(QWidget* owner, QLabel* label, const std::string& extension,
                          const std::string& initial_path, const std::string& title, bool save);

// Before the window writes to the label's file: true when no such file
// exists, the save dialog has just put this path there (it asked), or the
// user answers Yes to "<path>は存在します。上書きしますか？" in a box titled
// `title`: a proposed path, or one kept from an earlier conversion, is asked
// about (Replace_Consent).
bool May_Write_Label_File(QLabel* label, const std::string& title);

// The progress bar and caption label of a window as the progress display
// paints them.
class Widget_Progress_View : public Progress_View {
public:
    Widget_Progress_View(QProgressBar* bar, QLabel* caption) : bar_(bar), caption_(caption) {}
    void Show_State(const Progress_Bar_State& state) override;
    void Let_Repaint() override;

private:
    QProgressBar* bar_;
    QLabel* caption_;
};

// A file that comes with the programs (the explanation texts):
// Program_Share_File (common/program_module.h).
std::string Converter_Data_File(const std::string& name);

// The folder of the program.
std::string Converter_Program_Folder();

#include <QLineEdit>

// A text field that selects its whole text when it gets the focus.
class Select_All_Edit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* e) override;
};
