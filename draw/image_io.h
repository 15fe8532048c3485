// PNG and JPEG files to and from images.  Loads leave the target as it was
// on failure; saves write a temporary file in the same folder and rename it
// over the old one, and report failure.
#pragma once

#include <QImage>
#include <string>

bool Load_PNG(const std::string& path, QImage& box);
bool Load_JPG(const std::string& path, QImage& box);
bool Save_PNG(const QImage& box, const std::string& path);
// quality 0 .. 100 (the program passes 80).
bool Save_JPG(const QImage& box, const std::string& path, int quality);

// Copies the w x h area at (left, top) of the canvas image onto a white
// image with a 10-pixel margin and saves it as PNG; the legend image of the
// web export.  False when the file could not be written.
bool Save_Legend_PNG(const QImage& canvas, double left, double top, double w, double h, const std::string& path,
                     double& out_width, double& out_height);
