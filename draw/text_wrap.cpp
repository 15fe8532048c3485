/*
 * Walks the text one character at a time, gathering a line in cur and moving it to out at a break
 * or when the next character would pass the width. The width parameter is the limit on entry and,
 * when below 1, the place where the widest line is returned.
 */
#include "draw/text_wrap.h"

#include <QFontMetrics>
#include <QString>
#include <algorithm>

int32_t Divide_Text_by_Width(const std::string& text, bool wrap, int32_t& width, int32_t& line_height,
                             std::vector<std::string>& lines, const QFont& font, Draw_Canvas& dc) {
    const QFontMetrics fm(font, dc.Painter().device());
    line_height = fm.ascent() + fm.descent();
    const QString all = QString::fromStdString(text);
    std::vector<QString> out;
    QString cur;
    int widest = 0;
    auto end_line = [&] {
        widest = std::max(widest, fm.horizontalAdvance(cur));
        out.push_back(cur);
        cur.clear();
    };
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QChar ch = all[i];
        if (ch == u'\r' || ch == u'\n') {
            if (ch == u'\r' && i + 1 < all.size() && all[i + 1] == u'\n') ++i;
            end_line();
            continue;
        }
        // A surrogate pair is one character.
        QString piece(ch);
        if (ch.isHighSurrogate() && i + 1 < all.size() && all[i + 1].isLowSurrogate()) piece += all[++i];
        // Without the test for an empty cur, a character wider than the width would first close an
        // empty line.
        if (width >= 1 && !cur.isEmpty() && fm.horizontalAdvance(cur + piece) > width) end_line();
        cur += piece;
    }
    // Closes the last line even when it is empty, so out.front() exists for an empty text.
    end_line();
    if (width < 1) width = widest;
    lines.clear();
    if (!wrap) {
        lines.push_back(out.front().toStdString());
        return 1;
    }
    for (const QString& l : out) lines.push_back(l.toStdString());
    return static_cast<int32_t>(lines.size());
}
