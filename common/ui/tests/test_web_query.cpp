// The web queries against a server of the test's own on 127.0.0.1.
#include "common/ui/web_query.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "common/http/http_client.h"
#include "common/sanitizer_build.h"
#include "common/testing/xvfb_child.h"
#include "common/ui/testing/ui_testing.h"

namespace {

// Answers every request with one behaviour.
class Loopback_Server : public QObject {
public:
    enum Mode { Body, Slow, Stream_Without_Length };
    Mode mode = Body;
    QByteArray body;
    int requests = 0;

    Loopback_Server() {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    if (!s->readAll().contains("\r\n\r\n")) return;
                    ++requests;
                    Answer(s);
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    std::string Url(const char* path = "/zorvela/version.txt") const {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + path;
    }

private:
    void Answer(QTcpSocket* s) {
        if (mode == Slow) return;  // accepted, never answered
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n";
        if (mode == Body) head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        s->write(head + "\r\n");
        s->write(body);
        s->disconnectFromHost();
    }
    QTcpServer server_;
};

// Events run until `done` holds; the limit only ends a test that hangs, it
// is no measure of how fast the answer comes.
bool Wait_Until(const std::function<bool()>& done, int limit_ms = 120000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limit_ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

template <class T> bool Wait_For(const std::optional<T>& result) {
    return Wait_Until([&] { return result.has_value(); });
}

float Version(const std::string& url, Web_Limits limits = {}) {
    QObject context;
    std::optional<float> got;
    Get_Latest_Version(
        url, &context, [&](float v) { got = v; }, limits);
    EXPECT_FALSE(got.has_value());  // the call does not wait for the answer
    EXPECT_TRUE(Wait_For(got)) << url;
    return got.value_or(-1);
}

TEST(WebQuery, VersionCheckOutcomes) {
    Test_App();
    Loopback_Server server;
    server.body = "9.5";
    EXPECT_FLOAT_EQ(Version(server.Url()), 9.5f);
    server.body = "<!DOCTYPE html><html><body>404 Not Found</body></html>";
    EXPECT_EQ(Version(server.Url()), 0);
    server.body = QByteArray("\x00\xff\xfe garbage", 12);
    EXPECT_EQ(Version(server.Url()), 0);
    server.body = QByteArray(10 * 1024 * 1024, '9');  // 10 MB: past the cap, not read whole
    EXPECT_EQ(Version(server.Url()), 0);
    server.mode = Loopback_Server::Stream_Without_Length;
    EXPECT_EQ(Version(server.Url()), 0);
    // A server that never answers: only the stall timeout can end the
    // request (the whole may take ten minutes, longer than any wait here).
    server.mode = Loopback_Server::Slow;
    EXPECT_EQ(Version(server.Url(), {300, 600000, 64 * 1024}), 0);
    // Every request reached the server (the last one's may be read after
    // the client has given up).
    EXPECT_TRUE(Wait_Until([&] { return server.requests == 6; })) << server.requests;

    // No server at all, and addresses that are not web addresses.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const std::string none = "http://127.0.0.1:" + std::to_string(closed.serverPort()) + "/version.txt";
    closed.close();
    EXPECT_EQ(Version(none), 0);
    EXPECT_EQ(Version("file:///etc/hostname"), 0);
    EXPECT_EQ(Version("not an address"), 0);
}

TEST(WebQuery, TextAndDownloads) {
    Test_App();
    Loopback_Server server;
    server.body = "\x93\x8c\x8b\x9e";  // 東京 in CP932
    QObject context;
    std::optional<std::pair<bool, std::string>> text;
    Read_URL_Text(server.Url("/t.txt"), &context, [&](bool ok, std::string s) { text = {ok, s}; });
    ASSERT_TRUE(Wait_For(text));
    EXPECT_TRUE(text->first);
    EXPECT_EQ(text->second, "東京");

    QTemporaryDir dir;
    const std::string target = dir.filePath("tile.png").toStdString();
    {
        QFile old(QString::fromStdString(target));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    server.body = QByteArray(1000, 'x');
    std::optional<bool> ok;
    Download_File(server.Url("/tile.png"), target, &context, [&](bool b) { ok = b; });
    ASSERT_TRUE(Wait_For(ok));
    EXPECT_TRUE(*ok);
    QFile got(QString::fromStdString(target));
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll().size(), 1000);
    EXPECT_FALSE(got.permissions() & QFileDevice::ExeUser);  // never made runnable
    got.close();

    // Too large: the download fails and the old file stays.
    server.body = QByteArray(5000, 'y');
    ok.reset();
    Download_File(server.Url("/big"), target, &context, [&](bool b) { ok = b; }, {1000, 5000, 2000});
    ASSERT_TRUE(Wait_For(ok));
    EXPECT_FALSE(*ok);
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll(), QByteArray(1000, 'x'));
    got.close();

    // A file name with a folder part does not lead out of the folder.
    ok.reset();
    Download_File_To_Folder(server.Url("/x"), "../escape.png", dir.path().toStdString(), &context,
                            [&](bool b) { ok = b; }, {1000, 5000, 10000});
    ASSERT_TRUE(Wait_For(ok));
    EXPECT_TRUE(QFile::exists(dir.filePath("escape.png")));
    EXPECT_FALSE(QFile::exists(dir.filePath("../escape.png")));
}

// The connection check loads Qt's network-information backend, which asks
// the system's network manager over D-Bus: under the address sanitizer the
// test runs again as a child with the leak check's full stacks
// (common/testing/xvfb_child.h), in any other build in place.
TEST(WebQuery, AddressExistence) {
#ifdef ZV_ADDRESS_SANITIZER
    if (!qEnvironmentVariableIsSet("ZV_WEB_QUERY_CHILD"))
        return Run_Child_With_Full_Stacks("ZV_WEB_QUERY_CHILD", "WebQuery.AddressExistence");
#endif
    Test_App();
    Loopback_Server server;
    QObject context;
    // Whatever the machine's network, the loopback server answers.
    (void)Check_Internet_Connection();
    std::optional<bool> exists;
    Check_URL_Exists(server.Url("/"), &context, [&](bool b) { exists = b; });
    ASSERT_TRUE(Wait_For(exists));
    EXPECT_TRUE(*exists);
}

TEST(WebQuery, ContextGoneDropsTheAnswer) {
    Test_App();
    Loopback_Server server;
    server.body = "1.0";
    bool called = false;
    {
        QObject context;
        Get_Latest_Version(server.Url(), &context, [&](float) { called = true; });
    }
    // The hourglass goes when the request has finished: its answer has come
    // and was dropped.
    EXPECT_TRUE(Wait_Until([] { return QGuiApplication::overrideCursor() == nullptr; }));
    Process_Events();
    EXPECT_EQ(server.requests, 1);
    EXPECT_FALSE(called);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);  // the hourglass is gone
}

// However a request ends (an answer, a body past the cap aborted inside
// its own signal, the whole request's timeout, the stall timeout, no
// server), nothing of it is left when its answer is given: no reply waits
// for an event loop that may not run again (a program may end in the
// answer).
TEST(WebQuery, NothingOfARequestOutlivesItsAnswer) {
    Test_App();
    Loopback_Server server;
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const std::string none = "http://127.0.0.1:" + std::to_string(closed.serverPort()) + "/t.txt";
    closed.close();
    struct Case {
        const char* What;
        Loopback_Server::Mode Mode;
        QByteArray Body;
        Web_Limits Limits;
        bool Ok;
        std::string Url;  // "": the server's
    };
    const Case cases[] = {
        {"an answer", Loopback_Server::Body, "1.0", {}, true, ""},
        {"past the cap", Loopback_Server::Body, QByteArray(200 * 1024, '9'), {}, false, ""},
        {"past the cap, no length", Loopback_Server::Stream_Without_Length, QByteArray(200 * 1024, '9'), {}, false, ""},
        {"the whole timeout", Loopback_Server::Slow, "", {600000, 300, 64 * 1024}, false, ""},
        {"the stall timeout", Loopback_Server::Slow, "", {300, 600000, 64 * 1024}, false, ""},
        {"no server", Loopback_Server::Body, "", {}, false, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        server.mode = c.Mode;
        server.body = c.Body;
        QObject context;
        std::optional<bool> ok;
        qsizetype left = -1;
        Read_URL_Text(
            c.Url.empty() ? server.Url("/t.txt") : c.Url, &context,
            [&](bool b, std::string) {
                left = Program_Http_Client().findChildren<Http_Reply*>().size();
                ok = b;
            },
            c.Limits);
        ASSERT_TRUE(Wait_For(ok));
        EXPECT_EQ(*ok, c.Ok);
        EXPECT_EQ(left, 0);
    }
}

}  // namespace
