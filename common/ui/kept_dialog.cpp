/*
 * Runs the dialog and sorts its ways of closing by stopping_: while it is set, closing only asks
 * the run to stop; otherwise the close box leaves the unload mark, which the opener reads after
 * Run_Kept.
 */
#include "common/ui/kept_dialog.h"

#include <QCloseEvent>

#include "common/ui/dialog_runner.h"
#include "common/ui/kept_window.h"
#include "common/ui/progress_line.h"

int Kept_Dialog::Run_Kept() {
    Forget_Unload(this);
    return Run_Modal(*this);
}

bool Kept_Dialog::Closed_By_Box() const { return Unload_Asked(this); }

void Kept_Dialog::closeEvent(QCloseEvent* e) {
    if (stopping_) {
        e->ignore();
        stopping_->Ask_Stop();
        return;
    }
    Ask_Unload(this);
    QDialog::closeEvent(e);
}

void Kept_Dialog::reject() {
    if (stopping_) {
        stopping_->Ask_Stop();  // the run ends at its next question
        return;
    }
    QDialog::reject();
}

Import_Outcome Kept_Dialog::Run_Stoppable(QAbstractButton* stop, std::initializer_list<Progress_Line*> lines,
                                          const Frame_Run& run, Run_Frame_Options options) {
    options.Stop = stop;
    // The destructor clears stopping_ even when the run throws; a stale line would keep the window
    // from closing. With no lines, closing works as usual.
    struct Working {
        Progress_Line*& Line;
        ~Working() { Line = nullptr; }
    } working{stopping_};
    stopping_ = lines.size() > 0 ? *lines.begin() : nullptr;
    return Run_Disabled(*this, lines, run, options);
}
