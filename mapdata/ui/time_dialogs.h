// The date and period dialogs: frmTimeSet (a period, its start and end each
// a date or a date with hour and minute) and frmTimeOneSet (one date), and
// the procedures that open them on the caller's values.  The dialogs hold no
// values of their own: the openers write the controls before the show and
// read them back after it.  Validation is Check_Date's (mapdata/dates.h).
#pragma once

#include <QDialog>
#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The rows of both dialogs (index 0 the start, 1 the end).
class Time_Set_Form : public QDialog {
    Q_OBJECT
public:
    QGroupBox* Frame1[2]{};
    QLineEdit* txtYear[2]{};
    QComboBox* cboMonth[2]{};
    QComboBox* cboDay[2]{};
    QComboBox* cboHour[2]{};
    QComboBox* cboMinute[2]{};
    QLabel* Label2[6]{};         // 年 月 日 of each row
    QLabel* lblHourMinute[4]{};  // 時 (0, 1) and 分 (2, 3) of the start and end rows
    QPushButton* cmdClear[2]{};
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;

    int Rows() const { return rows_; }
    // The row's year, month and day as numbers (an empty box reads 0).
    // False when the year does not fit a 32-bit number.
    bool Read_Row(int row, int32_t& year, int32_t& month, int32_t& day) const;
    void Read_Time(int row, int32_t& hour, int32_t& minute) const;
    void Write_Row(int row, int32_t date);
    void Show_Time(bool on);

protected:
    Time_Set_Form(int rows, const char* caption, int32_t help_topic, QWidget* parent);
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void OK_Click() = 0;
    // Reads a row for OK; false (after the message) when it is refused.
    bool Checked_Row(int row, bool fill_in, int32_t& date);

private:
    int rows_;
};

class frmTimeSet : public Time_Set_Form {
    Q_OBJECT
public:
    explicit frmTimeSet(QWidget* parent = nullptr);

protected:
    void OK_Click() override;
};

class frmTimeOneSet : public Time_Set_Form {
    Q_OBJECT
public:
    explicit frmTimeOneSet(QWidget* parent = nullptr);

protected:
    void OK_Click() override;
    void changeEvent(QEvent* e) override;
};

// A period of dates: true and the two new dates after OK, false and
// unchanged after Cancel.
bool Set_TimeSpan_by_Dialog(int32_t& start, int32_t& end);
// A period of date-time serials (hours and minutes too); an hour above 24
// or a minute above 60 makes that end unset (-1).  True after OK.
bool Set_DateTimeSpan_by_Dialog(double& start, double& end);
// One date: true and the new date after OK, false and unchanged after
// Cancel or the close box.
bool Set_Date_by_Dialog(int32_t& date);
