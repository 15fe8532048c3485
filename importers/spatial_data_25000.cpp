#include "importers/spatial_data_25000.h"

#include <cmath>

#include "common/numbers.h"
#include "common/text_encoding.h"
#include "common/text_file.h"
#include "importers/import_text.h"

namespace {

enum Element_Kind { Line_Element, Point_Element, Citation_Element };

struct Element_Word {
    const char* Word;
    Element_Kind Kind;
};

// Tried in this order on every line outside an element.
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
        if (!in_.Open(path, message)) return false;
        if (progress_) {
            progress_->Set_Visible(true);
            progress_->Start("XMLファイル読み込み中", in_.Size() / 128 + 1);
        }
        bool representative_read = false;
        std::string line;
        bool ok = true;
        while (ok && Next(line)) {
            for (const Element_Word& w : Element_Words) {
                if (!Line_Has(line, w.Word)) continue;
                const bool representative = std::string_view(w.Word) == "GyoseiDaihyoten";
                if (representative && representative_read) continue;  // only a file's first one
                word_ = w.Word;
                end_ = "</" + word_;
                ok = w.Kind == Line_Element ? Line_Feature(line) : w.Kind == Point_Element ? Point_Feature() : Citation();
                representative_read |= representative;
                break;
            }
            if (progress_ && in_.Line_Number() % 100 == 0) progress_->Set_Value(in_.Position() / 128);
        }
        if (progress_) progress_->Set_Visible(false);
        if (!error_.empty()) message = error_;
        return ok && error_.empty();
    }

private:
    bool Fail(const std::string& what) {
        error_ = in_.Line_Message(what);
        return false;
    }
    bool Next(std::string& line) {
        std::string raw;
        if (!in_.Next(raw)) return false;
        if (!Sjis_to_Utf8(raw, line).ok) return Fail("Shift_JISの文字として読めません。");
        return true;
    }
    bool Inner(std::string& line) {
        if (Next(line)) return true;
        if (error_.empty())
            error_ = in_.Cut_Message(word_);
        return false;
    }
    static std::string Value(const std::string& line) { return Get_Inner_Text(line, ">", "<"); }
    bool Pair(const std::string& line, double& x, double& y) {
        if (!Get_XY_from_Tag(line, x, y)) return Fail("座標が「経度 緯度」の二つの数として読めません。");
        return true;
    }

    bool Line_Feature(const std::string& start) {
        Spatial_Line_Feature f;
        f.ID = Get_Inner_Text(start, "'", "'");
        f.Element_Name = word_;
        f.Point_First = int32_t(s_.Coordinates.size());
        std::string line;
        do {
            if (!Inner(line)) return false;
            if (Line_Has(line, "Jotai"))
                f.Jotai = Value(line);
            else if (Line_Has(line, "Shurui"))
                f.Shurui = Value(line);
            else if (Line_Has(line, "Shubetsu"))
                f.Shubetsu = Value(line);
            else if (Line_Has(line, "Namae")) {
                if (f.Namae.empty()) f.Namae = Value(line);
            } else if (Line_Has(line, "Fukuin"))
                f.Fukuin = Value(line);
            else if (Line_Has(line, "controlPoint")) {
                Spatial_Point p;
                if (!Pair(line, p.X, p.Y)) return false;
                s_.Coordinates.push_back(p);
            }
        } while (!Line_Has(line, end_));
        f.Point_Count = int32_t(s_.Coordinates.size()) - f.Point_First;
        s_.Lines.push_back(std::move(f));
        return true;
    }

    bool Point_Feature() {
        Spatial_Point_Feature f;
        f.Element_Name = word_;
        f.Ref_First = int32_t(s_.Refs.size());
        std::string line;
        do {
            if (!Inner(line)) return false;
            if (Line_Has(line, "Kai") || Line_Has(line, "Kankei"))
                s_.Refs.push_back(Get_Inner_Text(line, "'", "'"));
            else if (Line_Has(line, "position")) {
                if (!Pair(line, f.X, f.Y)) return false;
            } else if (Line_Has(line, "Namae"))
                f.Namae = Value(line);
            else if (Line_Has(line, "Shurui"))
                f.Shurui = Value(line);
            else if (Line_Has(line, "<Hyoko>"))
                f.Hyoko = Rounded_Int32_or(Lenient_Number_Value(Value(line)), 0);
        } while (!Line_Has(line, end_));
        f.Ref_Count = int32_t(s_.Refs.size()) - f.Ref_First;
        s_.Points.push_back(std::move(f));
        return true;
    }

    bool Citation() {
        std::string line;
        do {
            if (!Inner(line)) return false;
            if (Line_Has(line, "title"))
                s_.Citations += Value(line);
            else if (Line_Has(line, "date"))
                s_.Citations += "(" + Value(line) + ")\r\n";
        } while (!Line_Has(line, end_));
        return true;
    }

    Spatial_Staging& s_;
    ProgressLabel* progress_;
    Import_Line_Reader in_;
    std::string word_, end_, error_;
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
