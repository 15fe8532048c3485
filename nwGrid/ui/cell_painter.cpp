/*
 * Turns a cell's text into placed pieces and paints them over the cell's fill and border. Lay_Out
 * holds the geometry for both questions asked from outside: Lay_Out_Cell_Text returns its pieces
 * and Cell_Text_Cut only its cut flag, so the tooltip and the painting follow the same arithmetic.
 * Draw_Cell sets a clip before it draws the pieces, because Lay_Out may place text that reaches
 * past the cell.
 */
#include "nwGrid/ui/cell_painter.h"

#include <cmath>

namespace {

// Length in UTF-16 units of the character at `i`.
int Char_Length(const QString& s, int i) {
    // A lone surrogate counts as one unit, so a scan over malformed text still moves forward.
    return s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate() ? 2 : 1;
}

bool Is_Break(QChar c) { return c == u'\r' || c == u'\n'; }

// Ends the last line of a wrapped text that goes on below the cell with
// "…", shortened until both fit (unless not even the mark fits).
void Mark_Cut_Line(const QFontMetrics& fm, QString& line, int limit) {
    const QString mark = QStringLiteral("…");
    if (fm.horizontalAdvance(mark) >= limit) return;
    // A surrogate pair is removed as a whole; half of one would be drawn as a broken character.
    while (!line.isEmpty() && fm.horizontalAdvance(line + mark) >= limit)
        line.chop(line.size() >= 2 && line.at(line.size() - 1).isLowSurrogate() &&
                          line.at(line.size() - 2).isHighSurrogate()
                      ? 2
                      : 1);
    line += mark;
}

std::vector<Text_Piece> Lay_Out(const QFontMetrics& fm, const QString& text, int alignment, int left, int top,
                                int width, int height, bool& cut) {
    cut = false;
    std::vector<Text_Piece> pieces;
    // Two pixels stay free on each side and a text must be narrower than the rest: a cell 100 wide
    // gives 96, so a text of 95 fits and one of 96 does not.
    const int limit = width - 4;
    const int tw = fm.horizontalAdvance(text);
    // At least 1, because in a cell narrower than one character pos stands still and only the
    // growth of d ends the loop.
    const int th = std::max(1, fm.height());
    const bool breaks = text.contains(u'\r') || text.contains(u'\n');
    if (alignment == 0 && (tw >= limit || breaks)) alignment = -1;
    switch (alignment) {
    case -1: {
        if (!breaks && tw < limit) {
            pieces.push_back({text, left + 2, top + 2});
            break;
        }
        // Lines take the longest start that fits; a line break ends a line.
        int pos = 0;
        for (int d = 0;;) {
            int end = pos;
            while (end < text.size() && !Is_Break(text.at(end))) {
                int n = Char_Length(text, end);
                if (fm.horizontalAdvance(text.mid(pos, end + n - pos)) >= limit) break;
                end += n;
            }
            pieces.push_back({text.mid(pos, end - pos), left + 2, top + d + 2});
            pos = end;
            // Skipping one CR and then one LF makes a CR LF pair a single break.
            if (pos < text.size() && text.at(pos) == u'\r') ++pos;
            if (pos < text.size() && text.at(pos) == u'\n') ++pos;
            d += th;
            // A line starts while d is below height - 4: with height 40 and th 16 lines start at
            // 0, 16 and 32, the last one hanging over the bottom.
            if (pos >= text.size() || d >= height - 4) break;
        }
        cut = pos < text.size();
        if (cut) Mark_Cut_Line(fm, pieces.back().Text, limit);
        break;
    }
    case 0: pieces.push_back({text, int(std::nearbyint(width / 2.0 + left - tw / 2.0)), top + 2}); break;
    case 1: {
        if (tw < limit) {
            pieces.push_back({text, left + width - 2 - tw, top + 2});
            break;
        }
        // The shortest tail that reaches across the cell.
        cut = true;
        int start = int(text.size());
        do {
            start -= start >= 2 && text.at(start - 1).isLowSurrogate() && text.at(start - 2).isHighSurrogate() ? 2 : 1;
        } while (start > 0 && fm.horizontalAdvance(text.mid(start)) < limit);
        QString tail = text.mid(start);
        pieces.push_back({tail, left + width - 2 - fm.horizontalAdvance(tail), top + 2});
        break;
    }
    default: break;
    }
    return pieces;
}

}  // namespace

std::vector<Text_Piece> Lay_Out_Cell_Text(const QFontMetrics& fm, const QString& text, int alignment, int left, int top,
                                          int width, int height) {
    bool cut = false;
    return Lay_Out(fm, text, alignment, left, top, width, height, cut);
}

bool Cell_Text_Cut(const QFontMetrics& fm, const QString& text, int alignment, int width, int height) {
    bool cut = false;
    Lay_Out(fm, text, alignment, 0, 0, width, height, cut);
    return cut;
}

void Draw_Cell(QPainter& p, const QFontMetrics& fm, const QString& text, int alignment, int left, int top, int width,
               int height, const QColor& line, const QColor& fill) {
    p.save();
    // drawRect with a one-pixel pen covers width + 1 by height + 1 pixels, so clip and fill take
    // the same extent.
    p.setClipRect(left, top, width + 1, height + 1);
    p.fillRect(left, top, width + 1, height + 1, fill);
    p.setPen(line);
    p.setBrush(Qt::NoBrush);
    p.drawRect(left, top, width, height);
    if (!text.isEmpty()) {
        p.setPen(Qt::black);
        for (const Text_Piece& piece : Lay_Out_Cell_Text(fm, text, alignment, left, top, width, height))
            p.drawText(piece.X, piece.Y + fm.ascent(), piece.Text);
    }
    p.restore();
}
