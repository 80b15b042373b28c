// Tests of the motion transfer function import from KVETO files: amplitude
// and phase into complex values, rotations per unit wave amplitude with the
// wave number of the dispersion relation, the three symmetry codes' direction
// turns and signs against values computed from the file, the water depth,
// and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/vornpar.hpp"
#include "frame/dvkerr.hpp"
#include "hydro/rwfmkvt.hpp"
#include "hydro/rwfmtra.hpp"
#include "hydro/wamit.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "tests/support/test_support.hpp"

namespace test_kveto_rao {

namespace fs = std::filesystem;
namespace fio = plat::fio;
using cfloat = std::complex<float>;

namespace {

constexpr int KV = 77, MSG = 78;
constexpr double D2R = 3.14159265358979 / 180.0;

double amp(int k, int d, int i) { return 1.0 + 0.1 * k + 0.01 * d + 0.001 * i; }
double phase(int k, int d) { return 10.0 * d + k; }
std::complex<double> file_value(int k, int d, int i) {
    return std::polar(amp(k, d, i), phase(k, d) * D2R);
}

std::string lines(int base, const std::vector<double>& v) {
    std::string s;
    for (std::size_t k = 0; k < v.size(); k += 5) {
        s += std::to_string(base + static_cast<int>(k / 5) + 1);
        for (std::size_t j = k; j < std::min(v.size(), k + 5); ++j) s += " " + fio::format("(G0)", v[j]);
        s += "\n";
    }
    return s;
}

std::string file(const std::vector<double>& freqs, const std::vector<double>& dirs, int code, double depth = -1.0,
                 int drop = 0) {
    std::string s = "Text before the block\n30000 Transfer functions of the test vessel\n30100 " +
                    std::to_string(freqs.size()) + "\n" + lines(30100, freqs) + "30200 " + std::to_string(dirs.size()) +
                    " " + std::to_string(code) + "\n" + lines(30200, dirs);
    if (depth > 0) s += "30300 " + fio::format("(G0)", depth) + "\n";
    int id = 31100, count = 0;
    const int total = static_cast<int>(dirs.size() * 6 * freqs.size()) - drop;
    for (int k = 1; k <= static_cast<int>(dirs.size()); ++k)
        for (int d = 1; d <= 6; ++d)
            for (int i = 1; i <= static_cast<int>(freqs.size()); ++i)
                if (count++ < total)
                    s += std::to_string(++id) + " " + fio::format("(G0)", amp(k, d, i)) + " " +
                         fio::format("(G0)", phase(k, d)) + "\n";
    return s;
}

struct Import {
    int status = 99, isympr = 9;
    plat::Array3<cfloat> v;
    plat::Array1<float> fre, dir;
    float depth = -1.0f;
    std::string id = std::string(132, ' ');
    std::string err;
};

Import import(const std::string& text, int kind = 1) {
    const fs::path d = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    testsupport::write_file(d / "rao.kvt", text);
    dialogue::VORNPAR(dialogue::vp::IWAIT) = 0;
    Import r;
    EXPECT_EQ(fio::open({.unit = KV, .file = (d / "rao.kvt").string(), .status = "OLD", .action = "READ"}), 0);
    EXPECT_EQ(fio::open({.unit = 6, .file = (d / "err.txt").string(), .status = "REPLACE"}), 0);
    hydro::RWFMTRA("rao.kvt", kind, r.v, r.fre, r.dir, r.id, r.isympr, r.depth, KV, 6, r.status);
    (void)fio::close(KV);
    (void)fio::close(6);
    r.err = testsupport::read_file(d / "err.txt");
    frame::ERRCLR();
    return r;
}

// The wave number of w at depth h by bisection on w^2 = g k tanh(k h).
double wave_number(double w, double h) {
    double lo = 0.0, hi = 10.0;
    for (int it = 0; it < 200; ++it) {
        const double k = 0.5 * (lo + hi);
        (9.81 * k * std::tanh(std::min(k * h, 50.0)) < w * w ? lo : hi) = k;
    }
    return 0.5 * (lo + hi);
}

void expect_value(const cfloat& got, std::complex<double> want, const std::string& where) {
    EXPECT_NEAR(got.real(), want.real(), 2e-5 * (1.0 + std::abs(want))) << where;
    EXPECT_NEAR(got.imag(), want.imag(), 2e-5 * (1.0 + std::abs(want))) << where;
}

}  // namespace

/// Code 0 over 0..360 by 90 degrees in deep water: the stored 0, 90, 180,
/// 270, 360 hold the file's 180, 270, 360, 90 and 180, no sign changed;
/// rotations times w^2 / g.
TEST(KvetoRao, FullCircleTurnedByHalfACircle) {
    const std::vector<double> f{0.4, 0.6, 0.8, 1.0, 1.2, 1.4};
    const Import r = import(file(f, {0, 90, 180, 270, 360}, 0));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.isympr, 0);
    EXPECT_EQ(r.depth, hydro::INFINITE_DEPTH);
    EXPECT_EQ(plat::trim(r.id), " Transfer functions of the test vessel");
    ASSERT_EQ(r.dir.extent(1), 5);
    const int from[5] = {3, 4, 5, 2, 3};
    for (int q = 1; q <= 5; ++q) {
        EXPECT_NEAR(r.dir(q), 90.0 * (q - 1) * D2R, 1e-5);
        for (int d = 1; d <= 6; ++d)
            for (int i = 1; i <= 6; ++i) {
                const double w = f[static_cast<std::size_t>(i - 1)];
                const double k = d >= 4 ? w * w / 9.81 : 1.0;
                expect_value(r.v(i, q, d), k * file_value(from[q - 1], d, i),
                             "q " + std::to_string(q) + " d " + std::to_string(d) + " i " + std::to_string(i));
            }
    }
}

