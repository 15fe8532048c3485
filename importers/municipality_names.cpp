/*
 * Joins a municipality's code and name parts into the object name a naming box asks for, and turns
 * the ticked boxes into the two option numbers that select those names.
 */
#include "importers/municipality_names.h"

#include "importers/import_text.h"

std::string Make_Municipality_Name(int option, const std::string& code, const std::string& pref,
                                   const std::string& city, const std::string& ward) {
    // 大阪市 with 北区 gives 大阪市北区 under option 2, while a county with a town gives the town alone.
    const bool city_ward = Ends_With(city, "市") && Ends_With(ward, "区");
    switch (option) {
        case 0: {
            std::string c = code;
            const std::size_t blank = c.find(' ');
            if (blank != std::string::npos) c[blank] = '0';
            return c;
        }
        case 1: return pref + city + ward;
        case 2:
            if (ward.empty()) return city;
            return city_ward ? city + ward : ward;
        case 3:
            if (ward.empty()) return pref + city;
            return city_ward ? pref + city + ward : pref + ward;
        default: return {};
    }
}

std::array<int, 2> Ticked_Naming_Options(const std::array<bool, 4>& ticked) {
    std::array<int, 2> modes{-1, -1};
    for (int i = 0, slot = 0; i < 4; ++i)
        if (ticked[std::size_t(i)] && slot < 2) modes[std::size_t(slot++)] = i;
    return modes;
}
