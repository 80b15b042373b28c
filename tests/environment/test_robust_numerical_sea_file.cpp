// Robustness of the numerical wave spectrum file of the environment dialogue
// (Wave, type NUM, "numspe.dat", read by the ASCII column reader):
// deterministic mutants of a good file (lines deleted, doubled, swapped, the
// file cut short, numbers and counts replaced by huge, negative, zero or
// garbage texts, "/" and "*", long lines, binary bytes, an empty file, CRLF
// line ends).  Each mutant is read by a whole Wave dialogue in a child
// process, which must return within seconds and without a sanitizer report
// with the spectrum either taken or refused:
//   - taken: the report names the file, the type is NUM, and the table holds
//     100 to 500 increasing positive frequencies, 1 to 25 directions and
//     finite values;
//   - refused: an error message, and the sea state and the spectrum table
//     exactly as they were before (no half-stored table).
// The file unit is closed again either way.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "env_fixture.hpp"
#include "environment/defenv.hpp"
#include "environment/seastate.hpp"
#include "environment/wavepar.hpp"
#include "tests/support/test_robust.hpp"

namespace {

using namespace environment;
namespace fio = plat::fio;

constexpr int kSpecUnit = 17;  // the unit the spectrum file is read on

/// The limits that counts in the file are set beyond: the rows and columns
/// the dialogue reads, the values a row may hold, the spectrum table.
std::vector<int> spectrum_limits() { return {501, 26, 100, MXWFRQ, MXWDIR}; }

/// A spectrum in Hz: a comment, the unit flag 2 and four directions (deg),
/// then 30 rows of a frequency and four densities (per Hz).
std::string good_file() {
    std::string f = "Numerical wave spectrum of the site (Hz, m2/Hz, deg)\n2 0 45 90 135\n";
    for (int i = 0; i < 30; ++i) {
        const float hz = 0.03f + 0.01f * static_cast<float>(i);
        const float peak = std::exp(-std::pow((hz - 0.1f) / 0.04f, 2.0f));
        f += fio::format("(F6.3,4F9.4)", hz, 2.0f * peak, 1.0f * peak, 0.5f * peak, 0.1f * peak) + "\n";
    }
    return f;
}

/// The whole spectrum table and the sea state, bit for bit.
struct Stored {
    std::vector<std::uint32_t> bits;
    std::vector<int> ints;
    bool operator==(const Stored&) const = default;
};

Stored stored() {
    Stored s;
    for (int j = 0; j <= MXWDIR; ++j)
        for (int i = 0; i <= MXWFRQ; ++i) s.bits.push_back(std::bit_cast<std::uint32_t>(SPECTAB.tab(i, j)));
    const SeaState sea = get_wave_parameters();
    const JonswapForm form = sea.shape.jonswap();  // the stored form, value by value
    for (const float v : {sea.shape.hs, sea.shape.period, form.beta, form.gamma, form.siga, form.sigb, form.alfa})
        s.bits.push_back(std::bit_cast<std::uint32_t>(v));
    s.ints = {SPECTAB.NF, SPECTAB.ND, sea.type, sea.n, get_wave_change_count()};
    return s;
}

/// A numerical spectrum of 10 frequencies and 2 directions left in the table
/// while the sea state is JONSWAP: a refused file must leave both alone.
void preload() {
    plat::Array2<float> t(plat::Bounds{0, 10}, plat::Bounds{0, 2});
    for (int i = 1; i <= 10; ++i) {
        t(i, 0) = 0.1f * static_cast<float>(i);
        t(i, 1) = 0.5f;
        t(i, 2) = 0.25f;
    }
    t(0, 2) = 1.0f;
    SET_WAVESPECTRUM(t);
    set_wave_parameters(WaveItems{.type = SPEC_JONSWAP});
}

/// The first check that failed.
struct Checks {
    std::string problem;
    void operator()(bool ok, const std::string& what) {
        if (!ok && problem.empty()) problem = "violated: " + what;
    }
};

std::string listing() {
    EXPECT_EQ(fio::flush(6), 0);
    return testsupport::read_file("DORVAK.LIS");
}
std::string report() {
    EXPECT_EQ(fio::flush(20), 0);
    return testsupport::read_file("REPORT.DAT");
}

/// In the child: the dialogue reads numspe.dat holding TEXT; the checks.
std::string read_spectrum(const std::string& text) {
    envtest::reset_all();
    dialogue::reset_dialogue();
    testsupport::write_file("DORVAK.INP", "3\nNUM\n\n0\n");  // Wave, NUM, the default name, Return
    const int iaux[2] = {0, 0};
    dialogue::VORNINI(1, 1, 1, 1, iaux, 0, 3, 11, 5, 6);
    if (fio::open({.unit = 6, .file = "DORVAK.LIS", .status = "REPLACE"}) != 0) return "listing not opened";
    if (fio::open({.unit = 20, .file = "REPORT.DAT", .status = "REPLACE"}) != 0) return "report not opened";
    testsupport::write_file("numspe.dat", text);
    preload();
    const Stored before = stored();

    int ivalid = 1;
    const std::array<int, 4> no_feed{0, 0, 0, 0};
    (void)DEFENV(ivalid, no_feed);

    Checks c;
    fio::Inquiry q;
    c(fio::inquire(kSpecUnit, q) == 0 && !q.opened, "the spectrum file closed again");
    const auto& t = SPECTAB;
    c(t.NF >= 0 && t.NF <= MXWFRQ && t.ND >= 0 && t.ND <= MXWDIR, "the counts within the spectrum table");
    if (!c.problem.empty()) return c.problem;
    const bool taken = report().find("\n         Wave spectrum read from file: numspe.dat\n") != std::string::npos;
    const std::string l = listing();
    const bool error = l.find("         *** ERROR in reading wave spectrum\n         from file: numspe.dat\n") !=
                           std::string::npos ||
                       l.find("Wave spectrum must be given for at least one wave direction") != std::string::npos;
    if (taken) {
        c(!error, "no error message for a spectrum taken");
        c(get_wave_parameters().type == SPEC_NUM, "the type NUM");
        c(t.NF >= 100 && t.NF <= MXWFRQ, "100 to 500 frequencies");
        c(t.ND >= 1 && t.ND <= 25, "1 to 25 directions");
        if (!c.problem.empty()) return c.problem;
        for (int i = 1; i <= t.NF; ++i) {
            const float w = t.tab(i, 0);
            c(std::isfinite(w) && w > 0.0f && (i == 1 || w > t.tab(i - 1, 0)),
              "frequencies positive, finite and increasing (row " + std::to_string(i) + ")");
            for (int j = 1; j <= t.ND; ++j) c(std::isfinite(t.tab(i, j)), "densities finite");
        }
        for (int j = 1; j <= t.ND; ++j) c(std::isfinite(t.tab(0, j)), "directions finite");
        robust::note("read");
    } else {
        c(error, "an error message for a spectrum refused");
        c(stored() == before, "the sea state and the spectrum table as they were");
        robust::note("refused");
    }
    return c.problem;
}

class RobustSpectrumFile : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testsupport::fresh_test_dir(TEST_SCRATCH_DIR); }

    /// Reads TEXT in a child; "" or what went wrong.  NOTE receives "read" or "refused".
    std::string one(const std::string& text, std::string& note) {
        const auto out = robust::run_child(dir_, [&] { return read_spectrum(text); });
        note = out.note;
        return out.returned() ? "" : out.describe();
    }
    std::filesystem::path dir_;
};

