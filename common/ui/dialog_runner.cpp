#include "common/ui/dialog_runner.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QVariant>

#include "common/ui/placement.h"

namespace {
// The property of a dialog the system places (Leave_Placement_To_System).
constexpr const char* System_Placed = "zv_system_placed";

Dialog_Runner& Runner() {
    static Dialog_Runner runner;
    return runner;
}
}  // namespace

void Leave_Placement_To_System(QDialog& dialog) { dialog.setProperty(System_Placed, true); }

int Run_Modal(QDialog& dialog) {
    // A dialog that its opener has not placed opens just right of the mouse
    // cursor, the program's way; the standard message boxes and file
    // dialogs are placed by the system.
    const bool system_placed = qobject_cast<QMessageBox*>(&dialog) || qobject_cast<QFileDialog*>(&dialog) ||
                               dialog.property(System_Placed).toBool();
    if (!system_placed && !dialog.isVisible() && !dialog.testAttribute(Qt::WA_Moved))
        Form_Position_at_Cursor(&dialog, 0);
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
