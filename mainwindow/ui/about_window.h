// The version window frmAbout: title and version, and the online check for
// a newer version.  A newer version is offered as its download page in the
// browser (the program downloads and runs nothing), or the home page.
#pragma once

#include <QDialog>

#include "mainwindow/update_check.h"

class QLabel;
class QPushButton;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(const Web_Site& web, QWidget* parent = nullptr);

    QLabel* lblTitle;
    QLabel* Label1;
    QLabel* lblVersion;
    QLabel* lblDescription;
    QPushButton* cmdNew;
    QPushButton* cmdOK;

    // The check: reads the version file, then asks.  `latest` overrides the
    // network read in tests of the dialogue alone.
    void Check_Latest_Version();
    void Answer_Latest_Version(float latest);
    // True while the version file is being read.
    bool Checking() const { return checking_; }

private:
    Web_Site web_;
    bool checking_ = false;
};
