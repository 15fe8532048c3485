// The output window over the output tests' map.
#pragma once

#include <gtest/gtest.h>

#include <QUrl>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ui/desktop_open.h"
#include "common/ui/testing/ui_testing.h"
#include "output/tests/output_fixture.h"
#include "output/ui/print_window.h"

namespace output_test {

inline Print_Window_Source Window_Source(Output_Data& data) {
    Print_Window_Source s;
    s.Attr = &data.ad;
    s.Map = &data.em.map;
    s.Style = &data.style;
    s.Figures = &data.figures;
    s.Legend_Positions = &data.positions;
    s.Drawer = &data.drawer;
    s.Context = &data.ctx;
    return s;
}

// The output window drawn over the fixture's data in a folder of the
// test's own, with the documents it opens recorded.  A test prepares the
// data and the source in Prepare before the window draws.
struct Open_Window_Test : ::testing::Test {
    struct App_First {
        App_First() { Test_App(); }
    } app_first;
    Output_Data data;
    std::string folder;
    frmPrint* w = nullptr;
    std::filesystem::path dir;
    std::vector<QUrl> opened;
    virtual const char* Name() const = 0;
    virtual void Prepare(Print_Window_Source&) {}
    void SetUp() override {
        dir = std::filesystem::path(Temp_Dir()) / (std::string(Name()) + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        folder = dir.string();
        w = new frmPrint;
        Print_Window_Source s = Window_Source(data);
        s.Output_Folder = &folder;
        Prepare(s);
        w->Set_Source(s);
        w->resize(360, 400);
        w->Draw_Current_Data();
        Process_Events();
        Install_Url_Opener([this](const QUrl& u) {
            opened.push_back(u);
            return true;
        });
    }
    void TearDown() override {
        Install_Url_Opener({});
        delete w;
        std::filesystem::remove_all(dir);
    }
};

}  // namespace output_test
