// nwGrid: a spreadsheet-like grid control with several sheets (layers)
// shown as tabs, delivered as the shared library libnwGrid.so.
//
// Each layer is a table of Xsize x Ysize text cells with FixedXsNum fixed
// columns (row headers) on its left, FixedYsNum fixed rows (column headers)
// on top and the upper-left block where they meet; the first FixedXsNum2
// fixed columns and FixedYsNum2 fixed rows are frame bands.  All numbers
// count from 0.  The cell members take the indexes of their own area.
//
// A member that reads a value takes the indexes; the member of the same
// name that sets it takes the new value as its last argument.  Setters
// neither repaint nor raise events: call Show() after adding and filling
// the layers, and Refresh() after later changes.  A member given a layer,
// cell or band outside the data throws Grid_Error with code 9; sizes whose
// cell counts leave the 32-bit range throw code 6.  Nothing changes then.
//
// The signals are raised synchronously while the control handles the
// user's action (or Layer(n), Find, FindRev and Grid_Clear); they carry no
// data but what they name, so a host reads the cells it needs back.
#pragma once

#include "nwGrid/grid_error.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class Grid_Control;

class NWGRID_API nwGrid : public QWidget {
    Q_OBJECT

public:
    explicit nwGrid(QWidget* parent = nullptr);
    ~nwGrid() override;

    // ---- layers and cells ----
    int32_t Xsize(int32_t LayerNum) const;
    int32_t Ysize(int32_t LayerNum) const;
    int32_t FixedYsNum(int32_t LayerNum) const;
    int32_t FixedYsNum2(int32_t LayerNum) const;
    int32_t FixedXsNum(int32_t LayerNum) const;
    int32_t FixedXsNum2(int32_t LayerNum) const;
    // Whole areas as [X][Y]: grid Xsize x Ysize, fixed rows Xsize x
    // FixedYsNum, fixed columns FixedXsNum x Ysize, upper-left FixedXsNum x
    // FixedYsNum.
    QList<QStringList> GetGridDataAlley(int32_t LayerNum) const;
    QList<QStringList> GetFixedYSDataAlley(int32_t LayerNum) const;
    QList<QStringList> GetFixedXSDataAlley(int32_t LayerNum) const;
    QList<QStringList> GetFixedUpperLeftDataAlley(int32_t LayerNum) const;
    QString GridData(int32_t LayerNum, int32_t X, int32_t Y) const;
    void GridData(int32_t LayerNum, int32_t X, int32_t Y, const QString& text);
    QString FixedXSData(int32_t LayerNum, int32_t X, int32_t Y) const;
    void FixedXSData(int32_t LayerNum, int32_t X, int32_t Y, const QString& text);
    QString FixedYSData(int32_t LayerNum, int32_t X, int32_t Y) const;
    void FixedYSData(int32_t LayerNum, int32_t X, int32_t Y, const QString& text);
    QString FixedUpperLeftData(int32_t LayerNum, int32_t X, int32_t Y) const;
    void FixedUpperLeftData(int32_t LayerNum, int32_t X, int32_t Y, const QString& text);

    // ---- band formats: sizes in pixels, alignment -1 left, 0 centre, 1 right ----
    int32_t SetGridHeight(int32_t LayerNum, int32_t Y) const;
    void SetGridHeight(int32_t LayerNum, int32_t Y, int32_t height);
    int32_t GridWidth(int32_t LayerNum, int32_t X) const;
    void GridWidth(int32_t LayerNum, int32_t X, int32_t width);
    int32_t GridAlligntment(int32_t LayerNum, int32_t X) const;
    void GridAlligntment(int32_t LayerNum, int32_t X, int32_t alignment);
    int32_t FixedUpperLeftAlligntment(int32_t LayerNum) const;
    void FixedUpperLeftAlligntment(int32_t LayerNum, int32_t alignment);
    int32_t FixedXSAllignment(int32_t LayerNum, int32_t n) const;
    void FixedXSAllignment(int32_t LayerNum, int32_t n, int32_t alignment);
    int32_t FixedXSWidth(int32_t LayerNum, int32_t n) const;
    void FixedXSWidth(int32_t LayerNum, int32_t n, int32_t width);
    int32_t FixedYSAllignment(int32_t LayerNum, int32_t n) const;
    void FixedYSAllignment(int32_t LayerNum, int32_t n, int32_t alignment);
    int32_t FixedYSHeight(int32_t LayerNum, int32_t n) const;
    void FixedYSHeight(int32_t LayerNum, int32_t n, int32_t height);

