// The output-file box of the export windows: a caption, the path and a
// button that opens the save dialog for the box's extension.
#pragma once

#include <QGroupBox>
#include <string>

class QLineEdit;
class QPushButton;

class File_Select : public QGroupBox {
    Q_OBJECT
public:
    // Named "FileSelect"; extension without the dot ("kml").
    File_Select(QWidget* parent, const char* caption, const std::string& extension, const std::string& folder);
    std::string Path() const;
    void Set_Path(const std::string& path);
    QLineEdit* Text = nullptr;
    QPushButton* Button = nullptr;

private:
    std::string extension_, folder_;
};
