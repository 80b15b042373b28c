// Allocation of the DP controller force to the ATA/DP thrusters within their
// capacities, and its installation as the thruster force's allocation.
#include "positioning/thrall.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "platform/fio.hpp"
#include "model/run.hpp"

namespace positioning {

namespace {

// Shares a required surge force, sway force and yaw moment among the thrusters whose control flag
// is 2 and reports the force they then produce. The entry point compares the present thruster data
// with the key kept in THRALC and drops the kept set-up when they differ. THRALL then has OPTFOR
// distribute the force without regard to capacity. If a thruster is overloaded, it either clips
// the thrusts one by one or lets Scaler find how far surge, sway and yaw must be cut. The produced
// force is summed last, from the final thrusts.
inline std::size_t ix(int i) { return static_cast<std::size_t>(i - 1); }

// The interval of scales (within 0 to 1) of one search for a given yaw scale MU.
struct Interval {
    bool feasible = false;
    float hi = 1.0e30f;
};

// The part whose scale is sought while the yaw part is held at a trial mu. SURGE keeps sway in
// full, SWAY keeps surge in full, and HORIZONTAL scales both by one factor.
enum class Search { SURGE, SWAY, HORIZONTAL };

// Views the three force contributions as two consecutive entries per thruster, so thruster 3 uses
// entries 4 and 5. Only spans are held, so the arrays must outlive the object.
class Scaler {
public:
    Scaler(std::span<const float> p1, std::span<const float> p2, std::span<const float> p3, int nt,
           std::span<const float> ftmax, std::span<const int> ithrty, std::span<const int> ithrdp)
        : p1_(p1), p2_(p2), p3_(p3), nt_(nt), ftmax_(ftmax), ithrty_(ithrty), ithrdp_(ithrdp) {}

    // The bisection on the yaw scale: the last mu and the upper end of its
    // interval of scales within 0 to 1.
    void search(Search s, float& mu_out, float& hi_out) const {
        // A full yaw scale that fits ends the search at once. Otherwise each rejected trial steps
        // down and each accepted one steps up by a halved step: with a limit of 0.6 the trials run
        // 1, 0.5, 0.75, 0.625, 0.5625. After 14 halvings the step is 2^-14, about 0.00006.
        float mu = 1.0f, h = 1.0f;
        int count = 0;
        bool reduced = false;
        for (;;) {
            const Interval iv = evaluate(s, mu);
            hi_out = iv.hi;
            if (iv.feasible) {
                if (!reduced || count >= 14) break;
                h *= 0.5f;
                ++count;
                mu += h;
            } else {
                if (count >= 14) break;
                h *= 0.5f;
                ++count;
                mu -= h;
                reduced = true;
            }
        }
        mu_out = mu;
    }

private:
    // Each DP thruster carries s a + d, with a the part being scaled and d the rest. The scales s
    // that keep it within capacity c form an interval, and the intersection over the thrusters is
    // the result.
    Interval evaluate(Search s, float mu) const {
        float lo = -1.0e30f, hi = 1.0e30f;
        bool unmet = false;
        for (int i = 1; i <= nt_; ++i) {
            if (ithrdp_[ix(i)] != 2) continue;
            const float c = std::fabs(ftmax_[ix(i)]);
            std::array<float, 2> a{}, d{};
            for (int k = 0; k < 2; ++k) {
                const std::size_t r = ix(2 * i - 1) + static_cast<std::size_t>(k);
                switch (s) {
                    case Search::SURGE: a[k] = p1_[r], d[k] = p2_[r] + mu * p3_[r]; break;
                    case Search::SWAY: a[k] = p2_[r], d[k] = p1_[r] + mu * p3_[r]; break;
                    case Search::HORIZONTAL: a[k] = p1_[r] + p2_[r], d[k] = mu * p3_[r]; break;
                }
            }
            if (ithrty_[ix(i)] != 1) {
                float a1 = a[0];
                // Keeps the division finite for a thruster that the scaled part hardly loads. The
                // sign is kept, and the limits become very wide when d alone is within capacity.
                if (std::fabs(a1) <= 1.0e-6f) a1 = a1 < 0.0f ? -1.0e-6f : 1.0e-6f;
                // The limits of |s a + d| <= c change places with the sign of a, hence the min and
                // max below. With c = 100, d = 40 and a = -20 they are -3 and 7.
                const float e1 = (c - d[0]) / a1, e2 = (-c - d[0]) / a1;
                lo = std::max(lo, std::min(e1, e2));
                hi = std::min(hi, std::max(e1, e2));
            } else {
                float aa = a[0] * a[0] + a[1] * a[1];
                if (aa <= 1.0e-6f) aa = 1.0e-6f;
                // Solves |s a + d| = c for a thrust vector, a quadratic in s with roots -p -
                // sqrt(w) and -p + sqrt(w). With a = (10, 0), d = (0, 60) and c = 100, p is 0 and
                // w is 64, so s runs from -8 to 8.
                const float p = (a[0] * d[0] + a[1] * d[1]) / aa;
                const float w = p * p - (d[0] * d[0] + d[1] * d[1] - c * c) / aa;
                // No stretch of scales brings this thruster within its capacity. The other
                // thrusters are still evaluated, so the upper end handed back reflects their
                // limits.
                if (w <= 0.0f) {
                    unmet = true;
                    continue;
                }
                lo = std::max(lo, -p - std::sqrt(w));
                hi = std::min(hi, -p + std::sqrt(w));
            }
        }
        // The scaled part is only ever cut down: scales from 0 to 1, never one
        // that gives more of it than asked or reverses it.  A yaw scale whose
        // interval holds none of them does not fit.  The scale handed on is the
        // upper end of the interval within 0 to 1 (held within 0 to 1 also
        // where nothing fits).
        lo = std::max(lo, 0.0f);
        hi = std::min(hi, 1.0f);
        return Interval{!unmet && lo <= hi, std::max(hi, 0.0f)};
    }

