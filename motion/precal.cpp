#include "motion/precal.hpp"

#include <algorithm>
#include <string>

#include "dialogue/vornpar.hpp"
#include "frame/dvkerr.hpp"
#include "frame/files.hpp"
#include "frame/geom.hpp"
#include "frame/prtcom.hpp"
#include "platform/fmath.hpp"
#include "system/model/vessel_dat.hpp"
#include "linestatics/characteristic/inimoor.hpp"
#include "platform/fio.hpp"
#include "system/model/syssta.hpp"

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
        std::string t(72, ' ');
        frame::IOERRT(ios, t);
        const std::string lines[] = {std::string("Transfer-function file ") + WFMTRAN_FILE + " could not be opened:",
                                     t};
        frame::DVKERR("PRECAL", std::nullopt, lines, 3, iscr);
        return;
    }
    write_transfer_functions(WFMTRAN_UNIT);
    (void)fio::close(WFMTRAN_UNIT);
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

void PRECAL(float watdep, std::span<const float, 6> pos, int iswitch, int& istat) {
    (void)watdep;  // handed to the pre-calculation, which is not part of this build
    const int iscr = frame::UNITNO(5);
    const int ifile = dialogue::VORNGET(dialogue::vp::IFILE);
    istat = 0;

    // A pending pre-calculation cannot be carried out: the request stays
    // pending, nothing below is done, and the hand-over fails.
    if (model::VESSEL_DAT.iprecal == 1) {
        fio::write(iscr, "(1X,A)", "Transfer-function pre-calculation (WAMADM) is not in this build");
        istat = -1;
        return;
    }

    if (ifile >= 5) write_file(iscr);

    if (model::SYSSTA(model::SS_MOORING) == 1) linestatics::INIMOOR(istat, pos, iswitch);
}

}  // namespace motion
