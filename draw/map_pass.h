// The state of one drawing of the map: what it draws from (the canvas and
// its drawing context, the attribute data, the map, the output window's
// settings), what it keeps for the time of one pass (which lines were drawn
// already, the device points of every line met so far) and what it leaves
// for the output window (the drawn objects, the used line patterns and dummy
// groups, the legend settings, the problems met).
//
// Every drawer of the engine takes the pass it draws in; the program builds
// one per drawing with its loaded data, a test with data of its own.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <string>
#include <vector>

#include "attrdata/attribute_data.h"
#include "draw/draw_context.h"
#include "draw/isoline_grid.h"
#include "draw/legend_settings.h"
#include "draw/view_transform.h"  // Device_Point
#include "mapdata/map_data.h"
#include "mapdata/time_query.h"  // Object_Line_Item
#include "viewrecords/accessory_records.h"
#include "viewrecords/figure_records.h"

class Draw_Canvas;
class QImage;

// Which pattern of its line kind a line is drawn with in a layer: 0 the
// kind's own pattern, k >= 1 the kind's variant k for an object group.  The
// main window builds it from the layers and the map; an empty table draws
// every line with its kind's own pattern.
struct Layer_LineKind_Table {
    int32_t Line_Num = 0;          // lines per layer
    std::vector<int32_t> Variant;  // [layer * Line_Num + line]
    int32_t Get(int32_t layer, int32_t line) const {
        if (layer < 0 || line < 0 || line >= Line_Num) return 0;
        const size_t k = static_cast<size_t>(layer) * static_cast<size_t>(Line_Num) + static_cast<size_t>(line);
        return k < Variant.size() ? Variant[k] : 0;
    }
};

// The progress display of long drawings ("描画中" with a maximum and a
// count).  The default shows nothing; the output window passes its label.
class Draw_Progress {
public:
    virtual ~Draw_Progress() = default;
    virtual void Start(const std::string& caption, int32_t maximum) {}
    virtual void Set(int32_t value) {}
    virtual void Hide() {}
};

// A problem of a drawing for the caller to show: a heading (the caption of
// the message window) and its lines (object names, each ending in CR LF),
// or no lines for a message that stands alone.
struct Draw_Message {
    std::string Caption;
    std::string Text;
};

// While an overlay set is drawn: how many consecutive entries draw symbols
// of the same layer in the same mode, the place of the current one, and
// the current entry's place in its set.
struct Overlay_Placement {
    bool Drawing = false;
    int16_t Run_Count = 0;
    int16_t Run_Index = 0;
    int32_t Entry_Index = 0;
};

// The room of a pool: a large one in pages the system may map as huge
// pages (a room that is given back and taken again then costs a few page
// faults instead of one for every 4 KiB).
void* Pool_Allocate(size_t bytes);
void Pool_Free(void* room, size_t bytes);

// A growing run of trivially copyable values whose new room is handed out
// unwritten: the caller writes every value it asks room for, so nothing is
// filled twice (a std::vector clears what it grows by first).  The largest
// room a pool of this thread gave up is kept for the next one, so that a
// drawing after another of the same map does not have fresh pages mapped
// and cleared by the system again; a room above kKept_Bytes is given back
// to the system instead, so that a huge map does not leave that much held
// between its drawings.
template <class T> class Unset_Pool {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    static constexpr size_t kKept_Bytes = size_t(256) << 20;

    Unset_Pool() = default;
    Unset_Pool(const Unset_Pool&) = delete;
    Unset_Pool& operator=(const Unset_Pool&) = delete;
    ~Unset_Pool() { Give_Up(); }

    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }
    T& operator[](size_t i) { return data_.get()[i]; }
    const T& operator[](size_t i) const { return data_.get()[i]; }
    void clear() { size_ = 0; }
    void reserve(size_t n) {
        if (n <= capacity_) return;
        Room& spare = Spare();
        Room grown;
        if (spare.Capacity >= n) {
            grown = std::move(spare);
            spare.Capacity = 0;
        } else {
            grown.Data = std::unique_ptr<T, Free>(static_cast<T*>(Pool_Allocate(n * sizeof(T))), Free{n * sizeof(T)});
            grown.Capacity = n;
        }
        const size_t kept = size_;
        if (kept > 0) std::memcpy(static_cast<void*>(grown.Data.get()), data_.get(), kept * sizeof(T));
        Give_Up();
        size_ = kept;
        data_ = std::move(grown.Data);
        capacity_ = grown.Capacity;
    }
    // Room for count more values at the end, not written yet.
    T* Grow(size_t count) {
        if (size_ + count > capacity_) reserve(std::max(size_ + count, 2 * capacity_));
        T* at = data_.get() + size_;
        size_ += count;
        return at;
    }
    // Gives back the end of the run past n values.
    void Shrink(size_t n) { size_ = std::min(n, size_); }
    void Append(const T* first, size_t count) {
        if (count > 0) std::memcpy(static_cast<void*>(Grow(count)), first, count * sizeof(T));
    }

