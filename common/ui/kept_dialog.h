// A dialog its opener keeps, hidden, between showings: OK and Cancel hide
// it with its state, so that the next showing finds its lists and choices
// as they were; the close box unloads it (it asks to be unloaded with the
// mark of kept_window.h), so that its opener drops it and the next showing
// makes it anew, in its first state.
//
// A run in the run frame may be stoppable: while it works, its stop button
// (the window's Cancel), Escape and the close box ask the run to stop
// through its first progress line, and the window stays open.
#pragma once

#include <QDialog>
#include <initializer_list>

#include "common/ui/run_frame.h"

class Kept_Dialog : public QDialog {
public:
    using QDialog::QDialog;
    // Shown modally (Run_Modal); the result code.
    int Run_Kept();
    // The last showing ended by the window's close box: its opener unloads it.
    bool Closed_By_Box() const;
    // Cancel (the close of the window as cancelled), or, while a stoppable
    // run works, the stop of that run.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    // Run_Disabled with `stop` (a button that rejects the window) left
    // pressable: its press, Escape and the close box stop the run.
    Import_Outcome Run_Stoppable(QAbstractButton* stop, std::initializer_list<Progress_Line*> lines,
                                 const Frame_Run& run, Run_Frame_Options options = {});

private:
    Progress_Line* stopping_ = nullptr;  // the line of the stoppable run working
};