    std::span<const float> p1_, p2_, p3_;
    int nt_;
    std::span<const float> ftmax_;
    std::span<const int> ithrty_, ithrdp_;
};

// The thruster data and the mask that a set-up depends on.
std::vector<float> setup_key(std::span<const int, 3> mask) {
    const auto& th = model::THRDAT;
    const int nt = std::clamp(th.nthr, 0, MXALLOC);
    std::vector<float> key{static_cast<float>(nt), static_cast<float>(mask[0]), static_cast<float>(mask[1]),
                           static_cast<float>(mask[2])};
    for (int i = 1; i <= nt; ++i) {
        // The direction of an azimuth thruster is a result of each allocation. Were it part of the
        // key, every changed direction would force a new set-up.
        const bool fixed_dp = th.ithrdp(i) == 2 && th.ithrty(i) != 1;
        key.insert(key.end(), {static_cast<float>(th.ithrty(i)), static_cast<float>(th.ithrdp(i)), th.ttpx1(i),
                               th.ttpx2(i), th.ftmax(i), fixed_dp ? th.tdir(i) : 0.0f});
    }
    return key;
}

}  // namespace

void THRALL(std::span<float, 3> F, std::span<const int, 3> MASK, int HDPRIO, const ThrusterTables& T,
            const AllocationSetup& S, int IUNIT, frame::DialoguePort& USER, int& ISTAT) {
    namespace fio = plat::fio;
    const int nt = std::clamp(T.nt, 0, T.n);
    ISTAT = 0;
    const int iprint = USER.level(frame::port_words::results_print_level);
    if (S.lwork2 < 25 * T.n) {
        frame::DVKERR("THRALL", 2,
                      fio::format("(A,I5,A,I5)", "Insufficient workspace. Needed:", 25 * T.n, ". Available:", S.lwork2),
                      1, IUNIT);
        ISTAT = -1;
        return;
    }
    const int ld = 2 * T.n;
    if (S.isetup != 1) {
        int unknowns = 0;
        // The weights restrict the distribution to DP thrusters, and later solves reuse them. An
        // azimuth thruster counts for two unknowns, so a single one cannot serve three controlled
        // axes. Enough unknowns is only a first test, as OPTFOR can still find that the units do
        // not span the axes.
        for (int i = 1; i <= nt; ++i) {
            const bool dp = T.ithrdp[ix(i)] == 2;
            S.weights[ix(i)] = dp ? 1.0f : 0.0f;
            if (dp) unknowns += T.ithrty[ix(i)] == 1 ? 2 : 1;
        }
        const int axes = static_cast<int>(std::count_if(MASK.begin(), MASK.end(), [](int m) { return m != 0; }));
        if (unknowns < axes) {
            frame::DVKERR("THRALL", 1, "Not enough available thrusters to do allocation", 1, IUNIT);
            S.isetup = 0;
            ISTAT = -1;
            return;
        }
    }

    const std::size_t n6 = static_cast<std::size_t>(6 * T.n);
    auto part = [&](std::size_t from, std::size_t len) { return S.work2.subspan(from, len); };
    const std::size_t ldz = static_cast<std::size_t>(ld);
    const std::array<float, 3> freq{F[0], F[1], F[2]};
    const OptforThrusters thrusters{nt, T.ftmax, T.ithrty, T.ttpx1, T.ttpx2, S.weights, T.tforce, T.tdir};
    // Slices of WORK2 that must not overlap. For n = 16 they start at 96, 192, 224, 256 and 288
    // and end before 384, within the 400 reals required above.
    const OptforWork work{part(n6, 3 * ldz), part(2 * n6, ldz), part(2 * n6 + ldz, ldz), part(2 * n6 + 2 * ldz, ldz),
                          part(3 * n6, 3 * ldz)};
    OPTFOR(IUNIT, OptforLines{}, thrusters, freq, MASK, OptforSetup{S.isetup, ld, S.g, S.a, S.counts}, work, ISTAT);
    if (ISTAT < 0) {
        S.isetup = 0;
        return;
    }

    auto dp = [&](int i) { return T.ithrdp[ix(i)] == 2; };
    bool over = false;
    for (int i = 1; i <= nt && !over; ++i) over = dp(i) && std::fabs(T.tforce[ix(i)]) > T.ftmax[ix(i)];
    if (over) {
        if (HDPRIO == 0 || MASK[2] == 0) {
            // Each thruster is cut on its own with its sign kept. The others do not take up the
            // shortfall, so the produced force can differ from the request in every axis.
            for (int i = 1; i <= nt; ++i)
                if (dp(i) && std::fabs(T.tforce[ix(i)]) > T.ftmax[ix(i)])
                    T.tforce[ix(i)] = std::copysign(T.ftmax[ix(i)], T.tforce[ix(i)]);
        } else {
            // The three contributions of the required force, column by column of G.
            std::array<std::span<float>, 3> p{S.work1.subspan(0, ldz), S.work1.subspan(ldz, ldz),
                                              S.work1.subspan(2 * ldz, ldz)};
            // G is stored by columns of 2n entries, so for n = 16 the yaw column starts at entry
            // 64. F must still hold the requested force here.
            for (int k = 0; k < 3; ++k)
                for (std::size_t r = 0; r < ldz; ++r) p[k][r] = F[static_cast<std::size_t>(k)] * S.g[r + ldz * k];
            const Scaler sc(p[0], p[1], p[2], nt, T.ftmax, T.ithrty, T.ithrdp);
            float mus = 1, his = 1, muw = 1, hiw = 1, muh = 1, hih = 1;
            sc.search(Search::SURGE, mus, his);
            sc.search(Search::SWAY, muw, hiw);
            sc.search(Search::HORIZONTAL, muh, hih);
            std::array<float, 3> s{};
            // At least one search had to give up yaw, so the choice that keeps the largest yaw
            // scale wins. Yaw scales of 0.7, 0.8 and 0.9 select the joint cut of surge and sway. A
            // reduced search that ends at 1 - 2^-14 still counts as full yaw.
            if (mus <= 0.9999f || muw <= 0.9999f || muh <= 0.9999f) {
                s = mus <= muw ? std::array<float, 3>{1.0f, hiw, muw} : std::array<float, 3>{his, 1.0f, mus};
                if (muh > s[2]) s = {hih, hih, muh};
            } else {
                // All three choices keep the yaw moment, so the one losing the least horizontal
                // force wins. For F = (300, 400) and scales 0.5, 0.75 and 0.9 the losses are 150,
                // 100 and 50, and the joint cut is taken.
                const float es = std::fabs((1.0f - his) * F[0]);
                const float ew = std::fabs((1.0f - hiw) * F[1]);
                const float eh = std::fabs(1.0f - hih) * std::sqrt(F[0] * F[0] + F[1] * F[1]);
                float e;
                if (ew <= es) s = {1.0f, hiw, 1.0f}, e = ew;
                else s = {his, 1.0f, 1.0f}, e = es;
                if (e > eh) s = {hih, hih, 1.0f};
            }
            for (int i = 1; i <= nt; ++i) {
                if (!dp(i)) continue;
                const std::size_t r1 = ix(2 * i - 1), r2 = ix(2 * i);
                const float q1 = s[0] * p[0][r1] + s[1] * p[1][r1] + s[2] * p[2][r1];
                const float q2 = s[0] * p[0][r2] + s[1] * p[1][r2] + s[2] * p[2][r2];
                if (T.ithrty[ix(i)] != 1) {
                    T.tforce[ix(i)] = q1;
                } else {
                    T.tforce[ix(i)] = std::sqrt(q1 * q1 + q2 * q2);
                    T.tdir[ix(i)] = frame::DIRANG(q2, q1);
                }
            }
        }
    }

    // The force the DP thrusters produce.
    std::array<float, 3> got{};
    // Summed from the final thrusts so that clipping and scaling show in the result. A thrust of
    // 100 at 90 degrees, placed at x = 20 and y = 5, gives (0, 100, 2000).
    for (int i = 1; i <= nt; ++i) {
        if (!dp(i)) continue;
        const float t = T.tforce[ix(i)], co = std::cos(T.tdir[ix(i)]), si = std::sin(T.tdir[ix(i)]);
        got[0] += t * co;
        got[1] += t * si;
        got[2] += t * (T.ttpx1[ix(i)] * si - T.ttpx2[ix(i)] * co);
    }
    std::copy(got.begin(), got.end(), F.begin());

    if (iprint > 3)
        for (int i = 1; i <= nt; ++i)
            if (dp(i) && std::fabs(T.tforce[ix(i)]) > 0.999f * T.ftmax[ix(i)])
                fio::write(IUNIT, "(/,A,I3,A)", " **** Thruster", i, " reaches capacity");
}

void allocate_dp_thrust(std::span<const float, 3> f, std::span<float, 3> achieved, int iunit,
                        frame::DialoguePort& user, int& istat) {
    auto& th = model::THRDAT;
    const auto& ata = model::ATADAT;
    auto& s = THRALC;
    std::vector<float> key = setup_key(ata.dpmask);
    // Clearing the flag is enough, because THRALL then rebuilds the weights and OPTFOR the
    // matrices.
    if (key != s.key) s.isetup = 0;
    // THRALL overwrites its force argument, so it works on a copy and the caller's input stays as
    // it was.
    std::array<float, 3> fw{f[0], f[1], f[2]};
    const int nt = std::clamp(th.nthr, 0, MXALLOC);
    // The table size is fixed at MXALLOC whatever the number of thrusters, which keeps the layout
    // of the stored matrices constant. The thrusts and directions are written straight into
    // THRDAT.
    const ThrusterTables tables{.nt = nt, .n = MXALLOC, .ftmax = th.ftmax.all(), .tforce = th.tforce.all(),
                                .tdir = th.tdir.all(), .ttpx1 = th.ttpx1.all(), .ttpx2 = th.ttpx2.all(),
                                .ithrty = th.ithrty.all(), .ithrdp = th.ithrdp.all()};
    const AllocationSetup setup{.g = s.g, .a = s.a, .counts = s.counts, .isetup = s.isetup, .weights = s.weights,
                                .work1 = s.work1, .work2 = s.work2, .lwork2 = static_cast<int>(s.work2.size())};
    THRALL(fw, ata.dpmask, ata.hdprio, tables, setup, iunit, user, istat);
    if (istat < 0) return;
    // Stored only after success. A failed set-up leaves the flag at 0, so the next call tries
    // again even if the old key matches.
    s.key = std::move(key);
    std::copy(fw.begin(), fw.end(), achieved.begin());
}

namespace {
// The allocation state (a new run starts without a set-up).
const bool g_thralc_kept = model::keep_for_run(THRALC);
}  // namespace

}  // namespace positioning
