// The one place that calls LAPACK: the Fortran prototypes (every argument by
// address, the lengths of the character arguments as trailing hidden
// arguments) and the wrappers that check the array lengths and hand INFO back.
#include "platform/lapack.hpp"

#include <cstddef>

extern "C" {
// The trailing underscore is the symbol name common Fortran compilers give an external routine.
// int stands for the default 32-bit INTEGER here, so a LAPACK built with 64-bit integers would not
// fit these prototypes.
void sgesv_(const int* n, const int* nrhs, float* a, const int* lda, int* ipiv, float* b, const int* ldb, int* info);
void cgesv_(const int* n, const int* nrhs, std::complex<float>* a, const int* lda, int* ipiv, std::complex<float>* b,
            const int* ldb, int* info);
void sgeev_(const char* jobvl, const char* jobvr, const int* n, float* a, const int* lda, float* wr, float* wi,
            float* vl, const int* ldvl, float* vr, const int* ldvr, float* work, const int* lwork, int* info,
            std::size_t ljobvl, std::size_t ljobvr);
void spotrf_(const char* uplo, const int* n, float* a, const int* lda, int* info, std::size_t luplo);
void spotrs_(const char* uplo, const int* n, const int* nrhs, const float* a, const int* lda, float* b,
             const int* ldb, int* info, std::size_t luplo);
void spotri_(const char* uplo, const int* n, float* a, const int* lda, int* info, std::size_t luplo);
}

namespace plat::lapack {

namespace {

// True when an array of `size` elements holds `cols` columns of leading
// dimension `ld` (the last column needs only `rows` elements).
bool holds(std::size_t size, int ld, int rows, int cols) {
    // An empty matrix needs no elements. Leaving here also keeps cols - 1 from wrapping in the
    // unsigned sum, and lets a negative n through to LAPACK, which reports it under its own
    // argument number.
    if (rows <= 0 || cols <= 0) return true;
    // With ld 5, rows 3 and cols 4 the need is 5 * 3 + 3 = 18 elements, not 20. Each factor is
    // widened before the product, so a large matrix does not overflow int.
    return static_cast<std::size_t>(ld) * static_cast<std::size_t>(cols - 1) + static_cast<std::size_t>(rows) <= size;
}

}  // namespace

int SGESV(int n, int nrhs, std::span<float> a, int lda, std::span<int> ipiv, std::span<float> b, int ldb) {
    // The codes follow LAPACK's argument positions (A is 3, IPIV 5, B 6), so a caller reads a
    // short array and an illegal argument the same way.
    if (!holds(a.size(), lda, n, n)) return -3;
    if (ipiv.size() < static_cast<std::size_t>(n > 0 ? n : 0)) return -5;
    if (!holds(b.size(), ldb, n, nrhs)) return -6;
    int info = 0;
    sgesv_(&n, &nrhs, a.data(), &lda, ipiv.data(), b.data(), &ldb, &info);
    return info;
}

int CGESV(int n, int nrhs, std::span<std::complex<float>> a, int lda, std::span<int> ipiv,
          std::span<std::complex<float>> b, int ldb) {
    if (!holds(a.size(), lda, n, n)) return -3;
    if (ipiv.size() < static_cast<std::size_t>(n > 0 ? n : 0)) return -5;
    if (!holds(b.size(), ldb, n, nrhs)) return -6;
    int info = 0;
    cgesv_(&n, &nrhs, a.data(), &lda, ipiv.data(), b.data(), &ldb, &info);
    return info;
}

int SGEEV(char jobvl, char jobvr, int n, std::span<float> a, int lda, std::span<float> wr, std::span<float> wi,
          std::span<float> vl, int ldvl, std::span<float> vr, int ldvr, std::span<float> work, int lwork) {
    const auto un = static_cast<std::size_t>(n > 0 ? n : 0);
    if (!holds(a.size(), lda, n, n)) return -4;
    if (wr.size() < un) return -6;
    if (wi.size() < un) return -7;
    // One element is required even when the vectors are not asked for; the full n columns are
    // required only for job code 'V'.
    if (vl.empty() || ((jobvl == 'V' || jobvl == 'v') && !holds(vl.size(), ldvl, n, n))) return -8;
    if (vr.empty() || ((jobvr == 'V' || jobvr == 'v') && !holds(vr.size(), ldvr, n, n))) return -10;
    // An lwork of -1 is LAPACK's workspace query: it needs one element, where the best size is
    // returned.
    if (work.size() < static_cast<std::size_t>(lwork > 1 ? lwork : 1)) return -12;
    int info = 0;
    sgeev_(&jobvl, &jobvr, &n, a.data(), &lda, wr.data(), wi.data(), vl.data(), &ldvl, vr.data(), &ldvr, work.data(),
           &lwork, &info, 1, 1);
    return info;
}

int SPOTRF(char uplo, int n, std::span<float> a, int lda) {
    if (!holds(a.size(), lda, n, n)) return -3;
    int info = 0;
    spotrf_(&uplo, &n, a.data(), &lda, &info, 1);
    return info;
}

// The factor is only read, so one SPOTRF can serve several calls. uplo must name the triangle that
// was factored.
int SPOTRS(char uplo, int n, int nrhs, std::span<const float> a, int lda, std::span<float> b, int ldb) {
    if (!holds(a.size(), lda, n, n)) return -4;
    if (!holds(b.size(), ldb, n, nrhs)) return -6;
    int info = 0;
    spotrs_(&uplo, &n, &nrhs, a.data(), &lda, b.data(), &ldb, &info, 1);
    return info;
}

// Takes the factor, not the matrix itself: SPOTRF must have returned 0 for the same uplo first.
int SPOTRI(char uplo, int n, std::span<float> a, int lda) {
    if (!holds(a.size(), lda, n, n)) return -3;
    int info = 0;
    spotri_(&uplo, &n, a.data(), &lda, &info, 1);
    return info;
}

}  // namespace plat::lapack
