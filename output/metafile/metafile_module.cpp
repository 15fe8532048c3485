// The metafile module (libzv_metafile.so): libEMF's functions and Qt Svg's
// generator for the metafile road, loaded at the first metafile (see
// output/metafile_module.h).
#include <QIODevice>
#include <QRect>
#include <QSize>
#include <QSvgGenerator>

#include "output/metafile_module.h"

namespace {

QPaintDevice* New_Svg_Generator(QIODevice* out, int width, int height, int resolution) {
    auto* svg = new QSvgGenerator;
    // The generator does not own `out`, which must be open for writing and outlive the painting.
    svg->setOutputDevice(out);
    svg->setSize(QSize(width, height));
    // With the view box equal to the size, one painter unit is one SVG unit.
    svg->setViewBox(QRect(0, 0, width, height));
    svg->setResolution(resolution);
    return svg;
}

}  // namespace

// C linkage keeps the symbol name plain, so it can be found by the string in
// ZV_METAFILE_MODULE_TABLE. The entries are positional and must follow the field order: Polygon
// and Polyline share a signature, so swapping them would still compile.
extern "C" __attribute__((visibility("default"))) const Metafile_Functions zv_metafile_functions = {
    Metafile_Module_Version,
    &::CreateEnhMetaFileWithFILEW,
    &::CloseEnhMetaFileWithFILE,
    &::DeleteEnhMetaFile,
    &::GetDeviceCaps,
    &::SetMapMode,
    &::SetWindowOrgEx,
    &::SetWindowExtEx,
    &::SetViewportOrgEx,
    &::SetViewportExtEx,
    &::SetBkMode,
    &::SetTextAlign,
    &::SetTextColor,
    &::SetMiterLimit,
    &::SetPolyFillMode,
    &::SetPixel,
    &::SelectObject,
    &::DeleteObject,
    &::GetStockObject,
    &::ExtCreatePen,
    &::CreateBrushIndirect,
    &::CreateFontIndirectW,
    &::Polygon,
    &::PolyPolygon,
    &::Polyline,
    &::Ellipse,
    &::ExtTextOutW,
    &New_Svg_Generator,
};
