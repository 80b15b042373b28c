// What the files of the solve of a line that rests on the seabed more than
// once share: the seabed at a trial offset, the points and vertices of the
// line, the plan of its landings and the key of a plan, the walk along the
// line for a plan and what it came to, and the solve itself with and
// without the solves kept for the run.  The entry rest_on_seabed and the
// method are in seabed.cpp, the walk in seabed_walk.cpp, the search of the
// landings at each offset of the seabed and the search on the offset in
// seabed_search.cpp, the solves kept for the run in seabed_kept.cpp.
// Internal to the catenary method.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "frame/geom.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "platform/fmath.hpp"

namespace linestatics::cat::seabed {

// A point of the line: its position, tension and the angle of travel (from
// the fairlead towards the anchor).
struct State {
    float x = 0.0f, z = 0.0f, t = 0.0f, a = 0.0f;
};

// The seabed: the straight line of the bottom angle at the offset c along
// its upward normal.  dp is the bottom contact's measure of a direction:
// negative while the line descends towards the seabed, zero parallel to it.
struct Seabed {
    float alfl = 0.0f;
    std::array<float, 2> unorm{};
    float nx = 0.0f, nz = 1.0f;
    float c = 0.0f;
    explicit Seabed(float ALFL) : alfl(frame::ANGPI(ALFL)) {
        ANGUV2(alfl - plat::fm::half_pi_f, unorm);
        nx = std::sin(alfl - plat::fm::half_pi_f);
        nz = std::cos(alfl - plat::fm::half_pi_f);
    }
    float dp(float a) const {
        std::array<float, 2> u{};
        ANGUV2(a, u);
        return DOTPR2(unorm, u);
    }
    float height(float x, float z) const { return nx * x + nz * z - c; }
    bool flat() const { return nx == 0.0f; }
};

// A vertex of a free span: where the line, descending towards the seabed,
// turns parallel to it.  At a buoy node (a clump weight) it is a kink.
struct Vertex {
    int j = 0;        // the segment's position in the line
    float u = 0.0f;   // unstretched distance from the segment's upper end
    int elem = 0;     // the element holding it
    State s{};
    float h = 0.0f;   // height above the seabed
    bool kink = false;
};

// A landing: at the vertex-th vertex after the previous stretch (or the
// fairlead), with the unstretched length g lying on the seabed from there;
// at a clump weight (a kink), g is the seabed's reaction on it (N).
struct Landing {
    int vertex = 1;
    float g = 0.0f;
};

struct Plan {
    float a = 0.0f;  // the fairlead angle
    std::vector<Landing> landings;
};

// The most walks and searches one solution keeps (about a hundred bytes a
// walk and a vertex): beyond, they are forgotten and made again.
inline constexpr std::size_t kMostKept = 100000;

// The measure of a stretch laid from a clump weight past its load (N per
// metre of line on the seabed).
inline constexpr float kPerchScale = 1000.0f;

// What a walk along the line came to.
//
// A walk lays the line by its plan alone: the free spans, the stretches
// and the bottom contact follow the seabed's direction, not its offset.
// The offset enters only the heights above the seabed (of the vertices and
// the line's end) and whether a lifting buoy at the top of a bottom contact
// lies on the seabed.  Those are taken for the offset as it stands
// (at_offset), so that a walk made at one offset serves at any other.
struct Outcome {
    bool valid = false;
    bool laid_buoy = false;   // no configuration: the bottom contact laid a lifting buoy on the seabed
    std::vector<Vertex> all;  // vertices of the free line after the last stretch
    std::vector<Vertex> vtx;  // those above the last touch-down point
    int tp = 0;               // the vertex (1-based in ALL) where the bottom contact touches down, 0 none
    float h_end = 0.0f;       // height of the line's end above the seabed
    float z_end = 0.0f;
    // The walk's own part: whether it came to the line's end, where that
    // lies, its verdict without the offset, and the lifting buoys at the
    // top of a bottom contact that make it none where they lie on the
    // seabed, in the order they are checked.
    enum class Verdict { none, laid, valid };
    bool ended = false;
    float x_end = 0.0f;
    Verdict verdict = Verdict::none;
    std::vector<std::array<float, 2>> tops;

