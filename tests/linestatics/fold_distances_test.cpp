// Every distance inside the table of a buoyed line whose slack chain lies
// folded on the seabed under a current is found by distance (LICON1's
// distance mode, with the table in the model's store as the system's
// initialisation leaves it): across the whole table, at each row's own
// distance and within half a centimetre of it as the table prints it
// (README: such a distance is that row's), and in the stretch between the
// line's last configuration below the fold's tension and the shortest the
// fold laid out the other way reaches (the chain below the fold laid back
// and folded out), which was refused.
//
// The line (far_rows_test.cpp's): chain 300 m, a 200 kN buoy (drag 0.5
// kN/(m/s)^2) at the lower end of the wire 500 m above it, wire 400 m,
// chain 80 m; flat seabed 400 m deep, no friction, fairlead 20 m deep, a
// current of 0.5 m/s along the line towards the anchor.  At 244.6 kN its
// chain lies slack on the seabed, and the line spans anything from 367 to
// 776 m as that chain lies folded.  370 m and a row's own distance
// (754.5094 m) were refused ("No configuration of the line found at the
// distance ...: the shooting ended at ...").
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "line_tables.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "linestatics/characteristic/licha.hpp"
#include "platform/fio.hpp"

namespace fold_distances_test {

using namespace linestatics;
using lstest::Seg;
using lstest::Table;

namespace {

constexpr int kRows = 20;

using lstest::segment;
Seg chain(float length, int nel) { return segment(length, nel, 0.1f, 5.41e7f, 2.0f, 1.7f, 0.87f, 2.0f, 0.5f, 0); }
Seg wire(float length, int nel, int ibuoy = 0) {
    return segment(length, nel, 0.09f, 1.2e8f, 1.0f, 0.35f, 0.8f, 1.2f, 0.0f, ibuoy);
}

LineDefinition folded_chain_line(float current = 0.5f) {
    lstest::clear_model();
    lstest::define_characteristic(1, 1, {chain(300.0f, 30), wire(500.0f, 50, 1), wire(400.0f, 40), chain(80.0f, 10)}, 1,
                                  0.0f, 0.0f, 2, kRows, 1, 20.0f, 400.0f, 3.0e6f);
    lstest::define_buoy(1, {0.0f}, {200.0e3f}, 0.5e3f);
    lstest::define_line(1, 1);
    LineDefinition line = line_definition(1);
    if (current == 0.0f) return line;
    const std::vector<float> z{0.0f}, v1{current}, v2{0.0f};
    line.current = LineCurrent::first(1, z, v1, v2);
    return line;
}

float length(const LineDefinition& line) {
    float l = 0.0f;
    for (const SegmentDefinition& g : line.segments) l += g.sleng;
    return l;
}

// The distance X found: a configuration at X (to the shooting's tolerance,
// or at the row's own distance ROW where X lies within half a centimetre of
// it), its anchor on the seabed and, up to the end of the fold (its chain
// lying slack, folded or laid out), no node below it.
void expect_found(const LineDefinition& line, float X, float row = std::nanf("")) {
    SCOPED_TRACE(testing::Message() << "at " << X << " m");
    const lstest::ByDistance d = lstest::by_distance(line, X);
    ASSERT_GE(d.ierr, 0) << d.printed;
    const float tol = std::max(0.01f, length(line) / 1.0e4f);
    if (std::isnan(row)) {
        EXPECT_NEAR(d.x, X, tol);
    } else {
        EXPECT_TRUE(std::fabs(d.x - X) <= tol || std::fabs(d.x - row) <= tol) << d.x;
    }
    // (The shooting meets the anchor's depth as closely as the distance.)
    EXPECT_NEAR(d.nz.front(), line.x3ganc, tol);
    if (X > 800.0f) return;
    for (const float z : d.nz) EXPECT_LE(z, line.x3ganc + 0.01f);
}

TEST(FoldedChainDistances, EveryDistanceOfTheTableIsFound) {
    const LineDefinition line = folded_chain_line();
    const Table t = lstest::tabulate(line, kRows);
    ASSERT_GE(t.istat, 0) << t.printed;
    lstest::store_table(1, line.x3ganc - line.tpx3, {t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta});
    // The table holds the fold: a row in it, neither end of the stretch.
    const float first = t.xl.front(), last = t.xl.back();
    ASSERT_LT(first, 370.0f);
    ASSERT_GT(last, 760.0f);
    // Across the table, 4 m apart.
    for (float X = first; X <= last; X += 4.0f) expect_found(line, X);
    // Between the last configuration below the fold's tension and the
    // shortest span of the fold laid out above it (367 to 376 m).
    for (const float X : {367.5f, 370.0f, 372.5f, 375.0f, 376.0f}) expect_found(line, X);
    // Each row at its own distance, as printed, and half a centimetre
    // either side of that.
    for (const float x : t.xl) {
        const float printed = std::round(x * 100.0f) / 100.0f;
        for (const float X : {x, printed, printed - 0.0049f, printed + 0.0049f})
            expect_found(line, X, x);
    }
}

// The current moves the table's start above the minimum tension from the
// line's weight (its table from there does not rise): a warning says so,
// naming the line and the first row; without the current it starts there,
// without a word.
TEST(FoldedChainDistances, TheCurrentsMoveOfTheStartIsSaid) {
    const Table t = lstest::tabulate(folded_chain_line(), kRows);
    ASSERT_GE(t.istat, 0) << t.printed;
    EXPECT_NE(t.printed.find("WARNING 10 from LICHA1"), std::string::npos) << t.printed;
    EXPECT_NE(t.printed.find("Line  1, level 1: with the current on the line its table starts at the row"),
              std::string::npos)
        << t.printed;
    const std::string row = plat::fio::format("(A,F9.2,A)", "at", t.xl[0], " m and");
    EXPECT_NE(t.printed.find(row), std::string::npos) << t.printed;
    const Table still = lstest::tabulate(folded_chain_line(0.0f), kRows);
    ASSERT_GE(still.istat, 0) << still.printed;
    EXPECT_EQ(still.printed.find("WARNING 10 from LICHA1"), std::string::npos) << still.printed;
}

}  // namespace

}  // namespace fold_distances_test

