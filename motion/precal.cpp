// The hand-over step of the SYSTEM menu (PRECAL): the pending transfer-function
// pre-calculation (WAMADM), the transfer-function file and the mooring-system
// initialisation.
#include "motion/precal.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "environment/wavspc.hpp"
#include "motion/raovis.hpp"
#include "model/wfmsym.hpp"

#include "dialogue/ask.hpp"
#include "dialogue/vornpar.hpp"
#include "frame/dvkerr.hpp"
#include "frame/files.hpp"
#include "frame/geom.hpp"
#include "frame/prtcom.hpp"
#include "platform/fmath.hpp"
#include "model/vessel_dat.hpp"
#include "linestatics/characteristic/inimoor.hpp"
#include "platform/fio.hpp"
#include "model/syssta.hpp"

namespace motion {

namespace fio = plat::fio;

namespace {

constexpr int kMotions = 6;

// Writes "wfmtran.out" afresh (an existing file is kept as .bak).  The file
// is a by-product of the hand-over: a failure to open it is reported and
// does not change the step's status.
void write_file(int iscr) {
    int ios = 0;
    frame::FILOPN(WFMTRAN_UNIT, "", "wfmtran", ".out", "NEW", "FORMATTED", ios);
    if (ios != 0) {
        const std::vector<std::string> lines = frame::broken_lines(frame::open_failure_lines(ios, WFMTRAN_FILE));
        frame::DVKERR("PRECAL", std::nullopt, lines, 3, iscr);
        return;
    }
    write_transfer_functions(WFMTRAN_UNIT);
    (void)fio::close(WFMTRAN_UNIT);
    // A file the system did not take whole is said by its name and the
    // system's reason (a batch run ends there).
    (void)frame::report_write_failures();
}

}  // namespace

void write_transfer_functions(int iunit) {
    const auto& v = model::VESSEL_DAT;
    fio::write(iunit, "*", "");
    fio::write(iunit, "*", " ============= Wave-to-motion transfer functions (WAMIT form) ============");
    fio::write(iunit, "*", "");
    fio::write(iunit, "*", " Order: Period (s), Direction (deg), Motion No., (Mod,Arg), (Re,Im)");
    fio::write(iunit, "*", "");

    if (v.wfm.allocated() && v.wfm_fre.allocated() && v.wfm_dir.allocated()) {
        // The grid lists and the table agree when a reader filled them; a
        // shorter list or table limits what is written.
        const long nf = std::min(v.wfm.extent(1), v.wfm_fre.extent(1));
        const long nd = std::min(v.wfm.extent(2), v.wfm_dir.extent(1));
        const long nm = std::min<long>(v.wfm.extent(3), kMotions);
        const long f0 = v.wfm.lbound(1), d0 = v.wfm.lbound(2), m0 = v.wfm.lbound(3);
        const long g0 = v.wfm_fre.lbound(1), h0 = v.wfm_dir.lbound(1);
        for (long i = nf - 1; i >= 0; --i) {
            const float period = plat::fm::two_pi_f / v.wfm_fre(g0 + i);
            for (long j = 0; j < nd; ++j) {
                const float dir = v.wfm_dir(h0 + j) * plat::fm::rad_to_deg_f;
                for (long k = 0; k < nm; ++k) {
                    const auto z = v.wfm(f0 + i, d0 + j, m0 + k);
                    fio::write(iunit, "(2F8.2,I5,4E14.5)", period, dir, static_cast<int>(k + 1),
                               frame::complex_modulus(z), frame::complex_phase(z), z.real(), z.imag());
                }
            }
        }
    }
    fio::write(iunit, "*", "");
}

void WAMADM(model::VesselDatArea& vd, std::span<const float> ws, std::span<const float> s,
            std::string_view file, std::span<const int> units, int& istat) {
    using cfloat = std::complex<float>;
    const frame::UnitList ul{units};
    const int prt = ul.screen();
    const int elunit = ul.file();
    istat = 0;
    frame::ERRCLR();
    const auto fail = [&](const std::string& text) {
        frame::ERRTXT("WAMADM", text, 1);
        istat = -1;
    };
    if (!vd.mass6.allocated() || vd.mass6.extent(1) != 6 || vd.mass6.extent(2) != 6)
        return fail("Vessel structural mass 6DOF has not been defined");
    const int nf = vd.wff_fre.allocated() ? static_cast<int>(vd.wff_fre.extent(1)) : 0;
    const int nd = vd.wff_dir.allocated() ? static_cast<int>(vd.wff_dir.extent(1)) : 0;
    if (nf > MXFRE) return fail("More than 60 frequencies in the wave-force transfer functions");
    if (nd > MXHEAD) return fail("More than 12 directions in the wave-force transfer functions");
    if (static_cast<int>(ws.size()) > MXSPEC) return fail("More than 300 points in the wave spectrum");
    if (nf > 0 && (!vd.wff1.allocated() || vd.wff1.extent(1) < nf || vd.wff1.extent(2) < nd ||
                   vd.wff1.extent(3) < 6 || !vd.amass_w.allocated() || vd.amass_w.extent(3) < nf ||
                   !vd.damp_w.allocated() || vd.damp_w.extent(3) < nf))
        return fail("Wave forces, added mass or damping are missing for the pre-calculation");
    const int code = vd.isympr_wff;
    if (code < 0 || code > 2) return fail("Unknown symmetry code of the wave-force transfer functions");
    // The equation of motion per frequency.
    std::vector<float> omega(static_cast<std::size_t>(nf)), kappa(static_cast<std::size_t>(nf));
    plat::Array3<float> mass(6, 6, std::max(nf, 1)), damp(6, 6, std::max(nf, 1)), rest(6, 6, std::max(nf, 1));
    // The store's stiffness is in the program's axes; the equation of motion
    // is solved in WAMIT's, as its mass, damping and forces are.
    plat::Array2<float> wamit_stif = vd.stif;
    model::turn_stiffness_axes(wamit_stif);
    CTable fexc(std::max(nf, 1), std::max(nd, 1), 6);
    for (int k = 1; k <= nf; ++k) {
        const float w = vd.wff_fre(k);
        omega[static_cast<std::size_t>(k - 1)] = w;
        kappa[static_cast<std::size_t>(k - 1)] = w * w / plat::fm::gravity_f;
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j) {
                mass(i, j, k) = vd.mass6(i, j) + vd.amass_w(i, j, k);
                damp(i, j, k) = vd.damp_w(i, j, k);
            }
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) rest(2 + i, 2 + j, k) = wamit_stif(i, j);
        for (int d = 1; d <= nd; ++d)
            for (int m = 1; m <= 6; ++m) {
                const cfloat v = vd.wff1(k, d, m);
                fexc(k, d, m) = cfloat(v.imag(), v.real());
            }
    }
    // The element data.
    std::string name(plat::trim_both(file));
    if (name.size() > 72) name.resize(72);
    for (char& c : name)
        if (c == '\\') c = '/';
    int eios = 0;
    frame::FILOPN(elunit, "", name, "", "READ", "FORMATTED", eios);
    if (eios != 0) return fail("Element data file " + name + " cannot be opened");
    ElementData el;
    int ist = 0;
    ELEMRD(elunit, el, prt, ist);
    (void)fio::close(elunit);
    if (ist < 0) return fail("Element data file " + name + " cannot be read");
    // The solution, with a trace of the passes at file-output level 5.
    int trace = 0;
    if (dialogue::VORNGET(dialogue::vp::IFILE) >= 5) {
        int ios = 0;
        frame::FILOPN(60, "", "rao", ".tst", "NEW", "FORMATTED", ios);
        if (ios == 0) trace = 60;
    }
    std::vector<float> head(static_cast<std::size_t>(nd));
    for (int d = 1; d <= nd; ++d) head[static_cast<std::size_t>(d - 1)] = vd.wff_dir(d);
    CTable pot, vis;
    RAOVIS(omega, kappa, head, el, plat::fm::water_density_f, fexc, mass, damp, rest, ws, s, pot, vis, prt, trace, ist);
    if (trace > 0) {
        (void)fio::close(trace);
        (void)frame::report_write_failures();
    }
    if (ist < 0) return fail("The transfer functions could not be solved");
    // Into wfm, over the full circle of directions.
    const std::array<float, 6> s_circle{-1, 1, 1, -1, 1, 1}, s_sector{-1, -1, 1, 1, 1, -1};
    const auto value = [&](int k, int d, int m) {
        const cfloat v = vis(k, d, m);
        return cfloat(v.imag(), v.real());
    };
    plat::Array1<float> fre(nf), dir;
    for (int k = 1; k <= nf; ++k) fre(k) = omega[static_cast<std::size_t>(k - 1)];
    plat::Array3<cfloat> wfm;
    if (code == 0) {
        // A full circle: a wave of WAMIT heading beta runs at 2 pi - beta in
        // the vessel's axes (sway and heave reversed), with surge and roll
        // negated, as the hydrodynamic import takes a WAMIT table of the
        // whole circle.  For a hull symmetric about its centre plane this is
        // the table that a half circle gives with its mirrored half.  Heading
        // 0 lands on 2 pi and heading 2 pi on 0; the directions ascend.
        constexpr float TWOPI = plat::fm::two_pi_f;
        std::vector<std::pair<float, int>> order;
        for (int d = 1; d <= nd; ++d) {
            float t = frame::ANG2PI(TWOPI - vd.wff_dir(d));
            if (std::fabs(vd.wff_dir(d)) <= 1.0e-5f) t = TWOPI;
            if (std::fabs(vd.wff_dir(d) - TWOPI) <= 1.0e-5f) t = 0.0f;
            order.emplace_back(t, d);
        }
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        dir.allocate(nd);
        wfm.allocate(nf, nd, 6);
        for (int j = 1; j <= nd; ++j) {
            const auto [t, src] = order[static_cast<std::size_t>(j - 1)];
            dir(j) = t;
            for (int k = 1; k <= nf; ++k)
                for (int m = 1; m <= 6; ++m) wfm(k, j, m) = s_circle[static_cast<std::size_t>(m - 1)] * value(k, src, m);
        }
    } else {
        // The given sector in vessel-motion signs, the same whether it is a
        // half or a quarter circle (its own values do not depend on how it is
        // completed), completed by the mirror symmetry that the hydrodynamic
        // import uses: the import's table of the same RAOs.
        const auto& base = s_sector;
        dir.allocate(nd);
        wfm.allocate(nf, nd, 6);
        for (int j = 1; j <= nd; ++j) {
            dir(j) = vd.wff_dir(j);
            for (int k = 1; k <= nf; ++k)
                for (int m = 1; m <= 6; ++m) wfm(k, j, m) = base[static_cast<std::size_t>(m - 1)] * value(k, j, m);
        }
        int sym = code;
        model::WFMSYM(wfm, dir, fre, sym);
    }
    vd.wfm = std::move(wfm);
    vd.wfm_fre = std::move(fre);
    vd.wfm_dir = std::move(dir);
    vd.isympr_wfm = 0;
}

