// The edit views of the figure being edited, drawn over the canvas's
// finished picture: the figure itself with the handles, markers and labels
// the mouse gestures work with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Figure_Editor;
class Map_Draw_Pass;
class Text_Measure;
struct Map_Info;
struct Map_Precision_Info;

// What the views read besides the editor: the rows chosen for circles on
// objects and their radius box, the map for line lengths.
struct Edit_View_Input {
    std::vector<int32_t> Object_Rows;
    double Radius = 0;
    const Map_Info* Map = nullptr;
    int32_t Distance_Precision = 0;
};

// Draws the view of the editor's mode; `line_label` gets the text of the
// line length label, `point_label` that of the point count.
void Draw_Edit_View(Figure_Editor& ed, Map_Draw_Pass& pass, Text_Measure& measure, const Edit_View_Input& in,
                    std::string& line_label, std::string& point_label);
