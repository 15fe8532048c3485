// The figure editor of the output window, without widgets: the one figure
// the figure panel edits (a new one in the slot past its list, or a
// registered one loaded with an undo copy), its registration, cancelling,
// erasing and ordering, the tools that reshape it, the mouse gestures on the
// canvas that move its vertices, handles and pieces, and the hit test that
// finds the figure under the pointer.
//
// The panel and the canvas forward to it; what it needs drawn or shown it
// asks through Figure_Editor_View.  Mouse positions come as map coordinates
// (presses, drags, releases) or canvas pixels (hover, selection); pixel
// distances are measured between rounded pixel positions or as map
// distances times the view scale.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "draw/draw_context.h"
#include "styles/style_presets.h"
#include "viewrecords/figure_records.h"

// Pixel sizes of one unrotated line of text in a font at map scale, as the
// canvas draws it.
class Figure_Text_Metrics {
public:
    virtual ~Figure_Text_Metrics() = default;
    virtual int32_t Width(const std::string& text, const Font_Info& font) = 0;
    virtual int32_t Height(const std::string& text, const Font_Info& font) = 0;
};

// Canvas pointers the editor asks for.
enum class Fig_Cursor { Default = 0, Cross = 2, No_Drop = 12, Drag = 99, Point_A = 100, Point_B = 101 };

// What the editor asks of the window around it.
class Figure_Editor_View {
public:
    virtual ~Figure_Editor_View() = default;
    // Draws the edit view of the current mode over the saved picture.
    virtual void Redraw() {}
    // Puts the saved picture with accessories back (no edit view).
    virtual void Restore_Picture() {}
    // Draws the figures and accessories again over the saved map picture and
    // keeps the result as the picture with accessories.
    virtual void Redraw_Figures() {}
    // Redraws the whole map (pictures under the map changed).
    virtual void Redraw_Map() {}
    virtual void Set_Cursor(Fig_Cursor cursor) {}
    // The output window's second status panel.
    virtual void Status(const std::string& text) {}
    // The positioning window: the pixels A' and B' of the picture; false
    // when cancelled.
    virtual bool Image_Points(int32_t picture, Point_Data& a, Point_Data& b) { return false; }
};

struct Figure_Editor_Env {
    // The caller names the presets new figures take their lines, marks,
    // fonts and fills from: an environment without them does not compile.
    explicit Figure_Editor_Env(const Style_Presets& presets) : Presets(&presets) {}

    Figure_Lists* Figures = nullptr;
    Fig_Counts* Counts = nullptr;
    const Draw_Context* Ctx = nullptr;  // the canvas's view, base size and pictures
    const Style_Presets* Presets;       // never null
    // The map's projection scale at a map point; empty: 1.
    std::function<double(float x, float y)> Projection_Scale;
    // The representative point of a row of the current layer.
    std::function<bool(int32_t row, Point_Data& p)> Object_Point;
    Figure_Text_Metrics* Metrics = nullptr;
    Figure_Editor_View* View = nullptr;
    float Scale_Value = 1;  // map units per scale unit
};

// What registration reads from the panel besides the edited record.
struct Fig_Register_Input {
    double Radius = 0;                 // circles on objects: the radius box
    std::vector<int32_t> Object_Rows;  // circles on objects: the selected rows in list order
    bool Under_Map = false;            // picture: "地図の背景にする"
    bool Inner_Color = false;          // picture: "内部色を変更する"
};

// What the editor edits (its Fig_Mode): the tab of the figure's page plus
// 2, Select on the selection page, None after an erase.
enum class Fig_Edit_Mode : int32_t {
    None = 0,
    Text = 2,
    Line = 3,
    Object_Line = 4,
    Circle = 5,
    Object_Circle = 6,
    Point = 7,
    Image = 8,
    Select = 99
};

// Vertex and point counts are 16-bit in the file.
constexpr int32_t Fig_Max_Points = 32767;

