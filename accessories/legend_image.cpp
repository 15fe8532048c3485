/*
 * Unpacks the first legend's stored place and recorded size for the overload that makes the image.
 */
#include "accessories/legend_image.h"

Image_Result Save_Legend_PNG(const Draw_Context& c, const QImage& canvas, const Accessory_Setting& style,
                             const std::vector<Legend_Setting>& legends, const std::vector<Point_Data>& positions,
                             const std::string& path, double& width, double& height, std::string* png) {
    const Point_Data at = positions.empty() ? Point_Data{} : positions[0];
    // Finish_Legend stores these divided by View_Scale: 300 pixels at scale 2 gives 150.
    const float w = legends.empty() ? 0 : legends[0].Box_Width;
    const float h = legends.empty() ? 0 : legends[0].Box_Height;
    // With Acc_Base -1 the place is fractions of the visible rectangle, otherwise a map point.
    return Save_Legend_PNG(c, canvas, at.X, at.Y, style.Acc_Base == -1, w, h, path, width, height, png);
}
