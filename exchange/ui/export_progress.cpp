/*
 * Shows a caption and whole percentage in a label. Start keeps the maximum at 1 or more, since
 * Set_Value divides by it: 3 of 8 gives 37%.
 */
#include "exchange/ui/export_progress.h"

#include <QLabel>

#include "common/ui/form_builder.h"

void Export_Progress::Start(const std::string& caption, int64_t maximum) {
    caption_ = Qs(caption);
    maximum_ = maximum > 0 ? maximum : 1;
    Set_Value(0);
}

void Export_Progress::Set_Value(int64_t value) {
    label_->setText(caption_ + QString(" %1%").arg(int(100 * value / maximum_)));
    label_->repaint();
}

void Export_Progress::Set_Visible(bool visible) { label_->setVisible(visible); }
