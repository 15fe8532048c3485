/*
 * Forwards the public calls of the grid widget to the Grid_Control it owns through d, which holds
 * the sheets, the settings and the undo record. Cell texts and band formats are read and written
 * directly in d->Sheets, colours directly in d->Settings; layer switches, captions, searches and
 * pasted-in settings go through the control's own methods. Text is UTF-8 inside the sheets and
 * settings and is converted at this boundary, by Q on the way out and by toStdString on the way
 * in.
 */
#include "nwGrid/ui/nw_grid.h"

#include "nwGrid/grid_search.h"
#include "nwGrid/ui/grid_control.h"

namespace {

// The length is passed along because a string_view need not end in a null character.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Columns form the outer list, so an array 3 wide and 4 high gives 3 lists of 4 texts, and [2][3]
// is column 2, row 3. With a height of 0 the list still has one empty column for each x.
QList<QStringList> To_List(const Text_Array& a) {
    QList<QStringList> out;
    out.reserve(a.Width);
    for (int32_t x = 0; x < a.Width; ++x) {
        QStringList column;
        column.reserve(a.Height);
        for (int32_t y = 0; y < a.Height; ++y) column.append(Q(a.At(x, y)));
        out.append(std::move(column));
    }
    return out;
}

}  // namespace

// d stays null until the Grid_Control constructor returns, so that constructor must not call back
// into members of this widget that use d.
nwGrid::nwGrid(QWidget* parent) : QWidget(parent), d(std::make_unique<Grid_Control>(this)) {}

// Defined here, where Grid_Control is a complete type, because the unique_ptr cannot delete a type
// that is only forward declared. d is destroyed before the QWidget base deletes the remaining
// child widgets.
nwGrid::~nwGrid() = default;

Grid_Control& nwGrid::Control() { return *d; }

// The function is kept in a static until the next call replaces it, so whatever it captures by
// reference must live that long. A host whose box uses local variables passes an empty function
// before they go.
void nwGrid::Set_Message_Box(Message_Box_Function box) { Grid_Control::Host_Message_Box = std::move(box); }

void nwGrid::Set_Clipboard_Text(Clipboard_Text_Function reader) {
    Grid_Control::Host_Clipboard_Text = std::move(reader);
}

// The frame is laid out first so that the paint works with the new sizes. A resize can arrive
// before a layer has been added, and then there is nothing to paint.
void nwGrid::resizeEvent(QResizeEvent*) {
    d->LayoutFrame();
    if (d->Sheets.LayerCount() > 0) d->PaintGrid(Paint_All);
}

// ---- layers and cells ----

int32_t nwGrid::Xsize(int32_t L) const { return d->Sheets.Layer(L).Xsize; }
int32_t nwGrid::Ysize(int32_t L) const { return d->Sheets.Layer(L).Ysize; }
int32_t nwGrid::FixedYsNum(int32_t L) const { return d->Sheets.Layer(L).FixedYsNum; }
int32_t nwGrid::FixedYsNum2(int32_t L) const { return d->Sheets.Layer(L).FixedYsNum2; }
int32_t nwGrid::FixedXsNum(int32_t L) const { return d->Sheets.Layer(L).FixedXsNum; }
int32_t nwGrid::FixedXsNum2(int32_t L) const { return d->Sheets.Layer(L).FixedXsNum2; }

// Each call converts the whole area into a separate copy: keep the result when reading many cells,
// and use the GridData setter to change one.
QList<QStringList> nwGrid::GetGridDataAlley(int32_t L) const {
    return To_List(d->Sheets.Area_Array(Grid_Area::Grid, L));
}
QList<QStringList> nwGrid::GetFixedYSDataAlley(int32_t L) const {
    return To_List(d->Sheets.Area_Array(Grid_Area::FixedYS, L));
}
QList<QStringList> nwGrid::GetFixedXSDataAlley(int32_t L) const {
    return To_List(d->Sheets.Area_Array(Grid_Area::FixedXS, L));
}
QList<QStringList> nwGrid::GetFixedUpperLeftDataAlley(int32_t L) const {
    return To_List(d->Sheets.Area_Array(Grid_Area::UpperLeft, L));
}

