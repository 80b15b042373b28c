// Tests of the WAMIT output readers on the real tanker output (run log,
// motion RAO file, drift file) and on small made-up tables, and of the
// motion transfer-function import with its symmetry completion.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "dialogue/vornpar.hpp"
#include "hydro/rwfmtra.hpp"
#include "hydro/symmetry.hpp"
#include "hydro/wamit.hpp"
#include "platform/fio.hpp"
#include "tests/support/test_support.hpp"

namespace test_wamit {

namespace fs = std::filesystem;
namespace fio = plat::fio;

namespace {

constexpr int TAB = 31;  // table unit
constexpr int MSG = 32;  // message unit

const fs::path TANKER = fs::path(TEST_DATA_DIR) / "wamit" / "tanker";

struct Line4 {
    double per, dir;
    int mode;
    double mod, ph, re, im;
};
struct Line9 {
    double per, b1, b2;
    int mode;
    double mod, ph, re, im;
};

/// The tanker's RAO file parsed independently of the readers.
std::vector<Line4> parse4(const fs::path& p) {
    std::ifstream in(p);
    std::vector<Line4> v;
    Line4 l{};
    while (in >> l.per >> l.dir >> l.mode >> l.mod >> l.ph >> l.re >> l.im) v.push_back(l);
    return v;
}
std::vector<Line9> parse9(const fs::path& p) {
    std::ifstream in(p);
    std::vector<Line9> v;
    Line9 l{};
    while (in >> l.per >> l.b1 >> l.b2 >> l.mode >> l.mod >> l.ph >> l.re >> l.im) v.push_back(l);
    return v;
}

class Wamit : public ::testing::Test {
protected:
    fs::path dir_;
    void SetUp() override {
        ASSERT_TRUE(fs::exists(TANKER / "tanker.4")) << "real WAMIT data missing at " << TANKER;
        dir_ = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
        for (const char* f : {"tanker.out", "tanker.4", "tanker.9"}) fs::copy_file(TANKER / f, dir_ / f);
        dialogue::VORNPAR(dialogue::vp::IWAIT) = 0;
        ASSERT_EQ(fio::open({.unit = MSG, .file = (dir_ / "msg.txt").string(), .status = "REPLACE"}), 0);
    }
    void TearDown() override {
        (void)fio::close(TAB);
        (void)fio::close(MSG);
    }
    int open_table(const fs::path& p) {
        return fio::open({.unit = TAB, .file = p.string(), .status = "OLD", .action = "READ"});
    }
    std::string messages() {
        (void)fio::close(MSG);
        return testsupport::read_file(dir_ / "msg.txt");
    }
    fs::path write(const std::string& name, const std::string& text) {
        testsupport::write_file(dir_ / name, text);
        return dir_ / name;
    }
};

TEST_F(Wamit, RunLogParametersOfTheTanker) {
    ASSERT_EQ(open_table(dir_ / "tanker.out"), 0);
    float g = 0, l = 0, d = 555.0f, rho = 0;
    int ierr = 0;
    hydro::WAMPAR(TAB, g, l, d, rho, MSG, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_FLOAT_EQ(g, 9.80665f);
    EXPECT_FLOAT_EQ(l, 1.0f);
    EXPECT_FLOAT_EQ(rho, 1025.0f);
    // The log says "Water depth: infinite": the store's infinite depth.
    EXPECT_GE(d, 100000.0f);
}

TEST_F(Wamit, RunLogCases) {
    struct Case {
        std::string text;
        int ierr;
        float g, l, d, rho;
        const char* msg;
    };
    const Case cases[] = {
        {" x\n Gravity:  9.81   Length scale:   2.0\n Water depth:  50.0  Water density:  1.025\n", 0, 9.81f, 2.0f,
         50.0f, 1025.0f, nullptr},
        {" Gravity:  9.81   Length scale:   2.0\n Water depth:  50.0  Water density:  100.0\n", 0, 9.81f, 2.0f, 50.0f,
         100.0f, nullptr},
        {" Gravity:  9.81   Length scale:   2.0\n Water depth:  deep  Water density:  1025.\n", 0, 9.81f, 2.0f, -7.0f,
         1025.0f, nullptr},
        {" Gravity:  9.81\n Water depth:  50.0  Water density:  1025.\n", -1, 9.81f, -7.0f, -7.0f, -7.0f,
         "Error return from routine WAMPAR"},
        {" Gravity:  9.81   Length scale:   2.0\n Water depth:  50.0\n", -1, 9.81f, 2.0f, 50.0f, -7.0f,
         "Text: <Water density> not found"},
        {" Gravity:  abc   Length scale:   2.0\n", -1, -7.0f, -7.0f, -7.0f, -7.0f, "parameter GRAV"},
        {" nothing here\n", -1, -7.0f, -7.0f, -7.0f, -7.0f, "End of file reached"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto p = write("p" + std::to_string(++n) + ".out", c.text);
        ASSERT_EQ(open_table(p), 0);
        float g = -7, l = -7, d = -7, rho = -7;
        int ierr = 0;
        hydro::WAMPAR(TAB, g, l, d, rho, MSG, ierr);
        (void)fio::close(TAB);
        EXPECT_EQ(ierr, c.ierr);
        EXPECT_FLOAT_EQ(g, c.g);
        EXPECT_FLOAT_EQ(l, c.l);
        EXPECT_FLOAT_EQ(d, c.d);
        EXPECT_FLOAT_EQ(rho, c.rho);
    }
    const std::string m = messages();
    for (const auto& c : cases)
        if (c.msg) {
            EXPECT_NE(m.find(c.msg), std::string::npos) << c.msg;
        }
}

/// A value that is no number: the report's records as they stand, the
/// parameter's name in eight columns and the empty records before the
/// closing heading.
TEST_F(Wamit, RunLogBadValueReportRecords) {
    const auto p = write("bad.out", " Gravity:  abc   Length scale:   2.0\n");
    ASSERT_EQ(open_table(p), 0);
    float g = -7, l = -7, d = -7, rho = -7;
    int ierr = 0;
    hydro::WAMPAR(TAB, g, l, d, rho, MSG, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(messages(),
              "   ***  Error in reading parameter GRAV    \n"
              "\n"
              "\n"
              "   ***  Error return from routine WAMPAR  ***\n");
}

/// Scan and read of tanker.4; every value of the file at its place.
TEST_F(Wamit, TankerMotionTableEqualsTheFile) {
    const auto ref = parse4(dir_ / "tanker.4");
    ASSERT_EQ(ref.size(), 6612u);
    ASSERT_EQ(open_table(dir_ / "tanker.4"), 0);
    int ititle = -1, nfre = 0, ndir = 0, iordf = -1, iordd = -1, ierr = 0;
    plat::Array1<float> fre, dir;
    plat::Array3<std::complex<float>> tf;
    std::string id(132, ' ');
    hydro::RWFMWAM(TAB, MSG, 1, 1.0f, ititle, nfre, ndir, iordf, iordd, fre, dir, tf, id, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(ititle, 0);
    EXPECT_EQ(nfre, 58);
    EXPECT_EQ(ndir, 19);
    EXPECT_EQ(iordf, 0);  // periods increase through the file
    EXPECT_EQ(iordd, 1);
    EXPECT_EQ(std::string_view(id).substr(0, plat::len_trim(id)), " Identifier : Motion transfer functions");
    fre.allocate(nfre);
    dir.allocate(ndir + 1);
    tf.allocate(6, nfre, ndir + 1);
    int nd1 = ndir + 1;
    hydro::RWFMWAM(TAB, MSG, 2, 1.0f, ititle, nfre, nd1, iordf, iordd, fre, dir, tf, id, ierr);
    ASSERT_EQ(ierr, 0);
    for (int i = 2; i <= nfre; ++i) EXPECT_LT(fre(i - 1), fre(i));
    for (const auto& l : ref) {
        const int ip = static_cast<int>(std::lround(l.dir / 10.0)) + 1;
        // The frequency position: periods ascend in the file, so the k-th
        // period (in file order) sits at nfre + 1 - k.
        int k = 0;
        for (int i = 1; i <= nfre; ++i)
            if (std::abs(fre(i) - 2 * M_PI / l.per) < 1e-4 * fre(i)) k = i;
        ASSERT_GT(k, 0) << l.per;
        EXPECT_NEAR(dir(ip), l.dir * M_PI / 180.0, 1e-6);
        EXPECT_FLOAT_EQ(tf(l.mode, k, ip).real(), static_cast<float>(l.re));
        EXPECT_FLOAT_EQ(tf(l.mode, k, ip).imag(), static_cast<float>(l.im));
        // An independent check of the file itself: Re, Im are modulus and phase.
        EXPECT_NEAR(std::hypot(l.re, l.im), l.mod, 1e-5 * l.mod + 1e-12);
    }
}

/// Scan and read of tanker.9 with 6 and 3 degrees of freedom: every value is
/// the modulus times rho g L (forces) or rho g L^2 (moments) with the sign of
/// the phase, and agrees with the file's real part.
TEST_F(Wamit, TankerDriftTableEqualsTheFile) {
    const auto ref = parse9(dir_ / "tanker.9");
    const float rg = 1025.0f * 9.80665f;
    const float L = 2.0f;  // a length scale other than 1 shows the powers of L
    for (int ndof : {6, 3}) {
        SCOPED_TRACE(ndof);
        ASSERT_EQ(open_table(dir_ / "tanker.9"), 0);
        int ititle = -1, nfre = 0, ndir = 0, nlblk = 0, iordf = -1, iordd = -1, ierr = 0;
        plat::Array1<float> fre, dir;
        plat::Array3<float> coef;
        std::string id(132, ' ');
        hydro::RWDCWAM(TAB, MSG, 1, L, 9.80665f, 1025.0f, ititle, nfre, ndir, nlblk, iordf, iordd, ndof, fre, dir, coef,
                       id, ierr);
        ASSERT_EQ(ierr, 0);
        EXPECT_EQ(nfre, 58);
        EXPECT_EQ(ndir, 19);
        EXPECT_EQ(nlblk, 9);  // modes 1..6 and the momentum-flux modes -4..-6, skipped
        fre.allocate(nfre);
        dir.allocate(ndir + 1);
        coef.allocate(ndir + 1, nfre, ndof);
        int nd1 = ndir + 1;
        hydro::RWDCWAM(TAB, MSG, 2, L, 9.80665f, 1025.0f, ititle, nfre, nd1, nlblk, iordf, iordd, ndof, fre, dir, coef,
                       id, ierr);
        ASSERT_EQ(ierr, 0);
        (void)fio::close(TAB);
        int checked = 0;
        for (const auto& l : ref) {
            if (l.mode < 0) continue;
            int slot = l.mode;
            if (ndof == 3) {
                if (l.mode >= 3 && l.mode <= 5) continue;
                if (l.mode == 6) slot = 3;
            }
            const int ip = static_cast<int>(std::lround(l.b1 / 10.0)) + 1;
            int k = 0;
            for (int i = 1; i <= nfre; ++i)
                if (std::abs(fre(i) - 2 * M_PI / l.per) < 1e-4 * fre(i)) k = i;
            ASSERT_GT(k, 0);
            const double f = l.mode < 4 ? rg * L : rg * L * L;
            const double sign = (l.ph >= -90 && l.ph <= 90) ? 1.0 : -1.0;
            EXPECT_NEAR(coef(ip, k, slot), l.mod * f * sign, 1e-5 * l.mod * f + 1e-30);
            // The real part printed beside is the same value seen through the phase.
            EXPECT_NEAR(coef(ip, k, slot) * std::abs(std::cos(l.ph * M_PI / 180.0)), l.re * f,
                        1e-4 * std::abs(l.mod * f) + 1e-6);
            ++checked;
        }
        EXPECT_EQ(checked, ndof == 6 ? 6612 : 3306);
    }
}

TEST_F(Wamit, RefusedTables) {
    struct Case {
        const char* name;
        std::string text;
        bool motion;
        const char* msg;
    };
    std::string rao;
    for (int p = 0; p < 2; ++p)
        for (int h = 0; h < 2; ++h)
            for (int m = 1; m <= 6; ++m)
                rao += fio::format("(2F8.2,I4,4F8.3)", 10.0f + p, 10.0f * h, m == 6 && p == 1 ? 9 : m, 1.0f, 0.0f,
                                   1.0f, 0.0f) +
                       "\n";
    std::string one_dir;  // one heading over two periods: no direction per period
    for (int p = 0; p < 2; ++p)
        for (int m = 1; m <= 6; ++m)
            one_dir += fio::format("(2F8.2,I4,4F8.3)", 10.0f + p, 0.0f, m, 1.0f, 0.0f, 1.0f, 0.0f) + "\n";
    std::string long_block;  // 13 lines of one period and heading
    for (int m = 1; m <= 13; ++m)
        long_block += fio::format("(3F8.2,I4,2F8.3)", 10.0f, 0.0f, 0.0f, 1, 1.0f, 0.0f) + "\n";
    long_block += fio::format("(3F8.2,I4,2F8.3)", 11.0f, 0.0f, 0.0f, 1, 1.0f, 0.0f) + "\n";
    std::string drift_mode;  // mode 7 in a drift table
    for (int p = 0; p < 2; ++p)
        for (int h = 0; h < 2; ++h)
            for (int m : {1, 7})
                drift_mode += fio::format("(3F8.2,I4,2F8.3)", 10.0f + p, 10.0f * h, 10.0f * h, m, 1.0f, 0.0f) + "\n";
    const Case cases[] = {
        {"mode9.4", rao, true, "mode number     9 is not 1 to 6"},
        {"onedir.4", one_dir, true, "no complete set of wave directions"},
        {"long.9", long_block, false, "more than 12 lines"},
        {"mode7.9", drift_mode, false, "mode number     7 is not 1 to 6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(open_table(write(c.name, c.text)), 0);
        int ititle = 0, nfre = 0, ndir = 0, nlblk = 0, iordf = 0, iordd = 0, ierr = 0;
        plat::Array1<float> fre, dir;
        plat::Array3<std::complex<float>> tf;
        plat::Array3<float> coef;
        std::string id(132, ' ');
        if (c.motion)
            hydro::RWFMWAM(TAB, MSG, 1, 1.0f, ititle, nfre, ndir, iordf, iordd, fre, dir, tf, id, ierr);
        else
            hydro::RWDCWAM(TAB, MSG, 1, 1.0f, 9.81f, 1025.0f, ititle, nfre, ndir, nlblk, iordf, iordd, 6, fre, dir,
                           coef, id, ierr);
        if (ierr == 0) {
            fre.allocate(nfre);
            dir.allocate(ndir + 1);
            tf.allocate(6, nfre, ndir + 1);
            coef.allocate(ndir + 1, nfre, 6);
            int nd1 = ndir + 1;
            if (c.motion)
                hydro::RWFMWAM(TAB, MSG, 2, 1.0f, ititle, nfre, nd1, iordf, iordd, fre, dir, tf, id, ierr);
            else
                hydro::RWDCWAM(TAB, MSG, 2, 1.0f, 9.81f, 1025.0f, ititle, nfre, nd1, nlblk, iordf, iordd, 6, fre, dir,
                               coef, id, ierr);
        }
        (void)fio::close(TAB);
        EXPECT_EQ(ierr, -1);
    }
    const std::string m = messages();
    for (const auto& c : cases) EXPECT_NE(m.find(c.msg), std::string::npos) << c.msg << "\n" << m;
}

/// The tanker's motion (.4, 6 lines a block) and drift (.9, 9 lines a block)
/// tables with their blocks rearranged the way a damaged or hand-joined file
/// has them: one missing, two swapped, the last missing, the last doubled.
/// Placed by position, each would be read as a success with its values at
/// the wrong period or heading; each is refused at the first line out of its
/// place, with the file, the line and what was expected there.
TEST_F(Wamit, TablesWithABlockMissingOrSwappedAreRefused) {
    using Blocks = std::vector<std::string>;  // one text of whole lines per block
    const auto blocks_of = [](const fs::path& p, int n) {
        std::ifstream in(p);
        Blocks b;
        std::string line;
        for (int k = 0; std::getline(in, line); ++k) {
            if (k % n == 0) b.emplace_back();
            b.back() += line + "\n";
        }
        return b;
    };
    // Block numbers from 0 in the file's order: 19 headings (0, 10 .. 180
    // deg) to each of the 58 periods (1.05, 1.10, 1.17 .. 163.88 s).
    const auto at = [](int period, int heading) { return 19 * period + heading; };
    struct Case {
        const char* name;
        const char* source;
        int lines;  // of a block
        std::function<void(Blocks&)> edit;
        std::vector<std::string> message;  // the lines that must stand in it, the file named
    };
    const auto missing = [](int b) { return [b](Blocks& v) { v.erase(v.begin() + b); }; };
    const auto swapped = [](int a, int b) { return [a, b](Blocks& v) { std::swap(v[a], v[b]); }; };
    const Case cases[] = {
        {"missing.4", "tanker.4", 6, missing(at(2, 4)),
         {"WAMIT table NOT read: line   253 of file {} does not fit the table\n",
          "     found: period 1.17000 s, heading 50.0000 deg, mode  1\n",
          "     expected: period 1.17000 s and heading 40.0000 deg (block   5 of period   3 of the table)\n"}},
        {"swapped.4", "tanker.4", 6, swapped(at(1, 2), at(1, 6)),
         {"WAMIT table NOT read: line   127 of file {} does not fit the table\n",
          "     found: period 1.10000 s, heading 60.0000 deg, mode  1\n",
          "     expected: period 1.10000 s and heading 20.0000 deg (block   3 of period   2 of the table)\n"}},
        // Across two periods: the first period seems to end after 4 blocks,
        // and the block of the second period that stands there is refused.
        {"across.4", "tanker.4", 6, swapped(at(0, 4), at(1, 4)),
         {"WAMIT table NOT read: line    25 of file {} does not fit the table\n",
          "     found: period 1.10000 s, heading 40.0000 deg, mode  1\n",
          "     expected: a period above 1.05000 s and heading 0.00000 deg (block   1 of period   2 of the table)\n"}},
        {"short.4", "tanker.4", 6, [](Blocks& v) { v.pop_back(); },
         {"     Error reading line 6607 from file\n", "WAMIT table NOT read: file {} ends after line  6606\n",
          "     expected: period 163.880 s and heading 180.000 deg (block  19 of period  58 of the table)\n"}},
        {"doubled.4", "tanker.4", 6, [](Blocks& v) { v.push_back(v.back()); },
         {"WAMIT table NOT read: line  6613 of file {} does not fit the table\n",
          "     found: period 163.880 s, heading 180.000 deg, mode  1\n",
          "     expected: the end of the table after  58 periods of  19 headings\n"}},
        {"missing.9", "tanker.9", 9, missing(at(2, 4)),
         {"WAMIT table NOT read: line   379 of file {} does not fit the table\n",
          "     found: period 1.17000 s, heading 50.0000 deg, mode  1\n",
          "     expected: period 1.17000 s and heading 40.0000 deg (block   5 of period   3 of the table)\n"}},
        {"swapped.9", "tanker.9", 9, swapped(at(1, 2), at(1, 6)),
         {"WAMIT table NOT read: line   190 of file {} does not fit the table\n",
          "     found: period 1.10000 s, heading 60.0000 deg, mode  1\n",
          "     expected: period 1.10000 s and heading 20.0000 deg (block   3 of period   2 of the table)\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Blocks b = blocks_of(dir_ / c.source, c.lines);
        ASSERT_EQ(b.size(), 58u * 19u);
        c.edit(b);
        std::string text;
        for (const auto& t : b) text += t;
        const fs::path file = write(c.name, text);
        ASSERT_EQ(open_table(file), 0);
        const bool motion = c.lines == 6;
        int ititle = 0, nfre = 0, ndir = 0, nlblk = 0, iordf = 0, iordd = 0, ierr = 0;
        plat::Array1<float> fre, dir;
        plat::Array3<std::complex<float>> tf;
        plat::Array3<float> coef;
        std::string id(132, ' ');
        if (motion)
            hydro::RWFMWAM(TAB, MSG, 1, 1.0f, ititle, nfre, ndir, iordf, iordd, fre, dir, tf, id, ierr);
        else
            hydro::RWDCWAM(TAB, MSG, 1, 1.0f, 9.81f, 1025.0f, ititle, nfre, ndir, nlblk, iordf, iordd, 6, fre, dir,
                           coef, id, ierr);
        ASSERT_EQ(ierr, 0);  // the scan counts; the read finds what is out of place
        fre.allocate(nfre);
        dir.allocate(ndir + 1);
        tf.allocate(6, nfre, ndir + 1);
        coef.allocate(ndir + 1, nfre, 6);
        int nd1 = ndir + 1;
        if (motion)
            hydro::RWFMWAM(TAB, MSG, 2, 1.0f, ititle, nfre, nd1, iordf, iordd, fre, dir, tf, id, ierr);
        else
            hydro::RWDCWAM(TAB, MSG, 2, 1.0f, 9.81f, 1025.0f, ititle, nfre, nd1, nlblk, iordf, iordd, 6, fre, dir, coef,
                           id, ierr);
        (void)fio::close(TAB);
        EXPECT_EQ(ierr, -1);
        const std::string m = messages();
        for (std::string want : c.message) {
            if (const auto p = want.find("{}"); p != std::string::npos) want.replace(p, 2, file.string());
            EXPECT_NE(m.find(want), std::string::npos) << want << "\n" << m;
        }
        ASSERT_EQ(fio::open({.unit = MSG, .file = (dir_ / "msg.txt").string(), .status = "REPLACE"}), 0);
    }
}

TEST(Wamit_Names, RunLogNameFromTheFilesOwnName) {
    const std::pair<const char*, const char*> cases[] = {
        {"ship.4", "ship.out"},          {"runs.2/ship.4", "runs.2/ship.out"},
        {"runs.2\\ship.9  ", "runs.2/ship.out"}, {"a.b/c.d/ship.8", "a.b/c.d/ship.out"},
        {"ship", "out"},                {"dir.x/ship", "dir.x/out"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(hydro::wamit_out_name(in), out) << in;
}

TEST(Wamit_Sort, IndexOrder) {
    plat::Array1<float> v(3);
    v(1) = 3;
    v(2) = 1;
    v(3) = 2;
    plat::Array1<int> ix(3);
    hydro::SORTIX(v, ix);
    EXPECT_EQ(ix(1), 2);
    EXPECT_EQ(ix(2), 3);
    EXPECT_EQ(ix(3), 1);
    hydro::SORTIX(v, ix, 0);
    EXPECT_EQ(ix(1), 1);
    EXPECT_EQ(ix(2), 3);
    EXPECT_EQ(ix(3), 2);
    plat::Array1<float> e(0);
    plat::Array1<int> ie(0);
    hydro::SORTIX(e, ie);
}

}  // namespace

}  // namespace test_wamit
