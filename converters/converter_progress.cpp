#include "converters/converter_progress.h"

namespace {
void Paint(Progress_Display& p) {
    ++p.Updates;
    if (p.View) p.View->Show_State(p.State);
}
}  // namespace

void Show_Progress(Progress_Display& p, int64_t total, const std::string& caption) {
    p.State.Caption = caption;
    p.State.Caption_Visible = true;
    if (total <= 0) {
        // No total for this task: a later position moves nothing.
        p.State.Total = 0;
        p.State.Bar_Visible = false;
    } else {
        Init_ProgressBar(p, total);
    }
    Paint(p);
}

void Init_ProgressBar(Progress_Display& p, int64_t total) {
    p.State.Total = total;
    p.State.Max = 100;
    p.State.Min = 0;
    p.State.Value = 0;
    p.State.Bar_Visible = true;
}

void Set_Progress_Value(Progress_Display& p, int64_t position) {
    // Without a total (an empty file) there is no percentage to show.
    if (p.State.Total <= 0) return;
    int64_t percent = position * 100 / p.State.Total;
    if (percent / 10 <= p.State.Value / 10) return;
    if (percent > p.State.Max) percent = p.State.Max;
    p.State.Value = static_cast<int32_t>(percent);
    Paint(p);
}

void Hide_Progress(Progress_Display& p) {
    p.State.Bar_Visible = false;
    p.State.Caption_Visible = false;
    Paint(p);
    if (p.View) p.View->Let_Repaint();
}
