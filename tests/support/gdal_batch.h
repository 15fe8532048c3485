// Many questions to GDAL asked of one python process, where a test has
// many: starting gdal_translate, ogr2ogr or python once per question is
// what makes a test slow.  The script (a folder's own, its loop that of
// tests/support/gdal_batch.py) reads a request a line, its fields
// separated by tabs, and follows each answer by "@@end <n>".
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/shell.h"

struct Gdal_Answer {
    std::string Text;
    bool Done = false;
};

// The answers of `script` (a path under the source tree) to `requests`,
// one each, in order.
inline std::vector<Gdal_Answer> Gdal_Batch(const std::string& script,
                                           const std::vector<std::vector<std::string>>& requests) {
    static int run = 0;
    const std::string asked = Process_Temp_Folder() + "/gdal_batch_" + std::to_string(++run) + ".txt";
    std::string lines;
    for (const auto& fields : requests) {
        for (std::size_t i = 0; i < fields.size(); ++i) lines += (i ? "\t" : "") + fields[i];
        lines += "\n";
    }
    std::ofstream(asked, std::ios::binary) << lines;
    std::istringstream said(
        Run_Command("/usr/bin/python3 '" + std::string(ZV_SOURCE_DIR) + "/" + script + "' < '" + asked + "' 2>&1"));
    std::filesystem::remove(asked);
    std::vector<Gdal_Answer> answers(1);
    for (std::string line; std::getline(said, line);) {
        if (line.rfind("@@end ", 0) == 0) {
            answers.back().Done = line == "@@end 0";
            answers.emplace_back();
        } else {
            answers.back().Text += line + "\n";
        }
    }
    // After the last answer: nothing, or why python stopped.
    EXPECT_EQ(answers.size(), requests.size() + 1) << script << "\n" << lines << answers.back().Text;
    answers.resize(requests.size());
    return answers;
}
