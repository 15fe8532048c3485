// The figure editor: the lists keep their rules through random edits, the
// pool arithmetic of registering and erasing, new pictures and the two-point
// fit, the thresholds of the mouse gestures at their edges, the hit test,
// and figures surviving a data file write, read and write.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include "attrdata/data_file_reader.h"
#include "attrdata/data_file_writer.h"
#include "attrdata/tests/test_data_file_fixture.h"
#include "common/text_split.h"
#include "output/figure_editor.h"
#include "output/figure_pools.h"
#include "styles/style_presets.h"

namespace {

// 10 pixels per character, 12 per line.
struct Fixed_Metrics : Figure_Text_Metrics {
    // Counts characters, not bytes, so "ab" and "地点" both measure 20. The step is at least 1
    // because a character length of 0 would otherwise keep the loop on the same byte for good. The
    // font is ignored, so the expected boxes below don't depend on installed fonts.
    int32_t Width(const std::string& text, const Font_Info&) override {
        int32_t n = 0;
        for (std::size_t i = 0; i < text.size(); i += std::max<std::size_t>(1, Utf8_Char_Length(text, i))) ++n;
        return 10 * n;
    }
    int32_t Height(const std::string&, const Font_Info&) override { return 12; }
};

// Takes the editor's requests to the view without drawing anything. The tests read `maps` to tell
// a redraw of the whole map from a lighter redraw of the figures.
struct Recorder : Figure_Editor_View {
    int redraws = 0, maps = 0;
    Fig_Cursor cursor = Fig_Cursor::Default;
    void Redraw() override { ++redraws; }
    void Redraw_Map() override { ++maps; }
    void Set_Cursor(Fig_Cursor c) override { cursor = c; }
};

// A view of 100 x 60 map units at `scale` pixels per unit, origin at (0, 0).
struct Editor_Fixture {
    Figure_Lists f;
    Fig_Counts c;
    Draw_Context ctx{Program_Style_Presets};
    Fixed_Metrics metrics;
    Recorder view;
    std::map<int32_t, Point_Data> objects{{0, {10, 10}}, {1, {20, 15}}, {2, {30, 40}}, {3, {50, 5}}};
    // Declared last on purpose: members are built in declaration order, and the initialiser of
    // `ed` fills `ctx` and takes the addresses of the lists, counts, metrics and view above it.
    Figure_Editor ed;
    // The environment holds pointers to this fixture's members and a lambda on `this`, so a copied
    // fixture would still edit the lists of the one it came from. Each test builds its own in
    // place.
    explicit Editor_Fixture(float scale = 1)
        : ed([this, scale] {
              ctx.Map_View.View_Scale = scale;
              ctx.Map_View.View_Rect = {0, 0, 100, 60};
              ctx.Map_View.Visible_Rect = {0, 0, 100, 60};
              // Picture sizes are percent of this base along the longer side. At size 1000 the 400
              // x 200 picture covers 10 x 5 map units and the 100 x 200 one 5 x 10.
              ctx.Base_Size = 1;
              ctx.Draw_Pictures.Info = {Picture_Info{400, 200}, Picture_Info{100, 200}};
              Figure_Editor_Env e(Program_Style_Presets);
              e.Figures = &f;
              e.Counts = &c;
              e.Ctx = &ctx;
              e.Metrics = &metrics;
              e.View = &view;
              // Answers for rows 0 to 3 only; for another row it returns false and leaves `p` as
              // it was.
              e.Object_Point = [this](int32_t row, Point_Data& p) {
                  auto it = objects.find(row);
                  if (it == objects.end()) return false;
                  p = it->second;
                  return true;
              };
              return e;
          }()) {}

    // A new free line with the given vertices, registered.
    void Add_Line(const std::vector<Point_Data>& v) {
        // Fig_Edit_Points may hold more slots than the line has vertices, so Point_Num has to be
        // set with it: it alone says how many of the slots count.
        ed.Start_Page(1);
        ed.Fig_Edit_Points = v;
        ed.Line().Point_Num = int16_t(v.size());
        // A failed ASSERT leaves only this helper, not the test that called it, so the test runs
        // on and may report further failures that stem from this one.
        ASSERT_EQ(ed.Register(), "");
    }
    void Add_Points(const std::vector<Point_Data>& v) {
        ed.Start_Page(5);
        ed.Fig_Edit_Points = v;
        ed.Point().Point_Num = int16_t(v.size());
        ASSERT_EQ(ed.Register(), "");
    }
    // Loads the figure at drawing position i as a selection would.
    void Load(int32_t i) {
        // Whatever is still being edited is put back before the editor turns to another figure.
        // Fig_Edit_Order is then the drawing position and Fig_Edit_Index the place in the list of
        // that kind. With a text at position 0 and a line at position 1, loading the line sets
        // order 1 and index 0. Both are set before Load_Figure, which is given just the kind.
        ed.Restore_Edited_Figure();
        ed.Fig_Edit_Order = i;
        ed.Fig_Edit_Index = f.Fig_Index[std::size_t(i)].Num;
        ed.Load_Figure(f.Fig_Index[std::size_t(i)].Kind);
    }
    // The vertices of all lines lie end to end in one pool; a line owns the Point_Num entries from
    // First_Point on. The result is a copy, so later edits of the pool don't change it.
    std::vector<Point_Data> Run(const Fig_Line_Info& l) const {
        return {f.Fig_Line_Points.begin() + l.First_Point, f.Fig_Line_Points.begin() + l.First_Point + l.Point_Num};
    }
};

// X carries the tag of the run and Y the position in it: Vertices(3, 2) gives (2, 0), (2, 1), (2,
// 2). A run that was shifted by one entry or mixed with its neighbour therefore compares unequal.
std::vector<Point_Data> Vertices(int n, float tag) {
    std::vector<Point_Data> v;
    for (int i = 0; i < n; ++i) v.push_back({tag, float(i)});
    return v;
}

// The sizes are compared first because the loop indexes `b` by the length of `a`.
bool Same(const std::vector<Point_Data>& a, const std::vector<Point_Data>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!Same_Point(a[i], b[i])) return false;
    return true;
}

