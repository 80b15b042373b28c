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

void TFDIREC(float a3, float a2, TransferTable& h) {
    const float c3 = std::cos(a3), s3 = std::sin(a3), c2 = std::cos(a2), s2 = std::sin(a2);
    const int nf = extent(h, 1), nd = extent(h, 2);
    for (int d = 1; d <= nd; ++d)
        for (int f = 1; f <= nf; ++f) h(f, d, 1) = h(f, d, 1) * (c3 * c2) + h(f, d, 2) * (s3 * c2) - h(f, d, 3) * s2;
}

void WFSTAT(std::span<const int> units, const WfPoint& at, const MotionTransfer& tf, const WfSea& sea,
            const WfStats& out, plat::Array2<float>& rs, int& istat) {
    const int nr = at.nr, ip = at.ip;
    const std::span<const float, 3> p = at.p;
    const float a3 = at.a3, a2 = at.a2;
    TransferTable& h = tf.h;
    const std::span<const float> fre = tf.fre, dir = tf.dir;
    const float heading = tf.heading;
    const plat::Array2<float>& s = sea.s;
    const std::span<const float> wfre = sea.wfre, wdir = sea.wdir;
    const float t = sea.t;
    const std::span<float> sd = out.sd, sig = out.sig, xmax = out.xmax, tz = out.tz, eps = out.eps;
    const int msgunit = frame::UnitList{units}.screen();
    istat = 0;
    rs.fill(0.0f);

    const int ntf = extent(h, 1), ntd = extent(h, 2);
    const int nwf = static_cast<int>(wfre.size()), nwd = static_cast<int>(wdir.size());
    // Counts that do not match the tables are refused before any element is read.
    if (nr < 1 || nr > 6 || extent(h, 3) < 6 || static_cast<int>(fre.size()) < ntf ||
        static_cast<int>(dir.size()) < ntd || ntd < 1 || s.extent(1) < nwf ||
        s.extent(2) < nwd || rs.extent(1) < nwf ||
        rs.extent(2) < nr || sd.size() < static_cast<std::size_t>(nr) ||
        sig.size() < static_cast<std::size_t>(nr) || xmax.size() < static_cast<std::size_t>(nr) ||
        tz.size() < static_cast<std::size_t>(nr) || eps.size() < static_cast<std::size_t>(nr)) {
        frame::DVKERR("WFSTAT", 1, "Array sizes do not match the numbers of frequencies and directions", 1, msgunit);
        istat = -1;
        return;
    }

    // The translations are moved for the call and put back before returning.
    const bool moved = nr < 6 && (p[0] != 0.0f || p[1] != 0.0f || p[2] != 0.0f || a3 != 0.0f || a2 != 0.0f);
    std::vector<std::complex<float>> keep;
    if (moved) {
        const auto block = h.all().subspan(0, static_cast<std::size_t>(ntf) * static_cast<std::size_t>(ntd) * 3);
        keep.assign(block.begin(), block.end());
        if (p[0] != 0.0f || p[1] != 0.0f || p[2] != 0.0f) TFPOINT(p, h);
    }
    if (nr == 1) TFDIREC(a3, a2, h);
    const auto restore = [&] {
        if (moved) {
            auto block = h.all();
            std::copy(keep.begin(), keep.end(), block.begin());
        }
    };

    std::vector<float> hd(static_cast<std::size_t>(ntf)), hw(nwf);
    for (int k = 1; k <= nr; ++k) {
        for (int j = 1; j <= nwd; ++j) {
            const float r = frame::ANG2PI(wdir[static_cast<std::size_t>(j - 1)] - heading);
            int m = frame::BINSRC(dir, ntd, r);
            float w;
            if (m < 1) {
                m = 1;
                w = 1.0f;
            } else if (m >= ntd) {
                m = ntd - 1;
                w = 0.0f;
            } else {
                w = (dir[static_cast<std::size_t>(m)] - r) / (dir[static_cast<std::size_t>(m)] - dir[static_cast<std::size_t>(m - 1)]);
            }
            // With one tabulated direction that direction serves alone.
            const int m2 = ntd == 1 ? 1 : m + 1;
            if (ntd == 1) {
                m = 1;
                w = 1.0f;
            }
            for (int f = 1; f <= ntf; ++f) {
                const auto mod = [&](int d) {
                    const std::complex<double> c(h(f, d, k).real(), h(f, d, k).imag());
                    return static_cast<float>(std::abs(c));
                };
                hd[static_cast<std::size_t>(f - 1)] = mod(m) * w + mod(m2) * (1.0f - w);
            }
            if (nwf == 0) continue;
            int ierr = 0;
            frame::INTLIN(msgunit, ntf, fre, hd, nwf, wfre, 0, hw, ierr);
            if (ierr != 0) {
                std::string line(80, ' ');
                (void)plat::fio::write_str(line, "(A,I2)", "Occured when interpolating on transfer function, IDOF:", k);
                frame::DVKERR("WFSTAT", 3, line, 3, msgunit);
                istat = -1;
                restore();
                return;
            }
            for (int i = 1; i <= nwf; ++i) {
                const float hv = hw[static_cast<std::size_t>(i - 1)];
                const float om = wfre[static_cast<std::size_t>(i - 1)];
                rs(i, k) += ((hv * hv) * std::pow(om, static_cast<float>(ip))) * s(i, j);
            }
        }
        float m0, m1, m2, m4, e2, q;
        MOMENT(nwf > 0 ? rs.span_at(static_cast<std::size_t>(nwf), 1, k) : std::span<const float>(), wfre, nwf, m0, m1, m2, m4, e2, q);
        const auto ks = static_cast<std::size_t>(k - 1);
        eps[ks] = e2;
        sd[ks] = std::sqrt(m0);
        RAYMAX(model::SYSSTA(model::SS_MAXKIND), model::SYSSTA.quantile, m0, m2, t, sig[ks], xmax[ks], tz[ks]);
    }
    restore();
}

void WFSTAT(std::span<const int> units, int nr, int ip, float heading, TransferTable& h, std::span<const float> fre,
            std::span<const float> dir, const plat::Array2<float>& s, std::span<const float> wfre,
            std::span<const float> wdir, float t, std::span<const float, 3> p, float a3, float a2,
            std::span<float> sd, std::span<float> sig, std::span<float> xmax, std::span<float> tz,
            std::span<float> eps, plat::Array2<float>& rs, int& istat) {
    WFSTAT(units, WfPoint{.nr = nr, .ip = ip, .p = p, .a3 = a3, .a2 = a2}, MotionTransfer{h, fre, dir, heading},
           WfSea{s, wfre, wdir, t}, WfStats{sd, sig, xmax, tz, eps}, rs, istat);
}

}  // namespace motion
