/*
 * Holds the program-wide map and checks that a map's counts, arrays and cross-references fit
 * together. Validate_MapData tests the header counts first and stops there if one is bad, because
 * its passes over groups, objects, line kinds and lines index the arrays by those counts. The
 * passes report through one capped list. Only a map without problems so far goes on to
 * Has_Aggregation_Cycle, a depth-first walk over member objects. That walk clamps counts and tests
 * object numbers itself, so it also works on a map that has not been validated.
 */
#include "mapdata/map_data.h"

#include <algorithm>
#include <utility>

Map_Data::Map_Data() = default;
Map_Data::Map_Data(const Map_Data&) = default;
// The counts are plain integers, so a move copies them while the arrays leave the source. A
// moved-from map can therefore show counts larger than its arrays and must be emptied or assigned
// before it is read again.
Map_Data::Map_Data(Map_Data&&) noexcept = default;
Map_Data& Map_Data::operator=(const Map_Data&) = default;
Map_Data& Map_Data::operator=(Map_Data&&) noexcept = default;
Map_Data::~Map_Data() = default;

Map_Data Current_Map;

namespace {

// Tests the number against both the count and the array size, then does the same for the group, so
// any number may be passed. One that names no object gives false, which makes the cycle walk pass
// over it.
bool Is_Aggregated_Object(const Map_Data& map, int32_t n) {
    const Map_Info& info = map.Current_Map_Info;
    if (n < 0 || n >= info.Object_Num || n >= static_cast<int32_t>(map.Object_Data.size())) return false;
    int32_t g = map.Object_Data[n].Kind;
    if (g < 0 || g >= info.ObjectKind_Num || g >= static_cast<int32_t>(map.ObjectKind_Data.size())) return false;
    return map.ObjectKind_Data[g].Type == ObjGroup_Aggregated;
}

// Keeps the first 200 problems and drops the rest, so a badly damaged map cannot produce an
// endless list. It writes into the caller's vector, which must outlive it.
class Problem_List {
public:
    explicit Problem_List(std::vector<std::string>& out) : out_(out) {}
    void Add(std::string s) {
        if (out_.size() < 200) out_.push_back(std::move(s));
    }

private:
    std::vector<std::string>& out_;
};

std::string Num(int64_t v) { return std::to_string(v); }

// The names of objects and lines that start a problem line, made only when
// there is a problem to report.
struct Object_Prefix {
    int64_t index;
};
std::string operator+(const Object_Prefix& p, const std::string& s) { return "オブジェクト" + Num(p.index) + "：" + s; }
std::string operator+(const Object_Prefix& p, const char* s) { return p + std::string(s); }
struct Line_Prefix {
    int64_t index;
};
std::string operator+(const Line_Prefix& p, const std::string& s) { return "ライン" + Num(p.index) + "：" + s; }
std::string operator+(const Line_Prefix& p, const char* s) { return p + std::string(s); }

}  // namespace

bool Has_Aggregation_Cycle(const Map_Data& map, int32_t* cycle_object) {
    const int32_t n = std::min<int32_t>(map.Current_Map_Info.Object_Num, static_cast<int32_t>(map.Object_Data.size()));
    if (n <= 0) return false;
    // Without an aggregated group no object is aggregated.
    const int32_t groups =
        std::min<int32_t>(map.Current_Map_Info.ObjectKind_Num, static_cast<int32_t>(map.ObjectKind_Data.size()));
    bool any = false;
    for (int32_t g = 0; g < groups && !any; ++g) any = map.ObjectKind_Data[g].Type == ObjGroup_Aggregated;
    if (!any) return false;
    // 0 unvisited, 1 on the current path, 2 done.
    std::vector<uint8_t> state(static_cast<std::size_t>(n), 0);
    // One level of the walk: an aggregated object and the index of its element to look at next.
    // Keeping the levels in a vector means that a long chain of nested members does not use up the
    // call stack.
    struct Frame {
        int32_t object;
        int32_t next_element;
    };
    std::vector<Frame> stack;
    for (int32_t root = 0; root < n; ++root) {
        if (state[root] != 0 || !Is_Aggregated_Object(map, root)) continue;
        stack.push_back({root, 0});
        state[root] = 1;
        while (!stack.empty()) {
            Frame& f = stack.back();
            const Map_Object& o = map.Object_Data[f.object];
            const int32_t count = std::min<int32_t>(o.Element_Num, static_cast<int32_t>(o.Element.size()));
            if (f.next_element >= count) {
                // All members are explored without meeting a cycle. State 2 lets later paths skip
                // this object: if 5 holds 7 and 8, and both hold 9, the second arrival at 9 is not
                // taken for a cycle.
                state[f.object] = 2;
                stack.pop_back();
                continue;
            }
            // The index moves on before any push, so the walk resumes at the following element
            // when it returns to this level. The push below may reallocate the stack, so f must
            // not be used after it.
            int32_t m = o.Element[f.next_element++].Number;
            if (!Is_Aggregated_Object(map, m)) continue;
            // The member is still open on the current path, so the path has closed on itself. If 5
            // holds 7 and 7 holds 5, the walk from 5 reaches 5 again in state 1 and reports 5.
            if (state[m] == 1) {
                if (cycle_object) *cycle_object = m;
                return true;
            }
            if (state[m] == 0) {
                state[m] = 1;
                stack.push_back({m, 0});
            }
        }
    }
    return false;
}

