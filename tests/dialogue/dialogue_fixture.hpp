// A whole dialogue run in a scratch directory of its own: the line-mode input
// file is written there, unit 6 carries the listing, and the library starts
// as the main program starts it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dialogue/vornpar.hpp"
#include "platform/fio.hpp"
#include "tests/support/test_support.hpp"

namespace dlgtest {

namespace fs = std::filesystem;

using testsupport::read_file;
using testsupport::write_file;

class DialogueRun : public ::testing::Test {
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
        plat::fio::close(6);
        fs::current_path(old_);
    }
    /// The answers of the run, one per line.
    void input(const std::string& text) { write_file(dir_ / "DORVAK.INP", text); }
    /// Everything written on the listing so far; the listing goes on after it.
    std::string listing() {
        plat::fio::flush(6);
        const std::string all = read_file(dir_ / "DORVAK.LIS");
        std::string out = all.substr(seen_);
        seen_ = all.size();
        return out;
    }
    fs::path dir_;
    fs::path old_;
    std::size_t seen_ = 0;
    int ifile = 0, iresu = 0, istat = 0;
    int iaux[2] = {0, 0};
};

}  // namespace dlgtest
