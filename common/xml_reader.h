// The one XML reader of the program's file readers: a pull reader over a
// file read a chunk at a time (memory stays with the chunk and the element
// at hand, whatever the file's size).  It hands out element starts and
// ends with their namespace, local name, attributes and text, so that a
// file laid out on other lines, with single-quoted attributes or with
// another prefix bound to the same namespace reads the same.  The file is
// UTF-8 (also without a declaration, unless the caller says otherwise) or
// Shift_JIS (code page 932) as its declaration says; any other encoding,
// text that is not of the encoding, markup that is not well formed and a
// file that ends before its root element closes stop the reading with a
// Japanese message naming the file.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/memory_pages.h"

class Xml_Reader {
public:
    enum class Event { Start, End, Done, Failed };
    // A name interned in the file's parser, which interns the names of the
    // elements and their namespaces alike: two atoms of the same name are
    // the same pointer, so a name is compared as one.  Null is no name (no
    // namespace).  Valid while the file is open.
    using Atom = const void*;
    // The bytes the reader reads at a time, and parses at a time: the
    // events of a slice are handed out while they are in the processor's
    // nearest cache, the chunk's bytes read in one call.
    static constexpr std::size_t Chunk_Bytes = 64 * 1024, Slice_Bytes = 8 * 1024;
    static_assert(Chunk_Bytes % Slice_Bytes == 0);
    // What a file whose declaration names no encoding is: UTF-8,
    // Shift_JIS, or refused (Declared: the declaration must name UTF-8 or
    // Shift_JIS).
    enum class Encoding { Utf8, Shift_JIS, Declared };

    Xml_Reader();
    ~Xml_Reader();
    Xml_Reader(const Xml_Reader&) = delete;
    Xml_Reader& operator=(const Xml_Reader&) = delete;

    // False, with "<path>を開けません。", when the file cannot be read, and
    // with a message naming the encoding when it is not one of the two.  A
    // file without an encoding in its declaration is read as `assumed`.
    bool Open(const std::string& path, std::string& message, Encoding assumed = Encoding::Utf8);

    // The next element start or end.  Done after the root element has
    // closed and the file has ended; Failed (with Error()) on anything
    // else at the end of the file or on a fault.
    Event Next() {
        // The events of the chunk parsed are handed out here; the next
        // chunk is read and parsed when they are all out.
        if (next_ == end_) return Next_Chunk();
        current_ = next_++;
        if (current_->Kind == Event::End && current_->Depth == mark_depth_) Unmark();
        return current_->Kind;
    }

    // The element of the last event.
    std::string_view Local() const { return current_ ? View(current_->Local) : std::string_view(); }
    std::string_view Namespace() const { return current_ ? View(current_->Uri) : std::string_view(); }
    std::string_view Prefix() const { return current_ ? View(current_->Prefix) : std::string_view(); }
    // The depth of the element (the root is 1).
    int32_t Depth() const { return current_ ? current_->Depth : 0; }
    bool Is(std::string_view ns, std::string_view local) const { return Local() == local && Namespace() == ns; }
    // The atom of a name (null for an empty one), after Open.
    Atom Intern(std::string_view name) const;
    // The atoms of the element's local name and namespace (null without
    // one; a namespace bound to "" is none).
    Atom Local_Atom() const { return current_ ? current_->Local : nullptr; }
    Atom Namespace_Atom() const { return current_ && current_->Uri && *current_->Uri ? current_->Uri : nullptr; }
    // Whether the element's local name is the atom's (any namespace).
    bool At(Atom local) const { return local && Local_Atom() == local; }
    // An attribute of the start by local name (any namespace); `found`
    // tells an empty value from a missing one.
    std::string_view Attribute(std::string_view local, bool* found = nullptr) const;
    // At an end, the text inside the element after its last child element
    // (all of its text for an element without children), entities
    // resolved.
    std::string_view Text() const {
        return current_ && current_->Kind == Event::End ? std::string_view(arena_ + current_->First, current_->Count)
                                                       : std::string_view();
    }

    // The namespace the root element binds to the prefix ("" the default
    // namespace); empty when it binds none.  Valid after the first Start.
    std::string Root_Namespace(std::string_view prefix) const;

    // The line of the last event, bytes read so far and the file's size.
    int64_t Line() const;
    int64_t Position() const;
    int64_t Size() const;
    const std::string& Path() const;

    // The fault that stopped the reading, empty while there is none.
    const std::string& Error() const;
    // Whether that fault is the file ending before its root element closed.
    bool Cut_Short() const;
    // Notes a fault at the current line ("<path>の<n>行目: " + what) and
    // returns false; the first fault noted stays.
    bool Fail(const std::string& what);
    // The message of a file that ends inside the named element.
    std::string Cut_Message(std::string_view element) const;
    // Marks the current start as an element being read: a file that ends
    // inside it names the innermost marked element open in the message
    // (rather than the innermost element open).  The mark goes at the
    // element's end.
    void Mark_Element();
    // The number of attributes of the current start.
    std::size_t Attribute_Count() const { return current_ && current_->Kind == Event::Start ? current_->Count : 0; }

