// Helpers shared by the tests of the I/O runtime: a scratch directory per
// test, whole-file reads and writes, and a guard that changes the working
// directory for the lifetime of a test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace fio_test {

/// A fresh directory TEST_SCRATCH_DIR/<suite>.<test>, emptied first.
inline std::string scratch_dir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "fio";
    for (char& c : name)
        if (c == '/') c = '_';
    const std::filesystem::path dir = std::filesystem::path(TEST_SCRATCH_DIR) / name;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    return dir.string();
}

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline bool exists(const std::string& path) { return std::filesystem::exists(path); }

/// Changes the working directory and changes it back at the end of scope.
class ChDir {
public:
    explicit ChDir(const std::string& dir) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~ChDir() {
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
    }
    ChDir(const ChDir&) = delete;
    ChDir& operator=(const ChDir&) = delete;

private:
    std::filesystem::path old_;
};

}  // namespace fio_test
