// Shared set-up of the accessory tests: a drawing pass over a canvas of its
// own with a plain view (one device pixel per map unit, base size 100, so a
// size of p percent is p pixels), the start-up output defaults, a small
// attribute data set, and text metrics that are fixed: a line is as high as
// its font's cell, a half-width character half as wide, any other
// character as wide.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "accessories/legend_layout.h"
#include "attrdata/accessors.h"
#include "attrdata/output_defaults.h"
#include "common/prefecture_names.h"
#include "common/text_split.h"
#include "mapdata/map_build.h"
#include "styles/style_presets.h"
#include "tests/support/gui_app.h"
#include "tests/support/shell.h"

// Layout values are worked out in single precision as the drawing does.
#define EXPECT_PX(a, b) EXPECT_NEAR((a), (b), 1e-3)

namespace acc_test {

using ::Ensure_Gui_App;
using ::Run_Command;
using ::Temp_Dir;

class Fixed_Measure final : public Text_Measure {
public:
    int32_t Width(const std::string& text, const Font_Info& font, Draw_Canvas& dc) override {
        const double h = Size_to_Pixel(dc.Context(), font.Size);
        double w = 0;
        for (size_t i = 0; i < text.size(); i += Utf8_Char_Length(text, i))
            w += static_cast<unsigned char>(text[i]) < 0x80 ? h / 2 : h;
        return Round_Long(w);
    }
    int32_t Height(const std::string&, const Font_Info& font, Draw_Canvas& dc) override {
        return Size_to_Pixel(dc.Context(), font.Size);
    }
};

// The bundled mark shapes (data/MarkShape.csv: a name, then the numbers of
// the shape; comment lines start with "'").
inline void Load_Bundled_Mark_Shapes(Draw_Context& c) {
    c.Mark_Shape_Table.clear();
    c.Mark_Shape_Index.clear();
    FILE* f = fopen((std::string(ZV_SOURCE_DIR) + "/data/MarkShape.csv").c_str(), "rb");
    if (!f) return;
    std::string text;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    fclose(f);
    std::vector<std::string> lines;
    Split_Text_Lines(text, false, lines, Delimiter_Comma);
    for (const std::string& line : lines) {
        if (line.empty() || line[0] == '\'') continue;
        std::vector<std::string> fields;
        Split_Line_Data(line, Delimiter_Comma, fields);
        c.Mark_Shape_Index.push_back(static_cast<int32_t>(c.Mark_Shape_Table.size()));
        for (size_t i = 1; i < fields.size(); ++i)
            if (!fields[i].empty()) c.Mark_Shape_Table.push_back(std::stoi(fields[i]));
    }
}

// One drawing: canvas, context, data, output settings, record and pass.
struct Test_Drawing {
    explicit Test_Drawing(int w = 400, int h = 300) : image(w, h, QImage::Format_ARGB32_Premultiplied) {
        Ensure_Gui_App();
        Init_Style_Defaults("ＭＳ ゴシック");
        image.fill(Qt::white);
        Clear_MapData(map);
        Screen_View& v = ctx.Map_View;
        v.View_Scale = v.Sample_Scale = 1;
        v.Size_Factor = v.Print_Zoom = 1;
        v.View_Rect = v.Visible_Rect = v.Map_Extent = {0, 0, float(w), float(h)};
        v.Device_Rect = {0, 0, w, h};
        ctx.Base_Size = 100;
        Load_Bundled_Mark_Shapes(ctx);
        Init_New_Data_View_Options(out, Program_Style_Presets);
        Init_Accessory_Defaults(out, map, Program_Style_Presets);
        Init_Figure_Background(out, Program_Style_Presets);
        out.Map_Accessory.Acc_Base = 0;  // positions are map points (= pixels here)
        out.Map_Accessory.Comma_Flag = 0;
        out.Map_Accessory.Legend_Style.Font.Size = 20;
    }
    ~Test_Drawing() {
        pass_.reset();
        dc_.reset();
        if (painter_.isActive()) painter_.end();
    }

    Accessory_Setting& Style() { return out.Map_Accessory; }

