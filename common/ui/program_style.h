// The program's look: the platform's own style, with the few pictures of
// its own that the first windows show (the frame of a group box, the
// extension button of a menu bar) read as the PNG files they are, and two
// frames drawn the way the raster engine draws fastest.
//
// Qt reads a style's picture by asking every image-format plug-in whether
// it reads the format, which loads all of them (and the libraries they
// need) the first time a window shows one: work the start would do for
// pictures no plug-in reads.  Read as PNG, the pictures load none; the
// plug-ins load when a file of the user's is first read.  What is drawn is
// the same, picture for picture.  Any other style, or a picture missing
// from Qt, is left to the style itself.
//
// Qt's raster engine hands a translucent blend of 96 spans or more (one
// per pixel row of a tall line or a stretched picture) to its thread pool
// and waits for it: a tall tab widget frame or group box then costs about
// ten times what one pass on the windows' thread does, more while the
// pool's threads start, at every paint.  On a raster image at whole
// pixels, the Fusion style's tab widget frame is drawn with its
// translucent inner line already blended with the frame's own fill beneath
// it (an opaque line), and the group box's picture a band of fewer rows at
// a time: the same pixels, all on the windows' thread.  Elsewhere (a
// printer, a scaled or antialiased painter) the style draws them itself.
#pragma once

#include <QPixmap>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <vector>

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
    void Read_Group_Box_Frame() const;
    // Fusion's tab widget frame drawn as above; false where it is not.
    bool Draw_Tab_Frame(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    // The group box's picture over `target` in bands of a few rows; false
    // where its stretched parts are not uniform, the box is below its
    // margins or the painter does not draw at whole pixels.
    bool Draw_Group_Box_Frame(QPainter* painter, const QRect& target) const;

    // The colours of Fusion's tab widget frame, as it draws them for a
    // palette, state and shape; Inner is its translucent line over Fill.
    struct Tab_Frame_Colours {
        qint64 Palette_Key = 0;
        QStyle::State State = QStyle::State_None;
        bool South = false;
        bool Valid = false;
        QRgb Fill = 0, Outline = 0, Inner = 0, Shadow = 0;
    };
    const Tab_Frame_Colours& Tab_Frame_Colours_For(const QStyleOptionTabWidgetFrame& option, bool south,
                                                   const QWidget* widget) const;

    mutable QPixmap group_box_frame_;
    mutable bool group_box_uniform_ = false;
    mutable bool group_box_frame_read_ = false;
    mutable std::vector<Tab_Frame_Colours> tab_frame_colours_;
    mutable QIcon menu_extension_;
    mutable bool menu_extension_read_ = false;
};

// Makes Program_Style, over the style the application chose, the
// application's style; once.
void Install_Program_Style(QApplication& app);
