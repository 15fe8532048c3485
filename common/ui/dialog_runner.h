// How modal dialogs are shown and how they report.
//
// A dialog closes accepted (confirmed) or rejected (Cancel, Esc, the close
// box); its opener reads Run_Modal's result and then the dialog's own
// result members.
//
// Every modal show goes through Run_Modal.  The program runs the dialog's
// own event loop; tests install a runner that shows the dialog, drives it
// and returns, so that no test waits on a modal window.
#pragma once

#include <functional>

class QDialog;

using Dialog_Runner = std::function<int(QDialog&)>;

// Shows the dialog modally and returns its result code (QDialog::Accepted
// or Rejected).  A dialog that its opener has not placed opens just right of
// the mouse cursor (Form_Position_at_Cursor), except the standard message
// boxes and file dialogs, which the system places; a dialog shown again
// opens where it was (Keep_Frame_Between_Openings).
int Run_Modal(QDialog& dialog);

// Marks a dialog that opens where the system puts it (over its owner), not
// at the mouse cursor: Run_Modal leaves its place alone.
void Leave_Placement_To_System(QDialog& dialog);

// Replaces the runner; an empty function puts the dialog's own exec() back.
// Returns the runner that was installed.
Dialog_Runner Install_Dialog_Runner(Dialog_Runner runner);
