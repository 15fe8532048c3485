/*
 * Searches the cells of all layers for a text that matches a wildcard pattern. The pattern is
 * parsed once into tokens, and every visited cell's text is matched against them as a whole, so
 * finding a part of a text takes stars around it. Find_Cell walks down each column, then to the
 * next column and the next layer, wrapping round until it is back at its start. It changes nothing
 * itself; Show_Hit applies a hit to the layer's view and selection.
 */
#include "nwGrid/grid_search.h"

#include <algorithm>
#include <vector>

namespace {

// Decodes one UTF-8 character at pos, which must be below the size. A bad lead byte, a cut-off
// sequence or a wrong continuation byte gives U+FFFD and moves on by one byte, so callers always
// make progress.
char32_t Next_Char(std::string_view s, std::size_t& pos) {
    unsigned char c = static_cast<unsigned char>(s[pos]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || pos + len > s.size()) {
        ++pos;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the lead byte. For E3 81 82 it is 0x0F, leaving 3; adding
    // 6 bits each from the next two bytes gives 0x3042.
    char32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (int i = 1; i < len; ++i) {
        unsigned char b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    pos += len;
    return cp;
}

struct Token {
    enum Kind { Star, Any, Digit, Literal, Class };
    explicit Token(Kind k, char32_t c = 0) : kind(k), ch(c) {}
    Kind kind;
    char32_t ch;
    bool negate = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;

    bool Matches(char32_t c) const {
        switch (kind) {
        case Any: return true;
        case Digit: return c >= U'0' && c <= U'9';
        case Literal: return c == ch;
        case Class: {
            bool in =
                std::any_of(ranges.begin(), ranges.end(), [c](const auto& r) { return c >= r.first && c <= r.second; });
            return in != negate;
        }
        case Star: break;
        }
        return false;
    }
};

std::vector<Token> Parse_Pattern(std::string_view p) {
    std::vector<Token> tokens;
    std::size_t pos = 0;
    while (pos < p.size()) {
        char32_t c = Next_Char(p, pos);
        if (c == U'*') {
            // Neighbouring stars are merged, as a second one would match nothing more.
            if (tokens.empty() || tokens.back().kind != Token::Star) tokens.emplace_back(Token::Star);
        } else if (c == U'?') {
            tokens.emplace_back(Token::Any);
        } else if (c == U'#') {
            // A '[' without a later ']' fails this test and ends up as a literal.
            tokens.emplace_back(Token::Digit);
        } else if (c == U'[' && p.find(']', pos) != std::string_view::npos) {
            Token t(Token::Class);
            std::vector<char32_t> list;
            std::size_t q = pos;
            if (q < p.size() && p[q] == '!') {
                t.negate = true;
                ++q;
            }
            while (p[q] != ']') list.push_back(Next_Char(p, q));
            pos = q + 1;
            // No token is added, so "a[]b" behaves like "ab". "[!]" is kept, and with no ranges to
            // exclude it matches any one character.
            if (list.empty() && !t.negate) continue;  // "[]" matches no character at all
            for (std::size_t i = 0; i < list.size(); ++i) {
                // A dash makes a range only between two characters, and reversed ends are swapped.
                // "[a-c-e]" is the range a to c, then '-' and 'e' singly; in "[a-]" the dash
                // stands for itself.
                if (i + 2 < list.size() && list[i + 1] == U'-') {
                    t.ranges.push_back({std::min(list[i], list[i + 2]), std::max(list[i], list[i + 2])});
                    i += 2;
                } else {
                    t.ranges.push_back({list[i], list[i]});
                }
            }
            tokens.push_back(std::move(t));
        } else {
            tokens.emplace_back(Token::Literal, c);
        }
    }
    return tokens;
}

// Matching with one backtracking point: every token but the star takes
// exactly one character, so the last star alone needs to be retried.
bool Match_Tokens(std::string_view text, const std::vector<Token>& tokens) {
    std::size_t pos = 0, ti = 0;
    std::size_t star_token = SIZE_MAX, star_pos = 0;
    while (pos < text.size()) {
        std::size_t next = pos;
        if (ti < tokens.size() && tokens[ti].kind == Token::Star) {
            star_token = ti++;
            // The star first takes nothing; star_pos marks where the text after it begins.
            star_pos = pos;
            continue;
        }
        char32_t c = Next_Char(text, next);
        if (ti < tokens.size() && tokens[ti].Matches(c)) {
            pos = next;
            ++ti;
        } else if (star_token != SIZE_MAX) {
            // Lets the last star take one more character and retries the tokens behind it. For
            // "aab" and "*ab", the second 'a' fails against 'b', so matching restarts at position
            // 1 and succeeds.
            ti = star_token + 1;
            Next_Char(text, star_pos);
            pos = star_pos;
        } else {
            return false;
        }
    }
    while (ti < tokens.size() && tokens[ti].kind == Token::Star) ++ti;
    return ti == tokens.size();
}

std::string_view Searched_Text(const Grid_Layer& l, int32_t x, int32_t y) {
    if (x >= 0 && y >= 0) return l.GridCells.Get(x, y);
    if (x < 0 && y >= 0) return l.FixedXSCells.Get(x + l.FixedXsNum, y);
    if (x >= 0) return l.FixedYSCells.Get(x, y + l.FixedYsNum);
    return l.UpperLeftCells.Get(x + l.FixedXsNum, y + l.FixedYsNum);
}

}  // namespace

bool Like_Match(std::string_view text, std::string_view pattern) { return Match_Tokens(text, Parse_Pattern(pattern)); }

Find_Hit Find_Cell(const Grid_Sheets& sheets, std::string_view pattern, bool backward) {
    Find_Hit hit;
    const int32_t count = sheets.LayerCount();
    if (count == 0) return hit;
    std::vector<Token> tokens = Parse_Pattern(pattern);
    int32_t layer = sheets.CurrentLayer;
    const Grid_Layer* l = &sheets.LayerInfo[std::size_t(layer)];
    int32_t x, y;
    if (l->Selected) {
        x = std::clamp(l->SelStartX, -l->FixedXsNum, l->Xsize - 1);
        y = std::clamp(l->SelStartY, -l->FixedYsNum, l->Ysize - 1);
        // The outermost fixed column and row are not searched, so a selection there is moved to
        // the first searched one.
        if (x == -l->FixedXsNum) ++x;
        if (y == -l->FixedYsNum) ++y;
    } else if (!backward) {
        x = 1 - l->FixedXsNum;
        y = 1 - l->FixedYsNum;
    } else {
        x = l->Xsize - 1;
        y = l->Ysize - 1;
    }
    const int32_t start_layer = layer, start_x = x, start_y = y;
    // Every searched cell once, and one step into each layer more.
    int64_t steps = count;
    for (const Grid_Layer& each : sheets.LayerInfo)
        steps += (int64_t(each.Xsize) + each.FixedXsNum - 1) * (int64_t(each.Ysize) + each.FixedYsNum - 1);
    // The step comes before the test, so a search repeated from a selected hit goes on to the next
    // one. The step limit ends the loop even if the start cell is never met.
    for (int64_t i = 0; i <= steps; ++i) {
        if (!backward) {
            if (++y == l->Ysize) {
                y = 1 - l->FixedYsNum;
                if (++x == l->Xsize) {
                    layer = (layer + 1) % count;
                    l = &sheets.LayerInfo[std::size_t(layer)];
                    x = 1 - l->FixedXsNum;
                    y = 1 - l->FixedYsNum;
                }
            }
        } else {
            if (--y < 1 - l->FixedYsNum) {
                y = l->Ysize - 1;
                if (--x < 1 - l->FixedXsNum) {
                    // Adding count - 1 avoids a negative remainder: from layer 0 of 3 this gives
                    // 2.
                    layer = (layer + count - 1) % count;
                    l = &sheets.LayerInfo[std::size_t(layer)];
                    x = l->Xsize - 1;
                    y = l->Ysize - 1;
                }
            }
        }
        if (layer == start_layer && x == start_x && y == start_y) return hit;
        if (Match_Tokens(Searched_Text(*l, x, y), tokens)) {
            hit.Found = true;
            hit.Layer = layer;
            hit.X = x;
            hit.Y = y;
            return hit;
        }
    }
    return hit;
}

void Show_Hit(Grid_Sheets& sheets, const Find_Hit& hit) {
    Grid_Layer& l = sheets.Layer(hit.Layer);
    // Fixed cells have negative indexes and do not scroll, so the view goes to row or column 0 for
    // them. CurrentLayer is not set here.
    l.TopRow = std::max(hit.Y, 0);
    l.LeftCol = std::max(hit.X, 0);
    l.Selected = true;
    l.SelStartX = l.SelEndX = hit.X;
    l.SelStartY = l.SelEndY = hit.Y;
}
