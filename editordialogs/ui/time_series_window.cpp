// The time-series view of the object being edited: its dated facts listed,
// its events to step through and a preview of the object over all periods
// with its state at the display date on top.
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <cmath>

#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "editor/editor_host.h"
#include "editordialogs/time_series.h"
#include "editordialogs/ui/time_dialogs.h"
#include "mapdata/dates.h"
#include "mapdata/time_query.h"
#include "mapdata/ui/time_dialogs.h"

namespace {

// A dialog over one object's time series: the constructor loads the series, fills the lists and
// draws a first picture. Every change of date goes through Show_Date, which stores display_ and
// redraws; event steps reach it through Choose, while day steps and the date dialog call it
// directly. Zooming instead replaces view_ and calls Draw, so the date stays as it is. Each Draw
// starts with Fit, whose scale and offsets the click handling then uses to turn picture positions
// back into map positions.
class frmMED_Object_Time_Series : public QDialog {
public:
    frmMED_Object_Time_Series(Map_Data& map, int32_t number, QWidget* parent) : QDialog(parent), map_(map) {
        Set_Form(this, "frmMED_Object_Time_Series", QString::fromUtf8("編集中のオブジェクト"), 11400, 7200);
        // Loaded before any widget is made, because the lists, captions, event box and first view
        // below are all filled from series_.
        series_.Load(map_, number);
        // Builds one label with its list beneath. Each block takes 1170 units of height, so tops
        // 1200 apart leave a gap of 30: from top 60 the list ends at 1230 and the next label
        // starts at 1260. An empty caption falls back to the label's object name.
        auto list = [this](const char* label, const char* name, const std::vector<std::string>& rows, double top,
                           const std::string& caption = {}) {
            auto* l = Put<QLabel>(this, "", caption.empty() ? label : caption.c_str(), 120, top, 4200, 270);
            l->setObjectName(QString::fromUtf8(label));
            auto* w = Put<QListWidget>(this, name, nullptr, 120, top + 270, 4200, 900);
            for (const std::string& r : rows) w->addItem(Qs(r));
            return w;
        };
        list("Label1", "lstObjectName", series_.Name_Rows, 60, "オブジェクト名");
        list("Label2", "lstObjectCenterP", series_.Center_Rows, 1260, "代表点");
        list("Label6", "lstSuc", series_.Succession_Rows, 2460, "編入・継承");
        list("lblLineUse", "lstLCS", series_.Use_Rows, 3660, series_.Use_Caption);
        list("lblLineTime", "lstLineTime", series_.LineTime_Rows, 4860, series_.LineTime_Caption);
        framSet_ = Put<QGroupBox>(this, "framSet", "表示時期", 4440, 60, 6840, 1440);
        Put<QLabel>(framSet_, "Label5", "イベント", 120, 300, 900, 270);
        cboTime_ = Put_Combo(framSet_, "cboTime", false, {}, 1020, 270, 5700, 330);
        for (const Time_Series_Row& r : series_.Rows) cboTime_->addItem(Qs(r.Text));
        cboTime_->setMaxVisibleItems(15);
        // Adding the first item to an empty combo box selects it, so the selection is cleared
        // until Choose picks a row.
        cboTime_->setCurrentIndex(-1);
        auto* prev = Put_Button(framSet_, "cmdEvent[0]", "前のイベント", 120, 720, 1400, 375);
        auto* next = Put_Button(framSet_, "cmdEvent[1]", "次のイベント", 1560, 720, 1400, 375);
        auto* day_next = Put_Button(framSet_, "cmdNextDay[0]", "次の日", 3000, 720, 900, 375);
        auto* day_prev = Put_Button(framSet_, "cmdNextDay[1]", "前の日", 3940, 720, 900, 375);
        auto* time_set = Put_Button(framSet_, "cmdTimeSet", "時期設定", 4880, 720, 1200, 375);
        lblTime_ = Put<QLabel>(framSet_, "lblTime", "未設定", 120, 1110, 5000, 270);
        // An aggregated object without events keeps the frame enabled, so a date can still be set
        // through the dialog.
        framSet_->setEnabled(!series_.Rows.empty() || series_.Aggregated);
        picMap_ = Put<QLabel>(this, "picMap", nullptr, 4440, 1620, 6840, 4860);
        picMap_->setFrameShape(QFrame::Box);
        // A QLabel has no click signal, so mouse releases on the picture are taken in eventFilter.
        picMap_->installEventFilter(this);
        auto* expand = Put_Button(this, "cmdExpand", "拡大", 4440, 6600, 1000, 375);
        auto* shrink = Put_Button(this, "cmdScaleDown", "縮小", 5500, 6600, 1000, 375);
        auto* all = Put_Button(this, "cmdALL", "全体表示", 6560, 6600, 1200, 375);
        auto* back = Put_Button(this, "cmdCancel", "戻る", 10080, 6600, 1200, 375);
        view_ = series_.Extent;
        connect(cboTime_, &QComboBox::activated, this, [this](int row) { Choose(row); });
        // Both the date and the row are passed, since after a day step or the date dialog no row
        // is selected and the index is -1. A result outside the list leaves the date unchanged.
        connect(prev, &QPushButton::clicked, this,
                [this] { Choose(series_.Previous_Row(display_, cboTime_->currentIndex())); });
        connect(next, &QPushButton::clicked, this,
                [this] { Choose(series_.Next_Row(display_, cboTime_->currentIndex())); });
        // The step is copied into each lambda, so one button keeps 1 and the other -1 after the
        // loop has ended.
        for (auto [button, days] : {std::pair{day_next, 1}, std::pair{day_prev, -1}})
            connect(button, &QPushButton::clicked, this, [this, step = days] {
                // -1 means no date is set, and there is no day to count from.
                if (display_ == -1) return;
                Show_Date(Add_Days(display_, step));
                // The new date was not picked from the event list, so no event stays selected.
                // Setting the index in code does not emit activated, so Choose is not called.
                cboTime_->setCurrentIndex(-1);
            });
        connect(time_set, &QPushButton::clicked, this, [this] {
            click_mode_ = 0;
            // The dialog works on a copy; display_ itself changes only in Show_Date, together with
            // the label and picture.
            int32_t d = display_;
            Set_Date_by_Dialog(d);
            // A date taken away leaves the whole object alone in the picture.
            Show_Date(d, d != -1);
            cboTime_->setCurrentIndex(-1);
        });
        connect(expand, &QPushButton::clicked, this, [this] { click_mode_ = 3; });
        connect(shrink, &QPushButton::clicked, this, [this] { click_mode_ = 4; });
        connect(all, &QPushButton::clicked, this, [this] {
            click_mode_ = 0;
            view_ = series_.Extent;
            Draw();
        });
        connect(back, &QPushButton::clicked, this, &QDialog::reject);
        // Comes last because drawing needs picMap_, view_ and the labels. Choose draws through
        // Show_Date; without events the picture is drawn directly.
        if (!series_.Rows.empty()) Choose(0);
        else Draw();
    }