// Runs 40 seeds of 120 random edits and mirrors each edit in a plain vector. After a step the
// lists must pass the checker and agree with the mirror in number, order, kind and vertices, so an
// error shows at the step that made it.
TEST(FigurePools, RandomEditsKeepTheListsWhole) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        Editor_Fixture t;
        std::mt19937 rng(seed);
        // The standard fixes the number sequence of mt19937 but not that of the distribution
        // classes. Taking the remainder keeps the edits of a seed the same on every platform, so a
        // seed and step from a failure message can be replayed.
        auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        // The model: per drawing position, the kind and the vertices a
        // line or point figure must hold.
        std::vector<std::pair<int16_t, std::vector<Point_Data>>> model;
        // Raised for each new or re-registered run, so no two runs of a seed hold the same
        // vertices and a swap of two lines can't pass unnoticed.
        float tag = 0;
        for (int step = 0; step < 120; ++step) {
            const int op = pick(9);
            const int32_t n = t.c.Fig_Num;
            if (op == 0) {
                auto v = Vertices(2 + pick(5), ++tag);
                t.Add_Line(v);
                model.emplace_back(Fig_Kind_Line, v);
            } else if (op == 1) {
                auto v = Vertices(1 + pick(4), ++tag);
                t.Add_Points(v);
                model.emplace_back(Fig_Kind_Point, v);
            } else if (op == 2) {
                t.ed.Start_Page(0);
                t.ed.Text().Text = "字";
                ASSERT_EQ(t.ed.Register(), "");
                model.emplace_back(Fig_Kind_Text, std::vector<Point_Data>{});
            } else if (op == 3) {
                // Rows 0 and 2 each get a circle, so one call to Register adds two figures and the
                // model needs two entries.
                t.ed.Start_Page(4);
                Fig_Register_Input in;
                in.Radius = 2;
                in.Object_Rows = {0, 2};
                ASSERT_EQ(t.ed.Register(in), "");
                model.emplace_back(Fig_Kind_Circle, std::vector<Point_Data>{});
                model.emplace_back(Fig_Kind_Circle, std::vector<Point_Data>{});
            } else if (op == 4 && n > 0) {
                // Re-register a line or point figure with more or fewer vertices.
                const int32_t i = pick(n);
                const int16_t kind = t.f.Fig_Index[std::size_t(i)].Kind;
                // Other kinds have no vertex run to resize. Nothing has been changed yet at this
                // point, so the checks at the end of the step can be skipped.
                if (kind != Fig_Kind_Line && kind != Fig_Kind_Point) continue;
                t.Load(i);
                // A line gets 2 to 7 vertices and a point figure 1 to 6. Fewer would be refused by
                // Register and stop the test.
                auto v = Vertices(kind == Fig_Kind_Line ? 2 + pick(6) : 1 + pick(6), ++tag);
                t.ed.Fig_Edit_Points = v;
                (kind == Fig_Kind_Line ? t.ed.Line().Point_Num : t.ed.Point().Point_Num) = int16_t(v.size());
                ASSERT_EQ(t.ed.Register(), "");
                // Registering a loaded figure again keeps its drawing position, so only the
                // vertices in the model change.
                model[std::size_t(i)].second = v;
            } else if (op == 5 && n > 0) {
                const int32_t i = pick(n);
                t.Load(i);
                ASSERT_TRUE(t.ed.Erase());
                t.ed.Start_Page(7);
                model.erase(model.begin() + i);
            } else if ((op == 6 || op == 7) && n > 0) {
                const int32_t i = pick(n);
                t.Load(i);
                ASSERT_EQ(t.ed.Front_Back(op == 6), "");
                // Copied before the erase, because a reference into the vector would no longer
                // refer to this entry afterwards.
                auto m = model[std::size_t(i)];
                model.erase(model.begin() + i);
                model.insert(op == 6 ? model.end() : model.begin(), m);
                // The edited figure is followed to its new position: with 5 figures that is 4
                // after going to the front and 0 after going to the back.
                EXPECT_EQ(t.ed.Fig_Edit_Order, op == 6 ? t.c.Fig_Num - 1 : 0);
                t.ed.Cancel();
            } else if (op == 8) {
                // An edit that is cancelled changes no count.
                const Fig_Counts before = t.c;
                t.ed.Start_Page(1);
                // No registered run has the tag -1, so a vertex left behind in another figure's
                // run would show up in the comparison with the model below.
                t.ed.Fig_Edit_Points = Vertices(3, -1);
                t.ed.Line().Point_Num = 3;
                t.ed.Cancel();
                EXPECT_EQ(t.c.Fig_Line_Num, before.Fig_Line_Num);
                EXPECT_EQ(t.c.Fig_Num, before.Fig_Num);
            }
            // Checked before the comparison with the model, since the loop below uses the stored
            // numbers and First_Point values as indexes and would read out of range on broken
            // lists.
            const std::string why = Check_Figure_Lists(t.f, t.c);
            ASSERT_EQ(why, "") << "seed " << seed << " step " << step << " op " << op;
            ASSERT_EQ(int32_t(model.size()), t.c.Fig_Num);
            for (int32_t i = 0; i < t.c.Fig_Num; ++i) {
                const Fig_Index_Item& e = t.f.Fig_Index[std::size_t(i)];
                ASSERT_EQ(e.Kind, model[std::size_t(i)].first) << "seed " << seed << " step " << step;
                if (e.Kind == Fig_Kind_Line) {
                    ASSERT_TRUE(Same(t.Run(t.f.Fig_Line[std::size_t(e.Num)]), model[std::size_t(i)].second));
                }
                if (e.Kind == Fig_Kind_Point) {
                    const Fig_Point_Info& p = t.f.Fig_Point[std::size_t(e.Num)];
                    ASSERT_TRUE(Same({t.f.Fig_Point_Points.begin() + p.First_Point,
                                      t.f.Fig_Point_Points.begin() + p.First_Point + p.Point_Num},
                                     model[std::size_t(i)].second));
                }
            }
        }
    }
}

TEST(FigurePools, CheckerFindsBrokenLists) {
    Editor_Fixture t;
    t.Add_Line(Vertices(3, 1));
    t.Add_Line(Vertices(2, 2));
    ASSERT_EQ(Check_Figure_Lists(t.f, t.c), "");
    // The damage is done to copies. `g` is reset from the whole lists before the second case, and
    // the counts are changed last, so each check sees one fault at a time.
    Figure_Lists g = t.f;
    Fig_Counts c = t.c;
    g.Fig_Line[1].First_Point = 2;  // overlaps the first run
    EXPECT_NE(Check_Figure_Lists(g, c), "");
    g = t.f;
    g.Fig_Index[1].Num = 0;  // line 0 twice, line 1 never
    EXPECT_NE(Check_Figure_Lists(g, c), "");
    // The two lines hold 3 + 2 = 5 vertices, so a count of 6 claims one that belongs to no line.
    c.Fig_Line_Point_Num = 6;  // a gap at the end
    EXPECT_NE(Check_Figure_Lists(t.f, c), "");
}

