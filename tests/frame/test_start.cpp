// Frame start and stop: the listing, the input file, the banner, the
// installation text and the orderly end of the process.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "frame/pgexit.hpp"
#include "frame/start.hpp"
#include "frame/status.hpp"
#include "platform/fio.hpp"
#include "shell/keys.hpp"
#include "test_status_helpers.hpp"

namespace {

using namespace frametest;
namespace fio = plat::fio;

// The title field is 160 characters wide. Replacing 16 blanks by the 16 letters of the title keeps
// that length.
std::string title160() {
    std::string t(160, ' ');
    t.replace(0, 16, "Mooring Analysis");
    return t;
}

// Passes PGSTRT its texts at fixed widths, with blanks for the fields not under test. File names
// are not passed here: a test puts OUTNAME or INPNAME into the status area before calling this.
// The final check is not reached when the start ends the process.
void start(std::string_view style = "SHORT") {
    bool started = false;
    frame::PGSTRT("DORVAK", title160(), "6.3-06    ", std::string(10, ' '), std::string(80, ' '), "05-JUN-2024", style,
                  started);
    EXPECT_TRUE(started);
}

// Fetches a status value into a field of 90 blanks and trims it, so tests can compare it with
// plain text.
std::string status_value(std::string_view key) {
    std::string v(90, ' ');
    frame::STASTO("GET", key, v);
    return std::string(plat::trim(v));
}

// Each test works in a directory of its own, which is also HOME (so that no
// settings file of the user is read); the old working directory comes back.
class FrameStart : public testing::Test {
protected:
    void SetUp() override {
        // OUTNAME, INPNAME and INPFILE live in this shared area; without a fresh one, the file
        // names put by one test would still hold in the next.
        frame::AUXSTS = frame::AuxstsArea{};
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        // Only the first 24 characters of the test name go into the directory name, so tests of
        // this fixture should differ within them.
        dir_ = scratch("st_" + name.substr(0, 24));  // the home directory holds at most 80 characters
        in_ = std::make_unique<InDirectory>(dir_);
    }
    void TearDown() override { in_.reset(); }
    fs::path dir_;
    std::unique_ptr<InDirectory> in_;
};

TEST_F(FrameStart, ListingOpenedNewWithBannerAndOldKeptAsBak) {
    // Two older generations are laid out: the start must rename the listing to .bak and so replace
    // the .bak already there.
    write_file(dir_ / "DORVAK.LIS", "old listing\n");
    write_file(dir_ / "DORVAK.LIS.bak", "older listing\n");
    write_config(dir_, {"  INSTALLATION ACME OSLO"});
    frame::STASTO("PUT", "OUTNAME", "DORVAK.LIS");
    start();
    EXPECT_EQ(status_value("INSTALLATION"), "ACME OSLO");
    std::string prog(20, ' ');
    frame::PGNAME("GET", prog);
    EXPECT_EQ(prog, "DORVAK              ");
    fio::write(6, "(A)", " end of run");
    // The stop closes the listing, so the files can be read back complete below.
    frame::PGSTOP();

    EXPECT_EQ(read_file(dir_ / "DORVAK.LIS.bak"), "old listing\n");
    const auto lines = read_lines(dir_ / "DORVAK.LIS");
    // The banner takes 34 lines, and the line written to unit 6 is the 35th, at index 34.
    ASSERT_EQ(lines.size(), 35u);
    EXPECT_EQ(lines[0], " ");
    EXPECT_EQ(lines[17], "                          *      D O R V A K        *");
    EXPECT_EQ(lines[19], "                          *    Mooring Analysis     *");
    EXPECT_EQ(lines[25].substr(0, 23), "  Program id   : 6.3-06");
    EXPECT_EQ(lines[26].substr(0, 28), "  Release date : 05-JUN-2024");
    EXPECT_EQ(lines[29].substr(42, 24), "Installation     : ACME ");
    EXPECT_EQ(lines[34], " end of run");
}

TEST_F(FrameStart, BlankOutnameGivesTheProgramNameWithMlg) {
    write_file(dir_ / "DORVAK.MLG", "previous\n");
    // No OUTNAME was put, so the listing name is made from the program name and .MLG.
    start();
    frame::PGSTOP();
    EXPECT_EQ(read_file(dir_ / "DORVAK.MLG.bak"), "previous\n");
    EXPECT_EQ(read_lines(dir_ / "DORVAK.MLG").size(), 34u);
    EXPECT_EQ(status_value("INSTALLATION"), ",");  // no configuration
}

TEST_F(FrameStart, NoopenOpensNoListing) {
    frame::STASTO("PUT", "OUTNAME", "NOOPEN");
    testing::internal::CaptureStdout();
    start();
    testing::internal::GetCapturedStdout();
    frame::PGSTOP();
    // NOOPEN is taken as an order and not as a file name, and it does not fall back to the default
    // .MLG name either.
    EXPECT_FALSE(fs::exists(dir_ / "NOOPEN"));
    EXPECT_FALSE(fs::exists(dir_ / "DORVAK.MLG"));
}

TEST_F(FrameStart, SecondStartWithoutBannerKeepsTheListingOpen) {
    frame::STASTO("PUT", "OUTNAME", "DORVAK.LIS");
    start();
    fio::write(6, "(A)", " first");
    // The style NONE writes no banner, and the listing of the first start is carried on.
    start("NONE");
    fio::write(6, "(A)", " second");
    frame::PGSTOP();
    // Opening the listing anew would have renamed the first one to .bak.
    EXPECT_FALSE(fs::exists(dir_ / "DORVAK.LIS.bak"));
    const auto lines = read_lines(dir_ / "DORVAK.LIS");
    // 34 banner lines and one line from each start make 36.
    ASSERT_EQ(lines.size(), 36u);
    EXPECT_EQ(lines[34], " first");
    EXPECT_EQ(lines[35], " second");
}

TEST_F(FrameStart, InputFileOpenedAndClosed) {
    write_file(dir_ / "RUN.INP", "first answer\n");
    frame::STASTO("PUT", "OUTNAME", "DORVAK.LIS");
    frame::STASTO("PUT", "INPNAME", "RUN.INP");
    start();
    std::string rec;
    // Unit 5 is the input unit, which the start connected to the file named by INPNAME.
    EXPECT_EQ(fio::read_record(5, rec), 0);
    EXPECT_EQ(rec, "first answer");
    // the stop closes the input unit only when INPFILE is set
    frame::STASTO("PUT", "INPFILE", "RUN.INP");
    frame::PGSTOP();
    fio::Inquiry q;
    // The inquiry succeeds for a closed file too, so it is the opened flag that shows whether the
    // stop released the file.
    EXPECT_EQ(fio::inquire("RUN.INP", q), 0);
    EXPECT_FALSE(q.opened);
    EXPECT_EQ(fio::inquire("DORVAK.LIS", q), 0);
    EXPECT_FALSE(q.opened);
}

// The second box holds the I/O error text and the system's reason.
TEST_F(FrameStart, ListingThatCannotBeOpenedEndsTheRun) {
    frame::STASTO("PUT", "OUTNAME", "nodir/X.LIS");
    // The start ends its process, so EXPECT_EXIT runs it in a child and compares the child's error
    // output with the text.
    EXPECT_EXIT(start(), testing::ExitedWithCode(1),
                testing::HasSubstr("Error: Error opening nodir/X.LIS\nError:     30:OPEN FAILURE: " +
                                   std::string(std::strerror(ENOENT)) + "\n"));
    EXPECT_FALSE(fs::exists(dir_ / "nodir"));
}

TEST_F(FrameStart, InBatchModeOnlyTheFirstBoxIsShown) {
    // The run mode is read from the command line, so arguments left from before are cleared first.
    shell::reset_arguments();
    testing::internal::CaptureStdout();
    (void)shell::eval_command_line("DORVAK", " /RUN-MODE=BATCH");
    testing::internal::GetCapturedStdout();
    frame::STASTO("PUT", "OUTNAME", "nodir/X.LIS");
    // Counts how often "Error: " occurs. Outside batch mode the two boxes would give 2; the words
    // "Error opening" have no colon and do not add to the count.
    auto one_box = [](const std::string& err) {
        std::size_t n = 0;
        for (std::size_t p = err.find("Error: "); p != std::string::npos; p = err.find("Error: ", p + 1)) ++n;
        return n == 1 && err.find("Error: Error opening nodir/X.LIS\n") != std::string::npos;
    };
    EXPECT_EXIT(start(), testing::ExitedWithCode(1), testing::Truly(one_box));
}

TEST_F(FrameStart, MissingInputFileEndsTheRun) {
    frame::STASTO("PUT", "OUTNAME", "DORVAK.LIS");
    // The listing can be opened here, so the failure comes from the input file alone.
    frame::STASTO("PUT", "INPNAME", "MISSING.INP");
    EXPECT_EXIT(start(), testing::ExitedWithCode(1), testing::HasSubstr("Error: Error opening MISSING.INP\n"));
}

TEST_F(FrameStart, ExitCompletesTheListing) {
    frame::STASTO("PUT", "OUTNAME", "DORVAK.LIS");
    // The child process writes the listing and ends through PGEXIT without calling PGSTOP itself.
    // The parent then reads the file from the same directory, so the last line is there only if
    // the exit wrote out the listing.
    EXPECT_EXIT(
        {
            start();
            fio::write(6, "(A)", " last line");
            frame::PGEXIT(0);
        },
        testing::ExitedWithCode(0), "");
    const auto lines = read_lines(dir_ / "DORVAK.LIS");
    // The 34 banner lines and the one written before the exit.
    ASSERT_EQ(lines.size(), 35u);
    EXPECT_EQ(lines.back(), " last line");
}

}  // namespace
