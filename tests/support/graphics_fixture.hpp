// A graphics test in a scratch directory of its own, with the library's
// print unit on a file there so that error reports can be read back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frame/pgexit.hpp"
#include "platform/fio.hpp"
#include "tests/support/graphics_recorder.hpp"
#include "tests/support/test_support.hpp"

namespace graphics_test {

class GraphicsTest : public ::testing::Test {
protected:
    static constexpr int kPrintUnit = 61;
    void SetUp() override {
        dir_ = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        ASSERT_EQ(plat::fio::open({.unit = kPrintUnit, .file = "PRINT.LIS", .status = "REPLACE"}), 0);
        int in = 5, pr = kPrintUnit;
        frame::IOUNIT(1, in, pr);
    }
    void TearDown() override {
        (void)plat::fio::close(kPrintUnit);
        int in = 5, pr = 6;
        frame::IOUNIT(1, in, pr);
        std::filesystem::current_path(old_);
    }
    /// The lines printed so far on the print unit.
    std::vector<std::string> printed() {
        EXPECT_EQ(plat::fio::flush(kPrintUnit), 0);
        return testsupport::lines_of(testsupport::read_file(dir_ / "PRINT.LIS"));
    }
    /// The number of error reports printed so far.
    int reports() {
        int n = 0;
        for (const auto& l : printed()) n += l.rfind(" **DRAK ERROR", 0) == 0;
        return n;
    }
    std::filesystem::path dir_, old_;
};

/// One line of the error report: a blank, the 15-character label, a blank
/// and the value in 10 columns.
inline std::string report_line(const std::string& label, int value) {
    std::string v = std::to_string(value);
    return " " + label + std::string(15 - label.size(), ' ') + " " + std::string(10 - v.size(), ' ') + v;
}

}  // namespace graphics_test
