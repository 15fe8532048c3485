// The texts of one area of a layer: Width columns by Height rows, stored
// column by column.  Each cell is a 32-bit reference (0 = the empty text)
// into a byte arena shared by the table, so an empty cell costs four bytes
// and a filled one twelve more plus its text.  Overwritten and deleted texts
// leave garbage in the arena that is compacted once it outweighs the live
// texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Cell_Table {
public:
    Cell_Table() = default;
    Cell_Table(int32_t width, int32_t height);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

    // Cells are not range-checked here; the callers check the layer's counts.
    std::string_view Get(int32_t x, int32_t y) const;
    void Set(int32_t x, int32_t y, std::string_view text);

    // Empty rows / columns are inserted before `at` (at = count appends);
    // deleted ones release their texts.
    void Insert_Rows(int32_t at, int32_t n);
    void Delete_Rows(int32_t at, int32_t n);
    void Insert_Columns(int32_t at, int32_t n);
    void Delete_Columns(int32_t at, int32_t n);

    // Bytes held by the table, capacity included.
    std::size_t Memory_Bytes() const;

    bool operator==(const Cell_Table& other) const;  // same size and texts

private:
    uint32_t& Ref(int32_t x, int32_t y) { return refs_[std::size_t(x) * height_ + y]; }
    uint32_t Ref(int32_t x, int32_t y) const { return refs_[std::size_t(x) * height_ + y]; }
    void Release(uint32_t ref);
    void Compact();

    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint32_t> refs_;       // width * height, column-major
    std::vector<uint64_t> offsets_;    // by reference - 1: start in the arena
    std::vector<uint32_t> lengths_;    // by reference - 1; Free_Length when unused
    std::vector<uint32_t> free_refs_;  // references that can be reused
    std::string arena_;
    std::size_t garbage_ = 0;  // arena bytes no cell refers to
};
