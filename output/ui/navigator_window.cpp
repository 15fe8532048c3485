/*
 * Draws a small picture of a map and lets the user pick the part to show with a red box over it.
 * Draw_Picture fits view_ to the map and then runs a drawing callback; SetSphereScreen and
 * MapeditorWindow are two such callbacks, one led by the layers, the other by the map alone. Begin
 * converts with view_, so a picture must have been drawn before the window opens. Dragging, the
 * arrows and the reset button change only Box and end in Show_Box, and the caller's view is
 * written when OK is pressed.
 */
#include "output/ui/navigator_window.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "attrdata/layer_rows.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/placement.h"
#include "draw/canvas.h"
#include "draw/line_pattern.h"
#include "mapdata/time_query.h"
#include "styles/style_presets.h"

frmSphere::frmSphere(QWidget* parent) : QDialog(parent) {
    Set_Form(this, "frmSphere", QString::fromUtf8("表示範囲の設定"), 5700, 3600);
    picScr = Put<QLabel>(this, "picScr", nullptr, 120, 120, 4335, 3015);
    picScr->installEventFilter(this);
    // A child of the picture label, so Box's pixel values serve unchanged as its geometry.
    BoxP = new QWidget(picScr);
    BoxP->setObjectName("BoxP");
    // Mouse events over the box go to picScr beneath it, so the event filter gets them in the
    // picture's own coordinates.
    BoxP->setAttribute(Qt::WA_TransparentForMouseEvents);
    BoxP->setStyleSheet("border: 1px solid red; background: transparent");
    // The index is also the direction code given to Navigator_Arrow: 0 up, 1 left, 2 right, 3
    // down. Captions and places must keep that order.
    const char* arrows[4] = {"↑", "←", "→", "↓"};
    const double places[4][2] = {{4935, 120}, {4575, 480}, {5175, 480}, {4935, 840}};
    for (int i = 0; i < 4; ++i) {
        cmdArrow[size_t(i)] = Put<QPushButton>(this, Indexed("cmdArrow", i), QString::fromUtf8(arrows[i]), places[i][0],
                                               places[i][1], 360, 360);
        // Without this a focused arrow would take Enter for itself instead of leaving it to the
        // default button OK.
        cmdArrow[size_t(i)]->setAutoDefault(false);
        connect(cmdArrow[size_t(i)], &QPushButton::clicked, this, [this, i] {
            Navigator_Arrow(Box, i, picScr->width(), picScr->height());
            Show_Box();
        });
    }
    auto button = [&](const char* name, const char* caption, double top) {
        auto* b = Put<QPushButton>(this, name, QString::fromUtf8(caption), 4575, top, 1000, 360);
        b->setAutoDefault(false);
        return b;
    };
    Command3 = button("Command3", "全面表示", 1560);
    Command1 = button("Command1", "OK", 2280);
    Command2 = button("Command2", "ｷｬﾝｾﾙ", 2760);
    Command1->setDefault(true);
    connect(Command3, &QPushButton::clicked, this, [this] {
        Box = view_.Box_of(view_.View().Map_Extent);
        Show_Box();
    });
    connect(Command1, &QPushButton::clicked, this, [this] {
        // target_ is null until Begin has run; OK then only closes the window.
        if (target_) target_->View_Rect = view_.Rect_of(Box);
        done(Accepted);
    });
    connect(Command2, &QPushButton::clicked, this, [this] { done(Rejected); });
}

// Escape and the title bar's close button arrive here and take the same path as the cancel button.
// That button's handler calls done() directly, because calling reject() there would recurse.
void frmSphere::reject() { Command2->click(); }

