/*
 * Builds a path field and its button as one widget and ties the button to the folder dialog. A
 * folder chosen there goes through Set_Folder, as one set by code does, so both end in the same
 * signal. Typing changes only the field's text and emits nothing.
 */
#include "common/ui/folder_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ui/file_dialog.h"
#include "common/ui/form_builder.h"

Folder_Box::Style Folder_Box::Captioned(const char* caption) {
    Style s;
    s.Caption = caption;
    s.Typed = true;
    s.Button = "参照...";
    s.Button_Width = 0;
    s.Button_Auto_Default = false;
    s.Row_Spacing = -1;
    return s;
}

Folder_Box::Folder_Box(QWidget* parent, const Style& style) : QWidget(parent) {
    QHBoxLayout* row = nullptr;
    // Without a caption the row itself is the widget's layout; with one, the column is, and the
    // row stays without a parent layout until the end of the constructor.
    if (style.Caption) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        caption_ = new QLabel(QString::fromUtf8(style.Caption), this);
        column->addWidget(caption_);
        row = new QHBoxLayout;
    } else {
        row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
    }
    if (style.Row_Spacing >= 0) row->setSpacing(style.Row_Spacing);
    txtFolder = new QLineEdit(this);
    txtFolder->setObjectName("txtFolder");
    txtFolder->setReadOnly(!style.Typed);
    cmdFolder = new QPushButton(QString::fromUtf8(style.Button), this);
    cmdFolder->setObjectName("cmdFolder");
    if (style.Button_Width > 0) cmdFolder->setFixedWidth(style.Button_Width);
    if (!style.Button_Auto_Default) cmdFolder->setAutoDefault(false);
    row->addWidget(txtFolder, 1);
    row->addWidget(cmdFolder);
    // caption_ is set only in the branch that made the column, so the cast of layout() holds here.
    if (caption_) static_cast<QVBoxLayout*>(layout())->addLayout(row);
    connect(cmdFolder, &QPushButton::clicked, this, [this] {
        std::string chosen;
        // The dialog starts from the field's present text, typed or set. Cancelling leaves that
        // text and emits no signal.
        if (Select_Folder_Dialog(window(), Ss(Folder()), caption_ ? Ss(caption_->text()) : std::string(), chosen))
            Set_Folder(Qs(chosen));
    });
}

QString Folder_Box::Folder() const { return txtFolder->text(); }

void Folder_Box::Set_Folder(const QString& folder) {
    // The text goes in before the signal, so a receiver that calls Folder() reads the new path.
    // The signal is emitted even when the folder is the same as before.
    txtFolder->setText(folder);
    emit Folder_Changed(folder);
}

Folder_Box* Put_Folder_Box(QWidget* parent, const char* name, const Folder_Box::Style& style, double left, double top,
                           double width, double height) {
    auto* box = new Folder_Box(parent, style);
    box->setObjectName(name);
    Place_Twips(box, left, top, width, height);
    return box;
}
