// The dBase III table of shapefile sets: field descriptors and a table of
// values, every value as text (UTF-8 in memory).  Files are read in the
// code page a .cpg beside them (or the language byte) names; without one,
// in UTF-8 when their texts are UTF-8 that is no Shift_JIS text, else in
// Shift_JIS; where both readings are possible the user is asked which
// (Code_Page_Question).  They are written in Shift_JIS when every text has a Shift_JIS
// form and in UTF-8 otherwise (the writer of the set says which in its .cpg).
//
// Values are read as the field's type says: a number field (N, F) of blanks
// or of "*" (dBase's empty number, as GDAL writes a null) is the empty
// text, a date field (D) "YYYYMMDD" is "YYYY/MM/DD".
//
//     DBF t;  t.Init(2, rows);  t.FieldName(0, "NAME");  t.FieldStringData_Flag(0, -1);
//     ... t.DataValueSet(f, r, text) ...;  t.SaveDBF(path, &message);
//
//     DBF t;  if (!t.LoadDBF(path, &message)) ...;  t.DataValue(f, r)
//
// A field or record index outside the table throws std::out_of_range and
// leaves the object as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/code_page.h"  // Code_Page_Question
#include "common/file_util.h"   // Read_Only_File
#include "common/text_split.h"  // String_Table

class Run_Stop;

struct DBF_Field {
    std::string Name;
    int16_t Text_Flag = 0;  // -1 text field ("C"), 0 numeric field ("N")
    uint8_t Width = 0;
    uint8_t Decimals = 0;
    char Type = 0;  // the type byte as read ('C', 'N', 'F', 'D', …); 0 in a table made here
};

enum class Dbf_Encoding { Auto, Shift_JIS, UTF8 };

// The date stamped into a saved table.
struct Dbf_Date {
    int32_t Year = 1900;
    int32_t Month = 1;
    int32_t Day = 1;
};
Dbf_Date Dbf_Today();

// A table read record by record without holding its values: the header
// and the field descriptors are read and checked when it is opened, and so
// is every record's deletion flag (a blank or "*"), so that a cut or
// damaged file is refused before a record is handed over and before room
// is made for its values.  Its rows come from Dbf_Rows, through which
// DBF::LoadDBF and the shapefile imports' table read (Get_Dbf_File_Map) read.
//
//     Dbf_Records t;  if (!t.Open(path, &message)) ...;  Dbf_Rows rows(t);  ...
class Dbf_Records {
public:
    Dbf_Records() = default;
    Dbf_Records(const Dbf_Records&) = delete;
    Dbf_Records& operator=(const Dbf_Records&) = delete;

    // Asked by Open when both readings are possible.
    void Ask_Encoding(Code_Page_Question ask) { ask_ = std::move(ask); }
    // False with "<path>\n<reason>" when the file cannot be opened or is cut
    // or damaged; false with no message, Stopped() true, when the question
    // of its code page was answered with Cancel.  The code page comes from a .cpg beside the file or the
    // language byte unless one is given; Shift_JIS when none is named.
    bool Open(const std::string& path, std::string* message, Dbf_Encoding encoding = Dbf_Encoding::Auto);
    // The same over bytes in memory, which must outlive the reading.
    bool Open_Bytes(std::string_view bytes, Dbf_Encoding encoding, std::string* message, const std::string& name);

    const std::vector<DBF_Field>& Fields() const { return fields_; }
    uint32_t Count() const { return records_; }
    // The bytes of `n` records from `first` on (within Count) into `out`.
    // False with a message when the file cannot be read there.
    bool Fetch_Records(uint32_t first, uint32_t n, std::vector<unsigned char>& out, std::string* message) const;
    Dbf_Encoding Encoding() const { return encoding_; }
    // Empty, or what the user is told of the code page chosen: a table
    // naming none whose texts read as Shift_JIS and as UTF-8 alike.
    const std::string& Encoding_Note() const { return encoding_note_; }
    bool Stopped() const { return stopped_; }
    // The first 32 bytes of the file (version, date, counts).
    const unsigned char* Head() const { return head_; }
    uint32_t Header_Length() const { return header_length_; }
    uint32_t Record_Length() const { return record_length_; }

