#include "exchange/e00_reader.h"

#include <algorithm>
#include <optional>

#include "common/file_util.h"
#include "common/run_stop.h"
#include "common/text_encoding.h"
#include "common/text_file.h"
#include "common/text_split.h"
#include "exchange/dbf.h"
#include "exchange/e00_records.h"
#include "exchange/import_common.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "mapops/import_session.h"
#include "styles/style_presets.h"

namespace {

// One ring of a polygon record: its arcs and its points.
struct E00_Ring {
    std::vector<int32_t> Arcs;
    std::vector<Point_Data> Points;
};

// The rings of a polygon record: its arcs chained in the order it lists
// them, each joined at the end of the ring so far by whichever of its ends
// meets it (the ring so far turned round when the arc meets its start
// instead); a ring ends where it comes back to its first point, at the
// separator, or where the next arc does not meet it (an unclosed ring).
std::vector<E00_Ring> Chain_Polygon_Arcs(const std::vector<E00_Ref>& refs, const std::vector<E00_Arc>& arcs) {
    std::vector<E00_Ring> rings;
    E00_Ring ring;
    auto end_ring = [&] {
        if (!ring.Arcs.empty()) rings.push_back(std::move(ring));
        ring = E00_Ring{};
    };
    for (const E00_Ref& r : refs) {
        if (r.Arc < 0) {
            end_ring();
            continue;
        }
        const std::vector<Point_Data>& p = arcs[std::size_t(r.Arc)].Points;
        if (p.empty()) continue;
        bool reversed = r.Reversed;
        if (!ring.Points.empty()) {
            // A ring begun the wrong way round meets the next arc at its start.
            const bool meets_end =
                Same_Point(p.front(), ring.Points.back()) || Same_Point(p.back(), ring.Points.back());
            if (!meets_end && (Same_Point(p.front(), ring.Points.front()) || Same_Point(p.back(), ring.Points.front())))
                std::reverse(ring.Points.begin(), ring.Points.end());
            const Point_Data& end = ring.Points.back();
            if (Same_Point(reversed ? p.back() : p.front(), end)) {
            } else if (Same_Point(reversed ? p.front() : p.back(), end)) {
                reversed = !reversed;
            } else {
                end_ring();
            }
        }
        const std::size_t skip = ring.Points.empty() ? 0 : 1;
        if (reversed)
            ring.Points.insert(ring.Points.end(), p.rbegin() + std::ptrdiff_t(std::min(skip, p.size())), p.rend());
        else
            ring.Points.insert(ring.Points.end(), p.begin() + std::ptrdiff_t(std::min(skip, p.size())), p.end());
        ring.Arcs.push_back(r.Arc);
        if (ring.Points.size() > 1 && Same_Point(ring.Points.front(), ring.Points.back())) end_ring();
    }
    end_ring();
    return rings;
}

// What the builder keeps of a file's records until it has read them all:
// the map is changed only then.
struct E00_Coverage {
    std::vector<E00_Arc> Arcs;
    // The label points, kept only while no arc or polygon section was met
    // (only a file without either makes its objects of them).
    std::vector<Point_Data> Labels;
    std::vector<std::vector<E00_Ref>> Polygons;  // the arcs of each PAL record
    // The last INFO table's items and rows, as E00_Record holds them.
    std::vector<std::string> Columns;
    std::vector<bool> Text_Columns;
    std::vector<std::vector<std::string>> Rows;
    int32_t Bad_Arcs = 0;  // arcs of PAL records that name no arc of the file, left out
    bool Arc_Read = false, Lab_Read = false, Pal_Read = false;
    Code_Page_Sniffer Texts;     // the INFO names and texts tell their code page
    bool Lead_At_Break = false;  // an INFO record line read unjoined ended in a Shift_JIS lead byte
    bool Utf8 = false;           // the code page the texts are read in
};

// A record kept, its parts taken (the codec fills them afresh for the next).
void Keep_Record(E00_Record& r, const E00_Records& e00, E00_Coverage& c) {
    switch (r.Kind) {
    case E00_Record_Kind::Arc: c.Arcs.push_back(std::move(r.Arc)); break;
    case E00_Record_Kind::Label:
        if (!e00.Arc_Section() && !e00.Pal_Section()) c.Labels.push_back(r.Label);
        break;
    case E00_Record_Kind::Polygon:
        c.Polygons.push_back(std::move(r.Refs));
        c.Bad_Arcs += r.Bad_Arcs;
        break;
    case E00_Record_Kind::Table:
        c.Columns = std::move(r.Columns);
        c.Text_Columns = std::move(r.Text_Columns);
        c.Rows.clear();
        break;
    case E00_Record_Kind::Row: c.Rows.push_back(std::move(r.Values)); break;
    }
}

enum class Collected { Read, Failed, Stopped };

// The records of the file into `c`, the run's stop asked before each.
Collected Collect_Records(const std::string& path, bool join_sjis, const Run_Stop* stop, E00_Coverage& c,
                          std::string& message) {
    c = E00_Coverage{};
    E00_Records e00;
    if (!e00.Open(path, message, join_sjis)) return Collected::Failed;
    E00_Record r;
    for (;;) {
        if (Stop_Asked(stop)) return Collected::Stopped;
        if (!e00.Next(r, message)) break;
        Keep_Record(r, e00, c);
    }
    c.Lead_At_Break = e00.Lead_At_Break();
    if (e00.Failed()) return Collected::Failed;
    c.Texts = e00.Texts();
    c.Arc_Read = e00.Arc_Section();
    c.Lab_Read = e00.Lab_Section();
    c.Pal_Read = e00.Pal_Section();
    return Collected::Read;
}

// The file read again with its INFO record lines joined as Shift_JIS, into
// `c` when it reads so.
Collected Collect_Joined(const std::string& path, const Run_Stop* stop, E00_Coverage& c, std::string& message) {
    E00_Coverage joined;
    const Collected got = Collect_Records(path, true, stop, joined, message);
    if (got != Collected::Read) return got;
    c = std::move(joined);
    c.Utf8 = false;
    return got;
}

// Each polygon's rings as the map keeps rings, as line numbers from the
// first arc: a ring kept whole keeps its shared arcs, one closed or cut
// gets lines of its own (after the arcs, into `own_lines`), one left out
// leaves its arcs out of the polygon; counted in `counts`.
std::vector<std::vector<int32_t>> Polygon_Elements(const E00_Coverage& c,
                                                   std::vector<std::vector<Point_Data>>& own_lines,
                                                   Shp_Read_Result& counts) {
    std::vector<std::vector<int32_t>> elements(c.Pal_Read ? c.Polygons.size() : 0);
    for (std::size_t k = 0; k < elements.size(); ++k) {
        for (E00_Ring& ring : Chain_Polygon_Arcs(c.Polygons[k], c.Arcs)) {
            const Shp_Read_Result before = counts;
            std::vector<std::vector<Point_Data>> kept;
            Keep_Shape_Part(Shape_Polygon, std::move(ring.Points), kept, counts);
            const bool whole = counts.Closed_Rings == before.Closed_Rings && counts.Split_Rings == before.Split_Rings &&
                               kept.size() == 1;
            if (whole) {
                elements[k].insert(elements[k].end(), ring.Arcs.begin(), ring.Arcs.end());
                continue;
            }
            for (auto& l : kept) {
                elements[k].push_back(int32_t(c.Arcs.size() + own_lines.size()));
                own_lines.push_back(std::move(l));
            }
        }
        if (elements[k].empty() && !c.Polygons[k].empty()) ++counts.Emptied_Shapes;
    }
    return elements;
}

// The coverage read with its INFO texts in the code page they tell, all of
// them together (Code_Page_Sniffer): where they read both ways, the
// question's answer (a stop sets questions->Stopped and reads nothing), or
// Shift_JIS with a note.  The lines of the records are joined across a
// split double-byte character only when read as Shift_JIS: the file is read
// again so when one of its record lines ends in a lead byte, or when it
// could not be read without the join.  A stop asked through `stop` sets
// notes.Stopped.
bool Read_Coverage(const std::string& path, E00_Coverage& c, E00_Read_Notes& notes, Dbf_Questions* questions,
                   const Run_Stop* stop, std::string& message) {
    const auto ended = [&](Collected got) {
        if (got == Collected::Stopped) {
            notes.Stopped = true;
            message.clear();
        }
        return got == Collected::Read;
    };
    const Collected plain = Collect_Records(path, false, stop, c, message);
    if (plain == Collected::Failed && c.Lead_At_Break) {
        const std::string why = message;
        const Collected joined = Collect_Joined(path, stop, c, message);
        if (joined == Collected::Failed) message = why;
        return ended(joined);
    }
    if (plain != Collected::Read) return ended(plain);
    bool utf8 = c.Texts.Utf8();
    if (c.Texts.Ambiguous() && questions && questions->Encoding) {
        const std::optional<Code_Page> chosen =
            questions->Encoding(Code_Page_Sample_Of(c.Texts, path, Code_Page_Sample::Source::E00));
        if (!chosen) {
            questions->Stopped = true;
            message.clear();
            return false;
        }
        utf8 = *chosen == Code_Page::UTF8;
    } else if (c.Texts.Ambiguous()) {
        notes.Encoding_Note = path + "\n文字がShift_JISとしてもUTF-8としても読めるため、Shift_JISとして読みました。";
    }
    if (!utf8 && c.Lead_At_Break) return ended(Collect_Joined(path, stop, c, message));
    c.Utf8 = utf8;
    return true;
}

// The INFO table as the group's default attributes, record r to the
// object object_offset + r; its texts in the code page they tell.
void Add_E00_Table(Map_Data& map, int32_t group, int32_t object_offset, std::size_t object_count, E00_Coverage& c) {
    if (c.Columns.empty()) return;
    const bool utf8 = c.Utf8;
    auto text_of = [utf8](const std::string& raw) {
        if (utf8) return E00_Trim(std::string(Without_Cut_Utf8_Tail(raw)));
        // A double-byte character cut at the end of the item is left out.
        return Sjis_to_Utf8_Lenient(E00_Trim(std::string(Without_Cut_Sjis_Tail(raw))));
    };
    for (std::string& name : c.Columns) name = text_of(name);
    for (auto& r : c.Rows)
        for (std::string& v : r) v = text_of(v);
    // The item types of the table decide: a character item "01" is a
    // code, not the number 1.
    for (std::size_t k = 0; k < c.Columns.size(); ++k) {
        Column_Type_Counter type(c.Text_Columns[k]);
        for (std::size_t r = 0; r < c.Rows.size() && !type.Settled(); ++r) type.Add(c.Rows[r][k]);
        Add_DefAttr_Item(map, group, c.Columns[k], type.Type());
    }
    for (std::size_t r = 0; r < c.Rows.size() && r < object_count; ++r) {
        std::string text;
        for (std::size_t k = 0; k < c.Columns.size(); ++k) {
            if (k) text += '\t';
            text += c.Rows[r][k];
        }
        map.Object_Data[std::size_t(object_offset) + r].DefAttr_Data = std::move(text);
    }
}

}  // namespace

