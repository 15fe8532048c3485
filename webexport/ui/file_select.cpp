/*
 * Keeps the path of an output file and remembers which path the save dialog returned, so that
 * May_Write, called just before an export writes, does not ask a second time about the same file.
 */
#include "webexport/ui/file_select.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "common/ui/file_dialog.h"
#include "common/ui/form_builder.h"

File_Select::File_Select(QWidget* parent, const char* caption, const std::string& extension,
                         const std::string& folder)
    : QGroupBox(QString::fromUtf8(caption), parent), extension_(extension), folder_(folder) {
    setObjectName("FileSelect");
    Text = new QLineEdit(this);
    Text->setObjectName("FileSelect.Text");
    Button = new QPushButton("...", this);
    Button->setObjectName("FileSelect.Button");
    // Push buttons in a dialog are auto-default; without this, Enter could open the save dialog.
    Button->setAutoDefault(false);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 4);
    row->addWidget(Text, 1);
    row->addWidget(Button);
    connect(Button, &QPushButton::clicked, this, [this] {
        std::string path = Path(), name;
        // The remembered folder counts while the box is empty; otherwise the present path goes to
        // the dialog.
        const std::string start = path.empty() ? folder_ : std::string();
        const std::string filter = extension_ + "ファイル\t*." + extension_ + "\t";
        if (Save_File_Dialog(window(), start, "出力ファイル", filter, extension_, path, name)) {
            Set_Path(path);
            // Path() is recorded rather than path because May_Write checks the same trimmed text.
            consent_.Chosen(Path());
        }
    });
}

bool File_Select::May_Write() { return consent_.May_Write(Path()); }

std::string File_Select::Path() const { return Ss(Text->text().trimmed()); }
void File_Select::Set_Path(const std::string& path) { Text->setText(Qs(path)); }

// Red is the low byte: 0x00FF8000 gives rgb(0,128,255).
void Set_Color_Swatch(QPushButton* swatch, int32_t colour) {
    swatch->setStyleSheet(QString("background-color: rgb(%1,%2,%3);")
                              .arg(colour & 0xff)
                              .arg((colour >> 8) & 0xff)
                              .arg((colour >> 16) & 0xff));
}
