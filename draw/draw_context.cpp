/*
 * Defines the special members of Picture_Store here, where QImage is complete, because its vectors
 * of images need the whole type, and creates the program-wide context with the preset styles.
 */
#include "draw/draw_context.h"

#include <QImage>

#include "styles/style_presets.h"

Picture_Store::Picture_Store() = default;
Picture_Store::Picture_Store(const Picture_Store&) = default;
Picture_Store::Picture_Store(Picture_Store&&) noexcept = default;
Picture_Store& Picture_Store::operator=(const Picture_Store&) = default;
Picture_Store& Picture_Store::operator=(Picture_Store&&) noexcept = default;
Picture_Store::~Picture_Store() = default;

// The output window's context draws with the program's presets.
Draw_Context Current_Draw_Context{Program_Style_Presets};
