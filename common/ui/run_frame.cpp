/*
 * Carries out an import with its window out of use and puts the window back afterwards.
 * Run_Disabled swaps the lines' pumps for those of the run, disables the window or all of it but
 * the stop button, and calls the run. It then undoes these steps before it turns the result and
 * the reason into the outcome and shows a failure.
 */
#include "common/ui/run_frame.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QWidget>
#include <vector>

#include "common/ui/message_box.h"
#include "common/ui/progress_line.h"
#include "common/ui/wait_cursor.h"

namespace {

// What the lines let happen while a run works: the user's input too when
// the window offers a stop.
constexpr Progress_Line::Pumps Run_Pumps(Progress_Line::Pump pump) { return {pump, pump, pump, pump, 50}; }

// Disables every widget of `parent` but `keep` and the widgets that hold
// it; those disabled are added to `disabled`.
void Disable_All_But(QWidget* parent, const QWidget* keep, std::vector<QWidget*>& disabled) {
    for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == keep || w->isWindow()) continue;
        if (w->isAncestorOf(keep)) {
            // Disabling a holder of `keep` would disable `keep` with it, so its other children are
            // disabled one by one.
            Disable_All_But(w, keep, disabled);
        } else if (!w->testAttribute(Qt::WA_Disabled)) {
            w->setEnabled(false);
            // A widget that was disabled before the run is not recorded, and so stays disabled
            // after it.
            disabled.push_back(w);
        }
    }
}

}  // namespace

Import_Outcome Run_Disabled(QWidget& window, std::initializer_list<Progress_Line*> lines, const Frame_Run& run,
                            const Run_Frame_Options& options) {
    std::vector<Progress_Line::Pumps> own;
    const Progress_Line::Pump pump = options.Stop ? Progress_Line::Pump::All : Progress_Line::Pump::Without_Input;
    for (Progress_Line* line : lines) {
        own.push_back(line->Events());
        line->Set_Events(Run_Pumps(pump));
    }
    Progress_Line* first = lines.size() > 0 ? *lines.begin() : nullptr;
    std::vector<QWidget*> disabled;
    if (options.Stop) {
        // A stop left over from an earlier run would end this one at its first question.
        if (first) first->Ask_Stop(false);
        Disable_All_But(&window, options.Stop, disabled);
    } else {
        window.setEnabled(false);
    }
    Wait_Cursor busy;
    Import_Outcome outcome;
    outcome.Result = run(first, outcome.Reason) ? Import_Result::Done : Import_Result::Failed;
    busy.End();
    window.setEnabled(true);
    for (QWidget* w : disabled) w->setEnabled(true);
    std::size_t k = 0;
    for (Progress_Line* line : lines) {
        // `own` follows the order of `lines`. The pumps go back before the line is hidden, so
        // hiding uses the line's own Hide pump.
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
