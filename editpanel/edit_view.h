// The editing panel's drawing of the map editor's view: every line by its
// edit-target state (wider when its kind changes by period), the
// representative-point marks of the edit-target objects group by group,
// their names within the per-screen limit, and over them the object or
// line being edited or the current selection.  Every procedure draws on
// the canvas it is given, with the canvas's drawing context, so the screen
// picture and any other device of the editor agree.
//
// Colours are R + 256 G + 65536 B; the options are the editor's
// (MapEditor_Option_Info).  Object -1 is the working object Edit_Object.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "common/program_settings.h"
#include "draw/view_transform.h"

class Draw_Canvas;
class Edit_Session;

// What the panel keeps between drawings.
struct Edit_View_Record {
    // Object names may be drawn in the current view (Names_Visible_F).
    bool Names_Visible = false;
    // Object_Line_List: the lines drawn for the highlighted object or
    // selection; Period -1 when drawn in the use-period colour.
    struct Entry {
        int32_t Line = 0;
        int16_t Period = 0;
    };
    std::vector<Entry> Object_Line_List;
};

// Fixed colours of the view.
inline constexpr int32_t Edit_View_Red = 0x0000FF;
inline constexpr int32_t Edit_View_Magenta = 0xFF00FF;
inline constexpr int32_t Edit_View_Cyan = 0xFFFF00;
inline constexpr int32_t Edit_View_Teal = 0x808000;

class Edit_View {
public:
    // Draws on dc for the session's map and editor state with the editor's
    // options.
    Edit_View(Draw_Canvas& dc, Edit_Session& session, Edit_View_Record& record, const MapEditor_Option_Info& options);

    // EditMapping_Main: the whole view on a cleared canvas; `save` runs
    // once the view without the edited object, working line and selection
    // is drawn (Save_EditScreen_Bits).
    void EditMapping_Main(const std::function<void()>& save = {});

    void Draw_Map_Line(int32_t line, int32_t colour);
    // The working line Edit_Line, drawn or (draw false) erased.
    void Draw_Edit_Line(bool draw);
    void Draw_Object(int32_t object, bool highlight, bool rebuild);
    void Draw_Normal_Object(int32_t object, bool highlight);
    void Draw_AggrObject(int32_t object, bool highlight);
    void Redraw_Object_Line_List(bool highlight);
    void Draw_Object_CorePoint_Marks(int32_t object, bool highlight, bool erase);
    void Draw_Group_CorePoint_Marks(const std::vector<Device_Point>& points, int32_t group);
    // The object's name (and default attribute) under its last
    // representative point, drawn or (draw false) erased.
    void Draw_Object_Name(int32_t object, bool draw);
    void Draw_Selected_Objects(bool highlight, bool rebuild);
    void Draw_Selected_Lines(int32_t colour);

    // The per-screen name limit of step 3: false when `limit` edit-target
    // objects have their last representative point in view.
    bool Names_Fit_Screen() const;

private:
    const Map_Object& Object(int32_t object) const;
    bool In_View(float x, float y) const;
    // One mark of half-size s and shape at the device point.
    void Mark(Device_Point d, int16_t shape, int32_t s, int32_t fill, int32_t pen);

    Draw_Canvas& dc_;
    Edit_Session& s_;
    Edit_View_Record& r_;
    MapEditor_Option_Info o_;
    Rect_Data visible_;
    std::vector<Device_Point> points_;
    std::vector<int32_t> targets_;  // the edit-target lines of a full drawing
};
