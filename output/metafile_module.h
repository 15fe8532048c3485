// What passes between the metafile road (zv_output) and its module
// (output/metafile, libzv_metafile.so, over libEMF and Qt Svg), loaded at the
// first metafile through common/program_module.h: a start that writes none
// loads neither library.  libEMF's GDI functions, as a table of their
// addresses, and an SVG generator as a plain paint device.  Raise
// Metafile_Module_Version with any change here; a table of another version
// is not used.
#pragma once

// libEMF's own GDI declarations; they define min and max as macros.
#include <libEMF/emf.h>
#undef min
#undef max

class QIODevice;
class QPaintDevice;

inline constexpr int Metafile_Module_Version = 1;

struct Metafile_Functions {
    int Version;
    decltype(&::CreateEnhMetaFileWithFILEW) CreateEnhMetaFileWithFILEW;
    decltype(&::CloseEnhMetaFileWithFILE) CloseEnhMetaFileWithFILE;
    decltype(&::DeleteEnhMetaFile) DeleteEnhMetaFile;
    decltype(&::GetDeviceCaps) GetDeviceCaps;
    decltype(&::SetMapMode) SetMapMode;
    decltype(&::SetWindowOrgEx) SetWindowOrgEx;
    decltype(&::SetWindowExtEx) SetWindowExtEx;
    decltype(&::SetViewportOrgEx) SetViewportOrgEx;
    decltype(&::SetViewportExtEx) SetViewportExtEx;
    decltype(&::SetBkMode) SetBkMode;
    decltype(&::SetTextAlign) SetTextAlign;
    decltype(&::SetTextColor) SetTextColor;
    decltype(&::SetMiterLimit) SetMiterLimit;
    decltype(&::SetPolyFillMode) SetPolyFillMode;
    decltype(&::SetPixel) SetPixel;
    decltype(&::SelectObject) SelectObject;
    decltype(&::DeleteObject) DeleteObject;
    decltype(&::GetStockObject) GetStockObject;
    decltype(&::ExtCreatePen) ExtCreatePen;
    decltype(&::CreateBrushIndirect) CreateBrushIndirect;
    decltype(&::CreateFontIndirectW) CreateFontIndirectW;
    decltype(&::Polygon) Polygon;
    decltype(&::PolyPolygon) PolyPolygon;
    decltype(&::Polyline) Polyline;
    decltype(&::Ellipse) Ellipse;
    decltype(&::ExtTextOutW) ExtTextOutW;
    // A new SVG generator writing to `out`: width x height units, that view
    // box, `resolution` dots per inch.  Deleted by the caller.
    QPaintDevice* (*New_Svg_Generator)(QIODevice* out, int width, int height, int resolution);
};

// What a metafile's writing says when the module cannot be loaded.
inline constexpr const char* kMetafile_Module_Missing =
    "メタファイルを作成できません（メタファイルの部品を読み込めません）。";

// The module's one export, the table.
#define ZV_METAFILE_MODULE_TABLE "zv_metafile_functions"

// The table, loaded at the first call; null when the module cannot be
// loaded or is of another version.  Thread-safe.
const Metafile_Functions* Metafile_Module();
