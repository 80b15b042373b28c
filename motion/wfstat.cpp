// Wave-frequency motion statistics of the vessel origin, a point, or a point
// along a direction, with the moves of the transfer functions they need.
#include "motion/wfstat.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "frame/numutil.hpp"
#include "frame/prtcom.hpp"
#include "motion/stats.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "model/syssta.hpp"

namespace motion {

namespace {

int extent(const TransferTable& h, int dim) { return static_cast<int>(h.extent(dim)); }

}  // namespace

// Adds the cross product of the rotations (entries 4 to 6) and the lever arm p to the translations
// (entries 1 to 3), which holds for small angles in radians. With p = (0, 0, 10) and a fifth entry
// of 0.02, the first entry grows by 0.2. The rotations are only read, so updating in place is
// order-independent, but a second call would add the arm again.
void TFPOINT(std::span<const float, 3> p, TransferTable& h) {
    const int nf = extent(h, 1), nd = extent(h, 2);
    for (int d = 1; d <= nd; ++d) {
        for (int f = 1; f <= nf; ++f) {
            h(f, d, 1) += h(f, d, 5) * p[2] - h(f, d, 6) * p[1];
            h(f, d, 2) += h(f, d, 6) * p[0] - h(f, d, 4) * p[2];
            h(f, d, 3) += h(f, d, 4) * p[1] - h(f, d, 5) * p[0];
        }
    }
}

// Projects the translation on the unit vector (c3*c2, s3*c2, -s2), with angles in radians. Only
// entry 1 is overwritten; 2 and 3 keep their unprojected values.
void TFDIREC(float a3, float a2, TransferTable& h) {
    const float c3 = std::cos(a3), s3 = std::sin(a3), c2 = std::cos(a2), s2 = std::sin(a2);
    const int nf = extent(h, 1), nd = extent(h, 2);
    for (int d = 1; d <= nd; ++d)
        for (int f = 1; f <= nf; ++f) h(f, d, 1) = h(f, d, 1) * (c3 * c2) + h(f, d, 2) * (s3 * c2) - h(f, d, 3) * s2;
}

void WFSTAT(std::span<const int> units, const WfPoint& at, const MotionTransfer& tf, const WfSea& sea,
            const WfStats& out, plat::Array2<float>& rs, int& istat) {
    const int msgunit = frame::UnitList{units}.screen();
    istat = 0;
    // The spectra are built by summing over wave directions, so they must start from zero; a
    // refused call also leaves them zero.
    rs.fill(0.0f);

    const int ntf = extent(tf.h, 1), ntd = extent(tf.h, 2);
    const int nwf = static_cast<int>(sea.wfre.size()), nwd = static_cast<int>(sea.wdir.size());
    // Counts that do not match the tables are refused before any element is read.
    if (at.nr < 1 || at.nr > 6 || extent(tf.h, 3) < 6 || static_cast<int>(tf.fre.size()) < ntf ||
        static_cast<int>(tf.dir.size()) < ntd || ntd < 1 || sea.s.extent(1) < nwf ||
        sea.s.extent(2) < nwd || rs.extent(1) < nwf ||
        rs.extent(2) < at.nr || out.sd.size() < static_cast<std::size_t>(at.nr) ||
        out.sig.size() < static_cast<std::size_t>(at.nr) || out.xmax.size() < static_cast<std::size_t>(at.nr) ||
        out.tz.size() < static_cast<std::size_t>(at.nr) || out.eps.size() < static_cast<std::size_t>(at.nr)) {
        frame::DVKERR("WFSTAT", 1, "Array sizes do not match the numbers of frequencies and directions", 1, msgunit);
        istat = -1;
        return;
    }

    // The translations are moved for the call and put back before returning.
    const bool moved =
        at.nr < 6 && (at.p[0] != 0.0f || at.p[1] != 0.0f || at.p[2] != 0.0f || at.a3 != 0.0f || at.a2 != 0.0f);
    // The copy must be taken before TFPOINT runs. The three translations are the leading ntf * ntd
    // * 3 elements of the table, so one block holds them.
    std::vector<std::complex<float>> keep;
    if (moved) {
        const auto block = tf.h.all().subspan(0, static_cast<std::size_t>(ntf) * static_cast<std::size_t>(ntd) * 3);
        keep.assign(block.begin(), block.end());
        if (at.p[0] != 0.0f || at.p[1] != 0.0f || at.p[2] != 0.0f) TFPOINT(at.p, tf.h);
    }
    // Runs after TFPOINT because it mixes all three moved translations. With zero angles it leaves
    // finite values unchanged, so that case needs no saved copy.
    if (at.nr == 1) TFDIREC(at.a3, at.a2, tf.h);
    const auto restore = [&] {
        if (moved) {
            auto block = tf.h.all();
            std::copy(keep.begin(), keep.end(), block.begin());
        }
    };

    std::vector<float> hd(static_cast<std::size_t>(ntf)), hw(nwf);
    for (int k = 1; k <= at.nr; ++k) {
        for (int j = 1; j <= nwd; ++j) {
            const float r = frame::ANG2PI(sea.wdir[static_cast<std::size_t>(j - 1)] - tf.heading);
            int m = frame::BINSRC(tf.dir, ntd, r);
            float w;
            // Outside the tabulated directions the nearest end direction is used alone, without
            // interpolating across the gap between last and first.
            if (m < 1) {
                m = 1;
                w = 1.0f;
            } else if (m >= ntd) {
                // Stepping back keeps m + 1 inside the table, and w = 0 gives the last direction
                // full weight.
                m = ntd - 1;
                w = 0.0f;
            } else {
                // The nearer direction weighs more: d0 = 0.5, d1 = 1.0 and r = 0.6 give w = 0.8
                // for d0.
                const float d0 = tf.dir[static_cast<std::size_t>(m - 1)], d1 = tf.dir[static_cast<std::size_t>(m)];
                w = (d1 - r) / (d1 - d0);
            }
            // With one tabulated direction that direction serves alone.
            const int m2 = ntd == 1 ? 1 : m + 1;
            // The branches above can leave m = 0 here, which is no valid table index.
            if (ntd == 1) {
                m = 1;
                w = 1.0f;
            }
            for (int f = 1; f <= ntf; ++f) {
                const auto mod = [&](int d) {
                    const std::complex<double> c(tf.h(f, d, k).real(), tf.h(f, d, k).imag());
                    return static_cast<float>(std::abs(c));
                };
                // Moduli are interpolated, not complex values, so phase differences between
                // neighbouring directions cannot cancel the amplitude.
                hd[static_cast<std::size_t>(f - 1)] = mod(m) * w + mod(m2) * (1.0f - w);
            }
            if (nwf == 0) continue;
            int ierr = 0;
            frame::INTLIN(msgunit, ntf, tf.fre, hd, nwf, sea.wfre, 0, hw, ierr);
            if (ierr != 0) {
                std::string line(80, ' ');
                (void)plat::fio::write_str(line, "(A,I2)", "Occured when interpolating on transfer function, IDOF:", k);
                frame::DVKERR("WFSTAT", 3, line, 3, msgunit);
                // Components before k already have their statistics in out; those from k on are
                // not set.
                istat = -1;
                restore();
                return;
            }
            for (int i = 1; i <= nwf; ++i) {
                const float hv = hw[static_cast<std::size_t>(i - 1)];
                const float om = sea.wfre[static_cast<std::size_t>(i - 1)];
                // Squared amplitude times wave spectrum, with om to the power ip: 0 gives motion,
                // 2 velocity, 4 acceleration. No direction step is multiplied in, so s(i, j) is
                // summed as it stands.
                rs(i, k) += ((hv * hv) * std::pow(om, static_cast<float>(at.ip))) * sea.s(i, j);
            }
        }
        float m0, m1, m2, m4, e2, q;
        // Needs the finished sum over directions; without wave frequencies an empty span avoids
        // addressing a missing element.
        MOMENT(nwf > 0 ? rs.span_at(static_cast<std::size_t>(nwf), 1, k) : std::span<const float>(), sea.wfre, nwf, m0,
               m1, m2, m4, e2, q);
        const auto ks = static_cast<std::size_t>(k - 1);
        out.eps[ks] = e2;
        out.sd[ks] = std::sqrt(m0);
        RAYMAX(model::SYSSTA(model::SS_MAXKIND), model::SYSSTA.quantile, m0, m2, sea.t, out.sig[ks], out.xmax[ks],
               out.tz[ks]);
    }
    restore();
}

}  // namespace motion
