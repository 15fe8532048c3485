/*
 * Downloads image files in the background and stores those that arrive whole. Request filters a
 * plan into queue_; an optional probe must succeed before Pump starts downloads up to the
 * connection limit. Each reply ends in Done, which stores or fails its file, pumps the next one
 * and lets Finish_If_Idle report once nothing is left. The counters cover everything since the
 * last report or Cancel, while the record of failed addresses outlives both.
 */
#include "accessories/background_fetch.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <set>

#include "common/file_util.h"
#include "common/http/http_client.h"
#include "draw/map_pass.h"

namespace {

constexpr int64_t Probe_Max_Bytes = 64 * 1024;

// Most significant byte first, as PNG stores its chunk lengths: 00 00 00 0D gives 13. Reading
// through unsigned char keeps bytes of 0x80 and above from turning negative.
uint32_t Big_Endian_32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(u[0]) << 24 | uint32_t(u[1]) << 16 | uint32_t(u[2]) << 8 | uint32_t(u[3]);
}

// A PNG whose chunks run whole up to its IEND chunk.
bool Png_Complete(const QByteArray& b) {
    // The chunks start after the 8-byte signature, which Sniff_Format has already matched.
    qsizetype at = 8;
    while (at + 12 <= b.size()) {
        const uint32_t length = Big_Endian_32(b.constData() + at);
        // Checked before the sum below, so a huge length cannot overflow it. A chunk takes 12
        // bytes (length, type, CRC) besides its data: one of 13 data bytes at offset 8 ends at 33.
        if (length > uint32_t(b.size())) return false;
        const qsizetype end = at + 12 + qsizetype(length);
        if (end > b.size()) return false;
        if (b.mid(at + 4, 4) == "IEND") return true;
        at = end;
    }
    return false;
}

// The image format the bytes begin like, among those backgrounds may have.
QByteArray Sniff_Format(const QByteArray& b) {
    if (b.startsWith("\x89PNG\r\n\x1a\n")) return "png";
    if (b.startsWith("\xff\xd8\xff")) return "jpeg";
    if (b.startsWith("GIF87a") || b.startsWith("GIF89a")) return "gif";
    if (b.startsWith("BM")) return "bmp";
    return {};
}

bool Http_Url(const std::string& url) {
    const QUrl u(QString::fromStdString(url));
    return u.isValid() && (u.scheme() == "http" || u.scheme() == "https") && !u.host().isEmpty();
}

}  // namespace

// The end markers are tested besides decoding because a decoder may still return a picture for a
// cut file. BMP has no end marker, so there decoding alone decides.
bool Is_Complete_Image(const QByteArray& bytes) {
    const QByteArray format = Sniff_Format(bytes);
    if (format.isEmpty()) return false;
    if (format == "png" && !Png_Complete(bytes)) return false;
    if (format == "jpeg" && !bytes.endsWith("\xff\xd9")) return false;
    if (format == "gif" && !bytes.endsWith(";")) return false;
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, format);
    // Keeps the reader to the format found above, so the marker test and the decoder judge the
    // same format.
    reader.setDecideFormatFromContent(false);
    QImage image;
    return reader.read(&image) && !image.isNull();
}

// The bytes are checked before the folder is made, so rejected data leaves no empty folder behind.
bool Store_Image_File(const QByteArray& bytes, const std::string& path, std::string* message) {
    if (!Is_Complete_Image(bytes)) {
        if (message) *message = "「" + path + "」に保存するデータは画像ではないか、途中で切れています。";
        return false;
    }
    const QString folder = QFileInfo(QString::fromStdString(path)).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (message) *message = "フォルダ「" + folder.toStdString() + "」を作成できません。";
        return false;
    }
    return Replace_File(path, std::string_view(bytes.constData(), size_t(bytes.size())), message);
}

Background_Prefetch::Background_Prefetch(QObject* parent) : QObject(parent), net_(new Http_Client(this)) {
    clock_.start();
}

Background_Prefetch::~Background_Prefetch() { Cancel(); }

