// A canvas picture as an array of pixels and the painter's mapping for
// metafile-like drawing.  Pixels are 32-bit values, blue in the lowest byte,
// then green and red, 0 in the highest; element y * width + x, rows from the
// top.
#pragma once

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <vector>

// Reads the picture into the array; width * height, or -1 for no picture.
int32_t Get_Picture_Pixels(const QImage& picture, std::vector<uint32_t>& pixels);
// Writes the array into the picture; true when it could not (no picture, or
// an array of another size), false on success.
bool Set_Picture_Pixels(QImage& picture, const std::vector<uint32_t>& pixels);
// Draws the whole picture stretched into (x, y, width, height) with the
// raster operation (SRCCOPY 0xCC0020, SRCAND 0x8800C6, SRCPAINT 0xEE0086,
// SRCINVERT 0x660046; others copy; devices without raster operations copy);
// true when it failed.
bool Stretch_Picture_To_DC(const QImage& picture, int32_t x, int32_t y, int32_t width, int32_t height,
                           int32_t raster_operation, QPainter& painter);

// The painter's logical window and its device viewport, each from two corners.
void Set_Window_Extent(int32_t x1, int32_t y1, int32_t x2, int32_t y2, QPainter& painter);
void Set_Viewport_Extent(int32_t x1, int32_t y1, int32_t x2, int32_t y2, QPainter& painter);

// Translucent drawing is possible on every device this system draws on
// (screen pictures, printers, PDF and SVG files).
inline bool Check_AlphaBlend_Capable(const QPainter&) { return true; }
