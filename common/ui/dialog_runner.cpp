#include "common/ui/dialog_runner.h"

#include <QDialog>

#include "common/ui/placement.h"

namespace {
Dialog_Runner& Runner() {
    static Dialog_Runner runner;
    return runner;
}
}  // namespace

int Run_Modal(QDialog& dialog) {
    // A dialog opened again opens where it was.
    Keep_Frame_Between_Openings(&dialog);
    if (Runner()) return Runner()(dialog);
    return dialog.exec();
}

Dialog_Runner Install_Dialog_Runner(Dialog_Runner runner) {
    Dialog_Runner old = std::move(Runner());
    Runner() = std::move(runner);
    return old;
}
