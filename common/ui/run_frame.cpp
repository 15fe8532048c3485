#include "common/ui/run_frame.h"

#include <QGuiApplication>
#include <QWidget>
#include <vector>

#include "common/ui/message_box.h"
#include "common/ui/progress_line.h"
#include "common/ui/wait_cursor.h"

namespace {

// What the lines let happen while a run works.
constexpr Progress_Line::Pumps Run_Pumps{Progress_Line::Pump::Without_Input, Progress_Line::Pump::Without_Input,
                                         Progress_Line::Pump::Without_Input, Progress_Line::Pump::Without_Input, 50};

}  // namespace

Import_Outcome Run_Disabled(QWidget& window, std::initializer_list<Progress_Line*> lines, const Frame_Run& run,
                            const Run_Frame_Options& options) {
    std::vector<Progress_Line::Pumps> own;
    for (Progress_Line* line : lines) {
        own.push_back(line->Events());
        line->Set_Events(Run_Pumps);
    }
    window.setEnabled(false);
    Wait_Cursor busy;
    Import_Outcome outcome;
    ProgressLabel* first = lines.size() > 0 ? *lines.begin() : nullptr;
    outcome.Result = run(first, outcome.Reason) ? Import_Result::Done : Import_Result::Failed;
    busy.End();
    window.setEnabled(true);
    std::size_t k = 0;
    for (Progress_Line* line : lines) {
        line->Set_Events(own[k++]);
        if (options.Hide_Lines) line->Set_Visible(false);
    }
    if (options.Ended) options.Ended();
    if (outcome.Result == Import_Result::Failed && options.Stopped && *options.Stopped) {
        outcome.Result = Import_Result::Declined;
        outcome.Reason.clear();
    } else if (outcome.Result == Import_Result::Failed) {
        if (outcome.Reason.empty() && options.No_Reason_Text) outcome.Reason = options.No_Reason_Text;
        if (!outcome.Reason.empty()) MsgBox(outcome.Reason, Box_Buttons::OK, Box_Icon::Exclamation);
    } else {
        outcome.Reason.clear();
    }
    return outcome;
}