QString nwGrid::GridData(int32_t L, int32_t X, int32_t Y) const {
    return Q(d->Sheets.Area_Text(Grid_Area::Grid, L, X, Y));
}
// Writes straight to the sheets without filling the control's undo record, unlike Grid_Clear,
// which can be undone.
void nwGrid::GridData(int32_t L, int32_t X, int32_t Y, const QString& text) {
    d->Sheets.Set_Area_Text(Grid_Area::Grid, L, X, Y, text.toStdString());
}
QString nwGrid::FixedXSData(int32_t L, int32_t X, int32_t Y) const {
    return Q(d->Sheets.Area_Text(Grid_Area::FixedXS, L, X, Y));
}
// X counts the fixed columns here, not the grid's columns, while Y is an ordinary grid row.
void nwGrid::FixedXSData(int32_t L, int32_t X, int32_t Y, const QString& text) {
    d->Sheets.Set_Area_Text(Grid_Area::FixedXS, L, X, Y, text.toStdString());
}
QString nwGrid::FixedYSData(int32_t L, int32_t X, int32_t Y) const {
    return Q(d->Sheets.Area_Text(Grid_Area::FixedYS, L, X, Y));
}
// The reverse of FixedXSData: X is an ordinary grid column and Y counts the fixed rows.
void nwGrid::FixedYSData(int32_t L, int32_t X, int32_t Y, const QString& text) {
    d->Sheets.Set_Area_Text(Grid_Area::FixedYS, L, X, Y, text.toStdString());
}
QString nwGrid::FixedUpperLeftData(int32_t L, int32_t X, int32_t Y) const {
    return Q(d->Sheets.Area_Text(Grid_Area::UpperLeft, L, X, Y));
}
void nwGrid::FixedUpperLeftData(int32_t L, int32_t X, int32_t Y, const QString& text) {
    d->Sheets.Set_Area_Text(Grid_Area::UpperLeft, L, X, Y, text.toStdString());
}

// ---- band formats ----

int32_t nwGrid::SetGridHeight(int32_t L, int32_t Y) const { return Grid_At(d->Sheets.Layer(L).RowHeight, Y); }
// Grid_At yields a reference to the stored entry, so the getter and the setter share one way of
// finding the band. Rows store only a height; alignment belongs to the columns.
void nwGrid::SetGridHeight(int32_t L, int32_t Y, int32_t height) { Grid_At(d->Sheets.Layer(L).RowHeight, Y) = height; }
int32_t nwGrid::GridWidth(int32_t L, int32_t X) const { return Grid_At(d->Sheets.Layer(L).ColFormat, X).Size; }
void nwGrid::GridWidth(int32_t L, int32_t X, int32_t width) { Grid_At(d->Sheets.Layer(L).ColFormat, X).Size = width; }
int32_t nwGrid::GridAlligntment(int32_t L, int32_t X) const {
    return Grid_At(d->Sheets.Layer(L).ColFormat, X).Alignment;
}
void nwGrid::GridAlligntment(int32_t L, int32_t X, int32_t alignment) {
    Grid_At(d->Sheets.Layer(L).ColFormat, X).Alignment = alignment;
}
// The upper-left block has a single alignment for all its cells, hence no band index.
int32_t nwGrid::FixedUpperLeftAlligntment(int32_t L) const { return d->Sheets.Layer(L).UpperLeftAlign; }
void nwGrid::FixedUpperLeftAlligntment(int32_t L, int32_t alignment) { d->Sheets.Layer(L).UpperLeftAlign = alignment; }
int32_t nwGrid::FixedXSAllignment(int32_t L, int32_t n) const {
    return Grid_At(d->Sheets.Layer(L).FixedColFormat, n).Alignment;
}
void nwGrid::FixedXSAllignment(int32_t L, int32_t n, int32_t alignment) {
    Grid_At(d->Sheets.Layer(L).FixedColFormat, n).Alignment = alignment;
}
int32_t nwGrid::FixedXSWidth(int32_t L, int32_t n) const { return Grid_At(d->Sheets.Layer(L).FixedColFormat, n).Size; }
void nwGrid::FixedXSWidth(int32_t L, int32_t n, int32_t width) {
    Grid_At(d->Sheets.Layer(L).FixedColFormat, n).Size = width;
}
// Fixed rows use the same kind of format entry as columns, but their Size is a height.
int32_t nwGrid::FixedYSAllignment(int32_t L, int32_t n) const {
    return Grid_At(d->Sheets.Layer(L).FixedRowFormat, n).Alignment;
}
void nwGrid::FixedYSAllignment(int32_t L, int32_t n, int32_t alignment) {
    Grid_At(d->Sheets.Layer(L).FixedRowFormat, n).Alignment = alignment;
}
int32_t nwGrid::FixedYSHeight(int32_t L, int32_t n) const { return Grid_At(d->Sheets.Layer(L).FixedRowFormat, n).Size; }
void nwGrid::FixedYSHeight(int32_t L, int32_t n, int32_t height) {
    Grid_At(d->Sheets.Layer(L).FixedRowFormat, n).Size = height;
}

