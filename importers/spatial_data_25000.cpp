/*
 * Streams one XML file from front to back and appends its point elements, line elements and
 * citations to a staging that can already hold other files' records. The read loop looks for the
 * start of an element named in the table and hands it to the handler for its kind, which walks the
 * element's content and appends one finished record or citation text. Coordinates and references
 * lie in shared arrays, and a record holds only its first index and count there. If anything
 * fails, the entry function cuts the staging back to its earlier sizes.
 */
#include "importers/spatial_data_25000.h"

#include <cmath>
#include <iterator>
#include <utility>

#include "common/numbers.h"
#include "common/text_encoding.h"
#include "common/text_file.h"
#include "common/xml_reader.h"
#include "importers/import_text.h"

namespace {

enum Element_Kind { Line_Element, Point_Element, Citation_Element };

// Pairs a local name with the handler that reads it; an entry's index is also the index of its
// atom in words_.
struct Element_Word {
    const char* Word;
    Element_Kind Kind;
};

// The elements read, by local name.
constexpr Element_Word Element_Words[] = {
    {"GyoseiKai", Line_Element},        {"SuiikiKai", Line_Element},      {"TetsudoKukan", Line_Element},
    {"KasenKukan", Line_Element},       {"DoroKukan", Line_Element},      {"GyoseiDaihyoten", Point_Element},
    {"Eki", Point_Element},             {"KijunTen", Point_Element},      {"KokyoShisetsu", Point_Element},
    {"Chimei", Point_Element},          {"MeshuHyoko", Point_Element},    {"datasetCitation", Citation_Element},
};

// Holds the state of one pass over one file; the staging is borrowed, so it must outlive the
// reader.
class Spatial_Reader {
public:
    Spatial_Reader(Spatial_Staging& s, ProgressLabel* progress) : s_(s), progress_(progress) {}

    bool Read(const std::string& path, std::string& message) {
        if (!in_.Open(path, message, Xml_Reader::Encoding::Shift_JIS)) return false;
        // Interning the names first lets the loop and the handlers compare atoms instead of text
        // for each element.
        for (std::size_t w = 0; w < std::size(Element_Words); ++w) words_[w] = in_.Intern(Element_Words[w].Word);
        for (auto [atom, local] : {std::pair{&jotai_, "Jotai"}, {&shurui_, "Shurui"}, {&shubetsu_, "Shubetsu"},
                                   {&namae_, "Namae"}, {&fukuin_, "Fukuin"}, {&control_point_, "controlPoint"},
                                   {&kai_, "Kai"}, {&kankei_, "Kankei"}, {&position_, "position"}, {&hyoko_, "Hyoko"},
                                   {&title_, "title"}, {&date_, "date"}})
            *atom = in_.Intern(local);
        if (progress_) {
            progress_->Set_Visible(true);
            // Progress counts in steps of 128, the same scale as Set_Value below; the added 1
            // keeps the maximum above zero for small files. A size of 1,000 gives 7 + 1 = 8.
            progress_->Start("XMLファイル読み込み中", in_.Size() / 128 + 1);
        }
        bool representative_read = false, ok = true;
        int64_t elements = 0;
        while (ok) {
            const Event e = in_.Next();
            if (e == Event::Done || e == Event::Failed) break;
            if (e != Event::Start) continue;
            for (std::size_t k = 0; k < std::size(Element_Words); ++k) {
                if (!in_.At(words_[k])) continue;
                const Element_Word& w = Element_Words[k];
                const bool representative = std::string_view(w.Word) == "GyoseiDaihyoten";
                // Leaves only the name loop, so a later representative point makes no record and
                // reading goes on with the next event.
                if (representative && representative_read) break;  // only a file's first one
                // The view refers to a string literal, so the Element_Name copied from it stays
                // valid after the reader is gone.
                word_ = w.Word;
                in_.Mark_Element();
                ok = w.Kind == Line_Element ? Line_Feature() : w.Kind == Point_Element ? Point_Feature() : Citation();
                representative_read |= representative;
                break;
            }
            if (progress_ && ++elements % 100 == 0) progress_->Set_Value(in_.Position() / 128);
        }
        if (progress_) progress_->Set_Visible(false);
        if (!in_.Error().empty()) message = in_.Error();
        // A Failed event ends the loop with ok still true, so the reader's error text must be
        // tested as well.
        return ok && in_.Error().empty();
    }

private:
    using Event = Xml_Reader::Event;

    // Longitude comes first and goes to x. A false result stops the walk and, through ok, the
    // whole read.
    bool Pair(double& x, double& y) {
        if (!Get_XY_from_Text(in_.Text(), x, y)) return in_.Fail("座標が「経度 緯度」の二つの数として読めません。");
        return true;
    }

