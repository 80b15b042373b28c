// FREADM: the element method's driver of the frequency-domain line
// dynamics for one line and one sea state.
#include "tension/freadm.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "frame/dialogue_port.hpp"
#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "model/run.hpp"

#include "fdlines/fdlines.hpp"

namespace tension {

namespace {

// The vessel transfer functions in the line model's conventions, kept from
// one line to the next until the transfer functions are read again.
struct KeptTransfer {
    fdlines::VesselTrf trf;
    int stamp = -999;
};
KeptTransfer g_trf;
const bool g_trf_kept = model::keep_for_run(g_trf);

/// The model of the line sized from its segments (the line is cut segment by
/// segment into its given elements) with its control data.
void size_model(const ElementMethodLine& line, fdlines::FdModel& m) {
    const linestatics::LineDefinition& d = line.definition;
    const int nseg = static_cast<int>(d.segments.size());
    int nel = 0, nss = 0, nb = 0;
    for (int k = 1; k <= nseg; ++k) {
        const linestatics::SegmentDefinition& s = d.segment(k);
        nel += std::max(s.nel, 0);
        nb = std::max(nb, s.ibuoy);
        nss += s.nea == 1 ? 1 : std::max(2 * s.nea, 0);
    }
    m.allocate(nel, nseg, nb);
    fdlines::FdControl& c = m.IFDCTL;
    c = fdlines::FdControl{};
    c.nseg = nseg;
    c.ealen = nss;
    c.nbuoy = nb;
    c.nnod = nel + 1;
    // The element model lays its seabed springs under a switch of 1; every
    // bottom-contact code of a characteristic (1 with friction, larger
    // without) rests the line on the bottom, so each of them sets it.
    c.bottom_contact = d.ibotco > 0 ? 1 : 0;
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
/// buoy and node tables from the line's definition and its static
/// configuration; a buoy warning pauses through USER.
void set_up(const ElementMethodLine& line, fdlines::FdModel& m, frame::DialoguePort& user) {
    fdlines::FEMCTL(m, line.freq, line.watdep);
    const int nnode = m.IFDCTL.nnod;
    std::vector<float> pts(static_cast<std::size_t>(3 * nnode)), cur(pts.size());
    for (int n = 1; n <= nnode; ++n)
        for (int j = 1; j <= 3; ++j) {
            pts[static_cast<std::size_t>(3 * (n - 1) + j - 1)] = line.xnod(j, n);
            cur[static_cast<std::size_t>(3 * (n - 1) + j - 1)] = line.vcur(j, n);
        }
    fdlines::INISYS(m, line.definition, pts, line.tnod, cur, line.voff, line.watdep, user);
}

}  // namespace

int converted_transfer_count() { return g_trf.stamp; }

int FREADM(const ElementMethodLine& line, const ElementMethodResult& out, int iunit, frame::DialoguePort& user) {
    // A step of the line model that fails has reported; this names the step,
    // one record with the blank of a list-directed write before it.
    const auto failed = [iunit](std::string_view step) {
        frame::error_banner(iunit, frame::Banner::in_lower_colon, "FREADM", {.indent = 1},
                            std::string("Error return from ").append(step));
        return -1;
    };
    fdlines::FdModel m;
    size_model(line, m);
    const fdlines::VesselTrf& trf = kept_transfer(line);
    const float heading = frame::ANG2PI(-line.wdir);
    set_up(line, m, user);
    if (fdlines::BUILDFEM(m, iunit) != 0) return failed("BUILDFEM");
    if (fdlines::BUILDSYS(m, iunit) != 0) return failed("BUILDSYS");
    std::vector<double> omega(line.freq.begin(), line.freq.end()), wspec(line.swav.begin(), line.swav.end());
    if (fdlines::FD_DVK(m, trf, omega, wspec, heading, out.sigt, out.signt, out.text, out.tzt, line.dur, iunit) != 0)
        return failed("FD_DVK");
    return 0;
}

}  // namespace tension
