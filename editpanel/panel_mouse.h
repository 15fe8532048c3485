// The editing panel's mouse engine on the map, in map units and without a
// window: a state machine over the editor's Mouse_Mode (what is edited) and
// its own Panel_Gesture, which ends when the mode is set.  Each editing
// mode is one row of Mode_Rules: what its press and its release do.
//
// - Line editing (Mode_Edit_Line): a press near a vertex grabs it, near a
//   segment inserts a vertex there and grabs that; the release puts it at the
//   pointer less the grab offset (a release without a move leaves it, so a
//   click on a node never loosens it; the joint of a closed line moves both
//   ends).  A right press picks the vertex or segment for the line popup, or
//   asks for the line command popup away from the line.
// - Object editing (Mode_Edit_Object, Mode_Edit_Aggregated): a press near a
//   representative point drags it; in Mode_Edit_Object a press on a line
//   adds it to the object or takes it away, in Mode_Edit_Aggregated a press
//   on another object's point adds or removes a member; in time-space mode a
//   press on an element asks what to do with it.
// - Multi selection (Mode_Multi_Object, Mode_Multi_Line): a press toggles an
//   object or a line.
// - Whole-item drags (option on): a press on empty map held longer than
//   half a second and then moved drags the working line, the edited object
//   or the selection; the release moves it by the pointer's displacement.
//
// Popups, questions and the clock reach the engine through Mouse_Port, so
// tests script them.
#pragma once

#include <cstdint>
#include <string>

#include "editpanel/edit_session.h"

// The gesture of the engine since its last press.
enum class Panel_Gesture {
    None,
    Point_Drag,       // a vertex or representative point is dragged
    Whole_Drag,       // a whole item is dragged
    Consumed,         // the press did all it does
    Held_Press,       // a press on empty map that a held move may turn into a whole-item drag
    Range_Rectangle,  // idle mode: a press on empty map opened the range rectangle
};

enum class Panel_Popup {
    None,
    Line_Menu,
    Line_Command,
    Object_Command,
    First_Menu,
    Multi_Object,
    Multi_Line,
    Object_Line_Select,  // an element line in time-space mode: "REMOVE" or "TIMESET"
    Aggr_Object_Use,     // a member in time-space mode: "REMOVE" or "TIMESET"
};

// What the engine asks of the window: a popup opened at the cursor (its
// items run while it is open; the tag popups answer "REMOVE", "TIMESET" or
// "" when dismissed), the period dialog of a line of the edited object or
// of a member of the aggregated one, and the clock.
class Mouse_Port {
public:
    virtual ~Mouse_Port() = default;
    // `paste_or_copy` is the state of mnuPaste (First_Menu) or
    // mnuCopySoloObject (Object_Command).
    virtual std::string Popup(Panel_Popup popup, bool paste_or_copy) = 0;
    // The use periods of element `element` of the edited object: a line of
    // an object (Mode_Edit_Object), a member of an aggregated object
    // (Mode_Edit_Aggregated).
    virtual void Element_Periods(int32_t element) {}
    virtual void Member_Periods(int32_t member) {}
    // Seconds on a monotonic clock.
    virtual double Now() = 0;
};

class Panel_Mouse {
public:
    explicit Panel_Mouse(Edit_Session& session) : s_(session) {}
    void Set_Port(Mouse_Port* port) { port_ = port; }
    // "オブジェクト・ラインのドラッグ＆ドロップ".
    bool Drag_Option = false;
    // Mode_Idle: which the editor picks, lines (optSelecter(0)) or objects.
    bool Line_Editing = true;

    // The popup opened (already shown through the port), which took the
    // press's release.
    Panel_Popup Down(float x, float y, bool right);
    void Move(float x, float y, bool left = true);
    // True when the map or a working copy changed.
    bool Up(float x, float y, bool right = false);
    // The gesture in progress dropped (its tool was left, or a command
    // runs): nothing it held goes on.
    void Cancel();

    bool Dragging() const { return vertex_ >= 0 || point_ >= 0 || Whole_Drag(); }
    bool Whole_Drag() const { return Gesture() == Panel_Gesture::Whole_Drag; }
    // None once the editing mode was set after the gesture began.
    Panel_Gesture Gesture() const { return modes_ == s_.Mode_Settings() ? gesture_ : Panel_Gesture::None; }
    int32_t Drag_Vertex() const { return vertex_; }
    int32_t Drag_CorePoint() const { return point_; }
    // Where the dragged vertex or point is shown now.
    Point_Data Drag_Point() const { return {now_.X - grab_.X, now_.Y - grab_.Y}; }
    // The displacement of a whole-item drag so far.
    Point_Data Drag_Offset() const { return {now_.X - down_.X, now_.Y - down_.Y}; }
    // Mode_Idle: where the range rubber band starts.
    Point_Data Range_Start() const { return down_; }
    // While the line popup of a right press is open: the vertex or the
    // segment (its first vertex) that its items act on, shown on the
    // canvas meanwhile; -1 otherwise.
    int32_t Popup_Vertex() const { return popup_vertex_; }
    int32_t Popup_Segment() const { return popup_segment_; }

private:
    int32_t Vertex_At(float x, float y) const;
    int32_t Segment_At(float x, float y, Point_Data* foot) const;
    int32_t CorePoint_At(float x, float y) const;
    bool Pick_Edit_CorePoint(float x, float y);
    Panel_Popup Open(Panel_Popup p, bool flag = false, std::string* tag = nullptr);
    Panel_Popup Element_Clicked(Panel_Popup popup, void (Mouse_Port::*periods)(int32_t), int32_t element);
    Panel_Popup Line_Down(float x, float y, bool right);
    Panel_Popup Object_Line_Click(float x, float y, bool right);
    Panel_Popup Aggr_Member_Click(float x, float y, bool right);
    Panel_Popup Multi_Object_Down(float x, float y, bool right);
    Panel_Popup Multi_Line_Down(float x, float y, bool right);
    Panel_Popup Idle_Down(float x, float y, bool right);
    bool Line_Up(Panel_Gesture g, float x, float y, bool right);
    bool Object_Up(Panel_Gesture g, float x, float y, bool right);
    bool Selection_Up(Panel_Gesture g, float x, float y, bool right);
    bool Aggr_Up(Panel_Gesture g, float x, float y, bool right);
    // What an editing mode does with a press and with its release (true
    // when the map or a working copy changed); a mode without a release
    // has no drags.  The modes without a row ignore the mouse.
    struct Mode_Rule {
        int32_t Mode;
        Panel_Popup (Panel_Mouse::*Press)(float x, float y, bool right);
        bool (Panel_Mouse::*Release)(Panel_Gesture g, float x, float y, bool right);
    };
    static const Mode_Rule Mode_Rules[6];
    const Mode_Rule* Rule() const;
    bool Time2() const;
    bool Drag_May_Start() const;
    bool Drop(float dx, float dy);
    void Move_Map_Line(int32_t line, float dx, float dy);
    bool Drop_CorePoint();

    void Set_Gesture(Panel_Gesture g) {
        gesture_ = g;
        modes_ = s_.Mode_Settings();
    }

    Edit_Session& s_;
    Mouse_Port* port_ = nullptr;
    Panel_Gesture gesture_ = Panel_Gesture::None;
    int32_t modes_ = 0;  // the session's Mode_Settings when gesture_ was set
    int32_t vertex_ = -1, point_ = -1;
    int32_t popup_vertex_ = -1, popup_segment_ = -1;
    bool joint_ = false;
    Point_Data down_{}, now_{}, grab_{};
    bool moved_ = false;
    bool drag_refused_ = false;
    double down_time_ = 0;
};
