// Helpers of the frame start-up tests: scratch directories, a working
// directory and HOME for the duration of a test, and configuration files.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.hpp"

namespace frametest {

namespace fs = std::filesystem;

/// A fresh, empty scratch directory for the test NAME.
inline fs::path scratch(const std::string& name) {
    fs::path p = fs::path(TEST_SCRATCH_DIR) / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

inline void write_file(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary);
    f << text;
}

using testsupport::read_file;

/// The lines of a text file, without their line ends.
inline std::vector<std::string> read_lines(const fs::path& p) {
    return testsupport::lines_of(read_file(p));
}

/// Makes DIR the working directory and HOME for the lifetime of the object;
/// both are restored afterwards.
class InDirectory {
public:
    explicit InDirectory(const fs::path& dir) : old_(fs::current_path()) {
        if (const char* h = std::getenv("HOME")) old_home_ = h;
        fs::current_path(dir);
        setenv("HOME", dir.c_str(), 1);
    }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;
    ~InDirectory() {
        fs::current_path(old_);
        setenv("HOME", old_home_.c_str(), 1);
    }

private:
    fs::path old_;
    std::string old_home_;
};

/// Points the family's home directory at DIR (through "tambriel.ini" in DIR)
/// and writes the records of DIR/etc/lconfig.cfg; with Z80 the records of
/// DIR/etc/z80cnfg as well.
inline void write_config(const fs::path& dir, const std::vector<std::string>& lconfig,
                         const std::vector<std::string>* z80 = nullptr) {
    write_file(dir / "tambriel.ini", "[General]\nTAMBRIEL_HOME=" + dir.string() + "\n");
    std::string text;
    for (const auto& r : lconfig) text += r + "\n";
    write_file(dir / "etc" / "lconfig.cfg", text);
    if (z80) {
        std::string t;
        for (const auto& r : *z80) t += r + "\n";
        write_file(dir / "etc" / "z80cnfg", t);
    }
}

}  // namespace frametest
