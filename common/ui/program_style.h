// The program's look: the platform's own style, with the few pictures of
// its own that the first windows show (the frame of a group box, the
// extension button of a menu bar) read as the PNG files they are.
//
// Qt reads a style's picture by asking every image-format plug-in whether
// it reads the format, which loads all of them (and the libraries they
// need) the first time a window shows one: work the start would do for
// pictures no plug-in reads.  Read as PNG, the pictures load none; the
// plug-ins load when a file of the user's is first read.  What is drawn is
// the same, picture for picture.  Any other style, or a picture missing
// from Qt, is left to the style itself.
#pragma once

#include <QPixmap>
#include <QProxyStyle>

class QApplication;

class Program_Style : public QProxyStyle {
public:
    // Over `base` (taken over), or the platform's default style.
    explicit Program_Style(QStyle* base = nullptr);
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    bool Fusion() const;
    mutable QPixmap group_box_frame_;
    mutable bool group_box_frame_read_ = false;
    mutable QIcon menu_extension_;
    mutable bool menu_extension_read_ = false;
};

// Makes Program_Style, over the style the application chose, the
// application's style; once.
void Install_Program_Style(QApplication& app);
