// Many questions to GDAL asked of one python process, where a test has
// many: starting gdal_translate, ogr2ogr or python once per question is
// what makes a test slow.  The script (a folder's own, its loop that of
// tests/support/gdal_batch.py) reads a request a line, its fields
// separated by tabs, and follows each answer by "@@end <n>".
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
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

// The same script kept running for questions asked one at a time, where
// each depends on the answer before (a test that changes a file between
// readings): one process for the whole session.
class Gdal_Session {
public:
    explicit Gdal_Session(const std::string& script) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0) return;
        if (::pipe2(out, O_CLOEXEC) != 0) {
            ::close(in[0]), ::close(in[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
        const std::string path = std::string(ZV_SOURCE_DIR) + "/" + script;
        char python[] = "/usr/bin/python3";
        char* argv[] = {python, const_cast<char*>(path.c_str()), nullptr};
        if (posix_spawn(&Pid, python, &actions, nullptr, argv, environ) != 0) Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        To = ::fdopen(in[1], "w");
        From = ::fdopen(out[0], "r");
    }
    ~Gdal_Session() {
        if (To) std::fclose(To);  // the script ends at the end of its input
        if (From) std::fclose(From);
        int status = 0;
        if (Pid > 0) ::waitpid(Pid, &status, 0);
    }
    Gdal_Session(const Gdal_Session&) = delete;
    Gdal_Session& operator=(const Gdal_Session&) = delete;

    // The answer to one request; not done, with why, when the script is gone.
    Gdal_Answer Ask(const std::vector<std::string>& fields) {
        Gdal_Answer a;
        if (Pid <= 0 || !To || !From) {
            a.Text = "python3 did not start";
            return a;
        }
        std::string line;
        for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
        line += "\n";
        std::fwrite(line.data(), 1, line.size(), To);
        std::fflush(To);
        char buf[4096];
        while (std::fgets(buf, sizeof buf, From)) {
            const std::string got = buf;
            if (got.rfind("@@end ", 0) == 0) {
                a.Done = got == "@@end 0\n";
                return a;
            }
            a.Text += got;
        }
        a.Text += "(the script ended before its answer)";
        return a;
    }

private:
    pid_t Pid = -1;
    FILE* To = nullptr;
    FILE* From = nullptr;
};