std::string Check_E00_Import_Options(const Shapefile_Import_Options& options) {
    if (options.Files.empty()) return "e00ファイルを選択してください。";
    if (options.System == System_Plane && (options.Zone < 1 || options.Zone > 19))
        return "平面直角座標系の系番号を指定してください。";
    return "";
}

bool Read_E00_File(Map_Data& map, const std::string& path, bool several_files, const Style_Presets& presets,
                   E00_Read_Notes& notes, std::string& message, Dbf_Questions* questions, const Run_Stop* stop) {
    notes = E00_Read_Notes{};
    notes.Shapes.Shape_Kind = Shape_Polygon;
    E00_Coverage c;
    if (!Read_Coverage(path, c, notes, questions, stop, message)) return false;
    // The group and its objects.
    int16_t shape = Shape_Point;
    if (c.Pal_Read)
        shape = Shape_Polygon;
    else if (c.Arc_Read)
        shape = Shape_Line;
    const std::size_t object_count = c.Pal_Read   ? c.Polygons.size()
                                     : c.Arc_Read ? c.Arcs.size()
                                     : c.Lab_Read ? c.Labels.size()
                                                  : 0;
    if (object_count == 0) {
        message = path + "\n読み込めるオブジェクトがありません。";
        return false;
    }
    notes.Bad_Arcs = c.Bad_Arcs;
    std::vector<std::vector<Point_Data>> own_lines;
    const std::vector<std::vector<int32_t>> elements = Polygon_Elements(c, own_lines, notes.Shapes);
    Map_Info& info = map.Current_Map_Info;
    const int32_t group = info.ObjectKind_Num;
    const int32_t kind = info.LineKind_Num;
    const int32_t line_offset = info.Line_Num;
    const int32_t object_offset = info.Object_Num;
    for (E00_Arc& a : c.Arcs) Append_Line(map, std::move(a.Points), kind);
    for (auto& l : own_lines) Append_Line(map, std::move(l), kind);
    const std::string prefix = several_files ? std::string(1, char('A' + group % 26)) + "-" : std::string();
    for (std::size_t k = 0; k < object_count; ++k) {
        const int32_t n = info.Object_Num;
        Redim_Object_Data(map, n);
        Map_Object& o = map.Object_Data[std::size_t(n)];
        Init_Object(o);
        o.Kind = group;
        o.Shape = shape;
        o.Names[0].Name1 = prefix + std::to_string(k + 1);
        o.Element.clear();
        if (shape == Shape_Polygon) {
            for (int32_t a : elements[k]) o.Element.push_back(Object_Element{line_offset + a, 0, {}});
        } else if (shape == Shape_Line) {
            o.Element.push_back(Object_Element{line_offset + int32_t(k), 0, {}});
        } else {
            o.Center[0].X = c.Labels[k].X;
            o.Center[0].Y = c.Labels[k].Y;
        }
        o.Element_Num = int32_t(o.Element.size());
        info.Object_Num = n + 1;
    }
    const std::string name = Get_File_Name(path);
    info.Comment += name + "\r\n";
    Add_Import_Group(map, name, shape, presets);
    Add_E00_Table(map, group, object_offset, object_count, c);
    return true;
}

