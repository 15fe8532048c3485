// Building forms: every control is made by name and caption at its design
// place in twips (placed through Place_Twips, so scaled by the screen's
// logical dpi), control arrays are named "name[i]", and frames (group boxes)
// group the controls made inside them.  Whole forms can be laid out from
// tables of rows.
#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/ui/placement.h"

// "name[i]" for element i of a control array.
QString Indexed(const char* name, int i);
QString Qs(const std::string& text);
std::string Ss(const QString& text);

// A form (a dialog or panel window) named and captioned, of a fixed design
// size in twips.
void Set_Form(QWidget* form, const QString& name, const QString& caption, double width, double height);

// A control of type W made inside the parent, named (an empty name leaves
// it unnamed), captioned (a button's or label's text, a frame's title; a
// null caption sets none) and placed in twips.
template <typename W> W* Put(QWidget* parent, const QString& name, const QString& caption, double left, double top,
                             double width, double height = 330) {
    auto* c = new W(parent);
    if (!name.isEmpty()) c->setObjectName(name);
    if (!caption.isNull()) {
        if constexpr (requires { c->setTitle(caption); })
            c->setTitle(caption);
        else if constexpr (requires { c->setText(caption); })
            c->setText(caption);
    }
    Place_Twips(c, left, top, width, height);
    return c;
}
template <typename W> W* Put(QWidget* parent, const QString& name, const char* caption, double left, double top,
                             double width, double height = 330) {
    return Put<W>(parent, name, caption ? QString::fromUtf8(caption) : QString(), left, top, width, height);
}

// A push button that Enter does not press unless it has the focus.
QPushButton* Put_Button(QWidget* parent, const QString& name, const char* caption, double left, double top,
                        double width, double height);
// A drop-down list of the items; an editable one keeps what is typed as
// typed (no completion, no new entries).
QComboBox* Put_Combo(QWidget* parent, const QString& name, bool editable, const std::vector<std::string>& items,
                     double left, double top, double width, double height);
// Selects the entry with the text, else shows the text in an editable box.
void Set_Combo_Text(QComboBox* combo, const std::string& text);

// One row of a form table: where the control made is kept (may be null),
// its name, caption and design place in twips.
template <typename W> struct Form_Row {
    W** Control;
    const char* Name;
    const char* Caption;
    double Left, Top, Width, Height = 330;
};

// The controls of the table made inside the parent, in order.
template <typename W> void Put_Rows(QWidget* parent, std::initializer_list<Form_Row<W>> rows) {
    for (const Form_Row<W>& r : rows) {
        W* c =
            Put<W>(parent, r.Name ? QString::fromUtf8(r.Name) : QString(), r.Caption, r.Left, r.Top, r.Width, r.Height);
        if (r.Control) *r.Control = c;
    }
}

// A control array: element i (from 0) named "name[i]", with the i-th
// caption (none past the list's end), placed at left + i * step_x,
// top + i * step_y.
template <typename W, typename Array>
void Put_Array(Array& controls, QWidget* parent, const char* name, std::initializer_list<const char*> captions,
               double left, double top, double width, double height, double step_x, double step_y) {
    int i = 0;
    for (auto& slot : controls) {
        const char* caption = size_t(i) < captions.size() ? captions.begin()[i] : nullptr;
        slot = Put<W>(parent, Indexed(name, i), caption, left + i * step_x, top + i * step_y, width, height);
        ++i;
    }
}
