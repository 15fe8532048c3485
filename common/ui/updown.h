// A spin button beside a text box: it shows the box's number and changes it
// between a lower and an upper limit, by its arrows and by the arrow keys in
// the box.  The owner's change handler of the box ignores changes while the
// box's "Tag" property is not empty; it is "Create" while the number is
// first written.
#pragma once

#include <QPointer>
#include <QSpinBox>
#include <cstdint>

class QLineEdit;

class clsUpdown {
public:
    clsUpdown() = default;
    ~clsUpdown();
    clsUpdown(const clsUpdown&) = delete;
    clsUpdown& operator=(const clsUpdown&) = delete;

    // Creates the button at the right edge of the box, 15 pixels wide, one
    // pixel inside its top and bottom.  Once per instance.
    void Create(QLineEdit* objTextBox, int32_t Max, int32_t Min, int32_t Value);

    QSpinBox* Control() const { return spin_; }

private:
    QPointer<QSpinBox> spin_;  // owned by the box's container
};
