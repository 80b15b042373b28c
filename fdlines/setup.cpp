// The line model's set-up: its copy of the vessel transfer functions
// (SETTRF), the control data of the solution (FEMCTL) and the segment,
// element, EA, buoy and node tables of one line (INISYS).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/ask.hpp"
#include "fdlines/fdlines.hpp"
#include "fdlines/v1.hpp"
#include "frame/dvkerr.hpp"
#include "platform/fio.hpp"

namespace fdlines {

namespace fio = plat::fio;

void SETTRF(VesselTrf& trf, const plat::Array3<std::complex<float>>& wfm, const plat::Array1<float>& fre,
            const plat::Array1<float>& dir) {
    const int nvfre = static_cast<int>(std::max<long>(0, fre.extent(1)));
    const int nvdir = static_cast<int>(std::max<long>(0, dir.extent(1)));
    trf.nvfre = nvfre;
    trf.nvdir = nvdir;
    trf.fre.allocate(nvfre);
    trf.dir.allocate(nvdir);
    trf.trf.allocate(2, nvdir, nvfre, 6);
    if (nvfre == 0 || nvdir == 0) return;
    for (int f = 1; f <= nvfre; ++f) trf.fre(f) = fre(f);
    // The line model's axes are the vessel's with y and z turned over (z up),
    // those of a WAMIT table.  The program holds a WAMIT table with its
    // directions mirrored and surge and roll negated (the reader's
    // conversion); mirroring them back and negating surge and roll again
    // gives the table as WAMIT wrote it, which is the motion in the line
    // model's axes with the phases of WAMIT's wave.  That is the wave of the
    // line model's own kinematics once TRANOM has turned the time factor, so
    // the fairlead of a vessel that follows the water moves with the water.
    for (int j = 1; j <= nvdir; ++j) trf.dir(j) = 6.2831855f - dir(nvdir + 1 - j);
    const bool fits = wfm.extent(1) >= nvfre && wfm.extent(2) >= nvdir && wfm.extent(3) >= 6;
    for (int f = 1; f <= nvfre; ++f)
        for (int k = 1; k <= 6; ++k)
            for (int j = 1; j <= nvdir; ++j) {
                const std::complex<float> v = fits ? wfm(f, nvdir + 1 - j, k) : std::complex<float>{};
                const float sgn = (k == 1 || k == 4) ? -1.0f : 1.0f;
                trf.trf(1, j, f, k) = sgn * v.real();
                trf.trf(2, j, f, k) = sgn * v.imag();
            }
}

void FEMCTL(FdModel& m, std::span<const float> freq, float watdep) {
    const int nel = m.IFDCTL(69);
    const int nfree = m.IFDCTL(76);
    const int nnodis = m.IFDCTL(7);
    m.IETYPE.fill(1);
    m.IFDDIM.fill(0);
    m.IFDDIM(1) = static_cast<int>(freq.size());
    m.IFDDIM(2) = 3;
    m.IFDDIM(3) = 100;
    m.IFDDIM(4) = 1;
    m.IFDDIM(5) = nel;
    m.IFDDIM(6) = 0;
    m.IFDDIM(8) = nel;
    m.IFDDIM(9) = 6;
    m.IFDDIM(10) = 1;
    m.IFDDIM(11) = 0;
    m.IFDSOL.fill(0);
    m.IFDSOL(1) = 1;
    m.IFDSOL(2) = 1;
    m.IFDSOL(3) = 2;
    m.IFDSOL(4) = m.IFDCTL(46);
    m.IFDSOL(6) = m.IFDDIM(1);
    m.IFDSOL(8) = 1;
    m.IFDSOL(9) = 1;
    m.IFDSOL(11) = 1;
    m.IFDSOL(12) = 1;
    m.IFDSOL(13) = 0;
    m.IFDSOL(14) = m.IFDDIM(3);
    m.IFDSOL(15) = m.IFDDIM(2);
    m.IFDSOL(16) = 3 * nel;
    m.IFDSOL(17) = nfree;
    m.IFDSOL(18) = nnodis;
    m.IFDSOL(19) = m.IFDDIM(9);
    m.IFDSOL(20) = 6;
    m.IFDSOL(21) = 1;
    m.IFDSOL(24) = m.IFDDIM(12);
    m.IVCON.fill(0);
    if (m.IVCON.size() >= static_cast<std::size_t>(nel + 1) && nel >= 0) m.IVCON(nel + 1) = 1;
    m.RFDSOL.fill(0.0f);
    m.RFDSOL(1) = 0.005f;
    m.RFDSOL(2) = 0.0f;
    m.RFDSOL(3) = 0.05f;
    m.RFDSOL(4) = watdep;
    if (!freq.empty()) {
        m.RFDSOL(7) = freq.front();
        m.RFDSOL(8) = freq.back();
    }
    m.RFDSOL(9) = 9.81f;
    m.IFDWRK.fill(0);
}

void INISYS(FdModel& m, std::span<const int> segi_, std::span<const float> segr_, std::span<const int> buoi_,
            std::span<const float> buor_, std::span<const float> pts_, std::span<const float> tens_,
            std::span<const float> cur_, std::span<const float> pos6_, float watdep, float x3ganc) {
    // The caller's records are read where they exist; a word beyond a short
    // array reads as 0 (the assembly then refuses the degenerate element).
    auto safe = [](auto s) {
        return [s](long i) { return i >= 1 && static_cast<std::size_t>(i) <= s.size() ? s[i - 1] : decltype(s[0]){}; };
    };
    const auto csi = safe(segi_), cbi = safe(buoi_);
    const auto csr = safe(segr_), cbr = safe(buor_), pts = safe(pts_), tens = safe(tens_), cur = safe(cur_),
               pos6 = safe(pos6_);
    const int nseg = std::clamp(m.IFDCTL(1), 0, m.nseg);
    const int nbuoy = std::clamp(m.IFDCTL(8), 0, m.nbuoy);
    const int nel = std::clamp(m.IFDCTL(69), 0, m.nel);
    constexpr float g = 9.81f, rho = 1025.0f;
    auto cseg = [&](int s, int w) { return csr(29 * (s - 1) + w); };
    auto nea_of = [&](int s) { return std::clamp(csi(5 * (s - 1) + 4), 0, 10); };

    // 1. Segment integer records.
    m.segi.fill(0);
    int counter = 1;
    for (int s = 1; s <= nseg; ++s) {
        const int nels = std::max(0, csi(5 * (s - 1) + 2));
        const int b = 24 * (s - 1);
        m.segi(b + 1) = 1;
        m.segi(b + 2) = counter;
        m.segi(b + 3) = counter + nels - 1;
        m.segi(b + 4) = nea_of(s);
        m.segi(b + 11) = csi(5 * (s - 1) + 3);
        m.segi(b + 12) = 0;
        m.segi(b + 13) = 1;
        counter += nels;
    }

    // 2. Segment real records, inertia coefficients and drag factors.
    m.cinert.fill(0.0f);
    m.cdrag.fill(0.0f);
    for (int s = 1; s <= nseg; ++s) {
        const float len = cseg(s, 1), d = cseg(s, 2), w = cseg(s, 5), wf = cseg(s, 6), cdn = cseg(s, 7),
                    cdl = cseg(s, 8);
        const float mass = w / (wf * g);
        const float area = (mass - w / g) / rho;
        const int b = 36 * (s - 1);
        for (int k = 1; k <= 36; ++k)
            if (k != 10) m.segr(b + k) = 0.0f;
        m.segr(b + 1) = len;
        m.segr(b + 36) = len;
        m.segr(b + 3) = mass;
        m.segr(b + 4) = area;
        m.segr(b + 7) = cdl * 512.5f * d;
        m.segr(b + 8) = cdn * 512.5f * d;
        m.segr(b + 9) = cdn * 512.5f * d;
        m.segr(b + 11) = 0.0f;
        m.segr(b + 12) = 805.03314f * d * d;
        m.segr(b + 13) = 805.03314f * d * d;
        m.segr(b + 22) = w / wf;
        m.segr(b + 23) = (1.0f / wf - 1.0f) * w;
        for (int e = m.segi(24 * (s - 1) + 2); e <= m.segi(24 * (s - 1) + 3); ++e) {
            if (e < 1 || e > nel) continue;
            m.cinert(3 * e - 2) = rho * area;
            m.cinert(3 * e - 1) = rho * area + 805.03314f * d * d;
            m.cinert(3 * e) = rho * area + 805.03314f * d * d;
            m.cdrag(3 * e - 2) = cdl * 817.83167f * d;
            m.cdrag(3 * e - 1) = cdn * 817.83167f * d;
            m.cdrag(3 * e) = cdn * 817.83167f * d;
        }
    }

    // 3. EA tables and their pointers.
    int ptr = 1;
    for (int s = 1; s <= nseg; ++s) {
        m.eaptr(s) = ptr;
        const int iea = nea_of(s);
        const float d = cseg(s, 2), emod = cseg(s, 3), emfact = cseg(s, 4);
        const float fac = emfact * 0.7853982f * d * d;
        if (iea == 1) {
            m.eatab(ptr) = fac * emod;
            ptr += 1;
        } else if (iea > 1) {
            for (int k = 1; k <= iea; ++k) {
                m.eatab(ptr + k - 1) = cseg(s, 9 + iea + k);
                m.eatab(ptr + iea + k - 1) = cseg(s, 9 + k) * fac;
            }
            ptr += 2 * iea;
        }
    }
    m.eaptr(nseg + 1) = ptr;

    // 4. Element segment numbers.
    for (int s = 1; s <= nseg; ++s)
        for (int e = m.segi(24 * (s - 1) + 2); e <= m.segi(24 * (s - 1) + 3); ++e)
            if (e >= 1 && e <= nel) m.elseg(e) = s;

    // 5. Element table from the static shape.
    for (int e = 1; e <= nel; ++e) {
        const int s = m.elseg(e);
        const float d = s >= 1 ? cseg(s, 2) : 0.0f;
        const float ea = s >= 1 ? cseg(s, 3) * 3.1415927f * (d / 2.0f) * (d / 2.0f) * cseg(s, 4) : 0.0f;
        double l2 = 0.0;
        for (int k = 1; k <= 3; ++k) {
            const double dk = static_cast<double>(pts(3 * e + k)) - pts(3 * (e - 1) + k);
            l2 += dk * dk;
        }
        const float t = 0.5f * (tens(e) + tens(e + 1));
        const int b = 10 * (e - 1);
        for (int k = 1; k <= 10; ++k) m.eltab(b + k) = 0.0;
        m.eltab(b + 1) = std::sqrt(l2) * ea / (static_cast<double>(ea) + t);
        m.eltab(b + 2) = 1.0;
        m.eltab(b + 6) = 1.0;
        m.eltab(b + 10) = 1.0;
    }

    // 6. Buoy integer records; 7. buoy real records and buoyancy tables.
    for (int b = 1; b <= nbuoy; ++b) {
        m.buoi(3 * b - 2) = 3;
        m.buoi(3 * b - 1) = 1;
        m.buoi(3 * b) = 0;
    }
    for (int s = 1; s <= nseg; ++s) {
        const int b = csi(5 * (s - 1) + 3);
        if (b == 0 || b < 1 || b > nbuoy) continue;
        const int nfz = std::clamp(cbi(2 * (b - 1) + 1), 0, 6);
        auto br = [&](int w) { return cbr(17 * (b - 1) + w); };
        const float f = nfz > 0 ? br(2 * nfz) : 0.0f;
        const float cdh = br(2 * nfz + 1), cdv = br(2 * nfz + 2), bmass = br(2 * nfz + 3), cmh = br(2 * nfz + 4),
                    cmv = br(2 * nfz + 5);
        const float vol = (9.81f * bmass - f) / 10055.25f;
        if (vol <= 0.0f) {
            std::vector<std::string> lines(2, std::string(80, ' '));
            fio::write_str(lines[0], "*", "Estimated volume of buoy No.", b, " is negative:");
            fio::write_str(lines[1], "*", "Vol =", vol, " m^3");
            frame::ERRLST("INISYS", lines, 3);
            (void)dialogue::pause();
        }
        const int o = 9 * (b - 1);
        m.buor(o + 1) = bmass;
        m.buor(o + 2) = vol;
        m.buor(o + 3) = cdh;
        m.buor(o + 4) = cdh;
        m.buor(o + 5) = cdv;
        m.buor(o + 6) = cmh * bmass;
        m.buor(o + 7) = cmh * bmass;
        m.buor(o + 8) = cmv * bmass;
        m.buor(o + 9) = -f;
        m.bnfz(b) = nfz;
        for (int k = 1; k <= 17; ++k) m.btab(17 * (b - 1) + k) = br(k);
    }

    // 8. FAIRPT.
    m.FAIRPT.fill(0.0);
    m.FAIRPT(1) = pos6(1);
    m.FAIRPT(2) = -pos6(2);
    m.FAIRPT(3) = -pos6(3);
    m.FAIRPT(4) = pos6(4);
    m.FAIRPT(5) = -pos6(5);
    m.FAIRPT(6) = -pos6(6);

    // 9. Node coordinates and current velocities, in the line model's axes.
    const int nnod = nel + 1;
    for (int n = 1; n <= nnod; ++n)
        for (int k = 1; k <= 3; ++k) {
            const double sg = k == 1 ? 1.0 : -1.0;
            m.xnod(3 * (n - 1) + k) = sg * pts(3 * (n - 1) + k);
            m.unod(3 * (n - 1) + k) = sg * cur(3 * (n - 1) + k);
        }

    // 10. RFDCTL.
    const float w1 = nseg >= 1 ? cseg(1, 5) : 0.0f, d1 = nseg >= 1 ? cseg(1, 2) : 0.0f;
    const float kv = d1 > 0.0f ? w1 / (d1 / 2.0f) : 0.0f;
    m.RFDCTL.fill(0.0f);
    m.RFDCTL(1) = 9.81f;
    m.RFDCTL(2) = 1025.0f;
    m.RFDCTL(3) = 1.0f;
    m.RFDCTL(4) = kv;
    m.RFDCTL(5) = watdep;
    m.RFDCTL(6) = 9.81f;
    m.RFDCTL(7) = d1 / 2.0f - x3ganc;
    m.RFDCTL(8) = 0.01f * kv;
    m.RFDCTL(9) = kv;
}

}  // namespace fdlines
