// Plentor's main window, frmTestCut: the input and output files, the
// preview of the input's first lines with the columns marked over them
// (drawn one byte to one cell, so what is marked is what is cut), the
// column list and its fields, the layout file, the record conditions and
// the conversion.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "converters/fixed_length.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QScrollBar;
class QTreeWidget;

// The preview canvas: the lines as Shift_JIS bytes, each character at its
// byte offset times the cell width, and the columns' boxes under them.
class Preview_Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Preview_Canvas(QWidget* parent);
    std::vector<std::string> Lines;  // Shift_JIS bytes
    const Cut_Layout* Layout = nullptr;
    int32_t Selected = -1;
    // The cell width and line height in pixels (of the text "8").
    double Cell_Width() const;
    int Line_Height() const;
    // The 1-based byte position under a pixel column.
    int32_t Position_at(double x) const;
    // The widest line in pixels.
    int Widest_Line() const;
    QString Tag;  // "MOUSEDOWN" while a button is held
    std::function<void(int32_t)> Pressed, Moved, Released;
    // Draws onto any paint device (the widget, or an image in tests).
    void Draw(QPainter& p) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

class frmTestCut : public QWidget {
    Q_OBJECT
public:
    explicit frmTestCut(QWidget* parent = nullptr);

    Cut_Layout Layout;
    // "変換"; true when the output was written.
    bool Convert();
    int32_t Get_Selected_Column() const;
    void Select_Column(int32_t i);
    void Read_Preview(double first_line);
    Preview_Canvas* Canvas() const { return picDataPreview; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void Show_Column_List();
    void Show_Column_Fields();
    void Draw_Preview();
    void Choose_Input();
    void First_Line_Left();
    void Field_Changed(int which);
    void Add_Column();
    void Delete_Column();
    void Move_Column(int step);
    void Delete_All();
    void Sort_Columns();
    void Interval();
    void Limitation();
    void Save_Set();
    void Load_Set();
    void Mark(int32_t p, bool press, bool release);
    std::string Default_Set_Folder() const;

    bool Fields_Ready = false;
    QLabel* lblReadFile = nullptr;
    QLabel* lblWiteFile = nullptr;
    QLabel* lblLoadSetFileName = nullptr;
    QLabel* lblSaveSetFileName = nullptr;
    QLineEdit* txtReadFirstLine = nullptr;
    QWidget* fraPreview = nullptr;
    QWidget* picOuter = nullptr;
    Preview_Canvas* picDataPreview = nullptr;
    QScrollBar* HScroll = nullptr;
    QLabel* lblPosition = nullptr;
    QTreeWidget* ListView = nullptr;
    QLineEdit* txtStartPosition = nullptr;
    QLineEdit* txtWidth = nullptr;
    QLineEdit* txtTitle = nullptr;
    QLineEdit* txtUnit = nullptr;
    QProgressBar* ProgressBar = nullptr;
};

// The caption: "固定長テキストファイル→CSVファイル変換 Ver" and the version.
std::string Plentor_Caption(int major, int minor, int revision);
