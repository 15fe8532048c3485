// Runs one of PROJ's command-line tools (proj, cs2cs, geod) on generated
// input lines and returns the numbers of each output line.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace coords_test {

// The value of pi the map projections and distances use, and the factor by
// which angles fed to PROJ are scaled so that PROJ evaluates the same
// formulas with its own pi.
constexpr double Pi_Map = 3.141592;
const double K = Pi_Map / M_PI;

inline std::string Num(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// `command` reads the lines from standard input; every output line becomes
// the list of its numbers (tabs and blanks separate them).
inline std::vector<std::vector<double>> Run_Tool(const std::string& command, const std::vector<std::string>& lines) {
    std::vector<std::vector<double>> rows;
    char path[] = "/tmp/zv_coords_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        ADD_FAILURE() << "no temporary file";
        return rows;
    }
    std::string input;
    for (const auto& l : lines) input += l + "\n";
    const bool written = write(fd, input.data(), input.size()) == ssize_t(input.size());
    close(fd);
    if (!written) {
        unlink(path);
        ADD_FAILURE() << "cannot write " << path;
        return rows;
    }
    const std::string full = command + " < " + path + " 2>&1";
    FILE* p = popen(full.c_str(), "r");
    if (p) {
        char buf[1024];
        while (std::fgets(buf, sizeof buf, p)) {
            std::istringstream in(buf);
            std::vector<double> row;
            std::string word;
            while (in >> word) {
                char* end = nullptr;
                const double v = std::strtod(word.c_str(), &end);
                if (end == word.c_str()) {
                    row.clear();
                    break;
                }
                row.push_back(v);
            }
            rows.push_back(row);
        }
        const int rc = pclose(p);
        EXPECT_EQ(rc, 0) << command << " failed (is proj-bin installed?)";
    } else {
        ADD_FAILURE() << "cannot run " << command;
    }
    unlink(path);
    EXPECT_EQ(rows.size(), lines.size()) << command;
    return rows;
}

// Distance in units of the last place of the Single nearest to `expected`.
inline double Ulps(float actual, double expected) {
    const float e = float(expected);
    const float ulp = std::nextafter(std::fabs(e), INFINITY) - std::fabs(e);
    return std::fabs(double(actual) - expected) / ulp;
}

}  // namespace coords_test
