// The checks of a layer index and an item index against the loaded data,
// which every library and window asks before it reads a layer or an item.
#include <gtest/gtest.h>

#include <functional>

#include "attrdata/attribute_data.h"

namespace {

// Two loaded layers: layer 0 shows one of its two items (the second),
// layer 1 a graph and holds one item.
Attribute_Data Two_Layers() {
    // The items of both layers lie in one array: records 0 and 1 belong to layer 0, record 2 to
    // layer 1. Item 2 of layer 0 would therefore reach an existing record of the wrong layer.
    Attribute_Data ad;
    ad.Data_Info.Layer_Num = 2;
    ad.Layers.assign(2, Layer_Data{});
    ad.Layers[0].First_Item = 0;
    ad.Layers[0].Item_Num = 2;
    ad.Layers[0].Current_Item = 1;
    ad.Layers[0].Layer_Display_Type = Display_Single_Item;
    ad.Layers[1].First_Item = 2;
    ad.Layers[1].Item_Num = 1;
    ad.Layers[1].Current_Item = 0;
    ad.Layers[1].Layer_Display_Type = Display_Graph;
    ad.Data_Items.assign(3, Data_Item{});
    return ad;
}

// Rows that test the plain data pass this, so the loops can call change without checking for an
// empty function.
void No_Change(Attribute_Data&) {}
void No_Data(Attribute_Data& ad) { ad = Attribute_Data{}; }

// A case alters the data through change and then asks for one item of one layer. The item is
// counted within its layer, not within the shared array.
struct Index_Case {
    const char* what;
    std::function<void(Attribute_Data&)> change;
    int32_t item, layer;
    bool layer_valid, item_valid;
};

TEST(Index_Checks, LayerAndItemIndexesAgainstTheLoadedData) {
    // The counts and the arrays can disagree, so both are tested. With Item_Num raised to 2, item
    // 1 of layer 1 is record 2 + 1 = 3, past the last record 2; with First_Item at -1, item 0 is
    // record -1.
    const Index_Case cases[] = {
        {"first item of the first layer", No_Change, 0, 0, true, true},
        {"last item of the first layer", No_Change, 1, 0, true, true},
        {"the item of the last layer", No_Change, 0, 1, true, true},
        {"negative item", No_Change, -1, 0, true, false},
        {"item past its layer's count, though a record is there", No_Change, 2, 0, true, false},
        {"negative layer", No_Change, 0, -1, false, false},
        {"layer past the count", No_Change, 0, 2, false, false},
        {"no data: the blank layer the array keeps is none", No_Data, 0, 0, false, false},
        {"header counts a layer the array does not hold", [](Attribute_Data& ad) { ad.Data_Info.Layer_Num = 3; }, 0, 2,
         false, false},
        {"layer counts an item the item array does not hold", [](Attribute_Data& ad) { ad.Layers[1].Item_Num = 2; }, 1,
         1, true, false},
        {"layer's items start before the item array", [](Attribute_Data& ad) { ad.Layers[0].First_Item = -1; }, 0, 0,
         true, false},
    };
    for (const Index_Case& c : cases) {
        // The data is built anew for each row, so one row's damage does not reach the next.
        Attribute_Data ad = Two_Layers();
        c.change(ad);
        EXPECT_EQ(Valid_Layer(ad, c.layer), c.layer_valid) << c.what;
        // Valid_Item is asked with invalid layers as well, so it must check the layer before
        // reading its item range.
        EXPECT_EQ(Valid_Item(ad, c.item, c.layer), c.item_valid) << c.what;
    }
}

// The two results are kept apart because a layer can have a valid current item without showing it.
struct Current_Case {
    const char* what;
    std::function<void(Attribute_Data&)> change;
    int32_t layer;
    bool current_valid, shows_item;
};

TEST(Index_Checks, CurrentItemAndTheLayerShowingIt) {
    // The second row separates the two checks: layer 1 has current item 0 of one, which is valid,
    // but its display type is a graph. In the rows where the current item is invalid, no item is
    // shown either.
    const Current_Case cases[] = {
        {"layer showing its current item", No_Change, 0, true, true},
        {"graph layer: its current item is valid, but no item is shown", No_Change, 1, true, false},
        {"no current item", [](Attribute_Data& ad) { ad.Layers[0].Current_Item = -1; }, 0, false, false},
        {"current item past the count", [](Attribute_Data& ad) { ad.Layers[0].Current_Item = 2; }, 0, false, false},
        {"layer past the count", No_Change, 2, false, false},
        {"negative layer", No_Change, -1, false, false},
        {"no data", No_Data, 0, false, false},
    };
    for (const Current_Case& c : cases) {
        Attribute_Data ad = Two_Layers();
        c.change(ad);
        EXPECT_EQ(Valid_Current_Item(ad, c.layer), c.current_valid) << c.what;
        EXPECT_EQ(Shows_Valid_Item(ad, c.layer), c.shows_item) << c.what;
    }
}

}  // namespace
