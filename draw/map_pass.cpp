/*
 * Supplies memory for large buffers, and sets up, marks and reports on one drawing of the map.
 * Building a pass runs Begin_Pass, which sizes the per-line and per-kind tables from the map's
 * counts. Begin_Data is a separate step that clears the drawn-object flags, which Set_Object_Drawn
 * then fills. Those flags lie in the caller's record and outlive the pass, while the line tables
 * go with it.
 */
#include "draw/map_pass.h"

#include <QImage>
#include <algorithm>
#include <new>
#ifdef __linux__
#include <sys/mman.h>
#endif

#include "attrdata/accessors.h"
#include "draw/canvas.h"
#include "mapdata/map_ops.h"

Map_Draw_Record::Map_Draw_Record() = default;
Map_Draw_Record::Map_Draw_Record(const Map_Draw_Record&) = default;
Map_Draw_Record::Map_Draw_Record(Map_Draw_Record&&) noexcept = default;
Map_Draw_Record& Map_Draw_Record::operator=(const Map_Draw_Record&) = default;
Map_Draw_Record& Map_Draw_Record::operator=(Map_Draw_Record&&) noexcept = default;
Map_Draw_Record::~Map_Draw_Record() = default;

namespace {

// Rooms from this size on are mapped on their own, as huge pages where the
// system allows it.
constexpr size_t kMapped_Room = size_t(4) << 20;

}  // namespace

// The size alone decides between mmap and operator new, and Pool_Free decides again from the size
// it is given, so a room must be freed with the byte count it was asked for with.
void* Pool_Allocate(size_t bytes) {
#ifdef __linux__
    if (bytes >= kMapped_Room) {
        void* room = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (room == MAP_FAILED) throw std::bad_alloc();
        // Only a hint: the result is not checked, as the mapping works with ordinary pages too.
        madvise(room, bytes, MADV_HUGEPAGE);
        return room;
    }
#endif
    return ::operator new(bytes);
}

void Pool_Free(void* room, size_t bytes) {
    if (!room) return;
#ifdef __linux__
    if (bytes >= kMapped_Room) {
        munmap(room, bytes);
        return;
    }
#endif
    ::operator delete(room);
}

Map_Draw_Pass::Map_Draw_Pass(Draw_Canvas& dc, const Attribute_Data& ad, const Map_Data& map,
                             const Accessory_Setting& style, Map_Draw_Record& record)
    : DC(dc), Ctx(dc.Context()), Attr(ad), Map(map), Style(style), Record(record) {
    Begin_Pass();
}

void Map_Draw_Pass::Begin_Pass() {
    // A negative count would turn into a huge size_t below, so it is taken as 0.
    const int32_t lines = std::max(Map.Current_Map_Info.Line_Num, 0);
    Line_Drawn_Flag.assign(static_cast<size_t>(lines), 0);
    Cache.Reset(lines);
    Line_Use.assign(static_cast<size_t>(lines), 0);
    const int32_t kinds = std::max(Map.Current_Map_Info.LineKind_Num, 0);
    // Running sums of the pattern counts: kinds with 2, 0 and 3 patterns give 0, 2, 2, 5, so the
    // third kind's entry 1 is flag 3.
    Pattern_Base.assign(static_cast<size_t>(kinds) + 1, 0);
    for (int32_t k = 0; k < kinds && static_cast<size_t>(k) < Map.LineKind_Data.size(); ++k)
        Pattern_Base[k + 1] = Pattern_Base[k] + std::max(Map.LineKind_Data[k].Pattern_Num, 0);
    Record.Used_LinePattern_Flags.assign(static_cast<size_t>(std::max(Get_Total_LinePatterns(Map), 1)), false);
    Record.Drawn_Dummy_Group_Flags.assign(static_cast<size_t>(std::max(Map.Current_Map_Info.ObjectKind_Num, 0)), false);
}

void Map_Draw_Pass::Begin_Data() {
    Record.Drawn_Object_Flags.assign(static_cast<size_t>(std::max(Map.Current_Map_Info.Object_Num, 0)), false);
    Record.Drawn_Synthetic_Flags.assign(static_cast<size_t>(std::max(Attr.Data_Count.Synthetic_Num, 0)) + 1, false);
}

void Map_Draw_Pass::Report(const std::string& caption, const std::string& line) {
    auto it =
        std::find_if(Messages.begin(), Messages.end(), [&](const Draw_Message& m) { return m.Caption == caption; });
    // The iterator is taken anew from insert, since growing the vector may move its elements.
    if (it == Messages.end()) it = Messages.insert(Messages.end(), Draw_Message{caption, std::string()});
    if (!line.empty()) it->Text += line + "\r\n";
}

std::vector<Draw_Message> Map_Draw_Pass::All_Messages() const {
    std::vector<Draw_Message> all = Messages;
    for (const std::string& m : DC.Messages()) all.push_back(Draw_Message{m, std::string()});
    return all;
}

void Set_Object_Drawn(Map_Draw_Pass& pass, int32_t row, int32_t layer) {
    const int32_t code = Get_LayerObject_Code(pass.Attr, row, layer);
    if (code < 0) return;
    std::vector<bool>* flags = nullptr;
    switch (Get_LayerObject_Kind(pass.Attr, row, layer)) {
    case Layer_Object_Kind::Map_Object: flags = &pass.Record.Drawn_Object_Flags; break;
    case Layer_Object_Kind::Synthetic_Object: flags = &pass.Record.Drawn_Synthetic_Flags; break;
    default: return;
    }
    // A code past the end, as when the flags are still empty before the first Begin_Data, is
    // ignored.
    if (static_cast<size_t>(code) < flags->size()) (*flags)[static_cast<size_t>(code)] = true;
}

Progress_Scope::Progress_Scope(Map_Draw_Pass& p, int32_t maximum) : pass(p) { pass.Progress->Start("描画中", maximum); }

// Runs on early returns and exceptions too, so a drawer cannot leave the display showing.
Progress_Scope::~Progress_Scope() { pass.Progress->Hide(); }
