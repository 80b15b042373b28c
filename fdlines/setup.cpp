// The line model's set-up: its copy of the vessel transfer functions
// (SETTRF), the control data of the solution (FEMCTL) and the segment,
// element, EA, buoy and node tables of one line (INISYS).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fdlines/fdlines.hpp"
#include "fdlines/v1.hpp"
#include "frame/dialogue_port.hpp"
#include "frame/dvkerr.hpp"
#include "linestatics/line_definition.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"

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
    for (int j = 1; j <= nvdir; ++j) trf.dir(j) = plat::fm::two_pi_f - dir(nvdir + 1 - j);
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
    const int nel = m.IFDCTL.nel;
    m.IETYPE.fill(1);
    m.IFDDIM = FdDims{};
    m.IFDDIM.nfreq = static_cast<int>(freq.size());
    FdSolution& sol = m.IFDSOL;
    sol = FdSolution{};
    sol.mass_switch = m.IFDCTL.mass_switch;
    sol.nfreq = m.IFDDIM.nfreq;
    sol.maxit = m.IFDDIM.maxit;
    sol.nipe = m.IFDDIM.nipe;
    sol.nip = 3 * nel;
    sol.nrow = m.IFDCTL.nfree;
    sol.nnodis = m.IFDCTL.nnodis;
    sol.nresp = m.IFDDIM.ncomp;
    m.IVCON.fill(0);
    if (m.IVCON.size() >= static_cast<std::size_t>(nel + 1) && nel >= 0) m.IVCON(nel + 1) = 1;
    m.RFDSOL = FdSolReal{};
    m.RFDSOL.watdep = watdep;
    if (!freq.empty()) {
        m.RFDSOL.wmin = freq.front();
        m.RFDSOL.wmax = freq.back();
    }
}

namespace {

/// A segment that the line does not have: every value 0.
const linestatics::SegmentDefinition kNoSegment{};

/// The line and the static shape that INISYS is handed.  They are read where
/// they exist; a segment the line lacks, a buoy beyond the system's table and
/// a word beyond a short array read as 0 (the assembly then refuses the
/// degenerate element).
struct LineInput {
    const linestatics::LineDefinition& line;
    std::span<const float> pts, tens, cur, pos6;

