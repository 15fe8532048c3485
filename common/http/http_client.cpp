#include "common/http/http_client.h"

#include <dlfcn.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <filesystem>
#include <mutex>
#include <vector>

// Test programs alone define it (the object zv_http_test_place, made by the
// build) to name the module of the build tree; the installed program has
// no definition.
extern "C" const char* zv_http_module_test_place() __attribute__((weak));

namespace {

// The places the module is looked for, in order (see http_client.h).
std::vector<std::string> Module_Places() {
    std::vector<std::string> places;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && program.is_absolute()) {
        const std::filesystem::path folder = program.parent_path();
        places.push_back((folder / ZV_HTTP_MODULE_NAME).string());
        places.push_back((folder.parent_path() / "lib" / "zorvela" / ZV_HTTP_MODULE_NAME).string());
    }
    if (zv_http_module_test_place)
        if (const char* place = zv_http_module_test_place()) places.push_back(place);
    return places;
}

// Only the user or root may have changed it: owned by one of them and
// writable by no one else.
bool Owned_And_Kept(const struct stat& s) {
    return (s.st_uid == 0 || s.st_uid == geteuid()) && (s.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The module file and its folder, both as named and as the links lead, are
// kept by the user or root alone: another user could not have put the file
// there nor can put another in its stead.
bool Trusted_Module_File(const std::string& path) {
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved)) return false;
    struct stat s {};
    if (stat(resolved, &s) != 0 || !S_ISREG(s.st_mode) || !Owned_And_Kept(s)) return false;
    for (const std::string& file : {path, std::string(resolved)}) {
        const std::string folder = std::filesystem::path(file).parent_path().string();
        if (folder.empty() || stat(folder.c_str(), &s) != 0 || !S_ISDIR(s.st_mode) || !Owned_And_Kept(s)) return false;
    }
    return true;
}

}  // namespace

Http_Session_Factory Load_Http_Module(const std::string& path) {
    if (path.empty() || path.front() != '/') return nullptr;  // never looked up in a search path
    if (!Trusted_Module_File(path)) return nullptr;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!module) return nullptr;
    auto factory = reinterpret_cast<Http_Session_Factory>(dlsym(module, ZV_HTTP_MODULE_FACTORY));
    if (!factory) dlclose(module);
    return factory;
}

Http_Session_Factory Program_Http_Module() {
    static std::once_flag once;
    static Http_Session_Factory factory = nullptr;
    std::call_once(once, [] {
        for (const std::string& place : Module_Places()) {
            std::error_code error;
            if (!std::filesystem::is_regular_file(place, error)) continue;
            if ((factory = Load_Http_Module(place))) break;
        }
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
        failing_ = false;
        emit Finished();
    }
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

Http_Client::~Http_Client() {
    // The replies' transfers go before the session they run in.
    for (Http_Reply* reply : findChildren<Http_Reply*>(Qt::FindDirectChildrenOnly)) delete reply;
    session_.reset();
}

Http_Session* Http_Client::Session() {
    if (!tried_) {
        tried_ = true;
        if (Http_Session_Factory factory = with_module_ ? Program_Http_Module() : nullptr)
            session_.reset(factory(Http_Module_Version));
    }
    return session_.get();
}

Http_Reply* Http_Client::Start(const Http_Request& request) {
    auto* reply = new Http_Reply(this);
    if (Http_Session* session = Session()) reply->transfer_.reset(session->Start(request, *reply));
    if (!reply->transfer_) reply->Fail_Later();
    return reply;
}

Http_Reachability Http_Client::Reachability() {
    Http_Session* session = Session();
    return session ? session->Reachability() : Http_Reachability::Unknown;
}

Http_Client& Program_Http_Client() {
    static QPointer<Http_Client> client;
    if (!client) client = new Http_Client(QCoreApplication::instance());
    return *client;
}
