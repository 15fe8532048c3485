// Downloads ahead of the drawing against a server on 127.0.0.1: whole
// images only, bounded connections, time limits, size caps, the probe of an
// image server, Finished told from the event loop, and nothing of a request
// left once it is done.
#include <gtest/gtest.h>

#include <QDir>

#include "background_fixture.h"
#include "common/http/http_client.h"

using namespace bg_test;

namespace {

QByteArray Jpeg_Bytes(const QImage& img) {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG", 80);
    return b;
}

QStringList Files_In(const QTemporaryDir& d) { return QDir(d.path()).entryList(QDir::Files | QDir::Hidden); }

}  // namespace

TEST(BackgroundFetch, OnlyWholeImagesCount) {
    Ensure_App();
    const QByteArray png = Png_Bytes(Solid(64, 64, Qt::red));
    const QByteArray jpg = Jpeg_Bytes(Solid(64, 64, Qt::blue));
    struct Case {
        const char* what;
        QByteArray bytes;
        bool whole;
    };
    const Case cases[] = {
        {"PNG", png, true},
        {"PNG cut before its end", png.left(png.size() - 12), false},
        {"PNG cut in its data", png.left(png.size() / 2), false},
        {"JPEG", jpg, true},
        {"JPEG cut", jpg.left(jpg.size() - 40), false},
        {"an error page", "<html><body>503 Service Unavailable</body></html>", false},
        {"SVG", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>", false},
        {"nothing", QByteArray(), false},
        {"a PNG signature alone", png.left(8), false},
    };
    for (const Case& c : cases) EXPECT_EQ(Is_Complete_Image(c.bytes), c.whole) << c.what;

    // A store that is refused leaves the old file exactly as it was.
    QTemporaryDir dir;
    const std::string path = Temp_Path(dir, "sub/tile.png");
    ASSERT_TRUE(Store_Image_File(png, path));
    std::string message;
    EXPECT_FALSE(Store_Image_File("<html/>", path, &message));
    EXPECT_FALSE(message.empty());
    File_Bytes kept;
    ASSERT_TRUE(Read_File_Bytes(path, kept));
    EXPECT_EQ(QByteArray(kept.Data.get(), qsizetype(kept.Size)), png);
}

TEST(BackgroundFetch, FaultyAnswersLeaveNoFileAndAreNotAskedAgainAtOnce) {
    Loopback_Server server;
    const QByteArray png = Png_Bytes(Solid(256, 256, Qt::green));
    server.Answer("/ok.png", {200, png});
    server.Answer("/cut.png", {200, png, "image/png", int(png.size() / 2)});
    server.Answer("/html.png", {200, "<html><body>maintenance</body></html>", "text/html"});
    server.Answer("/huge.png", {200, QByteArray(300 * 1024, 'x')});
    server.Answer("/silent.png", {200, png, "image/png", -1, 0, true});
    QTemporaryDir dir;
    Download_Plan plan;
    for (const char* name : {"ok", "missing", "cut", "html", "huge", "silent"})
        plan.Items.push_back({server.Base() + name + ".png", Temp_Path(dir, std::string(name) + ".png"), 200 * 1024});
    Background_Prefetch prefetch;
    prefetch.Set_Limits({4, 500, 60000});
    EXPECT_EQ(prefetch.Request(plan), 6);
    const Finish_Count f = Wait_For(prefetch);
    EXPECT_EQ(f.Fetched, 1);
    EXPECT_EQ(f.Failed, 5);
    // Only the whole image is there, and no temporary file is left behind.
    EXPECT_EQ(Files_In(dir), QStringList{"ok.png"});
    QImage tile(QString::fromStdString(Temp_Path(dir, "ok.png")));
    EXPECT_EQ(tile.size(), QSize(256, 256));

    // The redraw after Finished asks the same plan: nothing starts again.
    EXPECT_EQ(prefetch.Request(plan), 0);
    EXPECT_FALSE(prefetch.Busy());
    Spin(50);
    EXPECT_EQ(server.Requests["/missing.png"], 1);
    // Once the failures are old enough they are tried again.
    prefetch.Set_Limits({4, 500, 0});
    EXPECT_EQ(prefetch.Request(plan), 5);
    EXPECT_EQ(Wait_For(prefetch).Failed, 5);
    EXPECT_EQ(server.Requests["/missing.png"], 2);
}

// A server that sends a byte every fifth of a second never lets the
// transfer timeout fire; the deadline of the download ends it.
TEST(BackgroundFetch, ATricklingServerIsCutOffAtTheDeadline) {
    Loopback_Server server;
    const QByteArray png = Png_Bytes(Solid(64, 64, Qt::green));
    Http_Answer trickle{200, png, "image/png"};
    trickle.Trickle_Ms = 200;
    server.Answer("/slow.png", trickle);
    server.Answer("/probe", trickle);
    QTemporaryDir dir;
    Background_Prefetch prefetch;
    Background_Prefetch::Limits limits{4, 1000, 60000};
    limits.Deadline_Ms = 1500;
    prefetch.Set_Limits(limits);
    ASSERT_GT(png.size(), 50);  // more than ten seconds of trickling

    Download_Plan plan;
    plan.Items.push_back({server.Base() + "slow.png", Temp_Path(dir, "slow.png")});
    ASSERT_EQ(prefetch.Request(plan), 1);
    Finish_Count f = Wait_For(prefetch);
    EXPECT_EQ(f.Signals, 1);
    EXPECT_EQ(f.Failed, 1);
    EXPECT_FALSE(prefetch.Busy());
    EXPECT_TRUE(Files_In(dir).isEmpty());

    // The probe of an image server has the same deadline.
    plan.Probe_Url = server.Base() + "probe";
    plan.Items = {{server.Base() + "other.png", Temp_Path(dir, "other.png")}};
    ASSERT_EQ(prefetch.Request(plan), 1);
    f = Wait_For(prefetch);
    EXPECT_EQ(f.Signals, 1);
    EXPECT_EQ(f.Failed, 1);
    EXPECT_EQ(server.Requests["/other.png"], 0);
}

TEST(BackgroundFetch, ConnectionsAreBoundedAndRunSideBySide) {
    Loopback_Server server;
    server.Delay_All_Ms = 60;
    QTemporaryDir dir;
    Download_Plan plan;
    for (int k = 0; k < 12; ++k) {
        const std::string name = "t" + std::to_string(k) + ".png";
        server.Answer("/" + name, {200, Png_Bytes(Solid(8, 8, QColor(k * 20, 0, 0)))});
        plan.Items.push_back({server.Base() + name, Temp_Path(dir, name)});
    }
    plan.Items.push_back(plan.Items[0]);  // listed twice, fetched once
    Background_Prefetch prefetch;
    prefetch.Set_Limits({3, 5000, 60000});
    std::vector<std::pair<int, int>> progress;
    QObject::connect(&prefetch, &Background_Prefetch::Progress, [&](int done, int total) {
        progress.push_back({done, total});
    });
    EXPECT_EQ(prefetch.Request(plan), 12);
    const Finish_Count f = Wait_For(prefetch);
    EXPECT_EQ(f.Fetched, 12);
    EXPECT_EQ(f.Failed, 0);
    EXPECT_LE(server.Most_Open, 3);
    EXPECT_GE(server.Most_Open, 2);
    EXPECT_EQ(server.Requests["/t0.png"], 1);
    ASSERT_EQ(progress.size(), 12u);
    EXPECT_EQ(progress.back(), std::make_pair(12, 12));
}

TEST(BackgroundFetch, ANewPlanReplacesWhatHasNotStarted) {
    Loopback_Server server;
    server.Delay_All_Ms = 100;
    QTemporaryDir dir;
    Download_Plan first, second;
    for (int k = 0; k < 8; ++k) {
        const std::string name = "a" + std::to_string(k) + ".png";
        server.Answer("/" + name, {200, Png_Bytes(Solid(8, 8, Qt::red))});
        first.Items.push_back({server.Base() + name, Temp_Path(dir, name)});
    }
    server.Answer("/b.png", {200, Png_Bytes(Solid(8, 8, Qt::blue))});
    second.Items.push_back({server.Base() + "b.png", Temp_Path(dir, "b.png")});
    Background_Prefetch prefetch;
    prefetch.Set_Limits({2, 5000, 60000});
    prefetch.Request(first);
    EXPECT_EQ(prefetch.Request(second), 1);
    const Finish_Count f = Wait_For(prefetch);
    EXPECT_EQ(f.Signals, 1);
    EXPECT_EQ(f.Fetched, 3);  // the two under way and the new one
    EXPECT_TRUE(File_Exist(Temp_Path(dir, "b.png")));
    EXPECT_EQ(server.Requests.count("/a5.png"), 0u);
}

TEST(BackgroundFetch, AServerThatDoesNotAnswerItsProbeIsNotAskedForImages) {
    Loopback_Server server;
    QTemporaryDir dir;
    server.Answer("/img/a.png", {200, Png_Bytes(Solid(8, 8, Qt::red))});
    Download_Plan plan;
    plan.Probe_Url = server.Base() + "servercheck.txt";
    plan.Items.push_back({server.Base() + "img/a.png", Temp_Path(dir, "a.png")});
    Background_Prefetch prefetch;
    EXPECT_EQ(prefetch.Request(plan), 1);
    Finish_Count f = Wait_For(prefetch);
    EXPECT_EQ(f.Fetched, 0);
    EXPECT_EQ(f.Failed, 1);
    EXPECT_EQ(server.Requests["/servercheck.txt"], 1);
    EXPECT_EQ(server.Requests.count("/img/a.png"), 0u);

    server.Answer("/servercheck.txt", {200, "ok", "text/plain"});
    prefetch.Set_Limits({4, 15000, 0});
    EXPECT_EQ(prefetch.Request(plan), 1);
    f = Wait_For(prefetch);
    EXPECT_EQ(f.Fetched, 1);
    EXPECT_TRUE(File_Exist(Temp_Path(dir, "a.png")));
}

TEST(BackgroundFetch, FinishedIsNeverToldInsideRequest) {
    Ensure_App();
    QTemporaryDir dir;
    Download_Plan plan;
    plan.Probe_Url = "ftp://127.0.0.1/servercheck.txt";  // refused at once
    plan.Items.push_back({"http://127.0.0.1:9/a.png", Temp_Path(dir, "a.png")});
    Background_Prefetch prefetch;
    int finished = 0;
    QObject::connect(&prefetch, &Background_Prefetch::Finished, [&] { ++finished; });
    EXPECT_EQ(prefetch.Request(plan), 1);
    EXPECT_EQ(finished, 0);
    Spin(20);
    EXPECT_EQ(finished, 1);
    // Addresses other than http and https are never asked.
    Download_Plan local;
    local.Items.push_back({"file:///etc/passwd", Temp_Path(dir, "b.png")});
    EXPECT_EQ(prefetch.Request(local), 0);
}

// However a download ends (a whole image, an answer past the size cap that
// is aborted inside its own signal, the deadline, a probe that fails, a
// cancel), nothing of its request is left when the progress says it is
// done: no reply waits for an event loop that may not run again.
TEST(BackgroundFetch, NothingOfADownloadOutlivesIt) {
    Loopback_Server server;
    const QByteArray png = Png_Bytes(Solid(64, 64, Qt::green));
    server.Answer("/ok.png", {200, png});
    server.Answer("/huge.png", {200, QByteArray(300 * 1024, 'x')});
    Http_Answer trickle{200, png, "image/png"};
    trickle.Trickle_Ms = 200;
    server.Answer("/slow.png", trickle);
    for (const char* name : {"/a.png", "/b.png"}) server.Answer(name, {200, png, "image/png", -1, 0, true});
    struct Case {
        const char* Name;
        std::string Probe;  // "" none
        int Fetched;
    };
    const Case cases[] = {{"ok.png", "", 1}, {"huge.png", "", 0}, {"slow.png", "", 0}, {"ok.png", "missing", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " " + c.Probe);
        QTemporaryDir dir;
        Background_Prefetch prefetch;
        Background_Prefetch::Limits limits{4, 5000, 0};
        limits.Deadline_Ms = 1500;
        prefetch.Set_Limits(limits);
        std::vector<int> left;  // the replies there when the last one is done
        QObject::connect(&prefetch, &Background_Prefetch::Progress, [&](int done, int total) {
            if (done == total) left.push_back(int(prefetch.findChildren<Http_Reply*>().size()));
        });
        Download_Plan plan;
        if (!c.Probe.empty()) plan.Probe_Url = server.Base() + c.Probe;
        plan.Items.push_back({server.Base() + c.Name, Temp_Path(dir, c.Name), 200 * 1024});
        ASSERT_EQ(prefetch.Request(plan), 1);
        const Finish_Count f = Wait_For(prefetch);
        EXPECT_EQ(f.Fetched, c.Fetched);
        EXPECT_EQ(left, std::vector<int>{0});
    }
    // Cancelled under way: gone at once.
    QTemporaryDir dir;
    Background_Prefetch prefetch;
    Download_Plan plan;
    for (const char* name : {"a.png", "b.png"}) plan.Items.push_back({server.Base() + name, Temp_Path(dir, name)});
    ASSERT_EQ(prefetch.Request(plan), 2);
    ASSERT_EQ(prefetch.findChildren<Http_Reply*>().size(), 2);
    prefetch.Cancel();
    EXPECT_TRUE(prefetch.findChildren<Http_Reply*>().isEmpty());
    EXPECT_FALSE(prefetch.Busy());
}
