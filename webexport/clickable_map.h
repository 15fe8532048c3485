// The clickable HTML map: the output window's canvas as a PNG picture and
// a page (Shift_JIS, or UTF-8 when a text has no Shift_JIS form) that shows
// it with one image-map area per object of the layer in view, a data box on
// mouse-over or click, and a button that opens a table of all objects with
// their data and links.
#pragma once

#include <QImage>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "webexport/web_text.h"

struct Clickable_Options {
    std::vector<int32_t> Items;  // the data items shown, in item order
    bool Links = false;          // write the objects' links
    bool Click_f = true;         // the data box on a click
    bool Cursor_f = true;        // the data box on mouse-over
    bool Table_Out_F = true;     // the button of the table of all objects
};

// The picture beside a page: F/B_map.png.
std::string Clickable_Picture_Path(const std::string& page_path);

// The page's text in UTF-8 (the writer converts it to Shift_JIS when every
// character has a Shift_JIS form, Page_Bytes).  links
// are the link addresses as the page shall write them, [link][row].
std::string Make_Clickable_Page(const Web_Export_Source& src, const Clickable_Options& options,
                                const std::string& picture_name,
                                const std::vector<std::vector<std::pair<std::string, std::string>>>& links);

// Writes the picture and the page.  ask answers the question whether the
// linked local files are copied beside the page, replace the question
// before one of them overwrites a file there (as Check_OverWrite words it;
// ask answers it too when replace is empty); warn shows what went wrong
// without stopping the export.  False with message when the picture or the
// page could not be written.
bool Clickable_Map(const Web_Export_Source& src, const Clickable_Options& options, const QImage& canvas,
                   const std::string& path, const std::function<bool(const std::string& question)>& ask,
                   const std::function<void(const std::string& warning)>& warn, std::string& message,
                   const std::function<bool(const std::string& question)>& replace = {});
