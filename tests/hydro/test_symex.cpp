// Tests of the half-circle completion of KVETO coefficient tables: mirrored
// rows against the sign sets written out by hand, the three-dimensional form
// against the two-dimensional one per frequency, and the unchanged cases.
#include <gtest/gtest.h>

#include <cmath>

#include "hydro/symex.hpp"

namespace {

plat::Array1<float> dirs(int n, std::initializer_list<float> given) {
    plat::Array1<float> d;
    d.allocate(n);
    d.fill(-9.0f);
    int i = 1;
    for (float g : given) d(i++) = g;
    return d;
}

constexpr float PI = 3.1415927f;

}  // namespace

TEST(Symex, ThreeColumnsMirrorSwayAndYaw) {
    auto d = dirs(5, {0.0f, PI / 2, PI});
    plat::Array2<float> t;
    t.allocate(5, 3);
    t.fill(0.0f);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) t(i, j) = 3.0f * (i - 1) + j;
    hydro::SYMEX2(d, t);
    EXPECT_FLOAT_EQ(d(4), 2 * PI - PI / 2);
    EXPECT_EQ(d(5), 6.2831855f);
    const float want4[3] = {4, -5, -6}, want5[3] = {1, -2, -3};
    for (int j = 1; j <= 3; ++j) {
        EXPECT_EQ(t(4, j), want4[j - 1]);
        EXPECT_EQ(t(5, j), want5[j - 1]);
        EXPECT_EQ(t(3, j), 6.0f + j);
    }
}

TEST(Symex, SixColumnsAndThreeDimensionsAgreeWithTwo) {
    const float s6[6] = {1, -1, 1, -1, 1, -1};
    auto d2 = dirs(5, {0.0f, PI / 6, PI});
    auto d3 = d2;
    plat::Array2<float> t2;
    plat::Array3<float> t3;
    t2.allocate(5, 6);
    t3.allocate(20, 5, 6);
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 6; ++j) {
            t2(i, j) = static_cast<float>(10 * i + j);
            for (int f = 1; f <= 20; ++f) t3(f, i, j) = static_cast<float>(100 * f + 10 * i + j);
        }
    hydro::SYMEX2(d2, t2);
    hydro::SYMEX3(d3, t3);
    for (int j = 1; j <= 6; ++j) {
        EXPECT_EQ(t2(4, j), s6[j - 1] * (20 + j)) << j;   // 330 degrees from 30
        for (int f = 1; f <= 20; ++f) EXPECT_EQ(t3(f, 4, j), s6[j - 1] * (100 * f + 20 + j));
    }
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(d2(i), d3(i));
}

TEST(Symex, UnchangedCases) {
    // Four columns: directions extended, table untouched.
    auto d = dirs(3, {0.0f, PI});
    plat::Array2<float> t;
    t.allocate(3, 4);
    t.fill(5.0f);
    hydro::SYMEX2(d, t);
    EXPECT_EQ(d(3), 6.2831855f);
    EXPECT_EQ(t(3, 2), 5.0f);
    // Even size 4: m = 2, slot 3 from slot 1, slot 4 untouched.
    auto e = dirs(4, {0.5f, PI});
    plat::Array2<float> u;
    u.allocate(4, 3);
    u.fill(1.0f);
    hydro::SYMEX2(e, u);
    EXPECT_FLOAT_EQ(e(3), 6.2831855f - 0.5f);
    EXPECT_EQ(e(4), -9.0f);
    // Size 1 and 0: nothing changes.
    auto one = dirs(1, {PI});
    plat::Array2<float> w;
    w.allocate(1, 3);
    w.fill(2.0f);
    hydro::SYMEX2(one, w);
    EXPECT_EQ(one(1), PI);
    plat::Array1<float> none;
    plat::Array2<float> empty;
    hydro::SYMEX2(none, empty);
    EXPECT_FALSE(none.allocated());
}
