// Little-endian binary reading and writing over byte buffers, as the map file
// and the data file store their records: Int16, Int32, Single and Double in
// little-endian order with nothing between fields, a Boolean as Int16 -1 / 0,
// and a text as an Int16 byte count followed by that many CP932 bytes.
//
// The reader never reads past its buffer: the first read that does not fit
// (or a text that is not CP932) marks it failed with a Japanese message, and
// every later read returns zero or empty without moving, so a record reader
// can read a whole record and test ok() once at the end.
//
// A reader of a file takes the file a window at a time (1 MB, or the one
// read that is longer), so that memory grows with what is read into the
// records, not with the size of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Read_Only_File;

class Binary_Reader {
public:
    Binary_Reader() = default;
    explicit Binary_Reader(std::string_view bytes) : data_(bytes), size_(bytes.size()) {}
    // The bytes of an open file (which outlives the reader).
    explicit Binary_Reader(const Read_Only_File& file);

    bool ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    // Marks the reader failed (the first message is kept).
    void Fail(std::string message);

    std::size_t Position() const { return pos_; }
    std::size_t Size() const { return size_; }
    std::size_t Remaining() const { return size_ - pos_; }
    // True when n more bytes can be read (always false once failed).
    bool Has(std::size_t n) const { return ok() && n <= Remaining(); }
    // True when `count` items of at least `item_size` bytes each can still
    // follow; fails the reader with the end-of-file message otherwise.  Use
    // before allocating room for a stored count.
    bool Check_Count(int64_t count, std::size_t item_size);

    uint8_t Read_Byte();
    int16_t Read_Int16();
    int32_t Read_Int32();
    float Read_Single();
    double Read_Double();
    // An Int16 Boolean: any non-zero value is true.
    bool Read_Bool() { return Read_Int16() != 0; }
    // A text: Int16 byte count and CP932 bytes, returned as UTF-8.
    std::string Read_String();
    // The raw bytes of a text (Int16 count and bytes), without conversion.
    std::string Read_String_Bytes();
    // n raw bytes.
    std::string Read_Bytes(std::size_t n);
    // n raw bytes into `dest` (left as it was when they are not all there).
    bool Read_Raw(void* dest, std::size_t n);
    void Skip(std::size_t n);

private:
    bool Take(std::size_t n, const char*& p);
    // Of a file: the window holding the n bytes at the position.
    bool Fill(std::size_t n);
    template <class T> T Read_Value();
    std::string_view data_;  // the bytes in memory (none for a file)
    std::size_t size_ = 0;
    std::size_t pos_ = 0;
    const Read_Only_File* file_ = nullptr;
    std::string window_;  // of a file: the bytes from window_start_ on
    std::size_t window_start_ = 0;
    std::string error_;
};

class Binary_Writer {
public:
    bool ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    void Fail(std::string message);

    void Write_Byte(uint8_t v) { buf_.push_back(static_cast<char>(v)); }
    void Write_Int16(int16_t v);
    void Write_Int32(int32_t v);
    void Write_Single(float v);
    void Write_Double(double v);
    void Write_Bool(bool v) { Write_Int16(v ? -1 : 0); }
    // Writes a UTF-8 text as Int16 byte count and CP932 bytes.  A text longer
    // than 32767 CP932 bytes cannot be stored: the writer fails with a
    // message that names `field`.  Characters CP932 cannot hold are written
    // as '?' and the text is listed in Unencodable_Texts().
    void Write_String(std::string_view utf8, std::string_view field);
    // The same without the bookkeeping, for callers that name the field only
    // when something is wrong: writes the text (Too_Long writes an empty
    // text) and tells what happened.
    enum class Text_Status { Ok, Unencodable, Too_Long };
    Text_Status Write_Text(std::string_view utf8);
    // The bookkeeping of Write_String for a status of Write_Text.
    void Note_Text_Status(Text_Status status, std::string_view utf8, std::string_view field);
    void Write_Bytes(std::string_view bytes) { buf_.append(bytes); }
    void Write_Raw(const void* bytes, std::size_t n) {
        if (n > 0) buf_.append(static_cast<const char*>(bytes), n);
    }

    std::size_t Size() const { return buf_.size(); }
    const std::string& Bytes() const { return buf_; }
    std::string Take_Bytes() { return std::move(buf_); }
    void Reserve(std::size_t n) { buf_.reserve(n); }

    // "field: text" for each text that had characters CP932 cannot hold.
    const std::vector<std::string>& Unencodable_Texts() const { return unencodable_; }

private:
    template <class T> void Write_Value(T v);
    std::string buf_;
    std::string error_;
    std::vector<std::string> unencodable_;
};

// The message of a read that ran past the end of the data.
std::string Binary_End_Message(std::size_t offset);

// ---- dynamic arrays ---------------------------------------------------------
// A dynamic-array field of a record: Int16 number of dimensions, then for
// each dimension Int32 element count and Int32 lower bound, then the
// elements.  The map file and the data file keep every array with one
// dimension from index 0; an array that was never sized is the Int16 0
// alone.

// The header of an array of `count` elements (unsized when 0).
void Write_Array_Header(Binary_Writer& out, std::size_t count);

// The element count of an array header, 0 for an unsized array.  Fails the
// reader (and gives 0) for anything but one dimension from index 0 with a
// count that the remaining bytes can hold at `min_item` bytes per element.
int32_t Read_Array_Header(Binary_Reader& in, std::size_t min_item);
