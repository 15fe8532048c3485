/*
 * Redraws the map into a vector device in memory and writes finished bytes to disk.
 * Draw_Map_Metafile prepares the EMF or SVG device and lets Draw_Output_Map choose between series
 * and plain drawing; its bytes go back to the caller and are not saved here. Save_BMP encodes the
 * canvas and ends in Write_Output_File, which serves any ready byte array.
 */
#include "output/metafile_output.h"

#include <QBuffer>
#include <QImageWriter>
#include <cmath>
#include <memory>

#include "common/file_util.h"
#include "draw/series_step.h"
#include "draw/view_transform.h"
#include "common/program_module.h"
#include "output/emf_device.h"
#include "output/metafile_module.h"

const Metafile_Functions* Metafile_Module() {
    return Program_Module_Table<Metafile_Functions>(ZV_METAFILE_MODULE_NAME, ZV_METAFILE_MODULE_TABLE,
                                                    Metafile_Module_Version);
}

Map_Draw_Result Draw_Output_Map(Draw_Context& ctx, const Map_Draw_Target& target, Map_Draw_Data& data,
                                Map_Draw_Record& record, Map_Accessory_Drawer& drawer, Draw_Progress* progress,
                                Attribute_Data* series_data, const Print_Window_Position* window) {
    // Series drawing needs writable attribute data, and it is used only when series_data is the
    // very object that `data` refers to; a separate copy falls through to Draw_Map.
    if (series_data && &data.Attr == series_data && series_data->Data_Info.Total_Mode == Total_Display::Series)
        return Series_Mapping(ctx, target, *series_data, data, record, drawer, progress, window);
    return Draw_Map(ctx, target, data, record, drawer, progress);
}

Metafile_Output Draw_Map_Metafile(Metafile_Kind kind, Draw_Context& ctx, Map_Draw_Data& data,
                                  const Map_Draw_Record& record, Map_Accessory_Drawer& drawer, int32_t canvas_width,
                                  int32_t canvas_height, double screen_dpi, Draw_Progress* progress,
                                  Attribute_Data* series_data) {
    Metafile_Output out;
    if (canvas_width <= 0 || canvas_height <= 0) {
        out.Error = "地図画面の大きさが0のため、メタファイルを作成できません。";
        return out;
    }
    const Screen_View kept = ctx.Map_View;
    // Drawing writes into a record, so it gets a copy and the caller's hit testing data stay those
    // of the screen.
    Map_Draw_Record scratch = record;
    Map_Draw_Target target;
    target.Kind = Map_Target::Metafile;
    target.Canvas_Width = canvas_width;
    target.Canvas_Height = canvas_height;
    if (kind == Metafile_Kind::EMF) {
        Emf_Device emf(canvas_width, canvas_height, screen_dpi);
        target.Device = &emf;
        out.Draw = Draw_Output_Map(ctx, target, data, scratch, drawer, progress, series_data);
        out.Bytes = emf.Bytes();
        if (!emf.Error().empty()) out.Error = emf.Error();
    } else if (const Metafile_Functions* module = Metafile_Module()) {
        // The buffer is declared before the generator so that it is destroyed after it; the
        // generator writes through it into out.Bytes.
        QBuffer buffer(&out.Bytes);
        buffer.open(QIODevice::WriteOnly);
        // Size and resolution grow by the same factor: 800 x 600 pixels at 96 dpi become 80000 x
        // 60000 units at 9600 dpi, the same physical size. A dpi of zero or less counts as 96.
        const std::unique_ptr<QPaintDevice> svg(module->New_Svg_Generator(
            &buffer, canvas_width * 100, canvas_height * 100, Round_Long((screen_dpi > 0 ? screen_dpi : 96) * 100)));
        target.Device = svg.get();
        out.Draw = Draw_Output_Map(ctx, target, data, scratch, drawer, progress, series_data);
    } else {
        out.Error = kMetafile_Module_Missing;
    }
    // The view is put back before the result is judged, so a failed drawing restores it as well.
    ctx.Map_View = kept;
    // Bytes of a failed drawing are dropped. An error already set is kept; otherwise the first
    // drawing message explains the failure, or a general text if there is none.
    if (!out.Draw.Drawn) {
        out.Bytes.clear();
        if (out.Error.empty())
            out.Error =
                out.Draw.Messages.empty() ? "メタファイルに描画できませんでした。" : out.Draw.Messages[0].Caption;
    }
    return out;
}

bool Write_Output_File(const std::string& path, const QByteArray& bytes, std::string& error) {
    std::string reason;
    // The length is passed along with the pointer, so zero bytes within the data do not cut the
    // file short.
    if (!Replace_File(path, std::string_view(bytes.constData(), std::size_t(bytes.size())), &reason)) {
        error = "ファイル「" + path + "」に書き込めません。（" + reason + "）";
        return false;
    }
    return true;
}

bool Save_BMP(const QImage& canvas, const std::string& path, std::string& error) {
    if (canvas.isNull()) {
        error = "画像ファイル「" + path + "」に書き込む画像がありません。";
        return false;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "BMP");
    // The picture is encoded in memory first, so a failed encoding returns before the file at the
    // path is touched.
    if (!writer.write(canvas.convertToFormat(QImage::Format_RGB888))) {
        error = "画像ファイル「" + path + "」に書き込めません。（" + writer.errorString().toStdString() + "）";
        return false;
    }
    return Write_Output_File(path, bytes, error);
}
