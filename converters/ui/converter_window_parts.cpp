/*
 * Gives the converter windows their shared helpers for message boxes, file choice, progress
 * display and placement. A file choice lives on a QLabel: Select_File_to_Label puts the bare name
 * in its text, the full path in "Tag" and, after a save dialog, the same path in "Chosen".
 * May_Write_Label_File later reads and empties "Chosen" before a window writes to that path.
 */
#include "converters/ui/converter_window_parts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QVariant>

#include "common/file_util.h"
#include "common/program_module.h"
#include "common/ui/desktop_open.h"
#include "common/ui/file_dialog.h"
#include "common/ui/placement.h"

Box_Answer Converter_Box(const std::string& title, const std::string& text, Box_Buttons buttons, Box_Icon icon,
                         int32_t default_button) {
    Box_Request r;
    r.Text = text;
    r.Buttons = buttons;
    r.Icon = icon;
    r.Default_Button = default_button;
    r.Title = title;
    return Current_Message_Box().Show(r);
}

void Offer_to_Open_Output(const std::string& title, const std::string& path) {
    if (Converter_Box(title, "出力したファイルを開きますか？", Box_Buttons::Yes_No, Box_Icon::None, 1) == Box_Answer::Yes)
        Open_by_Association(path);
}

std::string Label_Tag(const QLabel* label) { return label->property("Tag").toString().toStdString(); }

void Set_Label_Tag(QLabel* label, const std::string& path) {
    label->setProperty("Tag", QString::fromStdString(path));
}

bool Select_File_to_Label(QWidget* owner, QLabel* label, const std::string& extension,
                          const std::string& initial_path, const std::string& title, bool save) {
    const std::string filter = extension + "ファイル\t*." + extension + "\t";
    // A path kept from an earlier choice is normally a file, so the dialog starts in that file's
    // folder.
    const std::string folder = Folder_Exist(initial_path) ? initial_path : Get_Folder_Name(initial_path);
    std::string path, name;
    bool chosen;
    if (save) {
        path = Label_Tag(label);
        chosen = Save_File_Dialog(owner, folder, title, filter, extension, path, name);
    } else {
        chosen = Open_File_Dialog(owner, folder, title, filter, path, name);
    }
    if (!chosen || path.empty()) return false;
    if (path.find('.') == std::string::npos) path += "." + extension;
    label->setText(QString::fromStdString(Get_File_Name(path)));
    Set_Label_Tag(label, path);
    // An open choice empties the property, so consent from an earlier save dialog does not stay on
    // the label.
    label->setProperty("Chosen", save ? QString::fromStdString(path) : QString());
    return true;
}

bool May_Write_Label_File(QLabel* label, const std::string& title) {
    Replace_Consent consent;
    consent.Chosen(label->property("Chosen").toString().toStdString());
    // Emptied before the question, so the save dialog's consent is good for one write.
    label->setProperty("Chosen", QString());
    return consent.May_Write(Label_Tag(label), [&title](const std::string& question) {
        return Converter_Box(title, question, Box_Buttons::Yes_No) == Box_Answer::Yes;
    });
}

void Widget_Progress_View::Show_State(const Progress_Bar_State& s) {
    caption_->setText(QString::fromStdString(s.Caption));
    caption_->setVisible(s.Caption_Visible);
    // The range goes first because QProgressBar ignores a value outside its current range.
    bar_->setRange(s.Min, s.Max);
    bar_->setValue(s.Value);
    bar_->setVisible(s.Bar_Visible);
    // repaint() paints at once, which shows progress even while a conversion keeps the event loop
    // waiting.
    bar_->repaint();
    caption_->repaint();
}

void Widget_Progress_View::Let_Repaint() { QCoreApplication::processEvents(); }

std::string Converter_Program_Folder() { return QCoreApplication::applicationDirPath().toStdString(); }

std::string Converter_Data_File(const std::string& name) { return Program_Share_File(name); }

void Select_All_Edit::focusInEvent(QFocusEvent* e) {
    // The base handler sets its own cursor and selection, so selecting everything has to come
    // after it.
    QLineEdit::focusInEvent(e);
    selectAll();
}

void Show_Converter_Window(QWidget* window) {
    Form_Center(window);
    Place_Frame_Once_Framed(window, window->pos());
    window->show();
}
