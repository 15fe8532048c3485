// The small controls of the elevation windows: a folder box (a caption, the
// folder's path and a button that opens the folder dialog) and a progress
// label (a caption over a bar) that the readers report through.
#pragma once

#include <QWidget>
#include <string>

#include "common/text_file.h"  // ProgressLabel

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class Elevation_Folder_Box : public QWidget {
public:
    Elevation_Folder_Box(const QString& caption, QWidget* parent);
    std::string Folder() const;
    void Set_Folder(const std::string& folder);
    QLineEdit* Path = nullptr;
    QPushButton* Browse = nullptr;

private:
    QLabel* caption_ = nullptr;
};

class Elevation_Progress_Label : public QWidget, public ProgressLabel {
public:
    explicit Elevation_Progress_Label(QWidget* parent);
    void Start(const std::string& caption, int64_t maximum) override;
    void Set_Value(int64_t value) override;
    void Set_Visible(bool visible) override;
    QString Caption() const;

private:
    QLabel* caption_ = nullptr;
    QProgressBar* bar_ = nullptr;
};

// The two made at their design place (twips) inside the parent, named.
Elevation_Folder_Box* Put_Folder_Box(QWidget* parent, const char* name, const char* caption, double left, double top,
                                  double width);
Elevation_Progress_Label* Put_Progress_Label(QWidget* parent, const char* name, double left, double top, double width);
