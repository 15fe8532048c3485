/*
 * Ties a path box, its button and a radio button together, so that a path given either way also
 * selects its option.
 */
#include "common/ui/csv_file_box.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <string>

#include "common/ui/file_dialog.h"
#include "common/ui/form_builder.h"

void Connect_Csv_File_Box(QLineEdit* box, QPushButton* button, QRadioButton* file_option) {
    QObject::connect(box, &QLineEdit::textEdited, file_option, [file_option] { file_option->setChecked(true); });
    QObject::connect(button, &QPushButton::clicked, box, [box, file_option] {
        std::string path, name;
        if (!Open_File_Dialog(box->window(), "", "", "CSVファイル\t*.csv\t", path, name)) return;
        box->setText(Qs(path));
        // Needed here as well, because setText does not emit textEdited.
        file_option->setChecked(true);
    });
}
