// A clump weight at the touch-down point of a chain-wire-chain line in the
// element method's line dynamics, against an independent lumped-mass model of
// the same line (lumped_line.hpp) standing on its own statics
// (clump_line.hpp: closed-form elastic catenaries, the clump a point weight
// that the seabed bears or not).
//
// The line: chain 300 m, a 60 kN clump (7 t, unit added-mass coefficients),
// wire 745 m, chain 100 m, in 350 m of water from a fairlead 15 m deep,
// friction 1; the clump lies at the touch-down point at about 680 kN.  Its
// static shape for the element model comes from the line statics by either
// table method (the catenary, the cable finite elements) at the span, flat
// and on a seabed rising 1 degree.
//
// Near that tension the clump lifts off the seabed by centimetres: hanging,
// it swings with the line; resting, the seabed holds it, and the fairlead's
// dynamic tension differs by a tenth.  The two statics agree on the state
// but not on the height to a few centimetres (the finite elements rest the
// line on seabed springs that it sinks into), so a contact decided by a
// distance of the order of the line's radius takes the clump as resting by
// one table and hanging by the other; the element model now takes the state
// the statics' seabed gives the clump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "clump_line.hpp"
#include "fdlines/fdlines.hpp"
#include "line_fixture.hpp"
#include "linestatics/cablefe/cablefe.hpp"
#include "linestatics/fairgl.hpp"
#include "lumped_line.hpp"
#include "sea_states.hpp"
#include "model/syssta.hpp"
#include "platform/fio.hpp"
#include "tests/support/test_support.hpp"

