// What passes between the program and its network module (common/http/network,
// libzv_http_network.so, loaded at the first request: see http_client.h).
// Plain abstract classes only, so that neither side needs a symbol of the
// other: the module calls the program back through Http_Events, the program
// drives a transfer through Http_Transfer, both through their tables of
// virtual functions.  Raise Http_Module_Version with any change here; a
// module of another version is not used.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <string>

inline constexpr int Http_Module_Version = 1;

struct Http_Request {
    std::string Url;
    bool Head_Only = false;       // HEAD instead of GET
    std::string User_Agent;       // empty: the network library's own
    int32_t Transfer_Timeout_Ms = 0;  // no data for this long ends the transfer; 0 none
    bool No_Cache = false;        // neither read from nor written to a cache
    int32_t Max_Redirects = -1;   // -1: the network library's own limit
};

// What a transfer tells while it runs; the module calls these on the thread
// of the session that started it.
class Http_Events {
public:
    virtual void On_Meta_Data_Changed() = 0;
    virtual void On_Ready_Read() = 0;
    virtual void On_Download_Progress(int64_t received, int64_t total) = 0;
    // Once, at the end however it ends (an abort calls it at once, from Abort).
    virtual void On_Finished() = 0;

protected:
    ~Http_Events() = default;
};

// One request under way.  Deleting it stops it without a Finished.
class Http_Transfer {
public:
    virtual ~Http_Transfer() = default;
    virtual QByteArray Read_All() = 0;  // what has arrived and not been read
    virtual int64_t Bytes_Available() const = 0;
    virtual bool Running() const = 0;
    virtual bool Ok() const = 0;              // finished without an error (so far, while running)
    virtual int Http_Status() const = 0;      // 0 when no answer came
    virtual int64_t Content_Length() const = 0;  // -1 when the answer gave none
    virtual void Abort() = 0;
};

enum class Http_Reachability { Unknown, Disconnected, Connected };

// Starts transfers; all of one session share their connections.  Redirects
// are followed only when no less safe (never from https to http).
class Http_Session {
public:
    virtual ~Http_Session() = default;
    virtual Http_Transfer* Start(const Http_Request& request, Http_Events& events) = 0;
    virtual Http_Reachability Reachability() = 0;
};

// The module's one export: a new session on the calling thread, or null
// when `version` is not the module's.
extern "C" {
using Http_Session_Factory = Http_Session* (*)(int version);
}
#define ZV_HTTP_MODULE_FACTORY "zv_http_new_session"
