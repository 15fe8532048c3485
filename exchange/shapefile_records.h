// The records of a .shp read one at a time, each checked against the file
// and its index before it is handed over: the codec of the shapefile reader
// (shapefile_reader.h), which turns the records into the map.
//
//     Shp_Records shp;  if (!shp.Open(path, message)) ...;
//     Shp_Shape r;  for (std::size_t k = 0; k < shp.Count(); ++k) if (!shp.Read(k, r, message)) ...;
//
// The other way round, Encode_Shp_Records makes the .shp and .shx bytes of
// records the shapefile writer (shapefile_writer.h) has made from the map.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/file_util.h"  // Read_Only_File
#include "common/geometry.h"   // Point_Data
#include "exchange/shapefile_reader.h"

// One shape record: a point, or the parts of a polyline or polygon.
struct Shp_Shape {
    int32_t Number = 0;   // the record number the file gives
    bool Null = false;    // the null shape
    double X = 0, Y = 0;  // a point's coordinates
    // The parts with points, each as the file holds it (single precision):
    // a part without points is left out.
    std::vector<std::vector<Point_Data>> Parts;
    bool Z = false;  // Z values other than 0, which the map does not keep
    bool M = false;  // M values, which the map does not keep
};

class Shp_Records {
public:
    // Opens a set: the .shp's header (its length as the header says, a shape
    // type of points, polylines or polygons, their Z and M forms) and its
    // index (Get_Shx_File), whose records must fill the .shp to its end.
    // False with a Japanese message naming the file that disagrees.
    bool Open(const std::string& shp_path, std::string& message);
    // 0 point, 1 line, 2 polygon.
    int Kind() const { return kind_; }
    // The records the index names, and its entries with those of offset 0.
    std::size_t Count() const { return index_.size(); }
    int64_t Entries() const { return entries_; }
    uint64_t Size() const { return size_; }
    uint64_t Offset(std::size_t k) const { return uint64_t(uint32_t(index_[k].Offset)) * 2; }
    // The record the index's entry k names, checked: its number, its length
    // against the index and the file, its shape type against the file's,
    // its part starts and counts against its length.  The file is read a
    // record at a time, a record over 64 KB in pieces.  False with a message
    // naming the file and the record.
    bool Read(std::size_t k, Shp_Shape& record, std::string& message);

private:
    bool Damaged(const std::string& what, std::string& message) const;
    // The n bytes at `at` of the record being read.
    const unsigned char* Bytes(uint64_t at, std::size_t n, unsigned char* into);
    bool Read_Parts(Shp_Shape& record, uint64_t length, const unsigned char* head, bool z_type, bool m_type,
                    std::string& message);
    Read_Only_File file_;
    std::string path_, shx_path_, why_;
    uint64_t size_ = 0;
    int kind_ = 0;
    std::vector<Shx_Entry> index_;
    int64_t entries_ = 0;
    uint64_t record_ = 0;  // where the record being read starts its contents
    bool whole_ = false;   // the record being read is held whole
    std::vector<unsigned char> held_, piece_ = std::vector<unsigned char>(16 * 4096);
};

// One record to write: the null shape, a point, or the parts of a polyline
// or polygon, part i's points in Points from Starts[i] on.
struct Shp_Out_Record {
    bool Null = false;
    Point_Data Point;                // a point's coordinates
    std::vector<int32_t> Starts;     // the first point of each part
    std::vector<Point_Data> Points;  // the parts' points one after another
};

// The .shp and .shx bytes of records of one kind (0 point, 1 line, 2
// polygon: shape types 1, 3 and 5), record k numbered k + 1; each record's
// box is that of its points, the file's that of the records not null (zeros
// when every record is null).  False with the message, and nothing made,
// when the records would take the .shp past the offsets the index can give.
bool Encode_Shp_Records(const std::vector<Shp_Out_Record>& records, int kind, std::string& shp, std::string& shx,
                        std::string& message);