bool Background_Prefetch::Busy() const { return probe_ || !running_.empty() || !queue_.empty(); }

bool Background_Prefetch::Failed_Lately(const std::string& url) const {
    const auto it = failed_.find(url);
    // An address that failed at 10000 ms with a wait of 60000 is refused up to 69999 and allowed
    // again at 70000.
    return it != failed_.end() && clock_.elapsed() - it->second < limits_.Retry_After_Ms;
}

int Background_Prefetch::Request(const Download_Plan& plan) {
    std::set<std::string> taken;
    // Seeding the set with the running addresses lets one insert below catch both a download under
    // way and a duplicate inside the plan, where the first item wins.
    for (const auto& [reply, run] : running_) taken.insert(run.Item.Url);
    std::deque<Download_Item> fresh;
    for (const Download_Item& item : plan.Items) {
        if (item.Path.empty() || !Http_Url(item.Url) || File_Exist(item.Path) || Failed_Lately(item.Url)) continue;
        if (!taken.insert(item.Url).second) continue;
        fresh.push_back(item);
    }
    // The old queue is dropped even when nothing fresh was found; running downloads go on.
    queue_ = std::move(fresh);
    const int asked = int(queue_.size());
    if (asked == 0) return 0;
    // Files done since the last report count too: 3 done, 2 running and 5 queued make 10.
    total_ = done_ + int(running_.size()) + asked;
    if (progress_) {
        progress_->Start(Background_Download_Caption, total_);
        progress_->Set(done_);
    }
    probe_url_ = Http_Url(plan.Probe_Url) ? plan.Probe_Url : std::string();
    if (!plan.Probe_Url.empty() && probe_url_.empty()) {
        // A probe that cannot be asked counts as a server that does not answer.
        while (!queue_.empty()) {
            Fail(queue_.front().Url);
            queue_.pop_front();
        }
        Finish_If_Idle();
    } else if (!probe_url_.empty()) {
        if (!probe_) Start_Probe();
    } else {
        // Does nothing while an earlier probe is pending; Probe_Done then pumps this queue.
        Pump();
    }
    return asked;
}

// The replies are collected first, then the members cleared, then each reply disconnected before
// its deletion, so no handler runs for a dropped transfer. Failed addresses stay on record and
// still wait out their time.
void Background_Prefetch::Cancel() {
    queue_.clear();
    std::vector<Http_Reply*> replies;
    for (const auto& [reply, run] : running_) replies.push_back(reply);
    if (probe_) replies.push_back(probe_);
    running_.clear();
    probe_ = nullptr;
    for (Http_Reply* r : replies) {
        r->disconnect(this);
        delete r;  // stops its transfer without a Finished
    }
    total_ = done_ = fetched_ = failures_ = 0;
    if (progress_) progress_->Hide();
}

void Background_Prefetch::Pump() {
    if (probe_) return;
    // A limit of zero or less counts as one, otherwise the queue would never move.
    while (!queue_.empty() && int(running_.size()) < std::max(limits_.Connections, 1)) {
        const Download_Item item = queue_.front();
        queue_.pop_front();
        Start(item);
    }
}

namespace {

Http_Request Make_Request(const std::string& url, int timeout_ms) {
    Http_Request request;
    request.Url = url;
    request.Transfer_Timeout_Ms = timeout_ms;
    request.User_Agent = "Zorvela/0.1";
    request.Max_Redirects = 5;
    return request;
}

bool Http_Ok(const Http_Reply* reply) { return reply->Ok() && reply->Http_Status() == 200; }

}  // namespace