void PRECAL(std::span<const float, 6> pos, int iswitch, int& istat) {
    const int iscr = frame::UNITNO.screen_unit();
    const int ifile = dialogue::VORNGET(dialogue::vp::IFILE);
    istat = 0;

    auto& vd = model::VESSEL_DAT;
    if (vd.iprecal == 1) {
        const dialogue::UserPort wave_user;
        const environment::WaveTable wt = environment::WAVSPC(wave_user);
        const int nf = wt.has_waves() ? wt.nf() : 0, nd = wt.has_waves() ? wt.nd() : 0;
        if (nd != 1) {
            // The request stays pending; the hand-over fails, so that a batch
            // run does not go on without the transfer functions it asked for.
            frame::DVKERR("PRECAL", 1, "Calculation of viscous excitation and damping only for unidirectional sea", 1,
                          iscr);
            istat = -1;
            return;
        }
        std::vector<float> ws(static_cast<std::size_t>(nf)), s(static_cast<std::size_t>(nf));
        for (int i = 1; i <= nf; ++i) {
            ws[static_cast<std::size_t>(i - 1)] = wt.freq(i);
            s[static_cast<std::size_t>(i - 1)] = wt.dens(i, 1);
        }
        const auto units = frame::UNITNO.unit_list();
        WAMADM(vd, ws, s, "wam.inp", units, istat);
        if (istat < 0) return;
        vd.iprecal = 2;
        vd.wfm_present = 2;
        // The transfer functions were replaced: copies converted from the old
        // ones (the element method's) must be made again.
        ++vd.wfm_count;
        model::SYSSTA(model::SS_WFM) = 2;
    }

    if (ifile >= 5) write_file(iscr);

    dialogue::UserPort user(dialogue::UserPort::PauseWords::keep);
    if (model::SYSSTA(model::SS_MOORING) == 1) linestatics::INIMOOR(istat, pos, iswitch, user);
}

}  // namespace motion