private:
    struct Free {
        size_t Bytes = 0;
        void operator()(T* p) const { Pool_Free(p, Bytes); }
    };
    struct Room {
        std::unique_ptr<T, Free> Data;
        size_t Capacity = 0;
    };
    static Room& Spare() {
        thread_local Room spare;
        return spare;
    }
    // Hands the room to the spare when it is larger than the spare's and
    // not above kKept_Bytes; frees it otherwise.
    void Give_Up() {
        Room& spare = Spare();
        if (data_ && capacity_ > spare.Capacity && capacity_ <= kKept_Bytes / sizeof(T)) {
            spare.Data = std::move(data_);
            spare.Capacity = capacity_;
        }
        data_.reset();
        capacity_ = size_ = 0;
    }
    std::unique_ptr<T, Free> data_;
    size_t size_ = 0, capacity_ = 0;
};

// The device points of every line converted in this pass, in one pool:
// each line is converted once, in the direction first asked for; and the
// map ends of every line chained into a loop, read once from its record (a
// shared boundary is chained again for the area on its other side).  A
// reset clears only a byte a line; the parts of an entry are written when
// they are first needed.
struct Line_Point_Cache {
    struct Entry {
        int64_t First;   // in Points
        int32_t Count;
        int32_t Kind;    // the line's kind at no date, read as the points are
        bool Reversed;   // the stored points run from the last vertex
        Point_Data First_Point, Last_Point;  // the record's ends
    };
    // Bits of Known: the points (First, Count, Kind, Reversed) are written,
    // the ends are written.
    static constexpr uint8_t kPoints = 1, kEnds = 2;
    std::vector<uint8_t> Known;  // per line
    Unset_Pool<Entry> Entries;
    Unset_Pool<Device_Point> Points;
    size_t Line_Count() const { return Known.size(); }
    void Reset(int32_t line_count) {
        const size_t n = static_cast<size_t>(std::max(line_count, 0)) + 1;
        Known.assign(n, 0);
        Entries.clear();
        Entries.Grow(n);
        Points.clear();
    }
};

// One isoline drawn, for the output window to find under the mouse: its
// layer and data item, its level as set (not as traced), its run of points
// in Drawn_Isoline_Points (map units) and their bounding rectangle.
struct Drawn_Isoline {
    int32_t Layer = 0;
    int32_t Item = 0;
    double Level = 0;
    int32_t Point_Count = 0;
    int32_t First_Point = 0;
    Rect_Data Rect;
};

// A movement-data mark drawn, for the output window to find under the
// mouse: a stay or a move of one row as a device segment (a stay drawn as a
// point has equal ends).
struct Drawn_Trip_Mark {
    int32_t Row = 0;
    Device_Point P1;
    Device_Point P2;
};

// A size in device pixels, measured from an accessory's top-left corner.
struct Drawn_Size {
    float Width = 0;
    float Height = 0;
};

// What a drawing leaves for the output window.  The drawn-object flags stay
// from the last drawing that drew data; the rest is made anew each time.
//
// Its members are made in map_pass.cpp, so that the files which read a
// record need no Qt Gui header for the kept bitmaps.
struct Map_Draw_Record {
    Map_Draw_Record();
    Map_Draw_Record(const Map_Draw_Record&);
    Map_Draw_Record(Map_Draw_Record&&) noexcept;
    Map_Draw_Record& operator=(const Map_Draw_Record&);
    Map_Draw_Record& operator=(Map_Draw_Record&&) noexcept;
    ~Map_Draw_Record();

    std::vector<bool> Drawn_Object_Flags;       // per map object
    std::vector<bool> Drawn_Synthetic_Flags;    // per synthetic object
    std::vector<bool> Used_LinePattern_Flags;   // per line-kind pattern entry, kind by kind
    std::vector<bool> Drawn_Dummy_Group_Flags;  // per object group: a dummy point drawn with its mark
    std::vector<Legend_Setting> Legend_Settings;
    double Trip_Period_Start = 0;  // period of the movement dataset shown
    double Trip_Period_End = 0;
    // The entries of the last always-overlay drawing, in drawing order.
    std::vector<OverLayDataSet> OverLay_Draw_List;
    // Every isoline of the drawing, all isoline items of an overlay
    // together, their points one line after another.
    std::vector<Drawn_Isoline> Drawn_Isolines;
    std::vector<Point_Data> Drawn_Isoline_Points;
    std::vector<Drawn_Trip_Mark> Drawn_Trip_Marks;
    std::string Caption;  // the output window's caption
    // The accessories' sizes as last drawn on the screen, for the output
    // window's hit test; printer and metafile drawings leave them.
    Drawn_Size ScaleBar_Drawn_Size;
    Drawn_Size Title_Drawn_Size;
    Drawn_Size Compass_Drawn_Size;
    // An automatic scale bar's length and divisions as chosen by its last
    // drawing; the driver writes them back into the scale-bar setting.
    bool Scale_Bar_Chosen = false;
    float Scale_Bar_Length = 0;
    int32_t Scale_Bar_Divisions = 0;
    // The title of the series entry drawn last: the map title while a
    // series is on show.
    std::string Series_Title;
    double Last_Draw_Time = 0;  // seconds
    // The canvas without accessories (0) and the finished map (1), kept by
    // screen drawings for the output window to restore (Save_Map_Bits and
    // Restore_Map_Bits, draw/accessory_pass.h); empty until the first.
    std::vector<QImage> Map_Bits;
};

