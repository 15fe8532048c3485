// Small helpers the panels of several data and their dialogs build their
// controls with: a named child placed in twips, with its caption.
#pragma once

#include <QString>
#include <QWidget>
#include <string>

#include "common/ui/placement.h"

inline QString U8(const std::string& s) { return QString::fromStdString(s); }

inline QString Indexed(const char* name, int i) { return QString("%1[%2]").arg(name).arg(i); }

template <typename W>
W* Put(QWidget* parent, const QString& name, const char* caption, double x, double y, double w, double h = 330) {
    auto* c = new W(parent);
    c->setObjectName(name);
    if constexpr (requires { c->setText(QString()); })
        if (caption) c->setText(QString::fromUtf8(caption));
    Place_Twips(c, x, y, w, h);
    return c;
}
