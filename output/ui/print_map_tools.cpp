/*
 * Turns mouse gestures on the output map into changes of the view, the accessories, the figures,
 * the measurements and the flow lines. The shared base routes the events: a press goes to Start,
 * which may open a gesture with Begin; moves then go to Drag instead of Hover, and the release
 * ends the gesture in Finish or Cancel. Previews either restore the finished picture and draw over
 * it, or set a shown_ flag and leave the drawing to Paint. Accepted results go into the view, the
 * style or the attribute data that the host supplies, so the redraw request has to come after
 * them.
 */
#include "output/ui/print_map_tools.h"

#include <QPainter>

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "attrdata/mode_styles.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "draw/accessory_defaults.h"
#include "draw/accessory_pass.h"
#include "draw/line_pattern.h"
#include "draw/mode_frame.h"
#include "draw/od_lines.h"
#include "draw/spline.h"
#include "output/ui/print_window.h"
#include "output/view_tools.h"
#include "styles/style_presets.h"

// ---- the shared rules ------------------------------------------------------------

void Print_Tool::Press(const Map_Mouse_Event& e) {
    // A second button pressed during a gesture is ignored, so the first press keeps its pixel and
    // state. The pixel is stored even when Start then opens no gesture.
    if (active_) return;
    press_pixel_ = e.Pixel;
    Start(e);
}

void Print_Tool::Move(const Map_Mouse_Event& e) {
    if (active_)
        Drag(e);
    else
        Hover(e);
}

// The releasing button decides the outcome, not the button that began the gesture. With the left
// button dragging, a right click has its press ignored and its release cancels; the later left
// release then finds active_ false and does nothing.
void Print_Tool::Release(const Map_Mouse_Event& e) {
    if (e.Button != Qt::LeftButton && !Right(e)) {
        if (active_) Other_Release();
        active_ = false;
        return;
    }
    if (!active_) {
        if (Right(e)) Release_Without_Gesture(e);
        return;
    }
    // Cleared before the handler runs, so a Deactivate reached from inside Cancel or Finish does
    // not abandon a gesture that is already ending.
    active_ = false;
    if (Right(e))
        Cancel(e);
    else
        Finish(e);
}

// Abandon runs only for a gesture in progress, but Stop runs in both cases, so Stop has to cope
// with having nothing to take down.
void Print_Tool::Deactivate() {
    const bool running = active_;
    active_ = false;
    if (running) Abandon();
    Stop();
}

Point_Data Print_Tool::To_Map(QPoint p) const {
    return {ScrX_to_MapX(host_.Context(), float(p.x())), ScrY_to_MapY(host_.Context(), float(p.y()))};
}

// Both conversions use the host's current context. A point kept in map coordinates therefore
// follows a change of view, while a kept pixel would not.
QPoint Print_Tool::To_Canvas(Point_Data p) const {
    return {MapX_to_ScrX(host_.Context(), p.X), MapY_to_ScrY(host_.Context(), p.Y)};
}

// ---- the pointer -------------------------------------------------------------------

void Pointer_Tool::Start(const Map_Mouse_Event& e) {
    // A right press opens no gesture, which is what lets its release reach Release_Without_Gesture
    // and show a popup menu.
    if (Right(e)) return;
    // The hit test also fills Drag_Save, the places from which each later move and a cancel are
    // worked out.
    dragged_ = Find_Accessory_At(host_.Env(), e.Map.X, e.Map.Y, &Drag_Save);
    // Remembered now because the first move takes the legend out of the default places;
    // Put_Back_Accessory needs the earlier state to restore it.
    Legend_Was_Default_ = dragged_ == Hit_Legend &&
                          Legend_At_Default_Place(host_.Source().Legend_Default_Places, Drag_Save.Drag_Legend_Index);
    if (dragged_ == Hit_None) {  // off every accessory: the map drag takes the gesture
        host_.Set_Mouse_Mode(Print_Mode::Map_Drag);
        host_.Set_Cursor(Qt::ClosedHandCursor);
        // Begin is not called on this path. The map drag starts from this same press, so the user
        // need not press again.
        drag_.Take_Over(e);
        return;
    }
    press_point_ = e.Map;
    Begin();
}

