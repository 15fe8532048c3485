#include "draw/draw_context.h"

#include <QImage>

Picture_Store::Picture_Store() = default;
Picture_Store::Picture_Store(const Picture_Store&) = default;
Picture_Store::Picture_Store(Picture_Store&&) noexcept = default;
Picture_Store& Picture_Store::operator=(const Picture_Store&) = default;
Picture_Store& Picture_Store::operator=(Picture_Store&&) noexcept = default;
Picture_Store::~Picture_Store() = default;

Draw_Context Current_Draw_Context;
