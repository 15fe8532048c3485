// The packing and unpacking of qpak streams and the window-free exports.
// Standard library only: the progress window lives in ui/.

#include "qpak/qpak.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// On a 32-bit system the parameter block keeps its classic 80-byte layout.
static_assert(sizeof(void*) != 4 || sizeof(QPAK_CWINDOW) == 80, "progress block layout");

constexpr int kBuckets = 256;            // one bucket per byte value
constexpr int kRing = 256;               // positions remembered per bucket
constexpr int32_t kMinMatch = 5;         // shortest back-reference worth emitting
constexpr int32_t kMaxMatch = 255;       // longest back-reference a token can hold
constexpr int32_t kMaxDistance = 65535;  // candidates this far back or farther are never used

void Put_Int32(uint8_t* p, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    p[2] = static_cast<uint8_t>(u >> 16);
    p[3] = static_cast<uint8_t>(u >> 24);
}

int32_t Get_Int32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

struct Match {
    int32_t length = 0;
    int32_t distance = 0;
};

uint32_t Load_Key(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

uint64_t Load_64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Number of equal bytes of a[j..) and b[j..) from j on, at most up to limit.
int32_t Match_Extent(const uint8_t* a, const uint8_t* b, int32_t j, int32_t limit) {
    if constexpr (std::endian::native == std::endian::little) {
        // Eight bytes at a time; the lowest differing bit lies in the first differing byte.
        while (j + 8 <= limit) {
            const uint64_t x = Load_64(a + j) ^ Load_64(b + j);
            if (x != 0) return j + std::countr_zero(x) / 8;
            j += 8;
        }
    }
    while (j < limit && a[j] == b[j]) ++j;
    return j;
}

// The match table.  By definition, every byte value has a ring of the 256
// most recent token start positions that began with that byte, and a match
// for position p is sought among the ring's entries from the newest to the
// oldest, stopping at the first one 65535 or more bytes back.
//
// Only matches of at least five bytes count, so only entries whose first five
// bytes equal p's can matter.  The table therefore keeps, instead of the
// rings themselves, hash chains of the token starts by their first five bytes
// (newest first, like the rings) and for every start its record number within
// its byte's ring: an entry has left its ring once 256 later starts with the
// same byte were recorded.  Following the chain visits exactly the ring
// entries that can match, in the ring's order.
struct Match_Table {
    static constexpr int kHashBits = 16;
    static constexpr int32_t kWindow = 1 << 16;  // more than kMaxDistance
    int32_t chain_head[1 << kHashBits];          // newest start per hash, -1 for none
    int32_t previous[kWindow];                   // by start position modulo kWindow: the next older start
    uint32_t record_of[kWindow];                 // by start position modulo kWindow: its record number
    uint32_t records[kBuckets];                  // starts recorded per byte value so far

    Match_Table() {
        std::memset(chain_head, 0xff, sizeof chain_head);
        std::memset(records, 0, sizeof records);
    }

    static uint32_t Hash(uint8_t first, uint32_t key) {
        const uint64_t v = static_cast<uint64_t>(key) << 8 | first;
        return static_cast<uint32_t>((v * 0x9E3779B97F4A7C15ull) >> (64 - kHashBits));
    }

    // Longest earlier match for position p of src[0..n), newest candidate
    // first, ties keeping the newer one; records p as a token start.
    Match Find_And_Record(const uint8_t* src, int32_t n, int32_t p) {
        const uint8_t b = src[p];
        const uint32_t record = records[b]++;
        record_of[p & (kWindow - 1)] = record;
        // A match of five needs five bytes from p on; so does the chain key.
        if (n - p < kMinMatch) return Match{};
        const uint32_t key = Load_Key(src + p + 1);
        const uint32_t h = Hash(b, key);
        int32_t best = kMinMatch - 1;
        int32_t best_pos = -1;
        for (int32_t c = chain_head[h]; c >= 0; c = previous[c & (kWindow - 1)]) {
            const int32_t d = p - c;
            if (d >= kMaxDistance) break;                               // every older candidate is farther still
            if (src[c] != b || Load_Key(src + c + 1) != key) continue;  // another key of the same hash
            if (record - record_of[c & (kWindow - 1)] > kRing) break;   // out of the ring, and so are older ones
            // The copied bytes end before p, the source ends at n, and a
            // token holds at most 255 bytes (a longer match is cut anyway).
            const int32_t limit = std::min({d - 1, n - p, kMaxMatch});
            if (limit <= best) continue;
            // A longer match than the best must agree at offset best too.
            if (src[c + best] != src[p + best]) continue;
            const int32_t k = Match_Extent(src + c, src + p, kMinMatch, limit);
            if (k > best) {
                best = k;
                best_pos = c;
                if (best >= kMaxMatch) break;
            }
        }
        previous[p & (kWindow - 1)] = chain_head[h];
        chain_head[h] = p;
        Match m;
        if (best_pos >= 0) {
            m.length = best;
            m.distance = p - best_pos;
        }
        return m;
    }
};

int32_t Expand_Into(const uint8_t* s, int32_t len, uint8_t* dst, int64_t capacity, QPAK_PROGRESS cb, void* user) {
    if (len < 0 || (len > 0 && s == nullptr)) return QPAK_ERR_PARAM;
    if (len < 4) return QPAK_ERR_DAMAGED;
    const int32_t total = Get_Int32(s);
    if (total < 0) return QPAK_ERR_DAMAGED;
    if (total > capacity) return QPAK_ERR_SMALL;
    if (total > 0 && dst == nullptr) return QPAK_ERR_PARAM;
    int32_t pos = 4;
    int32_t count = 0;
    while (pos < len) {
#if defined(__SSE2__)
        if (s[pos] != 0 && !cb) {
            // A run of literals, sixteen bytes at a time while sixteen
            // remain in the stream and in the output: each step stores all
            // it loaded and moves on by sixteen, or to the first zero byte
            // (a branch, so that the next load need not wait for this one);
            // bytes stored past the run lie inside the output, and later
            // tokens write over them.
            while (pos + 16 <= len && count + 16 <= total) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + pos));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + count), v);
                const unsigned zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())));
                if (zeros != 0) {
                    const int32_t k = std::countr_zero(zeros);
                    pos += k;
                    count += k;
                    break;
                }
                pos += 16;
                count += 16;
            }
            if (pos >= len || s[pos] == 0) continue;
            // Near either end the run goes on below.
        }
