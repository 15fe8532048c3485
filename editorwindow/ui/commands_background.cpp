// The background image of the map editor: the tool strip's button and the
// settings menu item, both for maps in latitude and longitude only.
#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPushButton>

#include "common/ui/message_box.h"
#include "editor/editor_background.h"
#include "accessories/ui/background_view.h"
#include "editorwindow/ui/editor_commands.h"
#include "editorwindow/ui/map_editor_window.h"

namespace {

bool Background_Dialog(frmMapEditor& w) {
    Program_Settings* s = w.Editor_Settings();
    return w.Background().Show_Dialog(&w, w.Edited_Map().Current_Map_Info, w.Editor_View().Map_Extent,
                                      s ? &s->Folder_Setting : nullptr, true);
}

void cmdBack_MouseDown(frmMapEditor& w, Qt::MouseButton button) {
    Background_View& b = w.Background();
    switch (Back_Button_Press(w.Edited_Map().Current_Map_Info.Coordinate.System, button == Qt::RightButton,
                              b.Setting())) {
    case Back_Button_Action::Refuse:
        MsgBox(Editor_Back_Button_Refusal, Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    case Back_Button_Action::Open_Dialog:
        if (Background_Dialog(w)) w.EditMapping(true);
        return;
    case Back_Button_Action::Switch_Off:
        b.Setting().Show = 0;
        w.EditMapping(true);
        return;
    }
}

void mnuWMSBackImage_Click(frmMapEditor& w) {
    if (w.Edited_Map().Current_Map_Info.Coordinate.System != System_LatLong) {
        MsgBox(Editor_Back_Menu_Refusal, Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    if (Background_Dialog(w)) w.EditMapping(false);
}

// The button acts when a mouse button goes down on it; the press is taken,
// so the button does not stay pressed under the modal dialog.
class Back_Button_Press_Filter : public QObject {
public:
    Back_Button_Press_Filter(frmMapEditor& w, QObject* parent) : QObject(parent), w_(w) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick)
            return QObject::eventFilter(watched, e);
        auto* b = static_cast<QPushButton*>(watched);
        if (b->isEnabled()) cmdBack_MouseDown(w_, static_cast<QMouseEvent*>(e)->button());
        return true;
    }

private:
    frmMapEditor& w_;
};

}  // namespace

void Bind_Background_Commands(frmMapEditor& w) {
    w.Bind_Menu_Command("mnuWMSBackImage", [&w] { mnuWMSBackImage_Click(w); });
    w.cmdBack->installEventFilter(new Back_Button_Press_Filter(w, w.cmdBack));
}
