// The multi-line page's commands that work through the editor's line
// topology procedures.
#include <set>

#include "editor/editor_state.h"
#include "mapdata/topology_structure.h"
#include "editpanel/edit_session.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_data.h"

namespace {

const char* const Line_Break = "\r\n";

// Steps 3-5 of the cut: the selected edit-target lines with one kind entry
// flagged; false after the warning or a No.
bool Flag_Selected_Targets(Map_Data& m, const std::vector<int32_t>& selected, Panel_Port& port,
                           std::vector<int16_t>& flags) {
    const int32_t n = m.Current_Map_Info.Line_Num;
    // flags is indexed by line number and covers the whole map: 0 leaves a line out, -1 makes it
    // take part.
    flags.assign(size_t(std::max(n, 0)), 0);
    int32_t targets = 0, left_out = 0;
    for (int32_t l : selected) {
        // A flag already set means the line was listed before, so a repeated number counts as one
        // target.
        if (l < 0 || l >= n || flags[size_t(l)] != 0) continue;
        const Map_Line& x = m.Line_Data[size_t(l)];
        if (!x.Edit_Target) continue;
        if (x.Kind_Num == 1) {
            flags[size_t(l)] = -1;
            ++targets;
        } else {
            ++left_out;
        }
    }
    // A crossing or a shared stretch takes two lines, so one target is not enough. The flags are
    // already filled here, and also on a No, so callers must go by the return value.
    if (targets < 2) {
        port.Tell("対象のラインが足りません。", true);
        return false;
    }
    const std::string count = std::to_string(targets);
    const std::string question =
        left_out > 0 ? count + "本のラインについて作業を行います。" + Line_Break + "時間が複数設定してある" +
                           std::to_string(left_out) + "のラインは対象外です。" + Line_Break + "よろしいですか？"
                     : count + "本のラインについて作業を行います。よろしいですか？";
    return port.Yes(question);
}

}  // namespace

// Lines were added and renumbered: copies held by number are dropped, the
// selection ends with the panel, and the map is redrawn with the targets
// worked out again.
void Edit_Session::End_Whole_Line_Command() {
    Copy.Forget(true, false);
    Selection.Lines.clear();
    host_.EnableOn();
    Page = Page_Hidden;
    Set_Mode(Mode_Idle);
    host_.EditMapping(true);
}

void Edit_Session::Cut_Selected_Lines_at_Crossings() {
    Map_Data& m = Map();
    // Gathers the first kind of each selected line. With one kind or none there is nothing to ask
    // and same_kind stays true; with two or more the user decides whether lines of one kind cut
    // one another.
    std::set<int32_t> kinds;
    for (int32_t l : Selection.Lines)
        if (l >= 0 && l < m.Current_Map_Info.Line_Num && !m.Line_Data[size_t(l)].Kind.empty())
            kinds.insert(m.Line_Data[size_t(l)].Kind[0].Kind);
    bool same_kind = true;
    const std::string text = "選択中のラインの交点でラインを切断します。";
    if (kinds.size() <= 1) {
        port_.Tell(text);
    } else {
        const Panel_Answer a =
            port_.Ask({text + Line_Break + "同一線種同士でも切断しますか？", Panel_Buttons::Yes_No_Cancel});
        // Cancel leaves before the map has been touched, with the page and selection as they were.
        if (a == Panel_Answer::Cancel) return;
        same_kind = a == Panel_Answer::Yes;
    }
    std::vector<int16_t> flags;
    if (!Flag_Selected_Targets(m, Selection.Lines, port_, flags)) return;
    const int32_t before = m.Current_Map_Info.Line_Num;
    CutLine_by_CrossPoint(m, flags, same_kind, nullptr);
    // The rise in Line_Num is what the cut produced: going from 120 to 126 lines reports 6.
    // Connections are worked out again only when something was added.
    const int32_t added = m.Current_Map_Info.Line_Num - before;
    if (added == 0) {
        port_.Tell("交差しているラインはありませんでした。");
    } else {
        Check_Line_Connection(m, nullptr);
        port_.Tell("切断した結果、" + std::to_string(added) + "本ラインが増加しました。");
    }
    End_Whole_Line_Command();
}

void Edit_Session::Shared_Stretches_as_Lines() {
    Map_Data& m = Map();
    port_.Tell("選択中のラインの共有部分を別ラインとして設定します。");
    std::vector<int16_t> flags;
    if (!Flag_Selected_Targets(m, Selection.Lines, port_, flags)) return;
    // m refers to the session's map itself, so the count has to be saved before the call; read
    // afterwards it already includes the new lines.
    const int32_t before = m.Current_Map_Info.Line_Num;
    TopologyStructure_SameLine(m, flags, nullptr);
    port_.Tell("切断した結果、" + std::to_string(m.Current_Map_Info.Line_Num - before) + "本ラインが増加しました。");
    End_Whole_Line_Command();
}

void Edit_Session::Join_Free_Ends() {
    Map_Data& m = Map();
    if (!port_.Yes("選択ラインの非結節点の末端同士を移動して、結合します。")) return;
    std::vector<int32_t> candidates;
    for (int32_t l : Selection.Lines) {
        if (l < 0 || l >= m.Current_Map_Info.Line_Num) continue;
        const Map_Line& x = m.Line_Data[size_t(l)];
        // End_Connect 0 and 1 are taken as having an end left to join; lines with another value
        // stay out of the candidates.
        if (x.Edit_Target && (x.End_Connect == 0 || x.End_Connect == 1)) candidates.push_back(l);
    }
    if (candidates.empty()) {
        port_.Tell("端点結合の必要なラインはありません。", true);
        return;
    }
    const int32_t k = NodalPointMake(m, candidates, int32_t(candidates.size()), false, 5 * Std());
    // Unlike the two commands above, this one does not go through End_Whole_Line_Command, so the
    // page and the line selection stay.
    if (k > 0) {
        Check_Line_Connection(m, nullptr);
        host_.EditMapping(true);
        port_.Tell(std::to_string(k) + "箇所のラインの末端が結合されました。");
    } else {
        port_.Tell("端点結合されたラインはありません。", true);
    }
}
