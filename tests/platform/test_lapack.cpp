// The LAPACK wrappers: each solves a case with a closed-form answer, hands
// back LAPACK's INFO for a singular or indefinite matrix, and refuses an
// array shorter than its dimensions before LAPACK reads past it.
#include <gtest/gtest.h>

#include <complex>
#include <vector>

#include "platform/lapack.hpp"

namespace {

using plat::lapack::CGESV;
using plat::lapack::SGEEV;
using plat::lapack::SGESV;
using plat::lapack::SPOTRF;
using plat::lapack::SPOTRI;
using plat::lapack::SPOTRS;

TEST(Lapack, SgesvSolvesAndReportsTheZeroPivot) {
    // [2 1; 1 3] x = [3; 5]  ->  x = [4/5; 7/5]
    std::vector<float> a{2.0f, 1.0f, 1.0f, 3.0f}, b{3.0f, 5.0f};
    std::vector<int> ipiv(2);
    ASSERT_EQ(SGESV(2, 1, a, 2, ipiv, b, 2), 0);
    EXPECT_NEAR(b[0], 0.8f, 1e-6f);
    EXPECT_NEAR(b[1], 1.4f, 1e-6f);
    std::vector<float> s{1.0f, 2.0f, 2.0f, 4.0f}, c{1.0f, 1.0f};
    EXPECT_EQ(SGESV(2, 1, s, 2, ipiv, c, 2), 2);  // U(2,2) is exactly zero
}

TEST(Lapack, CgesvSolvesAComplexSystem) {
    using cf = std::complex<float>;
    // i x = 1  ->  x = -i
    std::vector<cf> a{cf(0.0f, 1.0f)}, b{cf(1.0f, 0.0f)};
    std::vector<int> ipiv(1);
    ASSERT_EQ(CGESV(1, 1, a, 1, ipiv, b, 1), 0);
    EXPECT_FLOAT_EQ(b[0].real(), 0.0f);
    EXPECT_FLOAT_EQ(b[0].imag(), -1.0f);
}

TEST(Lapack, SgeevFindsTheRotationEigenvalues) {
    // [0 -1; 1 0] has the eigenvalues +-i.
    std::vector<float> a{0.0f, 1.0f, -1.0f, 0.0f}, wr(2), wi(2), vl(1), vr(4), work(16);
    ASSERT_EQ(SGEEV('N', 'V', 2, a, 2, wr, wi, vl, 1, vr, 2, work, 16), 0);
    EXPECT_NEAR(wr[0], 0.0f, 1e-6f);
    EXPECT_NEAR(std::abs(wi[0]), 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(wi[0], -wi[1]);
}

TEST(Lapack, CholeskyFactorSolveAndInverse) {
    // A = [4 2; 2 3]: L = [2 0; 1 sqrt2], A^-1 = [3 -2; -2 4] / 8.
    const std::vector<float> a0{4.0f, 2.0f, 2.0f, 3.0f};
    std::vector<float> l = a0;
    ASSERT_EQ(SPOTRF('L', 2, l, 2), 0);
    EXPECT_FLOAT_EQ(l[0], 2.0f);
    EXPECT_FLOAT_EQ(l[1], 1.0f);
    EXPECT_FLOAT_EQ(l[2], 2.0f);  // the upper triangle is not touched
    std::vector<float> b{8.0f, 7.0f};  // A [1.25; 1.5] = [8; 7]
    ASSERT_EQ(SPOTRS('L', 2, 1, l, 2, b, 2), 0);
    EXPECT_NEAR(b[0], 1.25f, 1e-6f);
    EXPECT_NEAR(b[1], 1.5f, 1e-6f);
    ASSERT_EQ(SPOTRI('L', 2, l, 2), 0);
    EXPECT_NEAR(l[0], 0.375f, 1e-6f);
    EXPECT_NEAR(l[1], -0.25f, 1e-6f);
    EXPECT_NEAR(l[3], 0.5f, 1e-6f);
    std::vector<float> indefinite{1.0f, 2.0f, 2.0f, 1.0f};
    EXPECT_EQ(SPOTRF('L', 2, indefinite, 2), 2);  // the minor of order 2 is not positive
}

TEST(Lapack, ShortArraysAreRefusedAsIllegalArguments) {
    std::vector<float> a(3), b(2), l(3), wr(2), wi(2), vl(1), vr(4), work(16);
    std::vector<int> ipiv(2), ipiv1(1);
    std::vector<std::complex<float>> ca(4), cb(1);
    EXPECT_EQ(SGESV(2, 1, a, 2, ipiv, b, 2), -3);
    a.resize(4);
    EXPECT_EQ(SGESV(2, 1, a, 2, ipiv1, b, 2), -5);
    EXPECT_EQ(SGESV(2, 2, a, 2, ipiv, b, 2), -6);
    EXPECT_EQ(CGESV(2, 1, ca, 2, ipiv, cb, 2), -6);
    EXPECT_EQ(SGEEV('N', 'V', 2, a, 2, wr, wi, vl, 1, vr, 3, work, 16), -10);
    EXPECT_EQ(SPOTRF('L', 2, l, 2), -3);
    EXPECT_EQ(SPOTRS('L', 2, 2, a, 2, b, 3), -6);
    EXPECT_EQ(SPOTRI('L', 2, l, 2), -3);
    EXPECT_EQ(SPOTRF('L', 0, l, 1), 0);  // an empty matrix is nothing to do
}

}  // namespace
