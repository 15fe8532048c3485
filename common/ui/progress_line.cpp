/*
 * Turns a run's reports into a caption with a bar or a written count, then gives the window a
 * chance to react. Start fixes the caption and the maximum that later Set_Value calls are measured
 * against, so it comes first. A report updates the widgets before it reaches Let, which carries
 * out the pump the style names for it. One clock, restarted by these pumps, spaces out those of
 * the counts.
 */
#include "common/ui/progress_line.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "common/ui/form_builder.h"

Progress_Line::Progress_Line(QLabel* caption, QProgressBar* bar, const Style& style, QObject* owner)
    : QObject(owner), caption_(caption), bar_(bar), style_(style) {
    // Set_Value may read the clock before any pump has restarted it, and elapsed() means nothing
    // on a timer that was never started.
    clock_.start();
}

Progress_Line::Style Progress_Line::Counting(Pump each) {
    Style s;
    s.Busy_Without_Maximum = false;
    s.Events.Start = s.Events.Value = each;
    return s;
}

Progress_Line* Progress_Line::Put(QWidget* parent, const char* name, Layout layout, double left, double top,
                                  double width, double height, const Style& style) {
    auto* frame = new QWidget(parent);
    frame->setObjectName(name);
    QBoxLayout* box = layout == Layout::Beside ? static_cast<QBoxLayout*>(new QHBoxLayout(frame))
                                               : static_cast<QBoxLayout*>(new QVBoxLayout(frame));
    box->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(frame);
    auto* bar = new QProgressBar(frame);
    bar->setTextVisible(false);
    box->addWidget(caption);
    if (layout == Layout::Beside) {
        box->addWidget(bar, 1);
    } else {
        box->setSpacing(1);
        bar->setMaximumHeight(10);
        box->addWidget(bar);
    }
    frame->hide();
    Place_Twips(frame, left, top, width, height);
    auto* line = new Progress_Line(caption, bar, style, frame);
    // From here on, showing, hiding and repainting act on the frame as a whole instead of on the
    // caption and the bar.
    line->frame_ = frame;
    return line;
}

void Progress_Line::Start(const std::string& caption, int64_t maximum) {
    if (style_.Shown == Count::Bar) {
        caption_->setText(Qs(caption));
        if (bar_) {
            const int64_t least = style_.Busy_Without_Maximum ? 0 : 1;
            // The bar's range is an int, so the maximum is clamped: 0 stays 0 or becomes 1 by the
            // style, and 5000000000 becomes 2147483647.
            bar_->setRange(0, int(std::clamp<int64_t>(maximum, least, std::numeric_limits<int32_t>::max())));
            bar_->setValue(0);
        }
    } else {
        text_ = Qs(caption);
        // Show_Count divides by the maximum when it writes a percentage, so 0 or less becomes 1.
        maximum_ = style_.Shown == Count::Percent && maximum <= 0 ? 1 : maximum;
        Show_Count(0);
    }
    Let(style_.Events.Start);
}

void Progress_Line::Set_Value(int64_t value) {
    if (style_.Shown == Count::Bar) {
        if (bar_) bar_->setValue(int(std::clamp<int64_t>(value, 0, bar_->maximum())));
    } else {
        Show_Count(value);
    }
    // The widget already holds the new count; inside the interval just the pump is left out.
    if (style_.Events.Value_Every_ms > 0 && clock_.elapsed() < style_.Events.Value_Every_ms) return;
    Let(style_.Events.Value);
}

void Progress_Line::Set_Visible(bool visible) {
    if (frame_) {
        frame_->setVisible(visible);
    } else {
        caption_->setVisible(visible);
        if (bar_) bar_->setVisible(visible);
    }
    Let(visible ? style_.Events.Show : style_.Events.Hide);
}

void Progress_Line::Set_Events(const Pumps& events) {
    style_.Events = events;
    clock_.restart();
}

void Progress_Line::Show_Count(int64_t value) {
    if (style_.Shown == Count::Percent) {
        // Whole division rounds down: 3 of 8 shows 37%.
        caption_->setText(text_ + QString(" %1%").arg(int(100 * value / maximum_)));
        return;
    }
    caption_->setText(QString("%1 %2/%3").arg(text_).arg(value).arg(maximum_));
    caption_->adjustSize();
    caption_->show();
    caption_->raise();
}

void Progress_Line::Let(Pump pump) {
    switch (pump) {
    case Pump::Nothing: return;
    case Pump::Repaint:
        (frame_ ? frame_ : static_cast<QWidget*>(caption_))->repaint();
        if (bar_ && !frame_) bar_->repaint();
        break;
    case Pump::Without_Input: QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); break;
    case Pump::All: QCoreApplication::processEvents(QEventLoop::AllEvents); break;
    }
    // Pump::Nothing returned above, so the interval runs from the last pump that did something.
    clock_.restart();
}
