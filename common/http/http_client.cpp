/*
 * Runs HTTP requests through a network module that is loaded on demand. A client opens its session
 * at first use, passes requests to it and returns replies that forward the transfer's events as
 * signals. Without a transfer, a reply counts as running until a zero timer finishes it as failed.
 */
#include "common/http/http_client.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <mutex>

#include "common/program_module.h"

Http_Session_Factory Load_Http_Module(const std::string& path) {
    return reinterpret_cast<Http_Session_Factory>(Load_Module_Export(path, ZV_HTTP_MODULE_FACTORY));
}

// A failed load is remembered as null too, so later calls do not search again.
Http_Session_Factory Program_Http_Module() {
    static std::once_flag once;
    static Http_Session_Factory factory = nullptr;
    std::call_once(once, [] {
        factory = reinterpret_cast<Http_Session_Factory>(Program_Module_Export(ZV_HTTP_MODULE_NAME, ZV_HTTP_MODULE_FACTORY));
    });
    return factory;
}

Http_Reply::Http_Reply(Http_Client* client) : QObject(client) {}

Http_Reply::~Http_Reply() { transfer_.reset(); }  // before the signals go

QByteArray Http_Reply::Read_All() { return transfer_ ? transfer_->Read_All() : QByteArray(); }
int64_t Http_Reply::Bytes_Available() const { return transfer_ ? transfer_->Bytes_Available() : 0; }
bool Http_Reply::Is_Running() const { return transfer_ ? transfer_->Running() : failing_; }
bool Http_Reply::Ok() const { return transfer_ && transfer_->Ok(); }
int Http_Reply::Http_Status() const { return transfer_ ? transfer_->Http_Status() : 0; }
int64_t Http_Reply::Content_Length() const { return transfer_ ? transfer_->Content_Length() : -1; }

void Http_Reply::Abort() {
    if (transfer_) {
        transfer_->Abort();
    } else if (failing_) {
        // Cleared before the signal, so the timer queued by Fail_Later finds nothing to do and
        // Finished comes once.
        failing_ = false;
        emit Finished();
    }
}

void Http_Reply::Abort_After(int ms) {
    auto* deadline = new QTimer(this);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [this] {
        if (Is_Running()) Abort();
    });
    deadline->start(std::max(ms, 1));
}

// A request that could not be made ends as a failed one, from the event loop.
void Http_Reply::Fail_Later() {
    failing_ = true;
    QTimer::singleShot(0, this, [this] {
        if (!failing_) return;
        failing_ = false;
        emit Finished();
    });
}

Http_Client::Http_Client(QObject* parent) : QObject(parent), with_module_(true) {}

Http_Client::Http_Client(No_Module, QObject* parent) : QObject(parent), with_module_(false) {}

// QObject deletes child replies only after the members are gone, too late for transfers that need
// session_.
Http_Client::~Http_Client() {
    // The replies' transfers go before the session they run in.
    for (Http_Reply* reply : findChildren<Http_Reply*>(Qt::FindDirectChildrenOnly)) delete reply;
    session_.reset();
}

Http_Session* Http_Client::Session() {
    if (!tried_) {
        // Set before loading, so a missing module or refused version is tried only once per
        // client.
        tried_ = true;
        if (Http_Session_Factory factory = with_module_ ? Program_Http_Module() : nullptr)
            session_.reset(factory(Http_Module_Version));
    }
    return session_.get();
}

Http_Reply* Http_Client::Start(const Http_Request& request) {
    auto* reply = new Http_Reply(this);
    if (Http_Session* session = Session()) reply->transfer_.reset(session->Start(request, *reply));
    // Finished waits for the event loop, because the caller can connect to the signals only after
    // Start returns.
    if (!reply->transfer_) reply->Fail_Later();
    return reply;
}

Http_Reachability Http_Client::Reachability() {
    Http_Session* session = Session();
    return session ? session->Reachability() : Http_Reachability::Unknown;
}

Http_Client& Program_Http_Client() {
    // The application deletes the client as its child; the QPointer then reads null instead of
    // dangling.
    static QPointer<Http_Client> client;
    if (!client) client = new Http_Client(QCoreApplication::instance());
    return *client;
}
