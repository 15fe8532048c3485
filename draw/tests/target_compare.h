// One map on the driver's three targets: the screen image, a PDF page (960
// dots per inch at print zoom 10) and an SVG metafile (100 units per canvas
// pixel).  The page and the metafile are turned back into pixels with
// pdftoppm and rsvg-convert and compared with the screen image.
#pragma once

#include <gtest/gtest.h>

#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

#include "draw/draw_map.h"
#include "engine_fixture.h"

namespace engine_test {

// The outside programs the comparison needs.
inline bool Target_Tools_Present() {
    bool all = true;
    for (const char* tool : {"pdftoppm", "rsvg-convert", "compare", "convert"}) {
        const bool found = !Run_Command(std::string("command -v ") + tool).empty();
        EXPECT_TRUE(found) << tool << " is missing";
        all = all && found;
    }
    return all;
}

// draw(target) draws the map on the target it is given, with data of its
// own for each target; for the printer target its context's print zoom
// must be 10 (a 96-dpi canvas on a 960-dpi page).  The three drawings must
// succeed without problems and agree within a normalised RMSE of 0.04.
// The files go to dir, named after the case; the screen image is also kept
// (ZV_KEEP) as keep_prefix + name.
inline void Expect_Targets_Agree(const std::string& name, const std::filesystem::path& dir,
                                 const std::string& keep_prefix,
                                 const std::function<Map_Draw_Result(const Map_Draw_Target&)>& draw) {
    auto path = [&](const std::string& n) { return (dir / (name + "_" + n)).string(); };
    QImage screen = White_Image(kW, kH);
    Map_Draw_Result r = draw(Map_Draw_Target{Map_Target::Screen, &screen, kW, kH});
    ASSERT_TRUE(r.Drawn) << name;
    EXPECT_TRUE(r.Messages.empty()) << name << ": " << (r.Messages.empty() ? "" : r.Messages[0].Caption);
    EXPECT_LT(Count_Colour(screen, qRgb(255, 255, 255)), kW * kH - 200) << name << " draws little";
    screen.save(QString::fromStdString(path("screen.png")));
    Keep_Image(screen, keep_prefix + name);
    {
        QPdfWriter pdf(QString::fromStdString(path("page.pdf")));
        pdf.setResolution(960);
        pdf.setPageSize(QPageSize(QSizeF(kW / 96.0 * 25.4, kH / 96.0 * 25.4), QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        r = draw(Map_Draw_Target{Map_Target::Printer, &pdf, kW, kH});
        ASSERT_TRUE(r.Drawn) << name;
        EXPECT_TRUE(r.Messages.empty()) << name;
    }
    {
        QSvgGenerator svg;
        svg.setFileName(QString::fromStdString(path("map.svg")));
        svg.setSize(QSize(kW * 100, kH * 100));
        svg.setViewBox(QRect(0, 0, kW * 100, kH * 100));
        r = draw(Map_Draw_Target{Map_Target::Metafile, &svg, kW, kH});
        ASSERT_TRUE(r.Drawn) << name;
        EXPECT_TRUE(r.Messages.empty()) << name;
    }
    Run_Command("pdftoppm -r 96 -png -singlefile " + path("page.pdf") + " " + path("page"));
    Run_Command("rsvg-convert -w " + std::to_string(kW) + " -h " + std::to_string(kH) + " -b white -o " +
                path("svg.png") + " " + path("map.svg"));
    const double pdf = Image_Difference(path("screen.png"), path("page.png"));
    const double svg = Image_Difference(path("screen.png"), path("svg.png"));
    std::cout << name << ": RMSE screen/pdf " << pdf << ", screen/svg " << svg << "\n";
    EXPECT_LT(pdf, 0.04) << name;
    EXPECT_LT(svg, 0.04) << name;
}

}  // namespace engine_test
