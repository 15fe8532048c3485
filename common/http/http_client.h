// HTTP for the program, without linking Qt Network: the network module
// (libzv_http_network.so, over Qt Network) is loaded at the first request,
// so a start that uses no network loads none of it.
//
// The module is looked for where common/program_module.h looks for the
// program's modules, and trusted as it trusts them.  When it
// cannot be loaded every request fails as a network error does (Finished
// with Ok() false), and the reachability is unknown.
#pragma once

#include <QObject>
#include <memory>
#include <string>

#include "common/http/http_module.h"

// The module's factory, loaded at the first call; null when it cannot be
// loaded.  Thread-safe.
Http_Session_Factory Program_Http_Module();
// The factory of the module at that path, or null (no such file, not a
// module, another version, a file or folder another user owns or may
// write); what Program_Http_Module tries at each place.
Http_Session_Factory Load_Http_Module(const std::string& path);

class Http_Client;

// One request: the signals of its transfer.  Owned by its client (a child
// of it) unless deleted before.  Delete it when it is done with, in
// Finished too (nothing of it then waits for an event loop that may not
// run again); the code after its signals does not touch it.
class Http_Reply : public QObject, private Http_Events {
    Q_OBJECT
public:
    ~Http_Reply() override;

    QByteArray Read_All();
    int64_t Bytes_Available() const;
    bool Is_Running() const;
    bool Ok() const;
    int Http_Status() const;       // 0 when no answer came
    int64_t Content_Length() const;  // -1 when unknown
    // Stops the transfer; Finished comes at once (when it was running).
    void Abort();
    // Aborts it when it has not finished `ms` milliseconds from now,
    // however steadily its bytes arrive (the transfer timeout only counts
    // pauses); the timer is the reply's own and goes with it.
    void Abort_After(int ms);

signals:
    void Meta_Data_Changed();
    void Ready_Read();
    void Download_Progress(qint64 received, qint64 total);
    void Finished();

private:
    friend class Http_Client;
    explicit Http_Reply(Http_Client* client);
    void Fail_Later();
    void On_Meta_Data_Changed() override { emit Meta_Data_Changed(); }
    void On_Ready_Read() override { emit Ready_Read(); }
    void On_Download_Progress(int64_t received, int64_t total) override { emit Download_Progress(received, total); }
    void On_Finished() override { emit Finished(); }

    std::unique_ptr<Http_Transfer> transfer_;
    bool failing_ = false;  // no transfer: Finished is still to come
};

class Http_Client : public QObject {
public:
    // Through the program's network module, loaded at the first request.
    explicit Http_Client(QObject* parent = nullptr);
    struct No_Module {};
    // Without a module: every request fails.
    Http_Client(No_Module, QObject* parent = nullptr);
    ~Http_Client() override;

    // Never null; the reply signals Finished later, also for a request that
    // cannot be made.
    Http_Reply* Start(const Http_Request& request);
    Http_Reachability Reachability();

private:
    Http_Session* Session();
    bool with_module_;
    bool tried_ = false;
    std::unique_ptr<Http_Session> session_;
};

// The client of the windows' queries, a child of the application.
Http_Client& Program_Http_Client();
