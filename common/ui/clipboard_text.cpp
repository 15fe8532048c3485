#include "common/ui/clipboard_text.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QStringList>

#include "common/text_file.h"
#include "common/ui/message_box.h"
#include "nwGrid/ui/nw_grid.h"

bool Offered_Text(const QMimeData* data, std::string& text, std::string& error) {
    text.clear();
    error.clear();
    if (!data) return true;
    // The first plain-text offer, in the order given, with its character set.
    for (const QString& format : data->formats()) {
        if (!format.startsWith(QLatin1String("text/plain"), Qt::CaseInsensitive)) continue;
        std::string charset;
        for (const QString& part : format.split(QLatin1Char(';')).mid(1)) {
            const QString p = part.trimmed();
            if (p.startsWith(QLatin1String("charset="), Qt::CaseInsensitive)) charset = p.mid(8).toStdString();
        }
        const QByteArray bytes = data->data(format);
        return Decode_Clipboard_Bytes(charset, std::string_view(bytes.constData(), std::size_t(bytes.size())), text,
                                      &error);
    }
    text = data->text().toStdString();
    return true;
}

bool Clipboard_Text(std::string& text, std::string& error) {
    return Offered_Text(QApplication::clipboard()->mimeData(), text, error);
}

std::string Clipboard_Text_Or_Say() {
    std::string text, error;
    if (Clipboard_Text(text, error)) return text;
    Error_Message(error);
    return {};
}

void Install_Grid_Clipboard_Text() {
    nwGrid::Set_Clipboard_Text([] { return QString::fromStdString(Clipboard_Text_Or_Say()); });
}