    // ---- the layer list ----
    int32_t LayerMax() const;                                  // the number of layers
    QString LayerData(int32_t LayerNum, int32_t Index) const;  // ten free texts, Index 0-9
    void LayerData(int32_t LayerNum, int32_t Index, const QString& text);
    int32_t Layer() const;         // the shown layer
    void Layer(int32_t LayerNum);  // shows a layer as its tab would (ChangeLayerSelect)
    QString LayerName(int32_t LayerNum) const;

    // ---- look and captions (persisted); colours are red + 256 green + 65536 blue ----
    bool TabClickEnabled() const;
    void TabClickEnabled(bool enabled);
    bool TabVisible() const;
    void TabVisible(bool visible);
    int32_t GridColor() const;
    void GridColor(int32_t colour);
    int32_t SelectedGridColor() const;
    void SelectedGridColor(int32_t colour);
    int32_t FixedGridColor() const;
    void FixedGridColor(int32_t colour);
    int32_t SelectedFixedGridColor() const;
    void SelectedFixedGridColor(int32_t colour);
    int32_t GridLineColor() const;  // reaches only layers added later
    void GridLineColor(int32_t colour);
    int32_t FrameColor() const;
    void FrameColor(int32_t colour);
    int32_t SelectedFrameColor() const;
    void SelectedFrameColor(int32_t colour);
    QString RowCaption() const;
    void RowCaption(const QString& caption);
    QString ColCaption() const;
    void ColCaption(const QString& caption);
    QString LayerCaption() const;
    void LayerCaption(const QString& caption);

    // ---- methods ----
    void Clear();
    void AddLayer(const QString& LayName, int32_t LayerNum, int32_t Xsize, int32_t Ysize, int32_t FixedXsNum,
                  int32_t FixedXsNum2, int32_t FixedYsNum, int32_t FixedYsNum2, bool RightClickEnabled,
                  bool InputEnabled, bool GridRowEnabled, bool GridColEnabled, bool FixedXSEnabled, bool FixedYSEnabled,
                  bool FixedUpperLeftEnabeld);
    void AddDataItem(int32_t Layer, int32_t AddPoint, int32_t AddNum);  // AddNum empty columns before AddPoint
    void AddObject(int32_t Layer, int32_t AddPoint, int32_t AddNum);    // AddNum empty rows before AddPoint
    void Show();                                                        // shows layer 0, laid out and painted
    void Refresh();                                                     // repaints the shown layer
    void Find(const QString& FindStr);     // next matching cell over all layers (* ? # [list])
    void FindRev(const QString& FindStr);  // previous one
    void Grid_Clear();                     // clears the selected cells, with undo

    // The persisted settings of the host's form: the twelve properties by
    // name; only values that differ from the defaults are written.
    void ReadProperties(const QVariantMap& bag);
    QVariantMap WriteProperties() const;

    // The message box every control asks its questions with: the text, the
    // buttons and whether it warns (the exclamation icon); it returns the
    // button pressed.  A host installs its own program-wide box here; it
    // reaches the controls that exist and those made later.  An empty
    // function brings back the built-in box.
    enum class Box_Buttons { OK, OK_Cancel, Yes_No, Yes_No_Cancel };
    enum class Box_Answer { OK, Cancel, Yes, No };
    using Message_Box_Function = std::function<Box_Answer(const QString& text, Box_Buttons buttons, bool exclamation)>;
    static void Set_Message_Box(Message_Box_Function box);

    // The clipboard's text a paste takes.  A host that reads the clipboard
    // in the character set its offer names (or tells it from the bytes)
    // installs its reader here, for the controls that exist and those made
    // later; an empty function brings back QClipboard::text().
    using Clipboard_Text_Function = std::function<QString()>;
    static void Set_Clipboard_Text(Clipboard_Text_Function reader);

    // The control's internals, for the library's own tests.
    Grid_Control& Control();

signals:
    void ChangeData();
    void AddLayerRequest(int InsertPoint);  // the host is asked to call AddLayer at InsertPoint
    void ChangeLayerSelect(int Layer, int PreviousLayer);
    void ClickFixedYS2(int Layer, int X, int Y, const QString& Value, float Top, float Left, float Width, float Height);
    void ChangeFixedYS();
    void ChangeFixedXS();
    void ChangeFixedUpperLeft();
    void ChangeLayer(bool LayerNameChange, bool LayerMove, bool LayerDelete);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<Grid_Control> d;
};
