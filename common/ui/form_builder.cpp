/*
 * Converts texts between UTF-8 strings and Qt's, and makes or sets up the form parts that need
 * more than the Put template gives.
 */
#include "common/ui/form_builder.h"

QString Indexed(const char* name, int i) { return QString("%1[%2]").arg(name).arg(i); }
QString Qs(const std::string& text) { return QString::fromStdString(text); }
std::string Ss(const QString& text) { return text.toStdString(); }

void Set_Form(QWidget* form, const QString& name, const QString& caption, double width, double height) {
    form->setObjectName(name);
    form->setWindowTitle(caption);
    Size_Twips(form, width, height);
    // The size just set from twips is frozen in pixels, so Size_Twips has to come first.
    form->setFixedSize(form->size());
}

QPushButton* Put_Button(QWidget* parent, const QString& name, const char* caption, double left, double top,
                        double width, double height) {
    auto* b = Put<QPushButton>(parent, name, caption, left, top, width, height);
    b->setAutoDefault(false);
    return b;
}

QComboBox* Put_Combo(QWidget* parent, const QString& name, bool editable, const std::vector<std::string>& items,
                     double left, double top, double width, double height) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    c->setInsertPolicy(QComboBox::NoInsert);
    if (editable) c->setCompleter(nullptr);  // a typed "0" stays 0, not a list entry
    for (const std::string& s : items) c->addItem(Qs(s));
    Place_Twips(c, left, top, width, height);
    return c;
}

// The match is exact and case-sensitive. A text not in the list leaves a fixed list on its earlier
// entry; an editable box shows the text while its current index still points to the earlier entry,
// so read the text there, not the index.
void Set_Combo_Text(QComboBox* combo, const std::string& text) {
    const int i = combo->findText(Qs(text));
    if (i >= 0) combo->setCurrentIndex(i);
    if (combo->isEditable()) combo->setEditText(Qs(text));
}