TEST(FigurePools, ErasingLinesOfFourThreeAndFiveVertices) {
    struct Case {
        int erase;                   // drawing position erased
        std::vector<int32_t> first;  // First_Point of the lines left
        int32_t pool;
    };
    // Before the erase the runs start at 0, 4 and 7 and the pool holds 12. Without the first line,
    // 3 and 5 vertices remain: starts 0 and 3, pool 8. Without the second, 4 and 5 remain: starts
    // 0 and 4, pool 9. Without the last, 4 and 3 remain: starts 0 and 4, pool 7.
    const Case table[] = {{0, {0, 3}, 8}, {1, {0, 4}, 9}, {2, {0, 4}, 7}};
    for (const Case& k : table) {
        Editor_Fixture t;
        t.Add_Line(Vertices(4, 1));
        t.Add_Line(Vertices(3, 2));
        t.Add_Line(Vertices(5, 3));
        t.Load(k.erase);
        ASSERT_TRUE(t.ed.Erase());
        EXPECT_EQ(t.ed.Fig_Mode, 0);
        ASSERT_EQ(t.c.Fig_Line_Num, 2);
        EXPECT_EQ(t.f.Fig_Line[0].First_Point, k.first[0]) << k.erase;
        EXPECT_EQ(t.f.Fig_Line[1].First_Point, k.first[1]) << k.erase;
        EXPECT_EQ(t.c.Fig_Line_Point_Num, k.pool) << k.erase;
        EXPECT_EQ(t.f.Fig_Index[1].Num, 1);
        EXPECT_EQ(Check_Figure_Lists(t.f, t.c), "");
    }
}

TEST(FigurePools, ReRegisteringAGrownLineMovesTheRunsBehindIt) {
    Editor_Fixture t;
    t.Add_Line(Vertices(4, 1));
    t.Add_Line(Vertices(3, 2));
    t.Load(0);
    t.ed.Fig_Edit_Points = Vertices(6, 9);
    t.ed.Line().Point_Num = 6;
    ASSERT_EQ(t.ed.Register(), "");
    EXPECT_EQ(t.f.Fig_Line[1].First_Point, 6);
    EXPECT_EQ(t.c.Fig_Line_Point_Num, 9);
    EXPECT_TRUE(Same(t.Run(t.f.Fig_Line[1]), Vertices(3, 2)));
    EXPECT_EQ(t.f.Fig_Line[0].Bounds.Y2, 5);
}

TEST(FigureEditor, ListsGrowToTheCountPlusTen) {
    // With 2 texts in 2 slots the new one has no room, so the lists grow to slots 0 to 2 + 10,
    // which is 13. With 1 text in 2 slots, slot 1 is free and the size stays 2.
    for (auto [registered, size] : {std::pair{2, 13}, std::pair{1, 2}}) {
        Editor_Fixture t;
        t.f.Fig_Text.assign(2, Fig_Text_Info{"a", 0, "1", "1", {}, 0, 0});
        t.f.Fig_Index.assign(2, Fig_Index_Item{});
        for (int i = 0; i < registered; ++i) t.f.Fig_Index[std::size_t(i)].Num = i;
        t.c.Fig_Text_Num = t.c.Fig_Num = registered;
        t.ed.Start_Page(0);
        EXPECT_EQ(t.f.Fig_Text.size(), std::size_t(size));
        EXPECT_EQ(t.f.Fig_Index.size(), std::size_t(size));
        // The new figure works in the slot just behind the registered ones and isn't counted until
        // Register succeeds.
        EXPECT_EQ(t.ed.Fig_Edit_Index, registered);
        EXPECT_FALSE(t.ed.Registered());
    }
    // A new line's working list has slots 0..10; a loaded one just its vertices.
    Editor_Fixture t;
    t.Add_Line(Vertices(5, 1));
    // The 5 vertices were registered and a fresh line was opened in their place, hence the 11
    // slots.
    EXPECT_EQ(t.ed.Fig_Edit_Points.size(), 11u);
    t.Load(0);
    EXPECT_EQ(t.ed.Fig_Edit_Points.size(), 5u);
    EXPECT_TRUE(t.ed.Registered());
}

TEST(FigureEditor, RegistrationRefusals) {
    struct Case {
        int tab;
        std::function<void(Editor_Fixture&)> set;
        const char* warning;
    };
    const Case table[] = {
        {0, [](Editor_Fixture&) {}, "文字列を入力してください"},
        {1,
         [](Editor_Fixture& t) {
             t.ed.Fig_Edit_Points[0] = {1, 1}, t.ed.Line().Point_Num = 1;
         },
         "線がありません"},
        {1,
         [](Editor_Fixture& t) {
             t.ed.Fig_Edit_Points[0] = t.ed.Fig_Edit_Points[1] = {1, 1};
             t.ed.Line().Point_Num = 2;
         },
         "線がありません。"},
        {2, [](Editor_Fixture& t) { t.ed.Connect_Row(1); }, "二箇所以上オブジェクトを選択してください"},
        {4, [](Editor_Fixture&) {}, "オブジェクトを選択、半径を指定してください"},
        {5, [](Editor_Fixture&) {}, "一箇所以上点を設定してください"},
        {6, [](Editor_Fixture&) {}, "画像を指定してください"},
    };
    // Each case stops just short of what Register asks for. A refusal must give its own message
    // and leave the count and the lists untouched, so nothing is half registered.
    for (const Case& k : table) {
        Editor_Fixture t;
        t.ed.Start_Page(k.tab);
        k.set(t);
        const Fig_Counts before = t.c;
        Fig_Register_Input in;
        if (k.tab == 4) in.Object_Rows = {1};  // a row but no radius
        EXPECT_EQ(t.ed.Register(in), k.warning);
        EXPECT_EQ(t.c.Fig_Num, before.Fig_Num);
        EXPECT_EQ(Check_Figure_Lists(t.f, t.c), "");
    }
}

