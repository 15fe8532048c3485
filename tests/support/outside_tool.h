// A test that needs an outside tool.  On a developer's machine without the
// tool the test is skipped with the reason; where CI is set the test run has
// installed every tool (scripts/deps.sh), so a missing one is a failure: a
// skip there would turn a test that never ran into a green run.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

inline bool Outside_Tools_Required() {
    const char* ci = std::getenv("CI");
    if (!ci || !*ci) return false;
    const std::string_view v(ci);
    return v != "0" && v != "false";
}

// In place of GTEST_SKIP() where the reason is a missing outside tool:
//     if (!Have("geod")) ZV_SKIP_WITHOUT_TOOL("geod (proj-bin) is not installed");
#define ZV_SKIP_WITHOUT_TOOL(why)                                                          \
    do {                                                                                   \
        if (Outside_Tools_Required()) GTEST_FAIL() << (why) << " (the test run installs it)"; \
        GTEST_SKIP() << (why);                                                             \
    } while (0)
