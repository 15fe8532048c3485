// The default value the editor writes beside the objects of a chosen group.
#include <gtest/gtest.h>

#include "editor/editor_draw.h"
#include "mapdata/tests/map_fixtures.h"

TEST(EditorDrawValues, ValueOfTheChosenItem) {
    Map_Data m = Empty_Map();
    Add_ObjectKind(m, "市", Shape_Point, -1);
    Add_ObjectKind(m, "町", Shape_Point, -1);
    Add_DefAttr_Item(m, 0, "人口", "人");
    Add_DefAttr_Item(m, 0, "コード", "STR");
    Add_Test_Object(m, 0, "甲", {}, -1, -1, Shape_Point);
    Add_Test_Object(m, 0, "乙", {}, -1, -1, Shape_Point);
    Add_Test_Object(m, 1, "丙", {}, -1, -1, Shape_Point);
    m.Object_Data[0].DefAttr_Data = "100\t13101";
    m.Object_Data[1].DefAttr_Data = "50";
    m.Object_Data[2].DefAttr_Data = "1\t2";
    const struct {
        int32_t object, group, item;
        const char* value;
    } cases[] = {
        {0, 0, 0, "100"}, {0, 0, 1, "13101"},
        {1, 0, 1, ""},     // the text has fewer values
        {0, 0, 2, ""},     // the group has no such item
        {2, 0, 0, ""},     // an object of another group
        {2, 1, 0, ""},     // its group has no items
        {0, 5, 0, ""},  {7, 0, 0, ""}, {0, 0, -1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DefAttr_Display_Value(m, c.object, c.group, c.item), c.value)
            << c.object << " " << c.group << " " << c.item;
}