TEST(FigureEditor, TextsLinesBetweenObjectsAndOrder) {
    Editor_Fixture t;
    // Two texts in a row: the second in front, with the first one's font.
    t.ed.Start_Page(0);
    t.ed.Text().Text = "一";
    t.ed.Text().Font.Size = 7;
    ASSERT_EQ(t.ed.Register(), "");
    EXPECT_EQ(t.ed.Text().Font.Size, 7);
    t.ed.Text().Text = "二";
    ASSERT_EQ(t.ed.Register(), "");
    EXPECT_EQ(t.c.Fig_Text_Num, 2);
    EXPECT_EQ(t.f.Fig_Index[1].Num, 1);
    // "前へ" on the unregistered new text is refused.
    EXPECT_EQ(t.ed.Front_Back(true), "現在編集中の図形は登録されていません");
    // The same object twice in a row is connected once.
    t.ed.Start_Page(2);
    EXPECT_TRUE(t.ed.Connect_Row(2));
    EXPECT_FALSE(t.ed.Connect_Row(2));
    EXPECT_TRUE(t.ed.Connect_Row(3));
    EXPECT_EQ(t.ed.Line().Point_Num, 2);
    ASSERT_EQ(t.ed.Register(), "");
    // Rows 2 and 3 lie at (30, 40) and (50, 5). The vertices keep the order of connection, while
    // Bounds.Y1 is the smaller Y, here that of the second vertex.
    EXPECT_TRUE(Same(t.Run(t.f.Fig_Line[0]), {{30, 40}, {50, 5}}));
    EXPECT_FLOAT_EQ(t.f.Fig_Line[0].Bounds.Y1, 5);
    // Circles on three objects: three figures and entries in one step.
    t.ed.Start_Page(4);
    Fig_Register_Input in;
    in.Radius = 3;
    in.Object_Rows = {0, 1, 3};
    ASSERT_EQ(t.ed.Register(in), "");
    EXPECT_EQ(t.c.Fig_Circle_Num, 3);
    // Two texts, one line and three circles make 6. The last circle stands at drawing position 5
    // but has number 2 in the list of circles.
    EXPECT_EQ(t.c.Fig_Num, 6);
    EXPECT_FLOAT_EQ(t.f.Fig_Circle[2].X, 50);
    EXPECT_FLOAT_EQ(t.f.Fig_Circle[1].Radius_Blue, 3);
    EXPECT_EQ(t.f.Fig_Index[5].Num, 2);
    // Erasing the only figure leaves every count at 0.
    Editor_Fixture one;
    one.Add_Points({{1, 1}});
    one.Load(0);
    ASSERT_TRUE(one.ed.Erase());
    EXPECT_EQ(one.c.Fig_Num + one.c.Fig_Point_Num + one.c.Fig_Point_Point_Num, 0);
}

TEST(FigureEditor, NewPicturesAndTheTwoPointFit) {
    struct Case {
        Rect_Data view;
        float base;
        float size;
    };
    // 40 % of the smaller side of the requested rectangle, in percent of the base size.
    const Case table[] = {{{0, 0, 10, 6}, 1, 240}, {{0, 0, 6, 10}, 1, 240}, {{5, 5, 25, 15}, 2, 200}};
    for (const Case& k : table) {
        Editor_Fixture t;
        // View and base size are set before the page is opened, because the new picture takes its
        // size and centre from them at that moment.
        t.ctx.Map_View.View_Rect = k.view;
        t.ctx.Base_Size = k.base;
        t.ed.Start_Page(6);
        // For the 10 x 6 view, 40 % of 6 is 2.4 map units, which is 240 % of a base of 1. The
        // third view is 20 x 10: 40 % of 10 is 4, or 200 % of a base of 2.
        EXPECT_FLOAT_EQ(t.ed.Image().Size, k.size);
        EXPECT_FLOAT_EQ(t.ed.Image().X, (k.view.X1 + k.view.X2) / 2);
        EXPECT_FLOAT_EQ(t.ed.Image().Y, (k.view.Y1 + k.view.Y2) / 2);
        EXPECT_EQ(t.ed.Fig_Sub_Mode, 0);
    }
    // A' = (0, 0), B' = (100, 0), A = (10, 10), B = (10, 30) on a 400 x 200
    // picture: 0.2 map units per pixel, turned -90 degrees.
    Editor_Fixture t;
    t.ed.Start_Page(6);
    t.ed.Image().Picture = 0;
    t.ed.Fig_Sub_Mode = 1;
    ASSERT_TRUE(t.ed.Fit_Image({0, 0}, {100, 0}, {10, 10}, {10, 30}));
    // 400 pixels at 0.2 units are 80 map units, which is 8000 % of the base size 1.
    EXPECT_NEAR(t.ed.Image().Size, 0.2 * 400 * 100, 1e-2);
    EXPECT_EQ(t.ed.Image().Angle, -90);
    // A' lands on A: the picture's top-left corner, turned about the centre.
    double hw = 0, hh = 0;
    // The half sides are 40 and 20 map units, so the top-left corner is (-40, -20) from the
    // centre. Turned by 90 degrees that becomes (20, -40), which puts the centre at (-10, 50) for
    // the corner to land on (10, 10).
    t.ed.Half_Image_Size(t.ed.Image(), hw, hh);
    double ox = -hw, oy = -hh;
    Rotate_Point(ox, oy, -t.ed.Image().Angle);
    EXPECT_NEAR(t.ed.Image().X + ox, 10, 1e-3);
    EXPECT_NEAR(t.ed.Image().Y + oy, 10, 1e-3);
    // Two equal picture points give neither a scale nor a direction, so the fit is refused.
    EXPECT_FALSE(t.ed.Fit_Image({0, 0}, {0, 0}, {10, 10}, {10, 30}));
    // Registered under the map: to the back, and the whole map is redrawn.
    t.Add_Line(Vertices(2, 1));
    t.ed.Start_Page(6);
    t.ed.Image().Picture = 1;
    t.ed.Fig_Sub_Mode = 1;
    Fig_Register_Input in;
    in.Under_Map = true;
    ASSERT_EQ(t.ed.Register(in), "");
    // The line was registered first, yet the picture takes position 0 and is thus drawn before it.
    // The single map redraw is the picture's: registering the line asked for none.
    EXPECT_EQ(t.f.Fig_Index[0].Kind, Fig_Kind_Image);
    EXPECT_EQ(t.f.Fig_Image[0].Under_Map, -1);
    EXPECT_EQ(t.view.maps, 1);
}

// ---- gestures at their thresholds ------------------------------------------------------

// A new line with the vertices given, at one pixel per map unit.
void Line_With(Editor_Fixture& t, const std::vector<Point_Data>& v, int16_t sub) {
    // Leaves the line unregistered. The ten spare slots behind the vertices give an insert or an
    // added vertex room, and Point_Num keeps them from counting. The sub-mode comes last, after
    // Start_Page has set up the page.
    t.ed.Start_Page(1);
    t.ed.Fig_Edit_Points = v;
    t.ed.Fig_Edit_Points.resize(v.size() + 10);
    t.ed.Line().Point_Num = int16_t(v.size());
    t.ed.Fig_Sub_Mode = sub;
}