    // The heights and the verdict at the offset of SB.
    void at_offset(const Seabed& sb) {
        if (!ended) return;
        for (Vertex& v : all) v.h = sb.height(v.s.x, v.s.z);
        for (Vertex& v : vtx) v.h = sb.height(v.s.x, v.s.z);
        h_end = sb.height(x_end, z_end);
        valid = verdict == Verdict::valid;
        laid_buoy = verdict == Verdict::laid;
        for (const auto& [x, z] : tops) {
            if (sb.height(x, z) < 1.0e-3f) {
                valid = false;
                laid_buoy = true;
                return;
            }
        }
    }
};

// The trial walks write to no unit: the routines they call report their
// failures, and a trial that fails only tells the search where no
// configuration lies.  (A write to a unit number below 0 is refused by the
// runtime, without output.)
inline constexpr int kNoUnit = -1;

// A plan on a seabed, to the bit: the seabed's offset, the fairlead angle
// and each landing's vertex and measure, with a tag that tells what is kept
// for it.  Plans of more landings than it holds are not kept.
struct PlanKey {
    static constexpr std::size_t kMostLandings = 10;
    std::array<std::uint32_t, 3 + 2 * kMostLandings> words{};
    std::size_t n = 0;
    // The first N landings of PLAN, the last of them without its measure
    // when WAY (the way to it).
    PlanKey(int tag, float c, const Plan& plan, std::size_t landings, bool way = false) {
        words[n++] = static_cast<std::uint32_t>(tag);
        words[n++] = std::bit_cast<std::uint32_t>(c);
        words[n++] = std::bit_cast<std::uint32_t>(plan.a);
        for (std::size_t k = 0; k < landings && k < kMostLandings; ++k) {
            words[n++] = static_cast<std::uint32_t>(plan.landings[k].vertex);
            words[n++] = way && k + 1 == landings ? 0u : std::bit_cast<std::uint32_t>(plan.landings[k].g);
        }
    }
    PlanKey(int tag, float c, const Plan& plan) : PlanKey(tag, c, plan, plan.landings.size()) {}
    bool fits(const Plan& plan) const { return plan.landings.size() <= kMostLandings; }
    bool operator==(const PlanKey& o) const {
        return n == o.n && std::equal(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(n), o.words.begin());
    }
};
// The hash of words (FNV-1a over the words), of the plans and of what a
// kept solve read.
inline std::uint64_t words_hash(std::span<const std::uint32_t> w) {
    std::uint64_t h = 1469598103934665603ull;
    for (const std::uint32_t x : w) h = (h ^ x) * 1099511628211ull;
    return h;
}
struct PlanKeyHash {
    std::size_t operator()(const PlanKey& k) const {
        return static_cast<std::size_t>(words_hash(std::span<const std::uint32_t>(k.words.data(), k.n)));
    }
};

// One walk along the line from the fairlead for a plan: free spans,
// stretches on the seabed, and the bottom contact at the anchor's side.
struct Walk {
    Walk(const LineWork& L_, const SegCtl& C_, NodeView N_, std::span<float> BOTWRK_, const ShotInt& IS_,
         const ShotReal& RS_, float x, float z, float t, const Seabed& sb_)
        : L(L_), C(C_), N(N_), BOTWRK(BOTWRK_), IS(IS_), RS(RS_), xstart(x), zstart(z), tstart(t), sb(sb_) {}
    const LineWork& L;
    SegCtl C;
    NodeView N;
    std::span<float> BOTWRK;
    const ShotInt& IS;
    const ShotReal& RS;
    float xstart = 0.0f, zstart = 0.0f, tstart = 0.0f;
    int IUNIT = kNoUnit;
    const Seabed& sb;
    // Results of the last walk.  The stretched length of the line is
    // computed only where it is WANTED: the trial walks of the searches ask
    // only where the line lands, and the bottom contact's part of the length
    // costs nearly as much as the rest of a walk.
    StretchedLength length = StretchedLength::not_wanted;
    float strlen = 0.0f, midlen = 0.0f, botlen = 0.0f;
    int ibtel = 0;
    // The walk's working values.
    int ord = 0, want = 0;       // vertices met since the last stretch; the one to land on (0 none)
    std::vector<Vertex> vtx;     // vertices met since the last stretch
    int liftoff_node = 0;        // the first node below the last stretch (0 none)
    struct Landed {
        int jpos = 0;
        float u = 0.0f;
        bool clump = false;
    };
    std::vector<Landed> landed;                 // where each landing came: segment position, distance
    int free_top = 0;                           // the highest whole segment of the last free line
    LineWork below;                             // the line below the last stretch, for the bottom contact