class Figure_Editor {
public:
    explicit Figure_Editor(Figure_Editor_Env env);
    Figure_Editor_Env& Env() { return env_; }

    // ---- the edited figure --------------------------------------------------
    int32_t Fig_Mode = 99;  // a Fig_Edit_Mode: 2 text .. 8 picture (tab + 2), 99 selection, 0 after an erase
    Fig_Edit_Mode Edit_Mode() const { return Fig_Edit_Mode(Fig_Mode); }
    int16_t Fig_Sub_Mode = 0;
    int32_t Fig_Edit_Index = 0;  // in the list of its kind; = count for a new figure
    int32_t Fig_Edit_Order = 0;  // in Fig_Index; = Fig_Num for a new figure
    Fig_Index_Item Fig_Edit_Entry;
    std::vector<Point_Data> Fig_Edit_Points;  // working vertices; the record's Point_Num of them are used
    Fig_Text_Info Fig_Undo_Text;
    Fig_Line_Info Fig_Undo_Line;
    Fig_Circle_Info Fig_Undo_Circle;
    Fig_Point_Info Fig_Undo_Point;
    Fig_Image_Info Fig_Undo_Image;
    std::vector<int32_t> Fig_Connect_Rows;  // lines between objects, in joining order
    Font_Info Fig_Text_Font;                // font of new texts
    // Which first frame the line and circle pages show (a new figure whose
    // first vertices or centre are still to be set).
    bool Line_First = false;
    bool Circle_First = false;
    // Starts of a new figure on the object pages (lines between objects,
    // circles on objects): their object lists are filled anew at each.
    int32_t Object_Page_Starts = 0;

    // ---- gestures --------------------------------------------------------------
    int32_t Fig_Edit_Vertex = 0;
    std::vector<Point_Data> Fig_Saved_Points;
    Point_Data Fig_Drag_Start;
    int32_t Fig_Drag_Target = -1;
    Point_Data Fig_Legend_Start;
    Fig_Text_Info Fig_Text_Backup;
    int32_t Fig_Text_Piece = 0;
    Point_Data Fig_Text_Piece_Start;
    Fig_Circle_Info Fig_Circle_Backup;
    std::array<Point_Data, 4> Fig_Circle_Handles{};  // pixels
    int16_t Fig_Circle_Handle = -1;
    Fig_Image_Info Fig_Image_Backup;
    Point_Data Gazo_Point_A;
    Point_Data Gazo_Point_B;

    // The records of the edited figure (in their slots).
    Fig_Text_Info& Text();
    Fig_Line_Info& Line();
    Fig_Circle_Info& Circle();
    Fig_Point_Info& Point();
    Fig_Image_Info& Image();
    // True when the edited figure is registered.
    bool Registered() const;
    // The tab of a mode (0 text .. 6 picture, 7 selection).
    static int32_t Mode_Tab(int32_t mode);

    // ---- starting and loading ---------------------------------------------------
    void New_Text(const std::string& text, float x, float y, int32_t layer, int32_t data);
    void New_Line(int32_t kind);    // 0 free line, 1 lines between objects
    void New_Circle(int32_t kind);  // 0 free circle or ellipse, 1 circles on objects
    void New_Point();
    void New_Image();
    // Loads the figure at Fig_Edit_Index / Fig_Edit_Order for editing.
    void Load_Figure(int16_t kind);
    // The page change: undoes the current edit, then starts the page's new
    // figure, or the selection for page 7.
    void Start_Page(int32_t tab);
    // Puts the undo copy back over the edited record.
    void Restore_Edited_Figure();
    // The centre of the requested and of the visible map rectangle.
    Point_Data View_Centre() const;
    Point_Data Visible_Centre() const;

