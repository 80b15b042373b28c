// LICON1 on a few hundred varied lines (one to three segments, buoys and clump
// weights, force-strain tables, current, both boundary conditions, slack to
// taut, one or many elements per segment) against a recorded file of every
// output bit for bit: a guard that work on the solver's speed changes no
// result.  The file was recorded by the solver before that work.  Every output float is kept as its bit pattern; the node arrays as a
// 64-bit FNV-1a hash of their bits.
//
// To record the file afresh (only when a result is meant to change):
//   DORVAK_LICON1_GOLDEN_WRITE=1 ./linestatics_tests --gtest_filter='CatenaryGolden*'
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "platform/fio.hpp"

using namespace linestatics;
using lstest::Seg;

namespace {

const std::string kGolden = std::string(TEST_SOURCE_DIR) + "/data/licon1_golden.txt";

// A small linear congruential generator: the same cases on every platform.
struct Lcg {
    std::uint64_t s;
    std::uint32_t next() {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(s >> 33);
    }
    float uni(float a, float b) { return a + (b - a) * static_cast<float>(next() % 100000u) / 100000.0f; }
    int pick(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
};

struct Hash {
    std::uint64_t h = 1469598103934665603ULL;
    void add(float f) {
        std::uint32_t b = std::bit_cast<std::uint32_t>(f);
        for (int k = 0; k < 4; ++k, b >>= 8) {
            h ^= b & 0xffu;
            h *= 1099511628211ULL;
        }
    }
};

std::string hex(float f) {
    std::ostringstream o;
    o << std::hex << std::bit_cast<std::uint32_t>(f);
    return o.str();
}

// One case: the line is built from the generator, solved, and its outputs
// written as one text line.
std::string run_case(int icase) {
    Lcg g{static_cast<std::uint64_t>(icase) * 7919u + 17u};
    lstest::clear_model();
    const int nseg = 1 + g.pick(3);
    std::vector<Seg> segs(static_cast<std::size_t>(nseg));
    float total = 0.0f;
    int nbuoy = 0;
    for (int k = 0; k < nseg; ++k) {
        Seg& s = segs[static_cast<std::size_t>(k)];
        const bool chain = g.pick(2) == 0;
        s.length = g.uni(50.0f, 700.0f);
        s.dia = chain ? g.uni(0.05f, 0.12f) : g.uni(0.04f, 0.1f);
        s.uwiw = chain ? g.uni(500.0f, 2500.0f) : g.uni(50.0f, 500.0f);
        s.ea = g.pick(5) == 0 ? 7.51e12f : g.uni(2.0e8f, 1.5e9f);
        s.watfac = g.uni(0.75f, 0.9f);
        s.cdn = g.uni(0.0f, 2.5f);
        s.cdl = g.uni(0.0f, 1.0f);
        s.nel = 1 + g.pick(12);
        if (g.pick(6) == 0) {
            // A force-strain table (stresses in N/m2 over the nominal area).
            const float area = 0.7853982f * s.dia * s.dia;
            const float e = s.ea;
            s.stresses = {0.0f, 0.3e6f / area, 1.5e6f / area, 6.0e6f / area};
            s.strains = {0.0f, 0.3e6f / e * 1.4f, 1.5e6f / e * 1.1f, 6.0e6f / e};
        }
        if (k < nseg - 1 && g.pick(3) == 0) {
            ++nbuoy;
            s.ibuoy = nbuoy;
            const float f = g.pick(2) == 0 ? g.uni(2.0e4f, 3.0e5f) : -g.uni(2.0e4f, 3.0e5f);
            lstest::define_buoy(nbuoy, {0.0f, 100.0f, 1000.0f}, {0.3f * f, f, f});
        }
        total += s.length;
    }
    const float depth = g.uni(0.15f, 0.7f) * total;
    const int ibotco = g.pick(4) == 0 ? 0 : 1;
    const float fric = g.pick(2) == 0 ? 0.0f : g.uni(0.2f, 1.2f);
    lstest::define_characteristic(1, 1, segs, ibotco, fric);
    lstest::define_line(1, 1);

    int ncur = 0;
    std::vector<float> zc, v1, v2;
    const int cur = g.pick(4);
    if (cur == 1) {
        ncur = 1;
        zc = {0.0f};
        v1 = {g.uni(-1.5f, 1.5f)};
        v2 = {g.uni(-1.0f, 1.0f)};
    } else if (cur == 2) {
        ncur = 3;
        zc = {0.0f, 0.5f * depth, 1.2f * depth};
        v1 = {g.uni(-1.5f, 1.5f), g.uni(-1.0f, 1.0f), 0.1f};
        v2 = {g.uni(-1.0f, 1.0f), g.uni(-0.5f, 0.5f), 0.0f};
    }
    const int ibcond = g.pick(3) == 0 ? 1 : 2;
    const int ielmod = g.pick(3) == 0 ? 1 : 0;
    const float reach = std::sqrt(std::max(total * total - depth * depth, 1.0f));
    float xhor = g.uni(0.3f, 1.02f) * reach;
    float ttop = ibcond == 1 ? g.uni(0.5f, 6.0f) * 1.0e5f * static_cast<float>(nseg) : 0.0f;
    float atop = ibcond == 1 ? g.uni(0.05f, 1.4f) : 0.0f;
    const int idefa = ibcond == 1 ? 1 : 0;

    int nnel = 0;
    for (const Seg& s : segs) nnel += ielmod == 1 ? 1 : s.nel;
    const int n1 = nnel + 1;
    plat::Array2<float> xn(3, n1);
    plat::Array1<float> tn(n1), an(n1), bw(n1);
    float th = 0, tv = 0, su = 0, bl = 0, tl = 0;
    int ib = 0, ierr = 0;
    const LineDefinition line = lstest::line_at(1, depth, ncur, zc, v1, v2);
    LICON1({.line = line, .ibcond = ibcond, .depth2 = 0.0f, .ielmod = ielmod, .xnode = xn, .tnode = tn, .anode = an,
            .botwrk = bw, .xhor = xhor, .ttop = ttop, .thtop = th, .tvtop = tv, .suslen = su, .botlen = bl, .tlow = tl,
            .idefa = idefa, .atop = atop, .ibtel = ib, .iunit = 77, .ierr = ierr});
    Hash h;
    for (int i = 1; i <= n1; ++i) {
        h.add(xn(1, i)), h.add(xn(2, i)), h.add(xn(3, i));
        h.add(tn(i)), h.add(an(i)), h.add(bw(i));
    }
    std::ostringstream o;
    o << icase << ' ' << ierr << ' ' << ib;
    for (float f : {xhor, ttop, th, tv, su, bl, tl, atop}) o << ' ' << hex(f);
    // A failed solution leaves in the node arrays what its last shot left
    // there, which no caller reads (and which differs between optimised and
    // unoptimised builds): only a solution's nodes are compared.
    if (ierr >= 0) o << ' ' << std::hex << h.h;
    else o << " -";
    return o.str();
}

constexpr int kCases = 400;

TEST(CatenaryGolden, EveryOutputMatchesTheRecordedBits) {
    ASSERT_EQ(plat::fio::open({.unit = 77, .file = "/dev/null", .status = "OLD"}), 0);
    std::vector<std::string> now;
    int solved = 0;
    for (int c = 1; c <= kCases; ++c) {
        now.push_back(run_case(c));
        if (now.back().find(" 0 ") == now.back().find(' ')) ++solved;
    }
    (void)plat::fio::close(77);
    if (std::getenv("DORVAK_LICON1_GOLDEN_WRITE") != nullptr) {
        std::ofstream out(kGolden);
        for (const auto& l : now) out << l << '\n';
        GTEST_SKIP() << "recorded " << kGolden;
    }
    // The cases must exercise the solver, not only its refusals.
    EXPECT_GT(solved, kCases / 2);
    std::ifstream in(kGolden);
    ASSERT_TRUE(in) << kGolden;
    std::vector<std::string> rec;
    for (std::string l; std::getline(in, l);) rec.push_back(l);
    ASSERT_EQ(rec.size(), now.size());
    int bad = 0;
    for (std::size_t k = 0; k < now.size(); ++k) {
        if (rec[k] != now[k] && ++bad <= 10) ADD_FAILURE() << "recorded: " << rec[k] << "\n     now: " << now[k];
    }
    EXPECT_EQ(bad, 0);
}

}  // namespace
