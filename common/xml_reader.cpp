#include "common/xml_reader.h"

#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/code_page.h"
#include "common/text_encoding.h"
#include "common/text_split.h"

namespace {

constexpr std::size_t Chunk_Size = Xml_Reader::Chunk_Bytes, Slice_Size = Xml_Reader::Slice_Bytes;
// Text of one element beyond this is refused rather than gathered.
constexpr std::size_t Text_Limit = std::size_t(64) << 20;

std::string Upper(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return u;
}

// The encoding named by the declaration at the start of the bytes (empty
// when there is none).
std::string Declared_Encoding(std::string_view head) {
    if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
    if (head.substr(0, 5) != "<?xml") return {};
    const std::size_t close = head.find("?>");
    if (close == std::string_view::npos) return {};
    std::string_view decl = head.substr(5, close - 5);
    const std::size_t at = decl.find("encoding");
    if (at == std::string_view::npos) return {};
    decl.remove_prefix(at + 8);
    while (!decl.empty() && (decl.front() == ' ' || decl.front() == '\t' || decl.front() == '\r' || decl.front() == '\n'))
        decl.remove_prefix(1);
    if (decl.empty() || decl.front() != '=') return {};
    decl.remove_prefix(1);
    while (!decl.empty() && (decl.front() == ' ' || decl.front() == '\t' || decl.front() == '\r' || decl.front() == '\n'))
        decl.remove_prefix(1);
    if (decl.empty() || (decl.front() != '"' && decl.front() != '\'')) return {};
    const char quote = decl.front();
    decl.remove_prefix(1);
    const std::size_t end = decl.find(quote);
    return end == std::string_view::npos ? std::string() : std::string(decl.substr(0, end));
}

// The line feeds of the bytes: sixteen compared at a time where the
// processor can (every chunk of a Shift_JIS file is counted whole, for the
// line of a fault in the next).
std::size_t Line_Feeds(std::string_view t) {
    const char* p = t.data();
    const char* const end = p + t.size();
    std::size_t n = 0;
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        n += std::size_t(__builtin_popcount(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, feed)))));
    }
#endif
    for (; p < end; ++p) n += *p == '\n';
    return n;
}

// The character of a reference's name ("amp", "#38", "#x26"); false for
// any other entity (left as written: no entity of a DTD is expanded).
bool Reference_Character(std::string_view name, uint32_t& c) {
    static constexpr std::pair<std::string_view, char> predefined[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [n, ch] : predefined)
        if (name == n) {
            c = uint32_t(ch);
            return true;
        }
    if (name.size() < 2 || name[0] != '#') return false;
    const bool hex = name[1] == 'x';
    std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 8) return false;
    c = 0;
    for (char d : digits) {
        uint32_t v;
        if (d >= '0' && d <= '9')
            v = uint32_t(d - '0');
        else if (hex && d >= 'a' && d <= 'f')
            v = uint32_t(d - 'a' + 10);
        else if (hex && d >= 'A' && d <= 'F')
            v = uint32_t(d - 'A' + 10);
        else
            return false;
        c = c * (hex ? 16 : 10) + v;
    }
    return c > 0 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

}  // namespace