namespace fold_distances_test {

using namespace linestatics;

namespace {

// The configuration at X found along the branch between the rows K and
// K + 1 of T (LICON1 by distance with the two rows as its bracket), the
// lower row taken as found (not shot again) or not: the fairlead's forces,
// the span and whether it is a slack stretch folded to X.
struct Along {
    int ierr = 0;
    float x = 0.0f, t = 0.0f, th = 0.0f, tv = 0.0f;
    bool folded = false;
};
Along along(const LineDefinition& line, const lstest::Table& t, std::size_t k, float X, bool lower_as_found) {
    const auto point = [&](std::size_t u) {
        return BranchPoint{std::hypot(t.tx[u], t.tz[u]), std::atan2(t.tx[u], t.tz[u]), t.xl[u]};
    };
    const BranchBracket between{point(k), point(k + 1), 0.01f, lower_as_found};
    const int nn = lstest::node_count(line);
    plat::Array2<float> xn(3, nn);
    plat::Array1<float> tn(nn), an(nn), bw(nn);
    Along a;
    a.x = X;
    float su = 0.0f, bl = 0.0f, tl = 0.0f, at = 0.0f;
    int ib = 0;
    testing::internal::CaptureStdout();
    LICON1({.line = line, .ibcond = 2, .depth2 = line.tpx3, .ielmod = 0, .xnode = xn, .tnode = tn, .anode = an,
            .botwrk = bw, .xhor = a.x, .ttop = a.t, .thtop = a.th, .tvtop = a.tv, .suslen = su, .botlen = bl,
            .tlow = tl, .idefa = 0, .atop = at, .ibtel = ib, .iunit = 6, .ierr = a.ierr, .between = &between});
    testing::internal::GetCapturedStdout();
    a.folded = LICON1_folded();
    return a;
}

}  // namespace

// A search along the branch between two rows shoots its lower row again
// only to see whether that row is a slack stretch folded to its span (a
// row put in the fold), whose stretch then folds to the distance: from a
// row as the shooting found it (which the table's rows put between far rows
// say of each other), the search finds the same configuration without that
// shot.  In the folded chain's table some searches from a row fold (the
// rows put in the fold), and the others find, to the bit, what they find
// from the row shot again.
TEST(FoldedChainDistances, ARowAsFoundIsNotShotAgain) {
    const LineDefinition line = folded_chain_line();
    const lstest::Table t = lstest::tabulate_held(line);
    ASSERT_GE(t.istat, 0) << t.printed;
    int folds = 0, same = 0;
    for (std::size_t k = 0; k + 1 < t.xl.size(); ++k) {
        if (!(t.xl[k + 1] - t.xl[k] > 0.1f)) continue;
        const float X = 0.5f * (t.xl[k] + t.xl[k + 1]);
        SCOPED_TRACE(testing::Message() << "between rows " << k + 1 << " and " << k + 2 << " at " << X << " m");
        const Along shot_again = along(line, t, k, X, false);
        ASSERT_GE(shot_again.ierr, 0);
        // A fold of the lower row's stretch: at the lower row's tension.
        if (shot_again.folded && std::hypot(shot_again.th, shot_again.tv) == std::hypot(t.tx[k], t.tz[k])) {
            ++folds;
            continue;
        }
        const Along as_found = along(line, t, k, X, true);
        ASSERT_GE(as_found.ierr, 0);
        EXPECT_EQ(as_found.x, shot_again.x);
        EXPECT_EQ(as_found.t, shot_again.t);
        EXPECT_EQ(as_found.th, shot_again.th);
        EXPECT_EQ(as_found.tv, shot_again.tv);
        EXPECT_EQ(as_found.folded, shot_again.folded);
        ++same;
    }
    EXPECT_GT(folds, 0);
    EXPECT_GT(same, 5);
}

}  // namespace fold_distances_test
