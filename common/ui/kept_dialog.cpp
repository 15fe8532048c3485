#include "common/ui/kept_dialog.h"

#include <QCloseEvent>

#include "common/ui/dialog_runner.h"
#include "common/ui/kept_window.h"

int Kept_Dialog::Run_Kept() {
    Forget_Unload(this);
    return Run_Modal(*this);
}

bool Kept_Dialog::Closed_By_Box() const { return Unload_Asked(this); }

void Kept_Dialog::closeEvent(QCloseEvent* e) {
    Ask_Unload(this);
    QDialog::closeEvent(e);
}