/// SYSTEM READ takes every file that is neither a results interface file
/// (kind 2) nor WAMIT output (kind 3) for a KVETO file: any other kind reads
/// the same table as kind 1.
TEST(KvetoRao, EveryKindButInterfaceAndWamitIsAKvetoFile) {
    const std::string text = file({0.4, 0.8, 1.2}, {0, 90, 180, 270, 360}, 0);
    const Import k1 = import(text, 1);
    ASSERT_EQ(k1.status, 0) << k1.err;
    for (const int kind : {0, 4, -1}) {
        SCOPED_TRACE(kind);
        const Import k = import(text, kind);
        ASSERT_EQ(k.status, 0) << k.err;
        EXPECT_EQ(k.id, k1.id);
        ASSERT_EQ(k.dir.extent(1), k1.dir.extent(1));
        for (int q = 1; q <= k1.dir.extent(1); ++q)
            for (int d = 1; d <= 6; ++d)
                for (int i = 1; i <= 3; ++i) EXPECT_EQ(k.v(i, q, d), k1.v(i, q, d));
    }
}

/// Code 1 over 0..180 at 50 m depth: theta = pi - beta, sway, roll and yaw
/// negated, rotations times the finite-depth wave number.
TEST(KvetoRao, HalfCircleAtFiniteDepth) {
    const std::vector<double> f{0.3, 0.5, 0.7};
    const Import r = import(file(f, {0, 45, 90, 135, 180}, 1, 50.0));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FLOAT_EQ(r.depth, 50.0f);
    ASSERT_EQ(r.dir.extent(1), 9);  // completed to the full circle
    const double s[6] = {1, -1, 1, -1, 1, -1};
    for (int q = 1; q <= 5; ++q) {
        EXPECT_NEAR(r.dir(q), 45.0 * (q - 1) * D2R, 1e-5);
        const int k = 6 - q;  // the file's direction 180 - theta
        for (int d = 1; d <= 6; ++d)
            for (int i = 1; i <= 3; ++i) {
                const double w = f[static_cast<std::size_t>(i - 1)];
                const double kw = d >= 4 ? wave_number(w, 50.0) : 1.0;
                expect_value(r.v(i, q, d), s[d - 1] * kw * file_value(k, d, i),
                             "q " + std::to_string(q) + " d " + std::to_string(d));
            }
    }
}

/// Code 2 over 0..90: directions kept, surge, sway, roll and pitch negated.
TEST(KvetoRao, QuarterCircleSigns) {
    const std::vector<double> f{0.5, 1.0};
    const Import r = import(file(f, {0, 30, 60, 90}, 2));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dir.extent(1), 13);
    const double s[6] = {-1, -1, 1, -1, -1, 1};
    for (int q = 1; q <= 4; ++q) {
        EXPECT_NEAR(r.dir(q), 30.0 * (q - 1) * D2R, 1e-5);
        for (int d = 1; d <= 6; ++d)
            for (int i = 1; i <= 2; ++i) {
                const double w = f[static_cast<std::size_t>(i - 1)];
                expect_value(r.v(i, q, d), s[d - 1] * (d >= 4 ? w * w / 9.81 : 1.0) * file_value(q, d, i), "");
            }
    }
}

/// Refusals of the reader and the import.
TEST(KvetoRao, Refusals) {
    struct Case {
        std::string text;
        int status;
        const char* what;
    };
    const std::vector<Case> cases{
        {"10000 no block\n", -1, "Transfer functions (ID 30000) not found in vessel file."},
        {"30000 t\n30200 2 0\n", -1, "ERROR wrong identifier - Expected 30100, got 30200"},
        {"30000 t\n30100 2\n30101 0.5 0.4\n", -2, "Frequencies of transfer functions are not in increasing order"},
        {file({0.5, 1.0}, {0, 180, 360}, 0, -1.0, 3), -2, "ERROR in reading TRANSFER function"},
        {file({0.5, 1.0}, {5, 90, 180}, 1), -1, "Wave-to-motion transfer function: First direction must be 0."},
        {file({0.5, 1.0}, {0, 90, 180, 330}, 0), -1, "Wave-to-motion transfer function: Last direction must be 360."},
        {file({0.5, 1.0}, {0, 90, 270, 360}, 0), -1, "Wave-to-motion transfer function: Direction 180 deg is missing."},
        // Counts far beyond the file's records (a list of two billion
        // frequencies once asked for 8 GB before its first record was read)
        // end at the end of the file.
        {"30000 t\n30100 2000000000\n30101 0.1 0.2 0.3 0.4 0.5\n", -2, "Unexpected end of KVETO-file encountered"},
        {"30000 t\n30100 1e30\n30101 0.1 0.2 0.3 0.4 0.5\n", -2, "Unexpected end of KVETO-file encountered"},
        {"30000 t\n30100 2\n30101 0.5 1.0\n30200 200000000 1\n30201 0 45 90 135 180\n", -2,
         "Unexpected end of KVETO-file encountered"},
        // Lists that are there with a table of records the file does not hold.
        {"30000 t\n30100 5\n30101 .1 .2 .3 .4 .5\n30200 5 1\n30201 0 45 90 135 180\n31101 1 0\n", -2,
         "ERROR in reading TRANSFER function"},
        // No direction, no frequency: nothing to index the tables by.
        {file({0.5, 1.0}, {}, 0), -1, "Wave-to-motion transfer function: no direction or no frequency given."},
        {file({}, {0, 180}, 1), -1, "Wave-to-motion transfer function: no direction or no frequency given."},
    };
    for (const Case& c : cases) {
        const Import r = import(c.text);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.what), std::string::npos) << r.err;
    }
}

}  // namespace test_kveto_rao
