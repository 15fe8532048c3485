// The folder boxes and progress lines of the elevation windows: the common
// ones (common/ui/folder_box.h, common/ui/progress_line.h) at these
// windows' sizes, the box captioned over a path that can be typed in, the
// line's caption over its bar.
#pragma once

#include "common/ui/folder_box.h"
#include "common/ui/progress_line.h"

// Made at their design place (twips) inside the parent, named.
Folder_Box* Put_Elevation_Folder_Box(QWidget* parent, const char* name, const char* caption, double left, double top,
                                     double width);
Progress_Line* Put_Elevation_Progress(QWidget* parent, const char* name, double left, double top, double width);
