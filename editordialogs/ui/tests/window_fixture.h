// What the window tests of the editor's dialogs share: a scripted clipboard
// installed for a test's lifetime and the lookup of a dialog's controls.
#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <memory>

#include "common/ui/testing/ui_testing.h"
#include "editordialogs/tests/dialog_fixture.h"
#include "editordialogs/ui/object_dialogs.h"

template <class T = QWidget> T* In(QDialog& d, const char* name) {
    T* w = Find<T>(&d, QString::fromUtf8(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

struct Scripted_Clip {
    Scripted_Clipboard* Clip;
    Scripted_Clip() {
        auto c = std::make_unique<Scripted_Clipboard>();
        Clip = c.get();
        Install_Dialog_Clipboard(std::move(c));
    }
    ~Scripted_Clip() { Install_Dialog_Clipboard(nullptr); }
};
