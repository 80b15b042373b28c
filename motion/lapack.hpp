// The LAPACK routines of the LF motion model, declared once with the
// Fortran calling convention (every argument by address, the lengths of the
// character arguments as trailing hidden arguments).
#pragma once

#include <complex>
#include <cstddef>

extern "C" {
void sgesv_(const int* n, const int* nrhs, float* a, const int* lda, int* ipiv, float* b, const int* ldb, int* info);
void cgesv_(const int* n, const int* nrhs, std::complex<float>* a, const int* lda, int* ipiv, std::complex<float>* b,
            const int* ldb, int* info);
void sgeev_(const char* jobvl, const char* jobvr, const int* n, float* a, const int* lda, float* wr, float* wi,
            float* vl, const int* ldvl, float* vr, const int* ldvr, float* work, const int* lwork, int* info,
            std::size_t ljobvl, std::size_t ljobvr);
void spotrf_(const char* uplo, const int* n, float* a, const int* lda, int* info, std::size_t luplo);
void spotrs_(const char* uplo, const int* n, const int* nrhs, const float* a, const int* lda, float* b,
             const int* ldb, int* info, std::size_t luplo);
}
