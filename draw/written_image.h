// Images that are written in full right after they are made (a drawing's
// canvas, which the drawing clears first; a kept copy of it): their pixels
// sit in memory whose pages are taken at once, in large pages where the
// system gives them, instead of a page fault per small page as the image
// is first written.
#pragma once

#include <QImage>
#include <QSize>

// A new image of the size and format (uninitialised, as QImage(size,
// format) is); a plain one when it is small or the memory cannot be had.
QImage Make_Written_Image(QSize size, QImage::Format format);
