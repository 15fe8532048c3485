// The line topology commands of the editor's line menu: they ask first,
// run the procedures of mapdata/topology_structure.h on the edit-target lines, recount
// the line ends, redraw with the edit targets worked out again and report.
// The map file on disk is untouched until the map is saved.
#include <QAction>
#include <QGuiApplication>
#include <QRadioButton>
#include <string>
#include <vector>

#include "common/ui/message_box.h"
#include "common/ui/wait_cursor.h"
#include "editor/editor_state.h"
#include "editorwindow/ui/edit_target_dialog.h"
#include "editorwindow/ui/editor_commands.h"
#include "editorwindow/ui/map_editor_window.h"
#include "mapdata/line_joining.h"
#include "mapdata/line_topology.h"
#include "mapdata/topology_structure.h"

namespace {

// The flags of the lines the cutting and stretch commands work on: edit
// targets with exactly one line kind entry (`taking` of them); `left_out`
// counts the edit targets with more or fewer entries.
std::vector<int16_t> Target_Line_Flags(const Map_Data& map, int32_t& taking, int32_t& left_out) {
    const int32_t n = map.Current_Map_Info.Line_Num;
    std::vector<int16_t> flags(size_t(n), Topology_Not_Target);
    taking = left_out = 0;
    for (int32_t l = 0; l < n; ++l) {
        const Map_Line& line = map.Line_Data[size_t(l)];
        if (!line.Edit_Target) continue;
        if (line.Kind_Num == 1) {
            flags[size_t(l)] = Topology_Target;
            ++taking;
        } else {
            ++left_out;
        }
    }
    return flags;
}

// The question before the cutting and stretch commands; true for Yes.
bool Confirm_Lines(int32_t taking, int32_t left_out);

// The flags of the cutting and stretch commands, after refusing with
// `too_few` when fewer than two lines take part and asking; false to stop.
bool Take_Target_Lines(const Map_Data& map, const char* too_few, std::vector<int16_t>& flags) {
    int32_t taking = 0, left_out = 0;
    flags = Target_Line_Flags(map, taking, left_out);
    if (taking <= 1) {
        MsgBox(too_few, Box_Buttons::OK, Box_Icon::Exclamation);
        return false;
    }
    return Confirm_Lines(taking, left_out);
}

bool Confirm_Lines(int32_t taking, int32_t left_out) {
    const std::string text =
        left_out > 0 ? std::to_string(taking) + "本のラインについて作業を行います。\r\n時間が複数設定してある" +
                           std::to_string(left_out) + "のラインは対象外です。\r\nよろしいですか？"
                     : std::to_string(taking) + "本のラインについて作業を行います。よろしいですか？";
    MsgBox_Position_Set();
    return MsgBox(text, Box_Buttons::Yes_No) == Box_Answer::Yes;
}

void Redraw_After(frmMapEditor& w) {
    Check_Line_Connection(w.Edited_Map(), w.Progress());
    w.EditMapping(true);
}

void mnuCutLine_by_CrossPoint_Click(frmMapEditor& w) {
    Map_Data& map = w.Edited_Map();
    int32_t kinds = 0;
    for (int32_t k = 0; k < map.Current_Map_Info.LineKind_Num; ++k)
        if (map.LineKind_Data[size_t(k)].Edit_Target) ++kinds;
    bool same_kind = true;
    MsgBox_Position_Set();
    if (kinds == 1) {
        MsgBox("編集対象のラインの交点でラインを切断します。");
    } else {
        const Box_Answer a = MsgBox("編集対象のラインの交点でラインを切断します。\r\n同一線種同士でも切断しますか？",
                                    Box_Buttons::Yes_No_Cancel);
        if (a == Box_Answer::Cancel) return;
        same_kind = a == Box_Answer::Yes;
    }
    std::vector<int16_t> flags;
    if (!Take_Target_Lines(map, "編集対象のラインが足りません。", flags)) return;
    const int32_t before = map.Current_Map_Info.Line_Num;
    {
        Wait_Cursor busy;
        CutLine_by_CrossPoint(map, flags, same_kind, w.Progress());
    }
    const int32_t after = map.Current_Map_Info.Line_Num;
    if (after == before) {
        MsgBox("交差しているラインはありませんでした。");
        return;
    }
    Redraw_After(w);
    MsgBox("切断した結果、" + std::to_string(after - before) + "本ラインが増加しました。");
}

void mnuTopologyStructureLine_Click(frmMapEditor& w) {
    Map_Data& map = w.Edited_Map();
    MsgBox_Position_Set();
    MsgBox("編集対象のラインの共有部分を別ラインとして設定します。");
    std::vector<int16_t> flags;
    if (!Take_Target_Lines(map, "対象のラインが足りません。", flags)) return;
    const int32_t before = map.Current_Map_Info.Line_Num;
    {
        Wait_Cursor busy;
        TopologyStructure_SameLine(map, flags, w.Progress());
    }
    MsgBox("切断した結果、" + std::to_string(map.Current_Map_Info.Line_Num - before) + "本ラインが増加しました。");
    Redraw_After(w);
}

void mnuNodalPointMake_Click(frmMapEditor& w) {
    Map_Data& map = w.Edited_Map();
    MsgBox_Position_Set();
    if (MsgBox("編集対象ラインの非結節点の末端同士を移動して、結合します。", Box_Buttons::Yes_No) != Box_Answer::Yes)
        return;
    std::vector<int32_t> lines;
    for (int32_t l = 0; l < map.Current_Map_Info.Line_Num; ++l) {
        const Map_Line& line = map.Line_Data[size_t(l)];
        if (line.Edit_Target && (line.End_Connect == 0 || line.End_Connect == 1)) lines.push_back(l);
    }
    if (lines.empty()) {
        MsgBox("端点結合の必要なラインはありません。", Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    const int32_t moved = NodalPointMake(map, lines, int32_t(lines.size()), false, 5 * w.State_.Std_Dis);
    if (moved == 0) {
        MsgBox("端点結合されたラインはありません。", Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    Redraw_After(w);
    MsgBox(std::to_string(moved) + "箇所のラインの末端が結合されました。");
}

void mnuLineConnect_Click(frmMapEditor& w) {
    Map_Data& map = w.Edited_Map();
    MsgBox_Position_Set();
    if (MsgBox("結合可能なラインを結合して整理します。（編集対象外の線種も含む）\r\n"
               "時間がかかることがありますが、処理を始めますか？",
               Box_Buttons::Yes_No) != Box_Answer::Yes)
        return;
    const int32_t before = map.Current_Map_Info.Line_Num;
    Wait_Cursor busy;  // until the report is closed
    Connect_Lines_in_Range(map, 0, before - 1, true, w.Progress());
    Redraw_After(w);
    MsgBox("結合処理が終了しました。\r\n結合処理前のライン数：" + std::to_string(before) +
           "\r\n結合処理後のライン数：" + std::to_string(map.Current_Map_Info.Line_Num));
}

}  // namespace

void Bind_Topology_Commands(frmMapEditor& editor) {
    frmMapEditor* w = &editor;
    editor.Bind_Menu_Command("mnuCutLine_by_CrossPoint", [w] { mnuCutLine_by_CrossPoint_Click(*w); });
    editor.Bind_Menu_Command("mnuTopologyStructureLine", [w] { mnuTopologyStructureLine_Click(*w); });
    editor.Bind_Menu_Command("mnuNodalPointMake", [w] { mnuNodalPointMake_Click(*w); });
    editor.Bind_Menu_Command("mnuLineConnect", [w] { mnuLineConnect_Click(*w); });
}

void Open_Edit_Targets(frmMapEditor& editor) {
    const int page = editor.optSelecter[0]->isChecked() ? 0 : 1;
    if (!Show_Edit_Targets(editor.Edited_Map(), editor.State_, page, &editor)) return;
    if (QAction* a = editor.Menu_Item("mnuAllLineObjectSelect"))
        a->setText(QString::fromUtf8(All_Select_Caption(editor.State_.Targets.ObjGroupType)));
    editor.EditMapping(true);
}
