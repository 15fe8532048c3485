// The parts of the editing panel's session: the working object and the
// working line with their page states, the selections of the multi
// pages, the picking indexes of lines and representative points, and the
// copy buffer.  Edit_Session owns one of each and runs the commands that
// span them (registering, deleting, pasting, selection modes).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/spatial_index.h"
#include "mapdata/edit_object.h"
#include "mapdata/map_data.h"

class Map_Editor_Host;
class Panel_Port;

// Page numbers of the panel.
enum : int32_t {
    Page_Hidden = -1,
    Page_Object = 0,
    Page_Line = 1,
    Page_Multi_Object = 2,
    Page_Multi_Line = 3,
    Page_Object_Name = 4,
    Page_Point_Object = 5,
};

// What the object page shows of the working copy.
struct Object_Page_Info {
    std::string Shape_Text;  // "形状：面" ...
    bool GSet_Enabled = false;
    bool Boundary_Enabled = false;
    bool Gap_Enabled = false;
    bool Group_Enabled = false;  // the group combo and the time frame
    int32_t Group = 0;
    std::vector<std::string> Name_Times;  // time-space mode: the name entries
};

// What the line page shows of the working line.
struct Line_Page_Info_Data {
    int32_t Connect_Type = 0;  // 0..3
    std::string End_Text;      // "両端部：片結節点"
    bool Kind_Enabled = false;
    bool Node_Enabled = false;
    bool Divide_Enabled = false;
    bool Focus_Register = false;
    std::string Loop_Caption;  // of the line popup's loop item
    std::vector<std::string> Kind_Times;  // time-space mode
};

// The word of an object shape: "面", "線", "点".
const char* Object_Shape_Word(int32_t shape);
// The texts of the end-node types 0..3.
const char* Line_Connect_Text(int32_t type);

// The object under edit (the map's Edit_Object is its working copy): its
// number and last group, what its page shows, its property text and the
// checks that need only it.  The group type edited (normal or aggregated
// objects) is the editor's, Map_Editor_State::Targets.ObjGroupType, which
// the editor's toggle and its edit-target dialog set: the panel reads it
// there and sets it there, so that the two never disagree.
class Working_Object : protected Edit_Object_State {
public:
    explicit Working_Object(Map_Editor_Host& host) : host_(host) {}

    using Edit_Object_State::Edit_Object_Number;
    using Edit_Object_State::Last_ObjGroup;
    using Edit_Object_State::View_Center;
    // The group type edited, and the change of it.
    int32_t Group_Type() const;
    void Set_Group_Type(int32_t type);
    // The state for the map's functions, with the editor's group type.
    Edit_Object_State& State();

    bool Moved = false;           // its representative point was dragged
    bool Delete_Enabled = true;   // the page's delete button
    std::array<std::string, 2> Name_Box;  // the two name boxes
    Object_Page_Info Page_Info;
    // The number and group part set back (a saved state restored).
    Working_Object& operator=(const Edit_Object_State& state) {
        Edit_Object_State::operator=(state);
        Set_Group_Type(state.Edit_ObjGroupType);
        return *this;
    }

    // The property text (number, shape, names, lines or members, periods,
    // successions, the aggregated objects containing it).
    std::string Property_Text();
    // Whether the periods of the names and representative points hold.
    bool Check_Name_CorePoint_Periods() const;
    // The gap point of the object's lines; false when they close.
    bool Gap_Point(Point_Data& g) const;

private:
    Map_Editor_Host& host_;
};

// The line under edit (the map's Edit_Line is its working copy), the
// vertex or segment picked on it, and its vertex actions.  The actions
// that reach other lines keep the picking indexes up to date.
class Picking_Indexes;
class Working_Line {
public:
    // `page` is the panel's page, turned to the line page by Renew_Page_Info.
    Working_Line(Map_Editor_Host& host, Panel_Port& port, Picking_Indexes& picking, int32_t& page)
        : host_(host), port_(port), picking_(picking), page_(page) {}

    int32_t Number = -1;  // -1 until the first line edit, then the last one
    int32_t Last_Kind = 0;
    int32_t Selected_Point = -1;
    int32_t Selected_Segment = -1;
    bool Delete_Enabled = true;  // the page's delete button
    int32_t Chosen_Kind = 0;     // the line kind combo
    Line_Page_Info_Data Page_Info;

    // The page's end text and button states from the working copy; the
    // panel shows the line page.
    void Renew_Page_Info();
    std::string Property_Text();
    // Which items of the line popup the picked vertex or segment allows:
    // delete vertex, split, node, loop, insert, insert several, nearest.
    std::array<bool, 7> Menu_Enabled() const;

    // ---- vertex actions ---------------------------------------------------
    void Insert_LinePoint(int32_t count);
    void Delete_Line_Point();
    void Make_Loop();
    bool Make_End_Node();
    // The line popup's "結節点化": the picked end made a node, the page's
    // end text renewed.
    void Node_Picked_End();
    void Reverse_Line();
    void Split_Line();
    void Nearest_Vertex();
    // The stored lines ending at one of `points` (but `skip`) get their end
    // states again.
    void Update_Touching_Lines(const std::vector<Point_Data>& points, int32_t skip);

private:
    Map_Editor_Host& host_;
    Panel_Port& port_;
    Picking_Indexes& picking_;
    int32_t& page_;
};

// The selections of the multi pages: lines in selection order, objects as
// flags by number.
class Edit_Selection {
public:
    std::vector<int32_t> Lines;
    std::vector<bool> Objects;
    bool Object_Selected(int32_t o) const { return o >= 0 && o < int32_t(Objects.size()) && Objects[size_t(o)]; }
    int32_t Object_Count() const;
    // Object o of a map of `object_num` objects in or out.
    void Toggle_Object(int32_t o, int32_t object_num);
};

// The spatial indexes through which the pointer picks lines (edit targets,
// and the other lines when they are shown) and representative points.
class Picking_Indexes {
public:
    Picking_Indexes(Map_Editor_Host& host, Panel_Port& port) : host_(host), port_(port) {}

    // Whether lines that are not edit targets enter Other_Lines.
    bool Show_Other_Lines = false;
    clsSpatialIndexSearch Edit_Lines, Other_Lines, Core_Points;

    void Make_Line_Index();
    void Make_Point_Index();
    // The line nearest (x, y) within base (-1 none); the segment's first
    // vertex and the nearest point when asked for.
    int32_t Near_Line(float x, float y, float base, bool other_lines, int32_t* segment = nullptr,
                      Point_Data* nearest = nullptr);
    // The object whose representative point is nearest (x, y) within base,
    // of group type `group_type` when `check_type`; -1 none or when the
    // choice among coincident points is cancelled.
    int32_t Near_Core(float x, float y, float base, bool check_type, int32_t group_type, bool multi_check);

private:
    Map_Editor_Host& host_;
    Panel_Port& port_;
};

// Copy_Buffer: for lines and for objects apart, the mode (-1 nothing
// copied, 1 several by number, 0 one working record) and the copy.
class Copy_Buffer {
public:
    int32_t Line_Mode = -1, Object_Mode = -1;
    std::vector<int32_t> Lines, Objects;
    Map_Line Line;
    Map_Object Object;

    void Take_Lines(const std::vector<int32_t>& lines);
    void Take_Objects(const std::vector<int32_t>& objects);
    void Take_Line(const Map_Line& line);
    void Take_Object(const Map_Object& object);
    // Deleting lines or objects renumbers the rest: the copies that name
    // them by number are forgotten (a copied line record stays).
    void Forget(bool lines_renumbered, bool objects_renumbered);
};
