// Whole runs of the program that plot: the line characteristic of the
// example system on the screen (a private Xvfb) and to an SVG plot file, the
// screen without a display, and a batch run whose answers end at the device
// question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/exitcodes.hpp"
#include "tests/app/run_fixture.hpp"
#include "tests/graphics/devices/xserver.hpp"

namespace {

using namespace apptest;
using testsupport::count_of;

// The example's answers up to the characteristic of line 1, printed and sent
// to the report; the plot questions follow.
std::string to_characteristic_plot() {
    const std::string all = example_interactive();
    std::vector<std::string> l;
    std::istringstream in(all);
    for (std::string s; std::getline(in, s);) l.push_back(s);
    std::string out;
    for (std::size_t k = 0; k < l.size(); ++k) {
        out += l[k] + "\n";
        if (l[k] == "CHARACTERISTICS") {
            // line 1, print, two pauses, results to file
            for (std::size_t j = 1; j <= 5; ++j) out += l[k + j] + "\n";
            break;
        }
    }
    return out;
}

class PlotRun : public WholeRun {
protected:
    void SetUp() override {
        WholeRun::SetUp();
        fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / "INFILE.DAT", dir_ / "INFILE.DAT");
        for (const char* f : {"vessel.out", "vessel.4", "vessel.9"}) fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / f, dir_ / f);
    }
    // The X server and the fonts library keep caches for the whole process.
    std::string lsan() {
        return "LSAN_OPTIONS=suppressions=" + std::string(TEST_SOURCE_DIR) + "/../graphics/devices/lsan.supp";
    }
};

TEST_F(PlotRun, CharacteristicOnTheScreenAndToAnSvgFile) {
    XServer x;
    if (!x.ok()) GTEST_SKIP() << x.reason();
    // Screen: the offered device 72, a pause; file: SVG as plot file 21.
    input(to_characteristic_plot() + "Y\n\n\nY\n2195\nTerminate\n");
    const Outcome r = run("-L", 120, "DISPLAY=" + x.display() + " " + lsan());
    ASSERT_EQ(r.code, 0) << r.err << r.listing;
    const std::string& lis = r.listing;
    const auto screen = lis.find(" Plot on screen ? (N)");
    const auto dev = lis.find("(               72 ) : \n", screen);
    ASSERT_NE(dev, std::string::npos) << lis;
    EXPECT_NE(lis.find(" Press <return> to continue", dev), std::string::npos);
    EXPECT_EQ(r.err.find("needs a display"), std::string::npos) << r.err;
    const std::string svg = read_file(dir_ / "dvk021.ps");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    // Only the file plot is numbered.
    EXPECT_EQ(count_of(r.report, "! PLOT NO :"), 1) << r.report;
}

TEST_F(PlotRun, ScreenWithoutDisplayIsSaidAndTheRunGoesOn) {
    input(to_characteristic_plot() + "Y\n\nY\n2195\nTerminate\n");
    const Outcome r = run("-L", 120);
    ASSERT_EQ(r.code, 0) << r.err << r.listing;
    EXPECT_NE(r.err.find("DORVAK: The screen device needs a display: the plot is not drawn\n"), std::string::npos)
        << r.err;
    EXPECT_NE(r.listing.find(" The screen device needs a display: the plot is not drawn\n"), std::string::npos);
    EXPECT_NE(read_file(dir_ / "dvk021.ps").find("<svg"), std::string::npos);
}

TEST_F(PlotRun, AnswersEndingAtTheDeviceQuestionEndTheRunAsAFailure) {
    // @BATCH ON: the run ends at the question as a failure (exit 7, "Fatal
    // error"), and the listing names the question that had no answer left;
    // without it the question is asked until the input has ended (exit 3).
    // (The batch stop of IBATCH 2 is tested in-process.)
    struct Case {
        const char* batch;
        int code;
    };
    for (const Case c : {Case{"@BATCH ON\n", 7}, Case{"", dialogue::EXIT_INPUT_ENDED}}) {
        SCOPED_TRACE(c.batch);
        fs::remove(dir_ / "DORVAK.LIS");
        input(to_characteristic_plot() + c.batch + "N\nY\n");
        const Outcome r = run("-L", 120);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_NE(r.listing.find(" Plotting device (Negative value gives rotated plot)"), std::string::npos);
        EXPECT_FALSE(fs::exists(dir_ / "dvk021.ps"));
        if (c.batch[0] != '\0') {
            EXPECT_NE(r.listing.find(" *** Batch run ends: no answer is left for the question\n"
                                     " ***   Plotting device (Negative value gives rotated plot)\n"),
                      std::string::npos)
                << r.listing;
            EXPECT_EQ(r.err, "DORVAK: Fatal error - program terminates (exit code 7)\n");
        }
    }
}

}  // namespace
