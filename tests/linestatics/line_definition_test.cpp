// The definition of a line: built once from the store, it is all that the
// catenary method, the finite-element method and the tabulation of a
// characteristic read, so their results do not change when the store is
// emptied after it was built.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "linestatics/cablefe/cablefe.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "linestatics/characteristic/licha.hpp"
#include "linestatics/fairgl.hpp"
#include "linestatics/line_definition.hpp"
#include "platform/fio.hpp"
#include "tests/support/scripted_port.hpp"

using namespace linestatics;
using model::MOORSYS;
using lstest::captured;
using lstest::Seg;

namespace {

// Chain, wire with a force-strain table, chain; a buoy below the wire; line 4
// uses characteristic 2, whose segments start at index 7 of the table.
void chain_wire_chain() {
    lstest::clear_model();
    Seg chain;
    chain.length = 300;
    chain.nel = 12;
    chain.cdn = 2.4f;
    Seg wire;
    wire.length = 500;
    wire.uwiw = 80.0f;
    wire.watfac = 0.8f;
    wire.dia = 0.09f;
    wire.nel = 10;
    wire.ibuoy = 2;
    wire.stresses = {1.0e8f, 4.0e8f, 9.0e8f};
    wire.strains = {0.002f, 0.006f, 0.011f};
    Seg top = chain;
    top.length = 120;
    top.nel = 5;
    lstest::define_characteristic(2, 7, {chain, wire, top}, 1, 0.4f, 0.02f, 2, 20, 1, 12.0f, 280.0f, 2.5e6f);
    lstest::define_buoy(1, {0.0f, 100.0f}, {1.0e4f, 1.0e4f});
    lstest::define_buoy(2, {0.0f, 150.0f, 400.0f}, {3.0e4f, 2.5e4f, 2.5e4f}, 1.5f);
    lstest::define_line(4, 2);
}

TEST(LineDefinition, CarriesTheCharacteristicSegmentsAndBuoysOfTheStore) {
    chain_wire_chain();
    const LineDefinition line = line_definition(4);
    EXPECT_EQ(line.il, 4);
    EXPECT_EQ(line.ic, 2);
    EXPECT_EQ(line.linpty, 2);
    EXPECT_EQ(line.npocha, 20);
    EXPECT_EQ(line.nvl, 1);
    EXPECT_EQ(line.nseg, 3);
    EXPECT_EQ(line.iseg1, 7);
    EXPECT_EQ(line.ibotco, 1);
    EXPECT_EQ(line.fric, 0.4f);
    EXPECT_EQ(line.anbot, 0.02f);
    EXPECT_EQ(line.tpx3, 12.0f);
    EXPECT_EQ(line.x3ganc, 280.0f);
    EXPECT_EQ(line.tmax, 2.5e6f);
    ASSERT_EQ(line.segments.size(), 3u);
    for (int k = 1; k <= 3; ++k) {
        const int s = 6 + k;
        const SegmentDefinition& g = line.segment(k);
        EXPECT_EQ(g.sleng, MOORSYS.sleng(s)) << k;
        EXPECT_EQ(g.nel, MOORSYS.nel(s)) << k;
        EXPECT_EQ(g.ibuoy, MOORSYS.ibuoy(s)) << k;
        EXPECT_EQ(g.uwiw, MOORSYS.uwiw(s)) << k;
        EXPECT_EQ(g.emod, MOORSYS.emod(s)) << k;
        EXPECT_EQ(g.nea, MOORSYS.nea(s)) << k;
    }
    const SegmentDefinition& wire = line.segment(2);
    ASSERT_EQ(wire.nea, 3);
    EXPECT_EQ(wire.stress(2), 4.0e8f);
    EXPECT_EQ(wire.strain(3), 0.011f);
    EXPECT_EQ(line.nbuoy, 2);
    EXPECT_EQ(line.buoy(2).nfz, 3);
    EXPECT_EQ(line.buoy(2).zbuoy(2), 150.0f);
    EXPECT_EQ(line.buoy(2).fbuoy(1), 3.0e4f);
    EXPECT_EQ(line.buoy(2).cdh(), 1.5f);
    EXPECT_TRUE(line.current.z.empty());
}

// What the line dynamics take besides: the places of the fairlead and the
// anchor, the current switch, each segment's breaking load and strain
// switch, and the characteristic's tables as views of the line's slot of the
// store, so that an interpolation in them reads the store's own values.
TEST(LineDefinition, CarriesThePlacesTheBreakingLoadsAndTheTablesOfTheLine) {
    chain_wire_chain();
    MOORSYS.tpx1(4) = 31.0f, MOORSYS.tpx2(4) = -7.0f;
    MOORSYS.x1ganc(4) = 1500.0f, MOORSYS.x2ganc(4) = -220.0f;
    MOORSYS.icurli(2) = 1;
    for (int k = 1; k <= 3; ++k) MOORSYS.brkstr(6 + k) = 1.0e6f * static_cast<float>(k), MOORSYS.istrain(6 + k) = k;
    for (int p = 1; p <= 20; ++p) {
        MOORSYS.xllc(p, 1, 4) = 100.0f * static_cast<float>(p);
        MOORSYS.tenslc(p, 1, 4) = 1.0e4f * static_cast<float>(p);
        MOORSYS.frexlc(p, 1, 4) = 5.0f * static_cast<float>(p);
    }
    MOORSYS.zllc(1, 2) = 268.0f;
    const LineDefinition line = line_definition(4);
    EXPECT_EQ(line.fairlead(), (std::array<float, 3>{31.0f, -7.0f, 12.0f}));
    EXPECT_EQ(line.anchor(), (std::array<float, 3>{1500.0f, -220.0f, 280.0f}));
    EXPECT_EQ(line.icurli, 1);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(line.segment(k).brkstr, 1.0e6f * static_cast<float>(k)) << k;
        EXPECT_EQ(line.segment(k).istrain, k) << k;
    }
    const LineTables& t = line.tables;
    EXPECT_EQ(t.xl(7, 1), 700.0f);
    EXPECT_EQ(t.tens(20, 1), 2.0e5f);
    EXPECT_EQ(t.frexc(3, 1), 15.0f);
    EXPECT_EQ(t.zllc[0], 268.0f);
    // The table with the friction excess in the tension slot, at a tabulated
    // point: the store's value comes back.
    CharValues r;
    int ipos = 0, ist = 0;
    XLZLTEN(0, 700.0f, 268.0f, line.table(t.frexc), r, ipos, ist, 6);
    EXPECT_EQ(ist, 0);
    EXPECT_NEAR(r.tens, 35.0f, 1e-3f);
    // A line without a characteristic has no tables to view.
    EXPECT_EQ(line_definition(9).tables.tens.p, nullptr);
}

