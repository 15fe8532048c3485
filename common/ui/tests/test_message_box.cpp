#include "common/ui/message_box.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include "common/ui/testing/ui_testing.h"

namespace {

TEST(MessageBox, ScriptedBoxRecordsAndAnswers) {
    Test_App();
    Scripted_Boxes boxes;
    boxes.Box->Answers = {Box_Answer::No};
    EXPECT_EQ(MsgBox("消しますか？", Box_Buttons::Yes_No, Box_Icon::Question), Box_Answer::No);
    // An empty queue answers with the default button.
    EXPECT_EQ(MsgBox("保存しますか？", Box_Buttons::Yes_No_Cancel, Box_Icon::Question, 2), Box_Answer::Cancel);
    struct Case {
        int32_t kind;
        Box_Icon icon;
    };
    for (const Case& c : {Case{0, Box_Icon::None}, Case{3, Box_Icon::None}, Case{-1, Box_Icon::None},
                          Case{1, Box_Icon::Exclamation}, Case{2, Box_Icon::Critical}}) {
        Show_MsgBox("k", c.kind);
        EXPECT_EQ(boxes.Box->Requests.back().Icon, c.icon) << c.kind;
    }
    const Box_Request& last = boxes.Box->Requests.back();
    EXPECT_EQ(last.Buttons, Box_Buttons::OK);
    EXPECT_TRUE(last.At_Cursor);
    // The placement is armed for the next box only.
    MsgBox_Position_Set();
    MsgBox("a");
    MsgBox("b");
    EXPECT_TRUE(boxes.Box->Requests[boxes.Box->Requests.size() - 2].At_Cursor);
    EXPECT_FALSE(boxes.Box->Requests.back().At_Cursor);
    // Error texts appear at the system's place; a cancelled dialog's empty text shows nothing.
    const std::size_t n = boxes.Box->Requests.size();
    MsgBox_Position_Set();
    Error_Message("ファイルが見つかりません。");
    EXPECT_FALSE(boxes.Box->Requests.back().At_Cursor);
    EXPECT_EQ(boxes.Box->Requests.back().Icon, Box_Icon::Exclamation);
    Error_Message("");
    EXPECT_EQ(boxes.Box->Requests.size(), n + 1);
}

TEST(MessageBox, QtBoxAtTheCursorWithTitleAndButtons) {
    Test_App();
    Scripted_Runner runner;
    QPoint place;
    QString title, text;
    int buttons = 0;
    runner.Then([&](QDialog& d) {
        auto& box = static_cast<QMessageBox&>(d);
        place = box.pos();
        title = box.windowTitle();
        text = box.text();
        buttons = int(box.buttons().size());
        box.button(QMessageBox::No)->click();
    });
    QCursor::setPos(100, 100);
    Qt_Message_Box qt;
    EXPECT_EQ(qt.Show({"続けますか？", Box_Buttons::Yes_No, Box_Icon::Question, 0, true, ""}), Box_Answer::No);
    EXPECT_EQ(place, QPoint(105, 105));
    EXPECT_EQ(title, "Zorvela");
    EXPECT_EQ(text, "続けますか？");
    EXPECT_EQ(buttons, 2);

    // Qt's buttons speak Japanese.
    QStringList texts;
    runner.Then([&](QDialog& d) {
        for (QAbstractButton* b : static_cast<QMessageBox&>(d).buttons()) texts << b->text().remove('&');
        static_cast<QMessageBox&>(d).button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(qt.Show({"保存しますか？", Box_Buttons::Yes_No_Cancel, Box_Icon::Question, 0, false, ""}), Box_Answer::Yes);
    texts.sort();
    EXPECT_TRUE(texts.join('|').contains(QString::fromUtf8("はい"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.join('|').contains(QString::fromUtf8("いいえ"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.join('|').contains(QString::fromUtf8("キャンセル"))) << texts.join('|').toStdString();

    // Closed by Esc: the cancelling button; a box of another program (a
    // converter) carries that program's title.
    runner.Then([&](QDialog& d) {
        title = d.windowTitle();
        d.reject();
    });
    EXPECT_EQ(qt.Show({"x", Box_Buttons::Yes_No_Cancel, Box_Icon::None, 0, false, "変換"}), Box_Answer::Cancel);
    EXPECT_EQ(title, QString::fromUtf8("変換"));
}

// A short text under a long title: the box is wide enough for its title
// bar to show the whole title; the default button is the one asked for.
TEST(MessageBox, QtBoxIsAsWideAsItsTitle) {
    Test_App();
    Scripted_Runner runner;
    const std::string title = "国土数値情報JPGIS準拠地価データ→CSVファイル変換プログラム";
    int width = 0, room = 0, plain = 0;
    QString default_text;
    runner.Then([&](QDialog& d) {
        auto& box = static_cast<QMessageBox&>(d);
        width = box.width();
        room = Title_Room(box);
        plain = box.fontMetrics().horizontalAdvance(box.windowTitle());
        if (box.defaultButton()) default_text = box.defaultButton()->text().remove('&');
        box.defaultButton()->click();
    });
    Qt_Message_Box qt;
    EXPECT_EQ(qt.Show({"開きますか？", Box_Buttons::Yes_No, Box_Icon::None, 1, false, title}), Box_Answer::No);
    EXPECT_GT(room, plain);
    EXPECT_GE(width, room);
    EXPECT_TRUE(default_text.contains(QString::fromUtf8("いいえ"))) << default_text.toStdString();
}

// A message that lists 500 texts (the texts a save would change, the
// objects not found), on a screen of 1366 x 768: the list scrolls inside the
// box, and the whole box with its OK button lies on the screen, placed at
// the cursor near the screen's foot and at the system's place alike.  The
// test runs itself again on an offscreen screen of that size.
TEST(MessageBox, AListOfHundredsScrollsInABoxOnTheScreen) {
    Test_App();
    if (!qEnvironmentVariableIsSet("ZV_SMALL_SCREEN_CHILD")) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString config = dir.filePath("screen.json");
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1366, "height": 768,
                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        f.close();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZV_SMALL_SCREEN_CHILD", "1");
        env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=MessageBox.AListOfHundredsScrollsInABoxOnTheScreen"});
        ASSERT_TRUE(child.waitForFinished(-1));
        const QString out = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << out.toStdString();
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
        return;
    }
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(screen.size(), QSize(1366, 768)) << "the screen of the configuration";
    std::string text = "次のテキストはShift_JISで表せない文字を含むため、「?」に置き換わります。\n";
    for (int k = 1; k <= 500; ++k) text += "東京都千代田区丸の内一丁目の施設" + std::to_string(k) + "\n";
    for (const bool at_cursor : {true, false}) {
        Scripted_Runner runner;
        QRect box_place, ok_place;
        bool scrolls = false;
        runner.Then([&](QDialog& d) {
            auto& box = static_cast<QMessageBox&>(d);
            box_place = box.frameGeometry();
            QAbstractButton* ok = box.button(QMessageBox::Ok);
            ok_place = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
            auto* scroll = box.findChild<QScrollArea*>("scrMessageText");
            scrolls = scroll && scroll->verticalScrollBar()->maximum() > 0;
            ok->click();
        });
        QCursor::setPos(600, 700);
        Qt_Message_Box qt;
        EXPECT_EQ(qt.Show({text, Box_Buttons::OK, Box_Icon::Exclamation, 0, at_cursor, ""}), Box_Answer::OK);
        EXPECT_TRUE(scrolls) << at_cursor;
        EXPECT_TRUE(screen.contains(box_place)) << at_cursor << ": " << box_place.x() << "," << box_place.y() << " "
                                                << box_place.width() << "x" << box_place.height();
        EXPECT_TRUE(screen.contains(ok_place)) << at_cursor << ": " << ok_place.y();
    }
    // A short text stays a plain box.
    Scripted_Runner runner;
    bool scrolls = true;
    runner.Then([&](QDialog& d) {
        scrolls = d.findChild<QScrollArea*>("scrMessageText") != nullptr;
        static_cast<QMessageBox&>(d).button(QMessageBox::Ok)->click();
    });
    Qt_Message_Box qt;
    qt.Show({"保存しました。", Box_Buttons::OK, Box_Icon::None, 0, true, ""});
    EXPECT_FALSE(scrolls);
}

TEST(MessageBox, CursorInTwips) {
    Test_App();
    QCursor::setPos(10, 20);
    float x = 0, y = 0;
    Get_Cursor_Position(x, y);
    EXPECT_EQ(x, 150);
    EXPECT_EQ(y, 300);
}

}  // namespace
