// The gust spectrum kinds named once: each code names one row, the other
// letter N names the ISO spectrum in the texts but not in the forming, and
// each row's density is its spectrum's own, with the values of WINDAT.
#include <gtest/gtest.h>

#include <set>

#include "environment/gust.hpp"

namespace {

using namespace environment;

TEST(GustKinds, CodesNameOneRowAndTheOtherLetterOnlyNames) {
    std::set<char> codes;
    for (const GustKindRow& k : GUST_KINDS) {
        EXPECT_TRUE(codes.insert(k.code).second) << k.code;
        EXPECT_EQ(gust_kind(k.code), &k);
        EXPECT_EQ(gust_kind_named(k.code), &k);
        EXPECT_NE(k.density, nullptr) << k.code;
    }
    EXPECT_EQ(gust_kind('N'), nullptr);
    ASSERT_NE(gust_kind_named('N'), nullptr);
    EXPECT_EQ(gust_kind_named('N')->code, 'I');
    EXPECT_EQ(gust_kind('X'), nullptr);
    EXPECT_EQ(gust_kind_named('X'), nullptr);
}

// The rows' densities against the spectra called with WINDAT's values; the
// values each row shows and asks are those its spectrum takes.
TEST(GustKinds, EachRowFormsItsOwnSpectrum) {
    model::WindatArea w;
    w.WINSCL = 1500.0f;
    w.WINCDR = 0.003f;
    w.WINFRQ = 0.03f;
    const float u = 20.0f;
    for (float om : {0.01f, 0.1f, 0.5f}) {
        float z = 10.0f, zr = 10.0f;
        EXPECT_EQ(gust_kind('D')->density(om, u, z, w), DAVSPEC(om, u, zr, 0.003f, 1500.0f));
        EXPECT_EQ(gust_kind('H')->density(om, u, z, w), HARSPEC(om, u, zr, 0.003f, 1500.0f));
        EXPECT_EQ(gust_kind('I')->density(om, u, z, w), ISOSPEC(om, u, zr));
        EXPECT_EQ(gust_kind('A')->density(om, u, z, w), APISPEC(om, u, zr, 0.03f));
    }
    for (char c : {'D', 'H'}) {
        ASSERT_EQ(gust_kind(c)->values.size(), 2u);
        EXPECT_EQ(gust_kind(c)->values[0].value, &model::WindatArea::WINSCL);
        EXPECT_EQ(gust_kind(c)->values[1].value, &model::WindatArea::WINCDR);
    }
    ASSERT_EQ(gust_kind('A')->values.size(), 1u);
    EXPECT_EQ(gust_kind('A')->values[0].value, &model::WindatArea::WINFRQ);
    EXPECT_TRUE(gust_kind('I')->values.empty());
    // ISO admits heights from 10 % above its lowest profile height; the others from 0.1 m.
    EXPECT_EQ(gust_kind('I')->lowest_height(u), 1.1f * ISOHMIN(u));
    EXPECT_EQ(gust_kind('D')->lowest_height, nullptr);
}

}  // namespace
