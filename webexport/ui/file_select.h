// The controls the export windows share: the output-file box (a caption,
// the path and a button that opens the save dialog for the box's
// extension) and the colour box.
#pragma once

#include <QGroupBox>
#include <string>

#include "common/ui/file_dialog.h"

#include <cstdint>

class QLineEdit;
class QPushButton;

// A colour box (a flat button) showing a colour value 0x00BBGGRR.
void Set_Color_Swatch(QPushButton* swatch, int32_t colour);

class File_Select : public QGroupBox {
    Q_OBJECT
public:
    // Named "FileSelect"; extension without the dot ("kml").
    File_Select(QWidget* parent, const char* caption, const std::string& extension, const std::string& folder);
    std::string Path() const;
    void Set_Path(const std::string& path);
    // Before the window writes to Path(): true when no such file exists,
    // the save dialog has just returned this path (it asked there), or the
    // user answers Yes to "<path>は存在します。上書きしますか？" (Replace_Consent).
    bool May_Write();
    QLineEdit* Text = nullptr;
    QPushButton* Button = nullptr;

private:
    std::string extension_, folder_;
    Replace_Consent consent_;
};
