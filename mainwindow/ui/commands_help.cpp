// The main window's help menu: the web pages and the version window.
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/message_box.h"
#include "mainwindow/ui/about_window.h"
#include "mainwindow/ui/main_window.h"

void frmSettei::Open_Web_Page(const std::string& address) {
    if (address.empty()) {
        MsgBox("ホームページのアドレスが設定されていません。", Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    Open_by_Association(address);
}

void frmSettei::Show_Version_Window() {
    frmAbout about(web_, this);
    Run_Modal(about);
}
