// The first legend of the output map as a PNG image with a 10-pixel white
// margin (the screen overlay of the web map export).
#pragma once

#include <QImage>
#include <string>
#include <vector>

#include "draw/image_io.h"
#include "draw/legend_settings.h"
#include "viewrecords/accessory_records.h"

// Cuts the first legend out of the canvas at its place (positions as the
// style keeps them) by the size its last screen drawing recorded, and
// saves it at path; width and height get the image's size in pixels.  A
// drawing without legends, or one whose first legend was never drawn on
// the screen, gives the margin only.  With `png` the bytes go there and
// nothing is written.
Image_Result Save_Legend_PNG(const Draw_Context& c, const QImage& canvas, const Accessory_Setting& style,
                             const std::vector<Legend_Setting>& legends, const std::vector<Point_Data>& positions,
                             const std::string& path, double& width, double& height, std::string* png = nullptr);
