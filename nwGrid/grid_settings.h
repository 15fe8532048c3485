// The look and the captions of one grid control, and the texts that follow
// from them.  Colours are RGB values: red + 256 * green + 65536 * blue.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int32_t Grid_RGB(int32_t r, int32_t g, int32_t b) { return r + 256 * g + 65536 * b; }

struct Grid_Settings {
    int32_t FrameColor = Grid_RGB(202, 202, 202);
    int32_t SelectedFrameColor = Grid_RGB(144, 144, 144);
    int32_t GridColor = Grid_RGB(255, 255, 255);
    int32_t GridLineColor = Grid_RGB(128, 128, 128);
    int32_t EditBoxColor = Grid_RGB(200, 220, 240);
    int32_t SelectedGridColor = Grid_RGB(192, 192, 255);
    int32_t FixedGridColor = Grid_RGB(170, 255, 170);
    int32_t SelectedFixedGridColor = Grid_RGB(128, 208, 128);
    bool TabVisible = false;
    bool TabClickEnabled = true;
    std::string RowCaption = "行";
    std::string ColCaption = "列";
    std::string LayerCaption = "レイヤ";
};

// The persisted properties, in the order they are read and written.
inline constexpr std::array<std::string_view, 12> Persisted_Properties = {
    "GridColor",          "SelectedGridColor", "FrameColor",
    "SelectedFrameColor", "FixedGridColor",    "SelectedFixedGridColor",
    "GridLineColor",      "TabVisible",        "TabClickEnabled",
    "RowCaption",         "ColCaption",        "LayerCaption"};

// Tooltip of the tab strip while the tabs may be clicked for their menu.
inline constexpr std::string_view Tab_Tooltip = "右クリックでメニュー表示";

// Menu captions that follow RowCaption / ColCaption (`band`) and LayerCaption.
inline std::string Count_Caption(std::string_view band) { return std::string(band) + "数の指定"; }
inline std::string Insert_Caption(std::string_view band) { return std::string(band) + "挿入"; }
inline std::string Delete_Caption(std::string_view band) { return std::string(band) + "削除"; }
inline std::string Layer_Menu_Caption(std::string_view layer, int index) {
    switch (index) {
    case 0: return std::string(layer) + "名の変更";
    case 1: return std::string(layer) + "の移動";
    case 2: return "新しい" + std::string(layer) + "の挿入";
    default: return std::string(layer) + "の削除";
    }
}
