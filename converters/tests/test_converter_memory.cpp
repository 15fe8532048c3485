// The fixed-length converter and the column layout file on files of GBs
// (sparse: a valid start, then zeros) and a long line, each run in a child
// whose address space is limited: the conversion refuses the zeros at once
// and holds a line without an end only as far as the layout looks at it,
// and the layout file is refused at once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "attrdata/tests/test_data_file_fixture.h"
#include "common/text_file.h"
#include "converters/cut_layout_file.h"
#include "converters/fixed_length.h"
#include "tests/support/memory_limit.h"
#include "tests/support/shell.h"

namespace {

constexpr uint64_t Huge = uint64_t(3) << 30;
constexpr uint64_t Margin = uint64_t(64) << 20;

// A sparse file: `head`, zeros up to `size` bytes, then `tail`.
bool Padded_File(const std::string& path, const std::string& head, uint64_t size, const std::string& tail) {
    if (!memory_limit::Sparse_File(path, head, size)) return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
    if (fd < 0) return false;
    const bool ok = ::write(fd, tail.data(), tail.size()) == ssize_t(tail.size());
    ::close(fd);
    return ok;
}

}  // namespace

TEST(ConverterMemory, ALineWithoutAnEndIsCutInBoundedMemory) {
    df_test::Temp_Dir dir;
    const std::string in = dir.path + "/in.txt", out = dir.path + "/out.csv";
    Cut_Layout layout;
    layout.Cut_Columns = {{1, 4, "code", "-"}, {5, 6, "pop", "p"}};
    // A gigabyte of zeros after a valid start is no text: refused where
    // the zeros begin, at once, and no CSV is written.
    ASSERT_TRUE(Padded_File(in, "0101  1234\r\n", uint64_t(1) << 30, "\r\n9999  8888\r\n"));
    EXPECT_TRUE(memory_limit::Within(Margin, [&] {
        const Convert_Outcome r = Convert_Fixed_Length(in, out, layout, 1);
        return !r.Done && r.Message == Zero_Byte_Message(in, 12);
    }));
    EXPECT_FALSE(std::filesystem::exists(out));
    // A line of 256 MB without an end is cut as it is read.
    {
        std::ofstream f(in, std::ios::binary | std::ios::trunc);
        f << "0101  1234\r\n";
        const std::string piece(std::size_t(1) << 20, 'x');
        for (int i = 0; i < 256; ++i) f << piece;
        f << "\r\n9999  8888\r\n";
    }
    EXPECT_TRUE(memory_limit::Within(Margin, [&] {
        const Convert_Outcome r = Convert_Fixed_Length(in, out, layout, 1);
        return r.Done && r.Rows == 3;
    }));
    // The rows as GDAL's CSV reader sees them: the units row, the first
    // record, the cut long line and the record after it.
    const std::string listed = Run_Command("ogrinfo -ro -al -q '" + out + "' | grep -E '^  (code|pop) '");
    EXPECT_EQ(listed,
              "  code (String) = -\n  pop (String) = p\n"
              "  code (String) = 0101\n  pop (String) = 1234\n"
              "  code (String) = xxxx\n  pop (String) = xxxxxx\n"
              "  code (String) = 9999\n  pop (String) = 8888\n")
        << listed;
}

TEST(ConverterMemory, AHugeLayoutFileIsRefusedAtOnce) {
    df_test::Temp_Dir dir;
    Cut_Layout layout;
    layout.Cut_Columns = {{1, 4, "code", ""}};
    std::string message;
    ASSERT_TRUE(Save_Layout_File(dir.path + "/set.CSV", layout, "1", message)) << message;
    const std::string saved = df_test::Read_File(dir.path + "/set.CSV");
    // The file as saved, then zeros: 3 GB, and a few kilobytes.
    for (const uint64_t size : {Huge, uint64_t(saved.size()) + 4096}) {
        const std::string path = dir.path + "/padded.CSV";
        ASSERT_TRUE(memory_limit::Sparse_File(path, saved, size));
        EXPECT_TRUE(memory_limit::Within(Margin, [&] {
            Cut_Layout read = layout;
            read.Cut_Columns.clear();
            std::string first, why;
            return !Load_Layout_File(path, read, first, why) && read.Cut_Columns.empty() &&
                   (why.find("大きすぎます") != std::string::npos || why.find("値0のバイト") != std::string::npos);
        })) << size;
    }
}
