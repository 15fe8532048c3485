// The library against a plain model of the stream (tests/tools/qpak_model.py),
// which follows the match search step by step: the library's streams must be
// the model's byte for byte, and the model must unpack them.
#include "qpak/qpak.h"
#include "qpak_test_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

void Write_File(const std::string& path, const Bytes& b) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

Bytes Read_File(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Inputs that exercise full rings (few distinct values), ties, long matches,
// zeros and the distance window, kept small enough for the model's pace.
std::vector<Bytes> Inputs() {
    std::vector<Bytes> v;
    std::mt19937 rng(77);
    for (int alphabet : {2, 3, 5, 256}) {
        Bytes b(2500);
        for (auto& c : b) c = static_cast<uint8_t>(rng() % alphabet);
        v.push_back(b);
    }
    {
        Bytes b;  // short periods and their shifts: many equally long candidates
        for (int i = 0; i < 3000; ++i) b.push_back(static_cast<uint8_t>("abcab\0abcabd"[(i * 7 / 5) % 12]));
        v.push_back(b);
    }
    for (int later : {255, 256}) {
        // A start that is just kept, or just dropped, by its byte's ring.
        Bytes b = {0xf0, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
        for (int j = 0; j < later; ++j)
            for (uint8_t c : {uint8_t(0xf0), uint8_t(j % 200 + 1), uint8_t(j / 200 + 1), uint8_t('c'), uint8_t('d')})
                b.push_back(c);
        b.insert(b.end(), b.begin(), b.begin() + 9);
        v.push_back(b);
    }
    v.push_back(Mixed_Input(5, 3000));
    v.push_back(Mixed_Input(6, 4000));
    {
        // Markers around the 65534/65535 window over long zero and run stretches.
        Bytes b;
        const Bytes marker = {9, 8, 7, 6, 5, 4, 3, 2, 1, 11, 12};
        b.insert(b.end(), marker.begin(), marker.end());
        b.resize(65534, 0);
        b.insert(b.end(), marker.begin(), marker.end());
        b.resize(b.size() + 4000, 0x33);
        b.insert(b.end(), marker.begin(), marker.end());
        b.insert(b.end(), b.begin() + 65534 - 300, b.begin() + 65534 + 40);
        v.push_back(b);
    }
    return v;
}

TEST(QpakModel, SameStreamsAsTheModel) {
    char folder[] = "/tmp/qpak_model_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = folder;
    const std::vector<Bytes> inputs = Inputs();
    std::vector<Bytes> ours;
    for (size_t i = 0; i < inputs.size(); ++i) {
        ours.push_back(Pack(inputs[i]));
        Write_File(dir + "/" + std::to_string(i) + ".raw", inputs[i]);
        Write_File(dir + "/" + std::to_string(i) + ".qpak", ours.back());
    }
    const std::string cmd = std::string("python3 ") + ZV_TEST_DIR + "/tools/qpak_model.py batch " + dir;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    for (size_t i = 0; i < inputs.size(); ++i) {
        const std::string base = dir + "/" + std::to_string(i);
        EXPECT_EQ(Hex(ours[i]), Hex(Read_File(base + ".model")))
            << "input " << i << " of " << inputs[i].size() << " bytes";
        EXPECT_EQ(Read_File(base + ".back"), inputs[i]) << "input " << i;
        for (const char* ext : {".raw", ".qpak", ".model", ".back"}) std::remove((base + ext).c_str());
    }
    rmdir(folder);
}

}  // namespace
