/*
 * Puts a recorder in place of the desktop's URL opener and checks which targets reach it and which
 * end in a message box. Show_Help is given a topic number and Open_by_Association an address or
 * path; what they accept arrives at the installed function as a QUrl, and that function's return
 * value stands for the desktop's success. Help_File_Path is a global that the first test leaves
 * pointing at a missing file, so a test added here that shows help has to set it first.
 */
#include "common/ui/desktop_open.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include "common/ui/testing/ui_testing.h"

namespace {

struct Recording_Opener {
    std::vector<QUrl> opened;
    bool answer = true;
    // The installed function captures this, so the recorder must not be copied or moved while it
    // is in use. The destructor replaces the function before the pointer goes stale.
    Recording_Opener() {
        Install_Url_Opener([this](const QUrl& u) {
            opened.push_back(u);
            return answer;
        });
    }
    ~Recording_Opener() { Install_Url_Opener({}); }
};

const std::string Help_Page = std::string(ZV_SOURCE_DIR) + "/data/help/index.html";

TEST(DesktopOpen, HelpTopicsOpenTheBundledPageAtTheirAnchor) {
    Test_App();
    Recording_Opener opener;
    Help_File_Path = Help_Page;
    for (int topic : {122, 124, 410}) {
        Show_Help(nullptr, topic);
        ASSERT_FALSE(opener.opened.empty());
        // The reference points into the vector and may dangle once another URL is appended, so it
        // is taken afresh in each round.
        const QUrl& u = opener.opened.back();
        EXPECT_TRUE(u.isLocalFile());
        EXPECT_EQ(u.toLocalFile().toStdString(), Help_Page);
        EXPECT_EQ(u.fragment(), QString("topic-%1").arg(topic));
    }
    // Every topic the windows open has its section, in Japanese.
    QFile page(QString::fromStdString(Help_Page));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains("lang=\"ja\""));
    for (const char* section :
         {"topic-122\">\n<h2>期間設定", "topic-124\">\n<h2>時期設定", "topic-410\">\n<h2>ポイント・小ループ間引き設定"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(section))) << section;

    // A missing help file is ignored.
    Help_File_Path = "/nonexistent/help/index.html";
    // The loop has already recorded three URLs, so the check compares counts instead of expecting
    // an empty list.
    const std::size_t n = opener.opened.size();
    Show_Help(nullptr, 122);
    EXPECT_EQ(opener.opened.size(), n);
}

TEST(DesktopOpen, OnlyWebAddressesAndDocuments) {
    Test_App();
    Recording_Opener opener;
    Scripted_Boxes boxes;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("manual.pdf"), script = dir.filePath("setup.sh");
    for (const QString& f : {pdf, script}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    EXPECT_TRUE(Open_by_Association("https://example.org/zorvela/"));
    EXPECT_EQ(opener.opened.back(), QUrl("https://example.org/zorvela/"));
    EXPECT_TRUE(Open_by_Association(pdf.toStdString()));
    EXPECT_EQ(opener.opened.back(), QUrl::fromLocalFile(pdf));
    EXPECT_TRUE(boxes.Box->Requests.empty());

    const std::size_t n = opener.opened.size();
    struct Case {
        std::string target;
        const char* message;
    };
    // setup.sh exists just as manual.pdf does, so its refusal comes from its kind and not from a
    // missing file.
    const Case refused[] = {
        {script.toStdString(), "関連付けが指定されていません。"},
        {dir.path().toStdString(), "ファイルを開けません。"},
        {dir.filePath("none.pdf").toStdString(), "ファイルが見つかりません。"},
        {"ftp://example.org/x.pdf", "ファイルを開けません。"},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(Open_by_Association(c.target)) << c.target;
        EXPECT_EQ(boxes.Box->Requests.back().Text, c.message) << c.target;
        EXPECT_EQ(boxes.Box->Requests.back().Icon, Box_Icon::Exclamation);
        EXPECT_FALSE(boxes.Box->Requests.back().At_Cursor);
    }
    EXPECT_EQ(opener.opened.size(), n);  // nothing refused reached the desktop

    // The same PDF was opened above, so the message can come only from the opener's false.
    opener.answer = false;  // the desktop cannot open it
    EXPECT_FALSE(Open_by_Association(pdf.toStdString()));
    EXPECT_EQ(boxes.Box->Requests.back().Text, "ファイルを開けません。");
}

}  // namespace
