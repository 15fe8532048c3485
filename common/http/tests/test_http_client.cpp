// The HTTP client: the network module loaded and fetching from a server of
// the test's own on 127.0.0.1, and a client without a module failing every
// request the way a network error does.
#include "common/http/http_client.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <functional>
#include <optional>

#include "tests/support/gui_app.h"

namespace {

// Answers every request with `answer` (none at all when it is empty) and
// keeps the head of the last request.
class Answering_Server : public QObject {
public:
    QByteArray answer;
    QByteArray last_request;

    Answering_Server() {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray head = s->readAll();
                    if (!head.contains("\r\n\r\n")) return;
                    last_request = head;
                    if (answer.isEmpty()) return;
                    s->write(answer);
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/file"; }

private:
    QTcpServer server_;
};

// Events run until `done` holds; the limit only ends a test that hangs.
bool Wait_Until(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 120000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

struct Outcome {
    int finished = 0;
    bool ok = false;
    int status = -1;
    int64_t length = -2;
    QByteArray body;
};

// Runs one request to its end, reading as the data comes.
Outcome Fetch(Http_Client& client, const Http_Request& request) {
    Outcome out;
    Http_Reply* reply = client.Start(request);
    QObject::connect(reply, &Http_Reply::Ready_Read, reply, [&out, reply] { out.body += reply->Read_All(); });
    QObject::connect(reply, &Http_Reply::Finished, reply, [&out, reply] {
        ++out.finished;
        out.ok = reply->Ok();
        out.status = reply->Http_Status();
        out.length = reply->Content_Length();
        out.body += reply->Read_All();
        reply->deleteLater();
    });
    EXPECT_EQ(out.finished, 0);  // never at once
    EXPECT_TRUE(Wait_Until([&] { return out.finished > 0; })) << request.Url;
    QCoreApplication::processEvents();
    EXPECT_EQ(out.finished, 1);
    return out;
}

TEST(HttpClient, ModuleFetchesFromALocalServer) {
    Ensure_Gui_App();
    ASSERT_NE(Program_Http_Module(), nullptr);
    struct Case {
        const char* name;
        QByteArray answer;
        bool head_only;
        bool ok;
        int status;
        int64_t length;
        QByteArray body;
    };
    const Case cases[] = {
        {"body", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello", false, true, 200, 5, "hello"},
        {"head", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\n", true, true, 200, 5, ""},
        {"no length", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nstreamed", false, true, 200, -1, "streamed"},
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", false, false, 404, 0,
         ""},
    };
    Http_Client client;
    Answering_Server server;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer = c.answer;
        Http_Request request;
        request.Url = server.Url();
        request.Head_Only = c.head_only;
        request.User_Agent = "Zorvela-test/1";
        const Outcome out = Fetch(client, request);
        EXPECT_EQ(out.ok, c.ok);
        EXPECT_EQ(out.status, c.status);
        EXPECT_EQ(out.length, c.length);
        if (c.ok) {
            EXPECT_EQ(out.body, c.body);
        }
        EXPECT_TRUE(server.last_request.startsWith(c.head_only ? "HEAD /file " : "GET /file ")) << server.last_request.constData();
        EXPECT_TRUE(server.last_request.contains("User-Agent: Zorvela-test/1\r\n")) << server.last_request.constData();
    }

    // A server that never answers: the transfer timeout ends it, a failure.
    server.answer.clear();
    Http_Request stalled;
    stalled.Url = server.Url();
    stalled.Transfer_Timeout_Ms = 200;
    const Outcome out = Fetch(client, stalled);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.status, 0);
}

TEST(HttpClient, AbortAndDeleteWhileRunning) {
    Ensure_Gui_App();
    Answering_Server server;  // never answers
    for (bool with_module : {true, false}) {
        SCOPED_TRACE(with_module ? "module" : "no module");
        auto client = with_module ? std::make_unique<Http_Client>() : std::make_unique<Http_Client>(Http_Client::No_Module{});
        Http_Request request;
        request.Url = server.Url();

        // An abort finishes the reply at once, and only once.
        Http_Reply* aborted = client->Start(request);
        int finished = 0;
        QObject::connect(aborted, &Http_Reply::Finished, aborted, [&finished] { ++finished; });
        EXPECT_TRUE(aborted->Is_Running());
        aborted->Abort();
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(aborted->Ok());
        EXPECT_FALSE(aborted->Is_Running());
        QCoreApplication::processEvents();
        EXPECT_EQ(finished, 1);

        // A deleted reply tells nothing more; the client goes with replies
        // still running.
        Http_Reply* dropped = client->Start(request);
        QObject::connect(dropped, &Http_Reply::Finished, [&finished] { ++finished; });
        delete dropped;
        client->Start(request);
        QCoreApplication::processEvents();
        client.reset();
        QCoreApplication::processEvents();
        EXPECT_EQ(finished, 1);
    }
}

TEST(HttpClient, WithoutModuleEveryRequestFails) {
    Ensure_Gui_App();
    Answering_Server server;
    server.answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    Http_Client client(Http_Client::No_Module{});
    Http_Request request;
    request.Url = server.Url();
    const Outcome out = Fetch(client, request);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.length, -1);
    EXPECT_TRUE(out.body.isEmpty());
    EXPECT_TRUE(server.last_request.isEmpty());  // nothing was sent
    EXPECT_EQ(client.Reachability(), Http_Reachability::Unknown);
}

TEST(HttpClient, OnlyAModuleAtAnAbsolutePathLoads) {
    QTemporaryDir dir;
    const QString text = dir.filePath("libzv_http_network.so");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a module");
    file.close();
    for (const std::string& path : {std::string(), std::string("libzv_http_network.so"),
                                   std::string("/nonexistent/libzv_http_network.so"), text.toStdString(),
                                   std::string("libc.so.6")}) {
        EXPECT_EQ(Load_Http_Module(path), nullptr) << path;
    }
    // A library without the factory is let go.
    Dl_info qt_core{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&qVersion), &qt_core), 0);
    ASSERT_EQ(qt_core.dli_fname[0], '/');
    EXPECT_EQ(Load_Http_Module(qt_core.dli_fname), nullptr);
}

}  // namespace
