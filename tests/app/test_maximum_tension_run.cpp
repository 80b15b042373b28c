// A whole run of the maximum line tensions by the element method with the
// long-term store on: the tension items of two lines (top tension, then per
// segment, and the anchor) are picked, written to the response file, and
// checked against each other and against the printed tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "run_fixture.hpp"

namespace {

using namespace apptest;
using testsupport::lines_of;

std::string repeat(const std::string& s, int n) {
    std::string r;
    for (int k = 0; k < n; ++k) r += s;
    return r;
}

// The answers: a long-term run on the example's system and vessel data in a
// long-crested JONSWAP sea, each store pick menu left with Return; then
// MAXIMUM LINE TENSIONS of lines 1 and 7 by the element method, first for the
// top tension, then per segment, with the anchor table; for each line the
// items StDev, Sign, Max WF and Max Tot of the top (or of each segment) and
// StDev and Max WF of the anchor are picked; the response file is written.
std::string answers() {
    const std::string top_items = "3\n4\n5\n7\n0\n", anchor_items = "2\n3\n0\n";
    const std::string lines = "SPECIFY LINES\n1\n7\nE\nWF MOTION\nELEMENT METHOD\nN\n";
    return std::string("Y\n3\nREPORT.DAT\nN\nMaximum tensions by the element method\nlong-term items\n") +
           "READ SYSTEM\nMOORING SYSTEM\n\n\n"
           "MASS\nvessel.out\n\n"
           "CURRENT AND DAMPING COEFFICIENTS\nvessel.kvt\n\n\n"
           "MOTION TRANSFER FUNCTIONS\nvessel.4\n\n\n"
           "WAVE-DRIFT COEFFICIENTS\nvessel.9\n\n\nReturn\n"
           // waves: JONSWAP, Hs 4 m, Tp 10 s, gamma 3.3, towards 180 deg, long-crested
           "DEFINE ENVIRONMENT\n3\nJO\n4\n10\n\n3.3\n\n\n\n180\n0\n\n0\nN\n"
           "MOORING SYSTEM COMPUTATION\nN\n\n\n"
           // top tensions: no segments, the anchor table, no report copy
           "MAXIMUM LINE TENSIONS\n" + lines + "N\nY\nN\n1\n7\nE\n" + repeat(top_items + anchor_items, 2) + "N\nN\n" +
           // per segment (three segments a line)
           "MAXIMUM LINE TENSIONS\n" + lines + "Y\nY\nN\n1\n7\nE\n" +
           repeat(repeat(top_items, 3) + anchor_items, 2) + "N\nN\n" +
           "SYSTEM\nREAD SYSTEM\nWRITE RESPONSE FILE\n\n\n\nReturn\nTerminate\n";
}

class MaximumTensionRun : public WholeRun {
protected:
    void SetUp() override {
        WholeRun::SetUp();
        for (const char* f : {"INFILE.DAT", "vessel.out", "vessel.4", "vessel.9", "vessel.kvt"})
            fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / f, dir_ / f);
    }
};

// The response file's values by the text of the identification file.
std::map<std::string, double> stored_items(const std::string& res, const std::string& ids) {
    std::vector<double> values;
    std::istringstream in(res);
    for (double v; in >> v;) values.push_back(v);
    std::map<std::string, double> items;
    static const std::regex id_line(R"(^ +([0-9]+) +(.*?) *$)");
    for (const auto& l : lines_of(ids)) {
        std::smatch m;
        if (!std::regex_match(l, m, id_line)) continue;
        const std::size_t k = std::stoul(m[1]);
        if (k >= 1 && k <= values.size()) items[m[2]] = values[k - 1];
    }
    return items;
}

// The numbers of the printed table row that starts with the fields KEY.
std::vector<double> row(const std::string& block, const std::string& key) {
    for (const auto& l : lines_of(block)) {
        if (l.rfind(key, 0) != 0) continue;
        std::istringstream in(l.substr(key.size()));
        std::vector<double> v;
        for (double x; in >> x;) v.push_back(x);
        return v;
    }
    return {};
}

