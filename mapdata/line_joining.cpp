#include "mapdata/line_joining.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "common/text_file.h"  // ProgressLabel
#include "mapdata/line_topology.h"
#include "mapdata/map_build.h"
#include "mapdata/map_rect.h"
#include "mapdata/polygon.h"

float Round_to_7_Digits(float v) {
    if (!std::isfinite(v) || v == 0) return v;
    char buf[32];
    char* end = std::to_chars(buf, buf + sizeof buf, double(v), std::chars_format::scientific, 6).ptr;
    float r = v;
    std::from_chars(buf, end, r);
    return r;
}

namespace {

// A point as a hash key: the bits of X and Y (-0 taken as 0).  Points with
// a NaN coordinate equal nothing and get no key.
bool Point_Key(const Point_Data& p, uint64_t& key) {
    if (std::isnan(p.X) || std::isnan(p.Y)) return false;
    const float x = p.X == 0 ? 0.0f : p.X, y = p.Y == 0 ? 0.0f : p.Y;
    uint32_t bx, by;
    std::memcpy(&bx, &x, 4);
    std::memcpy(&by, &y, 4);
    key = (uint64_t{bx} << 32) | by;
    return true;
}

struct Key_Hash {
    size_t operator()(uint64_t k) const {
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdULL;
        k ^= k >> 33;
        return size_t(k);
    }
};

// The walk over the join list.  Lines keep their numbers while the walk
// runs: a joined line is a chain of pieces (the listed lines, each one node
// linked to its neighbours at its first and its last vertex), partners are
// only marked, and the vertices, the deletions and the renumbering are done
// once at the end, with the result the line-by-line joining and deleting
// would give.
class Line_Joiner {
public:
    Line_Joiner(Map_Data& map, std::vector<int32_t> lines, const Line_Use_Index& uses)
        : map_(map), line_(std::move(lines)), uses_(uses) {
        const size_t n = line_.size();
        chain_.resize(n);
        node_.resize(n);
        tree_.assign(n + 1, 0);
        for (size_t p = 0; p < n; ++p) {
            Map_Line& l = map_.Line_Data[size_t(line_[p])];
            const int32_t vn = Line_Vertex_Count(l);
            has_points_.push_back(vn > 0);
            Chain& c = chain_[p];
            c.Head = c.Tail = int32_t(p);
            c.Head_Side = 0;
            c.Tail_Side = 1;
            c.Rect = l.Rect;
            Add_Tree(p, 1);
        }
        alive_ = int32_t(n);
        ends_.reserve(2 * n);
        for (size_t p = 0; p < n; ++p)
            if (has_points_[p]) Index_Chain(int32_t(p));
    }

    void Walk(bool show_progress, ProgressLabel* progress) {
        int32_t j = 0;
        while (j < alive_ - 1) {
            if (show_progress && progress != nullptr && j % 10 == 0) {
                progress->Start("ライン結合中", alive_);
                progress->Set_Value(j);
            }
            const int32_t b = Position_at(j);
            if (!has_points_[size_t(b)] || Same_Point(First(b), Last(b))) {
                ++j;
                continue;
            }
            Match s = Find(First(b), b), e = Find(Last(b), b);
            if (s.Count != 1 && e.Count != 1) {
                ++j;
                continue;
            }
            if (!Join_at_Ends(b, s, e)) ++j;
        }
    }

    // Writes the joined lines and returns the partners, which are left in
    // the map for the caller to delete.
    std::vector<int32_t> Write() {
        std::vector<int32_t> doomed;
        for (size_t p = 0; p < line_.size(); ++p) {
            if (!chain_[p].Alive) {
                doomed.push_back(line_[p]);
                continue;
            }
            if (chain_[p].Joined) Write_Chain(int32_t(p));
        }
        return doomed;
    }

    // The listed lines that remain, renumbered for the partners' deletion.
    std::vector<int32_t> Renumbered(std::vector<int32_t> doomed) const {
        std::sort(doomed.begin(), doomed.end());
        std::vector<int32_t> renumbered;
        for (size_t p = 0; p < line_.size(); ++p) {
            if (!chain_[p].Alive) continue;
            const int32_t below = int32_t(std::lower_bound(doomed.begin(), doomed.end(), line_[p]) - doomed.begin());
            renumbered.push_back(line_[p] - below);
        }
        return renumbered;
    }

private:
    struct Chain {
        int32_t Head = 0, Head_Side = 0;  // the node at the chain's first vertex and its side there
        int32_t Tail = 0, Tail_Side = 1;
        Rect_Data Rect;
        bool Alive = true;
        bool Joined = false;
    };
    struct Node {
        int32_t Next[2] = {-1, -1};  // the neighbour at the piece's first (0) and last (1) vertex
    };
    struct Match {
        int32_t Count = 0;
        int32_t Partner = -1;  // list position
        int32_t Side = 0;      // 0: the partner's first vertex meets, 1: its last
    };
    struct End_Entry {
        int32_t Position = 0;
        int32_t Side = 0;
        int32_t Next = -1;
    };

