// The movement data check: links to subjects, problems, and time order.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "attrdata/accessors.h"
#include "attrdata/tests/attr_fixture.h"
#include "attrdata/trip_check.h"
#include "mapdata/dates.h"

using namespace attr_test;

namespace {

// Gives a time on one fixed day as the text of its date number. Seventeen significant digits bring
// a double back unchanged when parsed, so equal times stay equal and a one-minute difference is
// not blurred.
std::string T(int hour, int minute = 0) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", Make_DateTime(2024, 4, 1, hour, minute));
    return buf;
}

// One row of a movement layer, given as cell texts. An empty arrival, departure or note is a
// missing value as well, not just an empty place_value.
struct Stay {
    std::string subject, place;
    std::string place_value;  // "" = missing (place not in the map)
    std::string arrival, departure;
    std::string note;  // a text item that has to move with its row
};

// Adds a movement data layer with the stays: items place, arrival,
// departure and a note.
int32_t Trip_Layer(Fixture& f, const std::vector<Stay>& stays) {
    // The rows start without a link (-1), so any other number seen after the check was set by
    // Check_Trip_Data.
    std::vector<int32_t> objs(stays.size(), -1);
    std::vector<std::string> names, place, arr, dep, note;
    for (const Stay& s : stays) {
        // Subject and place are joined by a tab, the form that Check_Trip_Data splits again at the
        // first tab.
        names.push_back(s.subject + "\t" + s.place);
        place.push_back(s.place_value);
        arr.push_back(s.arrival);
        dep.push_back(s.departure);
        note.push_back(s.note);
    }
    const int32_t L = f.Layer("移動", Layer_Trip_Data, objs, names);
    bool any_place = false;
    for (const auto& p : place) any_place |= !p.empty();
    f.Item(L, any_place ? "" : "場所", "", place);  // an untitled empty column would be refused
    // The order of the items matters: the check finds place, arrival and departure by their
    // positions 0, 1 and 2, not by title. The note at position 3 is ordinary data to it.
    f.Item(L, "", "", arr);
    f.Item(L, "", "", dep);
    f.Item(L, "メモ", "STR", note);
    return L;
}

// Lists the stored names in current row order, which shows whether a layer has been sorted.
std::vector<std::string> Row_Names(const Fixture& f, int32_t L) {
    std::vector<std::string> n;
    for (int32_t r = 0; r < f.ad.Layers[L].Object_Num; ++r) n.push_back(Get_LayerObject_StoredName(f.ad, r, L));
    return n;
}

}  // namespace

TEST(TripCheck, SortsBySubjectThenTimeAndLinksSubjects) {
    Fixture f;
    f.Layer("主体", Layer_Trip_Definition, {-1, -1}, {"A", "B"});
    // The stays are given out of order on purpose. A comes before B, and B's stay at 8:00 before
    // the one at 10:00, so the old rows 1, 2, 0 become the new rows 0, 1, 2.
    const int32_t L = Trip_Layer(
        f, {{"B", "p1", "1", T(10), T(11), "b10"}, {"A", "p2", "2", T(9), "", "a9"}, {"B", "p3", "3", T(8), T(9), ""}});
    std::string problems;
    EXPECT_TRUE(Check_Trip_Data(f.ad, problems));
    EXPECT_EQ(problems, "");
    EXPECT_EQ(Row_Names(f, L), (std::vector<std::string>{"A\tp2", "B\tp3", "B\tp1"}));
    // The code is the row in the definition layer, where A is row 0 and B is row 1.
    EXPECT_EQ(Get_LayerObject_Code(f.ad, 0, L), 0);
    EXPECT_EQ(Get_LayerObject_Code(f.ad, 1, L), 1);
    EXPECT_EQ(Get_LayerObject_Code(f.ad, 2, L), 1);
    EXPECT_EQ(Get_Data_Values(f.ad, 0, L), (std::vector<double>{2, 3, 1}));
    EXPECT_EQ(DateTime_to_String(Get_Data_Value(f.ad, 1, 2, L)), "202404011000");
    // Missing marks move with their rows and stay ascending.
    EXPECT_TRUE(Check_Missing_Value(f.ad, 2, 0, L));
    // The missing departure belonged to old row 1 and is now in row 0. The missing note moved from
    // old row 2 to row 1.
    EXPECT_FALSE(Check_Missing_Value(f.ad, 2, 2, L));
    EXPECT_EQ(Get_Data_String(f.ad, 3, 0, L), "a9");
    EXPECT_TRUE(Check_Missing_Value(f.ad, 3, 1, L));
    EXPECT_EQ(Get_Data_String(f.ad, 3, 2, L), "b10");
    // Empty titles of the first three items are filled in.
    EXPECT_EQ(Get_Data_Title(f.ad, 0, L), "場所");
    EXPECT_EQ(Get_Data_Title(f.ad, 1, L), "到着時間");
    EXPECT_EQ(Get_Data_Title(f.ad, 2, L), "出発時間");
    EXPECT_EQ(Get_Data_Title(f.ad, 3, L), "メモ");
    f.Expect_Consistent();
}

