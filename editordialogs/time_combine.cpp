// The choices of combining objects in time-space mode.
#include "editordialogs/time_combine.h"

// Turns the choices for combining objects into the setting Combine_Objects takes, with a separate
// check that names the first choice still missing. That check does not test the selection against
// the list's length, so Time_Combine_Setting does it and falls back to position -1.
std::string Check_Time_Combine(const Time_Combine_Choice& c) {
    if (c.Has_Date && c.Date == -1) return "結合時期を設定してください。";
    if (!c.New_Object && c.Selected < 0) return "編入先オブジェクトを指定してください。";
    return {};
}

Combine_Objects_Setting Time_Combine_Setting(const Map_Data& map, const std::vector<int32_t>& objects,
                                             const Time_Combine_Choice& c) {
    Combine_Objects_Setting s;
    s.Date = c.Has_Date ? c.Date : -1;
    s.Keep_Mode = c.New_Object ? 0 : 1;
    s.End_Names = c.Has_Date && c.End_Objects;
    s.Add_Successions = s.End_Names && c.Successions;
    s.Kept_Position = c.Selected >= 0 && size_t(c.Selected) < objects.size() ? c.Selected : -1;
    s.Use_Given_Names = !c.Keep_Name;
    s.Name1 = c.Name1;
    s.Name2 = c.Name2;
    // The names kept are those of the selected object's last name entry, handed on as given names;
    // an object without entries gives two empty ones.
    if (c.New_Object && c.Keep_Name && s.Kept_Position >= 0) {
        const int32_t o = objects[size_t(s.Kept_Position)];
        if (o >= 0 && o < map.Current_Map_Info.Object_Num) {
            const Map_Object& m = map.Object_Data[size_t(o)];
            s.Use_Given_Names = true;
            s.Name1 = m.Name_Num > 0 ? m.Names[size_t(m.Name_Num - 1)].Name1 : std::string();
            s.Name2 = m.Name_Num > 0 ? m.Names[size_t(m.Name_Num - 1)].Name2 : std::string();
        }
    }
    return s;
}
