// The work arrays of one sea-state analysis and the steps of the driver
// FD_DVK: kinematics and fairlead motion (GENKIN, TRANOM, TRADIR, CREPMA,
// WAVKIN), the iterated solution (FD1SEA with DYNMAT, CONTES), spectra and
// statistics (DINORE, PRISPC, RESVA2), drag linearisation (STADEV), damping,
// wave loads and particle statistics (HYDAMP, WAVELD, PARVAR) and the tension
// statistics (PRINFD_DVK, CALFOR).  Layouts (first index fastest):
//   att     (2, NIP, NFREQ)          horizontal and vertical depth factors
//   vtf     (2, NVDIR, NFREQ, 6)     vessel transfer functions at OMEGA
//   fairtf  (2, NDIR, NFREQ, 6, NVES) fairlead transfer functions
//   up      (2, NDIR, NPRES, NFREQ)  prescribed motions
//   kin     (12, NIP, NDIR, NFREQ)   wave-kinematics factors, element axes
//   zdisp   (2, NDOF, NDIR, NFREQ)   displacement transfer functions
//   sauto   (NNOD, NFREQ, 3)         displacement autospectra x, y, z
//   scross  (2, NNOD, NFREQ, 12)     cross-spectral densities (formed for the print level 5 only)
//   scr     (12, NFREQ, NNOD)        their real parts, as the velocity statistics read them
//   nodeph  (2, NNOD, NDIR, NFREQ)   wave phase factors of the nodes
//   pvar, varr, rel (NIP, 6); covru (NIP, 9); old (NIP, 3); ucur, cmean (3, NIP)
#pragma once

#include <complex>
#include <span>
#include <vector>

#include "fdlines/fdlines.hpp"
#include "platform/farray.hpp"

namespace fdlines {

/// The first linearisation pass of a sea state, kept for the second
/// solution with the scaled spectrum (FD_DVK switches it on): that pass
/// starts from the same damping, and where the damping, the frequencies and
/// the loads are the kept ones its displacements are the kept ones.
struct PassMemo {
    bool active = false, kept = false;
    std::vector<double> ch, zdisp, omega;
    std::vector<std::complex<double>> loads;
};

struct SeaWork {
    int nfreq = 0, nipe = 0, nip = 0, ndir = 0, nnod = 0, ndof = 0, npres = 0, neq = 0, nsky = 0, nel = 0;
    int nvdir = 0, nvfre = 0, nves = 1, lwork = 0, nedof = 6, ncomp = 6;
    plat::Array1<int> ielp;
    plat::Array1<double> xp, yp, zp, wavnum, dirang, dirwgt, att, up, upwork, ch, a, fe, x, zdisp, pvar, varr, covru,
        rel, old, sauto, scross, scr, resp, ucur, cmean, elen, emwork, kin, phase, nw1, nw2, nw3, fairtf, vtf,
        simp, fwork, pwork, nodesd, nodeph, dirq, dircs, dirsn;
    PassMemo memo;
    std::vector<std::complex<double>> loads;   ///< prescribed loads per equation, direction and frequency (FD1SEA)
    std::vector<std::complex<double>> batch_x; ///< solutions of a batch of frequencies (FD1SEA)
    std::vector<double> batch_work;            ///< work area of a batch (solve_batch)
    /// Sizes and clears every array (the wave kinematics when WAVKIN forms
    /// them) and forgets the kept first pass; false when an allocation
    /// failed.
    [[nodiscard]] bool allocate(const FdModel& m, int nvdir_, int nvfre_);
};

void GENKIN(int iprint, FdModel& m, SeaWork& w, std::span<double> omega, int iw, int& ierr);
void TRANOM(int iprint, int nvdir, int nvfre, int nfreq, const plat::Array1<float>& vdir,
            const plat::Array1<float>& vfre, std::span<const double> omega, const plat::Array4<float>& trf,
            std::span<double> vtf, int iw, int& ierr);
void TRADIR(int iprint, FdModel& m, SeaWork& w, const VesselTrf& trf, std::span<const double> omega, int iw,
            int& ierr);
void CREPMA(int iprint, FdModel& m, SeaWork& w, int iw, int& ierr);
void WAVKIN(const FdModel& m, SeaWork& w);
/// The wave phase factors of the nodes and the direction factors (square
/// root of the weight, cosine and sine) that the displacement spectra take.
void node_phases(const FdModel& m, SeaWork& w);

/// One sea state: the iterated linearisation, ITER the passes made.  An
/// iteration that has not settled after MAXIT passes is warned about on IW
/// (label 7200, IERR = the passes made, then "Iteration no") and returns
/// normally with the results of its last pass (IERR 0); a pass that fails
/// returns a negative IERR.
void FD1SEA(int iprint, FdModel& m, SeaWork& w, std::span<const double> omega, std::span<const double> wspec,
            int wavekin, int& iter, int iw, int& ierr);
void PARVAR(int iprint, FdModel& m, SeaWork& w, std::span<const double> omega, std::span<const double> wspec, int wavekin,
            int iw, int& ierr);
void STADEV(int iprint, FdModel& m, SeaWork& w, int wavekin, int iw, int& ierr);
void HYDAMP(int iprint, FdModel& m, SeaWork& w, int iw, int& ierr);
void WAVELD(FdModel& m, SeaWork& w, int e, int f, double omega);
/// The dynamic matrix A = K - w^2 M - i w (CH + alpha M + beta K) into w.a
/// (the coupling with the prescribed motions, KC (1 - i w beta), goes into
/// the loads that FD1SEA forms once per sea state).
void DYNMAT(const FdModel& m, SeaWork& w, double omega);
void DINORE(int iprint, SeaWork& w, const FdModel& m, int f, int iw);
void PRISPC(int iprint, FdModel& m, SeaWork& w, int f, std::span<const double> omega, std::span<const double> wspec, int iw,
            int& ierr);
void RESVA2(int iprint, int iter, FdModel& m, SeaWork& w, std::span<const double> omega, int iw, int& ierr);
void CONTES(int iprint, int nip, double eps, std::span<const double> sdx, std::span<const double> sdy,
            std::span<const double> sdz, std::span<double> rcx, std::span<double> rcy, std::span<double> rcz,
            int& conv, int iw);

/// Tension statistics at the nodes (the four result arrays).
void PRINFD_DVK(FdModel& m, SeaWork& w, std::span<float> sd, std::span<float> sig, std::span<float> xmax,
                std::span<float> tz, float duration, int iopt, std::span<const double> omega,
                std::span<const double> wspec, int iw, int& ierr);
/// The tension transfer-function moduli of element E at end K into w.resp.
void CALFOR(FdModel& m, SeaWork& w, int e, int k, int iw, int& ierr);

}  // namespace fdlines
