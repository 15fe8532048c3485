#include "common/ui/kept_dialog.h"

#include <QCloseEvent>

#include "common/ui/dialog_runner.h"

int Kept_Dialog::Run_Kept() {
    closed_by_box_ = false;
    return Run_Modal(*this);
}

void Kept_Dialog::closeEvent(QCloseEvent* e) {
    closed_by_box_ = true;
    QDialog::closeEvent(e);
}
