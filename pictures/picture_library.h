// The picture library of the loaded data set: its entries (the attribute
// data's Picture_List, Data_Count.Picture_Num of them in use) and their
// bitmaps and masks (the drawing context's picture store, whose Info mirrors
// the entries).  The library window changes both through these routines.
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <string>

#include "draw/draw_context.h"
#include "draw/image_io.h"
#include "pictures/picture_refs.h"

struct Picture_Library {
    Picture_Places Places;  // Places.Attr must be set
    Picture_Store* Store = nullptr;
};

// The library the program's windows work on: the loaded data set and the
// output window's drawing context; the output window points Places.Output
// at its figures and settings (mainwindow/program_state.h lists the
// program-wide records).
extern Picture_Library Current_Picture_Library;

// The file patterns the library reads.
extern const char* const Picture_File_Filter;  // "画像ファイル|*.bmp;*.dib;*.GIF;*.JPG;*.ico;*.png"

// Reads a picture file: PNG files (by the last three letters of the name)
// through the PNG reader, every other file through the image readers
// (BMP and DIB, GIF, JPEG, icons, and whatever else they know).  On failure
// the image stays as it was and the result says why.
Image_Result Load_Picture_File(const std::string& path, QImage& image);

int32_t Picture_Count(const Picture_Library& lib);
// Entry n (0 <= n < Picture_Count).
Picture_Info& Picture_Entry(Picture_Library& lib, int32_t n);

// Appends a picture: its size, transparency and inner colour off, both
// colours white, an empty mask.  Returns its index.
int32_t Add_Picture(Picture_Library& lib, const QImage& image);

// Stores entry n's changed settings in both lists; with transparency on the
// mask is rebuilt when rebuild_mask is set, with it off the mask is cleared.
void Update_Picture_Entry(Picture_Library& lib, int32_t n, const Picture_Info& info, bool rebuild_mask);

// Deletes picture n when nothing uses it: the later pictures move down one
// place and every reference to them follows, in the places and in the
// pickers' working copies.  False, with the where-used
// text in uses, when the picture is in use.
bool Delete_Picture(Picture_Library& lib, int32_t n, std::string& uses);

// ---- the library window's arithmetic -----------------------------------------------

// Where a w x h picture is drawn in a square thumbnail of inner size s: the
// longer side fills it, the other is centred (halves to even).
QRect Thumbnail_Rect(int32_t w, int32_t h, int32_t s);
// The place of thumbnail i in the grid of three columns, cell pitch w + 8.
QPoint Thumbnail_Position(int32_t i, int32_t w);
// The grid's scroll bar: hidden (-1) for fewer than seven pictures, else its
// maximum in rows.
int32_t Thumbnail_Scroll_Max(int32_t count);
// The scroll value after picture `selected` was selected at `value`: a row
// below the two shown scrolls it into the lower row, a row above into the
// upper one.
int32_t Thumbnail_Scroll_After_Select(int32_t selected, int32_t value, int32_t count);
// The information text of a picture: its size and, when something uses it,
// the where-used text.
std::string Picture_Details_Text(int32_t width, int32_t height, const std::string& uses);
