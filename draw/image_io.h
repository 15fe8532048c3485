// PNG and JPEG files to and from images.  Loads leave the target as it was
// on failure; saves write a temporary file in the same folder and rename it
// over the old one.  Every load and save tells why it failed.
#pragma once

#include <QImage>
#include <cstdint>
#include <string>

class QFile;
struct Draw_Context;

// Opens an image file the user named for reading, by the rule of every
// read (Open_Read_File): only a regular file.  False with the Japanese
// reason otherwise.
bool Open_Image_File(const std::string& path, QFile& file, std::string& reason);

// The outcome of reading or writing an image file: no error on success,
// else a Japanese message naming the file, with the reason in brackets (why
// the file could not be opened, or the image library's own reason).
struct Image_Result {
    std::string Error;
    bool Ok() const { return Error.empty(); }
    explicit operator bool() const { return Ok(); }
};

// The pixel size of a BMP, JPEG, PNG or GIF file that can be read; on
// failure the outputs stay untouched.
Image_Result Get_Image_File_Size(const std::string& path, int32_t& width, int32_t& height);

Image_Result Load_PNG(const std::string& path, QImage& box);
Image_Result Load_JPG(const std::string& path, QImage& box);
Image_Result Save_PNG(const QImage& box, const std::string& path);
// The bytes of the PNG file Save_PNG would write to `path` (named in the
// message of a failure), for a save that writes it with other files.
Image_Result Encode_PNG(const QImage& box, const std::string& path, std::string& bytes);
// quality 0 .. 100 (the program passes 80).
Image_Result Save_JPG(const QImage& box, const std::string& path, int quality);

// Copies the w x h area at (left, top) of the canvas image onto a white
// image with a 10-pixel margin and saves it as PNG; the legend image of the
// web export.  out_width and out_height get the saved image's size (the
// area plus the margins).  With `png` the file's bytes go there instead
// (Encode_PNG) and nothing is written, for a save of a set of files.
Image_Result Save_Legend_PNG(const QImage& canvas, double left, double top, double w, double h, const std::string& path,
                             double& out_width, double& out_height, std::string* png = nullptr);
// The same for the first legend as recorded by its last drawing with the
// context: its top-left corner (map coordinates, or fractions of the canvas
// when accessory positions follow the window) and its box size in map units.
Image_Result Save_Legend_PNG(const Draw_Context& c, const QImage& canvas, float position_x, float position_y,
                             bool follow_window, float box_width, float box_height, const std::string& path,
                             double& out_width, double& out_height, std::string* png = nullptr);
