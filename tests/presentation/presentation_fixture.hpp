// A presentation test in a scratch directory of its own: the dialogue starts
// as the main program starts it (line mode, answers from "DORVAK.INP", no
// pauses), unit 6 carries the listing, unit 20 the report, and the model's
// data areas start empty.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "dialogue/ask.hpp"
#include "dialogue/vornpar.hpp"
#include "platform/fio.hpp"
#include "model/run.hpp"
#include "tests/support/test_support.hpp"

namespace ptest {

namespace fs = std::filesystem;
using testsupport::has;
using testsupport::read_file;
using testsupport::write_file;

/// The unit list of the branch menus (UNITNO from word 4 on).
inline constexpr std::array<int, 11> kUnits{5, 6, 10, 20, -2190, 14, 15, 16, 17, 72, 6};

inline fs::path source(const std::string& rel) { return fs::path(TEST_SOURCE_DIR) / ".." / ".." / rel; }

class PresentationRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
        old_ = fs::current_path();
        fs::current_path(dir_);
        model::reset();
        start_dialogue(1);
        ASSERT_EQ(plat::fio::open({.unit = 6, .file = "DORVAK.LIS", .status = "REPLACE"}), 0);
        ASSERT_EQ(plat::fio::open({.unit = 20, .file = "REPORT.DAT", .status = "REPLACE"}), 0);
    }
    void TearDown() override {
        dialogue::reset_dialogue();
        (void)plat::fio::close(10);
        (void)plat::fio::close(20);
        (void)plat::fio::close(6);
        fs::current_path(old_);
    }
    /// The dialogue started afresh with batch switch IBATCH (1: a failed
    /// answer returns a negative status).
    static void start_dialogue(int ibatch) {
        dialogue::reset_dialogue();
        dialogue::ASKW = {};
        const int iaux[2] = {0, 0};
        dialogue::VORNINI(0, 1, 1, 1, iaux, ibatch, 3, 11, 5, 6);
    }
    /// The answers, one per line, read from the start.
    void input(const std::string& text) {
        start_dialogue(1);
        write_file(dir_ / "DORVAK.INP", text);
    }
    std::string listing() {
        EXPECT_EQ(plat::fio::flush(6), 0);
        const std::string all = read_file(dir_ / "DORVAK.LIS");
        std::string out = all.substr(std::min(seen_, all.size()));
        seen_ = all.size();
        return out;
    }
    std::string report() {
        EXPECT_EQ(plat::fio::flush(20), 0);
        return read_file(dir_ / "REPORT.DAT");
    }
    /// Opens TEXT (written as FILE) on UNIT.
    void open_text(const std::string& text, int unit = 10, const std::string& file = "INPUT.DAT") {
        write_file(dir_ / file, text);
        ASSERT_EQ(plat::fio::open({.unit = unit, .file = file, .status = "OLD"}), 0);
    }
    fs::path dir_, old_;
    std::size_t seen_ = 0;
};

}  // namespace ptest