namespace {

constexpr double kDeg = lumped::kPi / 180.0;
constexpr float kDepth = 350.0f, kFairlead = 15.0f, kClump = 60000.0f, kClumpMass = 7000.0f;

struct SegData {
    float len, dia, emod, emfact, uwiw, watfac, cdn, cdl;
    int nel;
};
const SegData kChain1{300.0f, 0.1f, 5.41e10f, 2.0f, 1700.0f, 0.87f, 2.0f, 0.5f, 30};
const SegData kWire{745.0f, 0.09f, 1.2e11f, 1.0f, 350.0f, 0.8f, 1.2f, 0.0f, 75};
const SegData kChain2{100.0f, 0.1f, 5.41e10f, 2.0f, 1700.0f, 0.87f, 2.0f, 0.5f, 10};
const SegData kSegs[3] = {kChain1, kWire, kChain2};

/// The clump's buoy record: a constant net force of -60 kN over the depths,
/// no drag, its mass and unit added-mass coefficients.
std::vector<float> clump_record() {
    return {0.0f, 1000.0f, -kClump, -kClump, 0.0f, 0.0f, kClumpMass, 1.0f, 1.0f};
}

/// The line as the statics take it, by the catenary method (LINPTY 2) or the
/// cable finite elements (3), on the seabed at DEGREES.
linestatics::LineDefinition definition(int linpty, double degrees) {
    linestatics::LineDefinition d;
    d.il = d.ic = 1;
    d.linpty = linpty;
    d.npocha = 20;
    d.npoint = 20;
    d.nvl = 1;
    d.nseg = 3;
    d.iseg1 = 1;
    d.ibotco = 1;
    d.anbot = static_cast<float>(degrees * kDeg);
    d.tpx3 = kFairlead;
    d.x3ganc = kDepth;
    d.tmax = 4.0e6f;
    d.fric = 1.0f;
    for (const SegData& g : kSegs) {
        linestatics::SegmentDefinition s;
        s.nel = g.nel;
        s.nea = 1;
        s.istrain = 2;
        s.sleng = g.len;
        s.dia = g.dia;
        s.emod = g.emod;
        s.emfact = g.emfact;
        s.uwiw = g.uwiw;
        s.watfac = g.watfac;
        s.cdn = g.cdn;
        s.cdl = g.cdl;
        s.brkstr = 8.0e6f;
        d.segments.push_back(s);
    }
    d.segments[1].ibuoy = 1;
    d.nbuoy = 1;
    d.buoys[0].nfz = 2;
    d.buoys[0].ibdty = 1;
    const std::vector<float> r = clump_record();
    std::copy(r.begin(), r.end(), d.buoys[0].rea.begin());
    return d;
}

/// The line's static shape at the span X by its table method, as the element
/// method's tension routine hands it over (nodes from the anchor: x, 0,
/// depth), with the statics' status.
struct Profile {
    fdtest::Line line;
    int ierr = 0;
    double clump_height = 0.0;  ///< above the seabed under it, m
};

Profile profile(int linpty, double degrees, float x) {
    const linestatics::LineDefinition d = definition(linpty, degrees);
    int nel = 0;
    for (const SegData& g : kSegs) nel += g.nel;
    const int nnode = nel + 1;
    plat::Array2<float> xn(3, nnode);
    plat::Array1<float> tn(nnode), an(nnode), fourth(nnode);
    float xl = x, ttop = 0, th = 0, ty = 0, tv = 0, su = 0, bl = 0, tlo = 0, atop = 0;
    int ibtel = 0;
    Profile p;
    if (linpty == 3) linestatics::LICON2_reset();
    testing::internal::CaptureStdout();
    linestatics::LICONF({.line = d, .ibcond = 2, .depth2 = kFairlead, .ielmod = 0, .xnode = xn, .tnode = tn,
                         .anode = an, .fourth = fourth, .xhor = xl, .ttop = ttop, .thtop = th, .ty = ty, .tvtop = tv,
                         .suslen = su, .botlen = bl, .tlow = tlo, .iopt = 0, .atop = atop, .ibtel = ibtel,
                         .iunit = 6, .ierr = p.ierr});
    (void)plat::fio::flush(6);
    testing::internal::GetCapturedStdout();
    fdtest::Line& l = p.line;
    for (const SegData& g : kSegs)
        l.segs.push_back(fdtest::Seg{g.len, g.dia, g.emod * g.emfact, g.uwiw, g.watfac, g.cdn, g.cdl, g.nel});
    for (int n = 1; n <= nnode; ++n) {
        l.shape.insert(l.shape.end(), {x - xn(1, n), 0.0f, xn(3, n)});
        l.tensions.push_back(tn(n));
    }
    l.xanc = 0.0f;
    l.danc = kDepth;
    l.xfair = x;
    l.dfair = kFairlead;
    l.watdep = kDepth;
    l.ibotco = 1;
    l.linpty = linpty;
    l.anbot = static_cast<float>(degrees * kDeg);
    l.buoy_seg = 2;
    l.buoy = clump_record();
    l.buoy_nfz = 2;
    const int c = kChain1.nel + 1;  // the clump's node
    const double cx = l.shape[3 * (c - 1)], cz = kDepth - l.shape[3 * (c - 1) + 2];
    p.clump_height = (cz - cx * std::tan(degrees * kDeg)) * std::cos(degrees * kDeg);
    return p;
}

/// The independent statics of the line at the span X, flat or at DEGREES.
clumpline::Statics independent_statics(double degrees, double x, bool& ok) {
    clumpline::Line l;
    for (const SegData& g : kSegs)
        l.pieces.push_back({g.len, g.uwiw, static_cast<double>(g.emod) * g.emfact * lumped::kPi / 4.0 * g.dia * g.dia,
                            g.nel});
    l.clump = kClump;
    l.slope = degrees * kDeg;
    l.mu = 1.0;
    clumpline::Statics s(l);
    ok = s.solve(x, kDepth - kFairlead);
    return s;
}

/// The lumped-mass model of the independent statics S; RESTING_CLUMP
/// overrides whether the seabed bears the clump (-1: as the statics say).
lumped::Input independent_line(const clumpline::Statics& s, int resting_clump = -1) {
    const clumpline::Statics::Nodes n = s.nodes();
    lumped::Input in;
    for (const clumpline::Point& p : n.x) in.x.push_back({p.x, 0.0, p.z});
    in.tension = n.tension;
    for (std::size_t e = 0; e < n.piece.size(); ++e) {
        const SegData& g = kSegs[n.piece[e]];
        in.section.push_back({g.dia, static_cast<double>(g.emod) * g.emfact * lumped::kPi / 4.0 * g.dia * g.dia, g.uwiw,
                              g.watfac, g.cdn, g.cdl});
    }
    in.point_mass.assign(n.x.size(), 0.0);
    in.point_added.assign(n.x.size(), lumped::Vec3{});
    in.point_mass[n.clump] = kClumpMass;
    in.point_added[n.clump] = {kClumpMass, kClumpMass, kClumpMass};
    // A node of the line rests on the seabed as the element model's seabed
    // has it: less than the radius of the first segment and the radius of
    // its element's displaced area above it; the clump as the statics say:
    // while the seabed bears it.
    in.resting.assign(n.x.size(), false);
    const double tn = std::tan(s.line().slope);
    for (std::size_t k = 1; k < n.x.size(); ++k) {
        const SegData& g = kSegs[n.piece[k - 1]];
        const double mass = g.uwiw / (g.watfac * lumped::kG), area = (mass - g.uwiw / lumped::kG) / lumped::kRho;
        const double contact = kChain1.dia / 2.0 + std::sqrt(4.0 * area / lumped::kPi) / 2.0;
        in.resting[k] = n.x[k].z - n.x[k].x * tn < contact;
    }
    in.resting[n.clump] = resting_clump >= 0 ? resting_clump == 1 : s.resting();
    in.kv = kChain1.uwiw / (kChain1.dia / 2.0);
    return in;
}

// ---------------------------------------------------------------------------
// The element method's run and the sea states.

using fdtest::fairlead_motion;
using fdtest::narrow_sea;
using fdtest::Sea;

/// The standard deviation of the element method's dynamic tension at the
/// fairlead for line L moved in component K in SEA.
double element_method_sd(fdtest::Line l, const Sea& sea, int k) {
    const std::string file = (testsupport::fresh_test_dir(TEST_SCRATCH_DIR) / "fd.txt").string();
    constexpr int unit = 46;
    EXPECT_EQ(plat::fio::open({.unit = unit, .file = file, .status = "REPLACE"}), 0);
    l.freq = sea.freq;
    fdlines::FdModel m;
    EXPECT_EQ(fdtest::build(l, m, unit), 0);
    std::vector<double> om = sea.om, s(2 * sea.s.size(), 0.0);
    std::copy(sea.s.begin(), sea.s.end(), s.begin());
    std::vector<float> sd(static_cast<std::size_t>(m.nnod()), -1.0f), sig = sd, xmax = sd, tz = sd;
    const int ierr = fdlines::FD_DVK(m, fairlead_motion(k), om, s, 0.3f, sd, sig, xmax, tz, 10800.0f, unit);
    (void)plat::fio::close(unit);
    EXPECT_EQ(ierr, 0) << testsupport::read_file(file);
    return sd.back();
}

class ClumpAtTouchDown : public ::testing::Test {
protected:
    void SetUp() override {
        model::SYSSTA = model::SysstaArea{};
        model::SYSSTA(model::SS_WF_RAYLEIGH) = 1;
        model::SYSSTA(model::SS_MAXKIND) = 0;
    }
};

// The fairlead's dynamic tension of the element method, from the static
// shape of either table method, against the independent model in the state
// its own statics give the clump, in narrow-banded seas peaked at 8 and 12 s
// with the fairlead moved along the line and in heave.  Flat: the clump just
// resting (the seabed bearing 2.8 kN of its 60: the cable elements' clump then
// lies 3.7 cm deep in their seabed springs), and hanging 1.6, 8, 17 and 37 cm
// above the seabed (the first two within the radius a node of the line may
// lie above it and rest; at 1.6 cm the cable elements' clump still lies 1.6 cm
// deep in its spring); rising 1 degree: resting, the seabed bearing 23 and
// 12 kN.  The element model's consistent masses against the lumped ones
// agree within 0.2 % on the catenary's shape and 0.7 % on the cable
// elements'; 1.5 % leaves room, and in each case the clump's state changes
// the tension by more than 3 % (up to 12 %) in one of these seas at least: a
// clump held where it hangs (12 % too high before, on both shapes at 8 cm and
// on the cable elements' at 1.6 and 17 cm), or let go where it rests, does
// not pass.
TEST_F(ClumpAtTouchDown, BothTableMethodsGiveTheIndependentModelsTension) {
    const double beta = fdlines::FdSolReal{}.beta;
    constexpr double kTol = 0.015;
    struct Case {
        double degrees;  ///< the seabed's angle
        float span;      ///< fairlead to anchor, m
        bool resting;    ///< the clump's state by the independent statics
    };
    const Case cases[] = {{0.0, 1063.2f, true},  {0.0, 1064.2f, false}, {0.0, 1065.0f, false}, {0.0, 1065.6f, false},
                          {0.0, 1066.5f, false}, {1.0, 1064.0f, true},  {1.0, 1065.6f, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "seabed at " << k.degrees << " degrees, span " << k.span << " m");
        bool ok = false;
        const clumpline::Statics ind = independent_statics(k.degrees, k.span, ok);
        ASSERT_TRUE(ok);
        ASSERT_EQ(ind.resting(), k.resting) << "clump " << ind.clump_height() << " m, reaction " << ind.reaction();
        if (k.resting) EXPECT_GT(ind.reaction(), 2000.0);
        else EXPECT_GT(ind.clump_height(), 0.01);
        const Profile cat = profile(2, k.degrees, k.span), fem = profile(3, k.degrees, k.span);
        ASSERT_EQ(cat.ierr, 0);
        ASSERT_EQ(fem.ierr, 0);
        // The statics: the catenary's tension and clump within a centimetre
        // of the independent ones, the cable elements' tension within 0.5 %
        // (their clump lies some centimetres lower, in their seabed springs).
        EXPECT_NEAR(cat.line.tensions.back() / ind.tension(), 1.0, 2e-3);
        EXPECT_NEAR(fem.line.tensions.back() / ind.tension(), 1.0, 5e-3);
        EXPECT_NEAR(cat.clump_height, ind.clump_height(), 0.01);
        lumped::LumpedLine as_is(independent_line(ind)), other(independent_line(ind, k.resting ? 0 : 1));
        double state_effect = 0.0;
        for (const double tp : {8.0, 12.0})
            for (const int comp : {1, 3}) {
                SCOPED_TRACE(testing::Message() << "Tp " << tp << " s, " << (comp == 1 ? "surge" : "heave"));
                const Sea sea = narrow_sea(tp);
                const lumped::Vec3 motion = comp == 1 ? lumped::Vec3{1.0, 0.0, 0.0} : lumped::Vec3{0.0, 0.0, 1.0};
                const double want = as_is.tension_sd(motion, sea.om, sea.s, beta).fairlead;
                const double wrong = other.tension_sd(motion, sea.om, sea.s, beta).fairlead;
                state_effect = std::max(state_effect, std::abs(wrong / want - 1.0));
                EXPECT_NEAR(element_method_sd(cat.line, sea, comp) / want, 1.0, kTol) << "catenary table, " << want;
                EXPECT_NEAR(element_method_sd(fem.line, sea, comp) / want, 1.0, kTol) << "element table, " << want;
            }
        EXPECT_GT(state_effect, 2.0 * kTol);
    }
}

// The seabed springs at the clump's node: none while the clump hangs 8 cm
// above the seabed (less than a node of the line may lie above it and rest),
// those of both its elements while it rests (half of each element's length,
// the vertical spring of the anchor's segment); the node of the line below
// it, at the touch-down point, rests in either case.
TEST_F(ClumpAtTouchDown, TheSeabedHoldsTheClumpOnlyWhileItRests) {
    struct Case {
        double degrees;
        float span;
        bool resting;
    };
    for (const Case& k : {Case{0.0, 1065.0f, false}, Case{1.0, 1064.0f, true}}) {
        SCOPED_TRACE(testing::Message() << "seabed at " << k.degrees << " degrees, span " << k.span << " m");
        for (const int linpty : {2, 3}) {
            const Profile p = profile(linpty, k.degrees, k.span);
            ASSERT_EQ(p.ierr, 0);
            fdtest::Line off = p.line;
            off.ibotco = 0;
            fdlines::FdModel with, without;
            ASSERT_EQ(fdtest::build(p.line, with), 0);
            ASSERT_EQ(fdtest::build(off, without), 0);
            auto added = [&](int node) {
                const int q = with.MSKY(with.MDOFEQ(3 * (node - 1) + 3));
                return with.sysk(q) - without.sysk(q);
            };
            auto length = [&](int a, int b) {
                double l2 = 0.0;
                for (int i = 1; i <= 3; ++i) l2 += std::pow(with.xnod(i, b) - with.xnod(i, a), 2);
                return std::sqrt(l2);
            };
            const int c = kChain1.nel + 1;
            const double kv = kChain1.uwiw / (kChain1.dia / 2.0f);
            const double both = kv * (length(c - 1, c) + length(c, c + 1)) / 2.0;
            EXPECT_NEAR(added(c), k.resting ? both : 0.0, 1e-5 * both) << "table method " << linpty;
            EXPECT_NEAR(added(c - 1), kv * (length(c - 2, c - 1) + length(c - 1, c)) / 2.0, 1e-5 * both)
                << "table method " << linpty;
        }
    }
}

}  // namespace