TEST(FigureMouse, InsertMoveAndDeleteAtTheirEdges) {
    struct Case {
        int16_t sub;
        float y;        // press below the segment from (0, 0) to (100, 0), at x = 50 (insert) or 100 (move)
        int32_t count;  // vertices after press and release
        bool drag;
    };
    // The reach is strictly under 10 pixels: 9 and 9.99 start a drag, 10 doesn't. An accepted
    // insert raises the count to 3, while a move leaves it at 2.
    const Case table[] = {{2, 9, 3, true}, {2, 10, 2, false}, {3, 9.99f, 2, true}, {3, 10, 2, false}};
    for (const Case& k : table) {
        Editor_Fixture t;
        Line_With(t, {{0, 0}, {100, 0}}, k.sub);
        bool drag = false;
        const float x = k.sub == 2 ? 50 : 100;
        t.ed.Fig_MouseDown(x, k.y, drag);
        EXPECT_EQ(drag, k.drag) << k.sub << " " << k.y;
        if (drag) t.ed.Fig_MouseUp_LeftButton(x, k.y, x, k.y);
        EXPECT_EQ(t.ed.Line().Point_Num, k.count) << k.sub << " " << k.y;
    }
    // The insert goes after the first of the nearest segments.
    Editor_Fixture t;
    Line_With(t, {{0, 0}, {50, 0}, {100, 0}}, 2);
    bool drag = false;
    // The press is 5 pixels from both segments, as they meet at (50, 0). The first one wins the
    // tie, so the new vertex gets index 1.
    t.ed.Fig_MouseDown(50, 5, drag);
    ASSERT_TRUE(drag);
    EXPECT_EQ(t.ed.Fig_Edit_Vertex, 1);
    // Deleting: 9.99 pixels away deletes, 10 does not; two vertices never.
    for (auto [d, n] : {std::pair{9.99f, 2}, std::pair{10.0f, 3}}) {
        Editor_Fixture u;
        Line_With(u, {{0, 0}, {50, 0}, {100, 0}}, 4);
        u.ed.Fig_MouseDown(50, d, drag);
        u.ed.Fig_MouseUp_LeftButton(0, 0, 50, d);
        EXPECT_EQ(u.ed.Line().Point_Num, n) << d;
    }
    Editor_Fixture two;
    Line_With(two, {{0, 0}, {100, 0}}, 4);
    // The release is exactly on a vertex, so distance can't be what saves it; a line keeps its
    // last two vertices.
    two.ed.Fig_MouseUp_LeftButton(0, 0, 0, 0);
    EXPECT_EQ(two.ed.Line().Point_Num, 2);
    // Ties: the lower index.
    double dist = 0;
    Line_With(two, {{0, 0}, {10, 0}}, 3);
    // (5, 0) is 5 pixels from either vertex.
    EXPECT_EQ(two.ed.Near_Edited_Line_Point(5, 0, dist), 0);
    EXPECT_DOUBLE_EQ(dist, 5);
}

TEST(FigureMouse, AddingAtTheEndsAndTheFirstPress) {
    Editor_Fixture t;
    t.ed.Start_Page(1);
    bool drag = false;
    // Press and release at one spot: two equal vertices; the next click
    // replaces the second.
    t.ed.Fig_MouseDown(5, 5, drag);
    ASSERT_TRUE(drag);
    t.ed.Fig_MouseUp_LeftButton(5, 5, 5, 5);
    EXPECT_EQ(t.ed.Line().Point_Num, 2);
    EXPECT_FALSE(t.ed.Line_First);
    t.ed.Fig_MouseDown(20, 5, drag);
    t.ed.Fig_MouseUp_LeftButton(20, 5, 20, 5);
    EXPECT_EQ(t.ed.Line().Point_Num, 2);
    EXPECT_FLOAT_EQ(t.ed.Fig_Edit_Points[1].X, 20);
    // The red end again adds nothing; the blue end in "青方向追加" adds a duplicate.
    t.ed.Fig_MouseUp_LeftButton(20, 5, 20, 5);
    EXPECT_EQ(t.ed.Line().Point_Num, 2);
    t.ed.Fig_Sub_Mode = 1;
    t.ed.Fig_MouseUp_LeftButton(5, 5, 5, 5);
    EXPECT_EQ(t.ed.Line().Point_Num, 3);
    EXPECT_TRUE(Same_Point(t.ed.Fig_Edit_Points[0], t.ed.Fig_Edit_Points[1]));
}

TEST(FigureMouse, RightReleaseUndoesTheDrag) {
    bool drag = false;
    {  // the whole line
        Editor_Fixture t;
        Line_With(t, {{0, 0}, {10, 0}, {20, 5}}, 5);
        t.ed.Fig_MouseDown(0, 0, drag);
        t.ed.Fig_MouseMove(30, 30);
        // The drag went 30 to the right, so the last vertex goes from 20 to 50 along with the
        // pressed one.
        EXPECT_FLOAT_EQ(t.ed.Fig_Edit_Points[2].X, 50);
        t.ed.Fig_MouseUp_RightButton();
        EXPECT_TRUE(Same(std::vector<Point_Data>(t.ed.Fig_Edit_Points.begin(), t.ed.Fig_Edit_Points.begin() + 3),
                         {{0, 0}, {10, 0}, {20, 5}}));
    }
    {  // one vertex
        Editor_Fixture t;
        Line_With(t, {{0, 0}, {10, 0}}, 3);
        t.ed.Fig_MouseDown(10, 1, drag);
        t.ed.Fig_MouseMove(40, 40);
        t.ed.Fig_MouseUp_RightButton();
        // The vertex returns to where it was before the press, not to the press position (10, 1).
        EXPECT_TRUE(Same_Point(t.ed.Fig_Edit_Points[1], {10, 0}));
    }
    {  // an insert
        Editor_Fixture t;
        Line_With(t, {{0, 0}, {10, 0}}, 2);
        t.ed.Fig_MouseDown(5, 1, drag);
        // The vertex is already inserted on the press. The right button must therefore take it out
        // again and bring the old second vertex back to slot 1.
        EXPECT_EQ(t.ed.Line().Point_Num, 3);
        t.ed.Fig_MouseUp_RightButton();
        EXPECT_EQ(t.ed.Line().Point_Num, 2);
        EXPECT_TRUE(Same_Point(t.ed.Fig_Edit_Points[1], {10, 0}));
    }
    {  // the second vertex of a new line
        Editor_Fixture t;
        t.ed.Start_Page(1);
        t.ed.Fig_MouseDown(1, 1, drag);
        t.ed.Fig_MouseMove(9, 9);
        t.ed.Fig_MouseUp_RightButton();
        // Both vertices go, since the line had none before the press.
        EXPECT_EQ(t.ed.Line().Point_Num, 0);
    }
    {  // a point figure's legend entry
        Editor_Fixture t;
        t.ed.Start_Page(5);
        t.ed.Point().Caption = "凡例";
        const Point_Data at{t.ed.Point().Legend_X, t.ed.Point().Legend_Y};
        t.ed.Fig_Sub_Mode = 2;
        t.ed.Fig_MouseDown(at.X + 3, at.Y, drag);
        ASSERT_TRUE(drag);
        EXPECT_EQ(t.ed.Fig_Drag_Target, -2);
        t.ed.Fig_MouseMove(at.X + 20, at.Y + 20);
        // The entry was gripped 3 pixels right of its position and keeps that offset: 20 - 3 = 17.
        EXPECT_FLOAT_EQ(t.ed.Point().Legend_X, at.X + 17);
        t.ed.Fig_MouseUp_RightButton();
        EXPECT_FLOAT_EQ(t.ed.Point().Legend_X, at.X);
    }
}

