// The binary images of the style records: their sizes, and every start-up
// record read back to the same bytes.
#include <gtest/gtest.h>

#include <string>

#include "styles/style_codec.h"
#include "styles/style_presets.h"

namespace {

// Checks the writers and readers of the style records against one another, all in memory. Blank
// records must fill exactly the image size declared for their type, start-up records must survive
// a trip through writer, reader and writer again, and a shortened image must leave the reader
// failed. The tests share no state, so their order is free.
TEST(StyleCodec, BlankImagesHaveTheirSizes) {
    auto size_of = [](auto write, const auto& record) {
        Binary_Writer w;
        write(w, record, "x");
        return w.Size();
    };
    EXPECT_EQ(size_of(Write_Line_Pattern, Line_Pattern{}), Line_Pattern_Image_Bytes);
    EXPECT_EQ(size_of(Write_Tile_Pattern, Tile_Pattern{}), Tile_Pattern_Image_Bytes);
    EXPECT_EQ(size_of(Write_Font_Info, Font_Info{}), Font_Info_Image_Bytes);
    EXPECT_EQ(size_of(Write_Mark_Info, Mark_Info{}), Mark_Info_Image_Bytes);
}

// Writes the record, reads it back and writes the copy: the reader must use
// up exactly the image, and the copy must give the same bytes.
template <class Record, class Write, class Read>
void Expect_Round_Trip(const Record& record, Write write, Read read, const std::string& what) {
    Binary_Writer first;
    write(first, record, "x");
    const std::string bytes = first.Take_Bytes();
    Binary_Reader in(bytes);
    Record back;
    read(in, back);
    // A fatal failure here leaves only this helper, so the caller's loop still goes on to the next
    // preset.
    ASSERT_TRUE(in.ok()) << what << ": " << in.Error();
    EXPECT_EQ(in.Remaining(), 0u) << what;
    Binary_Writer second;
    write(second, back, "x");
    EXPECT_EQ(second.Take_Bytes(), bytes) << what;
}

TEST(StyleCodec, StartUpRecordsReadBackToTheSameBytes) {
    const Style_Presets s = Build_Style_Presets("ＭＳ ゴシック");
    for (size_t i = 0; i < s.LinePattern_Preset.size(); ++i)
        Expect_Round_Trip(s.LinePattern_Preset[i], Write_Line_Pattern, Read_Line_Pattern, s.LinePattern_Preset_Name[i]);
    Expect_Round_Trip(s.Default_Tile_Pattern, Write_Tile_Pattern, Read_Tile_Pattern, "tile");
    Expect_Round_Trip(s.Default_Font_Info, Write_Font_Info, Read_Font_Info, "font");
    // The presets are const, so a copy is turned into a mark that carries a word.
    Mark_Info word = s.Default_Mark_Info;
    word.Kind = 1;
    word.Word = "駅";
    Expect_Round_Trip(word, Write_Mark_Info, Read_Mark_Info, "mark");

    Binary_Writer w;
    // Equal bytes cannot show a field that the writer leaves out, so some fields are also compared
    // by value.
    Write_Mark_Info(w, word, "x");
    const std::string bytes = w.Take_Bytes();
    Binary_Reader in(bytes);
    Mark_Info back;
    Read_Mark_Info(in, back);
    EXPECT_EQ(back.Word, "駅");
    EXPECT_EQ(back.Font.Face, "ＭＳ ゴシック");
    EXPECT_EQ(back.Fill.Line.Main.Color, s.Default_Mark_Info.Fill.Line.Main.Color);
}

TEST(StyleCodec, CutImageFailsTheReader) {
    Binary_Writer w;
    Write_Font_Info(w, Build_Style_Presets("x").Default_Font_Info, "x");
    const std::string bytes = w.Take_Bytes();
    // The size is unsigned: for an image under 3 bytes the subtraction would wrap and substr would
    // keep it whole.
    Binary_Reader in(std::string_view(bytes).substr(0, bytes.size() - 3));
    Font_Info back;
    Read_Font_Info(in, back);
    EXPECT_FALSE(in.ok());
}

}  // namespace