TEST(TripCheck, TimeKeyFallsBackToDeparture) {
    Fixture f;
    const int32_t L = Trip_Layer(f, {{"A", "late", "1", T(12), T(13), ""},
                                     {"A", "dep-only", "2", "", T(11), ""},
                                     {"A", "none", "3", "", "", ""},
                                     {"A", "early", "4", T(10), T(10), ""}});
    std::string problems;
    EXPECT_TRUE(Check_Trip_Data(f.ad, problems)) << problems;
    // The sort keys are -1 for "none", 10:00 for "early", the departure at 11:00 for "dep-only"
    // and 12:00 for "late". A stay without times therefore comes first.
    EXPECT_EQ(Row_Names(f, L), (std::vector<std::string>{"A\tnone", "A\tearly", "A\tdep-only", "A\tlate"}));
    // Without a definition layer no stay has a subject row.
    for (int32_t r = 0; r < 4; ++r) EXPECT_EQ(Get_LayerObject_Code(f.ad, r, L), -1);
    f.Expect_Consistent();
}

TEST(TripCheck, Problems) {
    const struct {
        const char* what;
        std::vector<Stay> stays;
        bool definition;
        // The full text expected, line break included. An empty string means that the check has to
        // succeed.
        std::string expect;
    } cases[] = {
        {"arrival one minute after departure",
         {{"A", "p", "1", T(10, 1), T(10), ""}},
         true,
         "A,p,202404011001,202404011000は到着時間が出発時間よりも遅くなっています。\r\n"},
        {"subject unknown", {{"Z", "p", "1", T(9), T(10), ""}}, true, "Z は移動主体定義レイヤに含まれていません。\r\n"},
        {"place not in the map",
         {{"A", "湖", "", T(9), T(10), ""}},
         true,
         "湖は地図データのオブジェクトに存在しません。\r\n"},
        {"unknown subject without a definition layer", {{"Z", "p", "1", T(9), T(10), ""}}, false, ""},
    };
    // Each case gets a fresh fixture, so neither layers nor problem text carry over. The return
    // value must be true exactly when no text is expected.
    for (const auto& c : cases) {
        Fixture f;
        if (c.definition) f.Layer("主体", Layer_Trip_Definition, {-1}, {"A"});
        Trip_Layer(f, c.stays);
        std::string problems;
        EXPECT_EQ(Check_Trip_Data(f.ad, problems), c.expect.empty()) << c.what;
        EXPECT_EQ(problems, c.expect) << c.what;
    }
}

TEST(TripCheck, DefinitionWithoutMovementDataLayer) {
    Fixture f;
    f.Layer("主体", Layer_Trip_Definition, {-1}, {"A"});
    // Starts with a line already present, to show that the check appends to the caller's text and
    // does not clear it.
    std::string problems = "前の行\r\n";
    EXPECT_FALSE(Check_Trip_Data(f.ad, problems));
    EXPECT_EQ(problems, "前の行\r\n移動データレイヤが作成されていません。\r\n");
}

TEST(TripCheck, ProblemStopsBeforeLaterLayers) {
    Fixture f;
    f.Layer("主体", Layer_Trip_Definition, {-1, -1}, {"A", "B"});
    const int32_t first = Trip_Layer(f, {{"B", "p", "1", T(9), T(10), ""}, {"X", "q", "2", T(9), T(10), ""}});
    // The second layer has no problem of its own but is out of order, B before A. If the check
    // went on after the first layer, it would be sorted and the last expectation would fail.
    const int32_t second = Trip_Layer(f, {{"B", "p", "1", T(9), T(10), ""}, {"A", "q", "2", T(9), T(10), ""}});
    std::string problems;
    EXPECT_FALSE(Check_Trip_Data(f.ad, problems));
    EXPECT_EQ(problems, "X は移動主体定義レイヤに含まれていません。\r\n");
    EXPECT_EQ(Row_Names(f, first), (std::vector<std::string>{"B\tp", "X\tq"}));
    EXPECT_EQ(Row_Names(f, second), (std::vector<std::string>{"B\tp", "A\tq"}));
}
