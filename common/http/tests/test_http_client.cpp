// The HTTP client: the network module loaded and fetching from a server of
// the test's own on 127.0.0.1, and a client without a module failing every
// request the way a network error does.
#include "common/http/http_client.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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

namespace fs = std::filesystem;

// What a program linked as the installed one loads: the file its module
// came from, or "none".
std::string Probe_Loads(const std::string& program) {
    QProcess p;
    p.start(QString::fromStdString(program), {});
    if (!p.waitForFinished(60000)) return "did not finish";
    return p.readAllStandardOutput().trimmed().toStdString();
}

// A copied program loads the module only from beside itself or from
// ../lib/zorvela/, never from the build tree that made it, and not a file
// or folder that another user owns or may write.
TEST(HttpClient, AnInstalledProgramLoadsOnlyATrustedModuleFromItsOwnPlaces) {
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString(), bin = root / "bin", lib = root / "lib" / "zorvela";
    fs::create_directories(bin);
    fs::create_directories(lib);
    fs::permissions(root / "lib", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    fs::permissions(lib, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    const std::string program = (bin / "zorvela").string();
    fs::copy_file(ZV_HTTP_MODULE_PROBE, program);
    const fs::path built = ZV_HTTP_MODULE_BUILT, module = lib / built.filename(), beside = bin / built.filename();
    ASSERT_TRUE(fs::is_regular_file(built));
    // Built in the build tree, away from the module, or copied elsewhere,
    // the program has none...
    EXPECT_EQ(Probe_Loads(ZV_HTTP_MODULE_PROBE), "none");
    EXPECT_EQ(Probe_Loads(program), "none");
    // ...until the module is installed beside it or in ../lib/zorvela/.
    fs::copy_file(built, module);
    fs::permissions(module, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Probe_Loads(program), module.string());

    struct Case {
        const char* name;
        std::function<void()> spoil, mend;
    };
    const bool root_user = geteuid() == 0;
    const Case cases[] = {
        {"module writable by its group",
         [&] { fs::permissions(module, fs::perms::group_write, fs::perm_options::add); },
         [&] { fs::permissions(module, fs::perms::group_write, fs::perm_options::remove); }},
        {"module writable by others", [&] { fs::permissions(module, fs::perms::others_write, fs::perm_options::add); },
         [&] { fs::permissions(module, fs::perms::others_write, fs::perm_options::remove); }},
        {"folder writable by others", [&] { fs::permissions(lib, fs::perms::others_all, fs::perm_options::add); },
         [&] { fs::permissions(lib, fs::perms::others_all, fs::perm_options::remove); }},
        {"folder writable by its group", [&] { fs::permissions(lib, fs::perms::group_write, fs::perm_options::add); },
         [&] { fs::permissions(lib, fs::perms::group_write, fs::perm_options::remove); }},
        // Owned by another user (root alone can hand a file over).
        {"module of another user", [&] { EXPECT_EQ(chown(module.c_str(), 65534, 65534), 0); },
         [&] { EXPECT_EQ(chown(module.c_str(), 0, 0), 0); }},
        {"folder of another user", [&] { EXPECT_EQ(chown(lib.c_str(), 65534, 65534), 0); },
         [&] { EXPECT_EQ(chown(lib.c_str(), 0, 0), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!root_user && std::string(c.name).find("another user") != std::string::npos) continue;
        c.spoil();
        EXPECT_EQ(Probe_Loads(program), "none");
        c.mend();
        EXPECT_EQ(Probe_Loads(program), module.string());
    }
    // Beside the program it comes first; a link there to a module in a
    // folder that others may write is refused.
    fs::copy_file(module, beside);
    EXPECT_EQ(Probe_Loads(program), beside.string());
    fs::remove(beside);
    const fs::path open_folder = root / "open";
    fs::create_directories(open_folder);
    fs::copy_file(module, open_folder / built.filename());
    fs::permissions(open_folder, fs::perms::all);
    fs::create_symlink(open_folder / built.filename(), beside);
    EXPECT_EQ(Probe_Loads(program), module.string());
}

// The client's library, which the installed program links, names no file
// of the build tree's: only the test programs' own object does.
TEST(HttpClient, TheProgramsLibraryNamesNoBuildTree) {
    std::ifstream in(ZV_HTTP_LIBRARY, std::ios::binary);
    ASSERT_TRUE(in);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(bytes.size(), 1000u);
    EXPECT_EQ(bytes.find(ZV_HTTP_MODULE_BUILT), std::string::npos);
    EXPECT_EQ(bytes.find(fs::path(ZV_HTTP_MODULE_BUILT).parent_path().string()), std::string::npos);
}

}  // namespace
