// The world range window frmSRTMRange ("SRTM範囲指定"): a small world map
// from worldmesh.dat on which the user drags a range of one-degree cells,
// or types its corners; OK hands the range back.
#pragma once

#include <array>
#include <string>

#include "elevation/maps/world_index.h"
#include "elevation/ui/index_map_form.h"

class QGroupBox;
class QLabel;

// The world outline file worldmesh.dat.
std::string World_Index_File_Path();

class frmSRTMRange : public Index_Map_Form {
    Q_OBJECT
public:
    explicit frmSRTMRange(const Style_Presets& styles, QWidget* parent = nullptr);

    // Reads the index file (World_Index_File_Path when empty) and takes the
    // caller's range; false with the reason in `message`.
    bool Load(const std::string& index_file, const World_Range& range, std::string& message);
    const World_Range_Map& World() const { return world_; }
    // Whether the range is drawn translucent (else as red outlines).
    bool Translucent = true;

    QGroupBox* framRange = nullptr;
    std::array<QLabel*, 2> lblIdo{}, lblKedo{};
    std::array<QPushButton*, 2> cmdSet{};
    QLabel* lblPosition = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void Draw_Map(Draw_Canvas& dc) override;
    void Map_Down(QMouseEvent* e) override;
    void Map_Move(QMouseEvent* e) override;
    void Map_Up(QMouseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Show_Range_Text();
    bool decimal_ = false;
    World_Range_Map world_;
};

// Shows a fresh window on the range; after OK the range is the chosen one
// and true comes back; Cancel leaves it.
bool Show_World_Range(QWidget* owner, const Style_Presets& styles, World_Range& range,
                      const std::string& index_file = {});
