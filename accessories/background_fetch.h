// Fetching what a background image needs before it is drawn.
//
// A drawing never waits for the network: the background drawers read local
// files only (the tile cache, the user's images, the image-set folder) and
// leave out what is missing.  Ahead of a drawing the output window asks the
// background for the files the view needs (Plan_Background_Downloads in
// accessories/background_image.h) and hands the plan to its one
// Background_Prefetch, which downloads in the background on the event loop
// of the window's thread and signals Finished; the window then draws again.
//
// Every downloaded body must be a whole image (PNG, JPEG, GIF or BMP that
// decodes, PNG and JPEG and GIF with their end markers) of an HTTP 200
// answer within the size cap and the time limits (a pause between bytes,
// and a deadline for the whole download); it is written through a
// temporary file in the target's folder and renamed, so a file is there
// whole or not at all.  Anything else (a missing tile, a cut or oversized
// body, an error page) leaves no file and counts as failed; a failed
// address is not asked again for a while, so a redraw after Finished does
// not start the same failing downloads again.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

class Http_Client;
class Http_Reply;
class Draw_Progress;

// The caption of the progress display while background files download.
inline constexpr const char* Background_Download_Caption = "背景画像ダウンロード中";

struct Download_Item {
    std::string Url;
    std::string Path;  // the file the image is written to
    int64_t Max_Bytes = 4 * 1024 * 1024;
};

struct Download_Plan {
    // Asked first when set: when it does not answer with HTTP 200, nothing
    // of the plan is fetched.
    std::string Probe_Url;
    std::vector<Download_Item> Items;
};

// True when the bytes are one whole image of a format background images
// may have (PNG, JPEG, GIF, BMP) that decodes.
bool Is_Complete_Image(const QByteArray& bytes);

// Writes the bytes to path when they are a whole image: through a temporary
// file in the target's folder (made when missing) renamed over the target.
// False, the target untouched, otherwise; *message says why.
bool Store_Image_File(const QByteArray& bytes, const std::string& path, std::string* message = nullptr);

class Background_Prefetch : public QObject {
    Q_OBJECT
public:
    struct Limits {
        int Connections = 4;         // downloads at the same time
        int Timeout_Ms = 15000;      // without a byte arriving
        int Retry_After_Ms = 60000;  // a failed address is left alone this long
        int Deadline_Ms = 60000;     // for the whole of one download, however it trickles
    };

    explicit Background_Prefetch(QObject* parent = nullptr);
    ~Background_Prefetch() override;

    void Set_Limits(const Limits& limits) { limits_ = limits; }
    const Limits& Get_Limits() const { return limits_; }
    // Shown while files download: Background_Download_Caption, the number
    // of files, the number done.  Not owned; null shows nothing.
    void Set_Progress(Draw_Progress* progress) { progress_ = progress; }

    // Takes the files of a plan that are not there yet, not downloading
    // already and not failed lately; they replace the files of earlier
    // plans that have not started.  Returns how many it will fetch; with 0
    // nothing happens and no Finished follows (unless downloads of an
    // earlier plan are still running).
    int Request(const Download_Plan& plan);
    // Drops what has not started and stops what is running (no Finished).
    void Cancel();
    bool Busy() const;

signals:
    // After each file: how many of the files asked for are done.
    void Progress(int done, int total);
    // When the last file asked for is done: how many were stored and how
    // many failed since the last Finished.
    void Finished(int fetched, int failed);

private:
    struct Running {
        Download_Item Item;
        QByteArray Body;
        bool Too_Large = false;
    };
    void Pump();
    void Start(const Download_Item& item);
    void Start_Probe();
    void Done(Http_Reply* reply);
    void Probe_Done(Http_Reply* reply);
    void Fail(const std::string& url);
    bool Failed_Lately(const std::string& url) const;
    void Finish_If_Idle();

    Http_Client* net_;
    Limits limits_;
    Draw_Progress* progress_ = nullptr;
    std::deque<Download_Item> queue_;
    std::map<Http_Reply*, Running> running_;
    std::string probe_url_;
    Http_Reply* probe_ = nullptr;
    std::map<std::string, int64_t> failed_;  // address -> when it failed (ms of clock_)
    QElapsedTimer clock_;
    int total_ = 0, done_ = 0, fetched_ = 0, failures_ = 0;
};
