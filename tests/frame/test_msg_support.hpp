// Helpers of the frame tests: a scratch directory per test and units whose
// records are read back from their files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fio.hpp"

namespace frame_test {

/// An empty directory of the running test under TEST_SCRATCH_DIR.
inline std::string scratch_dir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    const std::filesystem::path p = std::filesystem::path(TEST_SCRATCH_DIR) / name;
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string();
}

/// The lines of a text file, without their line ends.
inline std::vector<std::string> read_lines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string l;
    while (std::getline(in, l)) lines.push_back(l);
    return lines;
}

/// The whole content of a file.
inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// A unit connected to a new file; lines() closes it and returns its records.
class UnitFile {
public:
    UnitFile(int unit, const std::string& path) : unit_(unit), path_(path) {
        const int ios = plat::fio::open({.unit = unit, .file = path, .status = "REPLACE"});
        EXPECT_EQ(ios, 0) << "cannot open unit " << unit << " on " << path;
    }
    UnitFile(const UnitFile&) = delete;
    UnitFile& operator=(const UnitFile&) = delete;
    ~UnitFile() { close(); }
    void close() {
        if (open_) (void)plat::fio::close(unit_);
        open_ = false;
    }
    std::vector<std::string> lines() {
        close();
        return read_lines(path_);
    }
    int unit() const { return unit_; }
    const std::string& path() const { return path_; }

private:
    int unit_;
    std::string path_;
    bool open_ = true;
};

}  // namespace frame_test