// The view is fitted first because the callback converts map points with it, and picture_ is
// replaced before the callback since Mark_Point writes into it. The inner block ends the painter
// before the image is copied to the label.
void frmSphere::Draw_Picture(const Screen_View& map_view, const std::function<void(Draw_Canvas&)>& draw) {
    view_.Fit(map_view, picScr->width(), picScr->height());
    fitted_ = true;
    picture_ = QImage(picScr->size(), QImage::Format_RGB32);
    picture_.fill(Qt::white);
    {
        QPainter p(&picture_);
        Draw_Context ctx{Program_Style_Presets};
        ctx.Map_View = view_.View();
        Draw_Canvas dc(p, ctx);
        draw(dc);
    }
    picScr->setPixmap(QPixmap::fromImage(picture_));
}

// The line queries fill the shared list and return how many entries count, which is what
// draw_lines takes. Group dummies of all layers come first, then each layer's own dummies and
// rows.
void frmSphere::SetSphereScreen(const Attribute_Data& ad, const Map_Data& map, const Screen_View& map_view) {
    Draw_Picture(map_view, [&](Draw_Canvas& dc) {
        // One flag per map line, shared by all layers, so a border used by several objects is
        // drawn once. The max guards against a negative count turning into a huge size.
        std::vector<bool> drawn(size_t(std::max(0, map.Current_Map_Info.Line_Num)), false);
        std::vector<Object_Line_Item> list;
        std::vector<Device_Point> pts;
        auto draw_lines = [&](int32_t n) {
            for (int32_t k = 0; k < n; ++k) {
                const int32_t l = list[size_t(k)].Line;
                if (l < 0 || size_t(l) >= drawn.size() || drawn[size_t(l)]) continue;
                drawn[size_t(l)] = true;
                const Map_Line& line = map.Line_Data[size_t(l)];
                pts = view_.Picture_Points(line.Points.data(),
                                           std::clamp(line.Point_Num, 0, static_cast<int32_t>(line.Points.size())));
                if (pts.size() > 1)
                    Draw_Pattern_Line(pts.data(), int(pts.size()), Context_Styles(dc.Context()).Default_Line_Pattern,
                                      dc, 2);
            }
        };
        const int32_t objects = map.Current_Map_Info.Object_Num;
        for (int32_t L = 0; L < ad.Data_Info.Layer_Num; ++L) {
            const Layer_Data& ly = ad.Layers[size_t(L)];
            for (size_t g = 0; g < ly.Dummy_Group.size(); ++g) {
                // The position in Dummy_Group is an object kind: a set flag draws every map object
                // of that kind that exists at the layer's date.
                if (!ly.Dummy_Group[g]) continue;
                for (int32_t o = 0; o < objects; ++o)
                    if (map.Object_Data[size_t(o)].Kind == int32_t(g) && Check_Object_Exist_at_Time(map, o, ly.Date))
                        draw_lines(Get_Object_Lines_at_Time(map, o, ly.Date, list, false));
            }
        }
        for (int32_t L = 0; L < ad.Data_Info.Layer_Num; ++L) {
            const Layer_Data& ly = ad.Layers[size_t(L)];
            for (int32_t d = 0; d < ly.Dummy_Num && size_t(d) < ly.Dummy_Objects.size(); ++d) {
                const int32_t o = ly.Dummy_Objects[size_t(d)].Object_Number;
                if (o >= 0 && o < objects) draw_lines(Get_Object_Lines_at_Time(map, o, ly.Date, list, false));
            }
            // Layers with a Shape above Layer_Area get neither row lines nor row points here, but
            // their dummy objects are already drawn.
            if (ly.Shape > Layer_Area) continue;
            for (int32_t i = 0; i < ly.Object_Num; ++i) {
                // Synthetic rows draw their members' lines, never a map object
                // of their own number.
                draw_lines(Get_LayerObject_Lines(ad, map, list, i, L));
                float x = 0, y = 0;
                if (Get_LayerObject_Point(ad, map, x, y, i, L)) Mark_Point(x, y);
            }
        }
    });
}

// Sets the pixel in the image itself, past the canvas, so it has to run inside a Draw_Picture
// callback to reach the label. Points outside the picture are dropped.
void frmSphere::Mark_Point(float x, float y) {
    const int32_t px = view_.SphereX(x), py = view_.SphereY(y);
    if (picture_.rect().contains(px, py)) picture_.setPixel(px, py, qRgb(255, 0, 255));
}