TEST(FigureMouse, PictureCornersAtNinePixels) {
    // A 400 x 200 picture of size 4000 (40 x 20 map units) at (50, 30), one
    // pixel a unit: corner 1 at (70, 40), corner 2 at (70, 20).
    struct Case {
        float size;
        Point_Data press;
        int16_t sub;
    };
    // The corner reach is strictly under 9 pixels, and corners are tried before the inside. (79,
    // 40) is 9 from corner 1 and outside the picture, so nothing starts. (70, 28.99) is 8.99 from
    // corner 2 and grips it, while (70, 29) misses it but lies on the picture's edge and moves the
    // picture. At size 1000 the corners are (55, 32.5) and (55, 27.5), each 2.5 from the press.
    const Case table[] = {
        {4000, {79, 40}, 1}, {4000, {78.99f, 40}, 2}, {4000, {70, 28.99f}, 7}, {4000, {70, 29}, 3},
        {4000, {60, 30}, 3}, {4000, {71, 30}, 1},     {1000, {55, 30}, 2},  // both corners within 9 pixels: the first
                                                                            // wins
    };
    for (const Case& k : table) {
        Editor_Fixture t;
        t.ed.Start_Page(6);
        Fig_Image_Info& f = t.ed.Image();
        f.Picture = 0, f.X = 50, f.Y = 30, f.Size = k.size;
        t.ed.Fig_Sub_Mode = 1;
        bool drag = false;
        t.ed.Fig_MouseDown(k.press.X, k.press.Y, drag);
        EXPECT_EQ(t.ed.Fig_Sub_Mode, k.sub) << k.press.X << "," << k.press.Y;
        EXPECT_EQ(drag, k.sub != 1);
    }
    // A turned picture is moved from inside its turned box; the rotation
    // drag cancelled by the right button comes back whole.
    Editor_Fixture t;
    t.ed.Start_Page(6);
    Fig_Image_Info& f = t.ed.Image();
    f.Picture = 0, f.X = 50, f.Y = 30, f.Size = 4000, f.Angle = 90;
    t.ed.Fig_Sub_Mode = 1;
    bool drag = false;
    // Upright the picture covers Y 20 to 40, so this press would miss it. Turned by 90 degrees it
    // covers X 40 to 60 and Y 10 to 50.
    t.ed.Fig_MouseDown(50, 45, drag);  // inside only when turned upright
    EXPECT_EQ(t.ed.Fig_Sub_Mode, 3);
    t.ed.Fig_MouseUp_LeftButton(0, 0, 50, 45);
    EXPECT_EQ(t.ed.Fig_Sub_Mode, 1);
    f.Angle = 0;
    t.ed.Fig_MouseDown(70, 20, drag);
    ASSERT_EQ(t.ed.Fig_Sub_Mode, 7);
    t.ed.Fig_MouseMove(50, 0);
    EXPECT_NE(t.ed.Image().Angle, 0);
    t.ed.Fig_MouseUp_RightButton();
    EXPECT_EQ(t.ed.Image().Angle, 0);
    EXPECT_FLOAT_EQ(t.ed.Image().Size, 4000);
    EXPECT_EQ(t.ed.Fig_Sub_Mode, 1);
}

TEST(FigureMouse, CircleDrawnDeformedAndMoved) {
    Editor_Fixture t;
    t.ed.Start_Page(3);
    EXPECT_EQ(t.ed.Fig_Sub_Mode, -1);
    bool drag = false;
    t.ed.Fig_MouseDown(50, 30, drag);
    t.ed.Fig_MouseMove(60, 30);
    // The release point sets the radius, not the last move: (53, 34) is 3 and 4 from the centre,
    // so 5, where the move to (60, 30) would have given 10.
    t.ed.Fig_MouseUp_LeftButton(0, 0, 53, 34);
    EXPECT_FLOAT_EQ(t.ed.Circle().Radius_Red, 5);
    EXPECT_EQ(t.ed.Fig_Sub_Mode, 0);
    // Handle 1 (red axis, right end) pulled straight up turns the ellipse.
    t.ed.Fig_Circle_Handles = {Point_Data{45, 30}, Point_Data{55, 30}, Point_Data{50, 35}, Point_Data{50, 25}};
    t.ed.Fig_MouseDown(55, 31, drag);
    EXPECT_EQ(t.ed.Fig_Circle_Handle, 1);
    t.ed.Fig_MouseMove(50, 22);
    // (50, 22) is 8 from the centre at (50, 30). Y grows downwards, so a smaller Y is straight up
    // and the angle is 90.
    EXPECT_FLOAT_EQ(t.ed.Circle().Radius_Red, 8);
    EXPECT_NEAR(t.ed.Circle().Angle, 90, 1e-4);
    t.ed.Fig_MouseUp_RightButton();
    EXPECT_FLOAT_EQ(t.ed.Circle().Radius_Red, 5);
    EXPECT_FLOAT_EQ(t.ed.Circle().Angle, 0);
}

// ---- hit test ------------------------------------------------------------------------------

