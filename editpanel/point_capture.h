// The point-object capture page of the editing panel apart from its window:
// the named points of a clipboard list, the two reference points the user
// places on the map, and the capture that adds every listed point as a
// point object of one group through the transform the two give.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/editor_host.h"
#include "editor/two_point.h"
#include "editpanel/panel_port.h"

class Point_Capture_Page {
public:
    Point_Capture_Page(Map_Editor_Host& host, Panel_Port& port) : host_(host), port_(port) {}

    std::vector<PointObject_Item> PointObject_List;
    TwoPoint_RefPoints Ref;  // A (0) and B (1)
    int32_t Next = 0;        // the reference point the next click places
    std::string Group_Text = "点オブジェクト";

    // The rows of the clipboard text; false with the warning shown when it
    // holds fewer than two points.  Both reference points are cleared.
    bool Start(const std::string& clipboard);
    // A click on the map with the list row chosen (-1 none): the row becomes
    // the reference point Next says, or re-places the other one when that
    // holds the row; Next then turns to the other point.
    void Click(int32_t row, float x, float y);
    // "取り込み": true when the points were added (the page then ends).
    bool Get();
    // "再設定": both reference points cleared, A placed next.
    void Reset();
    // The list row as shown: name, a blank, "(X,Y)".
    static std::string Row_Text(const PointObject_Item& item);

private:
    Map_Editor_Host& host_;
    Panel_Port& port_;
};
