// FREADM: the element method's driver of the frequency-domain line
// dynamics for one line and one sea state.
#include "tension/freadm.hpp"

#include <algorithm>
#include <vector>

#include "dialogue/ask.hpp"
#include "frame/geom.hpp"
#include "platform/fio.hpp"
#include "model/run.hpp"

#include "fdlines/fdlines.hpp"

namespace tension {

namespace fio = plat::fio;

namespace {

// The vessel transfer functions in the line model's conventions, kept from
// one line to the next until the transfer functions are read again.
struct KeptTransfer {
    fdlines::VesselTrf trf;
    int stamp = -999;
};
KeptTransfer g_trf;
const bool g_trf_kept = model::keep_for_run(g_trf);

/// The model of the line sized from its segment records (the line is cut
/// segment by segment into its given elements) with its control data.
void size_model(const ElementMethodLine& line, fdlines::FdModel& m) {
    int nel = 0, nss = 0, nb = 0;
    for (int k = 0; k < std::max(line.nseg, 0); ++k) {
        const std::size_t r = static_cast<std::size_t>(5 * k);
        nel += std::max(line.iseg[r + 1], 0);
        nb = std::max(nb, line.iseg[r + 2]);
        const int nea = line.iseg[r + 3];
        nss += nea == 1 ? 1 : std::max(2 * nea, 0);
    }
    m.allocate(nel, std::max(line.nseg, 0), nb);
    fdlines::FdControl& c = m.IFDCTL;
    c = fdlines::FdControl{};
    c.nseg = line.nseg;
    c.ealen = nss;
    c.nbuoy = nb;
    c.nnod = nel + 1;
    // The element model lays its seabed springs under a switch of 1; every
    // bottom-contact code of a characteristic (1 with friction, larger
    // without) rests the line on the bottom, so each of them sets it.
    c.bottom_contact = line.ibotco > 0 ? 1 : 0;
    c.nel = nel;
    c.nfree = std::max(3 * nel - 3, 0);
}

/// The converted transfer functions, made again when they have been read
/// again since the last line.
const fdlines::VesselTrf& kept_transfer(const ElementMethodLine& line) {
    if (line.wfm_count != g_trf.stamp) {
        g_trf.trf = fdlines::VesselTrf{};
        fdlines::SETTRF(g_trf.trf, line.wfm, line.fre, line.dir);
        g_trf.stamp = line.wfm_count;
    }
    return g_trf.trf;
}

/// The set-up of the line model: control data, then the segment, element,
/// buoy and node tables from the records and the static configuration; a
/// buoy warning pauses in the dialogue.
void set_up(const ElementMethodLine& line, fdlines::FdModel& m) {
    fdlines::FEMCTL(m, line.freq, line.watdep);
    const int nnode = m.IFDCTL.nnod;
    std::vector<float> pts(static_cast<std::size_t>(3 * nnode)), cur(pts.size());
    for (int n = 1; n <= nnode; ++n)
        for (int j = 1; j <= 3; ++j) {
            pts[static_cast<std::size_t>(3 * (n - 1) + j - 1)] = line.xnod(j, n);
            cur[static_cast<std::size_t>(3 * (n - 1) + j - 1)] = line.vcur(j, n);
        }
    dialogue::UserPort user;
    fdlines::INISYS(m, line.iseg, line.rseg, line.ibuo, line.rbuo, pts, line.tnod, cur, line.voff, line.watdep,
                    line.zanc, user);
}

}  // namespace

int converted_transfer_count() { return g_trf.stamp; }

int FREADM(const ElementMethodLine& line, const ElementMethodResult& out, int iunit) {
    fdlines::FdModel m;
    size_model(line, m);
    const fdlines::VesselTrf& trf = kept_transfer(line);
    const float heading = frame::ANG2PI(-line.wdir);
    set_up(line, m);
    if (fdlines::BUILDFEM(m, iunit) != 0) {
        fio::write(iunit, "*", "ERROR in FREADM: Error return from BUILDFEM");
        return -1;
    }
    if (fdlines::BUILDSYS(m, iunit) != 0) {
        fio::write(iunit, "*", "ERROR in FREADM: Error return from BUILDSYS");
        return -1;
    }
    std::vector<double> omega(line.freq.begin(), line.freq.end()), wspec(line.swav.begin(), line.swav.end());
    if (fdlines::FD_DVK(m, trf, omega, wspec, heading, out.sigt, out.signt, out.text, out.tzt, line.dur, iunit) != 0) {
        fio::write(iunit, "*", "ERROR in FREADM: Error return from FD_DVK");
        return -1;
    }
    return 0;
}

}  // namespace tension
