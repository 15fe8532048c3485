// The latitude/longitude dialogs: frmIdoKedoInout (one point in degrees,
// minutes and seconds), frmIdoKedoInput60 (one point in decimal degrees)
// and frmIdoKedoSet (two reference points and their datum), with the
// procedures that open them.  The text boxes hold magnitudes only; the
// hemisphere options carry the sign.  A box checks its value when it loses
// the focus: its numeric characters are kept (full-width digits become
// half-width), a value out of its range is refused with "値が大きすぎます"
// or "値が小さすぎます" and the box gets its earlier text and the focus back.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "mapdata/coordinate_codes.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// What both entry dialogs share: the hemisphere frames, OK and Cancel, and
// the checking of their boxes.
class IdoKedo_Entry_Form : public QDialog {
    Q_OBJECT
public:
    QGroupBox* framKeii[2]{};
    QRadioButton* optIdo1[2]{};
    QRadioButton* optKedo1[2]{};
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

protected:
    IdoKedo_Entry_Form(double height_twips, QWidget* parent);
    struct Field {
        QLineEdit* Box;
        double Min, Max;
        bool Whole;
    };
    QLineEdit* Add_Box(const QString& name, double left, double top, double min, double max, bool whole);
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Select_Text_on_Focus(QLineEdit* box);
    bool Check_Text_Value(const Field& field);
    std::vector<Field> fields_;
    QLineEdit* current_ = nullptr;
    QString remembered_;
    bool checking_ = false;
    bool refused_ = false;
};

class frmIdoKedoInout : public IdoKedo_Entry_Form {
    Q_OBJECT
public:
    explicit frmIdoKedoInout(QWidget* parent = nullptr);
    QLineEdit* txtIdo60[3];
    QLineEdit* txtKedo60[3];
};

class frmIdoKedoInput60 : public IdoKedo_Entry_Form {
    Q_OBJECT
public:
    explicit frmIdoKedoInput60(QWidget* parent = nullptr);
    QLineEdit* txtIdo10;
    QLineEdit* txtKedo10;
};

class frmIdoKedoSet : public QDialog {
    Q_OBJECT
public:
    explicit frmIdoKedoSet(QWidget* parent = nullptr);

    float Ido1 = 0, Kedo1 = 0, Ido2 = 0, Kedo2 = 0;

    QGroupBox* framIdoKedo[2];
    QLabel* Label1[4];
    QLabel* lblIdo1;
    QLabel* lblKedo1;
    QLabel* lblIdo2;
    QLabel* lblKedo2;
    QPushButton* cmdSet1;
    QPushButton* cmdSet2;
    QGroupBox* framSokutikei;
    QRadioButton* optSokutikei[2];
    QGroupBox* Frame1;
    QRadioButton* optValueType[2];
    QPushButton* cmdOk;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;

    // The four labels in the chosen value form.
    void Write_Labels();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
};

// One point.  decimal_entry -1 uses the decimal dialog, any other value the
// degrees-minutes-seconds one; with_hemisphere shows the hemisphere choices
// (preset from the signs), without them both values come back
// non-negative.  True and the values after OK, false and unchanged after
// Cancel or the close box.
bool Input_IdoKedo(float& latitude, float& longitude, int16_t decimal_entry, bool with_hemisphere);

// Two reference points and their datum (0 Tokyo, 1 world geodetic system):
// the frames captioned caption1 and caption2, the datum choice enabled as
// datum_enabled says.  True and the values after OK, false and unchanged
// otherwise.  The dialog keeps its value form between uses.
bool Input_IdoKedo_Points(float& latitude1, float& longitude1, float& latitude2, float& longitude2,
                          Geodetic_Datum& datum, bool datum_enabled, const std::string& caption1,
                          const std::string& caption2);
