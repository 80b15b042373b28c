// Safety factors along a line: the governing tension of a segment against
// the closed-form catenary, the caps, the table-given characteristic and the
// guarded fairlead geometry.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "platform/fio.hpp"
#include "tension/saffac.hpp"
#include "tests/support/test_support.hpp"
#include "tests/tension/line_fixture.hpp"

namespace {

using namespace tension;
using tentest::MOORSYS;

struct Out {
    plat::Array2<float> x{3, 21};
    plat::Array1<float> t{21}, a{21};
    std::vector<float> tt = std::vector<float>(1, -1.0f), ts = tt, q = tt, sf = tt;
    int ierr = 0;
};

Out saffac(const char* mode, int idyn, float tfl, float tflm, std::vector<float> pos = {0, 0, 0}) {
    Out o;
    const linestatics::LineDefinition line = linestatics::line_definition(1);
    SAFFAC(6, line, mode, idyn, tfl, tflm, pos, 0.0f, o.x, o.t, o.a, o.tt, o.ts, o.q, o.sf, o.ierr);
    return o;
}

// The closed-form line for a fairlead tension T at the height 290 m.
tentest::Closed closed_at_tension(double t) {
    tentest::Closed c;
    double h = 0.7 * t, v = 0.7 * t;
    c.ok = lstest::newton2(
        [&](double hh, double vv) {
            const auto r = lstest::catenary_xz(hh, vv, tentest::kLength, tentest::kWeight, tentest::kEA, 0.0, true);
            return std::array<double, 2>{(std::hypot(hh, vv) - t) / 1.0e4, (r.Z - 290.0) / 100.0};
        },
        h, v);
    c.h = h, c.v = v, c.t = t;
    c.anchor = lstest::catenary_xz(h, v, tentest::kLength, tentest::kWeight, tentest::kEA, 0.0, true).Tanchor;
    return c;
}

TEST(Saffac, GoverningEndsAgainstTheClosedFormCatenary) {
    ASSERT_EQ(tentest::chain_line(), 0);
    for (float t : {6.0e5f, 8.0e5f, 1.2e6f}) {
        const auto c = closed_at_tension(t);
        ASSERT_TRUE(c.ok);
        // MAX: the fairlead end carries the most.
        Out o = saffac("MAX", 0, t, 0.0f);
        ASSERT_EQ(o.ierr, 0);
        EXPECT_NEAR(o.tt[0], t, 2e-3 * t);
        EXPECT_EQ(o.tt[0], o.ts[0]);
        EXPECT_NEAR(o.sf[0], 4.0e6f / o.tt[0], 1e-5f);
        // The configuration from the anchor: the first point's tension is the anchor's.
        EXPECT_NEAR(o.t(1), c.anchor, 3e-3 * c.t);
        // MIN: the anchor end governs.
        o = saffac("MIN", 0, t, 0.0f);
        EXPECT_NEAR(o.tt[0], c.anchor, 3e-3 * c.t);
        // A dynamic part is added along the line.
        o = saffac("MAX", 1, t + 1.0e5f, t);
        EXPECT_NEAR(o.tt[0] - o.ts[0], 1.0e5f, 1.0f);
        EXPECT_NEAR(o.ts[0], t, 2e-3 * t);
    }
}

TEST(Saffac, FactorsAreCappedAndATableCharacteristicHasOne) {
    struct Case {
        float brk, t, want;
    } cases[] = {{1.0e6f, 5.0e3f, 99.99f}, {1.0e6f, 2.0e4f, 50.0f}, {1.0e6f, 0.0f, 99.99f}, {1.0e6f, -3.0f, 99.99f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(capped_safety(c.brk, c.t), c.want) << c.t;

    ASSERT_EQ(tentest::chain_line(), 0);
    MOORSYS.linpty(1) = 1;  // the table only
    Out o = saffac("MAX", 1, 2.0e4f, 1.5e4f);
    EXPECT_FLOAT_EQ(o.sf[0], 200.0f);  // uncapped
    EXPECT_EQ(o.tt[0], 2.0e4f);
    EXPECT_EQ(o.ts[0], 1.5e4f);
    o = saffac("MAX", 0, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(o.sf[0], 99.99f);  // no division by a tension of 0
}

TEST(Saffac, AVesselPositionOfTheWrongLengthIsReported) {
    const auto dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    ASSERT_EQ(plat::fio::open({.unit = 67, .file = (dir / "m.txt").string(), .status = "REPLACE"}), 0);
    ASSERT_EQ(tentest::chain_line(), 0);
    Out o;
    SAFFAC(67, linestatics::line_definition(1), "MAX", 0, 8.0e5f, 0.0f, std::vector<float>{0, 0, 0, 0}, 0.0f, o.x, o.t,
           o.a, o.tt, o.ts, o.q, o.sf, o.ierr);
    EXPECT_EQ(o.ierr, -1);
    EXPECT_EQ(o.tt[0], -1.0f);  // nothing written
    (void)plat::fio::close(67);
    const std::string m = testsupport::read_file(dir / "m.txt");
    EXPECT_NE(m.find("SAFFAC"), std::string::npos) << m;
    EXPECT_NE(m.find("Error returned from FAIRGL"), std::string::npos) << m;
}

}  // namespace
