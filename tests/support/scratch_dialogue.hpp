// A test that runs line-mode dialogue in a scratch directory of its own: the
// directory is the working directory for the test, the answers are written
// to "DORVAK.INP" there, unit 6 carries the listing "DORVAK.LIS" and, for a
// fixture built with a report, unit 20 the report file "REPORT.DAT".  The
// dialogue library starts as the main program starts it.
//
//     class MyRun : public testsupport::ScratchDialogueTest {
//     protected:
//         MyRun() : ScratchDialogueTest(kWithReport) {}
//     };
//     TEST_F(MyRun, Something) {
//         input("Y\n3\n");
//         ...
//         EXPECT_EQ(new_listing(), "...");
//     }
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "dialogue/vornpar.hpp"
#include "platform/fio.hpp"
#include "tests/support/test_support.hpp"

namespace testsupport {

class ScratchDialogueTest : public ::testing::Test {
protected:
    static constexpr bool kWithReport = true;
    static constexpr int kListingUnit = 6;
    static constexpr int kReportUnit = 20;

    explicit ScratchDialogueTest(bool with_report = false) : with_report_(with_report) {}

    void SetUp() override {
        dir_ = fresh_test_dir(TEST_SCRATCH_DIR);
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        start_dialogue();
        ASSERT_EQ(plat::fio::open({.unit = kListingUnit, .file = "DORVAK.LIS", .status = "REPLACE"}), 0);
        if (with_report_) {
            ASSERT_EQ(plat::fio::open({.unit = kReportUnit, .file = "REPORT.DAT", .status = "REPLACE"}), 0);
        }
    }
    void TearDown() override {
        dialogue::reset_dialogue();
        (void)plat::fio::close(kListingUnit);
        if (with_report_) (void)plat::fio::close(kReportUnit);
        std::filesystem::current_path(old_);
    }

    /// The dialogue library started afresh, as the main program starts it.
    static void start_dialogue() {
        dialogue::reset_dialogue();
        const int iaux[2] = {0, 0};
        dialogue::VORNINI(1, 1, 1, 1, iaux, 0, 3, 11, 5, 6);
    }
    /// The answers of the run, one per line.
    void input(const std::string& text) { write_file(dir_ / "DORVAK.INP", text); }
    /// A new answer file, read from its start (the dialogue starts afresh).
    void restart(const std::string& text) {
        start_dialogue();
        input(text);
    }
    /// Everything written on the listing so far.
    std::string whole_listing() {
        EXPECT_EQ(plat::fio::flush(kListingUnit), 0);
        return read_file(dir_ / "DORVAK.LIS");
    }
    /// What the listing gained since the last call.
    std::string new_listing() {
        const std::string all = whole_listing();
        std::string out = all.substr(std::min(seen_, all.size()));
        seen_ = all.size();
        return out;
    }
    /// Everything written on the report file so far.
    std::string report() {
        EXPECT_EQ(plat::fio::flush(kReportUnit), 0);
        return read_file(dir_ / "REPORT.DAT");
    }

    std::filesystem::path dir_;
    std::filesystem::path old_;
    std::size_t seen_ = 0;

private:
    bool with_report_;
};

}  // namespace testsupport
