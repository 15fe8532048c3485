// The analysis tools' computing: buffers (counts and aggregates of the
// objects of a target layer near or inside the objects of a layer),
// distances to chosen origins, cross tables of classes and the combining of
// layers into a new layer.  Results are item specifications and texts; the
// windows in ui/ write them with Add_Analysis_Items or Add_Combined_Layer
// and put the texts on the clipboard.  Nothing here changes the data before
// a run has finished, so a cancelled run leaves everything as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "attrdata/attribute_data.h"
#include "attrdata/attribute_env.h"
#include "mapdata/map_data.h"

// Progress of a long run and the user's stop: Step returns false when the
// user asked to stop.
class Analysis_Progress {
public:
    virtual ~Analysis_Progress() = default;
    virtual void Start(const std::string& caption, int64_t maximum) = 0;
    virtual bool Step(int64_t value) = 0;
    virtual void Finish() = 0;
};

// A data item to add: its title, unit and one text per row.
struct Analysis_Item {
    std::string Title;
    std::string Unit;
    std::vector<std::string> Texts;
    bool Missing_Flag = true;  // empty texts are missing values
};

// Adds the items to the layer in order; false when one was refused.
bool Add_Analysis_Items(Attribute_Data& ad, const Attribute_Env& env, int32_t layer,
                        const std::vector<Analysis_Item>& items);

// ---- buffer analysis ----------------------------------------------------------

struct Buffer_Settings {
    int32_t Source_Layer = 0;
    int32_t Target_Layer = 0;
    int32_t Method = 1;    // 0 buffer distance, 1 inside areas, 2 containing
    float Distance = 0;    // method 0, in the map's distance unit
    bool Count = false;    // count item (methods 0 and 1)
    bool Clipboard = false;  // names table (methods 0 and 1)
    bool Aggregate = false;
    int32_t Kind = 0;      // 0 mean, 1 sum, 2 standard deviation
    std::vector<int32_t> Items;  // numeric items of the target layer, ascending
    // Use the rectangle prefilter (same results, fewer pair tests).
    bool Prefilter = true;
};

struct Buffer_Result {
    std::vector<Analysis_Item> Items;
    std::string Clip_Text;  // empty unless the clipboard table was asked for
    // Per source row: the target rows related to it, in row order.
    std::vector<std::vector<int32_t>> Related;
};

// The input check's messages, each ending with CR LF; empty when the
// settings can run.
std::string Buffer_Input_Check(const Attribute_Data& ad, const Buffer_Settings& s);
// The run; false (result incomplete) when the user stopped it.
bool Buffer_Aggregate(const Attribute_Data& ad, const Map_Data& map, const Buffer_Settings& s,
                      Analysis_Progress* progress, Buffer_Result& result);
// The decimal text of the buffer distance as a Single ("5", "0.25").
std::string Buffer_Distance_Text(float d);

// ---- distance measurement --------------------------------------------------------

struct Distance_Origin {
    int32_t Key = 0;  // page 0: a row of the origin layer; else a map object
    std::string Name;
};

struct Distance_Settings {
    int32_t Layer = 0;         // the layer whose rows are measured
    int32_t Page = 2;          // 0 loaded objects, 1 dummy objects, 2 map objects
    int32_t Origin_Layer = 0;  // page 0
    int32_t Origin_Date = -1;  // pages 1 and 2
    std::vector<Distance_Origin> Origins;
    bool Nearest = false;      // nearest-origin method, else each origin
    bool Clipboard = false;    // output to the clipboard, else data items
};

struct Distance_Result {
    // matrix[k][i]: distance of row i to origin k; NaN when there is none.
    std::vector<std::vector<float>> Matrix;
    std::vector<Analysis_Item> Items;
    std::string Clip_Text;
};

bool Measure_Distances(const Attribute_Data& ad, const Map_Data& map, const Distance_Settings& s,
                       Analysis_Progress* progress, Distance_Result& result);

// ---- combining layers ------------------------------------------------------------

// A layer made by time-series summing: it holds the synthetic objects the
// summing made.  Buffers and layer combining refuse such layers.
bool Is_Time_Series_Layer(const Attribute_Data& ad, int32_t layer);
inline constexpr const char* Time_Series_Layer_Refusal = "時系列集計されたレイヤは指定できません。";

struct Combine_Settings {
    std::vector<int32_t> Layers;  // in list order
    bool Union = true;            // else only the objects of every layer
    std::string Name;
};

// The refusal message, empty when the layers can be combined.
std::string Check_Combine_Layers(const Attribute_Data& ad, const Combine_Settings& s);
// Appends the new layer; returns the refusal message (empty on success).
std::string Combine_Layers(Attribute_Data& ad, const Attribute_Env& env, const Combine_Settings& s);

// ---- cross tabulation ------------------------------------------------------------

struct Cross_Settings {
    int32_t Layer = 0;
    std::vector<int32_t> Vertical;
    std::vector<int32_t> Horizontal;
    int32_t Z_Item = -1;     // -1 none
    int32_t Add_Mode = 0;    // 0 count, 1 list, 2 horizontal items, 3 one item
    int32_t Add_Data = 0;    // mode 3
    int32_t Add_Data_Mode = 0;  // 0 sum, 1 mean, 2 SD, 3 count, 4 values
    bool Condition = false;  // only rows passing the layer's search conditions
    // Captions of the chosen options, for the text's head lines.
    std::string Mode_Caption;
    std::string Kind_Caption;
};

// table[x][y][z] of one (horizontal, vertical) item pair.
using Cross_Cells = std::vector<std::vector<std::vector<std::string>>>;
Cross_Cells Cross_AddUp(const Attribute_Data& ad, int32_t XdataNum, int32_t YdataNum, int32_t ZdataNum,
                        int32_t Layernum, int32_t Add_Mode, int32_t Add_Data, int32_t Add_Data_Mode,
                        bool condition);
// The refusal message (empty when the run can go).
std::string Check_Cross_Settings(const Attribute_Data& ad, const Cross_Settings& s);
// The whole text of the table.
std::string Cross_Table_Text(const Attribute_Data& ad, const Cross_Settings& s);