    // Appends the value of `field` in a record's bytes to `out`, as text
    // in UTF-8: trimmed of blanks, NUL, CR and LF dropped, a character cut by
    // the end of the field dropped.
    void Append_Value(std::string& out, const unsigned char* record, std::size_t field) const;
    // The same written to `out`, which has room for three bytes per byte of
    // the field's width; returns the end of the value.
    char* Write_Value(char* out, const unsigned char* record, std::size_t field) const;

private:
    bool Start(Dbf_Encoding encoding, std::string* message);
    // The code page of a table naming none, from its texts: asked when both
    // readings are possible and a question is given, else noted.  False
    // when the user stopped the reading.
    bool Choose_Encoding(const Code_Page_Sniffer& sniff, Dbf_Encoding& encoding, std::string* message);
    bool Fetch(uint64_t offset, std::size_t n, unsigned char* dest) const;
    bool Pieces(const std::function<bool(uint32_t, const unsigned char*)>& each, std::string* message) const;
    bool Fail(const std::string& what, std::string* message) const;
    Read_Only_File file_;
    std::string_view bytes_;  // when not reading a file
    std::string name_;
    uint64_t size_ = 0;
    unsigned char head_[32] = {};
    Dbf_Encoding encoding_ = Dbf_Encoding::Shift_JIS;
    std::string encoding_note_;
    Code_Page_Question ask_;
    bool stopped_ = false;
    uint32_t header_length_ = 0, record_length_ = 0, records_ = 0;
    std::vector<DBF_Field> fields_;
    std::vector<uint32_t> offsets_;  // of each field in a record
};

// One row of a table as its reader yields it: its record number (from 0),
// its deletion mark ("*"; such rows are kept, so that rows join shapes by
// record number) and every field's value as text (Dbf_Records::Write_Value):
// each apart in `Values`, or all in `Joined`, one Tab apart, as a map
// object keeps them, with the end of each in `Ends` (the reader's form).
struct Dbf_Row {
    uint32_t Number = 0;
    bool Deleted = false;
    std::vector<std::string> Values;
    std::string Joined;
    std::vector<std::size_t> Ends;
    // Value `field` of a joined row.
    std::string_view Joined_Value(std::size_t field) const {
        const std::size_t start = field == 0 ? 0 : Ends[field - 1] + 1;
        return std::string_view(Joined).substr(start, Ends[field] - start);
    }
};

// How a reader yields its rows: every value apart, or joined.
enum class Dbf_Row_Form { Values, Joined };

// The rows of an opened table one at a time, in file order, each checked by
// the opening (Dbf_Records::Open) and read a piece of whole records at a
// time; the table must outlive the reader.
//
//     Dbf_Rows rows(table);  Dbf_Row row;
//     while (rows.Next(row, &message)) ...;  if (rows.Failed()) ...
class Dbf_Rows {
public:
    explicit Dbf_Rows(const Dbf_Records& table, Dbf_Row_Form form = Dbf_Row_Form::Values)
        : table_(table), form_(form) {}
    // The next row into `row` (its strings reused).  False after the last
    // row, or with a message and Failed() when the file cannot be read on.
    bool Next(Dbf_Row& row, std::string* message);
    bool Failed() const { return failed_; }

private:
    const Dbf_Records& table_;
    Dbf_Row_Form form_;
    std::vector<unsigned char> piece_;
    std::vector<char> text_;                     // a joined row as it is written
    uint32_t first_ = 0, count_ = 0, next_ = 0;  // the piece's records, and the next row
    bool failed_ = false;
};