TEST_F(MaximumTensionRun, SignificantTensionsOfTheElementMethodAreTwiceTheStandardDeviationAndBelowTheMaximum) {
    input(answers());
    const Outcome r = run("-L", 600);
    ASSERT_EQ(r.code, 0) << r.err << r.listing;
    const std::string& lis = r.listing;
    EXPECT_EQ(lis.find("Computation failed"), std::string::npos);
    // The second pass of the element method ran: its extremes are non-Rayleigh.
    EXPECT_EQ(testsupport::count_of(lis, "  WF tensions calculated using element model\n"), 2);
    EXPECT_EQ(testsupport::count_of(lis, "  Max WF: Non-Rayleigh based\n"), 2);

    const auto items = stored_items(read_file(dir_ / "RES.DAT"), read_file(dir_ / "ID_RES.DAT"));
    // 40 items, of which the anchor's four names come twice (once a run).
    ASSERT_EQ(items.size(), 36u) << read_file(dir_ / "ID_RES.DAT");
    const auto p1 = lis.find("       * MAXIMUM LINE TENSIONS. WF MOTION *\n");
    const auto p2 = lis.find("       * MAXIMUM LINE TENSIONS. WF MOTION *\n", p1 + 1);
    ASSERT_NE(p2, std::string::npos);
    const std::string top = lis.substr(p1, p2 - p1), seg = lis.substr(p2);

    auto check = [&](const std::string& name, const std::vector<double>& printed) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(items.count(name + " StDev  Ten WF") && items.count(name + " Sign   Ten WF") &&
                    items.count(name + " Max Ten WF") && items.count(name + " Max Ten Tot"));
        const double sd = items.at(name + " StDev  Ten WF"), sig = items.at(name + " Sign   Ten WF"),
                     mx = items.at(name + " Max Ten WF"), tot = items.at(name + " Max Ten Tot");
        EXPECT_GT(sd, 1.0);
        // Five digits printed: twice the standard deviation within their rounding.
        EXPECT_NEAR(sig, 2.0 * sd, 1.5e-4 * sig);
        EXPECT_LE(sig, mx);
        // The stored values are those of the printed table: static, StD, Max WF, Max Tot.
        ASSERT_GE(printed.size(), 4u);
        EXPECT_NEAR(printed[1], sd, 0.051);
        EXPECT_NEAR(printed[2], mx, 0.051);
        EXPECT_NEAR(printed[3], tot, 0.051);
        EXPECT_NEAR(printed[0] + mx, tot, 0.11 + 3e-4 * tot);
    };
    for (const int il : {1, 7}) {
        char name[16], key[16], akey[16];
        std::snprintf(name, sizeof name, "Line%03d", il);
        std::snprintf(key, sizeof key, "%4d", il);
        std::snprintf(akey, sizeof akey, "   %3d", il);
        check(name, row(top, key));
        for (int k = 1; k <= 3; ++k) {
            char sname[24], skey[16];
            std::snprintf(sname, sizeof sname, "Line%03d Seg%02d", il, k);
            std::snprintf(skey, sizeof skey, "%4d%4d", il, k);
            check(sname, row(seg, skey));
        }
        // The anchor: its standard deviation below its maximum, as printed.
        for (const std::string& part : {top, seg}) {
            const auto a = row(part.substr(part.find("MAXIMUM ANCHOR LOAD")), akey);
            ASSERT_GE(a.size(), 4u) << part;
            EXPECT_LE(2.0 * a[1], a[2] + 0.1) << il;
        }
        const double asd = items.at(std::string(name) + " StDev TenAnc"), amx = items.at(std::string(name) + " Max TenAnc WF");
        EXPECT_GT(asd, 1.0);
        EXPECT_LE(2.0 * asd, amx);
    }
}

}  // namespace
