// Web queries: reading a text, downloading a file, testing an address, and
// the online check for a newer version.  They never block: each starts the
// request and calls back on the user-interface thread when it is done, so
// no window waits in a nested event loop (and none runs inside a drawing).
// Only http and https addresses are fetched, the cache is bypassed, every
// request has a timeout for a stalled transfer and one for the whole, and a
// size cap: a body beyond it is a failed read.  Nothing fetched is ever run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class QObject;

struct Web_Limits {
    int32_t Stall_Timeout_ms = 15000;  // no data for this long ends the transfer
    int32_t Total_Timeout_ms = 60000;  // the whole transfer
    int64_t Max_Bytes = 64 * 1024;     // larger bodies fail
};

// The callbacks run only while `context` lives (they are dropped with it).

// The whole content as text, decoded from CP932; ok false (and an empty
// text) when the address could not be read.
void Read_URL_Text(const std::string& url, QObject* context, std::function<void(bool ok, std::string text)> done,
                   Web_Limits limits = {});

// The content written to the file (through a temporary file renamed over
// it, so a failed download leaves the old file); the file is never run.
void Download_File(const std::string& url, const std::string& target_path, QObject* context,
                   std::function<void(bool ok)> done, Web_Limits limits = {15000, 120000, 64 << 20});
void Download_File_To_Folder(const std::string& url, const std::string& file_name, const std::string& folder,
                             QObject* context, std::function<void(bool ok)> done,
                             Web_Limits limits = {15000, 120000, 64 << 20});

// Whether the system reports a network connection; true when it cannot
// tell (no reachability backend), so that the request itself decides.
bool Check_Internet_Connection();

// Whether the address answers.
void Check_URL_Exists(const std::string& url, QObject* context, std::function<void(bool exists)> done,
                      Web_Limits limits = {});

// The latest published version (the version file's leading number), 0 when
// it cannot be read; the hourglass shows meanwhile.
void Get_Latest_Version(const std::string& url, QObject* context, std::function<void(float version)> done,
                        Web_Limits limits = {});
