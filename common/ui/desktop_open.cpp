/*
 * Hands help pages, folders and documents to the desktop through one gate, Open_Url, which uses
 * the installed opener or else Qt's. Help and documents pass Check_Open_Target first; Open_Folder
 * only tests that the folder exists. Show_Help fails silently, the other two with a message box.
 */
#include "common/ui/desktop_open.h"

#include <filesystem>

#include <QDesktopServices>
#include <QUrl>

#include "common/open_target.h"
#include "common/ui/message_box.h"

std::string Help_File_Path;

namespace {
Url_Opener& Opener() {
    static Url_Opener opener;
    return opener;
}

bool Open_Url(const QUrl& url) {
    if (Opener()) return Opener()(url);
    return QDesktopServices::openUrl(url);
}
}  // namespace

Url_Opener Install_Url_Opener(Url_Opener opener) {
    Url_Opener old = std::move(Opener());
    Opener() = std::move(opener);
    return old;
}

void Show_Help(QWidget*, int32_t topic) {
    const Open_Target_Check c = Check_Open_Target(Help_File_Path);
    if (!c.Allowed || c.Web) return;
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(c.Location));
    // Set apart from the path, as fromLocalFile would take a "#" for part of the file name.
    url.setFragment(QString::fromStdString(Help_Topic_Anchor(topic)));
    Open_Url(url);
}

bool Open_Folder(const std::string& folder) {
    std::error_code ec;
    // The error code overload returns false on a failed lookup instead of throwing.
    if (!std::filesystem::is_directory(folder, ec)) {
        Error_Message("パスが見つかりません。");
        return false;
    }
    if (Open_Url(QUrl::fromLocalFile(QString::fromStdString(folder)))) return true;
    Error_Message("ファイルを開けません。");
    return false;
}

bool Open_by_Association(const std::string& target) {
    const Open_Target_Check c = Check_Open_Target(target);
    std::string message = c.Message;
    if (c.Allowed) {
        // Strict mode makes a malformed address invalid, so it ends at the message below instead
        // of being opened in a corrected form.
        const QUrl url = c.Web ? QUrl(QString::fromStdString(c.Location), QUrl::StrictMode)
                               : QUrl::fromLocalFile(QString::fromStdString(c.Location));
        if (url.isValid() && Open_Url(url)) return true;
        message = "ファイルを開けません。";
    }
    Error_Message(message);
    return false;
}