    // The steps of a walk, each described where it is defined
    // (seabed_walk.cpp).
    bool segment(int jpos, SegData& S) const;
    mutable std::vector<std::optional<SegData>> segs;  // the segments read, by position
    static float node_u(const SegData& S, int k);
    State node(int k) const;
    void set_node(int k, const State& s) const;
    static float stretched(const SegData& S, std::span<const float> eas, float len, float ta, float tb);
    bool part(const SegData& S, std::span<const float> eas, const State& s, float len, State& out) const;
    bool tangent(const SegData& S, std::span<const float> eas, const State& p, float len, float dlo, float dhi,
                 State& v, float& s) const;
    // What a piece of free line came to (free_from): the segment's lower
    // end reached, a landing on a vertex, a clump weight perched on, none.
    enum class Piece { done, landed, perched, failed };
    Piece free_from(int jpos, float& u, State& s, bool leaving);

    // The inner nodes of a segment hanging freely in the closed form, put
    // off.  A trial walk reads of them only whether the line turns parallel
    // to the seabed between them, which the segment's ends tell where they
    // lie clearly on the same side (clear_of_seabed); the bottom contact
    // places those of the segment it touches down in itself (as after a free
    // shot).  They are placed where the solve ends (settle), each from what
    // its segment's placement would have read (a Debt), where no later
    // write took the node: such a node's tension holds the debt's number
    // (the first inner node its angle, its tension the closed form's mark),
    // so that a node taken with a walk kept (Reached) keeps its debt.
    struct Debt {
        float w = 0.0f, slgth = 0.0f;
        int iea = 0, nsel = 0, iel1 = 0;
        std::span<const float> eas;
        State top{};
    };
    std::vector<Debt> debts;
    bool clear_of_seabed(float a_start, float a_first, float a_end) const;
    // The one place a segment turns parallel to the seabed (crossing_of):
    // the last node above it (P, its place ABOVE) and the first node below
    // (its place K, its measure DQ).
    struct Crossing {
        State p{};
        int above = 0, k = 0;
        float dq = 0.0f;
    };
    std::optional<Crossing> crossing_of(const SegData& P, float w, std::span<const float> eas, float a_start,
                                        float a_end) const;
    bool owe(const SegData& P, float w, std::span<const float> eas);
    void settle();
    // The parts of free_from, each described where it is defined (inline:
    // defined and called in seabed_walk.cpp alone, for every segment of
    // every walk).  What placing a segment's nodes below its first whole
    // node left the walk (place_below): the angle at the lower end, whether
    // the inner nodes were put off (skipped) and the one place between them
    // where the line turns parallel to the seabed, or the inner nodes to be
    // placed one at a time as the walk meets them (ahead).
    struct Placed {
        float aout = 0.0f;
        bool skipped = false;
        std::optional<Crossing> crossing;
        std::optional<ConsegFrom> ahead;
    };
    inline bool first_whole_node(const SegData& S, std::span<const float> eas, float u, const State& s,
                                 int& k0) const;
    inline bool place_below(const SegData& S, std::span<const float> eas, int k0, const State& s, Placed& b);
    inline bool closed_form(const SegData& S, const SegData& P, NodeView pv, std::span<const float> eas, int k0,
                            const State& s, Placed& b);
    inline Piece stiff_end(const SegData& S, float aout, float& u, State& s);
    inline bool vertex_between(int jpos, const SegData& S, std::span<const float> eas, const State& p, float up,
                               float uq, float dq, int elem, Vertex& v, float& sv) const;
    inline bool meet(const Vertex& v);
    inline Piece down_to_end(int jpos, const SegData& S, std::span<const float> eas, int k0, const Placed& b,
                             bool leaving, float& u, State& s, bool& descends);
    inline Piece at_crossing(int jpos, const SegData& S, std::span<const float> eas, const Crossing& c, float& u,
                             State& s);
    inline Piece lower_end(int jpos, const SegData& S, float aout, bool descends, float& u, State& s);
    float clump_span(const SegData& S, float fb) const;
    bool lay(int& jpos, float& u, float g, State& s);
    bool left_stretch(int& jpos, float& u);