#endif
        if (s[pos] != 0) {
            // A run of literals, up to the next zero byte; taken one token at
            // a time when the caller watches the progress of every token.
            int32_t run = 1;
            if (!cb) {
                const void* zero = std::memchr(s + pos + 1, 0, static_cast<size_t>(len - pos - 1));
                run = zero ? static_cast<int32_t>(static_cast<const uint8_t*>(zero) - (s + pos)) : len - pos;
            }
            if (run > total - count) {
                std::memcpy(dst + count, s + pos, static_cast<size_t>(total - count));
                return QPAK_ERR_DAMAGED;
            }
            std::memcpy(dst + count, s + pos, static_cast<size_t>(run));
            count += run;
            pos += run;
        } else {
            if (len - pos < 2) return QPAK_ERR_DAMAGED;
            const int32_t l = s[pos + 1];
            if (l == 0) {
                if (count >= total) return QPAK_ERR_DAMAGED;
                dst[count++] = 0;
                pos += 2;
            } else {
                if (len - pos < 4) return QPAK_ERR_DAMAGED;
                const int32_t d = s[pos + 2] | s[pos + 3] << 8;
                if (d == 0 || d > count || l > total - count) return QPAK_ERR_DAMAGED;
                uint8_t* out = dst + count;
                const uint8_t* from = out - d;
                if (d >= 32 && total - count - l >= 31) {
                    // The same in steps of 32 where the distance allows.
                    for (int32_t j = 0; j < l; j += 32) std::memcpy(out + j, from + j, 32);
                } else if (d >= 16 && total - count - l >= 15) {
                    // Sixteen bytes at a time: a step never reads bytes it
                    // writes itself, only ones already final, so even an
                    // overlapping copy repeats as byte by byte; the last step
                    // may write up to 15 bytes past the copy, inside the
                    // output, which later tokens write over.
                    for (int32_t j = 0; j < l; j += 16) std::memcpy(out + j, from + j, 16);
                } else if (l < d) {
                    std::memcpy(out, from, static_cast<size_t>(l));
                } else {
                    // Overlapping copy (never produced by the compressor):
                    // byte by byte, so the bytes just written repeat.
                    for (int32_t j = 0; j < l; ++j) out[j] = from[j];
                }
                count += l;
                pos += 4;
            }
        }
        if (cb && cb(count, total, user) != 0) return QPAK_ERR_CANCEL;
    }
    if (count != total) return QPAK_ERR_DAMAGED;
    if (cb && cb(total, total, user) != 0) return QPAK_ERR_CANCEL;
    return QPAK_OK;
}

}  // namespace

