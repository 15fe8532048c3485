// The analysis dialogs of the main window's analysis menu: frmBuffer
// (buffers), frmGetDistance (distances), frmCross (cross tables) and
// frmLayerObjectCombine (combining layers).  Their computing is
// datagrid/analysis.h; a long run shows its progress with a stop button,
// and a stopped run changes nothing.
#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>
#include <string>

#include "attrdata/attribute_data.h"
#include "attrdata/attribute_env.h"
#include "common/object_name.h"
#include "datagrid/analysis.h"
#include "mapdata/map_data.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

// What the dialogs work on and tell their opener.
struct Analysis_Host {
    Attribute_Data* Attr = nullptr;
    const Map_Data* Map = nullptr;
    Attribute_Env Env;
    // The map object bearing the name at the date (-1 none).
    std::function<int32_t(const std::string& name, int32_t date)> Object_By_Name;
    // How names are matched (the object-name copy panel lists by them).
    Name_Match_Rules Rules;
    // Data items were added to the layer (the opener lists them).
    std::function<void(int32_t layer)> Items_Added;
    // A layer was appended (the opener rebuilds its indexes and lists).
    std::function<void(int32_t layer)> Layer_Added;
};

// The progress row of a run: its caption, a bar and the stop button
// "中止", which the run sees at its next step.
class Analysis_Progress_Row : public QWidget, public Analysis_Progress {
public:
    Analysis_Progress_Row(QWidget* parent, double left, double top, double width);
    void Start(const std::string& caption, int64_t maximum) override;
    bool Step(int64_t value) override;
    void Finish() override;
    QPushButton* Stop_Button() const { return stop_; }
    // Called at every step before the events run (tests press the button).
    std::function<void(Analysis_Progress_Row&)> Stop_Hook;

private:
    QLabel* caption_;
    QProgressBar* bar_;
    QPushButton* stop_;
    bool stopped_ = false;
    double scale_ = 1;
};

class frmBuffer : public QDialog {
    Q_OBJECT
public:
    frmBuffer(Analysis_Host host, QWidget* parent = nullptr);
    ~frmBuffer() override;

    QGroupBox* FramLayer;
    QComboBox* cboHandledLayer;
    QRadioButton* optBufferMode[3];
    QGroupBox* frameByfferDistance;
    QLineEdit* txtBufferScale;
    QLabel* lblScaleUnit;
    QCheckBox* chkObjectCount;
    QCheckBox* chkClipOut;
    QCheckBox* chkObjectData;
    QListWidget* lstRegistData;
    QRadioButton* optRegistMode[3];
    QPushButton* Command4;  // OK
    QPushButton* Command3;  // Cancel
    QPushButton* Command5;  // Help
    Analysis_Progress_Row* Progress;

    // OK: true when the run finished (the dialog then closes).
    bool Run();

private:
    void Refresh();
    Analysis_Host host_;
};

class frmGetDistance : public QDialog {
    Q_OBJECT
public:
    frmGetDistance(Analysis_Host host, QWidget* parent = nullptr);
    ~frmGetDistance() override;

    QTabWidget* ssTab;
    QComboBox* cboLayer;
    QListWidget* lstObject;
    QComboBox* cboDummayLayer;
    QListWidget* lstDummyObject;
    QListWidget* lstMapObject;
    QLineEdit* txtObjectName;
    QPushButton* cmdAdd[2];
    QPushButton* cmdDelete[2];
    QPushButton* cmdObjCopyPanel;
    QGroupBox* framTime;
    QPushButton* cmdTimeSet;
    QLabel* lblTimeSet;
    QRadioButton* optGetMode[2];
    QRadioButton* optOutput[3];
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;
    Analysis_Progress_Row* Progress;
    int32_t Origin_Date = -1;

    bool Run();

private:
    void Update_Nearest();
    void Fill_Dummies();
    Analysis_Host host_;
};

class frmCross : public QDialog {
    Q_OBJECT
public:
    frmCross(Analysis_Host host, QWidget* parent = nullptr);

    QListWidget* lstOrigin;
    QListWidget* lstTateYoko[2];
    QPushButton* cmdArrowRight[2];
    QPushButton* cmdArrowLeft[2];
    QComboBox* cboZData;
    QRadioButton* optObject[4];
    QGroupBox* framYokoData;
    QRadioButton* optYokoData[4];
    QGroupBox* FramData;
    QComboBox* cboData;
    QRadioButton* optData[5];
    QCheckBox* chkCondition;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;

    // "集計": the table's text (empty when refused); it goes to the
    // clipboard and the message window's grid.
    std::string Run();

private:
    Analysis_Host host_;
};

class frmLayerObjectCombine : public QDialog {
    Q_OBJECT
public:
    frmLayerObjectCombine(Analysis_Host host, QWidget* parent = nullptr);

    QListWidget* lstLayer;
    QRadioButton* optObject[2];
    QLineEdit* txtNewLayerName;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;

    bool Run();

private:
    Analysis_Host host_;
};
