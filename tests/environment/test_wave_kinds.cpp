// The kinds of wind-sea spectrum named once: each number names one row, the
// dialogue's answers choose the rows without ambiguity, the values a row
// names are stored where the sea state keeps them, and every parametric
// kind forms its spectrum through its row's formula, checked against the
// point spectrum written out here from its closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "env_fixture.hpp"
#include "environment/seastate.hpp"
#include "environment/wave_kinds.hpp"
#include "environment/wavepar.hpp"
#include "platform/fmath.hpp"

namespace {

using namespace environment;

TEST(SpectrumKinds, EachNumberNamesOneRow) {
    for (int t = 1; t <= 6; ++t) {
        const SpectrumKindRow* k = spectrum_kind(t);
        ASSERT_NE(k, nullptr) << t;
        EXPECT_EQ(static_cast<int>(k->kind), t);
        int rows = 0;
        for (const SpectrumKindRow& r : SPECTRUM_KINDS) rows += static_cast<int>(r.kind) == t ? 1 : 0;
        EXPECT_EQ(rows, 1) << t;
    }
    for (int t : {-1, 0, 7, 99}) EXPECT_EQ(spectrum_kind(t), nullptr) << t;
    EXPECT_EQ(last_spectrum_kind(), 6);
}

// The name a row offers as the dialogue's default answer chooses that row
// again, and no other row: no key starts another row's name.
TEST(SpectrumKinds, TheOfferedNameChoosesItsOwnRow) {
    for (const SpectrumKindRow& r : SPECTRUM_KINDS) {
        EXPECT_EQ(r.name.size(), 7u) << r.key;
        for (const SpectrumKindRow& q : SPECTRUM_KINDS)
            EXPECT_EQ(r.name.substr(0, q.key.size()) == q.key, &q == &r) << r.name << " / " << q.key;
    }
}

// Only the tabulated kind has no formula and no questions; a parametric
// kind has both, a group of at most 8 values, and the common direction
// question unless it asks the direction itself (Ochi-Hubble alone).
TEST(SpectrumKinds, RowsHoldWhatTheirReadersNeed) {
    int tabulated = 0, own_direction = 0;
    for (const SpectrumKindRow& r : SPECTRUM_KINDS) {
        if (r.tabulated) {
            ++tabulated;
            EXPECT_TRUE(r.asks.empty());
            EXPECT_TRUE(r.prints.empty());
            EXPECT_EQ(r.formula.peak, nullptr);
            continue;
        }
        EXPECT_NE(r.formula.peak, nullptr) << r.key;
        EXPECT_NE(r.formula.point, nullptr) << r.key;
        EXPECT_NE(r.formula.report, nullptr) << r.key;
        EXPECT_FALSE(r.asks.empty()) << r.key;
        EXPECT_FALSE(r.prints.empty()) << r.key;
        EXPECT_LE(r.group.size(), 8u) << r.key;
        own_direction += asks_for(r, SeaValue::dir) ? 1 : 0;
    }
    EXPECT_EQ(tabulated, 1);
    EXPECT_EQ(own_direction, 1);
    EXPECT_TRUE(asks_for(*spectrum_kind(SPEC_OH), SeaValue::dir));
}

// A value stored is read back where the sea state keeps it; directions are
// shown in degrees; the two forms share one store value by value.
TEST(SpectrumKinds, ValuesAreStoredWhereTheSeaStateKeepsThem) {
    const SeaValue stored[] = {SeaValue::hs,  SeaValue::period,  SeaValue::beta, SeaValue::gamma,
                               SeaValue::siga, SeaValue::sigb,   SeaValue::alfa, SeaValue::lambda1,
                               SeaValue::dir, SeaValue::hs2,     SeaValue::tp2,  SeaValue::lambda2,
                               SeaValue::dir2};
    float x = 0.25f;
    for (SeaValue v : stored) {
        SeaState s;
        store_value(s, v, x);
        EXPECT_EQ(stored_value(s, v), x) << static_cast<int>(v);
        EXPECT_EQ(sea_value(s, v), is_angle(v) ? x * plat::fm::rad_to_deg_f : x) << static_cast<int>(v);
        x += 0.5f;
    }
    SeaState s;
    store_value(s, SeaValue::dir, 1.0f);
    EXPECT_EQ(s.dir, 1.0f);
    store_value(s, SeaValue::lambda2, 6.0f);
    EXPECT_EQ(s.shape.ochi_hubble().lambda2, 6.0f);
    EXPECT_EQ(s.shape.jonswap().sigb, 6.0f);  // the same store read as JONSWAP's
    store_value(s, SeaValue::dir2, -0.5f);
    EXPECT_NEAR(sea_value(s, SeaValue::dir2_turned), (2.0f * plat::fm::pi_f - 0.5f) * plat::fm::rad_to_deg_f, 1e-3f);
}

// The JONSWAP density written out from its closed form.
double jonswap_density(double w, double wp, double alfa, double gamma) {
    const double g = plat::fm::gravity_f;
    const double sig = w <= wp ? 0.07 : 0.09;
    const double r = std::exp(-(w - wp) * (w - wp) / (2.0 * sig * sig * wp * wp));
    return alfa * g * g / std::pow(w, 5) * std::exp(-1.25 * std::pow(wp / w, 4)) * std::pow(gamma, r);
}

// The Pierson-Moskowitz density in Hs and Tz.
double pm_density(double w, double hs, double tz) {
    const double a = 4.0 * plat::fm::pi * plat::fm::pi * plat::fm::pi * hs * hs / std::pow(tz, 4);
    const double b = 16.0 * plat::fm::pi * plat::fm::pi * plat::fm::pi / std::pow(tz, 4);
    return a / std::pow(w, 5) * std::exp(-b / std::pow(w, 4));
}

using SpectrumKindForms = envtest::Env;

// Every parametric kind's row forms its spectrum in SPEC: Pierson-Moskowitz
// and JONSWAP match their closed forms point by point on the grid; DPS and
// Ochi-Hubble carry their height (m0 = Hs^2 / 16 within the cut above four
// peak frequencies).
TEST_F(SpectrumKindForms, EveryKindFormsItsSpectrumThroughItsRow) {
    for (const SpectrumKindRow& r : SPECTRUM_KINDS) {
        if (r.tabulated) continue;
        SCOPED_TRACE(std::string(r.key));
        SeaState sea;
        sea.type = r.kind;
        sea.shape.hs = 4.0f;
        sea.shape.period = 10.0f;
        if (r.form == FormOf::jonswap) sea.shape.form = JonswapForm{.gamma = 3.3f};
        if (r.form == FormOf::ochi_hubble)
            sea.shape.form = OchiHubbleForm{.lambda1 = 2.0f, .hs2 = 0.0f, .tp2 = 10.0f, .lambda2 = 2.0f, .dir2 = 0.0f};
        plat::Array2<float> tab{plat::Bounds{0, MXWFRQ}, plat::Bounds{0, MXWDIR}};
        int nf = 0, nd = 0, istat = 0;
        SPEC(1, 0, sea, MXWFRQ, MXWDIR, nf, nd, tab, 0, 6, 20, istat);
        ASSERT_EQ(istat, 0);
        ASSERT_EQ(nf, 200);
        ASSERT_EQ(nd, 1);
        double m0 = 0.0;
        const double dw = tab(2, 0) - tab(1, 0);
        for (int i = 1; i <= nf; ++i) m0 += tab(i, 1) * dw;
        if (r.kind == SPEC_PM1 || r.kind == SPEC_PM2) {
            const double tz = r.kind == SPEC_PM1 ? 5.0 * std::sqrt(4.0) / 1.408 : 10.0;
            for (int i = 10; i <= nf; i += 10)
                EXPECT_NEAR(tab(i, 1), pm_density(tab(i, 0), 4.0, tz), 1e-4 * pm_density(tab(i, 0), 4.0, tz) + 1e-9)
                    << i;
        } else if (r.kind == SPEC_JONSWAP) {
            const double wp = 2.0 * plat::fm::pi / 10.0;
            const double alfa = sea.shape.jonswap().alfa;  // formed from Hs, Tp and gamma
            for (int i = 10; i <= nf; i += 10) {
                const double e = jonswap_density(tab(i, 0), wp, alfa, 3.3);
                EXPECT_NEAR(tab(i, 1), e, 1e-4 * e + 1e-9) << i;
            }
            EXPECT_NEAR(m0 / (16.0 / 16.0), 1.0, 0.1);
        } else {
            EXPECT_NEAR(m0 / (16.0 / 16.0), 1.0, 0.1);
        }
    }
}

}  // namespace