    bool Line_Feature() {
        Spatial_Line_Feature f;
        f.ID = std::string(in_.Attribute("id"));
        f.Element_Name = word_;
        // Taken before the walk so that the count is the growth of the array. With 120 coordinates
        // staged and 5 control points read, First is 120 and Count is 5. An index also stays right
        // when the vector reallocates.
        f.Point_First = int32_t(s_.Coordinates.size());
        const bool ok = in_.Walk_Inside([] {},
                                        [&] {
                                            const Xml_Reader::Atom t = in_.Local_Atom();
                                            if (t == control_point_) {
                                                Spatial_Point p;
                                                if (!Pair(p.X, p.Y)) return false;
                                                in_.Append(s_.Coordinates, p);
                                            } else if (t == jotai_)
                                                f.Jotai = in_.Text();
                                            else if (t == shurui_)
                                                f.Shurui = in_.Text();
                                            else if (t == shubetsu_)
                                                f.Shubetsu = in_.Text();
                                            else if (t == namae_) {
                                                // The first non-empty name wins here, while a
                                                // repeated Jotai, Shurui, Shubetsu or Fukuin
                                                // replaces the earlier text.
                                                if (f.Namae.empty()) f.Namae = in_.Text();
                                            } else if (t == fukuin_)
                                                f.Fukuin = in_.Text();
                                            return true;
                                        });
        // Coordinates already appended then belong to no record; Read_25000_XML removes them.
        if (!ok) return false;
        f.Point_Count = int32_t(s_.Coordinates.size()) - f.Point_First;
        in_.Append(s_.Lines, std::move(f));
        return true;
    }

    // Works like Line_Feature, but its run lies in Refs and a later Namae replaces an earlier one.
    // Without a Hyoko element the elevation stays 0.
    bool Point_Feature() {
        Spatial_Point_Feature f;
        f.Element_Name = word_;
        f.Ref_First = int32_t(s_.Refs.size());
        const bool ok = in_.Walk_Inside(
            [&] {
                // Both kinds of reference share one run in document order, and which kind each
                // came from is not kept.
                if (in_.At(kai_) || in_.At(kankei_)) in_.Append(s_.Refs, in_.Attribute("idref"));
            },
            [&] {
                const Xml_Reader::Atom t = in_.Local_Atom();
                if (t == position_) {
                    if (!Pair(f.X, f.Y)) return false;
                } else if (t == namae_)
                    f.Namae = in_.Text();
                else if (t == shurui_)
                    f.Shurui = in_.Text();
                else if (t == hyoko_)
                    f.Hyoko = Rounded_Int32_or(Lenient_Number_Value(in_.Text()), 0);
                return true;
            });
        if (!ok) return false;
        f.Ref_Count = int32_t(s_.Refs.size()) - f.Ref_First;
        in_.Append(s_.Points, std::move(f));
        return true;
    }

    // Text is appended as it is met, and the date closes the entry: title A followed by date B
    // gives "A(B)" and a line break.
    bool Citation() {
        return in_.Walk_Inside([] {},
                               [&] {
                                   if (in_.At(title_)) {
                                       s_.Citations += in_.Text();
                                   } else if (in_.At(date_)) {
                                       s_.Citations += '(';
                                       s_.Citations += in_.Text();
                                       s_.Citations += ")\r\n";
                                   }
                               });
    }

    Spatial_Staging& s_;
    // May be null, so each use tests it first.
    ProgressLabel* progress_;
    Xml_Reader in_;
    std::string_view word_;  // the element's name in Element_Words
    Xml_Reader::Atom words_[std::size(Element_Words)] = {};
    Xml_Reader::Atom jotai_ = nullptr, shurui_ = nullptr, shubetsu_ = nullptr, namae_ = nullptr, fukuin_ = nullptr,
                     control_point_ = nullptr, kai_ = nullptr, kankei_ = nullptr, position_ = nullptr, hyoko_ = nullptr,
                     title_ = nullptr, date_ = nullptr;
};

}  // namespace

bool Read_25000_XML(const std::string& path, Spatial_Staging& staging, ProgressLabel* progress, std::string& message) {
    // The sizes on entry mark where this file's records begin. All five containers must be cut
    // back together, since records index into Coordinates and Refs; a new container in the staging
    // needs the same treatment.
    const std::size_t points = staging.Points.size(), lines = staging.Lines.size(),
                      coordinates = staging.Coordinates.size(), refs = staging.Refs.size(),
                      citations = staging.Citations.size();
    if (Spatial_Reader(staging, progress).Read(path, message)) return true;
    staging.Points.resize(points);
    staging.Lines.resize(lines);
    staging.Coordinates.resize(coordinates);
    staging.Refs.resize(refs);
    staging.Citations.resize(citations);
    return false;
}
