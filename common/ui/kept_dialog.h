// A dialog its opener keeps, hidden, between showings: OK and Cancel hide
// it with its state, so that the next showing finds its lists and choices
// as they were; the close box unloads it (it asks to be unloaded with the
// mark of kept_window.h), so that its opener drops it and the next showing
// makes it anew, in its first state.
#pragma once

#include <QDialog>

class Kept_Dialog : public QDialog {
public:
    using QDialog::QDialog;
    // Shown modally (Run_Modal); the result code.
    int Run_Kept();
    // The last showing ended by the window's close box: its opener unloads it.
    bool Closed_By_Box() const;

protected:
    void closeEvent(QCloseEvent* e) override;
};
