/*
 * Keeps the cell texts of a grid in one byte arena, reached through three steps: a cell holds a
 * reference, the reference minus one picks a slot, and the slot gives start and length. A changed
 * text is appended rather than written in place, and its old slot goes to a free list for reuse.
 * Row and column edits move references, never text bytes. Released bytes are counted as garbage,
 * and the editing methods compact the arena when that count grows too large.
 */
#include "nwGrid/cell_table.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr uint32_t Free_Length = UINT32_MAX;

// Room for `extra` more elements, growing by a quarter rather than doubling,
// so a large table holds at most a quarter more than it uses.
template <class Container> void Make_Room(Container& c, std::size_t extra) {
    // With size and capacity at 1000 and one extra element, need is 1001 and the new capacity 1000
    // + 250 + 64 = 1314.
    std::size_t need = c.size() + extra;
    if (need > c.capacity()) c.reserve(std::max(need, c.capacity() + c.capacity() / 4 + 64));
}

}  // namespace

Cell_Table::Cell_Table(int32_t width, int32_t height)
    : width_(width), height_(height), refs_(std::size_t(width) * std::size_t(height), 0) {}

std::string_view Cell_Table::Get(int32_t x, int32_t y) const {
    uint32_t r = Ref(x, y);
    if (r == 0) return {};
    return std::string_view(arena_).substr(offsets_[r - 1], lengths_[r - 1]);
}

void Cell_Table::Set(int32_t x, int32_t y, std::string_view text) {
    // The length equal to Free_Length is refused too, since a slot holding it would be taken for
    // an unused one.
    if (text.size() >= Free_Length) throw std::length_error("cell text too long");
    uint32_t& ref = Ref(x, y);
    if (ref != 0 && Get(x, y) == text) return;
    Release(ref);
    // Cleared before the allocations below, so that if one throws, the cell reads as empty instead
    // of pointing to a slot already on the free list.
    ref = 0;
    if (text.empty()) {
        if (garbage_ > 65536 && garbage_ > arena_.size() / 2) Compact();
        return;
    }
    uint32_t r;
    if (!free_refs_.empty()) {
        r = free_refs_.back();
        free_refs_.pop_back();
    } else {
        Make_Room(offsets_, 1);
        Make_Room(lengths_, 1);
        offsets_.push_back(0);
        lengths_.push_back(0);
        r = uint32_t(offsets_.size());
    }
    offsets_[r - 1] = arena_.size();
    lengths_[r - 1] = uint32_t(text.size());
    Make_Room(arena_, text.size());
    arena_.append(text);
    Ref(x, y) = r;
    if (garbage_ > 65536 && garbage_ > arena_.size() / 2) Compact();
}

void Cell_Table::Release(uint32_t ref) {
    if (ref == 0) return;
    garbage_ += lengths_[ref - 1];
    lengths_[ref - 1] = Free_Length;
    free_refs_.push_back(ref);
}

// Only offsets change, so the references held by cells and the free list stay valid. With slot 1
// at 0 (3 bytes), slot 2 freed and slot 3 at 6, slot 3 moves to 3.
void Cell_Table::Compact() {
    std::string packed;
    packed.reserve(arena_.size() - garbage_);
    for (std::size_t i = 0; i < offsets_.size(); ++i) {
        if (lengths_[i] == Free_Length) continue;
        uint64_t start = packed.size();
        packed.append(arena_, offsets_[i], lengths_[i]);
        offsets_[i] = start;
    }
    arena_.swap(packed);
    arena_.shrink_to_fit();
    garbage_ = 0;
}

// The height is the stride between columns, so every column has to be laid out anew. With height
// 3, at 1 and n 2, row 0 stays and rows 1 and 2 become 3 and 4.
void Cell_Table::Insert_Rows(int32_t at, int32_t n) {
    if (n <= 0) return;
    int32_t h = height_ + n;
    std::vector<uint32_t> out(std::size_t(width_) * h, 0);
    for (int32_t x = 0; x < width_; ++x) {
        const uint32_t* col = refs_.data() + std::size_t(x) * height_;
        uint32_t* dst = out.data() + std::size_t(x) * h;
        std::copy(col, col + at, dst);
        std::copy(col + at, col + height_, dst + at + n);
    }
    refs_.swap(out);
    height_ = h;
}

// The range at to at + n must lie within the height; it is not checked.
void Cell_Table::Delete_Rows(int32_t at, int32_t n) {
    if (n <= 0) return;
    int32_t h = height_ - n;
    std::vector<uint32_t> out(std::size_t(width_) * h, 0);
    for (int32_t x = 0; x < width_; ++x) {
        const uint32_t* col = refs_.data() + std::size_t(x) * height_;
        for (int32_t y = at; y < at + n; ++y) Release(col[y]);
        uint32_t* dst = out.data() + std::size_t(x) * h;
        std::copy(col, col + at, dst);
        std::copy(col + at + n, col + height_, dst + at);
    }
    refs_.swap(out);
    height_ = h;
    if (garbage_ > 65536 && garbage_ > arena_.size() / 2) Compact();
}

void Cell_Table::Insert_Columns(int32_t at, int32_t n) {
    if (n <= 0) return;
    // Columns are contiguous, so one gap of n * height_ zero references is enough.
    refs_.insert(refs_.begin() + std::ptrdiff_t(at) * height_, std::size_t(n) * height_, 0);
    width_ += n;
}

void Cell_Table::Delete_Columns(int32_t at, int32_t n) {
    if (n <= 0) return;
    auto first = refs_.begin() + std::ptrdiff_t(at) * height_;
    auto last = first + std::ptrdiff_t(n) * height_;
    for (auto it = first; it != last; ++it) Release(*it);
    refs_.erase(first, last);
    refs_.shrink_to_fit();
    width_ -= n;
    if (garbage_ > 65536 && garbage_ > arena_.size() / 2) Compact();
}

std::size_t Cell_Table::Memory_Bytes() const {
    return sizeof(*this) + refs_.capacity() * sizeof(uint32_t) + offsets_.capacity() * sizeof(uint64_t) +
           lengths_.capacity() * sizeof(uint32_t) + free_refs_.capacity() * sizeof(uint32_t) + arena_.capacity();
}

// Texts are compared, not references, because equal tables can differ in slots and arena layout
// after different edits.
bool Cell_Table::operator==(const Cell_Table& other) const {
    if (width_ != other.width_ || height_ != other.height_) return false;
    for (int32_t x = 0; x < width_; ++x)
        for (int32_t y = 0; y < height_; ++y)
            if (Get(x, y) != other.Get(x, y)) return false;
    return true;
}
