#include "draw/draw_context.h"

#include "styles/style_presets.h"

Draw_Context Current_Draw_Context;

const Style_Presets& Context_Styles(const Draw_Context& ctx) {
    return ctx.Styles ? *ctx.Styles : Program_Style_Presets;
}
