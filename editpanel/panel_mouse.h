// The editing panel's mouse on the map, in map units and without a window:
// in line editing a press near a vertex of the working line grabs it, moves
// drag it and the release puts it at the pointer less the grab offset (a
// release without a move leaves it where it was, so a click on a node
// never loosens it); a right press picks the vertex, else the segment, for
// the line popup, or asks for the line command popup away from the line; in
// object editing a right press asks for the object command popup.  The
// window opens the popup the answer names.
#pragma once

#include <cstdint>

#include "editpanel/edit_session.h"

enum class Panel_Popup { None, Line_Menu, Line_Command, Object_Command };

class Panel_Mouse {
public:
    explicit Panel_Mouse(Edit_Session& session) : s_(session) {}
    Panel_Popup Down(float x, float y, bool right);
    void Move(float x, float y);
    // True when a vertex moved.
    bool Up(float x, float y);
    void Cancel() { vertex_ = -1; }

    bool Dragging() const { return vertex_ >= 0; }
    int32_t Drag_Vertex() const { return vertex_; }
    // Where the dragged vertex is shown now.
    Point_Data Drag_Point() const { return {now_.X - grab_.X, now_.Y - grab_.Y}; }

private:
    // The vertex of the working line within the pick tolerance, -1 none.
    int32_t Vertex_At(float x, float y) const;
    int32_t Segment_At(float x, float y) const;

    Edit_Session& s_;
    int32_t vertex_ = -1;
    Point_Data down_{}, now_{}, grab_{};
    bool moved_ = false;
};
