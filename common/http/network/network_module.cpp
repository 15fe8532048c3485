// The network module, libzv_http_network.so: the program's HTTP over Qt
// Network, loaded at the first request (common/http/http_client.h), so that
// the program itself does not link Qt Network.
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <type_traits>

#include "common/http/http_module.h"

namespace {

// Ties one QNetworkReply to the caller's events: its signals are passed on as calls, and each
// getter has a fallback for when the reply has gone with its manager.
class Network_Transfer final : public QObject, public Http_Transfer {
public:
    Network_Transfer(QNetworkReply* reply, Http_Events& events) : reply_(reply) {
        // The lambdas keep a bare pointer, so the events object must outlive this transfer; in the
        // program, the Http_Reply that receives the events also owns the transfer.
        Http_Events* e = &events;
        connect(reply, &QNetworkReply::metaDataChanged, this, [e] { e->On_Meta_Data_Changed(); });
        connect(reply, &QNetworkReply::readyRead, this, [e] { e->On_Ready_Read(); });
        connect(reply, &QNetworkReply::downloadProgress, this,
                [e](qint64 received, qint64 total) { e->On_Download_Progress(received, total); });
        connect(reply, &QNetworkReply::finished, this, [e] { e->On_Finished(); });
    }
    ~Network_Transfer() override {
        if (!reply_) return;  // its manager went first
        // Must come before abort(), which emits finished: a deleted transfer is to report nothing.
        reply_->disconnect(this);
        if (reply_->isRunning()) reply_->abort();
        // Deletion is deferred because this destructor may run inside one of the reply's own
        // signals.
        reply_->deleteLater();
    }

    QByteArray Read_All() override { return reply_ && reply_->isOpen() ? reply_->readAll() : QByteArray(); }
    int64_t Bytes_Available() const override { return reply_ ? reply_->bytesAvailable() : 0; }
    bool Running() const override { return reply_ && reply_->isRunning(); }
    bool Ok() const override { return reply_ && reply_->error() == QNetworkReply::NoError; }
    int Http_Status() const override {
        return reply_ ? reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
    }
    // A missing header gives an invalid variant, which keeps an unknown length (-1) apart from a
    // real Content-Length of 0.
    int64_t Content_Length() const override {
        const QVariant length = reply_ ? reply_->header(QNetworkRequest::ContentLengthHeader) : QVariant();
        return length.isValid() ? length.toLongLong() : -1;
    }
    void Abort() override {
        if (reply_) reply_->abort();
    }

private:
    QPointer<QNetworkReply> reply_;
};

class Network_Session final : public Http_Session {
public:
    Network_Session() { manager_.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy); }

    Http_Transfer* Start(const Http_Request& r, Http_Events& events) override {
        QNetworkRequest request(QUrl(QString::fromStdString(r.Url)));
        request.setTransferTimeout(r.Transfer_Timeout_Ms);
        if (!r.User_Agent.empty()) request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromStdString(r.User_Agent));
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        // A negative limit leaves Qt's default in place, while 0 is passed on as a real limit.
        if (r.Max_Redirects >= 0) request.setMaximumRedirectsAllowed(r.Max_Redirects);
        if (r.No_Cache) {
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
            request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        }
        QNetworkReply* reply = r.Head_Only ? manager_.head(request) : manager_.get(request);
        return new Network_Transfer(reply, events);
    }

    // What the system reports; unknown without a reachability backend.
    Http_Reachability Reachability() override {
        // No instance exists until a backend is loaded, so the first successful call loads it and
        // later calls reuse it.
        if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
            return Http_Reachability::Unknown;
        const QNetworkInformation* info = QNetworkInformation::instance();
        if (!info) return Http_Reachability::Unknown;
        switch (info->reachability()) {
        case QNetworkInformation::Reachability::Unknown: return Http_Reachability::Unknown;
        case QNetworkInformation::Reachability::Disconnected: return Http_Reachability::Disconnected;
        // Local and site-only networks count as connected too, not just full internet access.
        default: return Http_Reachability::Connected;
        }
    }

private:
    QNetworkAccessManager manager_;
};

}  // namespace

// C linkage keeps the exported name equal to ZV_HTTP_MODULE_FACTORY, by which the program looks it
// up. The caller owns the session.
extern "C" __attribute__((visibility("default"))) Http_Session* zv_http_new_session(int version) {
    return version == Http_Module_Version ? new Network_Session : nullptr;
}
// The loader casts the looked-up address without any type check, so a changed signature has to
// fail here at compile time.
static_assert(std::is_same_v<decltype(&zv_http_new_session), Http_Session_Factory>);
