#include "elevation/ui/elevation_widgets.h"

Folder_Box* Put_Elevation_Folder_Box(QWidget* parent, const char* name, const char* caption, double left, double top,
                                     double width) {
    return Put_Folder_Box(parent, name, Folder_Box::Captioned(caption), left, top, width, 650);
}

Progress_Line* Put_Elevation_Progress(QWidget* parent, const char* name, double left, double top, double width) {
    // The bar counts to 1 at least; a start lets every event through, a count
    // the window's events but the user's input.
    Progress_Line::Style style = Progress_Line::Counting(Progress_Line::Pump::Without_Input);
    style.Events.Start = Progress_Line::Pump::All;
    return Progress_Line::Put(parent, name, Progress_Line::Layout::Under, left, top, width, 500, style);
}
