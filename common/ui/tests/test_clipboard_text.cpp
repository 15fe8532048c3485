#include "common/ui/clipboard_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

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
        EXPECT_EQ(Clipboard_Text(text, error), c.ok) << c.what;
        if (c.ok)
            EXPECT_EQ(text, c.text) << c.what;
        else
            EXPECT_EQ(error, "2バイト目にShift_JISとして読めない文字があります。") << c.what;
    }
    QApplication::clipboard()->clear();
}