void Background_Prefetch::Start(const Download_Item& item) {
    Http_Reply* reply = net_->Start(Make_Request(item.Url, limits_.Timeout_Ms));
    // The entry must exist before any signal arrives, since the handlers find their download
    // through running_.
    running_[reply] = Running{item, {}, false};
    reply->Abort_After(limits_.Deadline_Ms);
    // Returns true once it has aborted the reply. Done has run inside Abort by then and deleted
    // the reply, so a caller must touch neither it nor the entry.
    auto too_large = [this, reply](int64_t size) {
        const auto it = running_.find(reply);
        if (it == running_.end() || size <= it->second.Item.Max_Bytes) return false;
        it->second.Too_Large = true;
        reply->Abort();  // finishes at once; the entry is gone afterwards
        return true;
    };
    connect(reply, &Http_Reply::Meta_Data_Changed, this, [reply, too_large] {
        const int64_t length = reply->Content_Length();
        // A negative length means the size was not announced; the check on arriving bytes then has
        // to catch it.
        if (length >= 0) too_large(length);
    });
    connect(reply, &Http_Reply::Ready_Read, this, [this, reply, too_large] {
        const auto it = running_.find(reply);
        if (it == running_.end()) return;
        // Tested before reading, so Body does not grow past Max_Bytes here.
        if (too_large(it->second.Body.size() + reply->Bytes_Available())) return;
        it->second.Body += reply->Read_All();
    });
    connect(reply, &Http_Reply::Finished, this, [this, reply] { Done(reply); });
}

void Background_Prefetch::Done(Http_Reply* reply) {
    // The reply goes before anything is told (it finishes inside an abort
    // too): nothing of it waits for the event loop.
    std::unique_ptr<Http_Reply> finished(reply);
    const auto it = running_.find(reply);
    if (it == running_.end()) return;
    Running run = std::move(it->second);
    running_.erase(it);
    if (!run.Too_Large) run.Body += reply->Read_All();  // nothing once closed
    const bool ok = !run.Too_Large && Http_Ok(reply);
    finished.reset();
    // The size is tested again because the last bytes, read just above, have not been through the
    // check in Start.
    if (ok && run.Body.size() <= run.Item.Max_Bytes && Store_Image_File(run.Body, run.Item.Path)) {
        ++fetched_;
        failed_.erase(run.Item.Url);
    } else {
        Fail(run.Item.Url);
    }
    ++done_;
    if (progress_) progress_->Set(done_);
    // A listener may call Cancel here: the queue is then empty and total_ is 0, so the two calls
    // below do nothing.
    emit Progress(done_, total_);
    Pump();
    Finish_If_Idle();
}

void Background_Prefetch::Start_Probe() {
    probe_ = net_->Start(Make_Request(probe_url_, limits_.Timeout_Ms));
    Http_Reply* reply = probe_;
    reply->Abort_After(limits_.Deadline_Ms);
    connect(reply, &Http_Reply::Download_Progress, this, [reply](qint64 received, qint64) {
        if (received > Probe_Max_Bytes) reply->Abort();
    });
    connect(reply, &Http_Reply::Finished, this, [this, reply] { Probe_Done(reply); });
}

void Background_Prefetch::Probe_Done(Http_Reply* reply) {
    // The result has to be read before the reply is deleted.
    const bool ours = reply == probe_, ok = Http_Ok(reply);
    delete reply;
    if (!ours) return;
    // Cleared before Pump, which returns at once while a probe is set.
    probe_ = nullptr;
    if (ok) {
        Pump();
    } else {
        // The server does not answer: what it would have sent stays missing.
        for (const Download_Item& item : queue_) {
            Fail(item.Url);
            ++done_;
        }
        queue_.clear();
        if (progress_) progress_->Set(done_);
        emit Progress(done_, total_);
    }
    Finish_If_Idle();
}

void Background_Prefetch::Fail(const std::string& url) {
    failed_[url] = clock_.elapsed();
    ++failures_;
}

void Background_Prefetch::Finish_If_Idle() {
    // A total of 0 means nothing is owed, so a second idle check sends no second Finished.
    if (Busy() || total_ == 0) return;
    // Copied because the counters are reset before the timer fires.
    const int fetched = fetched_, failed = failures_;
    total_ = done_ = fetched_ = failures_ = 0;
    if (progress_) progress_->Hide();
    // Told from the event loop, never from inside Request: the window that
    // redraws on Finished is never entered again from its own call.
    QTimer::singleShot(0, this, [this, fetched, failed] { emit Finished(fetched, failed); });
}
