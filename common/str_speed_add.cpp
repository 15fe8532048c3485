#include "common/str_speed_add.h"

#include <algorithm>
#include <cstring>

void clsStrSpeedAdd::Text(std::string NewText) {
    buffer_ = std::move(NewText);
    used_ = buffer_.size();
}

void clsStrSpeedAdd::BufSize(int32_t NewBufSize) {
    if (NewBufSize > 0) step_ = std::size_t(NewBufSize);
}

void clsStrSpeedAdd::Append(std::string_view AppendString) {
    std::size_t n = AppendString.size();
    if (n == 0) return;
    if (buffer_.size() < used_ + n) {
        // The spare room is the growth step, or the text's own length once
        // the text is longer, so that very long texts are copied only a
        // logarithmic number of times.
        buffer_.resize(used_ + n + std::max(step_, used_), '\0');
    }
    std::memcpy(buffer_.data() + used_, AppendString.data(), n);
    used_ += n;
}