std::vector<std::string> Validate_MapData(const Map_Data& map) {
    std::vector<std::string> out;
    Problem_List p(out);
    const Map_Info& info = map.Current_Map_Info;
    const int64_t G = info.ObjectKind_Num, O = info.Object_Num, K = info.LineKind_Num, L = info.Line_Num;

    if (G < 0 || G > static_cast<int64_t>(map.ObjectKind_Data.size()))
        p.Add("オブジェクトグループ数" + Num(G) + "が範囲0～" + Num(map.ObjectKind_Data.size()) + "の外です");
    if (O < 0 || O > static_cast<int64_t>(map.Object_Data.size()))
        p.Add("オブジェクト数" + Num(O) + "が範囲0～" + Num(map.Object_Data.size()) + "の外です");
    if (K < 0 || K > static_cast<int64_t>(map.LineKind_Data.size()))
        p.Add("線種数" + Num(K) + "が範囲0～" + Num(map.LineKind_Data.size()) + "の外です");
    if (L < 0 || L > static_cast<int64_t>(map.Line_Data.size()))
        p.Add("ライン数" + Num(L) + "が範囲0～" + Num(map.Line_Data.size()) + "の外です");
    if (map.UserPoint_Num < 0 || map.UserPoint_Num > O)
        p.Add("定義ポイント数" + Num(map.UserPoint_Num) + "がオブジェクト数を超えています");
    // Everything below indexes the arrays up to these counts, so a bad count has to end the check
    // here.
    if (!out.empty()) return out;

    for (int64_t g = 0; g < G; ++g) {
        const Object_Kind& k = map.ObjectKind_Data[g];
        const std::string at = "オブジェクトグループ" + Num(g) + "：";
        if (k.Type != ObjGroup_Normal && k.Type != ObjGroup_Aggregated) p.Add(at + "種類" + Num(k.Type) + "が不正です");
        if (k.DefAttr_Num < 0 || k.DefAttr_Num > static_cast<int64_t>(k.DefAttr.size()))
            p.Add(at + "初期属性の数" + Num(k.DefAttr_Num) + "に対して項目が" + Num(k.DefAttr.size()) + "個です");
        const int64_t flags = static_cast<int64_t>(k.Use_LineKind.size());
        // A map without line kinds may have no flag or a single one; otherwise the number of flags
        // must match exactly.
        if (K > 0 ? flags != K : flags > 1)
            p.Add(at + "線種" + Num(K) + "個に対して使用フラグが" + Num(flags) + "個です");
        if (k.Type == ObjGroup_Aggregated) {
            if (static_cast<int64_t>(k.Use_ObjGroup.size()) != G)
                p.Add(at + "オブジェクトグループ" + Num(G) + "個に対して構成フラグが" + Num(k.Use_ObjGroup.size()) +
                      "個です");
        }
    }

    // A bad group number or element count ends the check of this object, since the steps after it
    // index by those values. The other bad counts are only reported.
    auto check_object = [&](const Map_Object& o, int64_t index) {
        const Object_Prefix at{index};
        if (o.Kind < 0 || o.Kind >= G) {
            p.Add(at + "オブジェクトグループ" + Num(o.Kind) + "がありません");
            return;
        }
        if (o.Name_Num < 0 || o.Name_Num > static_cast<int64_t>(o.Names.size()))
            p.Add(at + "名前の数" + Num(o.Name_Num) + "に対して記録が" + Num(o.Names.size()) + "個です");
        if (o.Center_Num < 0 || o.Center_Num > static_cast<int64_t>(o.Center.size()))
            p.Add(at + "代表点の数" + Num(o.Center_Num) + "に対して記録が" + Num(o.Center.size()) + "個です");
        if (o.Succession_Num < 0 || o.Succession_Num > static_cast<int64_t>(o.Succession.size()))
            p.Add(at + "継承の数" + Num(o.Succession_Num) + "に対して記録が" + Num(o.Succession.size()) + "個です");
        if (o.Element_Num < 0 || o.Element_Num > static_cast<int64_t>(o.Element.size())) {
            p.Add(at + "要素の数" + Num(o.Element_Num) + "に対して記録が" + Num(o.Element.size()) + "個です");
            return;
        }
        const bool aggregated = map.ObjectKind_Data[o.Kind].Type == ObjGroup_Aggregated;
        // Element numbers mean objects or lines depending on the group type. With 10 objects and
        // 40 lines, number 25 is valid in a normal group but reported in an aggregated one.
        const int64_t limit = aggregated ? O : L;
        for (int32_t e = 0; e < o.Element_Num; ++e) {
            const Object_Element& el = o.Element[e];
            if (el.Number < 0 || el.Number >= limit)
                p.Add(at + "要素" + Num(e) + "の" + (aggregated ? "オブジェクト" : "ライン") + Num(el.Number) +
                      "がありません");
            if (el.Span_Num < 0 || el.Span_Num > static_cast<int64_t>(el.Span.size()))
                p.Add(at + "要素" + Num(e) + "の使用期間の数" + Num(el.Span_Num) + "に対して記録が" +
                      Num(el.Span.size()) + "個です");
        }
        // A wrong Succession_Num was reported above without leaving, so the loop is clamped to the
        // entries that exist.
        for (int32_t s = 0; s < std::min<int64_t>(o.Succession_Num, o.Succession.size()); ++s) {
            int32_t n = o.Succession[s].Number;
            if (n < -1 || n >= O) p.Add(at + "継承" + Num(s) + "のオブジェクト" + Num(n) + "がありません");
        }
    };
    for (int64_t i = 0; i < O; ++i) check_object(map.Object_Data[i], i);

    for (int64_t k = 0; k < K; ++k) {
        const Line_Kind& lk = map.LineKind_Data[k];
        const std::string at = "線種" + Num(k) + "：";
        if (lk.Pattern_Num < 1 || lk.Pattern_Num > static_cast<int64_t>(lk.Pattern.size())) {
            p.Add(at + "線パターンの数" + Num(lk.Pattern_Num) + "に対して記録が" + Num(lk.Pattern.size()) + "個です");
            continue;
        }
        if (lk.Pattern_Num > 1) {
            if (lk.Pattern_Num > static_cast<int64_t>(lk.Pattern_Link.size())) {
                p.Add(at + "線パターンの数" + Num(lk.Pattern_Num) + "に対してグループの対応が" +
                      Num(lk.Pattern_Link.size()) + "個です");
                continue;
            }
            // Starts at 1 because entry 0 carries no link. With Pattern_Num 3, entries 1 and 2
            // must name existing groups.
            for (int32_t i = 1; i < lk.Pattern_Num; ++i)
                if (lk.Pattern_Link[i].ObjGroup < 0 || lk.Pattern_Link[i].ObjGroup >= G)
                    p.Add(at + "線パターン" + Num(i) + "のオブジェクトグループ" + Num(lk.Pattern_Link[i].ObjGroup) +
                          "がありません");
        }
    }

    for (int64_t i = 0; i < L; ++i) {
        const Map_Line& l = map.Line_Data[i];
        const Line_Prefix at{i};
        if (l.Point_Num < 0 || l.Point_Num > static_cast<int64_t>(l.Points.size()))
            p.Add(at + "座標の数" + Num(l.Point_Num) + "に対して記録が" + Num(l.Points.size()) + "個です");
        if (l.Kind_Num < 0 || l.Kind_Num > static_cast<int64_t>(l.Kind.size())) {
            p.Add(at + "線種の数" + Num(l.Kind_Num) + "に対して記録が" + Num(l.Kind.size()) + "個です");
            continue;
        }
        // Without line kinds only kind 0 is accepted, which is what Init_Line gives a fresh line.
        for (int32_t e = 0; e < l.Kind_Num; ++e)
            if (l.Kind[e].Kind < 0 || (K > 0 ? l.Kind[e].Kind >= K : l.Kind[e].Kind != 0))
                p.Add(at + "線種" + Num(l.Kind[e].Kind) + "がありません");
    }

    int32_t cyc = -1;
    // Runs only when nothing else was found, so a cycle may first show up once the other problems
    // are gone.
    if (out.empty() && Has_Aggregation_Cycle(map, &cyc))
        p.Add("集成オブジェクト" + Num(cyc) + "が構成オブジェクトを通じて自分自身を含んでいます");
    return out;
}
