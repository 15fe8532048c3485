// The progress display of the converter programs: a bar that moves in
// steps of ten percent and a caption label beside it.  The window gives
// the painting (Progress_View); the arithmetic is here, so that tests
// count the updates without a window.
#pragma once

#include <cstdint>
#include <string>

// What the bar holds: the task's total (the bar's Tag), the range 0 .. 100
// and the percentage shown.
struct Progress_Bar_State {
    int64_t Total = 0;  // 0 while no task with a total runs
    int32_t Max = 100;
    int32_t Min = 0;
    int32_t Value = 0;
    bool Bar_Visible = false;
    bool Caption_Visible = false;
    std::string Caption;
};

// The window's side: shows the state at once (repaints the bar and the
// label); Let_Repaint lets pending window events run.
class Progress_View {
public:
    virtual ~Progress_View() = default;
    virtual void Show_State(const Progress_Bar_State& state) = 0;
    virtual void Let_Repaint() {}
};

struct Progress_Display {
    Progress_Bar_State State;
    Progress_View* View = nullptr;  // none: the state only
    int32_t Updates = 0;            // how often the bar was repainted
};

// Shows the caption and prepares the bar for the total (a total of 0
// hides the bar).
void Show_Progress(Progress_Display& p, int64_t total, const std::string& caption);
// Total kept, range 0 .. 100, value 0, bar shown.
void Init_ProgressBar(Progress_Display& p, int64_t total);
// Moves the bar when the position reaches a new multiple of ten percent of
// the total (never past Max); nothing without a total.
void Set_Progress_Value(Progress_Display& p, int64_t position);
// Hides bar and caption and lets the window repaint.
void Hide_Progress(Progress_Display& p);
