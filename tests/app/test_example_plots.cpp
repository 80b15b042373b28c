// The example job's plot files against stored copies: the line profile and
// the plan view, each in PostScript (turned page) and in SVG, byte for byte
// but for the PostScript file's creation date.  A change of a plot's bytes
// is caught here as a change of the listing is caught by the listing tests.
// The answers are a copy of the example's of its own (example_plots/), so
// that a reworded example keeps this comparison.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "run_fixture.hpp"

namespace {

using namespace apptest;

/// TEXT with the PostScript header's creation date masked.
std::string without_date(const std::string& text) {
    static const std::regex date("%%CreationDate: [^\n]*\n");
    return std::regex_replace(text, date, "%%CreationDate: <date>\n", std::regex_constants::format_first_only);
}

TEST_F(WholeRun, ExamplePlotFilesAreTheStoredOnes) {
    for (const char* f : {"INFILE.DAT", "vessel.out", "vessel.4", "vessel.9", "vessel.kvt"})
        fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / f, dir_ / f);
    input(read_file(fs::path(TEST_SOURCE_DIR) / "example_plots" / "DORVAK.INP"));
    const Outcome r = run("-L", 300);
    ASSERT_EQ(r.code, 0) << r.err;
    for (const char* name : {"dvk021.ps", "dvk022.ps", "dvk023.ps", "dvk024.ps"}) {
        SCOPED_TRACE(name);
        const std::string got = read_file(dir_ / name);
        const std::string want = expected(std::string("example.") + name);
        ASSERT_FALSE(want.empty());
        // Compared line by line first, so that a failure names the first
        // line that differs rather than printing two whole files.
        const auto g = testsupport::lines_of(without_date(got)), w = testsupport::lines_of(without_date(want));
        std::size_t k = 0;
        while (k < g.size() && k < w.size() && g[k] == w[k]) ++k;
        EXPECT_EQ(k, w.size()) << "first difference at line " << k + 1 << ":\n"
                               << (k < g.size() ? g[k] : "<end>") << "\nwanted\n"
                               << (k < w.size() ? w[k] : "<end>");
        EXPECT_TRUE(without_date(got) == without_date(want)) << "the bytes differ";
    }
    EXPECT_FALSE(fs::exists(dir_ / "dvk025.ps"));
}

}  // namespace
