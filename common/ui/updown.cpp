/*
 * Puts a spin box showing only its arrows at the right edge of a line edit and keeps the two
 * numbers in step. Create wires both directions: a step writes the box's text, and a typed number
 * sets the spin box silently. While the spin box exists, another Create does nothing.
 */
#include "common/ui/updown.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// Arrow keys in the box step the button.
class Arrow_Keys : public QObject {
public:
    Arrow_Keys(QSpinBox* spin, QObject* parent) : QObject(parent), spin_(spin) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Up)
            spin_->stepUp();
        else if (key == Qt::Key_Down)
            spin_->stepDown();
        else
            return false;
        // The key is used up here, so the line edit does not handle it as well.
        return true;
    }

private:
    QSpinBox* spin_;
};

}  // namespace

clsUpdown::~clsUpdown() { delete spin_.data(); }

void clsUpdown::Create(QLineEdit* box, int32_t Max, int32_t Min, int32_t Value) {
    if (spin_ || !box) return;
    box->setProperty("Tag", QStringLiteral("Create"));
    spin_ = new QSpinBox(box->parentWidget());
    spin_->setObjectName(box->objectName() + "_updown");
    // The range must come before setValue, which clamps to it: under QSpinBox's default 0 to 99, a
    // Value of 500 would become 99.
    spin_->setRange(Min, Max);
    spin_->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    spin_->setFocusPolicy(Qt::NoFocus);
    spin_->setValue(Value);
    box->setText(QString::number(Value));
    QObject::connect(spin_, &QSpinBox::valueChanged, box, [box](int v) { box->setText(QString::number(v)); });
    QSpinBox* spin = spin_;
    QObject::connect(box, &QLineEdit::textEdited, spin, [spin](const QString& t) {
        bool ok = false;
        const int v = t.toInt(&ok);
        if (ok) {
            // Without the block, valueChanged would rewrite the text during typing, turning "007"
            // into "7".
            const QSignalBlocker block(spin);
            spin->setValue(v);
        }
    });
    box->installEventFilter(new Arrow_Keys(spin_, spin_));
    const QRect g = box->geometry();
    spin_->setGeometry(g.x() + g.width(), g.top() + 1, 15, g.height() - 2);
    // Only the arrows show: the spin box's own text is hidden.
    spin_->setStyleSheet("QSpinBox { color: transparent; background: transparent; border: none; }");
    box->stackUnder(spin_);
    spin_->show();
    box->setProperty("Tag", QString());
}