// A block of plain values kept over the chunks (the events, attributes
// and texts of the chunk parsed): an append is a test and a copy, the
// block's growing out of line with its pages made present at once.
template <class T> class Xml_Flat_Buffer {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() { size_ = 0; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    void reserve(std::size_t n) {
        if (n > capacity_) Grow_To(n);
    }
    bool Has_Room(std::size_t n) const { return n <= capacity_ - size_; }
    // Room for n more values (at least doubling).
    void Make_Room(std::size_t n) {
        if (!Has_Room(n)) Grow_To(std::max(2 * capacity_ + 1024, size_ + n));
    }
    void push_back(const T& v) {
        Make_Room(1);
        Push_Unchecked(v);
    }
    void append(const T* from, std::size_t n) {
        Make_Room(n);
        Append_Unchecked(from, n);
    }
    // Where Has_Room(1) (Has_Room(n)) holds.
    void Push_Unchecked(const T& v) { data_[size_++] = v; }
    // Short runs (texts between tags, ids) are copied in a few moves
    // rather than a call.
    void Append_Unchecked(const T* from, std::size_t n) {
        T* to = data_.get() + size_;
        size_ += n;
        if constexpr (sizeof(T) == 1) {
            if (n <= 16) return Copy_Short(reinterpret_cast<char*>(to), reinterpret_cast<const char*>(from), n);
        }
        std::memcpy(to, from, n * sizeof(T));
    }
    // Drops the first n values, moving the rest to the front.
    void erase_front(std::size_t n) {
        std::memmove(data_.get(), data_.get() + n, (size_ - n) * sizeof(T));
        size_ -= n;
    }

private:
    static void Copy_Short(char* to, const char* from, std::size_t n) {
        if (n >= 8) {
            uint64_t a, b;
            std::memcpy(&a, from, 8);
            std::memcpy(&b, from + n - 8, 8);
            std::memcpy(to, &a, 8);
            std::memcpy(to + n - 8, &b, 8);
        } else if (n >= 4) {
            uint32_t a, b;
            std::memcpy(&a, from, 4);
            std::memcpy(&b, from + n - 4, 4);
            std::memcpy(to, &a, 4);
            std::memcpy(to + n - 4, &b, 4);
        } else if (n > 0) {
            to[0] = from[0];
            to[n / 2] = from[n / 2];
            to[n - 1] = from[n - 1];
        }
    }
    [[gnu::noinline]] void Grow_To(std::size_t capacity) {
        std::unique_ptr<T[]> grown(new T[capacity]);  // not zeroed
        Populate_For_Writing(grown.get(), capacity * sizeof(T));
        if (size_) std::memcpy(grown.get(), data_.get(), size_ * sizeof(T));
        data_ = std::move(grown);
        capacity_ = capacity;
    }
    std::unique_ptr<T[]> data_;
    std::size_t size_ = 0, capacity_ = 0;
};

namespace {

// An attribute value as the parser hands it, with the references it keeps
// written out (an ampersand comes as "&#38;"), appended with the five
// predefined entities and the character references decoded.
void Append_Attribute_Value(Xml_Flat_Buffer<char>& out, std::string_view value) {
    std::size_t amp;
    while ((amp = value.find('&')) != std::string_view::npos) {
        out.append(value.data(), amp);
        value.remove_prefix(amp);
        const std::size_t semi = value.find(';');
        uint32_t c = 0;
        if (semi != std::string_view::npos && Reference_Character(value.substr(1, semi - 1), c)) {
            std::string character;
            Utf8_Append(character, char32_t(c));
            out.append(character.data(), character.size());
            value.remove_prefix(semi + 1);
        } else {
            out.append("&", 1);
            value.remove_prefix(1);
        }
    }
    out.append(value.data(), value.size());
}

}  // namespace

struct Xml_Reader::State {
    struct Attr {
        const xmlChar* Local;
        uint32_t Offset, Length;
    };
    using Item = Xml_Reader::Item;

    std::string Path;
    int Fd = -1;
    int64_t File_Size = 0, Read_Bytes = 0;
    xmlParserCtxtPtr Ctxt = nullptr;
    xmlSAXHandler Sax{};
    bool Sjis = false, Input_Ended = false, Finished = false, Root_Closed = false, Any_Root = false;
    std::size_t Carry = 0;  // a Shift_JIS lead byte at the buffer's start, waiting for its trail byte
    std::string Decoded;
    // What of the chunk read (or decoded) the parser has still to take.
    const char* Unparsed = nullptr;
    std::size_t Unparsed_Size = 0;
    int64_t Sjis_Lines = 1;  // the line the Shift_JIS text not yet decoded starts on
    std::vector<char> Buffer;

    Xml_Flat_Buffer<Item> Queue;
    Xml_Flat_Buffer<Attr> Attrs;
    // Attribute values and texts of the queued events; the text since the
    // last start or end begins at Pending_Text.
    Xml_Flat_Buffer<char> Arena;
    std::size_t Pending_Text = 0;
    int32_t Depth = 0;
    std::vector<std::pair<const xmlChar*, const xmlChar*>> Open;  // prefix, local at each depth (0 unused)
    std::vector<std::pair<std::string, std::string>> Root_Bindings;
    struct Mark {
        int32_t Depth;
        const xmlChar *Prefix, *Local;  // the parser's own names, kept while it lives
    };
    std::vector<Mark> Marks;
    std::string Error;
    bool Stopped = false;  // a fault noted: the callbacks take nothing more
    bool Cut_Short = false;

    ~State() {
        if (Ctxt) xmlFreeParserCtxt(Ctxt);
        if (Fd >= 0) ::close(Fd);
    }

    int64_t Current_Line() const { return Ctxt && Ctxt->input ? int64_t(Ctxt->input->line) : 0; }

    void Fail_At(int64_t line, const std::string& what) {
        if (!Error.empty()) return;
        Error = Path + "の" + std::to_string(line) + "行目: " + what;
        Stopped = true;
        if (Ctxt) xmlStopParser(Ctxt);
    }

    // The callbacks take the common case (room in the blocks, an element
    // without attributes below the root) in a few stores, with no call
    // left to make; anything else goes on, as a tail call, to the general
    // way, which makes room first.
    static void On_Start(void* ctx, const xmlChar* local, const xmlChar* prefix, const xmlChar* uri, int nb_namespaces,
                         const xmlChar** namespaces, int nb_attributes, int nb_defaulted, const xmlChar** attributes) {
        State& s = *static_cast<State*>(ctx);
        if (s.Stopped) return;
        const int32_t depth = s.Depth + 1;
        if (nb_attributes > 0 || depth == 1 || !s.Queue.Has_Room(1) || s.Open.size() <= std::size_t(depth))
            return Start_Generally(ctx, local, prefix, uri, nb_namespaces, namespaces, nb_attributes, nb_defaulted,
                                   attributes);
        s.Depth = depth;
        s.Queue.Push_Unchecked({local, prefix, uri, s.Current_Line(), depth, Event::Start, uint32_t(s.Attrs.size()), 0});
        s.Pending_Text = s.Arena.size();
        // The element open at each depth, for the message of a cut file.
        s.Open[std::size_t(depth)] = {prefix, local};
    }
    [[gnu::noinline]] static void Start_Generally(void* ctx, const xmlChar* local, const xmlChar* prefix,
                                                  const xmlChar* uri, int nb_namespaces, const xmlChar** namespaces,
                                                  int nb_attributes, int, const xmlChar** attributes) {
        State& s = *static_cast<State*>(ctx);
        const int32_t depth = ++s.Depth;
        s.Queue.push_back({local, prefix, uri, s.Current_Line(), depth, Event::Start, uint32_t(s.Attrs.size()),
                           uint32_t(nb_attributes)});
        for (int a = 0; a < nb_attributes; ++a) {
            const xmlChar* const* at = attributes + 5 * a;
            const std::size_t offset = s.Arena.size();
            Append_Attribute_Value(s.Arena,
                                   std::string_view(reinterpret_cast<const char*>(at[3]), std::size_t(at[4] - at[3])));
            s.Attrs.push_back({at[0], uint32_t(offset), uint32_t(s.Arena.size() - offset)});
        }
        if (depth == 1) {
            s.Any_Root = true;
            for (int n = 0; n < nb_namespaces; ++n)
                s.Root_Bindings.emplace_back(std::string(View(namespaces[2 * n])), std::string(View(namespaces[2 * n + 1])));
        }
        s.Pending_Text = s.Arena.size();
        if (s.Open.size() <= std::size_t(depth)) s.Open.resize(std::size_t(depth) + 1);
        s.Open[std::size_t(depth)] = {prefix, local};
    }

    static void On_End(void* ctx, const xmlChar* local, const xmlChar* prefix, const xmlChar* uri) {
        State& s = *static_cast<State*>(ctx);
        if (s.Stopped) return;
        if (!s.Queue.Has_Room(1)) return End_With_Room(ctx, local, prefix, uri);
        s.Queue.Push_Unchecked({local, prefix, uri, s.Current_Line(), s.Depth, Event::End, uint32_t(s.Pending_Text),
                                uint32_t(s.Arena.size() - s.Pending_Text)});
        s.Pending_Text = s.Arena.size();
        if (--s.Depth == 0) s.Root_Closed = true;
    }
    [[gnu::noinline]] static void End_With_Room(void* ctx, const xmlChar* local, const xmlChar* prefix,
                                                const xmlChar* uri) {
        static_cast<State*>(ctx)->Queue.Make_Room(1);
        On_End(ctx, local, prefix, uri);
    }

    static void On_Text(void* ctx, const xmlChar* text, int length) {
        State& s = *static_cast<State*>(ctx);
        if (s.Stopped) return;
        const std::size_t n = std::size_t(length);
        if (s.Arena.size() - s.Pending_Text + n > Text_Limit) return Text_Too_Long(s);
        if (!s.Arena.Has_Room(n)) return Text_With_Room(ctx, text, length);
        s.Arena.Append_Unchecked(reinterpret_cast<const char*>(text), n);
    }
    [[gnu::noinline]] static void Text_With_Room(void* ctx, const xmlChar* text, int length) {
        static_cast<State*>(ctx)->Arena.Make_Room(std::size_t(length));
        On_Text(ctx, text, length);
    }
    [[gnu::noinline]] static void Text_Too_Long(State& s) {
        s.Fail_At(s.Current_Line(), "要素の文字が長すぎるため読み込めません。");
    }

    static void On_Error(void* ctx, xmlErrorPtr error) {
        State& s = *static_cast<State*>(ctx);
        // A prefix bound nowhere leaves its element without a namespace
        // (the readers then know it by its local name); everything else
        // that is not well-formed stops the reading.
        if (!error || error->level < XML_ERR_ERROR || error->domain == XML_FROM_NAMESPACE) return;
        const bool not_utf8 = error->message && std::strncmp(error->message, "Input is not proper UTF-8", 25) == 0;
        if (error->code == XML_ERR_INVALID_ENCODING || not_utf8) {
            s.Fail_At(error->line > 0 ? error->line : s.Current_Line(),
                      "UTF-8の文字として読めません。文字コードを確かめてください。");
            return;
        }
        std::string what = error->message ? error->message : "";
        while (!what.empty() && (what.back() == '\n' || what.back() == ' ')) what.pop_back();
        s.Fail_At(error->line > 0 ? error->line : s.Current_Line(),
                  "XMLとして読めません（" + what + "）。ファイルが壊れているか、途中までしかありません。");
    }

    std::string Cut(std::string_view element) const {
        return Path + "は「" + std::string(element) +
               "」の要素の途中で終わっています。ファイルが壊れているか、途中までしかありません。";
    }

    // Parses the next slice of the chunk read.
    void Parse_Slice() {
        const std::size_t n = std::min(Unparsed_Size, Slice_Size);
        const char* at = Unparsed;
        Unparsed += n;
        Unparsed_Size -= n;
        xmlParseChunk(Ctxt, at, int(n), 0);
    }

    // Parses the next slice, reading the next chunk first when the last
    // one is parsed (the end of the file at the end).
    void Feed() {
        if (Unparsed_Size > 0) return Parse_Slice();
        if (!Input_Ended) {
            ssize_t got;
            do got = ::read(Fd, Buffer.data() + Carry, Chunk_Size);
            while (got < 0 && errno == EINTR);
            if (got < 0) {
                Error = Path + "を読み込めません（" + std::strerror(errno) + "）。";
                return;
            }
            if (got == 0) {
                Input_Ended = true;
            } else {
                Read_Bytes += got;
                if (Sjis) {
                    // Whole characters only: a lead byte at the end waits
                    // for its trail byte.  Bytes below 40 are never trail
                    // bytes, so the last of them is a character's start.
                    const std::size_t n = Carry + std::size_t(got);
                    const unsigned char* b = reinterpret_cast<const unsigned char*>(Buffer.data());
                    std::size_t i = n;
                    while (i > 0 && b[i - 1] >= 0x40) --i;
                    while (i < n) i += Sjis_Lead_Byte(b[i]) ? 2 : 1;
                    const std::size_t whole = i > n ? n - 1 : n;
                    Decoded.clear();
                    const std::string_view part(Buffer.data(), whole);
                    const Text_Convert_Result r = Sjis_to_Utf8(part, Decoded);
                    if (!r.ok) {
                        const std::string_view before = part.substr(0, r.error_offset);
                        Fail_At(Sjis_Lines + int64_t(Line_Feeds(before)),
                                "Shift_JISの文字として読めません。");
                        return;
                    }
                    Sjis_Lines += int64_t(Line_Feeds(part));
                    Carry = n - whole;
                    if (Carry) Buffer[0] = Buffer[whole];
                    // The lead byte carried over stays at the buffer's
                    // start: the decoded text is what the parser takes.
                    Unparsed = Decoded.data();
                    Unparsed_Size = Decoded.size();
                } else {
                    Unparsed = Buffer.data();
                    Unparsed_Size = std::size_t(got);
                }
                if (Unparsed_Size > 0) Parse_Slice();
                return;
            }
        }
        Finished = true;
        if (!Error.empty()) return;
        // A lead byte left at the end is a character cut off: the file
        // is cut short unless its root element has closed.
        if (Carry && Root_Closed) {
            Fail_At(Sjis_Lines, "Shift_JISの文字として読めません。");
            return;
        }
        if (!Root_Closed) {
            Cut_Short = true;
            if (!Marks.empty()) {
                const Mark& m = Marks.back();
                Error = Cut(m.Prefix ? std::string(View(m.Prefix)) + ":" + std::string(View(m.Local))
                                     : std::string(View(m.Local)));
            } else if (Depth > 0) {
                const auto& [prefix, local] = Open[std::size_t(Depth)];
                Error = Cut(prefix ? std::string(View(prefix)) + ":" + std::string(View(local)) : std::string(View(local)));
            } else if (!Any_Root) {
                Error = Path + "にXMLの要素がありません。ファイルが壊れているか、途中までしかありません。";
            }
            if (!Error.empty()) return;
        }
        xmlParseChunk(Ctxt, nullptr, 0, 1);
        if (Error.empty() && !Root_Closed) Error = Cut(Depth > 0 ? std::string(View(Open[std::size_t(Depth)].second)) : "");
    }
};

Xml_Reader::Xml_Reader() : s_(std::make_unique<State>()) {}
Xml_Reader::~Xml_Reader() = default;

bool Xml_Reader::Open(const std::string& path, std::string& message, Encoding assumed) {
    s_ = std::make_unique<State>();
    current_ = next_ = end_ = nullptr;
    arena_ = nullptr;
    mark_depth_ = 0;
    State& s = *s_;
    s.Path = path;
    s.Fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (s.Fd < 0 || ::fstat(s.Fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        message = path + "を開けません。";
        return false;
    }
    s.File_Size = int64_t(st.st_size);
    // The blocks kept over the chunks: their pages present at once.
    s.Buffer.reserve(Chunk_Size + 1);
    Populate_For_Writing(s.Buffer.data(), s.Buffer.capacity());
    s.Buffer.resize(Chunk_Size + 1);
    s.Arena.reserve(2 * Chunk_Size);
    // The declaration decides the encoding: read its first bytes.
    char head[512];
    ssize_t got;
    do got = ::pread(s.Fd, head, sizeof head, 0);
    while (got < 0 && errno == EINTR);
    const std::string encoding = Declared_Encoding(std::string_view(head, got > 0 ? std::size_t(got) : 0));
    const std::string upper = Upper(encoding);
    if (upper == "SHIFT_JIS" || upper == "SHIFT-JIS" || upper == "SJIS" || upper == "CP932" ||
        upper == "WINDOWS-31J" || upper == "MS932" || upper == "X-SJIS")
        s.Sjis = true;
    else if (assumed == Encoding::Declared && upper != "UTF-8" && upper != "UTF8") {
        // A file that ends before its declaration does is cut short.
        const std::string_view h(head, got > 0 ? std::size_t(got) : 0);
        if (int64_t(h.size()) == s.File_Size && h.find("?>") == std::string_view::npos &&
            std::string_view("<?xml").substr(0, std::min<std::size_t>(h.size(), 5)) == h.substr(0, 5))
            message = path + "にXMLの要素がありません。ファイルが壊れているか、途中までしかありません。";
        else
            message = path + "の1行目: 文字コードがUTF-8でもShift_JISでもないため読み込めません。";
        return false;
    } else if (encoding.empty())
        s.Sjis = assumed == Encoding::Shift_JIS;
    else if (upper != "UTF-8" && upper != "UTF8") {
        message = path + "の文字コード「" + encoding + "」は読み込めません（UTF-8かShift_JISのファイルが必要です）。";
        return false;
    }
    xmlInitParser();  // once for the process; later calls do nothing
    s.Sax.initialized = XML_SAX2_MAGIC;
    s.Sax.startElementNs = &State::On_Start;
    s.Sax.endElementNs = &State::On_End;
    s.Sax.characters = &State::On_Text;
    s.Sax.cdataBlock = &State::On_Text;
    s.Sax.serror = &State::On_Error;
    s.Ctxt = xmlCreatePushParserCtxt(&s.Sax, &s, nullptr, 0, path.c_str());
    if (!s.Ctxt) {
        message = path + "を開けません。";
        return false;
    }
    // Shift_JIS text reaches the parser decoded to UTF-8.
    xmlCtxtUseOptions(s.Ctxt, XML_PARSE_NONET | (s.Sjis ? XML_PARSE_IGNORE_ENC : 0));
    return true;
}

Xml_Reader::Event Xml_Reader::Next_Chunk() {
    State& s = *s_;
    current_ = next_ = end_ = nullptr;
    while (true) {
        if (!s.Error.empty() || !s.Ctxt) return Event::Failed;
        if (s.Finished) return Event::Done;
        s.Queue.clear();
        s.Attrs.clear();
        // A text not yet ended goes on into the next chunk.
        s.Arena.erase_front(s.Pending_Text);
        s.Pending_Text = 0;
        s.Feed();
        if (!s.Error.empty()) return Event::Failed;
        if (!s.Queue.empty()) break;
    }
    arena_ = s.Arena.data();
    next_ = s.Queue.data();
    end_ = next_ + s.Queue.size();
    return Next();
}

void Xml_Reader::Unmark() {
    std::vector<State::Mark>& marks = s_->Marks;
    marks.pop_back();
    mark_depth_ = marks.empty() ? 0 : marks.back().Depth;
}

std::size_t Xml_Reader::Projected_Count(std::size_t count) const {
    // The count in proportion to the bytes read, a little over.
    const double read = double(std::max<int64_t>(s_->Read_Bytes, 1)),
                 size = double(std::max<int64_t>(s_->File_Size, s_->Read_Bytes));
    const double projected = double(count) * (size / read) * 1.0625;
    const std::size_t least = count + count / 4 + 64, most = 4 * count + 64;
    return projected < double(least) ? least : projected > double(most) ? most : std::size_t(projected);
}

Xml_Reader::Atom Xml_Reader::Intern(std::string_view name) const {
    if (name.empty() || !s_->Ctxt || !s_->Ctxt->dict) return nullptr;
    return xmlDictLookup(s_->Ctxt->dict, reinterpret_cast<const xmlChar*>(name.data()), int(name.size()));
}
std::string_view Xml_Reader::Attribute(std::string_view local, bool* found) const {
    if (found) *found = false;
    const Item* it = current_;
    if (!it) return {};
    if (it->Kind != Event::Start) return {};
    for (std::size_t a = it->First; a < it->First + it->Count; ++a) {
        const State::Attr& at = s_->Attrs[a];
        // The parser's name ends with its zero: equal when its first bytes
        // are the name's and it ends there (no length counted, no call for
        // the few bytes of a name).
        const char* name = reinterpret_cast<const char*>(at.Local);
        std::size_t i = 0;
        while (i < local.size() && name[i] != '\0' && name[i] == local[i]) ++i;
        if (i != local.size() || name[i] != '\0') continue;
        if (found) *found = true;
        return std::string_view(s_->Arena.data() + at.Offset, at.Length);
    }
    return {};
}

std::string Xml_Reader::Root_Namespace(std::string_view prefix) const {
    for (const auto& [p, uri] : s_->Root_Bindings)
        if (p == prefix) return uri;
    return {};
}

int64_t Xml_Reader::Line() const { return current_ ? current_->Line : s_->Current_Line(); }
int64_t Xml_Reader::Position() const { return s_->Read_Bytes; }
int64_t Xml_Reader::Size() const { return s_->File_Size; }
const std::string& Xml_Reader::Path() const { return s_->Path; }
const std::string& Xml_Reader::Error() const { return s_->Error; }
bool Xml_Reader::Cut_Short() const { return s_->Cut_Short && !s_->Error.empty(); }

bool Xml_Reader::Fail(const std::string& what) {
    s_->Fail_At(Line(), what);
    // The events left of the chunk are not handed out.
    next_ = end_;
    return false;
}

std::string Xml_Reader::Cut_Message(std::string_view element) const { return s_->Cut(element); }

void Xml_Reader::Mark_Element() {
    const Item* it = current_;
    if (!it) return;
    while (!s_->Marks.empty() && s_->Marks.back().Depth >= it->Depth) s_->Marks.pop_back();
    s_->Marks.push_back({it->Depth, it->Prefix, it->Local});
    mark_depth_ = it->Depth;
}

void Split_Qualified_Name(std::string_view name, std::string_view& prefix, std::string_view& local) {
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos) {
        prefix = {};
        local = name;
    } else {
        prefix = name.substr(0, colon);
        local = name.substr(colon + 1);
    }
}

void Xml_Name::Set(const Xml_Reader& in, std::string_view written) {
    while (!written.empty() && (written.front() == '<' || written.front() == ' ')) written.remove_prefix(1);
    while (!written.empty() && written.back() == ' ') written.remove_suffix(1);
    std::string_view prefix, local;
    Split_Qualified_Name(written, prefix, local);
    Local = in.Intern(local);
    // A name the root binds no namespace to (a name without a prefix in a
    // file without a default namespace among them) goes by its local name.
    Namespace = in.Intern(in.Root_Namespace(prefix));
}
