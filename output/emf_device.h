// An enhanced metafile (EMF) as a Qt paint device, written through libEMF:
// what a QPainter draws on it becomes GDI records (pens, solid brushes,
// polygons and polylines, text with its font, bitmaps), so the file or the
// clipboard bytes open in office programs as a vector picture.
//
// The picture is the output window's canvas: its frame is the canvas's
// physical size on the screen in 0.01 mm, and its logical coordinates carry
// 100 units per canvas pixel (anisotropic mapping), so the device is
// 100 x width by 100 x height units large.
//
// What GDI records of libEMF cannot carry is approximated:
//  - clipping: the device has none; the drawing engine cuts geometry to
//    its clip before it arrives (as for the SVG generator);
//  - pens are at least one canvas pixel (100 units) wide, as lines are on
//    the canvas (players draw thinner ones at widths of their own choice);
//  - bitmaps: libEMF writes none, so the device writes their records
//    (EMR_STRETCHDIBITS, 24 bits) into the finished file itself;
//  - translucency: pen, brush and text colours lose their alpha, and
//    pictures are blended onto white before they are written;
//  - brushes other than solid ones are written in their colour;
//  - pictures drawn turned are written as the upright bitmap of their
//    bounding box.
#pragma once

#include <QByteArray>
#include <QPaintDevice>
#include <cstdint>
#include <memory>
#include <string>

class Emf_Paint_Engine;

class Emf_Device : public QPaintDevice {
public:
    // canvas_width x canvas_height canvas pixels on a screen of screen_dpi
    // logical dots per inch (the frame's size).
    Emf_Device(int32_t canvas_width, int32_t canvas_height, double screen_dpi);
    ~Emf_Device() override;
    Emf_Device(const Emf_Device&) = delete;
    Emf_Device& operator=(const Emf_Device&) = delete;

    QPaintEngine* paintEngine() const override;

    // The frame (0.01 mm) and the logical size.
    int32_t Frame_Width() const { return frame_w_; }
    int32_t Frame_Height() const { return frame_h_; }
    int32_t Logical_Width() const { return 100 * canvas_w_; }
    int32_t Logical_Height() const { return 100 * canvas_h_; }

    // After the painter has ended: the whole metafile, or empty with the
    // reason in Error().
    const QByteArray& Bytes() const { return bytes_; }
    const std::string& Error() const { return error_; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    friend class Emf_Paint_Engine;
    int32_t canvas_w_, canvas_h_;
    int32_t frame_w_, frame_h_;
    double dpi_;
    QByteArray bytes_;
    std::string error_;
    std::unique_ptr<Emf_Paint_Engine> engine_;
};

// The frame of a canvas of `pixels` on a screen of `dpi`: 0.01 mm, rounded.
int32_t Emf_Frame_Units(int32_t pixels, double dpi);
