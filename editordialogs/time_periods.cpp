// The period lists of the object being edited.
#include "editordialogs/time_periods.h"

#include "editordialogs/period_list.h"

void Name_Periods::Load(const Map_Object& object) {
    Rows.assign(object.Names.begin(), object.Names.begin() + std::min<size_t>(size_t(std::max(object.Name_Num, 0)),
                                                                            object.Names.size()));
    Normalise();
}

void Name_Periods::Normalise() {
    for (Object_Name_Time& r : Rows)
        if (r.Name1.empty() && !r.Name2.empty()) {
            r.Name1 = std::move(r.Name2);
            r.Name2.clear();
        }
    Sort_Period_Rows(Rows);
}

bool Name_Periods::Copy_Above(int32_t row) {
    if (row < 0 || size_t(row) >= Rows.size() || Rows.size() < 2) return false;
    const Object_Name_Time& from = Rows[row == 0 ? Rows.size() - 1 : size_t(row) - 1];
    Rows[size_t(row)].Name1 = from.Name1;
    Rows[size_t(row)].Name2 = from.Name2;
    return true;
}

int32_t Name_Periods::Add() { return Add_Period_Row(Rows, Object_Name_Time{}); }

bool Name_Periods::Erase(int32_t row) { return Erase_Period_Row(Rows, row, true); }

Name_Periods::Check Name_Periods::Confirm(std::string& message) {
    message.clear();
    Normalise();
    for (const Object_Name_Time& r : Rows)
        if (r.Name1.empty() && r.Name2.empty()) {
            message = "名称が設定していない期間があります。";
            return Check::No_Name;
        }
    if (!Check_Period_Rows(Rows, message)) return Check::Period_Rules;
    for (size_t i = 1; i < Rows.size(); ++i)
        if (Rows[i].Start != Add_Days(Rows[i - 1].End, 1)) {
            message = "オブジェクト名の期間が連続していません。\r\nよろしいですか？";
            return Check::Gap;
        }
    return Check::OK;
}

void Name_Periods::Store(Map_Object& object) const {
    object.Names = Rows;
    object.Name_Num = int32_t(Rows.size());
}