    int32_t Display_Time() const { return display_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == picMap_ && event->type() == QEvent::MouseButtonRelease) {
            auto* e = static_cast<QMouseEvent*>(event);
            // The right button ends zooming. Otherwise the mode stays on after a click, so
            // repeated clicks go on zooming.
            if (e->button() == Qt::RightButton) {
                click_mode_ = 0;
            } else if (click_mode_ == 3 || click_mode_ == 4) {
                // The inverse of At, using the scale and offsets of the last Draw. With scale 1.8,
                // offset 110 and X1 = 0, a click at x = 200 gives map x = 90 / 1.8 = 50.
                const Point_Data p{float((e->position().x() - offset_x_) / scale_ + view_.X1),
                                   float((e->position().y() - offset_y_) / scale_ + view_.Y1)};
                // Visible is passed rather than view_, as the picture also shows the margins
                // around view_. It is evaluated before view_ is replaced, so it still matches the
                // picture clicked on.
                view_ = Time_Series_Zoom(series_.Extent, Visible(), p, click_mode_ == 3);
                Draw();
            }
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }

private:
    void Choose(int row) {
        // Ends zooming even when the row is then rejected.
        click_mode_ = 0;
        if (row < 0 || size_t(row) >= series_.Rows.size()) return;
        cboTime_->setCurrentIndex(row);
        Show_Date(series_.Rows[size_t(row)].Date);
    }
    void Show_Date(int32_t d, bool with_state = true) {
        display_ = d;
        lblTime_->setText(Qs("表示時期:" + Get_Date_String(d)));
        Draw(with_state);
    }
    // The map rectangle the picture shows.
    Rect_Data Visible() const {
        return Rect_Data{view_.X1 - float(offset_x_ / scale_), view_.Y1 - float(offset_y_ / scale_),
                         view_.X1 + float((picMap_->width() - offset_x_) / scale_),
                         view_.Y1 + float((picMap_->height() - offset_y_) / scale_)};
    }
    // Fits the requested rectangle into the picture with margins of 5 percent.
    void Fit() {
        // The smaller of the two scales keeps the proportions, and the spare room on the other
        // axis is halved to centre the view. A 100 x 100 view in a 400 x 200 picture gets scale
        // min(3.6, 1.8) = 1.8, offset_x_ 20 + 90 = 110 and offset_y_ 10.
        const double w = picMap_->width() * 0.9, h = picMap_->height() * 0.9;
        // A single point or a straight horizontal or vertical line has no extent on some axis; the
        // lower bound avoids dividing by zero and lets the other axis set the scale.
        const double rw = std::max(1e-9, double(view_.X2 - view_.X1)), rh = std::max(1e-9, double(view_.Y2 - view_.Y1));
        scale_ = std::min(w / rw, h / rh);
        offset_x_ = picMap_->width() * 0.05 + (w - rw * scale_) / 2;
        offset_y_ = picMap_->height() * 0.05 + (h - rh * scale_) / 2;
    }
    QPointF At(Point_Data p) const { return {(p.X - view_.X1) * scale_ + offset_x_, (p.Y - view_.Y1) * scale_ + offset_y_}; }
    void Draw_Line(QPainter& g, int32_t line, bool high) const {
        // Line numbers outside the map are skipped, as they would index past Line_Data.
        if (line < 0 || line >= map_.Current_Map_Info.Line_Num) return;
        const Map_Line& l = map_.Line_Data[size_t(line)];
        // A pen of width 0 is one pixel wide in Qt.
        g.setPen(QPen(high ? QColor(255, 0, 0) : QColor(0, 0, 0), high ? 2 : 0));
        for (int32_t i = 0; i + 1 < l.Point_Num; ++i) g.drawLine(At(l.Points[size_t(i)]), At(l.Points[size_t(i) + 1]));
    }
    void Draw_Point(QPainter& g, float x, float y, int radius, QColor fill, int outline, const std::string& name) {
        // Only the centre is transformed; radius and outline are in pixels, so marks keep their
        // size at any zoom.
        const QPointF c = At(Point_Data{x, y});
        g.setPen(QPen(Qt::black, outline));
        g.setBrush(fill);
        g.drawEllipse(c, radius, radius);
        if (name.empty()) return;
        const QString t = Qs(name);
        const QFontMetrics fm(g.font());
        // drawText takes the baseline, so adding the ascent puts the name just below the circle,
        // centred on it.
        g.drawText(QPointF(c.x() - fm.horizontalAdvance(t) / 2.0, c.y() + radius + fm.ascent()), t);
    }
    // The whole object, then (with_state) its state at the display date.
    void Draw(bool with_state = true) {
        Fit();
        QImage image(picMap_->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter g(&image);
        g.setRenderHint(QPainter::Antialiasing);
        const Map_Object& o = map_.Edit_Object;
        std::vector<Object_Line_Item> lines;
        // An aggregated object's lines come from the query with no date given; otherwise the
        // object's own elements and centre points are drawn whatever their periods.
        if (series_.Aggregated) {
            const int32_t n = Get_Object_Lines_at_Time(map_, -1, -1, lines, false);
            for (int32_t i = 0; i < n; ++i) Draw_Line(g, lines[size_t(i)].Line, false);
        } else {
            for (int32_t e = 0; e < o.Element_Num; ++e) Draw_Line(g, o.Element[size_t(e)].Number, false);
            for (int32_t i = 0; i < o.Center_Num; ++i)
                Draw_Point(g, o.Center[size_t(i)].X, o.Center[size_t(i)].Y, 2, QColor(0, 255, 0), 2, {});
        }
        if (with_state) Draw_State(g);
        // Painting must be finished before the image is converted to a pixmap.
        g.end();
        picMap_->setPixmap(QPixmap::fromImage(image));
    }
    void Draw_State(QPainter& g) {
        const Map_Object& o = map_.Edit_Object;
        std::vector<Object_Line_Item> lines;
        QFont font = g.font();
        // Set before any name is drawn, because Draw_Point measures the text with the painter's
        // current font.
        font.setPixelSize(12);
        g.setFont(font);
        std::string n1, n2, full;
        // Related objects come first, so the edited object's red lines and centre lie over them.
        // Those without a centre point at the display date are left out.
        for (int32_t r : series_.Related) {
            float x = 0, y = 0;
            if (r < 0 || r >= map_.Current_Map_Info.Object_Num || !Get_CenterPoint_at_Time(map_, r, display_, x, y))
                continue;
            Get_Object_Name_at_Time(map_, r, display_, n1, n2, full);
            Draw_Point(g, x, y, 3, QColor(0, 255, 0), 1, full);
        }
        const int32_t n = Get_Object_Lines_at_Time(map_, -1, display_, lines, false);
        for (int32_t i = 0; i < n; ++i) Draw_Line(g, lines[size_t(i)].Line, true);
        for (int32_t i = 0; i < o.Center_Num; ++i) {
            const CenterPoint_Time& c = o.Center[size_t(i)];
            // Only the first centre point valid at the display date is marked and named.
            if (!Check_Time_in_Span(c.Start, c.End, display_)) continue;
            Get_Object_Name_at_Time(map_, -1, display_, n1, n2, full);
            Draw_Point(g, c.X, c.Y, 4, QColor(255, 0, 0), 1, full);
            break;
        }
    }

    Map_Data& map_;
    Object_Time_Series series_;
    QGroupBox* framSet_;
    QComboBox* cboTime_;
    QLabel* lblTime_;
    QLabel* picMap_;
    // The rectangle asked for; the picture shows more around it, see Visible.
    Rect_Data view_;
    // Recomputed by Fit at each Draw; between a change of view_ and the next Draw they do not
    // match it.
    double scale_ = 1, offset_x_ = 0, offset_y_ = 0;
    // The date on show, -1 while none is set.
    int32_t display_ = -1;
    // What a click on the picture does: 0 nothing, 3 enlarge, 4 shrink.
    int click_mode_ = 0;
};

}  // namespace

void Show_Object_Time_Series(Map_Editor_Host& host, int32_t number) {
    Show_Object_Time_Series(host.Edited_Map(), number, host.Editor_Window());
}

// The dialog keeps a reference to the map, which must outlive the modal run.
void Show_Object_Time_Series(Map_Data& map, int32_t number, QWidget* parent) {
    frmMED_Object_Time_Series d(map, number, parent);
    Leave_Placement_To_System(d);
    Run_Modal(d);
}
