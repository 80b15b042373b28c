// Whole runs whose plots have value ranges of zero width: the restoring
// curves of a maximum offset and of a maximum rotation of 0, and the
// transient plots of a vessel that starts at rest in its equilibrium (a
// track that hardly moves, line tensions that keep their value).  Each run
// ends normally and each plot file is one its own reader takes: Ghostscript
// for PostScript, xmllint and rsvg-convert for SVG.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/app/run_fixture.hpp"

namespace {

using namespace apptest;
using testsupport::count_of;

int run_tool(const std::string& command, std::string* out = nullptr) {
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (p == nullptr) return -1;
    std::string text;
    char buf[4096];
    std::size_t n = 0;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    const int st = pclose(p);
    if (out != nullptr) *out = text;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

class RangeRun : public WholeRun {
protected:
    void SetUp() override {
        WholeRun::SetUp();
        for (const char* f : {"INFILE.DAT", "vessel.out", "vessel.kvt"})
            fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / f, dir_ / f);
    }
    // A PostScript plot file that Ghostscript reads to its end without error.
    void expect_postscript(const std::string& name) {
        ASSERT_TRUE(fs::exists(dir_ / name)) << name;
        EXPECT_EQ(read_file(dir_ / name).rfind("%!PS", 0), 0u) << name;
        if (std::string(GS_EXECUTABLE).empty()) return;
        std::string out;
        EXPECT_EQ(run_tool("cd '" + dir_.string() + "' && " + GS_EXECUTABLE +
                               " -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=nullpage " + name,
                           &out),
                  0)
            << out;
        EXPECT_EQ(out.find("Error"), std::string::npos) << out;
    }
    // An SVG plot file that xmllint and rsvg-convert take.
    void expect_svg(const std::string& name) {
        ASSERT_TRUE(fs::exists(dir_ / name)) << name;
        EXPECT_NE(read_file(dir_ / name).find("</svg>"), std::string::npos) << name;
        std::string out;
        if (!std::string(XMLLINT_EXECUTABLE).empty()) {
            EXPECT_EQ(run_tool(std::string(XMLLINT_EXECUTABLE) + " --noout '" + (dir_ / name).string() + "'", &out), 0)
                << out;
        }
        if (!std::string(RSVG_EXECUTABLE).empty()) {
            EXPECT_EQ(run_tool(std::string(RSVG_EXECUTABLE) + " -o '" + (dir_ / (name + ".png")).string() + "' '" +
                                   (dir_ / name).string() + "'",
                               &out),
                      0)
                << out;
        }
    }
};

const std::string kStart =
    "N\n3\nREPORT.DAT\nN\nzero ranges\n\nREAD SYSTEM\nMOORING SYSTEM\n\n\nMASS\nvessel.out\n\n"
    "CURRENT AND DAMPING COEFFICIENTS\nvessel.kvt\n\n\nReturn\nMOORING SYSTEM COMPUTATION\nN\n";

TEST_F(RangeRun, RestoringCurvesOfAZeroOffsetAndAZeroRotationArePlotted) {
    // Offset mode, direction 0, maximum offset 0: no table, no screen plot,
    // a PostScript file; rotation mode, maximum rotation 0: an SVG file.
    input(kStart + "RESTORING FORCE/MOMENT\nN\n0\n0\nN\nN\nY\n2190\n" +
          "RESTORING FORCE/MOMENT\nY\n0\nN\nN\nY\n2195\nTerminate\n");
    const Outcome r = run("-L", 300);
    ASSERT_EQ(r.code, 0) << r.err << r.listing;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.listing.find("DRAK ERROR"), std::string::npos) << r.listing;
    EXPECT_EQ(count_of(r.listing, "         * RESTORING FORCE *\n"), 1);
    EXPECT_EQ(count_of(r.listing, "         * RESTORING MOMENT *\n"), 1);
    EXPECT_NE(r.listing.find("D O R V A K    T E R M I N A T E D"), std::string::npos);
    EXPECT_EQ(count_of(r.report, "! PLOT NO :"), 2) << r.report;
    expect_postscript("dvk021.ps");
    expect_svg("dvk022.ps");
}

TEST_F(RangeRun, TransientPlotsOfAVesselAtRestArePlotted) {
    // The example spread is in equilibrium at its position: the transient
    // keeps the vessel there and every line tension constant.  The track to
    // PostScript; the time series after "Plot on screen ?" N go to the file
    // offered; the tension of line 1 to SVG after them.
    input(kStart + "TRANSIENT\n2\n20\nTRANSIENT MOTION OF SELECTED POINT\n0 0 0\n" +
          "DRAW MOTION IN NORTH - EAST SYSTEM\nN\nY\n2190\n" + "DRAW TIME SERIES OF TRANSIENT MOTION\nN\n\nN\nReturn\n" +
          "TENSION DURING TRANSIENT\n1\nPRINT TENSION DURING TRANSIENT\nN\nDRAW LINE TENSION\nN\nY\n2195\nReturn\n" +
          "Return\nN\nTerminate\n");
    const Outcome r = run("-L", 300);
    ASSERT_EQ(r.code, 0) << r.err << r.listing;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.listing.find("DRAK ERROR"), std::string::npos) << r.listing;
    // The tension of line 1 does not change.
    const auto table = r.listing.find("           Time (s)    Tension (kN )\n");
    ASSERT_NE(table, std::string::npos) << r.listing;
    EXPECT_EQ(count_of(r.listing.substr(table), "        1199.5\n"), 11) << r.listing.substr(table, 600);
    EXPECT_EQ(count_of(r.report, "! PLOT NO :"), 3) << r.report;
    expect_postscript("dvk021.ps");
    expect_postscript("dvk022.ps");
    expect_svg("dvk023.ps");
}

}  // namespace