extern "C" {

int32_t QPAK_GetVersion(char* buffer) {
    if (buffer != nullptr) {
        std::snprintf(buffer, QPAK_VERSION_MAX, "QPAK Version 0.%d%d%c %s", 1, 2, 'c',
                      "Zorvela data compression library");
    }
    return QPAK_VERSION_NUMBER;
}

int32_t QPAK_Compress(const void* source, int32_t source_length, void* destination, int32_t destination_capacity,
                      int32_t* out_length, QPAK_PROGRESS callback, void* user) {
    const int32_t n = source_length;
    const int64_t cap = destination_capacity;
    if (n < 0 || cap < 0 || (n > 0 && source == nullptr) || (cap > 0 && destination == nullptr)) return QPAK_ERR_PARAM;
    // The header itself needs four bytes.
    if (cap < 4) return QPAK_ERR_SMALL;
    Match_Table* table = new (std::nothrow) Match_Table;
    if (table == nullptr) return QPAK_ERR_MEMORY;

    const auto* src = static_cast<const uint8_t*>(source);
    auto* dst = static_cast<uint8_t*>(destination);
    Put_Int32(dst, n);
    int64_t out = 4;
    int32_t i = 0;
    int32_t status = QPAK_OK;
    while (i < n) {
        if (callback && callback(i, n, user) != 0) {
            status = QPAK_ERR_CANCEL;
            break;
        }
        const Match m = table->Find_And_Record(src, n, i);
        if (m.length >= kMinMatch) {
            if (out + 4 >= cap) {
                status = QPAK_ERR_SMALL;
                break;
            }
            dst[out] = 0;
            dst[out + 1] = static_cast<uint8_t>(m.length);
            dst[out + 2] = static_cast<uint8_t>(m.distance);
            dst[out + 3] = static_cast<uint8_t>(m.distance >> 8);
            out += 4;
            i += m.length;
        } else if (src[i] == 0) {
            if (out + 2 >= cap) {
                status = QPAK_ERR_SMALL;
                break;
            }
            dst[out] = 0;
            dst[out + 1] = 0;
            out += 2;
            i += 1;
        } else {
            if (out + 1 >= cap) {
                status = QPAK_ERR_SMALL;
                break;
            }
            dst[out] = src[i];
            out += 1;
            i += 1;
        }
    }
    delete table;
    if (status != QPAK_OK) return status;
    if (callback && callback(n, n, user) != 0) return QPAK_ERR_CANCEL;
    if (out_length != nullptr) *out_length = static_cast<int32_t>(out);
    return QPAK_OK;
}

int32_t QPAK_GetExpandSize(const void* stream) {
    if (stream == nullptr) return 0;
    return Get_Int32(static_cast<const uint8_t*>(stream));
}

int32_t QPAK_Expand(const void* stream, int32_t stream_length, void* destination, QPAK_PROGRESS callback, void* user) {
    // The caller vouches for room of the announced length.
    return Expand_Into(static_cast<const uint8_t*>(stream), stream_length, static_cast<uint8_t*>(destination),
                       INT64_MAX, callback, user);
}

int32_t QPAK_ExpandChecked(const void* stream, int32_t stream_length, void* destination, int32_t destination_capacity) {
    if (destination_capacity < 0) return QPAK_ERR_PARAM;
    return Expand_Into(static_cast<const uint8_t*>(stream), stream_length, static_cast<uint8_t*>(destination),
                       destination_capacity, nullptr, nullptr);
}

int32_t QPAK_InitCWindow(QPAK_CWINDOW* block, int32_t block_size, void* owner_window, int32_t mode) {
    if (block == nullptr || block_size != static_cast<int32_t>(sizeof(QPAK_CWINDOW)) ||
        (mode != QPAK_MODE_COMPRESS && mode != QPAK_MODE_EXPAND))
        return QPAK_ERR_PARAM;
    std::memset(block, 0, sizeof *block);
    block->size = static_cast<int32_t>(sizeof(QPAK_CWINDOW));
    block->owner = owner_window;
    block->flags = QPAK_FLAG_DISABLE_OWNER;
    const char* caption = mode == QPAK_MODE_COMPRESS ? "データ圧縮中..." : "データ展開中...";
    std::snprintf(block->caption, sizeof block->caption, "%s", caption);
    return QPAK_OK;
}

}  // extern "C"
