// The edit view drawn into an image: probes at pixels worked out through
// the view transform for the end squares, the line widths by period, the
// marks by group shape and edited group type, the per-screen name limit,
// the working line in place of the stored one, the edited object and the
// saved copy of the view without what is being edited.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "draw/canvas.h"
#include "draw/view_fit.h"
#include "editpanel/edit_view.h"
#include "editpanel/tests/session_fixture.h"
#include "styles/style_presets.h"
#include "tests/support/gui_app.h"

namespace {

constexpr QRgb White = 0xFFFFFFFF;
constexpr int32_t Green = 0x00C000;  // the marks' group colour (R + 256 G + 65536 B)

struct Edit_View_Test : Session_Test {
    Draw_Context ctx{Program_Style_Presets};
    MapEditor_Option_Info options;
    Edit_View_Record record;
    QImage saved;
    int shot_ = 0;

    void SetUp() override {
        Ensure_Gui_App();
        Grid_Map();
        for (Object_Kind& k : m.ObjectKind_Data) k.Color = Green;
        host.state.Obj_Name_F = false;
        Screen_View& v = ctx.Map_View;
        v.View_Rect = v.Map_Extent = {-5, -5, 25, 25};
        v.Size_Factor = v.Print_Zoom = 1;
        Fit_Map_to_Screen(300, 300, v);
        v.Visible_Rect = {ScrX_to_MapX(ctx, 0), ScrY_to_MapY(ctx, 0), ScrX_to_MapX(ctx, 300), ScrY_to_MapY(ctx, 300)};
        v.Device_Rect = {0, 0, 300, 300};
    }
    QImage Draw() {
        QImage img(300, 300, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            Draw_Canvas dc(p, ctx);
            Edit_View view(dc, s, record, options);
            view.EditMapping_Main([&] { saved = img.copy(); });
        }
        // ZV_EDIT_VIEW_SHOTS names a folder to keep the drawings in.
        if (const QString shots = qEnvironmentVariable("ZV_EDIT_VIEW_SHOTS"); !shots.isEmpty())
            img.save(shots + QString("/zv_edit_view_%1.png").arg(shot_++));
        return img;
    }
    QPoint Px(float x, float y) const { return {MapX_to_ScrX(ctx, x), MapY_to_ScrY(ctx, y)}; }
    static QRgb At(const QImage& img, QPoint p) { return img.pixel(p); }
    // Pixels not white in the column through p, from 4 above to 4 below.
    static int Column(const QImage& img, QPoint p) {
        int n = 0;
        for (int dy = -4; dy <= 4; ++dy) n += img.pixel(p.x(), p.y() + dy) != White;
        return n;
    }
    // Pixels painted in the row through p (no line within 8 pixels).
    static int Mark_Width(const QImage& img, QPoint p) {
        int n = 0;
        for (int dx = -8; dx <= 8; ++dx) n += img.pixel(p.x() + dx, p.y()) != White;
        return n;
    }
};

TEST_F(Edit_View_Test, EndSquaresAndLineWidthsByPeriod) {
    // Line 0 runs (0, 0)-(10, 0); line 2 (0, 10)-(10, 10) changes kind by period.
    m.Line_Data[2].Kind = {{0, 19900101, 19991231}, {1, 20000101, -1}};
    m.Line_Data[2].Kind_Num = 2;
    host.state.NodePrint_F = false;
    QImage img = Draw();
    EXPECT_EQ(Column(img, Px(5, 0)), 1) << "one kind, no period: 1 pixel";
    EXPECT_EQ(Column(img, Px(5, 10)), 2) << "kind by period: 2 pixels";
    EXPECT_EQ(At(img, Px(5, 0)), qRgb(0, 0, 0)) << "edit-target colour";
    const QPoint end = Px(20, 20);  // the corner where lines 5 and 11 end
    EXPECT_EQ(At(img, end + QPoint(2, 2)), White);

    host.state.NodePrint_F = true;
    img = Draw();
    for (QPoint d : {QPoint(-2, -2), QPoint(2, -2), QPoint(-2, 2), QPoint(2, 2), QPoint(0, 0)})
        EXPECT_EQ(At(img, end + d), qRgb(255, 0, 0)) << d.x() << "," << d.y();
    for (QPoint d : {QPoint(3, -3), QPoint(3, 3), QPoint(-3, 3)}) EXPECT_EQ(At(img, end + d), White);

    // A line that is not an edit target: the other colour, or not at all.
    m.Line_Data[0].Edit_Target = false;
    host.state.NodePrint_F = false;
    img = Draw();
    EXPECT_EQ(At(img, Px(5, 0)), qRgb(204, 204, 204));
    options.Show_Other_Lines = 0;
    img = Draw();
    EXPECT_EQ(At(img, Px(5, 0)), White);
}

TEST_F(Edit_View_Test, MarksFollowTheShapeAndTheEditedGroupType) {
    // Probes beside the mark's centre: A top-left, B bottom-left corner.
    struct Row {
        int16_t group_shape, own_shape;
        bool a, b;  // whether A and B are painted
    };
    const Row rows[] = {
        {Shape_Polygon, Shape_Polygon, true, false},  // square (x-3, y-3)-(x+2, y+2)
        {Shape_Line, Shape_Line, false, true},        // triangle (x, y-4), (x-3, y+3), (x+3, y+3)
        {Shape_Point, Shape_Point, false, false},     // circle of radius 3
        {Shape_Polygon, Shape_Point, false, false},   // an object of another shape: its own mark
    };
    const QPoint c = Px(5, 5);
    for (const Row& r : rows) {
        m.ObjectKind_Data[0].Shape = r.group_shape;
        m.Object_Data[0].Shape = r.own_shape;
        const QImage img = Draw();
        EXPECT_EQ(At(img, c), Rgb_to_QColor(Green).rgb()) << r.group_shape << r.own_shape;
        EXPECT_EQ(At(img, c + QPoint(-3, -3)) != White, r.a) << r.group_shape << r.own_shape;
        EXPECT_EQ(At(img, c + QPoint(-3, 3)) != White, r.b) << r.group_shape << r.own_shape;
    }
    // Half-size 3 while normal objects are edited, 2 while aggregated ones are.
    m.ObjectKind_Data[0].Shape = m.Object_Data[0].Shape = Shape_Polygon;
    EXPECT_EQ(Mark_Width(Draw(), c), 5);  // (x-3, y-3)-(x+2, y+2), right and bottom edges left out
    host.state.Targets.ObjGroupType = ObjGroup_Aggregated;
    EXPECT_EQ(Mark_Width(Draw(), c), 3);
    // Objects that are not edit targets get no mark.
    host.state.Targets.ObjGroupType = ObjGroup_Normal;
    m.Object_Data[0].Edit_Target = false;
    EXPECT_EQ(Mark_Width(Draw(), c), 0);
}

TEST_F(Edit_View_Test, NamesShowWhileFewerObjectsThanTheLimitAreInView) {
    // Point objects inside the view, all edit targets, beside the grid's square.
    const int32_t limit = options.Max_Name_Count;
    for (int32_t i = 1; i < limit - 1; ++i) {
        const int32_t o = Add_Test_Object(m, 1, "点" + std::to_string(i), {}, -1, -1, Shape_Point);
        m.Object_Data[size_t(o)].Center[0] = {float(i % 20), 21.f + float(i / 20) * 0.2f, -1, -1};
        m.Object_Data[size_t(o)].Edit_Target = true;
    }
    m.Object_Data[0].Names[0].Name1 = "左下の地区";
    host.state.Obj_Name_F = true;
    // The dark pixels of the square's name, below its point.
    auto name_pixels = [&](const QImage& img) {
        const QPoint c = Px(5, 5);
        int n = 0;
        for (int y = c.y() + 4; y < c.y() + 24; ++y)
            for (int x = c.x() - 40; x < c.x() + 40; ++x) n += qGray(img.pixel(x, y)) < 128;
        return n;
    };
    ASSERT_EQ(m.Current_Map_Info.Object_Num, limit - 1);
    QImage img = Draw();
    EXPECT_TRUE(record.Names_Visible);
    EXPECT_GT(name_pixels(img), 10);
    const int32_t o = Add_Test_Object(m, 1, "最後", {}, -1, -1, Shape_Point);
    m.Object_Data[size_t(o)].Center[0] = {19, 24, -1, -1};
    m.Object_Data[size_t(o)].Edit_Target = true;
    img = Draw();
    EXPECT_FALSE(record.Names_Visible) << limit << " objects in view";
    EXPECT_EQ(name_pixels(img), 0);
    // One of them out of view: names again.
    m.Object_Data[size_t(o)].Center[0] = {500, 500, -1, -1};
    img = Draw();
    EXPECT_TRUE(record.Names_Visible);
    // Names switched off leave the flag as it was.
    host.state.Obj_Name_F = false;
    img = Draw();
    EXPECT_TRUE(record.Names_Visible);
    EXPECT_EQ(name_pixels(img), 0);
}

TEST_F(Edit_View_Test, DefaultAttributesShowWithoutTheNamesHavingBeenShown) {
    Object_Kind& k = m.ObjectKind_Data[0];
    k.DefAttr = {{"人口", "人"}, {"面積", "km2"}};
    k.DefAttr_Num = 2;
    m.Object_Data[0].DefAttr_Data = "1234\t56";
    host.state.Obj_Name_F = false;
    host.state.DefAttr_Visible = true;
    host.state.DefAttr_Obk = 0;
    host.state.DefAttr_AttrNum = 1;
    const QImage img = Draw();
    EXPECT_TRUE(record.Names_Visible);
    // The value in the default attribute colour (red) below the point.
    const QPoint c = Px(5, 5);
    int red = 0;
    for (int y = c.y(); y < c.y() + 20; ++y)
        for (int x = c.x() - 20; x < c.x() + 20; ++x) {
            const QColor q = img.pixelColor(x, y);
            red += q.red() > 150 && q.green() < 100 && q.blue() < 100;
        }
    EXPECT_GT(red, 5);
    host.state.DefAttr_AttrNum = 2;  // beyond the group's items: nothing
    const QImage none = Draw();
    red = 0;
    for (int y = c.y(); y < c.y() + 20; ++y)
        for (int x = c.x() - 20; x < c.x() + 20; ++x) red += none.pixelColor(x, y).red() > 150 && none.pixelColor(x, y).green() < 100;
    EXPECT_EQ(red, 0);
}

TEST_F(Edit_View_Test, TheWorkingLineTakesThePlaceOfTheStoredOneOverTheSavedView) {
    const QImage idle = Draw();
    EXPECT_EQ(saved, idle) << "nothing edited: the saved view is the view";
    // Line 0 taken for editing and its working copy moved up by 3.
    host.state.Mouse_Mode = Mode_Edit_Line;
    s.Line.Number = 0;
    m.Edit_Line = m.Line_Data[0];
    for (Point_Data& q : m.Edit_Line.Points) q.Y += 3;
    const QImage edit = Draw();
    EXPECT_EQ(At(edit, Px(5, 0)), White) << "the stored line is not drawn";
    EXPECT_EQ(At(edit, Px(5, 3)), qRgb(255, 0, 0)) << "the working line in red";
    EXPECT_EQ(At(edit, Px(0, 3)), qRgb(0, 128, 128)) << "its first vertex teal";
    EXPECT_EQ(At(edit, Px(10, 3)) , qRgb(0, 0, 0)) << "the E beside the last vertex";
    EXPECT_EQ(At(edit, Px(10, 3) + QPoint(3, 0)), qRgb(0, 255, 255)) << "the last vertex cyan";
    // The saved view holds the map without the working line: restoring it
    // wipes the line exactly.
    EXPECT_EQ(At(saved, Px(5, 3)), White);
    EXPECT_EQ(At(saved, Px(5, 0)), White);
    int far_off = 0;
    for (int y = 0; y < saved.height(); ++y)
        for (int x = 0; x < saved.width(); ++x) far_off += saved.pixel(x, y) != edit.pixel(x, y) && std::abs(y - Px(5, 3).y()) > 5;
    EXPECT_EQ(far_off, 0) << "only the working line differs";
}

TEST_F(Edit_View_Test, TheEditedObjectIsHighlightedWithoutItsOwnMarks) {
    s.Object_Select(0);
    ASSERT_EQ(host.state.Mouse_Mode, Mode_Edit_Object);
    m.Edit_Object.Element[1].Span = {{19900101, -1}};
    m.Edit_Object.Element[1].Span_Num = 1;  // line 2 with a use period
    const QImage img = Draw();
    EXPECT_EQ(At(img, Px(5, 0)), qRgb(255, 0, 0)) << "its lines in the edited-object colour";
    EXPECT_EQ(At(img, Px(5, 10)), qRgb(255, 0, 204)) << "a line used for a period in the use-period colour";
    EXPECT_EQ(At(img, Px(15, 0)), qRgb(0, 0, 0)) << "other lines as they are";
    EXPECT_EQ(Mark_Width(img, Px(5, 5)), 0) << "its own marks erased";
    ASSERT_EQ(record.Object_Line_List.size(), 4u);
    EXPECT_EQ(record.Object_Line_List[1].Line, 2);
    EXPECT_EQ(record.Object_Line_List[1].Period, -1);
    EXPECT_EQ(At(saved, Px(5, 0)), qRgb(0, 0, 0)) << "saved before the highlight";
}

}  // namespace
