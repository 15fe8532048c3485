#include "draw/draw_context.h"

#include <QImage>

#include "styles/style_presets.h"

Picture_Store::Picture_Store() = default;
Picture_Store::Picture_Store(const Picture_Store&) = default;
Picture_Store::Picture_Store(Picture_Store&&) noexcept = default;
Picture_Store& Picture_Store::operator=(const Picture_Store&) = default;
Picture_Store& Picture_Store::operator=(Picture_Store&&) noexcept = default;
Picture_Store::~Picture_Store() = default;

Draw_Context Current_Draw_Context;

const Style_Presets& Context_Styles(const Draw_Context& ctx) {
    return ctx.Styles ? *ctx.Styles : Program_Style_Presets;
}