void Pointer_Tool::Show_Location(Point_Data P) {
    const Print_Window_Source& s = host_.Source();
    if (s.Blank_Map) return;
    // This hit test passes no Drag_Save, so hovering does not overwrite the places saved at a
    // press.
    const int32_t acc = Find_Accessory_At(host_.Env(), P.X, P.Y);
    const Location_Texts t = Location_Information(host_.Env(), P.X, P.Y, Show_Position_Flag, s.Decimal_Degrees);
    // -1 means the 3D view is on. The status texts and the switch to bending are then skipped, and
    // only the cursor is updated.
    if (host_.Context().View_3D.On != -1) {
        if (t.On_OD) od_ = t.OD;
        // Switching the mode while hovering means the next press on a flow line goes to the bend
        // tool instead of this one.
        host_.Set_Mouse_Mode(t.On_OD ? Print_Mode::OD_Bend : Print_Mode::Pointer);
        for (int i = 0; i < 3; ++i) {
            const QString text = Qs(i == 0 ? t.Panel1 : i == 1 ? t.Panel2 : t.Panel3);
            if (host_.Status(i) != text) host_.Set_Status(i, text);
        }
    }
    host_.Set_Cursor(acc != 0 || t.On_OD ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

// Each place is the saved one plus the whole offset since the press, never the previous move plus
// a step. With a saved X of 10, offsets of 3 and then 5 give 13 and then 15, not 18.
void Pointer_Tool::Move_Accessory(Point_Data off) {
    Accessory_Setting& a = *host_.Source().Style;
    const Accessory_Drag_Save& d = Drag_Save;
    switch (dragged_) {
    case Hit_Title:
        a.Title.X = d.Saved_Title.X + off.X, a.Title.Y = d.Saved_Title.Y + off.Y;
        a.Title.Default_Place = false;  // put by the user
        break;
    case Hit_Compass: a.Compass.X = d.Saved_Compass.X + off.X, a.Compass.Y = d.Saved_Compass.Y + off.Y; break;
    case Hit_Scale_Bar:
        a.Scale_Bar.X = d.Saved_Scale_Bar.X + off.X, a.Scale_Bar.Y = d.Saved_Scale_Bar.Y + off.Y;
        a.Scale_Bar.Default_Place = false;
        break;
    case Hit_Legend:
        if (std::vector<Point_Data>* l = host_.Source().Legend_Positions;
            l && d.Drag_Legend_Index >= 0 && size_t(d.Drag_Legend_Index) < l->size()) {
            (*l)[size_t(d.Drag_Legend_Index)] = {d.Saved_Legend_Position.X + off.X, d.Saved_Legend_Position.Y + off.Y};
            // Put by the user: no longer stacked with the default legends.
            Leave_Default_Legend_Place(host_.Source().Legend_Default_Places, d.Drag_Legend_Index);
        }
        break;
    default: break;
    }
}

// Undoes the moves of the current drag. The title, compass and scale bar are copied back whole,
// which also restores Default_Place where Move_Accessory had cleared it.
void Pointer_Tool::Put_Back_Accessory() {
    Accessory_Setting& a = *host_.Source().Style;
    switch (dragged_) {
    case Hit_Title: a.Title = Drag_Save.Saved_Title; break;
    case Hit_Compass: a.Compass = Drag_Save.Saved_Compass; break;
    case Hit_Scale_Bar: a.Scale_Bar = Drag_Save.Saved_Scale_Bar; break;
    case Hit_Legend:
        // A zero offset writes the saved position back with the same index checks. It also clears
        // the default-place flag, so the flag must be set again after this call.
        Move_Accessory({0, 0});
        if (std::vector<bool>* flags = host_.Source().Legend_Default_Places;
            flags && Legend_Was_Default_ && size_t(Drag_Save.Drag_Legend_Index) < flags->size())
            (*flags)[size_t(Drag_Save.Drag_Legend_Index)] = true;
        break;
    default: break;
    }
}

void Pointer_Tool::Draw_Dragged_Accessory() {
    const int32_t which = dragged_, legend = Drag_Save.Drag_Legend_Index;
    Map_Accessory_Drawer& drawer = host_.Drawer();
    host_.Draw_Over([&](Map_Draw_Pass& pass) {
        switch (which) {
        case Hit_Title: drawer.Draw_Title(pass); break;
        case Hit_Compass: drawer.Draw_Compass(pass); break;
        case Hit_Scale_Bar: drawer.Draw_Scale_Bar(pass); break;
        case Hit_Legend:
            if (legend >= 0 && size_t(legend) < pass.Record.Legend_Settings.size()) drawer.Draw_Legend(pass, legend);
            break;
        default: break;
        }
    });
}

void Pointer_Tool::Drag(const Map_Mouse_Event& e) {
    if (!Dragging_Accessory()) return;
    const QPoint from = To_Canvas(press_point_);
    const Screen_View& v = host_.Context().Map_View;
    // The drag is passed both as pixels with the device size and as map points, because Acc_Base
    // decides in which terms the accessory places are kept.
    Move_Accessory(Accessory_Drag_Offset(host_.Source().Style->Acc_Base, float(from.x()), float(from.y()),
                                         float(e.Pixel.x()), float(e.Pixel.y()), press_point_, e.Map,
                                         float(v.Device_Rect.Right - v.Device_Rect.Left),
                                         float(v.Device_Rect.Bottom - v.Device_Rect.Top)));
    // The finished picture (the accessory still at its old place) with the
    // moving accessory drawn over it.
    host_.Restore_Picture();
    Draw_Dragged_Accessory();
}

// The last Drag has already written the new place, so only the redraw remains. A press without a
// move leaves the accessory where it was.
void Pointer_Tool::Finish(const Map_Mouse_Event&) {
    if (!Dragging_Accessory()) return;
    dragged_ = Hit_None;
    host_.Redraw_Accessories();
}

// The accessory must be put back before dragged_ is cleared, since dragged_ selects what is
// restored.
void Pointer_Tool::Cancel(const Map_Mouse_Event&) {
    Put_Back_Accessory();
    dragged_ = Hit_None;
    host_.Restore_Picture();
}

// Releasing some other button counts as a cancel. The empty event will do because Cancel does not
// read it.
void Pointer_Tool::Other_Release() {
    if (Dragging_Accessory()) Cancel(Map_Mouse_Event{});
}

void Pointer_Tool::Release_Without_Gesture(const Map_Mouse_Event& e) {
    // Indexed by the hit code, so the order must match the codes and a new kind of accessory needs
    // an entry here. The empty first entry stands for no hit and is not used.
    static const char* const menus[] = {"", "mnuTitle_Menu", "mnuCompass_Menu", "mnuScale_Menu", "mnuLegend_Menu"};
    const int32_t acc = Find_Accessory_At(host_.Env(), e.Map.X, e.Map.Y, &Drag_Save);
    if (acc != 0)
        host_.Show_Popup(menus[acc], e.Pixel);
    else
        host_.Show_Object_Popup(e.Map, e.Pixel);
}

void Pointer_Tool::Double_Click(const Map_Mouse_Event&) {
    // The place comes from the last press, not from the double-click event, and is converted with
    // the view as it is now.
    const Point_Data P = To_Map(Press_Pixel());
    switch (Find_Accessory_At(host_.Env(), P.X, P.Y)) {
    case Hit_Title: host_.Accessory_Command("mnuTitleFont_Cng"); break;
    case Hit_Compass: host_.Accessory_Command("mnuCompass_Cng"); break;
    case Hit_Scale_Bar: host_.Accessory_Command("mnuScaleSet"); break;
    case Hit_Legend: host_.Accessory_Command("mnuLegendFont_Cng"); break;
    default: break;
    }
}

// ---- zoom by click, placement -------------------------------------------------------

void Zoom_Click_Tool::Finish(const Map_Mouse_Event& e) {
    Click_Zoom_View(host_.Context().Map_View, e.Map.X, e.Map.Y, zoom_in_);
    host_.Re_Mapping();
}

void Point_Placement_Tool::Finish(const Map_Mouse_Event& e) {
    Attribute_Data& ad = *host_.Source().Attr;
    // The objects of the layers share one array, each layer starting at its First_Object. With
    // First_Object 40 and Row 3 the point goes to object 43.
    Layer_Object& o = ad.Layer_Objects[size_t(ad.Layers[size_t(Target.Layer)].First_Object + Target.Row)];
    (symbol_ ? o.Symbol_Point : o.Label_Point) = e.Map;
    host_.End_Tool(false);
    host_.Re_Mapping();
}

// ---- the display range ----------------------------------------------------------------

void Range_Tool::Start(const Map_Mouse_Event& e) {
    if (Right(e)) return host_.End_Tool(true);
    press_point_ = e.Map;
    Begin();
}

void Range_Tool::Drag(const Map_Mouse_Event& e) {
    shown_ = true;
    corner_ = e.Pixel;
    host_.Update_Canvas();
}

void Range_Tool::Paint(QPainter& p) {
    if (!shown_) return;
    p.setPen(QColor(255, 0, 0));
    p.setBrush(Qt::NoBrush);
    // The fixed corner is recomputed from its map point at each paint. Normalizing lets the user
    // drag up or to the left, where the second corner lies before the first.
    p.drawRect(QRect(To_Canvas(press_point_), corner_).normalized());
}

// Repaints only if the frame was showing, so a repeated call does nothing.
void Range_Tool::Stop() {
    if (!shown_) return;
    shown_ = false;
    host_.Update_Canvas();
}

void Range_Tool::Cancel(const Map_Mouse_Event&) {
    host_.Restore_Picture();
    host_.End_Tool(true);
}

void Range_Tool::Finish(const Map_Mouse_Event& e) {
    host_.End_Tool(true);
    // Takes the frame away before the result is tested, so it also disappears when the range turns
    // out unchanged.
    Stop();
    Screen_View& view = host_.Context().Map_View;
    const Range_Result r = Range_View(view, press_point_, e.Map, host_.Canvas_Width(), host_.Canvas_Height());
    if (!r.Changed) return;
    view.View_Rect = r.View_Rect;
    const Print_Window_Source& s = host_.Source();
    Accessory_Setting& a = *s.Style;
    // Accessory places not yet kept as ratios are converted here, once: Acc_Base becomes -1 and
    // later range choices skip this block. The empty list stands in when the host has no legend
    // positions.
    if (a.Acc_Base == 0) {
        std::vector<Point_Data> none;
        Accessory_Position_to_Ratio(view, a, s.Legend_Positions ? *s.Legend_Positions : none);
        a.Acc_Base = -1;
    }
    // The range, the zero margins and the new canvas size belong together, so all are set before
    // the redraw.
    view.Margin_Left = view.Margin_Top = view.Margin_Right = view.Margin_Bottom = 0;
    host_.Resize_Canvas(r.Width, r.Height);
    host_.Re_Mapping();
}

// ---- the map drag ---------------------------------------------------------------------

void Map_Drag_Tool::Drag(const Map_Mouse_Event& e) {
    shown_ = true;
    offset_ = e.Pixel - To_Canvas(press_point_);
    host_.Update_Canvas();
}

void Map_Drag_Tool::Paint(QPainter& p) {
    if (!shown_) return;
    const QImage& picture = host_.Picture();
    const QRect area(QPoint(0, 0), picture.size());
    // White fills the strips the shifted picture leaves bare, and the clip keeps it inside its own
    // area. An offset of (30, -10) bares 30 pixels at the left and 10 at the bottom.
    p.fillRect(area, Qt::white);
    p.save();
    p.setClipRect(area);
    p.drawImage(offset_, picture);
    p.restore();
}

void Map_Drag_Tool::Take_Over(const Map_Mouse_Event& press) { Begin_At(press); }

void Map_Drag_Tool::Stop() {
    if (!shown_) return;
    shown_ = false;
    host_.Update_Canvas();
}

// The preview is stopped first; otherwise Paint would shift the newly drawn picture by the old
// offset as well. When Drag_View reports no change, nothing is redrawn and the picture simply
// returns to its place.
void Map_Drag_Tool::Move_View(const Map_Mouse_Event& e) {
    Stop();
    if (Drag_View(host_.Context().Map_View, e.Map.X - press_point_.X, e.Map.Y - press_point_.Y)) host_.Re_Mapping();
}

void Map_Drag_Tool::Finish(const Map_Mouse_Event& e) {
    host_.End_Tool(false);
    Move_View(e);
}

void Figure_Map_Drag_Tool::Start(const Map_Mouse_Event& e) {
    if (Right(e)) return;
    press_point_ = e.Map;
    Begin();
}

// Unlike the plain map drag this does not end the tool, so the map can be dragged again.
void Figure_Map_Drag_Tool::Finish(const Map_Mouse_Event& e) { Move_View(e); }

// The view needs no restoring, because a drag changes it only in Move_View.
void Figure_Map_Drag_Tool::Cancel(const Map_Mouse_Event&) {
    Stop();  // the picture back where it was
    host_.Back_To_Figure_Mode(true);
}

// ---- figure mode -------------------------------------------------------------------------

void Figure_Tool::Start(const Map_Mouse_Event& e) {
    Figure_Editor* ed = figures_.Figure_Editor_Of_Panel();
    if (!ed || (e.Button != Qt::LeftButton && !Right(e))) return;
    // Read before the editor is called, since the call itself may change the mode and Follow
    // compares the two.
    const Fig_Edit_Mode before = ed->Edit_Mode();
    if (Right(e)) {
        ed->Fig_MouseDown_RightButton();
    } else {
        bool drag = false;
        // The editor decides whether this press starts a drag. If not, moves keep going to Hover
        // and the left release does not reach Finish.
        ed->Fig_MouseDown(e.Map.X, e.Map.Y, drag);
        if (drag) Begin();
    }
    Follow(before);
}

void Figure_Tool::Hover(const Map_Mouse_Event& e) {
    if (Figure_Editor* ed = figures_.Figure_Editor_Of_Panel())
        ed->Fig_Pointing_MouseMove(float(e.Pixel.x()), float(e.Pixel.y()));
}

void Figure_Tool::Drag(const Map_Mouse_Event& e) {
    if (Figure_Editor* ed = figures_.Figure_Editor_Of_Panel()) ed->Fig_MouseMove(e.Map.X, e.Map.Y);
}

void Figure_Tool::Finish(const Map_Mouse_Event& e) {
    Figure_Editor* ed = figures_.Figure_Editor_Of_Panel();
    if (!ed) return;
    const Fig_Edit_Mode before = ed->Edit_Mode();
    ed->Fig_MouseUp_LeftButton(float(e.Pixel.x()), float(e.Pixel.y()), e.Map.X, e.Map.Y);
    Follow(before);
}

void Figure_Tool::Undo_Drag() {
    Figure_Editor* ed = figures_.Figure_Editor_Of_Panel();
    if (!ed) return;
    const Fig_Edit_Mode before = ed->Edit_Mode();
    ed->Fig_MouseUp_RightButton();
    Follow(before);
}

// Escape is taken only during a gesture; otherwise false leaves the key to the caller. The gesture
// is ended before the undo, so the button's later release does not finish it.
bool Figure_Tool::Key(const Map_Key_Event& e) {
    if (e.Key != Qt::Key_Escape || !Gesture_Running()) return false;
    End_Gesture();
    Undo_Drag();
    return true;
}

void Figure_Tool::Follow(Fig_Edit_Mode before) {
    Figure_Editor* ed = figures_.Figure_Editor_Of_Panel();
    if (!ed) return;
    const Fig_Edit_Mode now = ed->Edit_Mode();
    // A figure picked by the selection, or a page whose frames change with
    // its gestures (the free line's first vertices, the circle's centre,
    // the picture's steps).
    if ((before == Fig_Edit_Mode::Select && now != Fig_Edit_Mode::Select) || now == Fig_Edit_Mode::Line ||
        now == Fig_Edit_Mode::Circle || now == Fig_Edit_Mode::Image)
        figures_.Sync_Figure_Panel();
}

// ---- measuring ---------------------------------------------------------------------------

void Measure_Tool::Begin_Measuring(Measure_Kind kind) {
    kind_ = kind;
    points_.clear();
    finished_ = false;
}

void Measure_Tool::Start(const Map_Mouse_Event& e) {
    // A right press leaves measuring altogether: the lines and both status texts go, and the tool
    // ends.
    if (Right(e)) {
        host_.Restore_Picture();
        host_.Set_Status(0, {});
        host_.Set_Status(1, {});
        host_.End_Tool(true);
        return;
    }
    // Another button's drag ends on its release without effect: the
    // finished measurement stays.
    if (finished_ && e.Button == Qt::LeftButton) {
        points_.clear();
        finished_ = false;
        host_.Restore_Picture();
    }
    // The vertex is added at the release, in Finish, so a press alone does not alter points_.
    Begin();
}

void Measure_Tool::Hover(const Map_Mouse_Event& e) {
    if (!finished_) Draw_Measure_Lines(&e.Pixel);
}

// Draws the fixed lines and, unless pointer is null, a line from the last vertex to the pointer.
// XOR with white inverts what lies beneath, 255 becoming 0 and 0 becoming 255, so the lines show
// on light and dark ground. The picture is restored first because a second XOR over the same line
// would erase it.
void Measure_Tool::Draw_Measure_Lines(const QPoint* pointer) {
    host_.Restore_Picture();
    host_.Paint_Over([&](QPainter& p) {
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(QPen(Qt::white, 2));
        QPoint last;
        for (size_t i = 0; i < points_.size(); ++i) {
            const QPoint c = To_Canvas(points_[i]);
            if (i > 0) p.drawLine(last, c);
            last = c;
        }
        if (pointer && !points_.empty()) p.drawLine(last, *pointer);
    });
}

void Measure_Tool::Finish(const Map_Mouse_Event& e) {
    points_.push_back(e.Map);
    // A distance is reported after each vertex; an area waits for the double click that closes the
    // outline.
    if (kind_ == Measure_Kind::Distance)
        host_.Set_Status(0, Qs(Measure_Length_Text(host_.Source().Map->Current_Map_Info, points_)));
    Draw_Measure_Lines(&e.Pixel);
}

void Measure_Tool::Double_Click(const Map_Mouse_Event&) {
    if (kind_ == Measure_Kind::Area && !finished_) {
        // Passing null drops the line to the pointer before the closing line from the last vertex
        // to the first is added.
        Draw_Measure_Lines(nullptr);
        if (points_.size() > 1)
            host_.Paint_Over([&](QPainter& p) {
                p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
                p.setPen(QPen(Qt::white, 2));
                p.drawLine(To_Canvas(points_.back()), To_Canvas(points_.front()));
            });
        host_.Set_Status(0, Qs(Measure_Area_Text(*host_.Source().Map, points_)));
    }
    // Stops Hover from drawing further lines and makes the next left press start a new
    // measurement. For a distance this is all the double click does.
    finished_ = true;
}

// ---- the origin-destination bend ---------------------------------------------------------

bool OD_Bend_Tool::Line_Ends(Point_Data& origin, Point_Data& destination) const {
    const Attribute_Data& ad = *host_.Source().Attr;
    const Map_Data& map = *host_.Source().Map;
    const Curve_Entry& c = od_.Curve;
    return Get_OD_Origin(ad, map, c.Data_Item, c.Layer, origin.X, origin.Y) &&
           Get_LayerObject_Point(ad, map, destination.X, destination.Y, c.Object, c.Layer);
}

void OD_Bend_Tool::Draw_Line(const Device_Point* points, int count, bool red) {
    const Attribute_Data& ad = *host_.Source().Attr;
    const Curve_Entry& c = od_.Curve;
    const int32_t cls = Get_Object_Class(ad, c.Data_Item, c.Object, c.Layer);
    host_.Draw_Over([&](Map_Draw_Pass& pass) {
        const Class_Data* cd = Get_Class(pass, c.Data_Item, c.Layer, cls);
        // An object without a class falls back to the default line pattern. The red preview
        // changes only the colour, so it keeps the pattern of the final line.
        const Line_Pattern& line = cd ? cd->Line : Context_Styles(pass.Ctx).Default_Line_Pattern;
        if (count > 1)
            Draw_Pattern_Line(points, count, red ? Set_LinePattern_Color(line, RGB_Color(255, 0, 0)) : line, pass.DC,
                              0);
    });
}

void OD_Bend_Tool::Start(const Map_Mouse_Event& e) {
    if (Right(e)) return;
    // Set by the first drawn preview. It lets Finish tell a bend from a mere click, which must
    // store nothing.
    OD_Dragged = false;
    Begin();
}

void OD_Bend_Tool::Drag(const Map_Mouse_Event& e) {
    // The previous preview goes with the finished picture put back.
    if (OD_Dragged) host_.Restore_Picture();
    Point_Data o, t;
    if (!Line_Ends(o, t)) return;
    const Point_Data P = e.Map;
    const std::array<Point_Data, 5> C = Get_OD_Curve_Points(P.X, P.Y, o.X, o.Y, t.X, t.Y);
    od_.Curve.X = P.X;
    od_.Curve.Y = P.Y;
    int32_t count = 4;
    // Only the first four of the five curve points are used. count goes in as 4 and comes back as
    // the number of spline points, to which OD_Points is then cut; a negative result is treated as
    // none.
    Spline_Points(host_.Context(), 0, count, std::vector<Point_Data>(C.begin(), C.begin() + 4), 0.1f, OD_Points);
    OD_Points.resize(size_t(std::max(0, count)));
    Draw_Line(OD_Points.data(), count, true);
    OD_Dragged = true;
}

void OD_Bend_Tool::Cancel(const Map_Mouse_Event&) {
    if (OD_Dragged) host_.Restore_Picture();  // the preview goes, nothing is stored
    OD_Dragged = false;
}

void OD_Bend_Tool::Finish(const Map_Mouse_Event&) {
    if (!OD_Dragged) return;
    Attribute_Data& ad = *host_.Source().Attr;
    // A line that already has a stored bend overwrites it; otherwise the bend is appended below.
    if (od_.Curve_Index >= 0 && od_.Curve_Index < ad.Data_Count.Curve_Num) {
        ad.Curve_Stack[size_t(od_.Curve_Index)] = od_.Curve;
    } else {
        // Curve_Num counts the entries in use, and the vector may be longer. With 10 in use and a
        // size of 10 it grows to 20, the bend takes index 10 and Curve_Num becomes 11. Keeping
        // that index makes the next drag of this line overwrite the same entry.
        if (size_t(ad.Data_Count.Curve_Num) >= ad.Curve_Stack.size())
            ad.Curve_Stack.resize(size_t(ad.Data_Count.Curve_Num) + 10);
        od_.Curve_Index = ad.Data_Count.Curve_Num++;
        ad.Curve_Stack[size_t(od_.Curve_Index)] = od_.Curve;
    }
    OD_Dragged = false;
    if (host_.Last_Drawing_Slow()) {
        // Only the bent line over the picture; the rest waits for a redraw.
        host_.Restore_Picture();
        Draw_Line(OD_Points.data(), int(OD_Points.size()), false);
        host_.Mark_Picture_Old();
    } else {
        host_.Re_Mapping();
    }
}

void OD_Bend_Tool::Release_Without_Gesture(const Map_Mouse_Event& e) {
    // An index of -1 means the line has no stored bend, so there is nothing for the menu to act
    // on.
    if (od_.Curve_Index != -1) host_.Show_Popup("mnuODLine", e.Pixel);
}

void OD_Bend_Tool::Straighten() {
    Attribute_Data& ad = *host_.Source().Attr;
    if (od_.Curve_Index >= 0 && od_.Curve_Index < ad.Data_Count.Curve_Num) {
        // Erasing moves the later entries down: removing index 2 of 5 puts entries 3 and 4 at 2
        // and 3. The count must drop with it, and the index is reset so that it does not point at
        // another line's bend.
        ad.Curve_Stack.erase(ad.Curve_Stack.begin() + od_.Curve_Index);
        --ad.Data_Count.Curve_Num;
        od_.Curve_Index = -1;
    }
    Point_Data o, d;
    // If either end cannot be found, the full redraw is used even after a slow drawing.
    if (host_.Last_Drawing_Slow() && Line_Ends(o, d)) {
        // Only the straight line over the picture, which still shows the
        // bent one until the next redraw: marked as old.
        const Device_Point ends[2] = {MapPoint_to_ScrPoint(host_.Context(), o.X, o.Y),
                                      MapPoint_to_ScrPoint(host_.Context(), d.X, d.Y)};
        Draw_Line(ends, 2, false);
        host_.Mark_Picture_Old();
    } else {
        host_.Re_Mapping();
    }
}

// ---- the distance to every object ----------------------------------------------------------

void Point_Distance_Tool::Start(const Map_Mouse_Event& e) {
    if (Right(e)) return host_.End_Tool(true);
    Begin();
}

void Point_Distance_Tool::Finish(const Map_Mouse_Event& e) {
    const Point_Data P = e.Map;
    // The mark is painted before the question, so the user can see which point it refers to.
    host_.Paint_Over([&](QPainter& p) {
        p.setPen(Qt::black);
        p.setBrush(QColor(255, 0, 0));
        p.drawEllipse(To_Canvas(P), 4, 4);
    });
    MsgBox_Position_Set();
    if (MsgBox("この地点とオブジェクトの間の距離を測定してデータ項目に追加します。", Box_Buttons::Yes_No,
               Box_Icon::Question) == Box_Answer::Yes) {
        const Print_Window_Source& s = host_.Source();
        Attribute_Data& ad = *s.Attr;
        const Map_Data& map = *s.Map;
        const int32_t L = ad.Data_Info.Current_Layer;
        const Point_Distance_Item item = Point_Object_Distances(ad, map, L, P.X, P.Y, s.Decimal_Degrees);
        Attribute_Env env{&map, &Context_Styles(host_.Context()), 1};
        // The unit has to match the coordinate system: km for latitude and longitude, otherwise
        // the map's own scale unit.
        Add_DataItem(ad, env, L, item.Title,
                     map.Current_Map_Info.Coordinate.System == System_LatLong ? "km" : map.Current_Map_Info.Scale_Unit,
                     item.Values, true);
        // The callback is optional and is called after the item is in the data, so the receiver
        // can already read it.
        if (s.Item_Added) s.Item_Added(L);
        MsgBox("距離を測定してデータ項目に追加しました。", Box_Buttons::OK);
    }
    // Reached on either answer, so each choice of the tool measures from one point at most.
    host_.End_Tool(true);
}
