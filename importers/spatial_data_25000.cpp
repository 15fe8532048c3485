#include "importers/spatial_data_25000.h"

#include <cmath>

#include "common/numbers.h"
#include "common/text_encoding.h"
#include "common/text_file.h"
#include "common/xml_reader.h"
#include "importers/import_text.h"

namespace {

enum Element_Kind { Line_Element, Point_Element, Citation_Element };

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

class Spatial_Reader {
public:
    Spatial_Reader(Spatial_Staging& s, ProgressLabel* progress) : s_(s), progress_(progress) {}

    bool Read(const std::string& path, std::string& message) {
        if (!in_.Open(path, message, Xml_Reader::Encoding::Shift_JIS)) return false;
        if (progress_) {
            progress_->Set_Visible(true);
            progress_->Start("XMLファイル読み込み中", in_.Size() / 128 + 1);
        }
        bool representative_read = false, ok = true;
        int64_t elements = 0;
        while (ok) {
            const Event e = in_.Next();
            if (e == Event::Done || e == Event::Failed) break;
            if (e != Event::Start) continue;
            for (const Element_Word& w : Element_Words) {
                if (in_.Local() != w.Word) continue;
                const bool representative = std::string_view(w.Word) == "GyoseiDaihyoten";
                if (representative && representative_read) break;  // only a file's first one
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
        return ok && in_.Error().empty();
    }

private:
    using Event = Xml_Reader::Event;

    bool Pair(double& x, double& y) {
        if (!Get_XY_from_Text(in_.Text(), x, y)) return in_.Fail("座標が「経度 緯度」の二つの数として読めません。");
        return true;
    }
    // Calls on_start and on_end at every start and end inside the current
    // element, up to its end.
    template <typename Start, typename End> bool Inside(Start on_start, End on_end) {
        const int32_t depth = in_.Depth();
        while (true) {
            const Event e = in_.Next();
            if (e == Event::Start) {
                on_start();
            } else if (e == Event::End) {
                if (in_.Depth() == depth) return true;
                if (!on_end()) return false;
            } else {
                return false;
            }
        }
    }
    std::string Value() const { return std::string(in_.Text()); }

    bool Line_Feature() {
        Spatial_Line_Feature f;
        f.ID = std::string(in_.Attribute("id"));
        f.Element_Name = word_;
        f.Point_First = int32_t(s_.Coordinates.size());
        const bool ok = Inside([] {},
                               [&] {
                                   const std::string_view t = in_.Local();
                                   if (t == "Jotai")
                                       f.Jotai = Value();
                                   else if (t == "Shurui")
                                       f.Shurui = Value();
                                   else if (t == "Shubetsu")
                                       f.Shubetsu = Value();
                                   else if (t == "Namae") {
                                       if (f.Namae.empty()) f.Namae = Value();
                                   } else if (t == "Fukuin")
                                       f.Fukuin = Value();
                                   else if (t == "controlPoint") {
                                       Spatial_Point p;
                                       if (!Pair(p.X, p.Y)) return false;
                                       s_.Coordinates.push_back(p);
                                   }
                                   return true;
                               });
        if (!ok) return false;
        f.Point_Count = int32_t(s_.Coordinates.size()) - f.Point_First;
        s_.Lines.push_back(std::move(f));
        return true;
    }

    bool Point_Feature() {
        Spatial_Point_Feature f;
        f.Element_Name = word_;
        f.Ref_First = int32_t(s_.Refs.size());
        const bool ok = Inside(
            [&] {
                if (in_.Local() == "Kai" || in_.Local() == "Kankei") s_.Refs.emplace_back(in_.Attribute("idref"));
            },
            [&] {
                const std::string_view t = in_.Local();
                if (t == "position") {
                    if (!Pair(f.X, f.Y)) return false;
                } else if (t == "Namae")
                    f.Namae = Value();
                else if (t == "Shurui")
                    f.Shurui = Value();
                else if (t == "Hyoko")
                    f.Hyoko = Rounded_Int32_or(Lenient_Number_Value(in_.Text()), 0);
                return true;
            });
        if (!ok) return false;
        f.Ref_Count = int32_t(s_.Refs.size()) - f.Ref_First;
        s_.Points.push_back(std::move(f));
        return true;
    }

    bool Citation() {
        return Inside([] {},
                      [&] {
                          if (in_.Local() == "title")
                              s_.Citations += Value();
                          else if (in_.Local() == "date")
                              s_.Citations += "(" + Value() + ")\r\n";
                          return true;
                      });
    }

    Spatial_Staging& s_;
    ProgressLabel* progress_;
    Xml_Reader in_;
    std::string word_;
};

}  // namespace

bool Read_25000_XML(const std::string& path, Spatial_Staging& staging, ProgressLabel* progress, std::string& message) {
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