class DBF {
public:
    uint8_t Version = 0;
    uint8_t Date[3] = {0, 1, 1};  // year - 1900, month, day
    int16_t Header_Length = 0;
    int16_t Record_Length = 0;
    // The code page the last loaded file was read in, or the last made one
    // was written in.
    Dbf_Encoding Encoding = Dbf_Encoding::Shift_JIS;
    // Dbf_Records::Encoding_Note of the last loaded file.
    std::string Encoding_Note;
    // The question a load asks of a table whose code page is named nowhere
    // (Dbf_Records::Ask_Encoding), and whether the last load was stopped by
    // its answer.
    Code_Page_Question Ask_Encoding;
    bool Stopped = false;
    // The run's stop (common/run_stop.h), asked before each row a load
    // reads (null: none); a load it stops is false with no message,
    // Stopped set and the object unchanged.
    const Run_Stop* Stop = nullptr;
    // The code page a save writes: Auto writes CP932 when every field name
    // and text value has a CP932 form, else UTF-8, so that no character is
    // replaced; Shift_JIS refuses (with a message naming the field) a text
    // without a CP932 form.
    Dbf_Encoding Write_Encoding = Dbf_Encoding::Auto;

    void Init(int32_t FieldNum, int32_t RecordNum);
    int32_t FieldNumber() const { return field_num_; }
    int32_t RecordNumber() const { return record_num_; }
    const std::string& FieldName(int32_t FieldNum) const;
    void FieldName(int32_t FieldNum, std::string name);
    int16_t FieldStringData_Flag(int32_t FieldNum) const;
    void FieldStringData_Flag(int32_t FieldNum, int16_t flag);
    const DBF_Field& Field(int32_t FieldNum) const;
    const std::string& DataValue(int32_t FieldNum, int32_t RecordNum) const;
    // The whole table indexed (field, record).
    const String_Table& DataValue_Allay() const { return values_; }
    void DataValueSet(int32_t FieldNum, int32_t RecordNum, std::string DataV);
    // DataV must have the shape given to Init.
    void DataValueSet_Allay(const String_Table& DataV);

    // The file's bytes.  Widths and decimals are computed first; false, with
    // a message naming the field, when a value needs more than 254 bytes.
    // An empty value of a numeric field goes out as blanks (dBase's empty
    // number), not as 0.  A text field whose values are all dates as a date
    // field reads ("YYYY/MM/DD") or empty goes out as a date field (D,
    // "YYYYMMDD", an empty date blank), so a date read comes back a date.
    bool Make_Bytes(std::string& out, std::string* message, const Dbf_Date& date);
    // Writes the file through a temporary file renamed over the target.
    bool SaveDBF(const std::string& FilePath, std::string* message = nullptr, const Dbf_Date& date = Dbf_Today());
    // Reads a table; on any failure (missing, unreadable, truncated or
    // damaged file) false with a Japanese message and the object unchanged.
    bool LoadDBF(const std::string& FilePath, std::string* message = nullptr, Dbf_Encoding encoding = Dbf_Encoding::Auto);
    bool Load_Bytes(std::string_view bytes, Dbf_Encoding encoding, std::string* message, const std::string& name = "");

private:
    // Every value of an opened table; the object unchanged on failure.
    bool Take(const Dbf_Records& table, std::string* message);
    void Check_Field(int32_t f) const;
    int32_t field_num_ = 0;
    int32_t record_num_ = 0;
    std::vector<DBF_Field> fields_;
    String_Table values_;  // (field, record)
};

// The number of records a table's header declares, checked against the
// length of the file; false with a message naming the file when the
// header is cut or the declared records are not all there.
bool Dbf_Record_Count(const std::string& path, int64_t& records, std::string* message = nullptr);

// The counter whose Type() is the item type of a field read from a file,
// once its values are added: a text or date field (C, D, also M, L) is a
// text item ("CAT", or "STR" with 256 or more distinct values) whatever its
// values; a number field is numeric ("") while every value is a number
// (empty ones too), and is typed by its values otherwise, so that no value
// is lost.
Column_Type_Counter Dbf_Type_Counter(const DBF_Field& field);

// The code page a .cpg text names: UTF-8 for "UTF-8"/"UTF8", Shift_JIS for
// "932", "CP932", "SJIS", "Shift_JIS", "Windows-31J"; Auto for any other.
Dbf_Encoding Dbf_Encoding_of_Cpg(std::string_view cpg_text);
