// The progress line of a window: the caption of a run's step and how far it
// got, as the computing code reports them through ProgressLabel
// (common/text_file.h).  The line shows in a caption label with a bar,
// either in a frame of its own (the bar beside or under the caption) or over
// a label and a bar that the window placed apart, or in the label alone
// with the count written after the caption.  Its style says how the count
// shows and what each report lets happen before it returns.  It answers the
// run's stop question (Run_Stop, common/run_stop.h): asked once its window's
// stop was pressed (Ask_Stop), which needs a style that lets the user's
// input happen at the counts (Pump::All).
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <cstdint>
#include <string>

#include "common/run_stop.h"
#include "common/text_file.h"  // ProgressLabel

class QLabel;
class QProgressBar;
class QWidget;

// What a report of a progress line lets happen: nothing, a repaint of the
// line, the window's events but the user's input, or every event (a button
// that stops the run, say).
enum class Progress_Pump { Nothing, Repaint, Without_Input, All };
struct Progress_Pumps {
    Progress_Pump Start = Progress_Pump::Nothing;
    Progress_Pump Value = Progress_Pump::Nothing;
    Progress_Pump Show = Progress_Pump::Nothing;
    Progress_Pump Hide = Progress_Pump::Nothing;
    int Value_Every_ms = 0;  // a count pumps at most this often (0: every count)
};
// How the count shows: in the bar, or after the caption as "読み込み中 40%" or
// as "読み込み中 4/10".  The label of the second kind fits itself to its text
// and comes to the front at every count, for it stands over a picture.
enum class Progress_Count { Bar, Percent, Of_Total };
struct Progress_Style {
    Progress_Count Shown = Progress_Count::Bar;
    // A maximum of 0 turns the bar busy; else the bar counts to 1 at least.
    bool Busy_Without_Maximum = true;
    Progress_Pumps Events;
};

class Progress_Line : public QObject, public ProgressLabel, public Run_Stop {
public:
    using Pump = Progress_Pump;
    using Pumps = Progress_Pumps;
    using Count = Progress_Count;
    using Style = Progress_Style;

    // A bar that counts to 1 at least, each start and count letting `each`
    // happen.
    static Style Counting(Pump each);
    // Where a line of its own lays its bar.
    enum class Layout { Beside, Under };

    // Over a caption label and a bar (null where the count shows as text)
    // that the window placed; Set_Visible shows and hides both.
    Progress_Line(QLabel* caption, QProgressBar* bar, const Style& style, QObject* owner = nullptr);
    // A line of its own: a frame named `name` at its place (twips) inside
    // the parent, hidden until a run shows it, holding the caption and a bar
    // without text; the frame owns the line.
    static Progress_Line* Put(QWidget* parent, const char* name, Layout layout, double left, double top, double width,
                              double height, const Style& style = {});

    void Start(const std::string& caption, int64_t maximum) override;
    void Set_Value(int64_t value) override;
    void Set_Visible(bool visible) override;
    bool Stop_Asked() const override { return stop_asked_; }
    // The window's stop: the run asks the line between its records and ends
    // when asked; a window clears it (false) before its next run.
    void Ask_Stop(bool asked = true) { stop_asked_ = asked; }

    // The line's own frame (null over a window's label and bar).
    QWidget* Frame() const { return frame_; }
    QLabel* Caption_Label() const { return caption_; }
    QProgressBar* Bar() const { return bar_; }
    const Pumps& Events() const { return style_.Events; }
    // What the reports let happen from now on (the run frame's while a run
    // works); the interval of the counts starts anew.
    void Set_Events(const Pumps& events);

private:
    void Show_Count(int64_t value);
    void Let(Pump pump);
    QWidget* frame_ = nullptr;
    QLabel* caption_;
    QProgressBar* bar_;
    Style style_;
    QString text_;  // the caption before a count written as text
    int64_t maximum_ = 0;
    bool stop_asked_ = false;
    QElapsedTimer clock_;
};
