// The progress label of the geometry input dialogs: a caption beside a bar.
// Each step lets the window repaint; with `user_input` clicks get through
// too (a Cancel button that stops the run).
#pragma once

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>

#include "common/text_file.h"

class Bar_Progress : public ProgressLabel {
public:
    Bar_Progress(QLabel* caption, QProgressBar* bar, bool user_input)
        : caption_(caption), bar_(bar), flags_(user_input ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents) {}
    void Start(const std::string& caption, int64_t maximum) override {
        caption_->setText(QString::fromStdString(caption));
        bar_->setRange(0, int(std::clamp<int64_t>(maximum, 1, 1 << 30)));
        bar_->setValue(0);
        QApplication::processEvents(flags_);
    }
    void Set_Value(int64_t value) override {
        bar_->setValue(int(std::min<int64_t>(value, bar_->maximum())));
        QApplication::processEvents(flags_);
    }
    void Set_Visible(bool visible) override {
        caption_->setVisible(visible);
        bar_->setVisible(visible);
    }

private:
    QLabel* caption_;
    QProgressBar* bar_;
    QEventLoop::ProcessEventsFlags flags_;
};