// The line's own numbers go into the methods' messages; a line whose
// segments lie outside the segment table, or that has none, is refused by
// both methods with their own message.
TEST(LineDefinition, ALineWithoutSegmentsIsRefusedByBothMethods) {
    chain_wire_chain();
    struct Case {
        const char* what;
        int il;
        std::string licon1, licon2;
    };
    MOORSYS.iseg1(2) = 199;  // three segments from 199: beyond the table of 200
    const Case cases[] = {
        {"segments beyond the table", 4, "bad segment index: NSEG =     3",
         "No segments for line   4 characteristic   2"},
        {"no line", 9, "NSEG   =     0", "No segments for line   9 characteristic   0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LineDefinition line = line_definition(c.il);
        EXPECT_TRUE(line.segments.empty());
        plat::Array2<float> xn(3, 40);
        plat::Array1<float> tn(40), an(40), bw(40);
        float x = 500, t = 0, th = 0, ty = 0, tv = 0, su = 0, bl = 0, tl = 0, at = 0;
        int ib = 0, e1 = 0, e2 = 0;
        testing::internal::CaptureStdout();
        LICON1({.line = line, .ibcond = 2, .depth2 = 12, .ielmod = 0, .xnode = xn, .tnode = tn, .anode = an,
                .botwrk = bw, .xhor = x, .ttop = t, .thtop = th, .tvtop = tv, .suslen = su, .botlen = bl, .tlow = tl,
                .idefa = 0, .atop = at, .ibtel = ib, .iunit = 6, .ierr = e1});
        LICON2({.line = line, .ibcond = 2, .depth2 = 12, .xnode = xn, .tnode = tn, .anode = an, .cnode = bw,
                .xhor = x, .ttop = t, .thtop = th, .tytop = ty, .tvtop = tv, .suslen = su, .botlen = bl, .tlow = tl,
                .istart = 0, .atop = at, .ibtel = ib, .iunit = 6, .ierr = e2});
        const std::string out = captured();
        EXPECT_EQ(e1, -1);
        EXPECT_EQ(e2, -1);
        EXPECT_NE(out.find(c.licon1), std::string::npos) << out;
        EXPECT_NE(out.find(c.licon2), std::string::npos) << out;
    }
}

// The bits of every result of one configuration, in one text.
struct Bits {
    std::string text;
    void add(float v) { text += std::to_string(std::bit_cast<std::uint32_t>(v)) + ' '; }
    void add(int v) { text += std::to_string(v) + ' '; }
};

// One configuration of LINE by METHOD (2 catenary, 3 finite elements) at the
// span X, with every node.
Bits configuration(const LineDefinition& line, int method, float x) {
    const int n = 40;
    plat::Array2<float> xn(3, n);
    plat::Array1<float> tn(n), an(n), fo(n);
    float t = 0, th = 0, ty = 0, tv = 0, su = 0, bl = 0, tl = 0, at = 0;
    int ib = 0, ierr = 0;
    LineDefinition by_method = line;
    by_method.linpty = method;
    LICON2_reset();
    LICONF({.line = by_method, .ibcond = 2, .depth2 = 12, .ielmod = 0, .xnode = xn, .tnode = tn, .anode = an,
            .fourth = fo, .xhor = x, .ttop = t, .thtop = th, .ty = ty, .tvtop = tv, .suslen = su, .botlen = bl,
            .tlow = tl, .iopt = 0, .atop = at, .ibtel = ib, .iunit = 6, .ierr = ierr});
    Bits b;
    b.add(ierr);
    b.add(ib);
    for (float v : {x, t, th, ty, tv, su, bl, tl, at}) b.add(v);
    for (int i = 1; i <= 28; ++i) {
        b.add(xn(1, i)), b.add(xn(3, i)), b.add(tn(i)), b.add(an(i)), b.add(fo(i));
    }
    return b;
}

// A characteristic of LINE by the catenary method, its range estimated.
Bits characteristic(const LineDefinition& line) {
    std::array<float, 20> xl{}, te{}, tx{}, ty{}, tz{}, su{}, ta{}, aux{};
    const std::array<int, 11> units{5, 6, 10, 20, 6, 15, 16, 17, 14, 72, 6};
    testsupport::ScriptedPort user;
    int st = 0;
    LICHA1(line, 0.0f, 0.0f, xl, te, tx, ty, tz, su, ta, aux, 0, units, user, st);
    Bits b;
    b.add(st);
    for (std::size_t i = 0; i < xl.size(); ++i) b.add(xl[i]), b.add(te[i]), b.add(ty[i]), b.add(aux[i]);
    return b;
}

TEST(LineDefinition, TheMethodsReadTheDefinitionAndNothingOfTheStore) {
    chain_wire_chain();
    LineDefinition line = line_definition(4);
    line.current = LineCurrent::first(2, std::vector<float>{0.0f, 300.0f}, std::vector<float>{0.8f, 0.2f},
                                      std::vector<float>{0.3f, 0.1f});
    testing::internal::CaptureStdout();
    const Bits cat = configuration(line, 2, 820.0f), fem = configuration(line, 3, 820.0f);
    const Bits table = characteristic(line);
    // The same line after the store was emptied (and filled with another
    // line under the same numbers).
    lstest::clear_model();
    lstest::define_characteristic(2, 7, {Seg{}}, 0, 0.0f, 0.0f, 3, 5, 2, 0.0f, 50.0f, 1.0e5f);
    lstest::define_line(4, 2);
    const Bits cat2 = configuration(line, 2, 820.0f), fem2 = configuration(line, 3, 820.0f);
    const Bits table2 = characteristic(line);
    const std::string out = captured();
    ASSERT_EQ(cat.text.substr(0, 2), "0 ") << out;
    ASSERT_EQ(fem.text.substr(0, 2), "0 ") << out;
    ASSERT_EQ(table.text.substr(0, 2), "0 ") << out;
    EXPECT_EQ(cat2.text, cat.text);
    EXPECT_EQ(fem2.text, fem.text);
    EXPECT_EQ(table2.text, table.text);
}

}  // namespace
