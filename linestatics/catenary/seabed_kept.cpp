// The solves kept for the run of a line that rests on the seabed more than
// once.
//
// A mooring system's lines come in mirror pairs (at plus and minus an angle
// to a current along the vessel): each line of a pair is in its own plane
// the other's, but for the current across that plane, which is the other's
// negated and enters the loads only squared (CURSEG, the buoys' drag).  The
// shots of both lines then rest the same line on the seabed from the same
// state, and a solve costs hundreds of walks along the line.  A solve is
// kept with all it reads (the line's working data with the current across
// its plane by size, the shot's controls, the node arrays and BOTWRK as the
// shot left them, the start values and the seabed), to the bit, and what it
// leaves is given again for the same.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "linestatics/catenary/catenary.hpp"
#include "linestatics/catenary/seabed.hpp"

namespace linestatics::cat::seabed {

namespace {

// The most the solves kept may hold, in words of four bytes (16 MB; a solve
// of a line of a hundred elements holds about two thousand); beyond, they
// are forgotten.
constexpr std::size_t kMostRestingWords = std::size_t{1} << 22;

// What a solve reads, as words.  (The controls are taken member by member:
// a member added to them is added here too.)
static_assert(sizeof(ShotInt) == 9 * sizeof(int) && sizeof(ShotReal) == 8 * sizeof(float) + sizeof(int),
              "every member of the shot's controls is part of what a kept solve read");
std::vector<std::uint32_t> resting_read(const LineWork& L, const ShotReal& RS, const ShotInt& IS, const SegCtl& C,
                                        NodeView N, std::span<const float> BOTWRK, float XSTART, float ZSTART,
                                        float TSTAR, float ASTAR, float ZSTOP, float ZERLIM, const Seabed& sb,
                                        bool multiple) {
    const auto n1 = static_cast<std::size_t>(L.nnel + 1);
    std::vector<std::uint32_t> w;
    w.reserve(1200 + 6 * n1);
    const auto f = [&](float v) { w.push_back(std::bit_cast<std::uint32_t>(v)); };
    const auto i = [&](int v) { w.push_back(static_cast<std::uint32_t>(v)); };
    const auto fs = [&](std::span<const float> v) {
        for (const float x : v) f(x);
    };
    const auto is = [&](std::span<const int> v) {
        for (const int x : v) i(x);
    };
    i(multiple ? 1 : 0);
    for (const float v : {XSTART, ZSTART, TSTAR, ASTAR, ZSTOP, ZERLIM, sb.alfl, sb.c}) f(v);
    for (const int v : {IS.ihalf, IS.maxint, IS.noint, IS.irefin, IS.icab, IS.nshotz, IS.ibtang, IS.idir, IS.ibtel})
        i(v);
    for (const float v : {RS.alim, RS.zwl, RS.zerlim, RS.atol, RS.alfl, RS.fric, RS.botlen, RS.strlen}) f(v);
    i(RS.strict);
    for (const int v : {C.ihalf, C.maxint, C.noint, C.irefin, C.icab, C.idir, C.floats ? 1 : 0}) i(v);
    for (const float v : {C.alim, C.zwl, C.atol, C.strlen, C.unheld}) f(v);
    // The line's working data.
    for (const int v : {L.nseg, L.neatab, L.nmlseg, L.nnel, L.nbuoy, L.ncur}) i(v);
    f(L.smslin);
    is({L.isegd.data(), L.isegd.size()});
    fs({L.segpr.data(), L.segpr.size()});
    fs({L.slen.data(), L.slen.size()});
    is({L.ieapt.data(), L.ieapt.size()});
    fs({L.eatab.data(), L.eatab.size()});
    is({L.isegl.data(), L.isegl.size()});
    is({L.buoint.data(), L.buoint.size()});
    fs({L.buorea.data(), L.buorea.size()});
    // The current's tables as the look-up reads them, the speed across the
    // line's plane by size (see above).
    fs(L.current_levels());
    fs(L.current_speeds1());
    for (const float v : L.current_speeds2()) f(std::fabs(v));
    // The node arrays and BOTWRK.
    fs({N.x, 3 * n1});
    fs({N.t, n1});
    fs({N.a, n1});
    fs(BOTWRK.first(n1));
    return w;
}

}  // namespace

// solve_resting, given again from the solves kept where one read the same.
int solve_resting_kept(const LineWork& L, ShotReal& RS, ShotInt& IS, SegCtl& C, NodeView N,
                       std::span<float> BOTWRK, float XSTART, float ZSTART, float TSTAR, float& ASTAR, float ZSTOP,
                       float ZERLIM, Seabed& sb, bool multiple) {
    const auto n1 = static_cast<std::size_t>(L.nnel + 1);
    std::vector<std::uint32_t> read =
        resting_read(L, RS, IS, C, N, BOTWRK, XSTART, ZSTART, TSTAR, ASTAR, ZSTOP, ZERLIM, sb, multiple);
    const std::uint64_t h = words_hash(read);
    auto& kept = g_catenary.resting;
    if (const auto f = kept.find(h); f != kept.end()) {
        for (const CatenaryState::RestingSolve& k : f->second) {
            if (k.read != read) continue;
            std::copy(k.x.begin(), k.x.end(), N.x);
            std::copy(k.t.begin(), k.t.end(), N.t);
            std::copy(k.a.begin(), k.a.end(), N.a);
            std::copy(k.bw.begin(), k.bw.end(), BOTWRK.begin());
            if (k.status == 0) {
                RS = k.rs;
                IS = k.is;
                C = k.c;
                ASTAR = k.astar;
                g_catenary.contact.stretches = k.stretches;
                g_catenary.contact.first = k.first;
            }
            return k.status;
        }
    }
    const int status = solve_resting(L, RS, IS, C, N, BOTWRK, XSTART, ZSTART, TSTAR, ASTAR, ZSTOP, ZERLIM, sb,
                                     multiple);
    // (Kept within bounds: a solve forgotten is only made again.)
    const std::size_t words = read.size() + 6 * n1;
    if (g_catenary.resting_words + words > kMostRestingWords) {
        kept.clear();
        g_catenary.resting_words = 0;
    }
    CatenaryState::RestingSolve k;
    k.read = std::move(read);
    k.status = status;
    k.x.assign(N.x, N.x + 3 * n1);
    k.t.assign(N.t, N.t + n1);
    k.a.assign(N.a, N.a + n1);
    k.bw.assign(BOTWRK.begin(), BOTWRK.begin() + static_cast<std::ptrdiff_t>(n1));
    k.rs = RS;
    k.is = IS;
    k.c = C;
    k.astar = ASTAR;
    k.stretches = g_catenary.contact.stretches;
    k.first = g_catenary.contact.first;
    kept[h].push_back(std::move(k));
    g_catenary.resting_words += words;
    ++g_catenary.resting_count;
    return status;
}

}  // namespace linestatics::cat::seabed
