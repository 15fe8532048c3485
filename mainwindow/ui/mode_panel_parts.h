// What the pages of the single-item mode panel share: the rows of the
// class list, captions, option groups, and samples and colours shown on
// buttons.
#pragma once

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QImage;
class QPushButton;
class QRadioButton;
class QWidget;

namespace solo_panel {

inline constexpr int Row_Twips = 360;
// How much wider than the 5220 twips of its design the panel is: room for
// the longest caption of the class page's mode frames,
// "ペイントモードの色を内部色に設定", in the IPA fonts.  Every page's
// full-width frames and the controls on their right take it.
inline constexpr double Extra_Width = 720;
inline constexpr int Visible_Rows = 10;
// The drag of a category name box carries its row.
inline constexpr const char* Category_Row_Format = "application/x-zorvela-category-row";

QString U(const std::string& s);
QString U8(const char* s);
QColor Rgb(int32_t c);
// An option button of the group, with its id.
QRadioButton* Radio(QWidget* parent, QButtonGroup* g, const QString& name, const char* caption, int id, double x,
                    double y, double w);
// Unchecks every button of an exclusive group.
void Clear_Group(const std::vector<QRadioButton*>& buttons);
template <size_t N> void Clear_Group(const std::array<QRadioButton*, N>& a) {
    Clear_Group(std::vector<QRadioButton*>(a.begin(), a.end()));
}
// A sample drawn into a button's face.
void Show_Sample(QPushButton* b, const std::function<void(QImage&)>& draw);
void Set_Back_Color(QWidget* w, int32_t c);
// The mark of the paint box being set: a light grey circle drawn with the
// exclusive-or pen over the box's colour, a third of its height in radius.
void Mark_Paint_Box(QPushButton* b, int32_t colour);

}  // namespace solo_panel