    // Room for `more` elements at the end of a table that the file fills
    // (its elements from `first` on): a table without it grows to the count
    // the bytes read so far suggest for the whole file (the file's part by
    // a quarter at the least, to four times its size at the most), its new
    // block's pages made present at once (large pages where the system
    // gives them, common/memory_pages.h) before the elements move in,
    // rather than one fault at a time as it fills.
    template <class T, class A>
    void Grow_Ahead(std::vector<T, A>& v, std::size_t more = 1, std::size_t first = 0) const {
        if (v.capacity() - v.size() < more) Grow(v, more, first);
    }
    // Appends to such a table (Grow_Ahead, then emplace_back).
    template <class T, class A, class... Args> T& Append(std::vector<T, A>& v, Args&&... args) const {
        if (v.size() == v.capacity()) Grow(v, 1, 0);
        return v.emplace_back(std::forward<Args>(args)...);
    }

    // Walks the elements inside the current start up to its end: on_start
    // at every start and on_end at every end inside it (at any depth, the
    // reader at the event), but not at the element's own end, where the
    // walk stops.  A handler returns nothing or a bool (false stops the
    // walk).  True at the element's end; false when a handler stops the
    // walk or the file fails (Error() says why) before it.
    template <typename Start, typename End> bool Walk_Inside(Start&& on_start, End&& on_end) {
        const int32_t depth = Depth();
        while (true) {
            const Event e = Next();
            if (e == Event::Start) {
                if (!Handled(on_start)) return false;
            } else if (e == Event::End) {
                if (Depth() == depth) return true;
                if (!Handled(on_end)) return false;
            } else {
                return false;
            }
        }
    }

    struct State;

private:
    // An event of the chunk parsed: the parser's own names (interned in
    // its dictionary, kept while it lives) and [First, First + Count): a
    // start's attributes, an end's text in the chunk's arena of values.
    struct Item {
        const unsigned char *Local, *Prefix, *Uri;
        int64_t Line;
        int32_t Depth;
        Event Kind;
        uint32_t First, Count;
    };
    static std::string_view View(const unsigned char* s) {
        return s ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view();
    }
    Event Next_Chunk();
    void Unmark();
    std::size_t Projected_Count(std::size_t count) const;
    // Grow_Ahead's growing, out of line: an append is a test and a store.
    template <class T, class A>
    [[gnu::noinline]] void Grow(std::vector<T, A>& v, std::size_t more, std::size_t first) const {
        first = std::min(first, v.size());
        Regrow(v, std::max(v.size() + more, first + Projected_Count(v.size() - first)));
    }
    // The table moved into a block of the capacity whose pages are made
    // present first.
    template <class T, class A> static void Regrow(std::vector<T, A>& v, std::size_t capacity) {
        std::vector<T, A> grown(v.get_allocator());
        grown.reserve(capacity);
        Populate_For_Writing(grown.data(), grown.capacity() * sizeof(T));
        grown.insert(grown.end(), std::make_move_iterator(v.begin()), std::make_move_iterator(v.end()));
        v.swap(grown);
    }

    template <typename Handler> static bool Handled(Handler& h) {
        if constexpr (std::is_void_v<decltype(h())>) {
            h();
            return true;
        } else {
            return h();
        }
    }
    std::unique_ptr<State> s_;
    // The event handed out last, the next one and the end of the chunk's.
    const Item *current_ = nullptr, *next_ = nullptr, *end_ = nullptr;
    const char* arena_ = nullptr;
    // The depth of the innermost marked element (0 when none is).
    int32_t mark_depth_ = 0;
};

// Splits "prefix:local" into its parts (an empty prefix without a colon).
void Split_Qualified_Name(std::string_view name, std::string_view& prefix, std::string_view& local);

// An element name as a product's files write it ("ksj:EC01", "<行政界 ";
// a leading "<" and blanks around are not part of it), matched by
// namespace and local name: the namespace is the one the file's root
// element binds to the prefix (its default namespace for a name without
// one); a prefix the root does not bind, or no prefix where the root binds
// no default namespace (its own name prefixed, say), matches the local name
// in any namespace.  Set it after the reader's first Start.
// The name is held as the reader's atoms, valid while its file is open.
struct Xml_Name {
    Xml_Reader::Atom Namespace = nullptr, Local = nullptr;
    void Set(const Xml_Reader& in, std::string_view written);
    bool Empty() const { return !Local; }
    // Whether the reader's current element has the name.
    bool operator()(const Xml_Reader& in) const {
        return in.At(Local) && (!Namespace || in.Namespace_Atom() == Namespace);
    }
};
