/*
 * Lays a canvas out on a printed page, first as a scaled preview and then as a zoom and offsets in
 * printer pixels. Paper_Size_Set comes first, since its boxes and 100 % print size are the base
 * for scaling, limiting and placing the area. Positions pass between preview and printer as shares
 * of the printable box.
 */
#include "output/print_layout.h"

#include <algorithm>
#include <cmath>

#include "common/numbers.h"

Print_Preview Paper_Size_Set(const Print_Page& page, double cw, double ch, double outer) {
    Print_Preview p;
    const double paper_w = page.Paper_Width, paper_h = page.Paper_Height;
    // The divisions below need these sizes to be positive; otherwise the default preview is
    // returned.
    if (paper_w <= 0 || paper_h <= 0 || cw <= 0 || ch <= 0 || page.Printable_Width <= 0 || page.Printable_Height <= 0)
        return p;
    Control_Box& sheet = p.Paper;
    if (paper_w >= paper_h) {
        sheet.Width = outer;
        sheet.Height = outer * paper_h / paper_w;
    } else {
        sheet.Height = outer;
        sheet.Width = outer * paper_w / paper_h;
    }
    sheet.Left = outer / 2 - sheet.Width / 2;
    sheet.Top = outer / 2 - sheet.Height / 2;

    const double pw = page.Printable_Width, ph = page.Printable_Height;
    Control_Box& box = p.Printable;
    box.Width = pw / paper_w * sheet.Width;
    box.Height = ph / paper_h * sheet.Height;
    // The inset is found in printer pixels and brought to preview units by the horizontal scale.
    // The same value serves for Top, because the sheet keeps the paper's proportions.
    box.Left = box.Top = (std::min(paper_w - pw, paper_h - ph) / 2) / paper_w * sheet.Width;

    double inset_x = 0, inset_y = 0;
    // A canvas relatively wider than the printable area fills its width. With 1000 x 500 on 2000 x
    // 2000 the map prints 2000 x 1000 and inset_y is 500.
    if (cw / ch >= pw / ph) {
        p.Print_Width = pw;
        p.Print_Height = ch / cw * pw;
        inset_y = (ph - p.Print_Height) / 2;
    } else {
        p.Print_Height = ph;
        p.Print_Width = cw / ch * ph;
        inset_x = (pw - p.Print_Width) / 2;
    }
    p.Area.Width = p.Print_Width / pw * box.Width;
    p.Area.Height = p.Print_Height / ph * box.Height;
    p.Area.Left = inset_x / pw * box.Width;
    p.Area.Top = inset_y / ph * box.Height;
    return p;
}

Control_Box Check_Print_Area(Control_Box a, double box_width, double box_height) {
    if (a.Left < 0) a.Left = 0;
    if (a.Top < 0) a.Top = 0;
    // Only the position changes, not the size. An area of up to 100 % fits the box, so this step
    // does not push it past the top again.
    if (a.Top + a.Height > box_height) a.Top = box_height - a.Height;
    if (a.Left + a.Width > box_width) a.Left = box_width - a.Width;
    return a;
}

int32_t Print_Size_Percent(const std::string& text) {
    const double v = Lenient_Number_Value(To_Hankaku_Number(text));
    // The negated test also catches NaN.
    if (!(v >= 1)) return 1;
    if (v > 100) return 100;
    return int32_t(std::lround(v));
}

Control_Box Scale_Print_Area(const Print_Preview& p, const Control_Box& area, int32_t percent) {
    Control_Box a = area;
    // Scales from the 100 % size and not from the present area, so repeated changes do not build
    // up.
    a.Width = percent * p.Area.Width / 100;
    a.Height = percent * p.Area.Height / 100;
    return Check_Print_Area(a, p.Printable.Width, p.Printable.Height);
}

Print_Placement Print_Placement_of(const Print_Page& page, const Print_Preview& preview, const Control_Box& area,
                                   int32_t percent, double canvas_width) {
    Print_Placement r;
    if (canvas_width <= 0 || preview.Printable.Width <= 0 || preview.Printable.Height <= 0) return r;
    // A map 2000 printer pixels wide at 50 % from a canvas of 1000 gives a zoom of 1.
    r.Zoom = float(percent * preview.Print_Width / 100 / canvas_width);
    // Left 100 in a box 400 wide is a quarter, so 500 of 2000 printable pixels.
    r.Offset_X = float(area.Left / preview.Printable.Width * page.Printable_Width);
    r.Offset_Y = float(area.Top / preview.Printable.Height * page.Printable_Height);
    return r;
}
