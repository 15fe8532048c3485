/*
 * Pins down the packed format from both sides: the exact bytes and token choices the packer makes,
 * and what the expander accepts, refuses and reports. Packing tests mostly run an input through
 * Pack, split the stream with Tokens and check kinds, lengths and distances, then expand it again
 * and compare with the input. The expander is also fed hand-written and random streams, so that it
 * is tested apart from what the packer happens to emit. Progress and cancelling are observed
 * through a log that the callback fills. Inputs come from fixed seeds, so a failure can be
 * repeated.
 */
#include "qpak/qpak.h"
#include "qpak_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <utility>

namespace {

// One step of a stream. The length counts output bytes, not stream bytes, so adding up lengths
// gives positions in the unpacked data; a zero token has length 1 though it takes two bytes.
struct Token {
    int kind;  // 0 literal, 1 zero, 2 back-reference
    int length;
    int distance;
};

// Splits a well-formed stream into its tokens.
std::vector<Token> Tokens(const Bytes& s) {
    std::vector<Token> t;
    // The first four bytes are the length header, so a stream of the header alone gives no tokens.
    size_t pos = 4;
    while (pos < s.size()) {
        if (s[pos] != 0) {
            t.push_back({0, 1, 0});
            pos += 1;
        } else if (s.at(pos + 1) == 0) {
            t.push_back({1, 1, 0});
            pos += 2;
        } else {
            // A copy token is 0, length, then the distance with its low byte first: 00 05 06 00
            // copies 5 bytes from 6 back. The at() calls throw on a token that is cut short
            // instead of reading past the end.
            t.push_back({2, s[pos + 1], s.at(pos + 2) | s.at(pos + 3) << 8});
            pos += 4;
        }
    }
    return t;
}

// Sizes the output from the stream's own header, taking a negative length as 0. The stream must
// hold at least the four header bytes, because they are read before its size is passed on.
Bytes Unpack(const Bytes& stream, int32_t* rc = nullptr) {
    Bytes out(static_cast<size_t>(std::max(0, QPAK_GetExpandSize(stream.data()))));
    const int32_t r = QPAK_Expand(stream.data(), static_cast<int32_t>(stream.size()), out.data(), nullptr, nullptr);
    if (rc) *rc = r;
    return out;
}

TEST(QpakCompress, WorkedExamples) {
    EXPECT_EQ(Hex(Pack(Bytes(12, 'A'))),
              "0c000000"
              "414141414141"
              "00050600"
              "41");
    // Zeros follow the same pattern as the letters, but each single one costs two bytes: 4 + 6 * 2
    // + 4 + 2 = 22 bytes.
    EXPECT_EQ(Hex(Pack(Bytes(12, 0))),
              "0c000000"
              "000000000000000000000000"
              "00050600"
              "0000");
    EXPECT_EQ(Hex(Pack(Bytes())), "00000000");
    int32_t rc = 1;
    Unpack(From_Hex("00000000"), &rc);
    EXPECT_EQ(rc, QPAK_OK);
}

// A run packs as literals (or zero tokens) until six bytes precede the
// position, then as back-references of at most distance - 1 bytes.
TEST(QpakCompress, RunsOfOneValue) {
    for (uint8_t v : {uint8_t(0), uint8_t(0x41), uint8_t(0xff)}) {
        const Bytes src(3000, v);
        const Bytes s = Pack(src);
        const auto t = Tokens(s);
        ASSERT_GE(t.size(), 7u);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(t[i].kind, v == 0 ? 1 : 0);
        // At position 6 the start of the run is 6 bytes back, and the length must stay below the
        // distance, which gives 5.
        EXPECT_EQ(t[6].kind, 2);
        EXPECT_EQ(t[6].length, 5);
        EXPECT_EQ(t[6].distance, 6);
        for (const Token& k : t) {
            if (k.kind == 2) {
                EXPECT_LT(k.length, k.distance);
            }
        }
        EXPECT_EQ(Unpack(s), src);
    }
}

// A 300-byte block repeated: the first copy is cut to 255 bytes and the next
// token takes up right after them.
TEST(QpakCompress, MatchCutAt255) {
    std::mt19937 rng(7);
    Bytes block(300);
    // Leaving out the value 0 makes each literal one stream byte equal to itself, so the block can
    // stand unchanged in the expected stream.
    for (auto& b : block) b = static_cast<uint8_t>(1 + rng() % 255);
    Bytes src = block;
    src.insert(src.end(), block.begin(), block.end());
    const Bytes s = Pack(src);
    // 0x0258 is 600, the length of both blocks together.
    Bytes expected = {0x58, 0x02, 0, 0};
    expected.insert(expected.end(), block.begin(), block.end());
    // Two copy tokens, both from distance 300 (0x012c): the first of 255 bytes, the second of the
    // remaining 45 (0x2d).
    for (uint8_t b : {0x00, 0xff, 0x2c, 0x01, 0x00, 0x2d, 0x2c, 0x01}) expected.push_back(b);
    EXPECT_EQ(Hex(s), Hex(expected));
}

// A 16-byte block that reappears 65534 bytes later is referenced; 65535 bytes
// later it is not.
TEST(QpakCompress, DistanceWindow) {
    const Bytes block = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    for (int distance : {65533, 65534, 65535, 65536}) {
        Bytes src = block;
        // Padding with zeros up to the distance puts the second block exactly that many bytes
        // after the first. The block itself has no zeros, so the filler cannot stand in for it.
        src.resize(static_cast<size_t>(distance), 0);
        src.insert(src.end(), block.begin(), block.end());
        const Bytes s = Pack(src);
        const auto t = Tokens(s);
        ASSERT_FALSE(t.empty());
        const Token& last = t.back();
        if (distance <= 65534) {
            EXPECT_EQ(last.kind, 2) << distance;
            EXPECT_EQ(last.length, 16);
            EXPECT_EQ(last.distance, distance);
        } else {
            EXPECT_EQ(last.kind, 0) << distance;
            // Nonzero literals pack as themselves, so sixteen of them at the end of the stream
            // read as the block.
            EXPECT_EQ(Hex(Bytes(s.end() - 16, s.end())), Hex(block));
        }
        EXPECT_EQ(Unpack(s), src);
    }
}

// Each byte value remembers its 256 latest token starts: a block whose start
// was followed by 255 other starts with the same first byte is still found,
// after 256 it is not (and only the rest of the block, from its second byte,
// is copied).
Bytes Ring_Input(int later_starts) {
    const Bytes marker = {0xf0, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    Bytes src = marker;
    // The second and third bytes number the starts, and neither reaches 0xf0 for the counts used
    // here. With no five bytes repeated the filler packs as literals, so each 0xf0 in it becomes
    // one token start and later_starts is the true count.
    for (int j = 0; j < later_starts; ++j) {
        // Five bytes per start, no five of them repeated anywhere.
        for (uint8_t c : {uint8_t(0xf0), uint8_t(j % 200 + 1), uint8_t(j / 200 + 1), uint8_t('c'), uint8_t('d')})
            src.push_back(c);
    }
    src.insert(src.end(), marker.begin(), marker.end());
    return src;
}

TEST(QpakCompress, RingHoldsTheLatest256Starts) {
    // With 255 later starts the marker's first start is the oldest of 256 and still held; with 256
    // it has been pushed out.
    for (int later : {254, 255, 256, 257}) {
        const Bytes src = Ring_Input(later);
        const Bytes s = Pack(src);
        const auto t = Tokens(s);
        size_t copies = 0;
        for (const Token& k : t) copies += k.kind == 2;
        // The filler must give no copies of its own, otherwise some 0xf0 bytes would lie inside a
        // copy and the count of starts would be off.
        ASSERT_EQ(copies, 1u) << later;
        ASSERT_EQ(t.back().kind, 2);
        // The marker is 9 bytes and each later start adds 5, so 255 of them give 9 + 1275 = 1284.
        // The distance is the same when the copy begins at the second byte, since source and
        // target both move by one.
        EXPECT_EQ(t.back().distance, 9 + 5 * later);
        if (later <= 255) {
            EXPECT_EQ(t.back().length, 9) << later;
        } else {
            EXPECT_EQ(t.back().length, 8) << later;
            // The 0xf0 whose earlier start was forgotten goes out as a literal just before the
            // copy of the other 8 bytes.
            EXPECT_EQ(t[t.size() - 2].kind, 0);
        }
        EXPECT_EQ(Unpack(s), src);
    }
}

// The stream never fills the destination: its exact size fails, one byte
// more succeeds; a destination without room for the header fails too.
TEST(QpakCompress, DestinationCapacity) {
    for (const Bytes& src : {Bytes(12, 'A'), Bytes(12, 0), Bytes{7}, Bytes{0}, Mixed_Input(3, 5000)}) {
        const Bytes s = Pack(src);
        const int32_t size = static_cast<int32_t>(s.size());
        // For the single byte 7 the stream is 5 bytes long, so capacities 4 and 5 fail and 6
        // succeeds.
        for (int32_t cap : {size - 1, size, size + 1}) {
            Bytes dst(static_cast<size_t>(cap), 0xee);
            // A value no packed size can have, to show that a failed call leaves len as it was.
            int32_t len = -7;
            const int32_t rc =
                QPAK_Compress(src.data(), static_cast<int32_t>(src.size()), dst.data(), cap, &len, nullptr, nullptr);
            if (cap > size) {
                EXPECT_EQ(rc, QPAK_OK);
                EXPECT_EQ(len, size);
            } else {
                EXPECT_EQ(rc, QPAK_ERR_SMALL) << cap;
                EXPECT_EQ(len, -7);
            }
        }
    }
    for (int32_t cap : {0, 1, 3}) {
        uint8_t dst[4] = {0xee, 0xee, 0xee, 0xee};
        int32_t len = -7;
        const uint8_t one = 1;
        // A null destination with capacity 0 counts as too small, not as a bad argument; with
        // capacity 16 it is refused as QPAK_ERR_PARAM in BadArguments.
        EXPECT_EQ(QPAK_Compress(&one, 1, cap ? dst : nullptr, cap, &len, nullptr, nullptr), QPAK_ERR_SMALL);
        EXPECT_EQ(dst[0], 0xee);
    }
    // The bare header of an empty source fits four bytes.
    uint8_t dst[4];
    int32_t len = -7;
    // With no tokens to write, the spare byte is not asked for. A null source is accepted because
    // its length is 0.
    EXPECT_EQ(QPAK_Compress(nullptr, 0, dst, 4, &len, nullptr, nullptr), QPAK_OK);
    EXPECT_EQ(len, 4);
}

TEST(QpakCompress, BadArguments) {
    uint8_t dst[16];
    int32_t len = 0;
    const uint8_t src[2] = {1, 2};
    EXPECT_EQ(QPAK_Compress(src, -1, dst, 16, &len, nullptr, nullptr), QPAK_ERR_PARAM);
    EXPECT_EQ(QPAK_Compress(nullptr, 2, dst, 16, &len, nullptr, nullptr), QPAK_ERR_PARAM);
    EXPECT_EQ(QPAK_Compress(src, 2, nullptr, 16, &len, nullptr, nullptr), QPAK_ERR_PARAM);
    // A negative capacity is a bad argument, while 0 to 3 are merely too small.
    EXPECT_EQ(QPAK_Compress(src, 2, dst, -5, &len, nullptr, nullptr), QPAK_ERR_PARAM);
}

// Records the reports of one call and decides when to cancel. cancel_at is the number of calls
// answered with 0 before the first 1; the default is never reached.
struct Progress_Log {
    std::vector<std::pair<int32_t, int32_t>> calls;
    size_t cancel_at = SIZE_MAX;
};

int32_t Log_Progress(int32_t done, int32_t total, void* user) {
    auto* log = static_cast<Progress_Log*>(user);
    log->calls.emplace_back(done, total);
    // The call has already been added, so cancel_at 0 cancels the first call and 10 cancels the
    // eleventh.
    return log->calls.size() > log->cancel_at ? 1 : 0;
}

TEST(QpakProgress, CompressReportsEveryTokenStart) {
    const Bytes src = Mixed_Input(11, 20000);
    const Bytes s = Pack(src);
    // One byte more than the stream, which the packer needs to succeed.
    Bytes dst(s.size() + 1);
    Progress_Log log;
    int32_t len = 0;
    ASSERT_EQ(QPAK_Compress(src.data(), 20000, dst.data(), static_cast<int32_t>(dst.size()), &len, Log_Progress, &log),
              QPAK_OK);
    // The expected positions come from the stream packed without a callback, so the test also
    // relies on the callback not changing how the input is split.
    const auto t = Tokens(s);
    ASSERT_EQ(log.calls.size(), t.size() + 1);
    int32_t at = 0;
    for (size_t k = 0; k < t.size(); ++k) {
        // The position is compared before the token's length is added: packing reports where a
        // token starts. The extra call at the end reports the full length.
        EXPECT_EQ(log.calls[k], std::make_pair(at, 20000));
        at += t[k].length;
    }
    EXPECT_EQ(log.calls.back(), std::make_pair(20000, 20000));
}

TEST(QpakProgress, ExpandReportsEveryTokenEnd) {
    const Bytes src = Mixed_Input(12, 20000);
    const Bytes s = Pack(src);
    Bytes out(20000);
    Progress_Log log;
    ASSERT_EQ(QPAK_Expand(s.data(), static_cast<int32_t>(s.size()), out.data(), Log_Progress, &log), QPAK_OK);
    EXPECT_EQ(out, src);
    const auto t = Tokens(s);
    ASSERT_EQ(log.calls.size(), t.size() + 1);
    int32_t at = 0;
    for (size_t k = 0; k < t.size(); ++k) {
        // Here the length is added first, because expanding reports where a token ends. The last
        // token therefore reports 20000 of 20000, and the final call repeats it.
        at += t[k].length;
        EXPECT_EQ(log.calls[k], std::make_pair(at, 20000));
    }
    EXPECT_EQ(log.calls.back(), std::make_pair(20000, 20000));
}

TEST(QpakProgress, CancelStopsAtOnce) {
    const Bytes src = Mixed_Input(13, 5000);
    for (size_t cancel_at : {size_t(0), size_t(10)}) {
        // The worst-case size that Pack uses, so that lack of room cannot be what ends the call.
        Bytes dst(src.size() * 2 + 5, 0xee);
        Progress_Log log;
        log.cancel_at = cancel_at;
        int32_t len = -7;
        EXPECT_EQ(
            QPAK_Compress(src.data(), 5000, dst.data(), static_cast<int32_t>(dst.size()), &len, Log_Progress, &log),
            QPAK_ERR_CANCEL);
        // The cancelling call is the last one: no final report follows it.
        EXPECT_EQ(log.calls.size(), cancel_at + 1);
        EXPECT_EQ(len, -7);
        if (cancel_at == 0) {
            // Only the header was written.
            EXPECT_EQ(Hex(Bytes(dst.begin(), dst.begin() + 5)), "88130000ee");
        }
        Progress_Log elog;
        elog.cancel_at = cancel_at;
        const Bytes s = Pack(src);
        Bytes out(5000);
        EXPECT_EQ(QPAK_Expand(s.data(), static_cast<int32_t>(s.size()), out.data(), Log_Progress, &elog),
                  QPAK_ERR_CANCEL);
        EXPECT_EQ(elog.calls.size(), cancel_at + 1);
    }
    // A callback that cancels only at the final report still cancels.
    Progress_Log log;
    log.cancel_at = 0;
    Bytes dst(8);
    int32_t len = -7;
    // An empty source has no token starts, so the very first call is already the final one, with 0
    // of 0.
    EXPECT_EQ(QPAK_Compress(nullptr, 0, dst.data(), 8, &len, Log_Progress, &log), QPAK_ERR_CANCEL);
    EXPECT_EQ(log.calls, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
}

// Seeded inputs of 0 to 200 KB: every stream keeps the token rules and
// unpacks to its input.
TEST(QpakRoundTrip, SeededInputs) {
    // The sizes lie around the limits of the format: the shortest copy of 5 bytes, the longest of
    // 255 and the farthest distance of 65534.
    const size_t sizes[] = {0, 1, 2, 5, 6, 7, 255, 256, 257, 4096, 65534, 65535, 65536, 65537, 70000, 131072, 204800};
    uint32_t seed = 100;
    for (size_t n : sizes) {
        for (int rep = 0; rep < (n > 100000 ? 1 : 2); ++rep) {
            const Bytes src = Mixed_Input(seed++, n);
            const Bytes s = Pack(src);
            // Pack returns an empty vector when packing fails, so this stops the test before
            // Unpack reads a header that is not there.
            ASSERT_GE(s.size(), 4u) << n;
            for (const Token& t : Tokens(s)) {
                if (t.kind != 2) continue;
                ASSERT_GE(t.length, 5);
                ASSERT_LE(t.length, 255);
                // A copy as long as its distance or longer would read bytes it has itself just
                // written, which the packer avoids.
                ASSERT_LT(t.length, t.distance);
                ASSERT_LE(t.distance, 65534);
            }
            int32_t rc = 1;
            const Bytes back = Unpack(s, &rc);
            ASSERT_EQ(rc, QPAK_OK) << n;
            // The seed was already advanced when the input was made, hence the 1 taken off to name
            // the one used.
            ASSERT_EQ(back, src) << "size " << n << " seed " << seed - 1;
        }
    }
}

// Damaged streams: each is refused, and nothing past the announced length is
// written (the destination has guard bytes behind it).
TEST(QpakExpand, DamagedStreams) {
    struct Case {
        const char* name;
        const char* hex;
    };
    // Each stream breaks one rule. In "copy past the length", for example, 7 bytes are announced,
    // five literals are followed by a copy of 5, and that would make 10. In "copy before the
    // start" the distance is 6 with only five bytes written.
    const Case cases[] = {
        {"header cut", "0500"},
        {"negative length", "ffffffff41"},
        {"literal past the length", "02000000414242"},
        {"zero past the length", "01000000410000"},
        {"copy past the length", "0700000041424344450005050041"},
        {"copy from distance 0", "0a0000004142434445000500000000"},
        {"copy before the start", "0a00000041424344450005060000"},
        {"zero token cut",
         "0200000041"
         "00"},
        {"copy token cut after L", "0b00000041424344454600 05"},
        {"copy token cut in D", "0b0000004142434445460005 06"},
        {"fewer bytes than announced", "0500000041424344"},
    };
    for (const Case& c : cases) {
        std::string h;
        // Some of the hex texts hold a blank for reading, which From_Hex would take as a digit.
        for (const char* p = c.hex; *p; ++p)
            if (*p != ' ') h += *p;
        const Bytes s = From_Hex(h);
        // A cut header cannot be read and a negative length announces nothing, so both leave only
        // the guard bytes as output room.
        const int32_t total = s.size() >= 4 ? std::max(0, QPAK_GetExpandSize(s.data())) : 0;
        Bytes out(static_cast<size_t>(total) + 8, 0xee);
        EXPECT_EQ(QPAK_Expand(s.data(), static_cast<int32_t>(s.size()), out.data(), nullptr, nullptr), QPAK_ERR_DAMAGED)
            << c.name;
        for (size_t k = static_cast<size_t>(total); k < out.size(); ++k) EXPECT_EQ(out[k], 0xee) << c.name;
        // The capacity is exactly the announced length, so the refusal must come from the damage
        // and not from a small buffer.
        EXPECT_EQ(QPAK_ExpandChecked(s.data(), static_cast<int32_t>(s.size()), out.data(), total), QPAK_ERR_DAMAGED)
            << c.name;
    }
    EXPECT_EQ(QPAK_Expand(nullptr, 4, nullptr, nullptr, nullptr), QPAK_ERR_PARAM);
    EXPECT_EQ(QPAK_Expand(From_Hex("00000000").data(), -1, nullptr, nullptr, nullptr), QPAK_ERR_PARAM);
}

// An overlapping copy is never packed but unpacks byte by byte.
TEST(QpakExpand, OverlappingCopyRepeats) {
    // Eight bytes: A and B, a copy of 5 from distance 2, then C. The copy reads A, B and then the
    // A, B, A it has just written.
    const Bytes s = From_Hex("0800000041420005020043");
    Bytes out(8);
    ASSERT_EQ(QPAK_Expand(s.data(), static_cast<int32_t>(s.size()), out.data(), nullptr, nullptr), QPAK_OK);
    EXPECT_EQ(std::string(out.begin(), out.end()), "ABABABAC");
}

// Token streams the compressor never makes: long literal runs, copies of
// every length from every distance (overlapping ones too, down to distance
// 1) and copies that end at or near the end of the output.  The expander
// gives what a plain byte-by-byte reading of the tokens gives, with and
// without a progress callback (which takes the tokens one at a time).
TEST(QpakExpand, HandMadeTokenStreams) {
    std::mt19937 rng(31337);
    for (int round = 0; round < 300; ++round) {
        // The first hundred rounds stay within 64 bytes, so that many copies fall close to the end
        // of the output.
        const int32_t total = 1 + static_cast<int32_t>(rng() % (round < 100 ? 64 : 5000));
        Bytes tokens, want;
        while (static_cast<int32_t>(want.size()) < total) {
            const int32_t left = total - static_cast<int32_t>(want.size());
            // The first token has to be a literal, since a copy needs earlier output to read from.
            const int kind = want.empty() ? 0 : static_cast<int>(rng() % 3);
            if (kind == 0) {  // a run of literals, at times a long one
                const int32_t n = std::min(left, 1 + static_cast<int32_t>(rng() % (rng() % 4 == 0 ? 1200 : 20)));
                for (int32_t i = 0; i < n; ++i) {
                    // A literal is never 0, because a 0 byte opens a zero or copy token.
                    const uint8_t b = static_cast<uint8_t>(1 + rng() % 255);
                    tokens.push_back(b);
                    want.push_back(b);
                }
            } else if (kind == 1) {
                tokens.insert(tokens.end(), {0, 0});
                want.push_back(0);
            } else {
                const int32_t have = static_cast<int32_t>(want.size());
                static const int32_t near[] = {1, 2, 3, 15, 16, 17, 31, 32, 33, 255, 256};
                int32_t d = rng() % 2 ? near[rng() % 11] : 1 + static_cast<int32_t>(rng() % have);
                // A distance beyond what has been written would make the stream damaged, so it is
                // cut to reach the first byte at most.
                if (d > have) d = have;
                const int32_t l = std::min({left, 255, 1 + static_cast<int32_t>(rng() % 255)});
                tokens.insert(tokens.end(),
                              {0, static_cast<uint8_t>(l), static_cast<uint8_t>(d), static_cast<uint8_t>(d >> 8)});
                // Each byte is looked up after the previous one was added, so the source moves
                // along with the end. With distance 1 this repeats the last byte.
                for (int32_t i = 0; i < l; ++i) want.push_back(want[want.size() - static_cast<size_t>(d)]);
            }
        }
        // At most 5000 bytes are announced, so the upper two header bytes stay 0.
        Bytes s = {static_cast<uint8_t>(total), static_cast<uint8_t>(total >> 8), 0, 0};
        s.insert(s.end(), tokens.begin(), tokens.end());
        // Exactly the announced room, so that a write past it is caught by the sanitizer.
        auto out = std::make_unique<uint8_t[]>(static_cast<size_t>(total));
        ASSERT_EQ(QPAK_Expand(s.data(), static_cast<int32_t>(s.size()), out.get(), nullptr, nullptr), QPAK_OK);
        ASSERT_EQ(Bytes(out.get(), out.get() + total), want) << "round " << round;
        auto watched = std::make_unique<uint8_t[]>(static_cast<size_t>(total));
        Progress_Log log;
        ASSERT_EQ(QPAK_Expand(s.data(), static_cast<int32_t>(s.size()), watched.get(), Log_Progress, &log), QPAK_OK);
        ASSERT_EQ(Bytes(watched.get(), watched.get() + total), want) << "round " << round;
    }
}

TEST(QpakExpand, CheckedCapacity) {
    const Bytes src = Mixed_Input(21, 3000);
    const Bytes s = Pack(src);
    Bytes out(3000, 0xee);
    EXPECT_EQ(QPAK_ExpandChecked(s.data(), static_cast<int32_t>(s.size()), out.data(), 2999), QPAK_ERR_SMALL);
    // The capacity is checked before anything is written, so the fill is unchanged.
    EXPECT_EQ(out, Bytes(3000, 0xee));
    EXPECT_EQ(QPAK_ExpandChecked(s.data(), static_cast<int32_t>(s.size()), out.data(), -1), QPAK_ERR_PARAM);
    EXPECT_EQ(QPAK_ExpandChecked(s.data(), static_cast<int32_t>(s.size()), out.data(), 3000), QPAK_OK);
    EXPECT_EQ(out, src);
    // An announced length of 0 needs no room, so a null destination is accepted.
    EXPECT_EQ(QPAK_ExpandChecked(From_Hex("00000000").data(), 4, nullptr, 0), QPAK_OK);
}

TEST(QpakInfo, VersionAndExpandSize) {
    EXPECT_EQ(QPAK_GetVersion(nullptr), 66147);
    char buf[QPAK_VERSION_MAX];
    // The fill holds no terminator, so if none were written strnlen would return the whole buffer
    // size and the check below would fail.
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(QPAK_GetVersion(buf), 66147);
    const size_t n = strnlen(buf, sizeof buf);
    ASSERT_LT(n, sizeof buf);
    EXPECT_EQ(std::string(buf).rfind("QPAK Version 0.12c ", 0), 0u) << buf;
    EXPECT_GT(n, std::strlen("QPAK Version 0.12c "));

    EXPECT_EQ(QPAK_GetExpandSize(From_Hex("0c000000").data()), 12);
    EXPECT_EQ(QPAK_GetExpandSize(From_Hex("78563412").data()), 0x12345678);
    // 70000 is 0x11170, so its header needs a third byte.
    EXPECT_EQ(QPAK_GetExpandSize(Pack(Bytes(70000, 3)).data()), 70000);
}

TEST(QpakInfo, InitCWindow) {
    QPAK_CWINDOW block;
    // A recognisable fill shows that refused calls write nothing, and that the zeros checked after
    // the accepted call were really set.
    std::memset(&block, 0x5a, sizeof block);
    const int32_t size = static_cast<int32_t>(sizeof block);
    int owner = 0;
    EXPECT_EQ(QPAK_InitCWindow(&block, size, &owner, 2), QPAK_ERR_PARAM);
    EXPECT_EQ(QPAK_InitCWindow(&block, size, &owner, -1), QPAK_ERR_PARAM);
    EXPECT_EQ(QPAK_InitCWindow(&block, size - 1, &owner, 0), QPAK_ERR_PARAM);
    EXPECT_EQ(QPAK_InitCWindow(nullptr, size, &owner, 0), QPAK_ERR_PARAM);
    EXPECT_EQ(block.size, 0x5a5a5a5a);  // untouched

    ASSERT_EQ(QPAK_InitCWindow(&block, size, &owner, QPAK_MODE_COMPRESS), QPAK_OK);
    EXPECT_EQ(block.size, size);
    EXPECT_EQ(block.owner, &owner);
    EXPECT_EQ(block.dialog, nullptr);
    EXPECT_EQ(block.flags, 2);
    EXPECT_STREQ(block.caption, "データ圧縮中...");
    EXPECT_EQ(block.done, 0);
    EXPECT_EQ(block.total, 0);
    EXPECT_EQ(block.permille, 0);
    EXPECT_EQ(block.cancel, 0);
    // The same block is set up a second time: the caption is replaced and the earlier owner is
    // overwritten with null.
    ASSERT_EQ(QPAK_InitCWindow(&block, size, nullptr, QPAK_MODE_EXPAND), QPAK_OK);
    EXPECT_STREQ(block.caption, "データ展開中...");
    EXPECT_EQ(block.owner, nullptr);
}

}  // namespace
