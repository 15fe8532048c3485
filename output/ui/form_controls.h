// Controls of the output window's dialogs, made by name and caption at a
// place in twips.
#pragma once

#include <QGroupBox>
#include <QPushButton>

#include "common/ui/placement.h"

inline QPushButton* Form_Button(QWidget* parent, const QString& name, const char* caption, double l, double t, double w,
                                double h) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    Place_Twips(b, l, t, w, h);
    return b;
}

inline QGroupBox* Form_Frame(QWidget* parent, const QString& name, const char* caption, double l, double t, double w,
                             double h) {
    auto* g = new QGroupBox(QString::fromUtf8(caption), parent);
    g->setObjectName(name);
    Place_Twips(g, l, t, w, h);
    return g;
}
