// Helpers shared by the qpak tests: packing into a vector, hex texts and
// seeded test inputs of the kinds pictures are made of.
#pragma once

#include "qpak/qpak.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline Bytes Pack(const Bytes& src) {
    // The worst case is two bytes per input byte (all zeros packed one by
    // one), the header and the one byte the stream never fills.
    Bytes dst(src.size() * 2 + 5);
    int32_t len = -1;
    const int32_t rc = QPAK_Compress(src.data(), static_cast<int32_t>(src.size()), dst.data(),
                                     static_cast<int32_t>(dst.size()), &len, nullptr, nullptr);
    if (rc != QPAK_OK) return {};
    dst.resize(static_cast<size_t>(len));
    return dst;
}

inline std::string Hex(const Bytes& b) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (uint8_t c : b) {
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

inline Bytes From_Hex(const std::string& h) {
    Bytes b;
    for (size_t i = 0; i + 1 < h.size(); i += 2)
        b.push_back(static_cast<uint8_t>(std::stoi(h.substr(i, 2), nullptr, 16)));
    return b;
}

// Seeded input of n bytes made of stretches: runs of one value, zeros, periodic
// patterns (periods around the 65534/65535 window too), gradients and noise.
inline Bytes Mixed_Input(uint32_t seed, size_t n) {
    std::mt19937 rng(seed);
    Bytes out;
    out.reserve(n);
    while (out.size() < n) {
        const size_t stretch = std::min<size_t>(n - out.size(), 1 + rng() % 20000);
        switch (rng() % 6) {
        case 0: out.insert(out.end(), stretch, static_cast<uint8_t>(rng())); break;
        case 1: out.insert(out.end(), stretch, 0); break;
        case 2: {  // repeat an earlier stretch from near the window's edge or closer
            const size_t have = out.size();
            if (have == 0) break;
            static const size_t backs[] = {65533, 65534, 65535, 65536, 300, 7, 6, 5, 256, 255};
            size_t back = backs[rng() % 10];
            if (back > have) back = 1 + rng() % have;
            for (size_t j = 0; j < stretch; ++j) out.push_back(out[out.size() - back]);
            break;
        }
        case 3: {  // short period
            const size_t period = 1 + rng() % 12;
            Bytes unit(period);
            for (auto& u : unit) u = static_cast<uint8_t>(rng() % 4 == 0 ? 0 : rng());
            for (size_t j = 0; j < stretch; ++j) out.push_back(unit[j % period]);
            break;
        }
        case 4: {  // gradient
            const int step = static_cast<int>(rng() % 5) - 2;
            int v = static_cast<int>(rng() % 256);
            for (size_t j = 0; j < stretch; ++j)
                out.push_back(static_cast<uint8_t>(v + step * static_cast<int>(j / 3)));
            break;
        }
        default:
            for (size_t j = 0; j < stretch; ++j) out.push_back(static_cast<uint8_t>(rng()));
        }
    }
    out.resize(n);
    return out;
}
