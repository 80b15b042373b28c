// A reader run in a scratch directory of its own: the dialogue starts as the
// main program starts it (without pauses), unit 6 carries the listing, and
// the model's data areas start empty.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dialogue/vornpar.hpp"
#include "files/ltssav.hpp"
#include "platform/fio.hpp"
#include "tests/support/test_support.hpp"
#include "model/moorsys.hpp"
#include "model/syssta.hpp"
#include "model/thrdat.hpp"
#include "system/reaenv.hpp"
#include "system/sysread.hpp"
#include "model/run.hpp"

namespace systest {

namespace fs = std::filesystem;

using testsupport::read_file;

using testsupport::write_file;

inline fs::path fixture(const std::string& name) { return fs::path(TEST_SOURCE_DIR) / "fixtures" / name; }
inline fs::path example(const std::string& name) { return fs::path(TEST_SOURCE_DIR) / ".." / ".." / "examples" / name; }

/// Resets every area the readers fill.
inline void reset_model() {
    model::reset();
}

class ReaderRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
        old_ = fs::current_path();
        fs::current_path(dir_);
        dialogue::reset_dialogue();
        const int iaux[2] = {0, 0};
        dialogue::VORNINI(0, 1, 1, 1, iaux, 0, 3, 11, 5, 6);
        ASSERT_EQ(plat::fio::open({.unit = 6, .file = "DORVAK.LIS", .status = "REPLACE"}), 0);
        reset_model();
    }
    void TearDown() override {
        dialogue::reset_dialogue();
        (void)plat::fio::close(10);
        (void)plat::fio::close(6);
        fs::current_path(old_);
    }
    /// Opens the text TEXT (written as FILE in the scratch directory) on UNIT.
    void open_text(const std::string& text, int unit = 10, const std::string& file = "INPUT.DAT") {
        write_file(dir_ / file, text);
        ASSERT_EQ(plat::fio::open({.unit = unit, .file = file, .status = "OLD"}), 0);
    }
    /// Opens the fixture NAME on UNIT.
    void open_fixture(const std::string& name, int unit = 10) { open_text(read_file(fixture(name)), unit); }
    /// The answers of the dialogue, one per line.
    void input(const std::string& text) { write_file(dir_ / "DORVAK.INP", text); }
    /// Everything written on the listing since the last call.
    std::string listing() {
        EXPECT_EQ(plat::fio::flush(6), 0);
        const std::string all = read_file(dir_ / "DORVAK.LIS");
        std::string out = all.substr(std::min(seen_, all.size()));
        seen_ = all.size();
        return out;
    }
    fs::path dir_;
    fs::path old_;
    std::size_t seen_ = 0;
};

using testsupport::has;

}  // namespace systest