TEST(FigureHit, FrontMostDrawnFigureWithItsThresholds) {
    Editor_Fixture t;
    t.Add_Line({{10, 10}, {90, 10}});  // 0
    t.ed.Start_Page(3);                // 1: circle of radius 10 at (50, 40)
    t.ed.Circle().X = 50, t.ed.Circle().Y = 40, t.ed.Circle().Radius_Red = t.ed.Circle().Radius_Blue = 10;
    ASSERT_EQ(t.ed.Register(), "");
    t.Add_Points({{80, 50}});  // 2: legend box (79, 8) - (83, 32)
    t.f.Fig_Point[0].Legend_X = 80, t.f.Fig_Point[0].Legend_Y = 20;
    t.ed.Start_Page(0);  // 3: "ab" at (20, 40): box 10..30 x 34..46
    t.ed.Text().Text = "ab";
    t.ed.Text().X_List = "20", t.ed.Text().Y_List = "40";
    ASSERT_EQ(t.ed.Register(), "");
    t.ed.Start_Page(7);
    // The hit test looks only at figures marked as drawn. No drawing runs here, so the marks are
    // set by hand.
    for (int32_t i = 0; i < t.c.Fig_Num; ++i) t.f.Fig_Index[std::size_t(i)].Drawn = -1;
    struct Case {
        Point_Data at;
        int32_t found;
    };
    // Lines and outlines are hit at under 5 pixels from either side: 14.9 is 4.9 from the line at
    // Y 10, and 15 is out. The circle reaches down to Y 50 and left to X 40, so 54.9 and 35.1 are
    // both 4.9 outside it. Text boxes have no such margin: X 9 misses the box that starts at 10.
    const Case table[] = {
        {{50, 14.9f}, 0}, {{50, 15}, -1}, {{50, 5.1f}, 0},                   // the line, from both sides
        {{50, 54.9f}, 1}, {{50, 55}, -1}, {{35.1f, 40}, 1}, {{50, 40}, -1},  // the circle's outline
        {{80, 50}, 2},    {{82, 20}, 2},                                     // a mark, the legend box (flag off)
        {{11, 35}, 3},    {{9, 40}, -1},  {{20, 47}, -1},                    // the text box
    };
    for (const Case& k : table)
        EXPECT_EQ(t.ed.Check_Figure_Location(k.at.X, k.at.Y), k.found) << k.at.X << "," << k.at.Y;
    // Not drawn by the last drawing: never found.
    t.f.Fig_Index[2].Drawn = 0;
    EXPECT_EQ(t.ed.Check_Figure_Location(82, 20), -1);
    // Selecting opens the circle for deforming on its tab.
    EXPECT_EQ(t.ed.Select_Figure_At(50, 50), 3);
    EXPECT_EQ(t.ed.Fig_Mode, 5);
    EXPECT_EQ(t.ed.Fig_Sub_Mode, 0);
    EXPECT_EQ(t.ed.Fig_Edit_Order, 1);
    EXPECT_TRUE(t.ed.Registered());
}

TEST(FigureHit, EllipsesTurnedTextsAndPictures) {
    Editor_Fixture t;
    t.ed.Start_Page(3);
    Fig_Circle_Info& e = t.ed.Circle();
    e.X = 50, e.Y = 30, e.Radius_Red = 30, e.Radius_Blue = 10;
    ASSERT_EQ(t.ed.Register(), "");
    t.ed.Start_Page(6);
    Fig_Image_Info& g = t.ed.Image();
    g.Picture = 1, g.X = 20, g.Y = 80, g.Size = 1000, g.Angle = 90;  // 5 wide, 10 high, turned: 10 wide
    t.ed.Fig_Sub_Mode = 1;
    ASSERT_EQ(t.ed.Register(), "");
    t.ed.Start_Page(7);
    for (int32_t i = 0; i < t.c.Fig_Num; ++i) t.f.Fig_Index[std::size_t(i)].Drawn = -1;
    // The ellipse ends at X 80 and at Y 40. Points 3 beyond those ends are hits, and the one 6
    // beyond is not.
    EXPECT_EQ(t.ed.Check_Figure_Location(83, 30), 0);
    EXPECT_EQ(t.ed.Check_Figure_Location(50, 43), 0);
    EXPECT_EQ(t.ed.Check_Figure_Location(50, 46), -1);
    EXPECT_EQ(t.ed.Check_Figure_Location(50, 30), -1);  // the inside is not the outline
    // Turned, the picture reaches 5 to each side of (20, 80) but only 2.5 up and down. (24, 81) is
    // inside and (21, 84) outside; without the turn it would be the other way round.
    EXPECT_EQ(t.ed.Check_Figure_Location(24, 81), 1);
    EXPECT_EQ(t.ed.Check_Figure_Location(21, 84), -1);
    // A text turned 90 degrees is found in its turned box only.
    t.ed.Start_Page(0);
    t.ed.Text().Text = "abcd";  // 40 x 12 at (60, 10)
    t.ed.Text().X_List = "60", t.ed.Text().Y_List = "10";
    t.ed.Text().Font.Angle = 90;
    ASSERT_EQ(t.ed.Register(), "");
    t.f.Fig_Index[2].Drawn = -1;
    // Turned, the text covers X 54 to 66 and Y -10 to 30. (60, 28) would miss the upright box, and
    // (78, 10) would be inside it.
    EXPECT_EQ(t.ed.Check_Figure_Location(60, 28), 2);
    EXPECT_EQ(t.ed.Check_Figure_Location(78, 10), -1);
}

TEST(FigureText, IndividualCharactersAndArrangement) {
    Editor_Fixture t;
    t.ed.Start_Page(0);
    t.ed.Text().Text = "ab cd";
    t.ed.Text().X_List = "50", t.ed.Text().Y_List = "20";
    t.ed.Set_Individual(true);
    EXPECT_EQ(t.ed.Text().Text, "abcd");
    // The space is dropped, and four characters of 10 pixels fill 30 to 70 around the old centre
    // 50. Their own centres are thus 35, 45, 55 and 65.
    EXPECT_EQ(t.ed.Text().X_List, "35\t45\t55\t65");
    EXPECT_EQ(t.ed.Text().Y_List, "20\t20\t20\t20");
    t.ed.Text().Text = "abcde";
    t.ed.Respace_Text();
    EXPECT_EQ(t.ed.Text().X_List, "35\t45\t55\t65\t75");
    t.ed.Text().X_List = "0\t7\t9\t30", t.ed.Text().Y_List = "0\t1\t2\t3";
    EXPECT_EQ(t.ed.Arrange_Characters(), "");
    // The first and last characters stay and the ones between are spread evenly: 30 over 3 gaps is
    // 10 each. The order of the characters is kept.
    EXPECT_EQ(t.ed.Text().X_List, "0\t10\t20\t30");
    EXPECT_EQ(t.ed.Text().Y_List, "0\t1\t2\t3");
    t.ed.Text().X_List = "0\t7", t.ed.Text().Y_List = "0\t1";
    EXPECT_EQ(t.ed.Arrange_Characters(), "");
    EXPECT_EQ(t.ed.Text().X_List, "0\t7");
    t.ed.Text().X_List = "4", t.ed.Text().Y_List = "4";
    EXPECT_EQ(t.ed.Arrange_Characters(), "二文字以上必要です。");
    t.ed.Text().X_List = "35\t45", t.ed.Text().Y_List = "20\t20";
    t.ed.Set_Individual(false);
    // Going back to a single text keeps the position of the first character.
    EXPECT_EQ(t.ed.Text().X_List, "35");
}

