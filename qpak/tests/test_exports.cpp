// libqpak.so loaded at run time: its functions are found by their plain
// names, as a program in another language would look them up, and nothing
// else of the library is exported.
#include "qpak/qpak.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

namespace {

TEST(QpakExports, LookedUpByName) {
    // Kept mapped after dlclose: a library below Qt allocates when loaded,
    // and the leak check would count that block as lost once it is unmapped.
    void* lib = dlopen(QPAK_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    ASSERT_NE(lib, nullptr) << dlerror();
    for (const char* name : {"QPAK_GetVersion", "QPAK_Compress", "QPAK_Expand", "QPAK_GetExpandSize",
                             "QPAK_InitCWindow", "QPAK_CompressWindow", "QPAK_ExpandWindow", "QPAK_ExpandChecked"})
        EXPECT_NE(dlsym(lib, name), nullptr) << name;

    auto get_version = reinterpret_cast<int32_t (*)(char*)>(dlsym(lib, "QPAK_GetVersion"));
    auto compress = reinterpret_cast<decltype(&QPAK_Compress)>(dlsym(lib, "QPAK_Compress"));
    auto expand = reinterpret_cast<decltype(&QPAK_Expand)>(dlsym(lib, "QPAK_Expand"));
    ASSERT_TRUE(get_version && compress && expand);
    EXPECT_EQ(get_version(nullptr), 66147);
    const std::string src(12, 'A');
    unsigned char packed[32];
    int32_t len = 0;
    ASSERT_EQ(compress(src.data(), 12, packed, sizeof packed, &len, nullptr, nullptr), QPAK_OK);
    EXPECT_EQ(len, 15);
    char back[12];
    ASSERT_EQ(expand(packed, len, back, nullptr, nullptr), QPAK_OK);
    EXPECT_EQ(std::string(back, 12), src);
    dlclose(lib);
}

TEST(QpakExports, OnlyTheInterfaceIsExported) {
    const std::string cmd = std::string("nm -D --defined-only ") + QPAK_LIBRARY_PATH;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::set<std::string> names;
    char line[1024];
    while (fgets(line, sizeof line, p)) {
        char type = 0;
        char name[900];
        unsigned long long addr = 0;
        if (sscanf(line, "%llx %c %899s", &addr, &type, name) == 3 && (type == 'T' || type == 'D' || type == 'B'))
            names.insert(name);
    }
    ASSERT_EQ(pclose(p), 0);
    const std::set<std::string> expected = {"QPAK_GetVersion",    "QPAK_Compress",     "QPAK_Expand",
                                            "QPAK_GetExpandSize", "QPAK_InitCWindow",  "QPAK_CompressWindow",
                                            "QPAK_ExpandWindow",  "QPAK_ExpandChecked"};
    std::set<std::string> code;
    for (const auto& n : names)
        if (n.rfind("QPAK_", 0) == 0 || n.find("qpak") != std::string::npos || n.find("Progress") != std::string::npos)
            code.insert(n);
    EXPECT_EQ(code, expected);
}

}  // namespace
