#include "elevation/ui/elevation_widgets.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ui/file_dialog.h"
#include "common/ui/form_builder.h"

Elevation_Folder_Box::Elevation_Folder_Box(const QString& caption, QWidget* parent) : QWidget(parent) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    caption_ = new QLabel(caption, this);
    v->addWidget(caption_);
    auto* h = new QHBoxLayout;
    Path = new QLineEdit(this);
    Path->setObjectName("txtFolder");
    Browse = new QPushButton("参照...", this);
    Browse->setObjectName("cmdFolder");
    Browse->setAutoDefault(false);
    h->addWidget(Path, 1);
    h->addWidget(Browse);
    v->addLayout(h);
    connect(Browse, &QPushButton::clicked, this, [this] {
        std::string chosen;
        if (Select_Folder_Dialog(window(), Folder(), Ss(caption_->text()), chosen)) Set_Folder(chosen);
    });
}

std::string Elevation_Folder_Box::Folder() const { return Ss(Path->text()); }
void Elevation_Folder_Box::Set_Folder(const std::string& folder) { Path->setText(Qs(folder)); }

Elevation_Progress_Label::Elevation_Progress_Label(QWidget* parent) : QWidget(parent) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(1);
    caption_ = new QLabel(this);
    bar_ = new QProgressBar(this);
    bar_->setTextVisible(false);
    bar_->setMaximumHeight(10);
    v->addWidget(caption_);
    v->addWidget(bar_);
    hide();
}

void Elevation_Progress_Label::Start(const std::string& caption, int64_t maximum) {
    caption_->setText(Qs(caption));
    bar_->setRange(0, int(std::max<int64_t>(maximum, 1)));
    bar_->setValue(0);
    QCoreApplication::processEvents();
}

void Elevation_Progress_Label::Set_Value(int64_t value) {
    bar_->setValue(int(value));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Elevation_Progress_Label::Set_Visible(bool visible) { setVisible(visible); }
QString Elevation_Progress_Label::Caption() const { return caption_->text(); }

Elevation_Folder_Box* Put_Folder_Box(QWidget* parent, const char* name, const char* caption, double left, double top,
                                  double width) {
    auto* box = new Elevation_Folder_Box(QString::fromUtf8(caption), parent);
    box->setObjectName(name);
    Place_Twips(box, left, top, width, 650);
    return box;
}

Elevation_Progress_Label* Put_Progress_Label(QWidget* parent, const char* name, double left, double top, double width) {
    auto* label = new Elevation_Progress_Label(parent);
    label->setObjectName(name);
    Place_Twips(label, left, top, width, 500);
    return label;
}