    // Made on first use, after the map and the data are in place.
    Map_Draw_Pass& Pass() {
        if (!pass_) {
            painter_.begin(&image);
            dc_ = std::make_unique<Draw_Canvas>(painter_, ctx);
            pass_ = std::make_unique<Map_Draw_Pass>(*dc_, ad, map, out.Map_Accessory, record);
            pass_->Legend_Positions = &out.Legend_Positions;
            pass_->Figures = &out.Figures;
        }
        return *pass_;
    }
    Legend_Env& Env() {
        if (!env_) env_ = std::make_unique<Legend_Env>(Pass(), measure);
        return *env_;
    }
    // Ends the drawing so that the image can be read.
    QImage Finish() {
        env_.reset();
        pass_.reset();
        dc_.reset();
        if (painter_.isActive()) painter_.end();
        return image;
    }

    int32_t Add_Test_Layer(const std::string& name, int16_t kind, int32_t rows) {
        Attribute_Env env{&map, &Program_Style_Presets, 1};
        Add_Layer(ad, env, name, kind, -1, rows, 0);
        const int32_t L = ad.Data_Info.Layer_Num - 1;
        ad.Layers[L].Object_Mark = Program_Style_Presets.Default_Mark_Info;
        return L;
    }
    // An item from texts (empty: missing) in the mode.
    int32_t Add_Test_Item(int32_t layer, const std::string& title, const std::string& unit,
                          const std::vector<std::string>& texts, Solo_Mode mode) {
        Attribute_Env env{&map, &Program_Style_Presets, 1};
        EXPECT_TRUE(Add_DataItem(ad, env, layer, title, unit, texts, true));
        const int32_t item = ad.Layers[layer].Item_Num - 1;
        Get_Item_Ref(ad, item, layer).Mapping_Mode = mode;
        return item;
    }
    // The item's classes anew: one per lower bound (names "A", "B", ...),
    // solid class tiles, plain class lines and default marks.
    void Set_Classes(int32_t layer, int32_t item, const std::vector<double>& bounds) {
        Data_Item& it = Get_Item_Ref(ad, item, layer);
        it.First_Class = static_cast<int32_t>(ad.Classes.size());
        it.Class_Num = static_cast<int32_t>(bounds.size());
        for (size_t i = 0; i < bounds.size(); ++i) {
            Class_Data c;
            c.Lower_Value = bounds[i];
            c.Name = std::string(1, char('A' + i));
            c.Color = RGB_Value(40 * int(i), 100, 200 - 40 * int(i));
            c.Tile = Solid_Tile(c.Color, Program_Style_Presets);
            c.Line = Set_LinePattern_Color_Width(Program_Style_Presets.Default_Line_Pattern, c.Color, 1);
            c.Mark = Program_Style_Presets.Default_Mark_Info;
            c.Mark.Font.Size = 10;
            ad.Classes.push_back(c);
        }
    }
    // A legend entry at the device point (x, y).
    void Add_Entry(const Legend_Setting& e, float x, float y) {
        record.Legend_Settings.push_back(e);
        out.Legend_Positions.resize(record.Legend_Settings.size());
        out.Legend_Positions.back() = {x, y};
        out.Map_Accessory.Legend_Style.Position_Num = static_cast<int32_t>(out.Legend_Positions.size());
    }

    Draw_Context ctx{Program_Style_Presets};
    QImage image;
    Attribute_Data ad;
    Map_Data map;
    Data_File_Output out;
    Map_Draw_Record record;
    Fixed_Measure measure;

private:
    QPainter painter_;
    std::unique_ptr<Draw_Canvas> dc_;
    std::unique_ptr<Map_Draw_Pass> pass_;
    std::unique_ptr<Legend_Env> env_;
};

// The entry of a data item in the mode of a stored number.
inline Legend_Setting Item_Entry(int32_t layer, int32_t item, int16_t mode, const std::string& title = "") {
    Legend_Setting e;
    e.Layer = layer;
    e.Item = item;
    e.Mode = Stored_Solo_Mode(mode);
    e.Title = title;
    return e;
}

// The names of the 47 prefectures: a category item taller than a canvas.
inline constexpr std::span<const char* const, 47> Prefecture_Names{Prefecture_Name.data() + 1, 47};

// A file name of this test process in the temporary folder.
inline std::string Temp_Path(const std::string& name) {
    return Temp_Dir() + "/zv_acc_" + std::to_string(getpid()) + "_" + name;
}

}  // namespace acc_test
