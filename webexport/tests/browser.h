// Headless Chromium for the page tests: the npm packages (playwright-core,
// @mapbox/polyline, leaflet) installed once into the build folder from the
// tests' package files, and a run of run_page.js over a page.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/shell.h"

namespace web_test {

// The folder whose node_modules hold the packages; installs them when
// missing (under a lock: test programs run side by side).  Empty when npm
// fails.
inline std::string Npm_Folder() {
    const std::string dir = ZV_NPM_DIR;
    const std::string cmd = "mkdir -p '" + dir + "' && cd '" + dir + "' && flock '" + dir +
                            ".lock' sh -c 'test -d node_modules/playwright-core -a -d node_modules/@mapbox/polyline "
                            "|| (cp " ZV_NPM_PACKAGE "/package.json " ZV_NPM_PACKAGE "/package-lock.json . && "
                            "npm ci --no-audit --no-fund --loglevel=error >npm.log 2>&1)' && test -d "
                            "node_modules/playwright-core && echo ok";
    return Run_Command(cmd) == "ok\n" ? dir : std::string();
}

// A node script run with the packages on its path; its standard output.
inline std::string Run_Node(const std::string& script_and_args) {
    const std::string npm = Npm_Folder();
    if (npm.empty()) return "npm failed";
    return Run_Command("NODE_PATH='" + npm + "/node_modules' node " + script_and_args + " 2>&1");
}

// run_page.js over the page with the steps (a JSON array); its JSON output.
inline std::string Run_Page(const std::string& page, const std::string& steps, const std::string& work_dir) {
    const std::string file = work_dir + "/steps.json";
    std::ofstream(file) << steps;
    return Run_Node(std::string(ZV_NPM_PACKAGE) + "/run_page.js '" + page + "' '" + file + "'");
}

}  // namespace web_test
