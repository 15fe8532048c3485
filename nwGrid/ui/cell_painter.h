// Drawing one cell of the grid: the fill and the one-pixel border it shares
// with its neighbours, and its text placed by the column's alignment.
#pragma once

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <vector>

// A piece of text at its top-left position.
struct Text_Piece {
    QString Text;
    int X = 0, Y = 0;
};

// Where the text of a Width x Height cell at (Left, Top) goes.  Alignment
// -1 wraps lines at the cell width (and at line breaks); 0 centres a text
// that fits and wraps one that does not; 1 right-aligns, keeping the end of
// a text that is too wide (its start is cut at the cell's left border);
// any other value shows no text.  A wrapped text that goes on below the
// cell ends its last line with "…".
std::vector<Text_Piece> Lay_Out_Cell_Text(const QFontMetrics& fm, const QString& text, int alignment, int left, int top,
                                          int width, int height);

// Whether the cell shows less than its whole text (the grid then offers
// the text in a tooltip).
bool Cell_Text_Cut(const QFontMetrics& fm, const QString& text, int alignment, int width, int height);

// Fills the cell (its right and bottom border lie on the next cell), draws
// its border and its text in black, clipped to the cell.
void Draw_Cell(QPainter& p, const QFontMetrics& fm, const QString& text, int alignment, int left, int top, int width,
               int height, const QColor& line, const QColor& fill);
