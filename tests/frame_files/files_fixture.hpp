// A dialogue run in a scratch directory of its own for the numbered-file
// tests: the answers are written to "DORVAK.INP" there, unit 6 carries the
// listing, and the dialogue starts as the main program starts it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/vornpar.hpp"
#include "platform/fio.hpp"
#include "tests/support/test_support.hpp"

namespace filestest {

namespace fs = std::filesystem;

using testsupport::read_file;
using testsupport::write_file;

using testsupport::lines_of;

class DialogueDir : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
        old_ = fs::current_path();
        fs::current_path(dir_);
        dialogue::reset_dialogue();
        const int iaux[2] = {0, 0};
        dialogue::VORNINI(1, 1, 1, 1, iaux, 0, 3, 11, 5, 6);
        ASSERT_EQ(plat::fio::open({.unit = 6, .file = "DORVAK.LIS", .status = "REPLACE"}), 0);
    }
    void TearDown() override {
        dialogue::reset_dialogue();
        plat::fio::close_all();
        fs::current_path(old_);
    }
    /// The answers of the run, one per line.
    void input(const std::string& text) { write_file(dir_ / "DORVAK.INP", text); }
    /// Everything written on the listing since the last call.
    std::string listing() {
        plat::fio::flush(6);
        const std::string all = read_file(dir_ / "DORVAK.LIS");
        std::string out = all.substr(seen_);
        seen_ = all.size();
        return out;
    }
    std::string file(const std::string& name) {
        return read_file(dir_ / name);
    }
    fs::path dir_;
    fs::path old_;
    std::size_t seen_ = 0;
};

}  // namespace filestest
