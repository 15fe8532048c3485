/*
 * Reads clipboard data into UTF-8 text in layers: Offered_Text picks and decodes the offer,
 * Clipboard_Text applies it to the system clipboard, and the remaining functions decide whether
 * the user is asked and told. A failed read without a message means that the user stopped, and
 * that difference is carried by the error text alone.
 */
#include "common/ui/clipboard_text.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QStringList>

#include "common/text_file.h"
#include "common/ui/code_page_box.h"
#include "common/ui/message_box.h"
#include "nwGrid/ui/nw_grid.h"

bool Offered_Text(const QMimeData* data, std::string& text, std::string& error, const Code_Page_Question& ask) {
    text.clear();
    error.clear();
    if (!data) return true;
    // The first plain-text offer, in the order given, with its character set.
    for (const QString& format : data->formats()) {
        if (!format.startsWith(QLatin1String("text/plain"), Qt::CaseInsensitive)) continue;
        std::string charset;
        // The first part is the type itself and is skipped; "text/plain; charset=utf-8" leaves
        // "utf-8" once the 8 characters of "charset=" are cut off.
        for (const QString& part : format.split(QLatin1Char(';')).mid(1)) {
            const QString p = part.trimmed();
            if (p.startsWith(QLatin1String("charset="), Qt::CaseInsensitive)) charset = p.mid(8).toStdString();
        }
        const QByteArray bytes = data->data(format);
        bool stopped = false;
        if (Decode_Clipboard_Bytes(charset, std::string_view(bytes.constData(), std::size_t(bytes.size())), text,
                                   &error, ask, &stopped))
            return true;
        text.clear();
        return false;
    }
    // Reached only when no format starts with text/plain, since the loop returns at the first that
    // does, readable or not.
    text = data->text().toStdString();
    return true;
}

bool Clipboard_Text(std::string& text, std::string& error, const Code_Page_Question& ask) {
    return Offered_Text(QApplication::clipboard()->mimeData(), text, error, ask);
}

std::optional<std::string> Clipboard_Text_Or_Say() {
    std::string text, error;
    if (Clipboard_Text(text, error, Ask_Code_Page_By_Box)) return text;
    if (!error.empty()) Error_Message(error);  // empty: the user stopped at the question
    return std::nullopt;
}

std::optional<std::string> System_Clipboard_Text(bool ask) {
    if (ask) return Clipboard_Text_Or_Say();
    std::string text, error;
    // The result can be ignored because a failed read leaves the text empty.
    Clipboard_Text(text, error, {});
    return text;
}

void Install_Grid_Clipboard_Text() {
    nwGrid::Set_Clipboard_Text([] { return QString::fromStdString(Clipboard_Text_Or_Say().value_or("")); });
}
