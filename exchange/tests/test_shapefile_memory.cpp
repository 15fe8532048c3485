// Files of 3 GB (sparse: a valid header, then zeros) are refused by the
// shapefile and dBase readers at once, without memory for their bytes: each
// reading runs in a child process whose address space is limited, and whose
// peak memory is measured.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "common/sanitizer_build.h"
#include "exchange/dbf.h"
#include "exchange/shapefile_reader.h"
#include "exchange/tests/exchange_fixture.h"
#include "mapdata/map_build.h"
#include "mapdata/tests/map_fixtures.h"

namespace {

constexpr uint64_t Huge = 3'000'000'004;  // 100 + 8k bytes: a whole number of index entries
constexpr long Memory_Allowed = 512L << 20;

void Put_Huge_BE(std::string& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = char((v >> (24 - 8 * i)) & 0xFF);
}
void Put_Huge_LE(std::string& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

// The file with its header edited, made `size` bytes long (zeros after
// what it held, stored sparse).
void Blow_Up(const std::string& path, uint64_t size, const std::function<void(std::string&)>& header) {
    std::string b = Read_Bytes(path);
    header(b);
    Write_Bytes(path, b);
    std::filesystem::resize_file(path, size);
}

[[maybe_unused]] uint64_t Address_Space_Now() {
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0;
    statm >> pages;
    return pages * uint64_t(::sysconf(_SC_PAGESIZE));
}

// Runs `read` in a child with room for Memory_Allowed more bytes; true when
// it refused the file with a message that is not a lack of memory and
// stayed within the allowance.
void Expect_Refused_Within_Memory(const std::function<bool(std::string&)>& read) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
#ifndef ZV_ADDRESS_SANITIZER  // the sanitizer reserves address space of its own
        const rlimit limit{Address_Space_Now() + Memory_Allowed, Address_Space_Now() + Memory_Allowed};
        ::setrlimit(RLIMIT_AS, &limit);
#endif
        std::string message;
        int code = 3;
        try {
            const bool ok = read(message);
            code = ok ? 1 : message.empty() || message.find("メモリが足りません") != std::string::npos ? 2 : 0;
        } catch (...) {
            code = 4;
        }
        if (code != 0) std::fprintf(stderr, "child: %d %s\n", code, message.c_str());
        rusage use{};
        ::getrusage(RUSAGE_SELF, &use);
        if (code == 0 && use.ru_maxrss * 1024L > Memory_Allowed) code = 5;
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1 accepted, 2 no memory, 4 exception, 5 too much memory";
}

bool Read_Huge_Set(const std::string& shp, std::string& message) {
    Map_Data m = Empty_Map();
    Add_ObjectKind(m, "g", Shape_Point, -1);
    Shp_Read_Result r;
    return Get_Shp_File(m, shp, 0, 0, false, false, r, nullptr, message);
}

}  // namespace

TEST(ShapefileMemory, HugeFilesOfZerosAreRefusedWithoutTheirBytesInMemory) {
    Temp_Folder dir;
    struct Case {
        const char* Name;
        std::function<void(const std::string& base)> Damage;
        std::function<bool(const std::string& base, std::string& message)> Read;
    };
    const Case cases[] = {
        {"shapes", [](const std::string& b) {
             Blow_Up(b + ".shp", Huge, [](std::string& s) { Put_Huge_BE(s, 24, uint32_t(Huge / 2)); });
         },
         [](const std::string& b, std::string& m) { return Read_Huge_Set(b + ".shp", m); }},
        {"index", [](const std::string& b) {
             Blow_Up(b + ".shx", Huge, [](std::string& s) { Put_Huge_BE(s, 24, uint32_t(Huge / 2)); });
         },
         [](const std::string& b, std::string& m) { return Read_Huge_Set(b + ".shp", m); }},
        {"table", [](const std::string& b) {
             Blow_Up(b + ".dbf", Huge, [](std::string& s) {
                 const uint32_t header = uint8_t(s[8]) | uint32_t(uint8_t(s[9])) << 8;
                 const uint32_t record = uint8_t(s[10]) | uint32_t(uint8_t(s[11])) << 8;
                 Put_Huge_LE(s, 4, uint32_t((Huge - header) / record));
             });
         },
         [](const std::string& b, std::string& m) {
             DBF t;
             return t.LoadDBF(b + ".dbf", &m);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string base = dir / c.Name;
        Make_Shapefile(dir.Path, c.Name, "WKT,NAME\n\"POINT (1 1)\",one\n\"POINT (2 2)\",two\n", "-nlt POINT");
        c.Damage(base);
        Expect_Refused_Within_Memory([&](std::string& message) { return c.Read(base, message); });
        std::filesystem::remove(base + ".shp");
        std::filesystem::remove(base + ".shx");
        std::filesystem::remove(base + ".dbf");
    }
}