    // Where a walk reached the vertex of a landing (or the clump) it lands
    // on, before it lays its stretch: what the walk had made up to there
    // (its nodes from the lower end of the segment it reached up to the
    // fairlead) and where it stood.  The walk up to a landing depends on
    // nothing but the seabed's offset, the fairlead angle and the landings
    // before it; the searches walk the same way down to a landing for each
    // trial of its stretch, and each walk after such a trial starts there.
    struct Reached {
        Piece piece = Piece::done;
        int jpos = 0;
        float u = 0.0f;
        State s{};
        float strlen = 0.0f, midlen = 0.0f;
        int ord = 0;
        std::vector<Vertex> vtx;
        std::vector<Landed> landed;
        int liftoff_node = 0, free_top = 0;
        int node = 0;  // the first node kept
        std::vector<float> x, t, a;
    };
    std::unordered_map<PlanKey, Reached, PlanKeyHash> reached;
    PlanKey reached_key(const Plan& plan, std::size_t j) const;
    void keep_reached(const Plan& plan, std::size_t j, Piece p, int jpos, float u, const State& s);
    // The line after the plan, as far as the seabed's offset does not enter
    // it (lay_line), with the walk's verdict on it (verdict); at the
    // seabed's offset as it stands (run).
    Outcome lay_line(const Plan& plan);
    Outcome::Verdict verdict(Outcome& o) const;
    Outcome run(const Plan& plan);
};

// The configuration at the fairlead tension TSTAR that rests on the seabed
// wherever it would pass below it, from the fairlead angle ASTAR and the
// seabed SB (its offset a start value): 0 and the node arrays, or -12.
// MULTIPLE: only a configuration resting on the seabed more than once counts.
int solve_resting(const LineWork& L, ShotReal& RS, ShotInt& IS, SegCtl& C, NodeView N, std::span<float> BOTWRK,
                  float XSTART, float ZSTART, float TSTAR, float& ASTAR, float ZSTOP, float ZERLIM, Seabed& sb,
                  bool multiple);

// solve_resting, given again from the solves kept where one read the same.
int solve_resting_kept(const LineWork& L, ShotReal& RS, ShotInt& IS, SegCtl& C, NodeView N,
                       std::span<float> BOTWRK, float XSTART, float ZSTART, float TSTAR, float& ASTAR, float ZSTOP,
                       float ZERLIM, Seabed& sb, bool multiple);

// The first vertex above the last touch-down point that lies below the
// seabed (1-based), 0 none.
int first_below(const Outcome& o);

}  // namespace linestatics::cat::seabed
