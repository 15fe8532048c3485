// Text_Index: the numbers of texts held elsewhere (the ids of a file's
// elements, say), found by their text; Text_Arena: texts kept in place for
// it.
//
// A std::unordered_map makes a node for every text and finds one through
// its bucket, its node and the text; this index keeps the texts (short
// ones, ids mostly, in place, longer ones as views), their hashes and
// numbers in one open-addressed table, so that a text is found at its slot
// and compared only where the hashes agree.  Longer texts are viewed, not
// copied: they must stay where they are while the index is used.  The
// numbers are 0 or more; the first number added for a text stays, as with
// emplace.
//
// A short text is hashed and compared as the two words of its bytes
// padded with zeros, in a few instructions rather than a call each.  The
// table is a block of zeros (a zero slot is an empty one), so that a large
// one takes its pages, large pages where the system gives them, as it is
// filled rather than being written through once before.
//
// No name here is one of the words Qt defines as macros ("slots", say):
// the header is included beside Qt's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "common/memory_pages.h"

class Text_Index {
public:
    static constexpr int32_t None = -1;

    Text_Index() = default;
    explicit Text_Index(std::size_t count) { reserve(count); }
    Text_Index(Text_Index&& other) noexcept { *this = std::move(other); }
    Text_Index& operator=(Text_Index&& other) noexcept {
        if (this != &other) {
            std::free(block_);
            block_ = other.block_;
            slots_ = other.slots_;
            mask_ = other.mask_;
            size_ = other.size_;
            other.block_ = nullptr;
            other.slots_ = nullptr;
            other.mask_ = other.size_ = 0;
        }
        return *this;
    }
    Text_Index(const Text_Index&) = delete;
    Text_Index& operator=(const Text_Index&) = delete;
    ~Text_Index() { std::free(block_); }

