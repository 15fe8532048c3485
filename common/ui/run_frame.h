// The run frame of the import windows: a run with its window disabled, so
// that nothing is pressed while it works, under the wait cursor, its
// progress lines letting the window repaint as it goes (at most every
// 50 ms; the user's input waits until the run ends); then the window is
// back and a failure is shown with its reason.  The run's import session
// (mapops/import_session.h) has put the map back as it was when it failed.
// A window that offers a stop keeps that one button pressable: the lines
// then let the user's input in, and the press reaches the run through the
// first line's stop (Run_Stop, common/run_stop.h).
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

class ProgressLabel;
class Progress_Line;
class QAbstractButton;
class QWidget;

// How an import ended: done (the window closes accepted), declined by the
// user (the window closed without one, or the run stopped at a question),
// or failed with its reason.
enum class Import_Result { Done, Declined, Failed };
struct Import_Outcome {
    Import_Result Result = Import_Result::Declined;
    std::string Reason;  // why it failed
    bool Done() const { return Result == Import_Result::Done; }
};

// The reason shown for a failure that came back without one.
inline constexpr const char* Import_Failed_Text = "読み込みに失敗しました。";

struct Run_Frame_Options {
    // Shown for a failure that came back without a reason; null: no box then.
    const char* No_Reason_Text = Import_Failed_Text;
    // The lines are hidden when the run ends (else the run hides them).
    bool Hide_Lines = false;
    // Called when the window is back, before a failure is shown.
    std::function<void()> Ended;
    // True once the user stopped the run at one of its questions: its
    // failure then shows no box and the outcome is Declined.
    const bool* Stopped = nullptr;
    // The window's button that stops the run (null: none), left enabled
    // while the rest of the window is not; the window makes its press ask
    // the first line's stop (Progress_Line::Ask_Stop), which the frame
    // clears before the run.  Kept_Dialog::Run_Stoppable does both.
    QAbstractButton* Stop = nullptr;
};

// The run, given the first line, tells whether it was done and, when not,
// why.
using Frame_Run = std::function<bool(ProgressLabel* progress, std::string& reason)>;

// Runs in the frame.  A done run's outcome has no reason.
Import_Outcome Run_Disabled(QWidget& window, std::initializer_list<Progress_Line*> lines, const Frame_Run& run,
                            const Run_Frame_Options& options = {});
