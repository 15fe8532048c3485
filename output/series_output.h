// Series file output: every step of the current series set as a numbered
// image file and, on request, an HTML page beside the images that plays
// them as an animation or shows the image of the step whose caption the
// mouse points at.  Pages are Shift_JIS with CR LF (UTF-8, as their meta
// tag then says, when a text has no Shift_JIS form); texts that come from the
// data (titles, captions, file names) are escaped for HTML and JavaScript.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Attribute_Data;

enum class Series_Method { Images = 0, Animation = 1, Mouse_Over = 2 };
enum class Series_Image_Kind { PNG = 0, EMF = 1, BMP = 2 };

// "png", "emf" or "bmp".
std::string Series_Image_Extension(Series_Image_Kind kind);
// base + "_" + i padded with "0" to the digits of n + "." + extension.
std::string Series_Image_FileName(const std::string& base, int32_t i, int32_t n, Series_Image_Kind kind);
// The page name with its extension forced to "html".
std::string Series_Html_Name(const std::string& text);
// "" when the name may be a file name in the chosen folder, else why not.
std::string Series_Name_Problem(const std::string& name);

// The texts of the page's steps: a single item's title, a graph set's or an
// overlay set's title, a label or movement set's title.
std::vector<std::string> Series_Step_Captions(const Attribute_Data& ad, int32_t set);

struct Series_Page {
    std::vector<std::string> Files;     // image file names beside the page
    std::vector<std::string> Captions;  // mouse-over links, one per step
    int32_t Width = 0;
    int32_t Height = 0;
    std::string Title;
    double Seconds = 0.5;  // per frame of the animation
};
// The page's lines joined by CR LF (UTF-8; written as Shift_JIS).
std::string Series_Animation_Page(const Series_Page& page);
std::string Series_MouseOver_Page(const Series_Page& page);
// Writes a page text (Page_Bytes) through a temporary file; false on failure.
bool Write_Series_Page(const std::string& path, const std::string& text);

struct Series_Output_Request {
    Series_Method Method = Series_Method::Images;
    Series_Image_Kind Kind = Series_Image_Kind::PNG;
    std::string Folder;
    std::string Base;
    std::string Html = "index.html";
    double Seconds = 0.5;
    int32_t Steps = 0;
    std::string Title;
    std::vector<std::string> Captions;
};

// What the run asks of the window: draw step i and save it at path in the
// kind given, with the canvas's size; false (with its own message shown)
// when the file could not be written.
using Series_Step_Writer =
    std::function<bool(int32_t step, const std::string& path, Series_Image_Kind kind, int32_t& w, int32_t& h)>;

struct Series_Output_Result {
    bool Ok = true;
    std::string Page_Path;              // written page, empty for images only
    std::vector<std::string> Messages;  // shown one by one, exclamation icon
};

// The paths the run writes: every step's image, then the page (when asked
// for one).
std::vector<std::string> Series_Output_Files(const Series_Output_Request& request);

// The run: every step, then the page.  The result is good only when every
// image and the page were written.
Series_Output_Result Run_Series_Output(const Series_Output_Request& request, const Series_Step_Writer& write);