// ---- the layer list ----

int32_t nwGrid::LayerMax() const { return d->Sheets.LayerCount(); }

// The layer is looked up first, so a bad L fails before Index is examined. Testing for a negative
// Index before the cast to size_t keeps -1 from turning into a huge subscript; with ten texts, 9
// is the last valid index and 10 throws.
QString nwGrid::LayerData(int32_t L, int32_t Index) const {
    const Grid_Layer& l = d->Sheets.Layer(L);
    if (Index < 0 || Index >= int32_t(l.Data.size())) throw Grid_Error(Grid_Error_Subscript);
    return Q(l.Data[std::size_t(Index)]);
}

void nwGrid::LayerData(int32_t L, int32_t Index, const QString& text) {
    Grid_Layer& l = d->Sheets.Layer(L);
    if (Index < 0 || Index >= int32_t(l.Data.size())) throw Grid_Error(Grid_Error_Subscript);
    l.Data[std::size_t(Index)] = text.toStdString();
}

int32_t nwGrid::Layer() const { return d->Sheets.CurrentLayer; }

void nwGrid::Layer(int32_t L) {
    // The result is dropped on purpose: the lookup throws for a layer that does not exist, before
    // Select_Tab can change anything.
    d->Sheets.Layer(L);
    d->Select_Tab(L);
}

QString nwGrid::LayerName(int32_t L) const { return Q(d->Sheets.Layer(L).Name); }

// ---- look and captions ----

bool nwGrid::TabClickEnabled() const { return d->Settings.TabClickEnabled; }
// The name must be spelled as Apply_Setting knows it; ReadProperties sends its values through the
// same method.
void nwGrid::TabClickEnabled(bool enabled) { d->Apply_Setting("TabClickEnabled", enabled); }
bool nwGrid::TabVisible() const { return d->Settings.TabVisible; }
void nwGrid::TabVisible(bool visible) { d->Apply_Setting("TabVisible", visible); }
int32_t nwGrid::GridColor() const { return d->Settings.GridColor; }
// Only the number is stored, without Apply_Setting, so cells already painted keep their old colour
// until the next paint.
void nwGrid::GridColor(int32_t c) { d->Settings.GridColor = c; }
int32_t nwGrid::SelectedGridColor() const { return d->Settings.SelectedGridColor; }
void nwGrid::SelectedGridColor(int32_t c) { d->Settings.SelectedGridColor = c; }
int32_t nwGrid::FixedGridColor() const { return d->Settings.FixedGridColor; }
void nwGrid::FixedGridColor(int32_t c) { d->Settings.FixedGridColor = c; }
int32_t nwGrid::SelectedFixedGridColor() const { return d->Settings.SelectedFixedGridColor; }
void nwGrid::SelectedFixedGridColor(int32_t c) { d->Settings.SelectedFixedGridColor = c; }
int32_t nwGrid::GridLineColor() const { return d->Settings.GridLineColor; }
void nwGrid::GridLineColor(int32_t c) { d->Settings.GridLineColor = c; }
int32_t nwGrid::FrameColor() const { return d->Settings.FrameColor; }
void nwGrid::FrameColor(int32_t c) { d->Settings.FrameColor = c; }
int32_t nwGrid::SelectedFrameColor() const { return d->Settings.SelectedFrameColor; }
void nwGrid::SelectedFrameColor(int32_t c) { d->Settings.SelectedFrameColor = c; }
QString nwGrid::RowCaption() const { return Q(d->Settings.RowCaption); }
void nwGrid::RowCaption(const QString& caption) { d->Apply_Setting("RowCaption", caption); }
QString nwGrid::ColCaption() const { return Q(d->Settings.ColCaption); }
void nwGrid::ColCaption(const QString& caption) { d->Apply_Setting("ColCaption", caption); }
QString nwGrid::LayerCaption() const { return Q(d->Settings.LayerCaption); }
void nwGrid::LayerCaption(const QString& caption) { d->Apply_Setting("LayerCaption", caption); }

