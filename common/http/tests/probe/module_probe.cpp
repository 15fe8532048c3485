// A program that links the HTTP client as the installed program does:
// prints the file the network module was loaded from, or "none".
#include <dlfcn.h>

#include <cstdio>

#include "common/http/http_client.h"

int main() {
    const Http_Session_Factory factory = Program_Http_Module();
    Dl_info info{};
    if (!factory || dladdr(reinterpret_cast<void*>(factory), &info) == 0 || !info.dli_fname) {
        std::puts("none");
        return 0;
    }
    std::puts(info.dli_fname);
    return 0;
}
