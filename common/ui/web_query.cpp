/*
 * Runs each web query as one request in Fetch, which gathers the body within the limits and
 * reports a single outcome. The other functions wrap it: they turn the body into text, a file, a
 * yes or no, or a version number. An address or file name refused before a request starts is still
 * answered through a zero timer, so the caller's own call has returned by then. A shared wait
 * cursor covers the two queries that show the hourglass.
 */
#include "common/ui/web_query.h"

#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <memory>

#include "common/file_util.h"
#include "common/http/http_client.h"
#include "common/text_encoding.h"
#include "common/ui/wait_cursor.h"
#include "common/version_check.h"

namespace {

bool Web_Url(const QUrl& url) {
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == "http" || url.scheme() == "https");
}

// Runs one request; `done` gets the body, or false when it failed.  `always`
// runs at the end even when the context is gone.
void Fetch(const std::string& address, bool head_only, QObject* context, const Web_Limits& limits,
           std::function<void(bool ok, const QByteArray& body)> done, std::function<void()> always = {}) {
    // Strict parsing makes a malformed address invalid, where the tolerant mode would repair it.
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    QPointer<QObject> guard(context);
    // The cleanup comes before the context test, so it runs even for an answer that is dropped,
    // and before the handler, which may open a window of its own.
    auto finish = [guard, done = std::move(done), always = std::move(always)](bool ok, const QByteArray& body) {
        if (always) always();
        if (guard) done(ok, body);
    };
    if (!Web_Url(url)) {
        // The timer hangs on the HTTP client and not on the context: a context that died first
        // would cancel it, and the cleanup with it.
        QTimer::singleShot(0, &Program_Http_Client(), [finish] { finish(false, {}); });
        return;
    }
    Http_Request request;
    request.Url = address;
    request.Head_Only = head_only;
    request.No_Cache = true;
    request.Transfer_Timeout_Ms = limits.Stall_Timeout_ms;
    Http_Reply* reply = Program_Http_Client().Start(request);

    struct State {
        QByteArray body;
        bool over = false;
    };
    auto state = std::make_shared<State>();
    const int64_t cap = limits.Max_Bytes;
    reply->Abort_After(limits.Total_Timeout_ms);
    QObject::connect(reply, &Http_Reply::Ready_Read, reply, [reply, state, cap] {
        const QByteArray part = reply->Read_All();
        // Tested before the part is added: with a cap of 65536, a body of exactly that size passes
        // and one more byte fails.
        if (state->body.size() + part.size() > cap) {
            // Set before the abort, because the abort finishes the request at once and the
            // Finished handler reads this flag. That handler deletes the reply, so nothing may
            // touch it after Abort returns.
            state->over = true;
            reply->Abort();
            return;
        }
        state->body += part;
    });
    QObject::connect(reply, &Http_Reply::Download_Progress, reply, [reply, state, cap](qint64, qint64 size) {
        // A total announced above the cap ends the request before the body has come; the count
        // above covers a body whose size is not announced.
        if (size > cap) {
            state->over = true;
            reply->Abort();
        }
    });
    // The reply goes before the answer is given, however the request ended
    // (an abort finishes it at once): nothing of the request is left to an
    // event loop that may not run again.
    QObject::connect(reply, &Http_Reply::Finished, reply, [reply, state, finish] {
        const bool ok = !state->over && reply->Ok();
        if (ok) state->body += reply->Read_All();
        // The callback and the body are held in locals, since the captures belong to a connection
        // that goes with the reply.
        const auto answer = finish;
        const QByteArray body = ok ? state->body : QByteArray();
        delete reply;
        answer(ok, body);
    });
}

}  // namespace

namespace {
void Read_Text(const std::string& url, QObject* context, std::function<void(bool ok, std::string text)> done,
               Web_Limits limits, std::function<void()> always) {
    Fetch(
        url, false, context, limits,
        [done = std::move(done)](bool ok, const QByteArray& body) {
            done(ok, ok ? Sjis_to_Utf8_Lenient(std::string_view(body.constData(), std::size_t(body.size()))) : "");
        },
        std::move(always));
}
}  // namespace

void Read_URL_Text(const std::string& url, QObject* context, std::function<void(bool ok, std::string text)> done,
                   Web_Limits limits) {
    Read_Text(url, context, std::move(done), limits, {});
}

void Download_File(const std::string& url, const std::string& target_path, QObject* context,
                   std::function<void(bool ok)> done, Web_Limits limits) {
    Fetch(url, false, context, limits, [target_path, done = std::move(done)](bool ok, const QByteArray& body) {
        // The file is written inside the callback, so nothing is written once the context is gone.
        // A failed write reports false just as a failed fetch does.
        if (ok) ok = Replace_File(target_path, std::string_view(body.constData(), std::size_t(body.size())));
        done(ok);
    });
}

void Download_File_To_Folder(const std::string& url, const std::string& file_name, const std::string& folder,
                             QObject* context, std::function<void(bool ok)> done, Web_Limits limits) {
    // The name is taken as a name only: no folder part may lead elsewhere.
    const std::string name = Get_File_Name(file_name);
    // These names would mean the folder itself or its parent, not a file in it.
    if (name.empty() || name == "." || name == "..") {
        QPointer<QObject> guard(context);
        QTimer::singleShot(0, &Program_Http_Client(), [guard, done] {
            if (guard) done(false);
        });
        return;
    }
    Download_File(url, folder + "/" + name, context, std::move(done), limits);
}

bool Check_Internet_Connection() {
    return Program_Http_Client().Reachability() != Http_Reachability::Disconnected;
}

void Check_URL_Exists(const std::string& url, QObject* context, std::function<void(bool exists)> done,
                      Web_Limits limits) {
    if (!Check_Internet_Connection()) {
        QPointer<QObject> guard(context);
        QTimer::singleShot(0, &Program_Http_Client(), [guard, done] {
            if (guard) done(false);
        });
        return;
    }
    // The hourglass until the answer comes (the guard ends with the request).
    auto wait = std::make_shared<Wait_Cursor>();
    // Only the head is requested, so the body is ignored and ok alone is the answer.
    Fetch(
        url, true, context, limits, [done = std::move(done)](bool ok, const QByteArray&) { done(ok); },
        [wait] { wait->End(); });
}

void Get_Latest_Version(const std::string& url, QObject* context, std::function<void(float version)> done,
                        Web_Limits limits) {
    // Shared because std::function needs a copyable callable and the guard cannot be copied.
    auto wait = std::make_shared<Wait_Cursor>();
    Read_Text(
        url, context,
        [done = std::move(done)](bool ok, const std::string& text) { done(ok ? Parse_Version_Text(text) : 0.0f); },
        limits, [wait] { wait->End(); });
}
