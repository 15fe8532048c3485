// Writing and reading a settings file of 10,000 recent-file and
// compatible-group lines: 1,000 data and 1,000 map history rows (three lines
// each; the rows past the tenth are read and dropped) and 4,000 groups.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "mainwindow/settings_file.h"

namespace {

const std::string Map_Folder = "/home/u/.local/share/Zorvela/Map";

Program_Settings Big_Settings() {
    Program_Settings s;
    Initialize_Option(s);
    s.WordCompatible.clear();
    for (int i = 0; i < 4000; ++i) s.WordCompatible.push_back("ヶガケかカヵ" + std::to_string(i));
    for (auto& e : s.File_History)
        e = {"人口統計.csv", "/home/u/データ/人口統計.csv", -1, "日本.mpf", "/home/u/地図/日本.mpf", -1};
    return s;
}

// The big file: the writer's file with both history lists grown to 1,000 rows.
std::string Big_File() {
    std::string text = Format_Settings_File(Big_Settings(), Map_Folder);
    auto grow = [&text](const std::string& key, const std::string& rows) {
        const size_t at = text.find(key);
        text.replace(at, key.size(), rows);
    };
    std::string data = "FileCareer=1000\r\n", maps = "MapFileCareer=1000\r\n";
    for (int i = 0; i < 990; ++i) {
        data += "/home/u/data/" + std::to_string(i) + ".csv\r\n" + std::to_string(i) + ".csv\r\nTrue\r\n";
        maps += "/home/u/map/" + std::to_string(i) + ".mpf\r\n" + std::to_string(i) + ".mpf\r\nFalse\r\n";
    }
    // The surplus rows follow the ten rows the writer put there.
    const size_t map_key = text.find("MapFileCareer=10\r\n");
    text.insert(map_key, data.substr(data.find("\r\n") + 2));
    const size_t editor = text.find("MapEditorOption=");
    text.insert(editor, maps.substr(maps.find("\r\n") + 2));
    grow("FileCareer=10\r\n", "FileCareer=1000\r\n");
    grow("MapFileCareer=10\r\n", "MapFileCareer=1000\r\n");
    return text;
}

void BM_Format(benchmark::State& state) {
    const Program_Settings s = Big_Settings();
    for (auto _ : state) benchmark::DoNotOptimize(Format_Settings_File(s, Map_Folder));
}
BENCHMARK(BM_Format)->Unit(benchmark::kMillisecond);

void BM_Write_File(benchmark::State& state) {
    const Program_Settings s = Big_Settings();
    const std::string path = "/tmp/zorvela-bench-settings.ini";
    for (auto _ : state) benchmark::DoNotOptimize(Write_Ini_File(path, s, Map_Folder));
    std::remove(path.c_str());
}
BENCHMARK(BM_Write_File)->Unit(benchmark::kMillisecond);

void BM_Read(benchmark::State& state) {
    const std::string bytes = Big_File();
    int64_t lines = 0;
    for (char c : bytes) lines += c == '\n';
    for (auto _ : state) {
        Program_Settings s;
        benchmark::DoNotOptimize(Read_Settings_Text(bytes, s, Map_Folder));
        if (s.WordCompatible.size() != 4000) state.SkipWithError("groups not read");
    }
    state.counters["lines"] = double(lines);
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond);

}  // namespace