    // Room for `count` texts without regrowing.
    void reserve(std::size_t count) {
        std::size_t wanted = 16;
        while (wanted < 2 * count) wanted *= 2;
        if (wanted > Slot_Count()) Rehash(wanted);
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // Adds the text with the number unless the text is there already; the
    // number the index holds for it.
    int32_t Emplace(std::string_view text, int32_t number) {
        if (2 * (size_ + 1) > Slot_Count()) Rehash(slots_ ? 2 * Slot_Count() : 16);
        const Key k(text);
        for (std::size_t at = Slot_of(k.Hash);; at = (at + 1) & mask_) {
            Slot& s = slots_[at];
            if (s.Stored == 0) {
                s.Hash = k.Hash;
                s.Size = uint32_t(text.size());
                s.Stored = uint32_t(number) + 1;
                if (text.size() <= Inline_Bytes) {
                    s.Word[0] = k.Word[0];
                    s.Word[1] = k.Word[1];
                } else {
                    s.Data = text.data();
                }
                ++size_;
                return number;
            }
            if (Same(s, k, text)) return int32_t(s.Stored - 1);
        }
    }
    // The number of the text, None when it is not there.
    int32_t Find(std::string_view text) const {
        if (size_ == 0) return None;
        const Key k(text);
        for (std::size_t at = Slot_of(k.Hash);; at = (at + 1) & mask_) {
            const Slot& s = slots_[at];
            if (s.Stored == 0) return None;
            if (Same(s, k, text)) return int32_t(s.Stored - 1);
        }
    }
    bool Contains(std::string_view text) const { return Find(text) != None; }
    // Fetches the slot where the text's search starts into the cache: a
    // loop over many texts of a large index asks for the text of a few
    // turns ahead, so that the slot is there at its turn (Prefetch_Distance).
    void Prefetch(std::string_view text) const {
        if (slots_) __builtin_prefetch(&slots_[Slot_of(Key(text).Hash)]);
    }
    static constexpr std::size_t Prefetch_Distance = 8;

private:
    // A text of up to Inline_Bytes is held in its slot, so that finding it
    // reads the slot alone; a longer one is compared where it is.
    static constexpr std::size_t Inline_Bytes = 16;
    struct Slot {
        uint64_t Hash;
        uint32_t Size;
        uint32_t Stored;  // the number + 1; 0: an empty slot
        union {
            uint64_t Word[2];  // a short text's bytes, padded with zeros
            const char* Data;
        };
    };
    static_assert(sizeof(Slot) == 32);

    static uint64_t Load8(const char* p) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
    }
    static uint64_t Load4(const char* p) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    // The first 1 to 8 bytes as one little-endian word padded with zeros,
    // without reading past them.
    static uint64_t Word_of(const char* p, std::size_t n) {
        if (n >= 8) return Load8(p);
        if (n >= 4) return Load4(p) | (Load4(p + n - 4) << (8 * (n - 4)));
        return uint64_t(uint8_t(p[0])) | uint64_t(uint8_t(p[n / 2])) << (8 * (n / 2)) |
               uint64_t(uint8_t(p[n - 1])) << (8 * (n - 1));
    }
    static uint64_t Mix(uint64_t h) {
        h ^= h >> 32;
        h *= 0xD6E8FEB86659FD93ull;
        h ^= h >> 32;
        h *= 0xD6E8FEB86659FD93ull;
        return h ^ (h >> 32);
    }
    // A text's hash and, when it is short, its padded words.
    struct Key {
        uint64_t Hash = 0, Word[2] = {0, 0};
        explicit Key(std::string_view t) {
            const char* p = t.data();
            const std::size_t n = t.size();
            uint64_t h = 0x9E3779B97F4A7C15ull ^ (uint64_t(n) * 0xFF51AFD7ED558CCDull);
            if (n <= Inline_Bytes) {
                if (n > 8) {
                    Word[0] = Load8(p);
                    Word[1] = Load8(p + n - 8) >> (8 * (16 - n));
                } else if (n > 0) {
                    Word[0] = Word_of(p, n);
                }
                h = Mix(h ^ Word[0]) ^ Word[1];
            } else {
                std::size_t i = 0;
                for (; i + 8 <= n; i += 8) h = Mix(h ^ Load8(p + i));
                if (i < n) h ^= Word_of(p + i, n - i) * 0x9E3779B97F4A7C15ull;
            }
            Hash = Mix(h);
        }
    };
    std::size_t Slot_Count() const { return slots_ ? mask_ + 1 : 0; }
    std::size_t Slot_of(uint64_t hash) const { return std::size_t(hash >> 20) & mask_; }
    static bool Same(const Slot& s, const Key& k, std::string_view text) {
        if (s.Hash != k.Hash || s.Size != text.size()) return false;
        if (text.size() <= Inline_Bytes) return s.Word[0] == k.Word[0] && s.Word[1] == k.Word[1];
        return std::memcmp(s.Data, text.data(), text.size()) == 0;
    }
    void Rehash(std::size_t slot_count) {
        // Zeros from the system (a large block comes as fresh pages, which
        // are not written here), the slots on whole cache lines: two slots
        // a line, none across two.
        void* block = std::calloc(slot_count * sizeof(Slot) + Line_Bytes, 1);
        if (!block) throw std::bad_alloc();
        const std::uintptr_t at_line = (reinterpret_cast<std::uintptr_t>(block) + Line_Bytes - 1) & ~(Line_Bytes - 1);
        Slot* fresh = reinterpret_cast<Slot*>(at_line);
        Advise_Large_Pages(fresh, slot_count * sizeof(Slot));
        void* old_block = block_;
        const Slot* old = slots_;
        const std::size_t old_count = Slot_Count();
        block_ = block;
        slots_ = fresh;
        mask_ = slot_count - 1;
        for (std::size_t i = 0; i < old_count; ++i) {
            const Slot& s = old[i];
            if (s.Stored == 0) continue;
            std::size_t at = Slot_of(s.Hash);
            while (slots_[at].Stored != 0) at = (at + 1) & mask_;
            slots_[at] = s;
        }
        std::free(old_block);
    }
    static constexpr std::uintptr_t Line_Bytes = 64;

    void* block_ = nullptr;  // what calloc gave, slots_ inside it
    Slot* slots_ = nullptr;
    std::size_t mask_ = 0;
    std::size_t size_ = 0;
};

// Copies of texts in blocks that never move, so that their views stay
// valid while the arena lives (a file's ids, read one by one, for a
// Text_Index over them): one allocation for many short texts rather than
// a std::string each.
class Text_Arena {
public:
    static constexpr std::size_t Block_Bytes = 64 * 1024;

    // A copy of the text (an empty view for an empty text).
    std::string_view Add(std::string_view text) {
        if (text.empty()) return {};
        char* at = Room(text.size());
        std::memcpy(at, text.data(), text.size());
        return {at, text.size()};
    }

private:
    char* Room(std::size_t n) {
        if (n > room_) {
            const std::size_t bytes = n > Block_Bytes / 4 ? n : Block_Bytes;
            blocks_.push_back(std::unique_ptr<char[]>(new char[bytes]));  // not zeroed
            // A text larger than a quarter block has one of its own; the
            // block being filled goes on.
            if (bytes != Block_Bytes) return blocks_.back().get();
            next_ = blocks_.back().get();
            room_ = bytes;
        }
        char* at = next_;
        next_ += n;
        room_ -= n;
        return at;
    }

    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    std::size_t room_ = 0;
};
