/*
 * Computes top left corners for windows, and a few small choices for lists and stacking, from the
 * arguments alone. Where a place is clamped, the left and top limits come last, so they win when a
 * window is larger than the screen.
 */
#include "common/window_placement.h"

#include <algorithm>
#include <cmath>

Window_Place MsgBox_Place_at_Cursor(double cursor_x, double cursor_y, const Screen_Area& screen) {
    Window_Place p{cursor_x + 5, cursor_y + 5};
    // On a screen from 0 to 1920, a cursor at 1800 gives 1805, which is beyond 1660 and becomes
    // 1660.
    if (p.Left > screen.Right() - 260) p.Left = std::round(screen.Right() - 260);
    if (p.Top > screen.Bottom() - 150) p.Top = std::round(screen.Bottom() - 150);
    p.Left = std::max(p.Left, screen.Left);
    p.Top = std::max(p.Top, screen.Top);
    return p;
}

Window_Place Form_Place_at_Cursor(double cursor_x, double cursor_y, double form_width, double form_height, bool centre,
                                  const Screen_Area& screen) {
    Window_Place p;
    p.Top = cursor_y - form_height / 2;
    p.Left = centre ? cursor_x - form_width / 2 : cursor_x + 0.1 * form_width;
    // A form 400 wide with the cursor at 1700 would start at 1740 and end at 2140 on a 1920
    // screen; it goes to 1260 and ends at 1660. A centred form that does not fit moves the same
    // way.
    if (p.Left + form_width > screen.Right()) p.Left = cursor_x - 1.1 * form_width;
    if (p.Top + form_height > screen.Bottom()) p.Top = cursor_y - 1.1 * form_height;
    p.Left = std::max(p.Left, screen.Left);
    p.Top = std::max(p.Top, screen.Top);
    return p;
}

Window_Place Form_Place_Center(double form_width, double form_height, const Screen_Area& screen) {
    return {screen.Left + (screen.Width - form_width) / 2, screen.Top + (screen.Height - form_height) / 2};
}

Window_Place Keep_Frame_On_Screen(double left, double top, double width, double height, const Screen_Area& screen) {
    // The order matters: a frame 2000 wide on a screen from 0 to 1920 gets -80 from the min, and
    // the max brings it back to 0.
    left = std::max(std::min(left, screen.Right() - width), screen.Left);
    top = std::max(std::min(top, screen.Bottom() - height), screen.Top);
    return {left, top};
}

Window_Place Frame_Place_Beside(const Screen_Area& other, double width, double height, const Screen_Area& screen) {
    // Each test looks at one axis only; the clamp then slides the frame along the other, which
    // cannot bring it over the neighbour. Only the last resort may cover it.
    if (other.Right() + width <= screen.Right())
        return Keep_Frame_On_Screen(other.Right(), other.Top, width, height, screen);
    if (other.Left - width >= screen.Left) return Keep_Frame_On_Screen(other.Left - width, other.Top, width, height, screen);
    if (other.Bottom() + height <= screen.Bottom())
        return Keep_Frame_On_Screen(other.Left, other.Bottom(), width, height, screen);
    if (other.Top - height >= screen.Top) return Keep_Frame_On_Screen(other.Left, other.Top - height, width, height, screen);
    return Keep_Frame_On_Screen(screen.Right() - width, other.Top, width, height, screen);
}

namespace {

bool Overlap(const Screen_Area& a, const Screen_Area& b) {
    // Strict comparisons: rectangles that merely share an edge do not overlap.
    return a.Left < b.Right() && b.Left < a.Right() && a.Top < b.Bottom() && b.Top < a.Bottom();
}

bool Inside(const Screen_Area& a, const Screen_Area& s) {
    return a.Left >= s.Left && a.Top >= s.Top && a.Right() <= s.Right() && a.Bottom() <= s.Bottom();
}

}  // namespace

Window_Place Panel_Place_Beside_Item(const Screen_Area& frame, const Screen_Area& item, const Screen_Area& keep_clear,
                                     const Screen_Area& screen) {
    const double w = frame.Width, h = frame.Height, gap = 8;
    if (Inside(frame, screen) && !Overlap(frame, item) && !Overlap(frame, keep_clear)) return {frame.Left, frame.Top};
    const double below_strip = keep_clear.Width > 0 && keep_clear.Height > 0 ? keep_clear.Bottom() + gap : screen.Top;
    const double tops[] = {frame.Top, below_strip, item.Top, screen.Bottom() - h};
    auto place = [&](double left, double top) { return Keep_Frame_On_Screen(left, top, w, h, screen); };
    // Judges the place after clamping, since the clamp can push the panel back over the item.
    auto clear = [&](const Window_Place& p, bool of_item) {
        const Screen_Area r{p.Left, p.Top, w, h};
        return !Overlap(r, keep_clear) && (!of_item || !Overlap(r, item));
    };
    // As little a move as will do: back on the screen, below the strip, then
    // beside the item.
    if (const Window_Place p = place(frame.Left, frame.Top); clear(p, true)) return p;
    if (const Window_Place p = place(frame.Left, below_strip); clear(p, true)) return p;
    // Both sides are tried at one height before the next height. With an item from 1500 to 1700, a
    // panel 300 wide and a screen ending at 1920, the right side is clamped from 1708 to 1620 and
    // covers the item, so the left side at 1192 is taken.
    for (const double top : tops)
        for (const double left : {item.Right() + gap, item.Left - gap - w})
            if (const Window_Place p = place(left, top); clear(p, true)) return p;
    // From here the item may be covered, and only the strip is kept clear.
    if (const Window_Place p = place(frame.Left, frame.Top); clear(p, false)) return p;
    for (const double top : tops)
        if (const Window_Place p = place(screen.Right() - w, top); clear(p, false)) return p;
    return place(frame.Left, below_strip);
}

Z_Order Z_Order_from_Mode(int32_t mode) {
    switch (mode) {
    case 0: return Z_Order::Topmost;
    case 1: return Z_Order::Not_Topmost;
    case 3: return Z_Order::Bottom;
    default: return Z_Order::Top;
    }
}

int32_t Combo_Drop_Width(int32_t box_width, const std::vector<int32_t>& entry_widths) {
    int32_t w = box_width;
    for (int32_t e : entry_widths) w = std::max(w, e);
    // A box of 100 with entries of 80 and 130 gives 150; with a widest entry of 100 it stays 100.
    return w == box_width ? w : w + 20;
}

int32_t ListIndex_After_Delete(int32_t removed, int32_t count) {
    if (count <= 0) return -1;
    // With 4 entries left, removing entry 1 selects 1 and removing entry 4 selects 3; a negative
    // place selects the first.
    return removed < count ? std::max(removed, 0) : count - 1;
}
