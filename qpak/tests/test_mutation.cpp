// Damaged streams by the thousand: valid streams with bytes changed, cut,
// inserted or removed are unpacked into destinations of exactly the announced
// size (heap buffers, so the sanitizer build sees any stray access).  A
// stream is either refused or unpacks to the announced length; nothing else.
#include "qpak/qpak.h"
#include "qpak_test_util.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

Bytes Mutate(Bytes s, std::mt19937& rng) {
    const int kind = static_cast<int>(rng() % 5);
    if (s.size() < 4) return s;  // nothing left to damage but the cut header
    const size_t body = s.size() > 4 ? s.size() - 4 : 1;
    switch (kind) {
    case 0:  // change a few bytes of the tokens
        for (int k = 1 + static_cast<int>(rng() % 4); k > 0 && s.size() > 4; --k)
            s[4 + rng() % body] = static_cast<uint8_t>(rng() % 3 == 0 ? 0 : rng());
        break;
    case 1:  // cut the stream short
        s.resize(rng() % (s.size() + 1));
        break;
    case 2:  // insert bytes
        s.insert(s.begin() + static_cast<long>(4 + rng() % body), 1 + rng() % 3,
                 static_cast<uint8_t>(rng() % 2 ? 0 : rng()));
        break;
    case 3:  // remove bytes
        if (s.size() > 5) s.erase(s.begin() + static_cast<long>(4 + rng() % (s.size() - 5)));
        break;
    default:  // a different announced length, within reach of the test's memory
        if (s.size() >= 4) {
            const int32_t len = QPAK_GetExpandSize(s.data());
            const int32_t v = len + static_cast<int32_t>(rng() % 64) - 32;
            s[0] = static_cast<uint8_t>(v);
            s[1] = static_cast<uint8_t>(v >> 8);
            s[2] = static_cast<uint8_t>(v >> 16);
            s[3] = static_cast<uint8_t>(v >> 24);
        }
    }
    return s;
}

TEST(QpakMutation, DamagedStreamsStayInBounds) {
    std::mt19937 rng(2024);
    std::vector<Bytes> originals;
    for (uint32_t seed = 0; seed < 12; ++seed) originals.push_back(Pack(Mixed_Input(900 + seed, 200 + seed * 700)));
    originals.push_back(Pack(Bytes(500, 0)));
    originals.push_back(Pack(Bytes(64, 'A')));

    int refused = 0, accepted = 0;
    for (int iter = 0; iter < 15000; ++iter) {
        const Bytes& original = originals[rng() % originals.size()];
        Bytes s = Mutate(original, rng);
        if (rng() % 4 == 0) s = Mutate(s, rng);
        // The exact size keeps the sanitizer's guard right behind the last byte.
        auto bytes = std::make_unique<uint8_t[]>(s.size() ? s.size() : 1);
        std::copy(s.begin(), s.end(), bytes.get());
        const int32_t slen = static_cast<int32_t>(s.size());
        const int32_t total = slen >= 4 ? QPAK_GetExpandSize(bytes.get()) : 0;
        const size_t room = static_cast<size_t>(std::max(total, 0));
        auto out = std::make_unique<uint8_t[]>(room ? room : 1);
        const int32_t rc = QPAK_Expand(bytes.get(), slen, out.get(), nullptr, nullptr);
        ASSERT_TRUE(rc == QPAK_OK || rc == QPAK_ERR_DAMAGED) << rc;
        if (slen < 4 || total < 0) {
            ASSERT_EQ(rc, QPAK_ERR_DAMAGED);
        }
        if (rc == QPAK_OK) {
            ++accepted;
        } else {
            ++refused;
        }

        // The checked entry with a buffer one byte short refuses before writing.
        if (total > 0) {
            auto small = std::make_unique<uint8_t[]>(room - 1 ? room - 1 : 1);
            ASSERT_EQ(QPAK_ExpandChecked(bytes.get(), slen, small.get(), total - 1), QPAK_ERR_SMALL);
        }
    }
    // Both outcomes occur: the loop did reach the checks.
    EXPECT_GT(refused, 3000);
    EXPECT_GT(accepted, 10);
}

}  // namespace
