// The map join window frmMapCombine: two map files loaded side by side,
// one or two pairs of reference points marked on them, and map 2 moved,
// scaled and turned onto map 1 and merged with it.  The window works on
// its own copies of the two files, so the editor's map changes only when
// the join is done (Joined_Map); closing it otherwise leaves the editor's
// map as it was.  "結合" and "終了" only hide it.
#pragma once

#include <QDialog>
#include <QImage>
#include <array>
#include <string>

#include "draw/draw_context.h"
#include "mapdata/map_buffer.h"
#include "styles/style_presets.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class Combine_Picture;

// A reference point of one map.
struct Combine_Point {
    float X = 0;
    float Y = 0;
    bool Set = false;
};

class frmMapCombine : public QDialog {
public:
    // Maps are read from `folder`, old line styles converted with `styles`.
    frmMapCombine(const std::string& folder, const Style_Presets& styles, QWidget* parent = nullptr);

    QGroupBox* framMapCombine[2];
    QPushButton* FileSelect[2];
    QLabel* lblFile[2];
    Combine_Picture* picMap[2];
    QPushButton* cmdVScroll[12];
    QPushButton* cmdHScroll[12];
    QPushButton* cmdPrintAll[2];
    QPushButton* cmdApoint;
    QPushButton* cmdBpoint;
    QPushButton* cmdLarge;
    QPushButton* cmdSmall;
    QGroupBox* Frame2;
    QRadioButton* optPointMode[2];
    QCheckBox* chkSameName;
    QCheckBox* chkSupportLine;
    QPushButton* cmdCombine;
    QPushButton* cmdCancel;
    QPushButton* Command1;

    // Map point and picture pixel of view i.
    long MapX(float x, int i) const;
    long MapY(float y, int i) const;
    double MapRX(double px, int i) const;
    double MapRY(double py, int i) const;

    // Loads a map file into view i; false (view as it was) when it cannot be read.
    bool Load_Map(int i, const std::string& path);
    bool Loaded(int i) const { return loaded_[size_t(i)]; }
    const Combine_Point& APoint(int i) const { return a_[size_t(i)]; }
    const Combine_Point& BPoint(int i) const { return b_[size_t(i)]; }
    int Pick_Mode() const { return pick_mode_; }
    const QImage& Picture(int i) const { return picture_[size_t(i)]; }
    // A press on view i at the pixel with the button (Qt::LeftButton, ...).
    void Map_Press(int i, QPoint pixel, Qt::MouseButton button);

    // The joined map after the window closed with OK.
    const Map_Data& Joined_Map() const { return joined_; }

    void cmdCombine_Click();

protected:
    // The close box unloads the window: it is made afresh next time.
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    friend class Combine_Picture;
    void Draw_CombineMap(int i);
    void Draw_Mark(int i, const Combine_Point& p, bool b_point, bool erase);
    void Set_Pick_Mode(int mode);
    void optPointMode_Click(int index);

    std::string folder_;
    const Style_Presets& styles_;
    MapData_Buffer buffer_;
    Map_Data joined_;
    std::array<Draw_Context, 2> ctx_;
    std::array<QImage, 2> picture_;
    std::array<bool, 2> loaded_{false, false};
    std::array<Combine_Point, 2> a_, b_;
    int pick_mode_ = 0;
};
