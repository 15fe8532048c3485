/*
 * Turns one attribute layer into strings, first gathered column by column and then laid out as
 * rows, each row pushed together with its map object so that both lists share one index.
 */
#include "exchange/layer_export.h"

#include "attrdata/accessors.h"
#include "attrdata/attribute_data.h"
#include "attrdata/layer_rows.h"

void Make_Layer_Export(const Attribute_Data& ad, int32_t layer, std::vector<int32_t>& objects,
                       Shp_Attribute_Table& table) {
    objects.clear();
    table = Shp_Attribute_Table{};
    // Both outputs are already emptied here, so an invalid layer gives no objects and an empty
    // table.
    if (!Valid_Layer(ad, layer)) return;
    const Layer_Data& ly = ad.Layers[std::size_t(layer)];
    std::vector<std::string> used;
    table.Names.push_back(Shp_Field_Name("ObjName", 0, used));
    table.Text_Flags.push_back(-1);
    for (int32_t i = 0; i < ly.Item_Num; ++i) {
        table.Names.push_back(Shp_Field_Name(Get_Data_Title(ad, i, layer), i + 1, used));
        table.Text_Flags.push_back(Get_Data_Kind(ad, i, layer) != 0 ? -1 : 0);
    }
    std::vector<std::vector<std::string>> columns;
    for (int32_t i = 0; i < ly.Item_Num; ++i)
        columns.push_back(Get_Data_Item_Strings(ad, i, layer, ""));  // a missing value goes out empty
    for (int32_t r = 0; r < ly.Object_Num; ++r) {
        objects.push_back(Get_LayerObject_Code(ad, r, layer));
        std::vector<std::string> row;
        row.push_back(Get_LayerObject_StoredName(ad, r, layer));
        // Requires each column to hold at least Object_Num strings, in row order.
        for (const auto& c : columns) row.push_back(c[std::size_t(r)]);
        table.Rows.push_back(std::move(row));
    }
}
