#include "common/ui/clipboard_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QMimeData>
#include <optional>

#include "common/text_encoding.h"
#include "common/ui/message_box.h"
#include "common/ui/testing/ui_testing.h"

// The clipboard's text as other programs offer it: Shift_JIS named in the
// offer's type (which Qt's own text() takes as no text) or offered as plain
// text, UTF-8 as Qt offers it, an offer that does not read in its set.
TEST(ClipboardText, OffersAreReadInTheirCharacterSet) {
    Test_App();
    const QByteArray sjis("\x92\x6E\x93\x5F,1\r\n");  // 地点,1
    struct Case {
        const char* what;
        const char* format;  // null: QMimeData::setText
        QByteArray bytes;
        bool ok;
        std::string text;
    };
    const Case cases[] = {
        {"Shift_JIS named", "text/plain;charset=shift_jis", sjis, true, "地点,1\r\n"},
        {"Shift_JIS as plain text", "text/plain", sjis, true, "地点,1\r\n"},
        {"UTF-8 named", "text/plain;charset=utf-8", QByteArray("地点,1\r\n"), true, "地点,1\r\n"},
        {"Qt's own text", nullptr, QByteArray("地点,1\r\n"), true, "地点,1\r\n"},
        {"cut Shift_JIS", "text/plain;charset=Shift_JIS", QByteArray("\x92\x6E\x93"), false, ""},
        {"no text", "image/png", QByteArray("\x89PNG"), true, ""},
    };
    for (const Case& c : cases) {
        auto* data = new QMimeData;
        if (c.format)
            data->setData(QString::fromLatin1(c.format), c.bytes);
        else
            data->setText(QString::fromUtf8(c.bytes));
        QApplication::clipboard()->setMimeData(data);
        std::string text, error;
        EXPECT_EQ(Clipboard_Text(text, error, {}), c.ok) << c.what;
        if (c.ok)
            EXPECT_EQ(text, c.text) << c.what;
        else
            EXPECT_EQ(error, "2バイト目にShift_JISとして読めない文字があります。") << c.what;
    }
    QApplication::clipboard()->clear();
}

// Plain text offered without a character set whose bytes read as Shift_JIS
// and as UTF-8 alike is read as the question answers; Cancel gives no text
// and no message.  A named set asks nothing.
TEST(ClipboardText, TextThatReadsBothWaysIsAskedAbout) {
    Test_App();
    const QByteArray both("caf\xC3\xA9\r\n");
    struct Case {
        const char* format;
        std::optional<Code_Page> answer;
        int asked;
        bool ok;
        std::string text;
    };
    const Case cases[] = {
        {"text/plain", Code_Page::Shift_JIS, 1, true, Sjis_to_Utf8_Lenient("caf\xC3\xA9") + "\r\n"},
        {"text/plain", Code_Page::UTF8, 1, true, "café\r\n"},
        {"text/plain", std::nullopt, 1, false, ""},
        {"text/plain;charset=utf-8", std::nullopt, 0, true, "café\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        QMimeData data;
        data.setData(QString::fromLatin1(c.format), both);
        int asked = 0;
        std::string text = "before", error;
        EXPECT_EQ(Offered_Text(&data, text, error,
                               [&](const Code_Page_Sample& s) {
                                   EXPECT_EQ(s.From, Code_Page_Sample::Source::Clipboard);
                                   return ++asked, c.answer;
                               }),
                  c.ok);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(error, "");
    }
}

// The box that asks it, as the user sees it.
TEST(ClipboardText, TheQuestionBoxShowsBothReadings) {
    Test_App();
    Code_Page_Sniffer sniff;
    sniff.Add_Lines("MAP,world\r\nTITLE,caf\xC3\xA9\r\n");
    ASSERT_TRUE(sniff.Ambiguous());
    QMessageBox box;
    Box_Request request;
    request.Text = Code_Page_Question_Text(Code_Page_Sample_Of(sniff, "", Code_Page_Sample::Source::Clipboard));
    request.Buttons = Box_Buttons::Yes_No_Cancel;
    request.Icon = Box_Icon::Question;
    Prepare_Message_Box(box, request);
    box.show();
    EXPECT_EQ(box.text().toStdString(), request.Text);
    box.grab().save(Screenshot_Path("zv_code_page_clipboard_box.png"));
}