// The few program options the drawing reads (the rest of them, the thinnest
// line and the base font, travel in the drawing context).
struct Map_Draw_Options {
    std::string Header_Text;  // printed on every map by the header accessory
};

class Map_Draw_Pass {
public:
    Map_Draw_Pass(Draw_Canvas& dc, const Attribute_Data& ad, const Map_Data& map, const Accessory_Setting& style,
                  Map_Draw_Record& record);
    // Progress may point into the pass itself.
    Map_Draw_Pass(const Map_Draw_Pass&) = delete;
    Map_Draw_Pass& operator=(const Map_Draw_Pass&) = delete;

    Draw_Canvas& DC;
    const Draw_Context& Ctx;
    const Attribute_Data& Attr;
    const Map_Data& Map;
    const Accessory_Setting& Style;  // the output window's view style and accessory settings
    Map_Draw_Record& Record;
    const Layer_LineKind_Table* LineKind_Table = nullptr;
    bool Blank_Map = false;  // the main window's blank-map display
    Overlay_Placement Overlay;
    int32_t Series_Step = 0;  // the entry of the series set on show (output window)
    // The progress display: the caller's, or the pass's own that shows nothing.
    Draw_Progress Silent_Progress;
    Draw_Progress* Progress = &Silent_Progress;
    // Figures and legend positions of the data set; the accessory pass reads
    // the figures and marks those drawn under the data, the legend settings
    // append positions.  Null: none.
    Figure_Lists* Figures = nullptr;
    std::vector<Point_Data>* Legend_Positions = nullptr;
    // Which legends stand at their default places (see Data_File_Output);
    // null: every legend stays at its stored place.
    std::vector<bool>* Legend_Default_Places = nullptr;
    // The settings Style reads, where the title and the scale bar still at
    // their default places get the places the accessory pass gives them;
    // null: they stay at their stored places.
    Accessory_Setting* Accessory_Places = nullptr;
    Map_Draw_Options Options;
    // The grid the isoline items are traced over: the one the data's owner
    // keeps between drawings, or the pass's own, built afresh by the pass.
    Isoline_Grid Pass_Isoline;
    Isoline_Grid* Isoline = &Pass_Isoline;

    // Per pass: a line shared by two objects is drawn once.
    std::vector<uint8_t> Line_Drawn_Flag;
    Line_Point_Cache Cache;
    std::vector<Draw_Message> Messages;
    // The first entry of each line kind in Used_LinePattern_Flags.
    std::vector<int32_t> Pattern_Base;
    // A counter per line for the outline routines, 0 between their uses.
    std::vector<int32_t> Line_Use;
    // Reused by every object whose lines are drawn (Draw_Object_Lines).
    std::vector<Object_Line_Item> Object_Lines;
    std::vector<Device_Point> Line_Scratch;

    const Screen_View& View() const { return Ctx.Map_View; }

    // Clears what one pass keeps: the drawn lines, the line point cache, the
    // used line patterns and dummy groups.
    void Begin_Pass();
    // Re-allocates the drawn-object flags, all clear.
    void Begin_Data();
    // A problem: the line is added under its heading (each heading once);
    // an empty line just makes the heading known.
    void Report(const std::string& caption, const std::string& line = std::string());
    // The problems of the drawing: those reported here, then those the
    // canvas met in the drawing routines.
    std::vector<Draw_Message> All_Messages() const;
};

// Records that the layer row was drawn (map object or synthetic object).
void Set_Object_Drawn(Map_Draw_Pass& pass, int32_t row, int32_t layer);

// The progress display in the way the drawers advance it.
struct Progress_Scope {
    Progress_Scope(Map_Draw_Pass& pass, int32_t maximum);
    ~Progress_Scope();
    void Set(int32_t value) { pass.Progress->Set(value); }
    Map_Draw_Pass& pass;
};
