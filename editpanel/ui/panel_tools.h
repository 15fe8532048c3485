// The editing panel's tools on the editor's canvas, one per editing mode:
// the working line (vertex drags, the line popups), the working object
// (representative points, element lines), the aggregated object
// (representative points, members), the selection of several lines, that
// of several objects, the names from a
// clipboard list, and the placing of named points.  Each is a Map_Tool; the
// panel offers the tool of a mode through Tool_of_Mode, and the editor makes
// it the canvas's current tool before each event.  The gestures themselves
// are the panel's mouse engine (Panel_Mouse); a tool reaches the panel only
// through Panel_Tool_Host, so tests drive it without one.
#pragma once

#include <cstdint>
#include <vector>

#include "editpanel/ui/panel_tool_host.h"

// What every panel tool does: it holds a press until its release (where the
// press happened is kept for the editor; a popup the press opened takes the
// release), the wheel goes to the editor, Esc is taken (and cancels the
// page of the tools that edit a working copy), and leaving the tool drops
// a gesture in progress.  A press and a release go to
// the mouse engine unless a tool does otherwise.
class Panel_Tool : public Map_Tool {
public:
    explicit Panel_Tool(Panel_Tool_Host& host) : host_(host) {}
    void Press(const Map_Mouse_Event& e) final;
    void Move(const Map_Mouse_Event& e) override;
    void Release(const Map_Mouse_Event& e) final;
    bool Wheel(const Map_Wheel_Event& e) override { return host_.Wheel(e); }
    bool Key(const Map_Key_Event& e) override;
    void Deactivate() override;
    bool Gesture_Running() const override { return held_; }

protected:
    virtual void On_Press(const Map_Mouse_Event& e);
    virtual void On_Release(const Map_Mouse_Event& e);
    // Esc: nothing unless the tool's page has a cancel.
    virtual void On_Escape() {}
    // The press through the mouse engine; the view is redrawn at once after
    // it when `redraw` (a press that selects, adds or takes away).
    void Engine_Press(const Map_Mouse_Event& e, bool redraw);

    Panel_Tool_Host& host_;

private:
    bool held_ = false;
};

// Mode_Edit_Line: the working line's vertices are dragged, inserted and
// picked for the line popup; the dragged state is drawn over the saved view.
class Line_Edit_Tool : public Panel_Tool {
public:
    using Panel_Tool::Panel_Tool;
    void Paint(QPainter& p) override;

protected:
    void On_Escape() override { host_.Cancel_Line(); }
};

// The tools whose press may select, add or take away: the view shows it
// at once.
class Selecting_Tool : public Panel_Tool {
public:
    using Panel_Tool::Panel_Tool;

protected:
    void On_Press(const Map_Mouse_Event& e) override { Engine_Press(e, true); }
};

// The object tools: the representative points are dragged, the point
// markers drawn by the object's shape; Esc cancels the object page.
class Object_Tool : public Selecting_Tool {
public:
    using Selecting_Tool::Selecting_Tool;
    void Paint(QPainter& p) override;

protected:
    void On_Escape() override { host_.Cancel_Object(); }
};

// Mode_Edit_Object: a press on a line adds it to the object or takes it
// away.
class Object_Edit_Tool : public Object_Tool {
public:
    using Object_Tool::Object_Tool;
};

// Mode_Edit_Aggregated: a press on another object's point adds a member or
// takes it away.
class Aggregated_Edit_Tool : public Object_Tool {
public:
    using Object_Tool::Object_Tool;
};

// The selection tools: clicks toggle what is selected; its lines are drawn
// in red, displaced while a whole-selection drag runs.
class Selection_Tool : public Selecting_Tool {
public:
    using Selecting_Tool::Selecting_Tool;
    void Paint(QPainter& p) override;

protected:
    // The lines drawn: the selected ones, or those of the selected objects.
    virtual std::vector<int32_t> Shown_Lines() const = 0;
    // Whether they are drawn without a drag too.
    virtual bool Shown_At_Rest() const = 0;
};

// Mode_Multi_Line: the selected lines in red, as the view draws them, at
// once after a click changed the selection.
class Line_Selection_Tool : public Selection_Tool {
public:
    using Selection_Tool::Selection_Tool;

protected:
    std::vector<int32_t> Shown_Lines() const override;
    bool Shown_At_Rest() const override { return true; }
};

// Mode_Multi_Object: the lines of the selected objects, while they are
// dragged (the view draws the selected objects themselves).
class Object_Selection_Tool : public Selection_Tool {
public:
    using Selection_Tool::Selection_Tool;

protected:
    std::vector<int32_t> Shown_Lines() const override;
    bool Shown_At_Rest() const override { return false; }
};

// Mode_Names_From_Clipboard: a click names the object under it from the
// chosen row of the list.
class Name_Pick_Tool : public Panel_Tool {
public:
    using Panel_Tool::Panel_Tool;

protected:
    void On_Press(const Map_Mouse_Event& e) override {}
    void On_Release(const Map_Mouse_Event& e) override;
};

// Mode_Place_Two_Points: a click places the chosen named point; the placed
// points are drawn with their names.
class Point_Capture_Tool : public Panel_Tool {
public:
    using Panel_Tool::Panel_Tool;
    void Paint(QPainter& p) override;

protected:
    void On_Press(const Map_Mouse_Event& e) override {}
    void On_Release(const Map_Mouse_Event& e) override;
};
