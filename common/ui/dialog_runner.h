// How modal dialogs are shown and how they report.
//
// Dialog_Cancel is the outcome of the last modal dialog: -1 cancelled, 0
// confirmed.  Dialogs write it; their openers read it right after the
// dialog closed.  A few dialogs read it when they open, as a mode number
// their opener stores just before showing them.
//
// Every modal show goes through Run_Modal.  The program runs the dialog's
// own event loop; tests install a runner that shows the dialog, drives it
// and returns, so that no test waits on a modal window.
#pragma once

#include <cstdint>
#include <functional>

class QDialog;

extern int32_t Dialog_Cancel;

using Dialog_Runner = std::function<int(QDialog&)>;

// Shows the dialog modally and returns its result code (QDialog::Accepted
// or Rejected).
int Run_Modal(QDialog& dialog);

// Replaces the runner; an empty function puts the dialog's own exec() back.
// Returns the runner that was installed.
Dialog_Runner Install_Dialog_Runner(Dialog_Runner runner);
