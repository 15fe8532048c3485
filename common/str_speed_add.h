// clsStrSpeedAdd: collects a long text from many small pieces without
// copying the whole text at every step.  Create, Append the pieces, read
// Text once at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class clsStrSpeedAdd {
public:
    // The text collected so far.
    std::string Text() const { return buffer_.substr(0, used_); }
    // Replaces the text (the buffer then has no spare room).
    void Text(std::string NewText);
    // The spare room added whenever the buffer must grow (65536 at
    // creation); 0 and negative values are ignored.
    void BufSize(int32_t NewBufSize);
    // Appends a piece; the empty text changes nothing.
    void Append(std::string_view AppendString);

    // Length of the buffer, text and spare room together.
    std::size_t Buffer_Length() const { return buffer_.size(); }

private:
    std::string buffer_;  // the text followed by spare room of NULs
    std::size_t used_ = 0;
    std::size_t step_ = 65536;
};
