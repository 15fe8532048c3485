/*
 * Copies the window's view and accessory layout into a record and back, with legend positions
 * travelling as two texts, one for X and one for Y. Apply restores the layout before the
 * positions, because the layout's count limits how many are taken. The list borrows its vector and
 * count by reference, and only entries below the count are live.
 */
#include "output/screen_settings.h"

#include <algorithm>

#include "common/text_split.h"

Screen_Setting_Info Take_Screen_Setting(const std::string& name, const Screen_View& view,
                                        const Accessory_Setting& style, const std::vector<Point_Data>& positions) {
    Screen_Setting_Info s;
    s.Name = name;
    s.Window = view.Print_Window_Pos;
    s.View_3D = style.View_3D;
    s.View_Rect = view.View_Rect;
    s.Margin_Left = view.Margin_Left;
    s.Margin_Top = view.Margin_Top;
    s.Margin_Right = view.Margin_Right;
    s.Margin_Bottom = view.Margin_Bottom;
    s.Accessory_Base = style.Acc_Base;
    s.Scale_Bar = style.Scale_Bar;
    s.Title = style.Title;
    s.Compass = style.Compass;
    s.Legend_Layout = style.Legend_Style;
    // Holds the count to the points that exist: a count of 5 with 3 positions stores 3, a negative
    // count none.
    const int32_t n = std::clamp<int32_t>(style.Legend_Style.Position_Num, 0, int32_t(positions.size()));
    Points_to_TabText(s.Legend_X, s.Legend_Y, n, positions);
    return s;
}

void Apply_Screen_Setting(const Screen_Setting_Info& s, Screen_View& view, Accessory_Setting& style,
                          std::vector<Point_Data>& positions) {
    view.Print_Window_Pos = s.Window;
    view.Margin_Left = s.Margin_Left;
    view.Margin_Top = s.Margin_Top;
    view.Margin_Right = s.Margin_Right;
    view.Margin_Bottom = s.Margin_Bottom;
    view.View_Rect = s.View_Rect;
    style.View_3D = s.View_3D;
    style.Acc_Base = s.Accessory_Base;
    style.Legend_Style = s.Legend_Layout;
    style.Scale_Bar = s.Scale_Bar;
    style.Title = s.Title;
    style.Compass = s.Compass;
    std::vector<Point_Data> stored;
    const int32_t got = std::max(0, TabText_to_Points(s.Legend_X, s.Legend_Y, stored));
    const int32_t n = std::max(0, style.Legend_Style.Position_Num);
    // Positions only grow: with a count of 4, 2 stored points and 6 positions, the first 2 are
    // replaced and the others stay.
    if (int32_t(positions.size()) < n) positions.resize(std::size_t(n));
    for (int32_t i = 0; i < std::min(n, got); ++i) positions[std::size_t(i)] = stored[std::size_t(i)];
}

void Screen_Setting_List::Add(const Screen_Setting_Info& s) {
    // A slot left over from a deletion is reused before the vector grows.
    if (List.size() <= std::size_t(Num)) List.resize(std::size_t(Num) + 1);
    List[std::size_t(Num)] = s;
    ++Num;
}

bool Screen_Setting_List::Delete(int32_t i) {
    if (i < 0 || i >= Num) return false;
    // Deleting entry 1 of 4 moves entries 2 and 3 to 1 and 2; the vector keeps its length.
    std::move(List.begin() + i + 1, List.begin() + Num, List.begin() + i);
    --Num;
    return true;
}

std::vector<std::string> Screen_Setting_List::Lines() const {
    std::vector<std::string> out;
    for (int32_t i = 0; i < Num; ++i) out.push_back(std::to_string(i + 1) + ":" + List[std::size_t(i)].Name);
    return out;
}
