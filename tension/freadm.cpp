// FREADM: the element method's driver of the frequency-domain line
// dynamics for one line and one sea state.
#include "tension/freadm.hpp"

#include <algorithm>
#include <vector>

#include "frame/geom.hpp"
#include "platform/fio.hpp"
#include "system/model/run.hpp"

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

}  // namespace

int converted_transfer_count() { return g_trf.stamp; }

void FREADM(std::span<float> SIGT, std::span<float> SIGNT, std::span<float> TEXT, std::span<float> TZT, float DUR,
            std::span<const float, 6> VOFF, float WDIR, int NSEG, std::span<const int> ISEG,
            std::span<const float> RSEG, const plat::Array2<float>& XNOD, std::span<const float> TNOD,
            std::span<const int> IBUO, std::span<const float> RBUO, const plat::Array2<float>& VCUR, int WFM_COUNT,
            const plat::Array3<std::complex<float>>& WFM, const plat::Array1<float>& FRE,
            const plat::Array1<float>& DIR, std::span<const float> FREQ, std::span<const float> SWAV, float WATDEP,
            float ZANC, int IBOTCO, int IUNIT, int& IERR) {
    // Counts: the line is cut segment by segment into its given elements.
    int nel = 0, nss = 0, nb = 0;
    for (int k = 0; k < std::max(NSEG, 0); ++k) {
        const std::size_t r = static_cast<std::size_t>(5 * k);
        nel += std::max(ISEG[r + 1], 0);
        nb = std::max(nb, ISEG[r + 2]);
        const int nea = ISEG[r + 3];
        nss += nea == 1 ? 1 : std::max(2 * nea, 0);
    }
    const int nnode = nel + 1;
    const int nfree = std::max(3 * nel - 3, 0);
    fdlines::FdModel m;
    m.allocate(nel, std::max(NSEG, 0), nb);
    auto& c = m.IFDCTL;
    for (long i = 1; i <= c.extent(1); ++i) c(i) = 0;
    c(1) = NSEG, c(2) = 24, c(3) = 36, c(4) = nss, c(6) = 10, c(7) = 3, c(8) = nb, c(12) = 16, c(13) = 1, c(15) = 1;
    // The element model lays its seabed springs under a switch of 1; every
    // bottom-contact code of a characteristic (1 with friction, larger
    // without) rests the line on the bottom, so each of them sets it.
    c(16) = nnode, c(18) = 5, c(19) = 2, c(20) = 3, c(21) = 0, c(36) = 1, c(38) = IBOTCO > 0 ? 1 : 0, c(40) = 5;
    c(45) = 0;
    c(46) = 1, c(47) = 1, c(53) = 1, c(69) = nel, c(75) = 1, c(76) = nfree, c(77) = 1;

    if (WFM_COUNT != g_trf.stamp) {
        g_trf.trf = fdlines::VesselTrf{};
        fdlines::SETTRF(g_trf.trf, WFM, FRE, DIR);
        g_trf.stamp = WFM_COUNT;
    }
    const float heading = frame::ANG2PI(-WDIR);
    fdlines::FEMCTL(m, FREQ, WATDEP);
    std::vector<float> pts(static_cast<std::size_t>(3 * nnode)), cur(pts.size());
    for (int n = 1; n <= nnode; ++n)
        for (int j = 1; j <= 3; ++j) {
            pts[static_cast<std::size_t>(3 * (n - 1) + j - 1)] = XNOD(j, n);
            cur[static_cast<std::size_t>(3 * (n - 1) + j - 1)] = VCUR(j, n);
        }
    fdlines::INISYS(m, ISEG, RSEG, IBUO, RBUO, pts, TNOD, cur, VOFF, WATDEP, ZANC);
    if (fdlines::BUILDFEM(m, IUNIT) != 0) {
        fio::write(IUNIT, "*", "ERROR in FREADM: Error return from BUILDFEM");
        IERR = -1;
        return;
    }
    if (fdlines::BUILDSYS(m, IUNIT) != 0) {
        fio::write(IUNIT, "*", "ERROR in FREADM: Error return from BUILDSYS");
        IERR = -1;
        return;
    }
    std::vector<double> omega(FREQ.begin(), FREQ.end()), wspec(SWAV.begin(), SWAV.end());
    if (fdlines::FD_DVK(m, g_trf.trf, omega, wspec, heading, SIGT, SIGNT, TEXT, TZT, DUR, IUNIT) != 0) {
        fio::write(IUNIT, "*", "ERROR in FREADM: Error return from FD_DVK");
        IERR = -1;
        return;
    }
    IERR = 0;
}


}  // namespace tension