TEST(FigureTools, RectangleLoopAndImports) {
    Editor_Fixture t;
    Line_With(t, {{1, 2}, {5, 5}, {7, 9}}, 0);
    // Replaces the line by the box around its vertices, from (1, 2) to (7, 9). The inner vertex
    // (5, 5) is lost, and the first corner is repeated to close the outline.
    t.ed.Make_Rectangle();
    EXPECT_EQ(t.ed.Line().Point_Num, 5);
    EXPECT_TRUE(Same(std::vector<Point_Data>(t.ed.Fig_Edit_Points.begin(), t.ed.Fig_Edit_Points.begin() + 5),
                     {{1, 2}, {7, 2}, {7, 9}, {1, 9}, {1, 2}}));
    // The outline is already closed, yet the start vertex is added once more.
    t.ed.Make_Loop();
    EXPECT_EQ(t.ed.Line().Point_Num, 6);
    // "座標取り込み" twice keeps the second list; "点取り込み" twice appends.
    t.ed.Import_Points({{1, 1}, {2, 2}, {3, 3}});
    t.ed.Import_Points({{4, 4}, {5, 5}});
    EXPECT_EQ(t.ed.Line().Point_Num, 2);
    t.ed.Start_Page(5);
    t.ed.Import_Points({{1, 1}, {2, 2}});
    t.ed.Import_Points({{3, 3}});
    EXPECT_EQ(t.ed.Point().Point_Num, 3);
    // 3 + 32765 = 32768 is one more than the 16-bit Point_Num can hold. The import is refused as a
    // whole, so the 3 points stay.
    EXPECT_EQ(t.ed.Import_Points(std::vector<Point_Data>(32765)), "点の数が32767を超えるため取り込めません。");
    EXPECT_EQ(t.ed.Point().Point_Num, 3);
}

// ---- data file -----------------------------------------------------------------------------

TEST(FigureFile, EditedFiguresSurviveWriteReadWrite) {
    using namespace df_test;
    Data_File_Set s = Make_Set(false);
    Read_Setup rs(s.Map);
    // `f` and `c` refer into the data set itself, so what the editor registers is what gets
    // written. Both are emptied first, so the counts at the end come from this test alone.
    Figure_Lists& f = s.Output.Figures;
    Fig_Counts& c = s.Output.Map_Accessory.Fig_Counts;
    f = {};
    c = {};
    Draw_Context ctx{Program_Style_Presets};
    ctx.Map_View.View_Rect = {0, 0, 100, 60};
    ctx.Draw_Pictures.Info = {Picture_Info{40, 20}};
    Fixed_Metrics metrics;
    Figure_Editor_Env env(Program_Style_Presets);
    env.Figures = &f, env.Counts = &c, env.Ctx = &ctx, env.Metrics = &metrics;
    Figure_Editor ed(env);
    ed.Start_Page(0);
    ed.Text().Text = "注記\r\n二行";
    ASSERT_EQ(ed.Register(), "");
    for (int n : {4, 3, 5}) {
        ed.Start_Page(1);
        // 4/3, 5/3 and, further down, 0.1 have no exact binary value, so precision lost on reading
        // would make the second file differ from the first.
        ed.Fig_Edit_Points = Vertices(n, float(n) / 3);
        ed.Line().Point_Num = int16_t(n);
        ed.Line().Spline = -1;
        ASSERT_EQ(ed.Register(), "");
    }
    ed.Start_Page(5);
    ed.Fig_Edit_Points = Vertices(2, 0.1f);
    ed.Point().Point_Num = 2;
    ed.Point().Caption = "地点";
    ASSERT_EQ(ed.Register(), "");
    ed.Start_Page(6);
    ed.Image().Picture = 0;
    ed.Fig_Sub_Mode = 1;
    ASSERT_EQ(ed.Register(), "");
    // Position 1 holds the first line, behind the text, and that line has index 0 among the lines.
    // It is erased so that the file carries runs that have been moved.
    ed.Fig_Edit_Order = 1, ed.Fig_Edit_Index = 0;
    ed.Load_Figure(Fig_Kind_Line);
    ASSERT_TRUE(ed.Erase());
    ASSERT_EQ(Check_Figure_Lists(f, c), "");

    std::string first, second, e;
    ASSERT_TRUE(Build_DataFile_Bytes(s, first, e, Program_Style_Presets)) << e;
    Data_File_Set back;
    ObjectName_Index_Info index;
    std::string msg, map_path;
    ASSERT_TRUE(Read_DataFile_Bytes(first, msg, back, index, map_path, rs.env)) << msg;
    ASSERT_TRUE(Build_DataFile_Bytes(back, second, e, Program_Style_Presets)) << e;
    // The second file is built from what was read out of the first, so a figure field that is
    // written but read back differently shows up as a difference in the bytes.
    EXPECT_TRUE(Same_Bytes(first, second));
    const Fig_Counts& b = back.Output.Map_Accessory.Fig_Counts;
    // One text, two lines, the points and the picture are left. The lines have 3 and 5 vertices,
    // so the pool holds 8 and the second run starts at 3.
    EXPECT_EQ(b.Fig_Num, 5);
    EXPECT_EQ(b.Fig_Line_Point_Num, 8);
    EXPECT_EQ(back.Output.Figures.Fig_Line[1].First_Point, 3);
    EXPECT_EQ(back.Output.Figures.Fig_Text[0].Text, "注記\r\n二行");
    EXPECT_EQ(Check_Figure_Lists(back.Output.Figures, b), "");
}

}  // namespace
