// Text_Index: the numbers of texts held elsewhere (the ids of a file's
// elements, say), found by their text; Text_Arena: texts kept in place for
// it.
//
// A std::unordered_map makes a node for every text and finds one through
// its bucket, its node and the text; this index keeps the texts (short
// ones, ids mostly, in place, longer ones as views), their hashes and
// numbers in one open-addressed table, so that a text is found at its slot
// and compared only where the hashes agree.  Longer texts are viewed, not
// copied: they must stay where they are while the index is used.  The numbers are 0 or more; the first number added for a text
// stays, as with emplace.
//
// No name here is one of the words Qt defines as macros ("slots", say):
// the header is included beside Qt's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class Text_Index {
public:
    static constexpr int32_t None = -1;

    Text_Index() = default;
    explicit Text_Index(std::size_t count) { reserve(count); }

    // Room for `count` texts without regrowing.
    void reserve(std::size_t count) {
        std::size_t wanted = 16;
        while (wanted < 2 * count) wanted *= 2;
        if (wanted > slots_.size()) Rehash(wanted);
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // Adds the text with the number unless the text is there already; the
    // number the index holds for it.
    int32_t Emplace(std::string_view text, int32_t number) {
        if (2 * (size_ + 1) > slots_.size()) Rehash(slots_.empty() ? 16 : 2 * slots_.size());
        const uint64_t hash = Hash(text);
        for (std::size_t at = Slot_of(hash);; at = (at + 1) & (slots_.size() - 1)) {
            Slot& s = slots_[at];
            if (s.Number == None) {
                s = Make_Slot(hash, text, number);
                ++size_;
                return number;
            }
            if (Same(s, hash, text)) return s.Number;
        }
    }
    // The number of the text, None when it is not there.
    int32_t Find(std::string_view text) const {
        if (size_ == 0) return None;
        const uint64_t hash = Hash(text);
        for (std::size_t at = Slot_of(hash);; at = (at + 1) & (slots_.size() - 1)) {
            const Slot& s = slots_[at];
            if (s.Number == None) return None;
            if (Same(s, hash, text)) return s.Number;
        }
    }
    bool Contains(std::string_view text) const { return Find(text) != None; }

private:
    // A text of up to Inline_Bytes is held in its slot, so that finding it
    // reads the slot alone; a longer one is compared where it is.
    static constexpr std::size_t Inline_Bytes = 16;
    struct Slot {
        uint64_t Hash = 0;
        uint32_t Size = 0;
        int32_t Number = None;  // None: an empty slot
        union {
            const char* Data = nullptr;
            char Bytes[Inline_Bytes];
        };
        const char* Text() const { return Size <= Inline_Bytes ? Bytes : Data; }
    };
    static Slot Make_Slot(uint64_t hash, std::string_view text, int32_t number) {
        Slot s;
        s.Hash = hash;
        s.Size = uint32_t(text.size());
        s.Number = number;
        if (text.size() <= Inline_Bytes) {
            std::memset(s.Bytes, 0, Inline_Bytes);
            if (!text.empty()) std::memcpy(s.Bytes, text.data(), text.size());
        } else {
            s.Data = text.data();
        }
        return s;
    }
    static uint64_t Hash(std::string_view text) { return std::hash<std::string_view>{}(text); }
    std::size_t Slot_of(uint64_t hash) const {
        // The high bits, mixed, pick the slot: the low ones of some hashes
        // are poor.
        return std::size_t((hash * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
    }
    static bool Same(const Slot& s, uint64_t hash, std::string_view text) {
        return s.Hash == hash && s.Size == text.size() &&
               (text.empty() || std::memcmp(s.Text(), text.data(), text.size()) == 0);
    }
    void Rehash(std::size_t slot_count) {
        std::vector<Slot> old(slot_count);
        old.swap(slots_);
        for (const Slot& s : old) {
            if (s.Number == None) continue;
            std::size_t at = Slot_of(s.Hash);
            while (slots_[at].Number != None) at = (at + 1) & (slots_.size() - 1);
            slots_[at] = s;
        }
    }

    std::vector<Slot> slots_;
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
