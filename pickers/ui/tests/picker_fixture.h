// What the pickers' window tests share: the application under the offscreen
// platform, the style defaults with the installed Japanese face, the mark
// shapes of the bundled table, and records compared through their file
// images.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <string>

#include "common/binary_io.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/testing/ui_testing.h"
#include "draw/draw_context.h"
#include "mainwindow/startup_tables.h"
#include "pickers/ui/picker_widgets.h"
#include "styles/edit_records.h"
#include "styles/style_codec.h"
#include "styles/style_presets.h"

inline const std::string Shots = std::string(ZV_TEST_DIR) + "/screenshots/";

inline void Picker_Setup() {
    Test_App();
    static bool done = false;
    if (done) return;
    done = true;
    Init_Style_Defaults("IPAGothic");
    Current_Draw_Context.Draw_Base_Font = "IPAGothic";
    // A map whose extent of 1000 units fits 500 pixels: percentages of the
    // base size become 5 sample pixels per percent.
    Current_Draw_Context.Base_Size = 1000;
    Current_Draw_Context.Map_View.Sample_Scale = 0.5f;
    Mark_Shape_File shapes;
    Read_MarkShape_File(std::string(ZV_SOURCE_DIR) + "/data/MarkShape.csv", shapes);
    Install_Mark_Shapes(shapes, Current_Draw_Context);
    Mark_Shape_Names = shapes.Mark_Shape_Name;
}

class PickerTest : public ::testing::Test {
protected:
    void SetUp() override { Picker_Setup(); }
};

template <class Record, class Write> std::string Image_Of(const Record& r, Write write) {
    Binary_Writer w;
    write(w, r, "x");
    return w.Take_Bytes();
}
inline std::string Bytes(const Line_Pattern& p) { return Image_Of(p, Write_Line_Pattern); }
inline std::string Bytes(const Tile_Pattern& t) { return Image_Of(t, Write_Tile_Pattern); }
inline std::string Bytes(const Font_Info& f) { return Image_Of(f, Write_Font_Info); }
inline std::string Bytes(const Mark_Info& m) { return Image_Of(m, Write_Mark_Info); }

inline std::string Text(QWidget* w) {
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText().toStdString();
    return w->property("text").toString().toStdString();
}

// Chooses the combo box entry of that text as a user does (activated).
inline void Choose(QComboBox* c, const QString& text) {
    const int i = c->findText(text);
    EXPECT_GE(i, 0) << text.toStdString();
    c->setCurrentIndex(i);
    emit c->activated(i);
    Process_Events();
}

// Replaces a box's text and leaves it, as typing and tabbing away do.
inline void Type_And_Leave(QWidget* w, const QString& text) {
    QLineEdit* e = qobject_cast<QLineEdit*>(w);
    if (auto* c = qobject_cast<QComboBox*>(w)) e = c->lineEdit();
    ASSERT_NE(e, nullptr);
    Focus(e);
    e->clear();
    Type(e, text);
    e->clearFocus();
    Process_Events();
}

// An option button or check box pressed (a click on its caption).
inline void Press(QAbstractButton* b) {
    ASSERT_NE(b, nullptr);
    b->click();
    Process_Events();
}

// The mouse moved over a control (sent straight to it).
inline void Hover(QWidget* w) {
    const QPointF p(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    Process_Events();
}

inline void Shot(QWidget* w, const char* name) {
    std::string why;
    EXPECT_TRUE(Compare_Screenshot(w, Shots + name, why)) << why;
}

// The colour of a sample box's image at its centre.
inline int32_t Centre_Colour(const Sample_Box* b) {
    const QImage& img = b->Image();
    const QRgb c = img.pixel(img.width() / 2, img.height() / 2);
    return qRed(c) + 256 * qGreen(c) + 65536 * qBlue(c);
}