    // ---- commands -------------------------------------------------------------
    // "" when done, else the warning to show (nothing changed).
    std::string Register(const Fig_Register_Input& in = {});
    void Cancel();
    // Erases the registered figure; the panel then shows the select page.
    bool Erase();
    std::string Front_Back(bool front);
    std::string Arrange_Characters();
    void Make_Rectangle();
    void Make_Loop();
    // Imported map points: appended to the point figure, or replacing the
    // line's vertices.
    std::string Import_Points(const std::vector<Point_Data>& points);
    // Lines between objects: connect a row (false when refused: none, or
    // the same as the last one) and disconnect the i-th connected row.
    bool Connect_Row(int32_t row);
    bool Disconnect(int32_t i);
    // Individual placement of a text's characters switched on or off, and
    // the re-spacing after the text changed.
    void Set_Individual(bool on);
    void Respace_Text();

    // ---- mouse ------------------------------------------------------------------
    void Fig_MouseDown(float x, float y, bool& drag);
    void Fig_MouseMove(float x, float y);
    void Fig_MouseUp_LeftButton(float px, float py, float x, float y);
    void Fig_MouseUp_RightButton();
    void Fig_MouseDown_RightButton();
    // The pointer in selection mode: the cross over a drawn figure.
    void Fig_Pointing_MouseMove(float px, float py);
    // "２点位置合せ": waiting for map point A.
    void Start_Two_Point();
    // The picture placed by its pixels a, b onto map points A, B; false when
    // the points coincide (the picture keeps its place).
    bool Fit_Image(Point_Data a_img, Point_Data b_img, Point_Data a_map, Point_Data b_map);

    // The working vertex nearest to (x, y); its pixel distance to `dist`.
    int32_t Near_Edited_Line_Point(float x, float y, double& dist) const;
    // The point of the point figure under (x, y), -2 on its legend entry, -1.
    int32_t Near_Edited_Point(float x, float y);

    // ---- hit test ---------------------------------------------------------------
    // Position in Fig_Index of the front-most drawn figure under the pixel, -1.
    int32_t Check_Figure_Location(float px, float py);
    // Pixel boxes of the pieces of text figure i.
    std::vector<Rect_Data> Get_Fig_Text_Boxes(int32_t i);
    // Opens the figure under the pixel for editing; its tab, or -1.
    int32_t Select_Figure_At(float px, float py);

    // Pixel helpers over the view.
    double View_Scale() const;
    double Projection_Scale(float x, float y) const;
    int32_t Mark_Radius(float size) const;
    void Half_Image_Size(const Fig_Image_Info& f, double& hw, double& hh) const;

private:
    int32_t& Count(int16_t kind);
    void Prepare(int16_t kind);
    void Redraw();
    void Cursor(Fig_Cursor c);
    void Start_Again(bool at_visible_centre);
    void Line_MouseDown(float x, float y, bool& drag);
    void Line_MouseMove(float x, float y);
    void Line_MouseUp(float x, float y);
    void Line_Drag_Cancel();
    void Circle_MouseDown(float x, float y, bool& drag);
    void Circle_MouseMove(float x, float y);
    void Circle_MouseUp(float x, float y);
    void Circle_Drag_Cancel();
    void Point_MouseDown(float x, float y, bool& drag);
    void Point_MouseMove(float x, float y);
    void Point_MouseUp(float x, float y);
    void Point_Drag_Cancel();
    void Text_MouseDown(float x, float y, bool& drag);
    void Text_MouseMove(float x, float y);
    void Image_MouseDown(float x, float y, bool& drag);
    void Image_MouseMove(float x, float y);
    void Image_MouseUp(float x, float y);
    void Image_Drag_Cancel();
    bool Grow_Points(int32_t needed);
    bool Hit(const Fig_Index_Item& e, float px, float py);
    Picture_Info Picture_Size(int32_t picture) const;
    // What the editor's files share (figure_editor.cpp, figure_editor_mouse.cpp,
    // figure_editor_hit_test.cpp): distances in map units and in pixels, and
    // the characters (UTF-8 sequences) of a text.
    static double Distance(double x1, double y1, double x2, double y2);
    static double Segment_Pixels(float px, float py, float x1, float y1, float x2, float y2);
    static std::vector<std::string> Characters(const std::string& text);

    Figure_Editor_Env env_;
};