    template <class T>
    static T word(std::span<const T> s, long i) {
        return i >= 1 && static_cast<std::size_t>(i) <= s.size() ? s[static_cast<std::size_t>(i - 1)] : T{};
    }
    /// Segment S of the line, from the anchor up.
    const linestatics::SegmentDefinition& segment(int s) const {
        return s >= 1 && static_cast<std::size_t>(s) <= line.segments.size() ? line.segment(s) : kNoSegment;
    }
    int nel(int s) const { return segment(s).nel; }
    int ibuoy(int s) const { return segment(s).ibuoy; }
    int nea(int s) const { return std::clamp(segment(s).nea, 0, linestatics::kMaxStressStrain); }
    float dia(int s) const { return segment(s).dia; }
    /// Points of the buoyancy table of buoy B, then word W of its reals.
    int nfz(int b) const {
        return b >= 1 && b <= linestatics::kMaxBuoys ? std::clamp(line.buoy(b).nfz, 0, linestatics::kMaxBuoyPoints)
                                                     : 0;
    }
    float buoy_real(int b, int w) const {
        return b >= 1 && b <= linestatics::kMaxBuoys ? word(std::span<const float>(line.buoy(b).rea), w) : 0.0f;
    }
    float point(int n, int k) const { return word(pts, 3L * (n - 1) + k); }
    float tension(int n) const { return word(tens, n); }
    float current(int n, int k) const { return word(cur, 3L * (n - 1) + k); }
    float position(int k) const { return word(pos6, k); }
};

constexpr float kG = plat::fm::gravity_f, kRho = plat::fm::water_density_f;
// Per unit diameter: the drag factor of the quadratic drag rho/2 Cd d, the
// added mass rho pi/4 d2 (unit coefficient) and, per unit d, the drag factor
// of its stochastic linearisation sqrt(8/pi) rho/2 Cd d.
constexpr float kHalfRho = 0.5f * kRho;
constexpr float kAddedMass = kRho * plat::fm::quarter_pi_f;
constexpr float kLinearDrag = 1.5957691f * kHalfRho;  // sqrt(8/pi) = 1.5957691
// The weight of a cubic metre of water, N.
constexpr float kRhoG = kRho * kG;

/// Step 1: the elements of each segment, its EA-table size and its buoys.
void segment_elements(FdModel& m, const LineInput& in, int nseg) {
    for (Segment& s : m.seg) s = Segment{};
    int counter = 1;
    for (int s = 1; s <= nseg; ++s) {
        const int nels = std::max(0, in.nel(s));
        Segment& g = m.seg(s);
        g.first = counter;
        g.last = counter + nels - 1;
        g.nea = in.nea(s);
        g.buoy_lower = in.ibuoy(s);
        g.buoy_upper = 0;
        counter += nels;
    }
}

/// Step 2: mass, area, drag and added mass of each segment, and the inertia
/// coefficients and quadratic drag factors of its elements.
void segment_properties(FdModel& m, const LineInput& in, int nseg, int nel) {
    m.inertia.fill(0.0f);
    m.drag.fill(0.0f);
    m.lindamp.fill(0.0f);
    for (int s = 1; s <= nseg; ++s) {
        const linestatics::SegmentDefinition& sd = in.segment(s);
        const float len = sd.sleng, d = sd.dia, w = sd.uwiw, wf = sd.watfac, cdn = sd.cdn, cdl = sd.cdl;
        const float mass = w / (wf * kG);
        const float area = (mass - w / kG) / kRho;
        Segment& g = m.seg(s);
        g.length = len;
        g.mass = mass;
        g.area = area;
        g.drag = {cdl * kHalfRho * d, cdn * kHalfRho * d, cdn * kHalfRho * d};
        g.added = {0.0f, kAddedMass * d * d, kAddedMass * d * d};
        g.weight_air = w / wf;
        g.buoyancy = (1.0f / wf - 1.0f) * w;
        for (int e = g.first; e <= g.last; ++e) {
            if (e < 1 || e > nel) continue;
            m.inertia(1, e) = kRho * area;
            m.inertia(2, e) = kRho * area + kAddedMass * d * d;
            m.inertia(3, e) = kRho * area + kAddedMass * d * d;
            m.drag(1, e) = cdl * kLinearDrag * d;
            m.drag(2, e) = cdn * kLinearDrag * d;
            m.drag(3, e) = cdn * kLinearDrag * d;
        }
    }
}

/// Step 3: the EA table of each segment: one EA, or its strains followed by
/// its axial forces (the stresses times the nominal area).
void ea_tables(FdModel& m, const LineInput& in, int nseg) {
    for (int s = 1; s <= nseg; ++s) {
        const int iea = in.nea(s);
        const linestatics::SegmentDefinition& sd = in.segment(s);
        const float d = sd.dia, emod = sd.emod, emfact = sd.emfact;
        const float fac = emfact * plat::fm::quarter_pi_f * d * d;
        std::vector<float>& ea = m.seg(s).ea;
        if (iea == 1) {
            ea.assign(1, fac * emod);
        } else if (iea > 1) {
            ea.assign(static_cast<std::size_t>(2 * iea), 0.0f);
            for (int k = 1; k <= iea; ++k) {
                ea[static_cast<std::size_t>(k - 1)] = sd.strain(k);
                ea[static_cast<std::size_t>(iea + k - 1)] = sd.stress(k) * fac;
            }
        }
    }
}

/// Step 4: the segment of each element.
void element_segments(FdModel& m, int nseg, int nel) {
    for (int s = 1; s <= nseg; ++s)
        for (int e = m.seg(s).first; e <= m.seg(s).last; ++e)
            if (e >= 1 && e <= nel) m.elseg(e) = s;
}

/// Step 5: the unstretched length of each element, from the distance of its
/// two points of the static shape and their mean tension.
void element_lengths(FdModel& m, const LineInput& in, int nel) {
    for (int e = 1; e <= nel; ++e) {
        const int s = m.elseg(e);
        const linestatics::SegmentDefinition& sd = in.segment(s);
        const float d = s >= 1 ? sd.dia : 0.0f;
        const float ea = s >= 1 ? sd.emod * plat::fm::pi_f * (d / 2.0f) * (d / 2.0f) * sd.emfact : 0.0f;
        double l2 = 0.0;
        for (int k = 1; k <= 3; ++k) {
            const double dk = static_cast<double>(in.point(e + 1, k)) - in.point(e, k);
            l2 += dk * dk;
        }
        const float t = 0.5f * (in.tension(e) + in.tension(e + 1));
        m.l0(e) = std::sqrt(l2) * ea / (static_cast<double>(ea) + t);
    }
}

/// Steps 6 and 7: the buoys that the segments name, with the warning for a
/// buoy whose estimated volume is not positive (a clump weight given without
/// a mass has no estimate to warn of) and its pause.
void buoys(FdModel& m, const LineInput& in, int nseg, int nbuoy, frame::DialoguePort& user) {
    for (int b = 1; b <= nbuoy; ++b) m.buoy(b) = Buoy{};
    for (int s = 1; s <= nseg; ++s) {
        const int b = in.ibuoy(s);
        if (b == 0 || b < 1 || b > nbuoy) continue;
        const int nfz = in.nfz(b);
        auto br = [&](int w) { return in.buoy_real(b, w); };
        const float f = nfz > 0 ? br(2 * nfz) : 0.0f;
        const float cdh = br(2 * nfz + 1), cdv = br(2 * nfz + 2), bmass = br(2 * nfz + 3), cmh = br(2 * nfz + 4),
                    cmv = br(2 * nfz + 5);
        // F is the buoy's net upward force: its displaced water lifts its
        // weight in air and F more.  Without a mass that says nothing of a
        // clump weight (F not positive): its volume is not known, and only
        // a buoy whose given mass cannot carry F has a volume worth a
        // warning.
        const float vol = (kG * bmass + f) / kRhoG;
        const bool clump_without_mass = bmass == 0.0f && f <= 0.0f;
        if (vol <= 0.0f && !clump_without_mass) {
            std::vector<std::string> lines(2, std::string(80, ' '));
            fio::write_str(lines[0], "*", "Estimated volume of buoy No.", b, " is negative:");
            fio::write_str(lines[1], "*", "Vol =", vol, " m^3");
            frame::ERRLST("INISYS", lines, 3);
            (void)user.pause();
        }
        Buoy& y = m.buoy(b);
        y.kind = 1;
        y.mass = bmass;
        y.volume = vol;
        y.cdh = {cdh, cdh};
        y.cdv = cdv;
        y.added = {cmh * bmass, cmh * bmass, cmv * bmass};
        y.lift = -f;
        y.nfz = nfz;
        for (int k = 1; k <= 17; ++k) y.table[static_cast<std::size_t>(k - 1)] = br(k);
    }
}

/// Step 8: the vessel point of the line model.
void vessel_point(FdModel& m, const LineInput& in) {
    VesselPoint& v = m.FAIRPT.at(0);
    v.origin = {in.position(1), -in.position(2), -in.position(3)};
    v.angles = {in.position(4), -in.position(5), -in.position(6)};
}

/// Step 9: the node coordinates and current velocities in the line model's
/// axes (the second and third components turned over).
void node_tables(FdModel& m, const LineInput& in, int nel) {
    for (int n = 1; n <= nel + 1; ++n)
        for (int k = 1; k <= 3; ++k) {
            const double sg = k == 1 ? 1.0 : -1.0;
            m.xnod(k, n) = sg * in.point(n, k);
            m.unod(k, n) = sg * in.current(n, k);
        }
}

/// Step 10: the reals of the line: gravity, density, the seabed springs and
/// the seabed level from the first segment (the one at the anchor) and the
/// depth of the anchor, and the seabed's slope from the bottom angle (the
/// statics lay a line on a plane through its anchor at that angle, so the
/// dynamics rest it on the same plane).
void line_reals(FdModel& m, const LineInput& in, int nseg, float watdep) {
    const float w1 = nseg >= 1 ? in.segment(1).uwiw : 0.0f, d1 = nseg >= 1 ? in.dia(1) : 0.0f;
    const float kv = d1 > 0.0f ? w1 / (d1 / 2.0f) : 0.0f;
    FdLineReal& r = m.RFDCTL;
    r = FdLineReal{};
    r.g = kG;
    r.rho = kRho;
    r.kv = kv;
    r.watdep = watdep;
    r.g_model = kG;
    r.zbot = d1 / 2.0f - in.line.x3ganc;
    r.kl = 0.01f * kv;
    r.kt = kv;
    r.slope = std::tan(in.line.anbot);
    r.rbot = d1 / 2.0f;
    // The cable elements' statics rest the line on a spring of this
    // stiffness under each node (the catenary lays it on the plane).
    const int ne1 = nseg >= 1 ? in.nel(1) : 0;
    if (in.line.linpty == 3 && in.line.ibotco > 0 && ne1 > 0 && d1 > 0.0f)
        r.kstatics = in.segment(1).sleng / static_cast<float>(ne1) * w1 / (0.5f * d1);
}

}  // namespace

void INISYS(FdModel& m, const linestatics::LineDefinition& line, std::span<const float> pts,
            std::span<const float> tens, std::span<const float> cur, std::span<const float> pos6, float watdep,
            frame::DialoguePort& user) {
    const LineInput in{line, pts, tens, cur, pos6};
    const int nseg = std::clamp(m.IFDCTL.nseg, 0, m.nseg);
    const int nbuoy = std::clamp(m.IFDCTL.nbuoy, 0, m.nbuoy);
    const int nel = std::clamp(m.IFDCTL.nel, 0, m.nel);
    segment_elements(m, in, nseg);
    segment_properties(m, in, nseg, nel);
    ea_tables(m, in, nseg);
    element_segments(m, nseg, nel);
    element_lengths(m, in, nel);
    buoys(m, in, nseg, nbuoy, user);
    vessel_point(m, in);
    node_tables(m, in, nel);
    line_reals(m, in, nseg, watdep);
}

}  // namespace fdlines
