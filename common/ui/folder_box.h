// A folder box: the folder's path and a button that asks for another
// folder, with a caption over them where the box's style gives one.  Every
// folder set, by code or chosen in the folder dialog, is told by
// Folder_Changed; a path typed in is read by Folder().
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

struct Folder_Box_Style {
    const char* Caption = nullptr;  // over the path, and the folder dialog's title
    bool Typed = false;             // the path can be typed in (else it is read only)
    const char* Button = "...";
    int Button_Width = 32;            // pixels; 0: as wide as its text
    bool Button_Auto_Default = true;  // the button may become the default one when it has the focus
    int Row_Spacing = 4;              // between the path and the button (-1: the style's)
};

class Folder_Box : public QWidget {
    Q_OBJECT
public:
    using Style = Folder_Box_Style;
    // The style of the boxes with a caption: a path that can be typed in and
    // the button "参照...", which Enter does not press.
    static Style Captioned(const char* caption);

    explicit Folder_Box(QWidget* parent = nullptr, const Style& style = {});
    QString Folder() const;
    void Set_Folder(const QString& folder);
    QLineEdit* txtFolder;
    QPushButton* cmdFolder;

signals:
    void Folder_Changed(const QString& folder);

private:
    QLabel* caption_ = nullptr;
};

// A folder box named `name` at its place (twips) inside the parent.
Folder_Box* Put_Folder_Box(QWidget* parent, const char* name, const Folder_Box::Style& style, double left, double top,
                           double width, double height);
