// Help and opening documents with the desktop.  Only http(s) addresses and
// existing regular files of document types are ever handed to the desktop
// (common/open_target.h); the help page is the bundled HTML page, opened at
// the topic's anchor.  Tests replace the opener with a recording one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class QUrl;
class QWidget;

// The full path of the bundled help page (data/help/index.html in the
// installed or source data folder), set at start-up.
extern std::string Help_File_Path;

using Url_Opener = std::function<bool(const QUrl&)>;
// Replaces the opener (QDesktopServices::openUrl by default); an empty one
// puts it back.  Returns the previous one.
Url_Opener Install_Url_Opener(Url_Opener opener);

// Opens the help page at the topic.  A missing help file or a failed call is
// ignored.
void Show_Help(QWidget* window, int32_t topic);

// Opens a web address or a document with the desktop.  False after a
// message box (exclamation icon, at the system's place) saying why it was
// refused or failed.
bool Open_by_Association(const std::string& target);

// Shows a folder the user chose in the desktop's file browser (a folder an
// export has just written, not a target from data).  False after a message
// box when it is not an existing folder or the desktop refuses.
bool Open_Folder(const std::string& folder);