TEST_F(RobustSpectrumFile, MutantsAreTakenOrRefused) {
    const std::string good = good_file();
    std::string note;
    ASSERT_EQ(one(good, note), "") << "the good file must read";
    ASSERT_EQ(note, "read") << "the good file must read";

    constexpr int kMutants = 300;
    robust::Mutator mut(3201u, spectrum_limits());
    int failures = 0, read = 0, refused = 0;
    for (int n = 0; n < kMutants && failures < 5; ++n) {
        const robust::Mutant m = mut.next(good);
        const std::string problem = one(m.text, note);
        read += note == "read";
        refused += note == "refused";
        if (!problem.empty()) {
            ++failures;
            ADD_FAILURE() << "mutant " << n << " (" << m.what << "):" << problem << "\n  text:\n"
                          << robust::printable(m.text);
        }
    }
    EXPECT_GE(read, kMutants / 20) << "mutants read";
    EXPECT_GE(refused, kMutants / 20) << "mutants refused";
    RecordProperty("read", read);
    RecordProperty("refused", refused);
}

// Values beyond the range of reals are read as infinite, and huge finite ones
// overflow in the conversion from Hz or in the interpolation: every such file
// is refused as a whole, with the reason.
TEST_F(RobustSpectrumFile, ValuesBeyondTheRangeOfRealsAreRefused) {
    struct Case {
        const char* what;
        const char* file;
    };
    const Case cases[] = {
        {"an infinite last frequency", "1 0 90\n0.5 1 2\n1E39 1 2\n"},
        {"an infinite density", "1 0 90\n0.5 1 2\n1.0 1E39 2\n"},
        {"an infinite direction", "1 0 1E39\n0.5 1 2\n1.0 1 2\n"},
        {"a frequency that overflows in Hz", "2 0 90\n0.5 1 2\n3E38 1 2\n"},
        {"densities whose slope overflows", "1 0 90\n0.5 3E38 2\n0.6 -3E38 2\n1.0 1 2\n"},
    };
    for (const Case& c : cases) {
        std::string note;
        EXPECT_EQ(one(c.file, note), "") << c.what;
        EXPECT_EQ(note, "refused") << c.what;
        const std::string l = testsupport::read_file(dir_ / "DORVAK.LIS");
        EXPECT_NE(l.find("         *** ERROR in reading wave spectrum\n         from file: numspe.dat\n"
                         "         The file holds a value too large or not a number\n"),
                  std::string::npos)
            << c.what << "\n" << l;
    }
}

}  // namespace