    Point_Data Piece_End(int32_t node, int32_t side) const {
        const Map_Line& l = map_.Line_Data[size_t(line_[size_t(node)])];
        return side == 0 ? l.Points[0] : l.Points[size_t(Line_Vertex_Count(l) - 1)];
    }
    Point_Data First(int32_t p) const { return Piece_End(chain_[size_t(p)].Head, chain_[size_t(p)].Head_Side); }
    Point_Data Last(int32_t p) const { return Piece_End(chain_[size_t(p)].Tail, chain_[size_t(p)].Tail_Side); }

    // ---- the list positions: a count tree over the original positions ----
    void Add_Tree(size_t p, int32_t d) {
        for (size_t i = p + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += d;
    }
    // The original position of the j-th (from 0) entry still listed.
    int32_t Position_at(int32_t j) const {
        size_t pos = 0, step = 1;
        while (step * 2 < tree_.size()) step *= 2;
        int32_t rest = j + 1;
        for (; step > 0; step /= 2)
            if (pos + step < tree_.size() && tree_[pos + step] < rest) {
                pos += step;
                rest -= tree_[pos];
            }
        return int32_t(pos);
    }

    // ---- the ends of the chains by point ----
    void Add_End(const Point_Data& pt, int32_t p, int32_t side) {
        uint64_t key;
        if (!Point_Key(pt, key)) return;
        int32_t id;
        if (free_ >= 0) {
            id = free_;
            free_ = entries_[size_t(id)].Next;
        } else {
            id = int32_t(entries_.size());
            entries_.emplace_back();
        }
        auto [it, fresh] = ends_.try_emplace(key, id);
        entries_[size_t(id)] = {p, side, fresh ? -1 : it->second};
        it->second = id;
    }
    void Remove_End(const Point_Data& pt, int32_t p, int32_t side) {
        uint64_t key;
        if (!Point_Key(pt, key)) return;
        auto it = ends_.find(key);
        if (it == ends_.end()) return;
        for (int32_t* link = &it->second; *link >= 0; link = &entries_[size_t(*link)].Next) {
            End_Entry& e = entries_[size_t(*link)];
            if (e.Position == p && e.Side == side) {
                const int32_t id = *link;
                *link = e.Next;
                e.Next = free_;
                free_ = id;
                break;
            }
        }
        if (it->second < 0) ends_.erase(it);
    }
    void Index_Chain(int32_t p) {
        Add_End(First(p), p, 0);
        Add_End(Last(p), p, 1);
    }
    void Unindex_Chain(int32_t p) {
        Remove_End(First(p), p, 0);
        Remove_End(Last(p), p, 1);
    }
    // The ends of other listed lines at the point; a later one in list order
    // wins, a line's last vertex after its first.
    Match Find(const Point_Data& pt, int32_t b) const {
        Match m;
        uint64_t key;
        if (!Point_Key(pt, key)) return m;
        auto it = ends_.find(key);
        if (it == ends_.end()) return m;
        for (int32_t id = it->second; id >= 0; id = entries_[size_t(id)].Next) {
            const End_Entry& e = entries_[size_t(id)];
            if (e.Position == b) continue;
            ++m.Count;
            if (e.Position > m.Partner || (e.Position == m.Partner && e.Side > m.Side)) {
                m.Partner = e.Position;
                m.Side = e.Side;
            }
        }
        return m;
    }

    // ---- joining ----
    bool Joinable(int32_t b, int32_t partner) const {
        const int32_t lb = line_[size_t(b)], lp = line_[size_t(partner)];
        const Map_Line &B = map_.Line_Data[size_t(lb)], &P = map_.Line_Data[size_t(lp)];
        if (B.Kind_Num > int32_t(B.Kind.size()) || P.Kind_Num > int32_t(P.Kind.size())) return false;
        if (!Check_Same_LineTime(B, P)) return false;
        const int32_t n = uses_.Count(lb);
        if (uses_.Count(lp) != n) return false;
        const Line_Use_Index::Use *ub = uses_.Begin(lb), *up = uses_.Begin(lp);
        for (int32_t k = 0; k < n; ++k) {
            // Both lists are ascending and of one length: the same objects
            // exactly when they agree entry by entry.
            if (ub[k].Object != up[k].Object) return false;
            const Map_Object& o = map_.Object_Data[size_t(ub[k].Object)];
            if (!Same_Spans(o.Element[size_t(ub[k].Element)], o.Element[size_t(up[k].Element)])) return false;
        }
        return true;
    }
    static bool Same_Spans(const Object_Element& a, const Object_Element& b) {
        const int32_t na = std::max(0, std::min(a.Span_Num, int32_t(a.Span.size())));
        const int32_t nb = std::max(0, std::min(b.Span_Num, int32_t(b.Span.size())));
        if (na != nb) return false;
        for (int32_t p = 0; p < na; ++p) {
            bool match = false;
            for (int32_t q = 0; q < nb && !match; ++q)
                match = a.Span[size_t(p)].Start == b.Span[size_t(q)].Start && a.Span[size_t(p)].End == b.Span[size_t(q)].End;
            if (!match) return false;
        }
        return true;
    }

    void Link(int32_t node_a, int32_t side_a, int32_t node_b, int32_t side_b) {
        node_[size_t(node_a)].Next[side_a] = node_b;
        node_[size_t(node_b)].Next[side_b] = node_a;
    }

    // Joins the partner's chain to b's at b's first vertex (at_start) or at
    // its last; `side` is the partner's end that meets b.
    void Attach(int32_t b, int32_t partner, int32_t side, bool at_start) {
        Chain& cb = chain_[size_t(b)];
        Chain& cp = chain_[size_t(partner)];
        Unindex_Chain(b);
        Unindex_Chain(partner);
        const int32_t meet_node = side == 0 ? cp.Head : cp.Tail;
        const int32_t meet_side = side == 0 ? cp.Head_Side : cp.Tail_Side;
        const int32_t far_node = side == 0 ? cp.Tail : cp.Head;
        const int32_t far_side = side == 0 ? cp.Tail_Side : cp.Head_Side;
        if (at_start) {
            Link(cb.Head, cb.Head_Side, meet_node, meet_side);
            cb.Head = far_node;
            cb.Head_Side = far_side;
        } else {
            Link(cb.Tail, cb.Tail_Side, meet_node, meet_side);
            cb.Tail = far_node;
            cb.Tail_Side = far_side;
        }
        Extend_Rect_by_Rect(cp.Rect, cb.Rect);
        cb.Joined = true;
        cp.Alive = false;
        Add_Tree(size_t(partner), -1);
        --alive_;
        Index_Chain(b);
    }

    bool Join_at_Ends(int32_t b, const Match& s, const Match& e) {
        bool joined = false;
        if (s.Count == 1 && Joinable(b, s.Partner)) {
            Attach(b, s.Partner, s.Side, true);
            joined = true;
        }
        if (s.Count == 1 && e.Count == 1 && s.Partner == e.Partner) return false;
        if (e.Count == 1 && Joinable(b, e.Partner)) {
            Attach(b, e.Partner, e.Side, false);
            joined = true;
        }
        return joined;
    }

    void Write_Chain(int32_t p) {
        const Chain& c = chain_[size_t(p)];
        std::vector<Point_Data> pts;
        int32_t node = c.Head, side = c.Head_Side, from = -1;
        while (node >= 0) {
            const Map_Line& l = map_.Line_Data[size_t(line_[size_t(node)])];
            const int32_t n = Line_Vertex_Count(l);
            const int32_t skip = from < 0 ? 0 : 1;  // the shared vertex once
            if (side == 0)
                pts.insert(pts.end(), l.Points.begin() + skip, l.Points.begin() + n);
            else
                pts.insert(pts.end(), l.Points.rbegin() + (l.Points.size() - size_t(n)) + skip, l.Points.rend());
            const int32_t next = node_[size_t(node)].Next[1 - side];
            if (next >= 0) side = node_[size_t(next)].Next[0] == node ? 0 : 1;
            from = node;
            node = next;
        }
        Map_Line& out = map_.Line_Data[size_t(line_[size_t(p)])];
        out.Points = std::move(pts);
        out.Point_Num = int32_t(out.Points.size());
        out.Rect = c.Rect;
    }

    Map_Data& map_;
    std::vector<int32_t> line_;  // line number per original list position
    std::vector<bool> has_points_;
    std::vector<Chain> chain_;
    std::vector<Node> node_;
    std::vector<int32_t> tree_;
    int32_t alive_ = 0;
    std::unordered_map<uint64_t, int32_t, Key_Hash> ends_;
    std::vector<End_Entry> entries_;
    int32_t free_ = -1;
    const Line_Use_Index& uses_;
};

// The first and last vertex and the rectangle of each listed line rounded to
// 7 significant digits, so that ends differing only beyond them meet.
void Round_Line_Ends(Map_Data& map, const std::vector<int32_t>& listed) {
    for (int32_t line : listed) {
        Map_Line& l = map.Line_Data[size_t(line)];
        const int32_t vn = Line_Vertex_Count(l);
        if (vn == 0) continue;
        for (Point_Data* p : {&l.Points[0], &l.Points[size_t(vn - 1)]}) {
            p->X = Round_to_7_Digits(p->X);
            p->Y = Round_to_7_Digits(p->Y);
        }
        for (float* v : {&l.Rect.X1, &l.Rect.Y1, &l.Rect.X2, &l.Rect.Y2}) *v = Round_to_7_Digits(*v);
    }
}

// The lines an object of a normal group names that are in the map and not
// yet `taken` nor `gone`, in order of first appearance, marked taken.
void Add_Object_Lines(const Map_Data& map, int32_t o, int32_t lines, std::vector<bool>& taken,
                      const std::vector<bool>& gone, std::vector<int32_t>& list) {
    const Map_Object& ob = map.Object_Data[size_t(o)];
    if (ob.Kind < 0 || ob.Kind >= int32_t(map.ObjectKind_Data.size()) ||
        map.ObjectKind_Data[size_t(ob.Kind)].Type != ObjGroup_Normal)
        return;
    const int32_t n = std::max(0, std::min(ob.Element_Num, int32_t(ob.Element.size())));
    for (int32_t k = 0; k < n; ++k) {
        const int32_t line = ob.Element[size_t(k)].Number;
        if (line < 0 || line >= lines || taken[size_t(line)] || (!gone.empty() && gone[size_t(line)])) continue;
        taken[size_t(line)] = true;
        list.push_back(line);
    }
}

int32_t Stored_Line_Count(const Map_Data& map) {
    return std::max(0, std::min(map.Current_Map_Info.Line_Num, int32_t(map.Line_Data.size())));
}

}  // namespace

void Join_Lines(Map_Data& map, int32_t& count, std::vector<int32_t>& list, bool show_progress,
                ProgressLabel* progress) {
    if (show_progress && progress != nullptr) progress->Set_Visible(true);
    const int32_t lines = Stored_Line_Count(map);
    const int32_t n = std::max(0, std::min(count, int32_t(list.size())));
    std::vector<bool> seen(size_t(lines), false);
    std::vector<int32_t> listed;
    listed.reserve(size_t(n));
    for (int32_t k = 0; k < n; ++k) {
        const int32_t line = list[size_t(k)];
        if (line < 0 || line >= lines || seen[size_t(line)]) continue;
        seen[size_t(line)] = true;
        listed.push_back(line);
    }
    Round_Line_Ends(map, listed);
    const Line_Use_Index uses = Make_Line_Use_Index(map);
    Line_Joiner joiner(map, std::move(listed), uses);
    joiner.Walk(show_progress, progress);
    std::vector<int32_t> doomed = joiner.Write();
    Delete_Lines(map, int32_t(doomed.size()), doomed, true, false);
    list = joiner.Renumbered(std::move(doomed));
    count = int32_t(list.size());
    if (show_progress && progress != nullptr) progress->Set_Visible(false);
}

void Join_Object_Lines(Map_Data& map, int32_t first, int32_t last, bool show_progress, ProgressLabel* progress) {
    const int32_t lines = Stored_Line_Count(map);
    const int32_t objects = std::min(map.Current_Map_Info.Object_Num, int32_t(map.Object_Data.size()));
    std::vector<bool> seen(size_t(lines), false);
    std::vector<int32_t> list;
    for (int32_t o = std::max(0, first); o <= last && o < objects; ++o) Add_Object_Lines(map, o, lines, seen, {}, list);
    int32_t count = int32_t(list.size());
    Join_Lines(map, count, list, show_progress, progress);
}

void Join_Lines_of_Each_Object(Map_Data& map, const std::vector<int32_t>& objects, bool show_progress,
                               ProgressLabel* progress) {
    // Joining keeps the index true of every line left: a partner goes only
    // when the same objects use it and the line it joins, so the objects
    // naming each remaining line, and the periods they give it, stay as they
    // were.  Partners stay in the map, passed over, until one deletion at the
    // end, which renumbers as the deletions after each object would have.
    const int32_t lines = Stored_Line_Count(map);
    const int32_t count = std::min(map.Current_Map_Info.Object_Num, int32_t(map.Object_Data.size()));
    const Line_Use_Index uses = Make_Line_Use_Index(map);
    std::vector<bool> taken(size_t(lines), false), gone(size_t(lines), false);
    std::vector<int32_t> doomed, listed;
    for (int32_t o : objects) {
        if (show_progress && progress != nullptr) progress->Set_Visible(true);
        listed.clear();
        if (o >= 0 && o < count) Add_Object_Lines(map, o, lines, taken, gone, listed);
        for (int32_t line : listed) taken[size_t(line)] = false;
        Round_Line_Ends(map, listed);
        Line_Joiner joiner(map, listed, uses);
        joiner.Walk(show_progress, progress);
        for (int32_t line : joiner.Write()) {
            gone[size_t(line)] = true;
            doomed.push_back(line);
        }
        if (show_progress && progress != nullptr) progress->Set_Visible(false);
    }
    Delete_Lines(map, int32_t(doomed.size()), doomed, true, false);
}

void Connect_Lines_in_Range(Map_Data& map, int32_t first, int32_t last, bool show_progress,
                            ProgressLabel* progress) {
    const int32_t lines = std::max(0, std::min(map.Current_Map_Info.Line_Num, int32_t(map.Line_Data.size())));
    std::vector<int32_t> list;
    for (int32_t i = std::max(0, first); i <= last && i < lines; ++i)
        if (map.Line_Data[size_t(i)].Point_Num > 0) list.push_back(i);
    int32_t count = int32_t(list.size());
    Join_Lines(map, count, list, show_progress, progress);
}

bool Divide_Line(Map_Data& map, int32_t a, int32_t k) {
    const int32_t lines = std::max(0, std::min(map.Current_Map_Info.Line_Num, int32_t(map.Line_Data.size())));
    if (a < 0 || a >= lines || lines != map.Current_Map_Info.Line_Num) return false;
    const int32_t n = Line_Vertex_Count(map.Line_Data[size_t(a)]);
    if (k <= 0 || k >= n - 1) return false;
    const int32_t added = lines;
    map.Edit_Line = map.Line_Data[size_t(a)];
    {
        Map_Line& cut = map.Line_Data[size_t(a)];
        cut.Points.resize(size_t(k) + 1);
        cut.Point_Num = k + 1;
    }
    Set_Line_Rect(map, a);
    Map_Line tail = map.Edit_Line;
    tail.Points.assign(map.Edit_Line.Points.begin() + k, map.Edit_Line.Points.begin() + n);
    tail.Point_Num = n - k;
    map.Edit_Line = std::move(tail);
    Set_Line_from_Buffer(map, added);
    Set_Line_Rect(map, added);
    const int32_t objects = std::min(map.Current_Map_Info.Object_Num, int32_t(map.Object_Data.size()));
    for (int32_t o = 0; o < objects; ++o) {
        Map_Object& ob = map.Object_Data[size_t(o)];
        if (ob.Kind < 0 || ob.Kind >= int32_t(map.ObjectKind_Data.size()) ||
            map.ObjectKind_Data[size_t(ob.Kind)].Type != ObjGroup_Normal)
            continue;
        const int32_t en = std::max(0, std::min(ob.Element_Num, int32_t(ob.Element.size())));
        int32_t at = -1;
        for (int32_t e = 0; e < en && at < 0; ++e)
            if (ob.Element[size_t(e)].Number == a) at = e;
        if (at < 0) continue;
        Object_Element copy = ob.Element[size_t(at)];
        copy.Number = added;
        if (!Resize_Object_LineRefs(map, o, en + 1, en)) continue;
        map.Object_Data[size_t(o)].Element[size_t(en)] = std::move(copy);
        map.Object_Data[size_t(o)].Shape = int16_t(Get_Object_Shape_AllTime(map, o));
        Set_Object_Rect(map, o);
    }
    map.Line_Data[size_t(a)].End_Connect = int16_t(Get_Line_Connect_Type(map, a, 0));
    map.Line_Data[size_t(added)].End_Connect = int16_t(Get_Line_Connect_Type(map, added, 0));
    map.Edit_Line = map.Line_Data[size_t(a)];
    return true;
}
