// Whole runs through PRINT/DRAW/STORE SYSTEM: the example spread with its
// WAMIT vessel data printed, stored as a system file and a KVETO file; the
// stored system file read in a second run prints the same positioning
// system; an answers file that ends at a file question ends the run with
// the failure exit.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "run_fixture.hpp"

namespace test_print_draw_store_run {

namespace {

using namespace apptest;
using testsupport::count_of;
using testsupport::has;

std::string answers(std::initializer_list<const char*> lines) {
    std::string s;
    for (const char* l : lines) s += std::string(l) + "\n";
    return s;
}

std::string start(const char* dof) { return answers({"N", dof, "REPORT.DAT", "N", "print run", ""}); }

/// The positioning-system printout of a report, from its title to the thrusters line.
std::string printout(const std::string& rep) {
    const auto a = rep.find("* POSITIONING SYSTEM *");
    const auto b = rep.find("(NO THRUSTERS)", a);
    return a == std::string::npos || b == std::string::npos ? std::string() : rep.substr(a, b - a);
}

class PrintDrawStoreRun : public WholeRun {
protected:
    void SetUp() override {
        WholeRun::SetUp();
        for (const char* f : {"INFILE.DAT", "vessel.out", "vessel.4", "vessel.9"})
            fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / f, dir_ / f);
    }
};

TEST_F(PrintDrawStoreRun, PrintStoreAndReadBack) {
    input(start("6") +
          answers({"READ SYSTEM", "MOORING SYSTEM", "", "", "MASS", "vessel.out", "", "MOTION TRANSFER FUNCTIONS",
                   "vessel.4", "", "", "WAVE-DRIFT COEFFICIENTS", "vessel.9", "", "", "",
                   "PRINT/DRAW/STORE SYSTEM", "POSITIONING SYSTEM PRINTOUT", "", "", "", "Y", "MOORING SYSTEM TO FILE",
                   "stored.dvk", "Stored example spread", "WRITE DATA TO KVETO FILE", "vessel.kvt",
                   // the plan view of all lines with the default outline, to the default plot file
                   // (rotated PostScript, dvk021.ps); the elevation on the plane of line 1, no
                   // contour, to SVG as plot file 22 (dvk022.ps)
                   "DRAW HORIZONTAL PROJECTION OF VESSEL", "A", "", "-2200 2200 -2200 2200", "N", "Y", "", "N",
                   "DRAW VERTICAL PROJECTION OF VESSEL", "1", "E", "40", "0", "0 2000 -320 20", "N", "Y", "2295", "N",
                   "Return",
                   "Terminate"}));
    const Outcome r = run("-L", 120);
    ASSERT_EQ(r.code, 0) << r.err << r.listing;
    EXPECT_TRUE(has(r.listing, "D O R V A K    T E R M I N A T E D"));
    const std::string first = printout(r.report);
    ASSERT_FALSE(first.empty()) << r.report;
    // Three marks for each of the 12 lines, and the note under the table.
    EXPECT_EQ(count_of(first, " *) "), 37) << first;
    const std::string sys = read_file(dir_ / "stored.dvk");
    EXPECT_EQ(count_of(sys, "\n LINE DATA\n"), 12);
    EXPECT_EQ(count_of(sys, "\n LINE CHARACTERISTIC DATA\n"), 1);
    EXPECT_EQ(sys.substr(sys.size() - 19), " 'End of data\n END\n");
    EXPECT_EQ(read_file(dir_ / "dvk021.ps").substr(0, 4), "%!PS");
    EXPECT_TRUE(has(read_file(dir_ / "dvk022.ps"), "</svg>"));
    EXPECT_TRUE(has(r.report, "       ! PLOT NO :   2 !\n")) << r.report;
    EXPECT_TRUE(has(r.listing, " Lower and upper X and Y limits")) << r.listing;
    const std::string kvt = read_file(dir_ / "vessel.kvt");
    EXPECT_EQ(kvt.rfind("11000  ", 0), 0u) << kvt.substr(0, 300);
    EXPECT_TRUE(has(kvt, "\n12000  ")) << kvt.substr(0, 300);

    // The stored system read in a fresh run prints the same system.
    fs::remove(dir_ / "REPORT.DAT");
    input(start("6") + answers({"READ SYSTEM", "MOORING SYSTEM", "stored.dvk", "", "", "PRINT/DRAW/STORE SYSTEM",
                                "POSITIONING SYSTEM PRINTOUT", "", "", "", "Y", "Return", "Terminate"}));
    const Outcome r2 = run("-L", 120);
    ASSERT_EQ(r2.code, 0) << r2.err << r2.listing;
    EXPECT_EQ(printout(r2.report), first);
}

TEST_F(PrintDrawStoreRun, AnswersEndingAtAFileQuestionEndTheRunWithFailure) {
    input(start("3") + answers({"READ SYSTEM", "MOORING SYSTEM", "", "", "", "PRINT/DRAW/STORE SYSTEM",
                                "MOORING SYSTEM TO FILE"}));
    const Outcome r = run("-L", 60);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.code, 124) << "the run hung";
    EXPECT_FALSE(fs::exists(dir_ / "new_moor.dvk"));
}

}  // namespace

}  // namespace test_print_draw_store_run