void frmSphere::MapeditorWindow(const Map_Data& map, const Screen_View& map_view) {
    // Mesh lines and mesh objects stay out: on a mesh map they would cover
    // the picture with the grid.
    Draw_Picture(map_view, [&](Draw_Canvas& dc) {
        // Each loop limit is the smaller of the recorded count and the stored elements, so a count
        // that runs ahead of its vector cannot index past the end.
        const int32_t kinds = std::min(map.Current_Map_Info.LineKind_Num, int32_t(map.LineKind_Data.size()));
        for (int32_t l = 0; l < std::min(map.Current_Map_Info.Line_Num, int32_t(map.Line_Data.size())); ++l) {
            const Map_Line& line = map.Line_Data[size_t(l)];
            // A line without a kind gets -1 and is still drawn. With 5 kinds, a line whose first
            // kind is 3 is left out only when LineKind_Data[3].Mesh is not -1.
            const int32_t k = line.Kind_Num > 0 && !line.Kind.empty() ? line.Kind[0].Kind : -1;
            if (k >= 0 && k < kinds && map.LineKind_Data[size_t(k)].Mesh != -1) continue;
            const std::vector<Device_Point> pts = view_.Picture_Points(
                line.Points.data(), std::clamp(line.Point_Num, 0, static_cast<int32_t>(line.Points.size())));
            if (pts.size() > 1)
                Draw_Pattern_Line(pts.data(), int(pts.size()), Context_Styles(dc.Context()).Default_Line_Pattern, dc,
                                  2);
        }
        const int32_t groups = std::min(map.Current_Map_Info.ObjectKind_Num, int32_t(map.ObjectKind_Data.size()));
        for (int32_t o = 0; o < std::min(map.Current_Map_Info.Object_Num, int32_t(map.Object_Data.size())); ++o) {
            const Map_Object& ob = map.Object_Data[size_t(o)];
            if (ob.Kind >= 0 && ob.Kind < groups && map.ObjectKind_Data[size_t(ob.Kind)].Mesh != -1) continue;
            if (ob.Center_Num > 0 && !ob.Center.empty()) Mark_Point(ob.Center[0].X, ob.Center[0].Y);
        }
    });
}

// Keeps a pointer to the caller's view, which must therefore stay alive until the window closes.
void frmSphere::Begin(Screen_View& map_view) {
    target_ = &map_view;
    Box = view_.Box_of(map_view.View_Rect);
    Show_Box();
}

// The outline is at least one pixel wide and high, so a tiny range stays visible; Box itself keeps
// its true size.
void frmSphere::Show_Box() { BoxP->setGeometry(Box.Left, Box.Top, std::max(1, Box.Width), std::max(1, Box.Height)); }

bool frmSphere::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picScr && dynamic_cast<QMouseEvent*>(event)) {
        auto* m = static_cast<QMouseEvent*>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            drag_.Press(Box, m->position().toPoint().x(), m->position().toPoint().y());
            Show_Box();
            return true;
        case QEvent::MouseMove:
            // The last argument is true only while the left button alone is held; with a second
            // button down it is false.
            drag_.Move(Box, m->position().toPoint().x(), m->position().toPoint().y(), m->buttons() == Qt::LeftButton);
            Show_Box();
            return true;
        case QEvent::MouseButtonRelease: drag_.Release(); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Never deleted, so no widget is destroyed after the application object at program end.
frmSphere& Navigator_Window() {
    static frmSphere* window = new frmSphere;
    return *window;
}

bool Show_Navigator(QWidget* owner, frmSphere& nav, Screen_View& map_view) {
    (void)owner;  // one window for every caller, placed at the cursor
    Form_Position_at_Cursor(&nav, 0);
    nav.Begin(map_view);
    return Run_Modal(nav) == QDialog::Accepted;
}