bool Run_E00_Map_Import(Map_Data& map, const Shapefile_Import_Options& options, const Program_Option_Info& program,
                        const Style_Presets& presets, ProgressLabel* progress, std::string& message,
                        std::vector<std::string>& warnings, Dbf_Questions* questions) {
    message = Check_E00_Import_Options(options);
    if (!message.empty()) return false;
    if (!Check_Data_Addable(map, message)) return false;
    Import_Session session(map);
    map.Current_Map_Info.Comment = "e00ファイル\r\n\r\n";
    const bool several = options.Files.size() > 1;
    // A stop asked through the progress ends the run between files and
    // between the records of a file; the session puts the map back as it was.
    const Run_Stop* stop = Run_Stop_Of(progress);
    const auto stopped = [&] {
        if (progress) progress->Set_Visible(false);
        return Stopped_Run(message, questions);
    };
    for (const std::string& path : options.Files) {
        if (Stop_Asked(stop)) return stopped();
        if (progress) {
            progress->Set_Visible(true);
            progress->Start(path + "読み込み中", 1);
        }
        E00_Read_Notes notes;
        std::string why;
        if (!Read_E00_File(map, path, several, presets, notes, why, questions, stop)) {
            if ((questions && questions->Stopped) || notes.Stopped) return stopped();
            warnings.push_back(why);
            continue;
        }
        std::string said;
        if (notes.Bad_Arcs > 0)
            said += "\nファイルにない弧を指すポリゴンの要素が" + std::to_string(notes.Bad_Arcs) +
                    "件あり、読み飛ばしました。";
        said += Shape_Read_Notes(notes.Shapes);
        if (!said.empty()) warnings.push_back(path + said);
        if (!notes.Encoding_Note.empty()) warnings.push_back(notes.Encoding_Note);
    }
    if (Stop_Asked(stop)) return stopped();
    if (progress) progress->Set_Visible(false);
    if (map.Current_Map_Info.Object_Num == 0) {
        message = "変換できませんでした。";
        return false;
    }
    Finish_Converted_Import(map, options, program, presets, session.Had_Data(), progress);
    return session.Commit(message);
}
