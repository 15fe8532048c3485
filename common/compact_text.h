// Compact_Text: a text that is most often empty, held in one pointer.
//
// A std::string is 32 bytes wherever it stands, empty or not.  Fields that
// most rows leave empty (a data row's link captions and addresses, say)
// cost a million rows 32 MB each that way; a Compact_Text costs 8 bytes
// when empty and puts its bytes, when there are any, in one heap block
// behind the pointer: their length, the bytes and a closing zero.
//
// It reads as a std::string_view and is set from any text; what a caller
// needs as a std::string it takes with str().
#pragma once

#include <cstring>
#include <string>
#include <string_view>

class Compact_Text {
public:
    Compact_Text() noexcept = default;
    Compact_Text(std::string_view text) { assign(text); }
    Compact_Text(const std::string& text) { assign(text); }
    Compact_Text(const char* text) { assign(std::string_view(text)); }
    Compact_Text(const Compact_Text& other) { assign(other.view()); }
    Compact_Text(Compact_Text&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    ~Compact_Text() { release(); }

    Compact_Text& operator=(const Compact_Text& other) {
        if (this != &other) assign(other.view());
        return *this;
    }
    Compact_Text& operator=(Compact_Text&& other) noexcept {
        if (this != &other) {
            release();
            block_ = other.block_;
            other.block_ = nullptr;
        }
        return *this;
    }
    Compact_Text& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    Compact_Text& operator=(const std::string& text) { return *this = std::string_view(text); }
    Compact_Text& operator=(const char* text) { return *this = std::string_view(text); }

    bool empty() const noexcept { return block_ == nullptr; }
    std::size_t size() const noexcept {
        if (!block_) return 0;
        std::size_t n;
        std::memcpy(&n, block_, sizeof n);
        return n;
    }
    const char* data() const noexcept { return block_ ? block_ + sizeof(std::size_t) : ""; }
    const char* c_str() const noexcept { return data(); }
    std::string_view view() const noexcept { return {data(), size()}; }
    operator std::string_view() const noexcept { return view(); }
    std::string str() const { return std::string(view()); }

    void clear() noexcept { release(); }
    Compact_Text& operator+=(std::string_view text) {
        if (text.empty()) return *this;
        std::string joined;
        joined.reserve(size() + text.size());
        joined.append(view()).append(text);
        assign(joined);
        return *this;
    }
    Compact_Text& operator+=(char c) { return *this += std::string_view(&c, 1); }

    // Against another Compact_Text or any text (and, reversed, any text
    // against it).
    friend bool operator==(const Compact_Text& a, const Compact_Text& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const Compact_Text& a, std::string_view b) noexcept { return a.view() == b; }
    // Exact matches for the common texts, which would otherwise convert
    // to either of the two above.
    friend bool operator==(const Compact_Text& a, const char* b) noexcept { return a.view() == std::string_view(b); }
    friend bool operator==(const Compact_Text& a, const std::string& b) noexcept { return a.view() == b; }

private:
    // The block: the length, the bytes and a closing zero, made with new
    // char[] so that the program's allocator sees it as any other text.
    void assign(std::string_view text) {
        if (text.empty()) {
            release();
            return;
        }
        char* room = new char[sizeof(std::size_t) + text.size() + 1];
        const std::size_t n = text.size();
        std::memcpy(room, &n, sizeof n);
        std::memcpy(room + sizeof n, text.data(), n);
        room[sizeof n + n] = '\0';
        release();
        block_ = room;
    }
    void release() noexcept {
        delete[] block_;
        block_ = nullptr;
    }

    char* block_ = nullptr;
};
