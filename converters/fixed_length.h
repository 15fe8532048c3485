// Cutting fixed-length text records into CSV columns: the column list,
// the five stages of record conditions, the cut of one field, the record
// test and the streaming conversion.  Positions and widths count the
// record's Shift_JIS bytes; records and cells stay Shift_JIS bytes from
// input to output, so a cell is exactly the bytes the user marked.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/comparison_codes.h"

struct Cut_Column {
    int32_t Start = 1;  // 1-based byte position
    int32_t Width = 1;  // bytes
    std::string Title;  // UTF-8
    std::string Unit;
    bool operator==(const Cut_Column&) const = default;
};

struct Limit_Stage {
    int32_t Count = 0;  // conditions in use, 0 .. 10
    int32_t Mode = 0;   // 0 AND, anything else OR
    bool operator==(const Limit_Stage&) const = default;
};

// Kinds: 0 未満, 1 以下, 2 等しい, 3 以上, 4 より大きい, 5 以外.
struct Limit_Condition {
    int32_t Start = 0;
    int32_t Width = 0;
    Comparison_Code Kind = Comparison_Code::Less;
    std::string Value;  // UTF-8
    bool operator==(const Limit_Condition&) const = default;
};

inline constexpr int32_t Limit_Stage_Count = 5;
inline constexpr int32_t Limit_Slot_Count = 10;

// The whole layout the user edits: Cut_Columns (at least one) and the
// record conditions.
struct Cut_Layout {
    std::vector<Cut_Column> Cut_Columns{Cut_Column{}};
    std::array<Limit_Stage, Limit_Stage_Count> Limit_Stages{};
    std::array<std::array<Limit_Condition, Limit_Slot_Count>, Limit_Stage_Count> Limit_Conditions{};
    bool operator==(const Cut_Layout&) const = default;
};

// The bytes from `start` (1-based) on, at most `width` of them (none
// before the record's first byte or past its end), without leading and
// trailing half-width spaces.
std::string_view Cut_Field(std::string_view record, int32_t start, int32_t width);

// The record test: every stage passes (an AND stage when all of its
// conditions hold, an OR stage when one does; so an empty OR stage passes
// nothing).  Fields compare with the values as texts, by UTF-16 code units.
bool Check_Limitation(const Cut_Layout& layout, std::string_view record);

// A field's number: the number at the start of its text rounded half to
// even (0 when there is none, and inside the Long range).
int32_t Field_Number(std::string_view text);

// ---- the conversion ---------------------------------------------------------------

struct Convert_Outcome {
    bool Done = false;
    int64_t Rows = 0;     // data rows written
    std::string Message;  // why it did not run
};

// Converts the input into the output, skipping first_line - 1 lines (none
// below 1): the titles and units rows, then one row per passing record.
// Lines end at CR LF or a CR alone (a bare LF stays in its line).  Cells
// holding a comma are quoted (a double quote in them becomes "＂").  The
// output is written through a temporary file renamed over it at the end, so
// a failed run leaves an existing file as it was; an output naming the
// input itself is refused.  `progress` gets the bytes read.
Convert_Outcome Convert_Fixed_Length(const std::string& input, const std::string& output, const Cut_Layout& layout,
                                     double first_line, const std::function<void(int64_t, int64_t)>& progress = {});

// The cutting core over bytes in memory: the rows of the records of `text`
// appended to `out` (for the benchmark and the tests).
void Cut_Records(std::string_view text, const Cut_Layout& layout, std::string& out);

// The first lines of a file for the preview (Shift_JIS bytes): at most
// `count` lines from line `first_line` on.  A file that cannot be read
// gives none.  A byte 0 among the bytes read refuses the file as the
// conversion does: none, with its message in *refused.
std::vector<std::string> Read_Preview_Lines(const std::string& path, double first_line, int32_t count = 10,
                                            std::string* refused = nullptr);

// ---- editing the layout -------------------------------------------------------------

// The run of equal columns of Part "等間隔で設定": the messages of the
// values below 1 (empty when all are valid, and then the columns are
// appended after all existing ones).
std::string Append_Interval_Columns(Cut_Layout& layout, double start, double width, double interval, double count,
                                    const std::string& base_title, const std::string& unit, bool numbering);

// Adds a condition to a stage; false (nothing added) when it is incomplete
// (empty value, start or width not above 0, a kind that is no
// comparison, as -1 for none chosen) or the stage is full.
bool Add_Limit_Condition(Cut_Layout& layout, int32_t stage, const Limit_Condition& condition);
// Deletes condition j of a stage (nothing when there is none).
void Delete_Limit_Condition(Cut_Layout& layout, int32_t stage, int32_t j);
