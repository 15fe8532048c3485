// The help button of an import window opens the help page at the window's
// topic, whose section has the heading given.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QUrl>
#include <fstream>
#include <string>
#include <vector>

#include "common/ui/desktop_open.h"
#include "common/ui/testing/ui_testing.h"

inline void Expect_Help_Topic(QAbstractButton* help, int topic, const std::string& heading) {
    std::vector<QUrl> opened;
    Install_Url_Opener([&](const QUrl& u) { return opened.push_back(u), true; });
    Help_File_Path = std::string(ZV_SOURCE_DIR) + "/data/help/index.html";
    Click(help);
    Install_Url_Opener({});
    const std::string id = "topic-" + std::to_string(topic);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].fragment().toStdString(), id);
    std::ifstream page(Help_File_Path);
    const std::string html((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    EXPECT_NE(html.find("<section id=\"" + id + "\">\n<h2>" + heading + "</h2>"), std::string::npos) << id;
}
