// The progress of an import or export shown in a label of its dialog: the
// caption and how far the work has come.
#pragma once

#include <QString>

#include "common/text_file.h"

class QLabel;

class Export_Progress : public ::ProgressLabel {
public:
    explicit Export_Progress(QLabel* label) : label_(label) {}
    void Start(const std::string& caption, int64_t maximum) override;
    void Set_Value(int64_t value) override;
    void Set_Visible(bool visible) override;

private:
    QLabel* label_;
    QString caption_;
    int64_t maximum_ = 1;
};