// ---- methods ----

void nwGrid::Clear() { d->Clear(); }

// Seven integers and then seven flags follow the name, and the compiler will not notice two that
// are swapped, so check the order at each call. LayerNum is the position at which the layer is
// inserted.
void nwGrid::AddLayer(const QString& LayName, int32_t LayerNum, int32_t Xsize, int32_t Ysize, int32_t FixedXsNum,
                      int32_t FixedXsNum2, int32_t FixedYsNum, int32_t FixedYsNum2, bool RightClickEnabled,
                      bool InputEnabled, bool GridRowEnabled, bool GridColEnabled, bool FixedXSEnabled,
                      bool FixedYSEnabled, bool FixedUpperLeftEnabeld) {
    Layer_Shape s;
    s.Xsize = Xsize;
    s.Ysize = Ysize;
    s.FixedXsNum = FixedXsNum;
    s.FixedXsNum2 = FixedXsNum2;
    s.FixedYsNum = FixedYsNum;
    s.FixedYsNum2 = FixedYsNum2;
    s.RightClickEnabled = RightClickEnabled;
    s.InputEnabled = InputEnabled;
    s.GridRowEnabled = GridRowEnabled;
    s.GridColEnabled = GridColEnabled;
    s.FixedXSEnabled = FixedXSEnabled;
    s.FixedYSEnabled = FixedYSEnabled;
    s.FixedUpperLeftEnabled = FixedUpperLeftEnabeld;
    d->InsertLayer(LayName, LayerNum, s);
}

void nwGrid::AddDataItem(int32_t L, int32_t AddPoint, int32_t AddNum) {
    // The data changes before the control is told. If the insert throws, Structure_Changed is not
    // reached and the control still matches the unchanged sheet.
    d->Sheets.InsertCols(L, AddPoint, AddNum);
    d->Structure_Changed(L);
}

void nwGrid::AddObject(int32_t L, int32_t AddPoint, int32_t AddNum) {
    d->Sheets.InsertRows(L, AddPoint, AddNum);
    d->Structure_Changed(L);
}

// Distinct from QWidget::show(), which makes the widget itself visible; a host calls both.
void nwGrid::Show() { d->Show(); }
void nwGrid::Refresh() { d->PaintGrid(Paint_All); }
void nwGrid::Find(const QString& FindStr) { d->Find(FindStr, false); }
void nwGrid::FindRev(const QString& FindStr) { d->Find(FindStr, true); }
void nwGrid::Grid_Clear() { d->Grid_Clear(); }

// A name absent from the bag is set to its default instead of keeping its present value, and keys
// outside Persisted_Properties are ignored.
void nwGrid::ReadProperties(const QVariantMap& bag) {
    for (std::string_view name : Persisted_Properties)
        d->Apply_Setting(name, bag.value(Q(name), Grid_Control::Setting(d->DefaultSettings, name)));
}

QVariantMap nwGrid::WriteProperties() const {
    QVariantMap bag;
    for (std::string_view name : Persisted_Properties) {
        QVariant value = Grid_Control::Setting(d->Settings, name);
        // Leaving out defaults works because ReadProperties fills the gaps from the same
        // DefaultSettings. With only TabVisible and RowCaption changed, the bag holds two entries.
        if (value != Grid_Control::Setting(d->DefaultSettings, name)) bag.insert(Q(name), value);
    }
    return bag;
}
