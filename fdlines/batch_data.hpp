// One batch of solve_batch (fdlines/batch.hpp) as plain numbers and
// pointers, for the vector code: this header includes nothing, so that the
// file compiled for AVX2 (fdlines/batch_avx2.cpp) holds no inline function
// of a library that another file could take in its place.
#pragma once

namespace fdlines {

/// The frequencies handed to solve_batch at a time.
inline constexpr int kBatch = 4;

/// What became of a lane of a batch.
enum BatchLane : int {
    kLaneDone = 0,     ///< solution, displacement transfer functions and spectra written
    kLaneSolve = 1,    ///< nothing vouched for: the caller solves the frequency on its own
    kLaneSpectra = 2,  ///< the solution written to x: the caller forms the rest (DINORE, PRISPC)
};

/// The lanes' frequencies and right-hand sides (NEQ x NDIR complex values,
/// real part first, or none), their solutions and what became of them, the
/// system matrices in skyline storage, a work area, and where the sea is
/// one direction without swell what the displacement transfer functions
/// and spectra of the lanes' frequencies take and where they go.
struct BatchData {
    int neq = 0, ndir = 0, nsky = 0, lanes = 0;
    bool lumped = false;
    double alpha = 0.0, beta = 0.0;
    const double* sysk = nullptr;
    const double* sysm = nullptr;
    const double* ch = nullptr;
    const int* msky = nullptr;
    double omega[kBatch] = {};
    const double* loads[kBatch] = {};
    double* x[kBatch] = {};
    int* status = nullptr;
    double* work = nullptr;  ///< batch_work_size(neq, ndir, nsky, ndof) doubles

    // The displacement transfer functions and spectra (DINORE, PRISPC).
    bool spectra = false;
    int ndof = 0, nnod = 0;
    const int* mdofeq = nullptr;     ///< per degree of freedom: equation, -constraint equation or 0
    const int* mpndof = nullptr;     ///< first degree of freedom of each node
    double q = 0.0, cs = 0.0, sn = 0.0;  ///< the direction's square root of weight, cosine, sine
    double spec[kBatch] = {};        ///< the wave spectral density at each lane's frequency
    const double* up[kBatch] = {};   ///< the prescribed motions of each lane (complex, by constraint equation)
    const double* phase[kBatch] = {};///< the nodes' wave phase factors of each lane (complex, by node)
    double* zdisp[kBatch] = {};      ///< the displacement transfer functions of each lane (complex, by dof)
    double* sauto[kBatch] = {};      ///< the x autospectrum of node 1 of each lane; node stride 1
    double* scr[kBatch] = {};        ///< the real parts of the twelve cross spectra of node 1; node stride scr_stride
    long spectrum_stride = 0;        ///< from one autospectrum to the next in sauto
    long scr_stride = 0;             ///< from one node to the next in scr
};

/// The twelve velocity integrals of an integration point (RESVA2): the real
/// parts of the twelve cross spectra of the element's two nodes (twelve per
/// frequency), interpolated at the point's relative position XI, weighted by
/// the point's depth attenuation (horizontal, vertical for the z terms 3, 8
/// and 9, none for 10 to 12) and the squared frequency, and integrated by
/// the trapezoidal rule over the NF frequencies OMEGA with steps DOM
/// (DOM[f] = OMEGA[f] - OMEGA[f - 1]).
struct PointIntegral {
    const double* sa = nullptr;   ///< the first node's spectra at frequency 1
    const double* sb = nullptr;   ///< the second node's
    const double* att = nullptr;  ///< the point's horizontal and vertical attenuation at frequency 1
    long att_stride = 0;          ///< from one frequency to the next in att
    const double* omega = nullptr;
    const double* dom = nullptr;
    int nf = 0;
    double xi = 0.0;
};

/// The integrals into OUT (twelve values), in lanes of four where the
/// processor has AVX2, else of two.
void point_integrals(const PointIntegral& p, double* out);
/// The same in lanes of two.
void point_integrals_pairs(const PointIntegral& p, double* out);
/// The same in lanes of four (only to be called where the processor has AVX2).
void point_integrals_avx2(const PointIntegral& p, double* out);

/// The doubles of BatchData::work.
[[nodiscard]] long batch_work_size(int neq, int ndir, int nsky, int ndof);

/// The batch in lanes of two (SSE2; every lane marked kLaneSolve where the
/// processor has no such registers).
void solve_batch_sse2(const BatchData& d);

/// The batch in lanes of four on a processor with AVX2
/// (fdlines/batch_avx2.cpp; only to be called where the processor has it).
void solve_batch_avx2(const BatchData& d);

/// True when the processor has AVX2 and the build its four-lane batch.
[[nodiscard]] bool batch_avx2_available();
/// True when fdlines/batch_avx2.cpp was compiled for AVX2.
[[nodiscard]] bool batch_avx2_built();

/// |re + i im| as the runtime forms it, for the vector code's rare exact test.
[[nodiscard]] double batch_modulus(double re, double im);

}  // namespace fdlines
