// The frequency-domain analysis of one line for one sea state (FD_DVK):
// kinematics, fairlead motion, the iterated solution, the tension statistics
// and, for non-Rayleigh tension peaks, the second pass on a scaled spectrum.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fdlines/fdlines.hpp"
#include "fdlines/sea.hpp"
#include "fdlines/util.hpp"
#include "frame/dvkerr.hpp"
#include "platform/fio.hpp"
#include "platform/interp.hpp"
#include "model/run.hpp"
#include "model/syssta.hpp"

namespace fdlines {

namespace fio = plat::fio;

namespace {

// The work arrays of a sea state, kept from one line's analysis to the next
// so that the next finds their memory in place (every array is sized and
// cleared again for each analysis).
SeaWork g_work;
const bool g_work_kept = model::keep_for_run(g_work);

std::string line79(std::string_view text) {
    std::string l(text);
    l.resize(79, ' ');
    return l;
}

/// The spectrum S given at the caller's frequencies F (strictly increasing),
/// linearly interpolated at the analysis frequencies W; ends held.
void resample(std::span<const double> f, std::span<const double> s, std::span<const double> w, std::span<double> out) {
    namespace ip = plat::interp;
    const int n = static_cast<int>(f.size());
    for (std::size_t j = 0; j < w.size(); ++j) {
        const double x = w[j];
        if (x <= ip::at(f, 1)) out[j] = ip::at(s, 1);
        else if (x >= ip::at(f, n)) out[j] = ip::at(s, n);
        else {
            const int k = ip::scan_above(f, n, x, 2);  // F(k - 1) <= X < F(k)
            out[j] = ip::value(ip::Form::fraction, x, ip::at(f, k - 1), ip::at(f, k), ip::at(s, k - 1), ip::at(s, k));
        }
    }
}

}  // namespace

int FD_DVK(FdModel& m, const VesselTrf& trf, std::span<double> omega, std::span<double> wspec, float heading,
           std::span<float> sd, std::span<float> sig, std::span<float> xmax, std::span<float> tz, float duration,
           int iw) {
    int ierr = 0;
    const int iprint = 0;
    // The failure report names the sea state by height and period, which the
    // element method is never handed (it takes the spectrum itself): the
    // report's "Hs =      0.000 Tp =      0.000" is the intended text, as it
    // has always been.  Not a fault to correct.
    const double hs = 0.0, tp = 0.0;
    int block = 1;
    SeaWork& w = g_work;
    const int nfreq = m.IFDDIM.nfreq, nnod = m.MSAMP.nnod;
    if (nfreq < 1 || omega.size() < static_cast<std::size_t>(nfreq) || wspec.size() < 2 * static_cast<std::size_t>(nfreq) ||
        sd.size() < static_cast<std::size_t>(nnod) || sig.size() < static_cast<std::size_t>(nnod) ||
        xmax.size() < static_cast<std::size_t>(nnod) || tz.size() < static_cast<std::size_t>(nnod) || nnod < 2 ||
        m.IFDDIM.nipe < 2) {
        ierr = 0;
        ERRLAB("FD_DVK", 7000, iw, ierr);
        return ierr;
    }
    if (!w.allocate(m, trf.nvdir, trf.nvfre)) {
        frame::DVKERR("FD_DVK", 1, line79("ERROR in FD: Memory allocation failed"), 1, iw);
        return -1;
    }
    const std::span<double> om = omega.first(nfreq);
    const std::span<double> sea = wspec.first(2 * static_cast<std::size_t>(nfreq));

    // GENKIN replaces the frequencies by an equidistant grid between the
    // caller's first and last; the spectra, given at the caller's
    // frequencies, are carried over to that grid.
    const std::vector<double> fcall(om.begin(), om.end()), scall(sea.begin(), sea.end());
    GENKIN(iprint, m, w, om, iw, ierr);
    if (ierr != 0) return -1;
    bool increasing = true;
    for (int i = 1; i < nfreq; ++i) increasing = increasing && fcall[i] > fcall[i - 1];
    if (increasing && nfreq >= 2)
        for (int c = 0; c < 2; ++c)
            resample(fcall, std::span<const double>(scall).subspan(static_cast<std::size_t>(c) * nfreq, nfreq), om,
                     sea.subspan(static_cast<std::size_t>(c) * nfreq, nfreq));

    TRANOM(iprint, trf.nvdir, trf.nvfre, nfreq, trf.dir, trf.fre, om, trf.trf, w.vtf.all(), iw, ierr);
    if (ierr != 0) {
        ERRLAB("FD_DVK", 7020, iw, ierr);
        return ierr;
    }
    auto solution_failed = [&]() {
        if (ierr == 0) ierr = -1;
        ERRLAB("FD_DVK", 7200, iw, ierr);
        fio::write(iw, "()");
        fio::write(iw, "(7X,A,I5)", " Sea state block number ", block);
        fio::write(iw, "(7X,A,F10.3,A,F10.3)", " Hs = ", hs, " Tp = ", tp);
        fio::write(iw, "()");
        return ierr;
    };
    block = 1;
    w.dirang(1) = heading;
    w.dirwgt(1) = 1.0;
    if (w.npres >= 1 && w.nves != 0) {
        TRADIR(iprint, m, w, trf, om, iw, ierr);
        if (ierr != 0) return solution_failed();
    }
    // The wave kinematics are only read by the wave loads on the line.
    const int wavekin = m.IFDDIM.wavekin;
    if (wavekin != 0) WAVKIN(m, w);
    w.memo.active = true;
    int iter = 0;
    FD1SEA(iprint, m, w, om, sea, wavekin, iter, iw, ierr);
    if (ierr != 0) return solution_failed();
    PRINFD_DVK(m, w, sd, sig, xmax, tz, duration, 1, om, sea, iw, ierr);
    if (ierr != 0) return solution_failed();
    if (model::SYSSTA(model::SS_WF_RAYLEIGH) != 0) return 0;

    // Second pass for non-Rayleigh peaks: the spectrum scaled so that a
    // linear line would have the extreme divided by sqrt(2) as its standard
    // deviation.  Without a response at the fairlead there is nothing to
    // scale, and the first pass stands.
    if (!(sd[nnod - 1] > 0.0f)) return 0;
    const double r = static_cast<double>(xmax[nnod - 1] / sd[nnod - 1]);
    for (double& v : sea) v *= 0.5 * r * r;
    // The significant value stays that of the first pass, with its standard
    // deviation: the second pass's own (twice a standard deviation scaled up
    // to the extreme over sqrt(2)) would be sqrt(2) times the extreme, a
    // "significant" tension above the maximum.
    std::vector<float> w2(sd.size(), 0.0f), sig2(sig.size(), 0.0f);
    FD1SEA(iprint, m, w, om, sea, wavekin, iter, iw, ierr);
    if (ierr != 0) return solution_failed();
    PRINFD_DVK(m, w, w2, sig2, xmax, tz, duration, 1, om, sea, iw, ierr);
    if (ierr != 0) return solution_failed();
    for (std::size_t i = 0; i < xmax.size() && i < w2.size(); ++i) xmax[i] = w2[i] * 1.4142135f;
    return 0;
}

}  // namespace fdlines
