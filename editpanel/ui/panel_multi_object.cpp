// The editing panel's multi-object page: its command list and buttons over
// Multi_Object_Page, and the dialogs its commands open.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "editordialogs/ui/object_dialogs.h"
#include "editpanel/ui/map_editor_panel.h"

void frmMapEditorPanel::Build_Multi_Object_Page() {
    multi_ = std::make_unique<Multi_Object_Page>(session_, host_, *port_);
    Multi_Object_Dialogs& d = multi_->Dialogs;
    d.Default_Attributes = [this](int32_t group, const std::vector<int32_t>& objects) {
        Show_Multi_Object_DefAttr(host_, group, objects);
    };
    d.Aggregated_Object = [this](const std::vector<int32_t>& groups) { return Show_AggrObj_Set(host_, groups); };
    d.LineKind_Change = [this](const std::vector<int32_t>& objects, std::vector<LineKind_Change_Row>& rows,
                               bool& shared) {
        LineKind_Change_Answer a;
        if (!Show_LineKind_Change(host_, objects, a)) return false;
        rows = a.Rows;
        shared = a.Shared;
        return true;
    };
    for (const char* name : Multi_Object_Command_Names) lstMultiObjectCommand->addItem(QString::fromUtf8(name));
    lstMultiObjectCommand->setCurrentRow(-1);
    cmdMultiObjectEnd->setToolTip(QString::fromUtf8("複数選択モードから抜けます"));
    for (QPushButton* b : {cmdMultiObjectExe, cmdMultiObjectEnd}) b->setEnabled(true);
    connect(cmdMultiObjectExe, &QPushButton::clicked, this, [this] { cmdMultiObjectExe_Click(); });
    connect(cmdMultiObjectEnd, &QPushButton::clicked, this, [this] { cmdMultiObjectEnd_Click(); });
}

void frmMapEditorPanel::Multi_Object_Select(const std::vector<int32_t>& objects) {
    Map_Editor_State& st = host_.Editor_State();
    if (st.Mouse_Mode != Mode_Multi_Object) {
        if (st.Mouse_Mode != Mode_Idle) return;  // an edit is open
        multi_->Start();
        host_.EnableOff();
        st.Mouse_Mode = Mode_Multi_Object;
        st.Mouse_Mode2 = 0;
        session_.Page = Page_Multi_Object;
        lstMultiObjectCommand->setCurrentRow(-1);
        Panel_Position_LeftTop();
        tab_select(Page_Multi_Object);
    }
    multi_->Select(objects);
    lblNum2->setText(QString::number(multi_->Selected_Object_Num));
    host_.EditMapping(false);
}

void frmMapEditorPanel::cmdMultiObjectExe_Click() {
    After_Multi_Object_Command(multi_->Execute(lstMultiObjectCommand->currentRow()));
}

void frmMapEditorPanel::After_Multi_Object_Command(Multi_Result result) {
    Map_Editor_State& st = host_.Editor_State();
    switch (result) {
        case Multi_Result::Stay:
            lblNum2->setText(QString::number(multi_->Selected_Object_Num));
            host_.EditMapping(true);
            break;
        case Multi_Result::Object_Edit: {
            Sync();
            const Rect_Data& r = host_.Edited_Map().Edit_Object.Rect;
            Place_Panel_beside_Extent(r.X1, r.X2);
            tab_select(Page_Object);
            host_.EditMapping(true);
            break;
        }
        case Multi_Result::Mode_Left:
            hide();
            session_.Page = Page_Hidden;
            session_.Obj.Edit_Object_Number = -1;
            host_.EnableOn();
            st.Mouse_Mode = Mode_Idle;
            st.Mouse_Mode2 = 0;
            host_.EditMapping(true);
            break;
    }
}

void frmMapEditorPanel::cmdMultiObjectEnd_Click() { After_Multi_Object_Command(Multi_Result::Mode_Left); }
