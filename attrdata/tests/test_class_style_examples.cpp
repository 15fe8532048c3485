// Default class styles with the program's start-up presets: the examples
// the class styles are described by.
#include <gtest/gtest.h>

#include "attrdata/class_division.h"
#include "attrdata/mode_styles.h"
#include "attrdata/tests/attr_fixture.h"

using namespace attr_test;

namespace {

struct Classes : Fixture {
    Classes() { styles = Build_Style_Presets("IPAGothic"); }
    // The classes must exist before they are styled, so the count is set first. The pointer leads
    // into ad.Classes and holds only until that array is resized, which is why the tests build a
    // new fixture for each call.
    const Class_Data* Styled(int16_t layer_kind, const char* unit, int32_t count) {
        const int32_t L = Layer("L", layer_kind, {0, 1});
        const int32_t i = Item(L, "t", unit, Texts({"1", "2"}));
        Set_Class_Number(ad, i, L, count);
        Init_Class_Style(ad, styles, i, L, 0);
        return &ad.Classes[Get_Item_Ref(ad, i, L).First_Class];
    }
};

}  // namespace

TEST(ClassStyleExamples, LinesByDataKindAndLayerKind) {
    {
        Classes f;
        const Class_Data* c = f.Styled(Layer_Area, "", 5);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(c[k].Line.Main.Style, 0) << k;
        // In a numeric item on an area layer the last class has its line hidden, style -1.
        EXPECT_EQ(c[4].Line.Main.Style, -1);
        EXPECT_EQ(c[0].Line.Main.Width, 1.0f);
        EXPECT_EQ(c[0].Line.Edge.Cap, 2);
    }
    {
        Classes f;
        const Class_Data* c = f.Styled(Layer_Area, "CAT", 5);
        // With categories the last line is drawn like the others.
        for (int k = 0; k < 5; ++k) EXPECT_EQ(c[k].Line.Main.Style, 0) << k;
    }
    {
        Classes f;
        const Class_Data* c = f.Styled(Layer_Trip_Definition, "", 3);
        EXPECT_EQ(c[0].Line.Main.Width, 0.5f);
        EXPECT_EQ(c[2].Line.Main.Style, 0);  // only point and area layers hide the last line
    }
}

TEST(ClassStyleExamples, HatchesAndMarksFromThePresets) {
    {
        Classes f;
        const Class_Data* c = f.Styled(Layer_Area, "", 1);
        EXPECT_EQ(c[0].Tile.Kind, 6);
        // The hatch spacing depends on the class count: 1.5 for a single class, 1.0 for the first
        // of two below.
        EXPECT_EQ(c[0].Tile.Spacing, 1.5f);
    }
    Classes f;
    const Class_Data* c = f.Styled(Layer_Area, "", 2);
    EXPECT_EQ(c[0].Tile.Kind, 6);
    EXPECT_EQ(c[0].Tile.Spacing, 1.0f);
    EXPECT_EQ(c[1].Tile.Kind, 7);
    EXPECT_EQ(c[0].Mark.Kind, 1);
    EXPECT_EQ(c[1].Mark.Word, "Ｂ");
    EXPECT_EQ(c[1].Mark.Font.Size, 5.0f);
    // The face is the font name handed to Build_Style_Presets, so it reaches the class marks
    // through the presets.
    EXPECT_EQ(c[1].Mark.Font.Face, "IPAGothic");
}
