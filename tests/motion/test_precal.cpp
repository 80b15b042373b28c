// The hand-over step of the SYSTEM menu: a pending pre-calculation, the
// transfer-function file "wfmtran.out" and the initialisation of the mooring
// system.
#include <gtest/gtest.h>

#include <array>
#include <complex>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/vornpar.hpp"
#include "model/curdat.hpp"
#include "frame/dvkerr.hpp"
#include "model/vessel_dat.hpp"
#include "motion/precal.hpp"
#include "platform/fio.hpp"
#include "model/moorsys.hpp"
#include "model/syssta.hpp"
#include "tests/support/test_support.hpp"
#include "model/run.hpp"

namespace test_precal {

namespace {

namespace fs = std::filesystem;
using testsupport::lines_of;
using testsupport::read_file;
using testsupport::write_file;
using cf = std::complex<float>;

constexpr float PI = 3.14159265f;

// Fixture that runs PRECAL against global model areas. TearDown leaves those areas as the test
// left them, so each test depends on SetUp to start from empty ones. PRECAL receives no path and
// its file is looked for in dir_, so the scratch directory has to be the current directory during
// a test.
class Precal : public ::testing::Test {
protected:
    void SetUp() override {
        model::VESSEL_DAT = model::VesselDatArea{};
        model::MOORSYS = model::MoorsysArea{};
        model::MOORDIM = model::MoordimArea{};
        model::MOORING_PTRS = model::MooringPtrsArea{};
        model::SYSSTA = model::SysstaArea{};
        model::reset();
        frame::ERRCLR();
        dir_ = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
        // Must be saved before the change of directory on the next line; TearDown returns to it so
        // that the following test does not start inside this scratch directory.
        old_ = fs::current_path();
        fs::current_path(dir_);
        dialogue::reset_dialogue();
        const int iaux[2] = {0, 0};
        // The third value is the file-output level, here 1. That is below the 5 at which the
        // transfer-function file is written, so a test that wants the file calls level(5) first.
        dialogue::VORNINI(0, 1, 1, 1, iaux, 1, 3, 11, 5, 6);
        // The relative name puts the listing in the scratch directory, so the open has to follow
        // the change of directory.
        ASSERT_EQ(plat::fio::open({.unit = 6, .file = "DORVAK.LIS", .status = "REPLACE"}), 0);
    }
    void TearDown() override {
        dialogue::reset_dialogue();
        (void)plat::fio::close(6);
        fs::current_path(old_);
    }
    // Unit 6 is still open while a test runs, so it is flushed before the file is read. The text
    // accumulates over all hand-overs of one test: a message found after a second run may stem
    // from the first.
    std::string listing() {
        EXPECT_EQ(plat::fio::flush(6), 0);
        return read_file(dir_ / "DORVAK.LIS");
    }
    /// The file-output level of the dialogue (VORNPAR word 3).
    void level(int ifile) { dialogue::VORNSET(dialogue::vp::IFILE, ifile); }
    int run(int iswitch = 0) {
        // A start value that no test expects, so a PRECAL that left the status unset would not
        // pass as success.
        int istat = 99;
        motion::PRECAL(pos_, iswitch, istat);
        return istat;
    }
    bool file_exists(const std::string& name) const { return fs::exists(dir_ / name); }
    std::vector<std::string> file_lines() const { return lines_of(read_file(dir_ / "wfmtran.out")); }

    fs::path dir_, old_;
    std::array<float, 6> pos_{0, 0, 0, 0, 0, 0};
};

/// Transfer functions on the grid FRE x DIR with the value F(i, j, k).
template <class F>
void set_wfm(const std::vector<float>& fre, const std::vector<float>& dir, F value) {
    // Fills the 1-based tables from the 0-based vectors, hence the i - 1 and j - 1. The callback
    // receives the 1-based frequency, direction and motion numbers.
    auto& v = model::VESSEL_DAT;
    const int nf = static_cast<int>(fre.size()), nd = static_cast<int>(dir.size());
    v.wfm.allocate(nf, nd, 6);
    v.wfm_fre.allocate(nf);
    v.wfm_dir.allocate(nd);
    for (int i = 1; i <= nf; ++i) v.wfm_fre(i) = fre[static_cast<std::size_t>(i - 1)];
    for (int j = 1; j <= nd; ++j) v.wfm_dir(j) = dir[static_cast<std::size_t>(j - 1)];
    for (int i = 1; i <= nf; ++i)
        for (int j = 1; j <= nd; ++j)
            for (int k = 1; k <= 6; ++k) v.wfm(i, j, k) = value(i, j, k);
    v.wfm_present = 2;
}

/// One chain line of 1000 m in 100 m of water, to be initialised.
void one_line(int nvl = 1) {
    auto& m = model::MOORSYS;
    auto& d = model::MOORDIM;
    m.iline(1) = 1;
    m.lichar(1) = 1;
    m.inilin(1) = 1;
    m.intact(1) = 1;
    // The request to initialise the line. A successful hand-over sets it to 0, so the tests read
    // it to see whether the initialisation ran.
    m.iniflg(1) = 1;
    m.alfa(1) = 0.0f;
    m.tens(1) = 800.0e3f;
    m.linpty(1) = 2;
    m.npocha(1) = 20;
    m.nvl(1) = nvl;
    m.nseg(1) = 1;
    m.iseg1(1) = 1;
    m.nelt(1) = 10;
    m.icompu(1) = 1;
    m.x3ganc(1) = 100.0f;
    m.tmax(1) = 4.0e6f;
    // The element counts have to agree: 10 for the line, 10 for its only segment, and 10 as the
    // maximum set below.
    m.nel(1) = 10;
    m.nea(1) = 1;
    m.istrain(1) = 2;
    m.sleng(1) = 1000.0f;
    m.dia(1) = 0.1f;
    m.emod(1) = 1.0e11f;
    m.emfact(1) = 2.0f;
    m.uwiw(1) = 1000.0f;
    m.watfac(1) = 0.87f;
    m.brkstr(1) = 6.0e6f;
    d.nlin() = 1;
    d.ncha() = 1;
    d.nsegus() = 1;
    d.mxelem() = 10;
    // Comes last, after the line data and the dimensions have been filled in.
    model::MOOPTR();
}

// ------------------------------------------------------------ the file

TEST_F(Precal, OneFrequencyOneDirection) {
    // A frequency of 1 rad/s gives the period 2 pi / 1 = 6.28 s, and the value 1 + 0i gives
    // modulus 1 and phase 0.
    set_wfm({1.0f}, {0.0f}, [](int, int, int) { return cf(1.0f, 0.0f); });
    level(5);
    ASSERT_EQ(run(), 0);
    const auto l = file_lines();
    // 5 header lines + 1 frequency x 1 direction x 6 motions + 1 closing line = 12.
    ASSERT_EQ(l.size(), 12u) << read_file(dir_ / "wfmtran.out");
    // The five free-form header lines, each opening with a blank.
    EXPECT_EQ(plat::trim(l[0]), "");
    EXPECT_EQ(l[1], "  ============= Wave-to-motion transfer functions (WAMIT form) ============");
    EXPECT_EQ(plat::trim(l[2]), "");
    EXPECT_EQ(l[3], "  Order: Period (s), Direction (deg), Motion No., (Mod,Arg), (Re,Im)");
    EXPECT_EQ(plat::trim(l[4]), "");
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(l[static_cast<std::size_t>(4 + k)],
                  "    6.28    0.00    " + std::to_string(k) + "   0.10000E+01   0.00000E+00   0.10000E+01   0.00000E+00");
    EXPECT_EQ(plat::trim(l[11]), "") << "the closing empty line";
    // A copy is made only when there is a file to replace, and the scratch directory started
    // without one.
    EXPECT_FALSE(file_exists("wfmtran.out.bak"));
}

TEST_F(Precal, ThreeFrequenciesLastStoredFirst) {
    // Two directions; values whose modulus and phase are known.
    set_wfm({0.5f, 1.0f, 2.0f}, {0.0f, 0.5f * PI}, [](int i, int j, int k) {
        if (k == 2) return cf(0.0f, -2.0f);          // modulus 2, phase -90
        if (k == 3) return cf(-1.0f, 0.0f);          // a negative real part alone: phase 0
        if (k == 4) return cf(3.0f, 4.0f);           // modulus 5
        return cf(0.001f * static_cast<float>(i), 100.0f * static_cast<float>(j));
    });
    level(5);
    ASSERT_EQ(run(), 0);
    const auto l = file_lines();
    ASSERT_EQ(l.size(), 5u + 3 * 2 * 6 + 1);
    for (std::size_t n = 5; n < 5 + 36; ++n) EXPECT_EQ(l[n].size(), 77u) << "8 + 8 + 5 + 4 x 14 columns: " << l[n];
    // Records run over motion, then direction, then frequency from last to first. With p
    // frequencies already written, direction j and motion k stand at l[5 + 12 p + 6 (j - 1) + (k -
    // 1)]. The last record has p = 2, j = 2, k = 6, which gives 5 + 24 + 6 + 5 = 40.
    EXPECT_EQ(l[5].substr(0, 21), "    3.14    0.00    1") << "the last frequency first";
    EXPECT_EQ(l[11].substr(0, 21), "    3.14   90.00    1") << "then the second direction";
    EXPECT_EQ(l[17].substr(0, 21), "    6.28    0.00    1");
    EXPECT_EQ(l[40].substr(0, 21), "   12.57   90.00    6") << "the first frequency last";
    // Motion 2 of frequency 3, direction 1: (0, -2).
    EXPECT_EQ(l[6].substr(21), "   0.20000E+01  -0.90000E+02   0.00000E+00  -0.20000E+01");
    EXPECT_EQ(l[7].substr(21), "   0.10000E+01   0.00000E+00  -0.10000E+01   0.00000E+00");
    // The first 21 columns hold period, direction and motion. Modulus, phase, real and imaginary
    // part follow at offsets 21, 35, 49 and 63, each 14 wide.
    EXPECT_EQ(l[8].substr(21, 14), "   0.50000E+01");
    EXPECT_NEAR(std::stof(l[8].substr(35, 14)), 53.130102f, 1e-3f) << "atan2(4, 3) in degrees";
    // Motion 1 of frequency 1, direction 2: real 0.001, imaginary 200.
    EXPECT_EQ(l[35].substr(49), "   0.10000E-02   0.20000E+03");
}

TEST_F(Precal, NoTransferFunctions) {
    // SetUp left the transfer functions unallocated; the file is written all the same and the
    // hand-over succeeds.
    level(5);
    ASSERT_EQ(run(), 0);
    const auto l = file_lines();
    ASSERT_EQ(l.size(), 6u) << "the five header lines and the closing line only";
    EXPECT_EQ(plat::trim(l[5]), "");
}

TEST_F(Precal, LevelBelowFiveLeavesTheFileAlone) {
    set_wfm({1.0f}, {0.0f}, [](int, int, int) { return cf(1.0f, 0.0f); });
    write_file(dir_ / "wfmtran.out", "kept\n");
    // 4 is the highest level that must not write. The seeded text would reveal both a rewrite and
    // a rename.
    for (const int ifile : {0, 1, 4}) {
        level(ifile);
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(read_file(dir_ / "wfmtran.out"), "kept\n") << ifile;
    }
    EXPECT_FALSE(file_exists("wfmtran.out.bak"));
}

TEST_F(Precal, ReplacedFileIsKeptAsBak) {
    set_wfm({1.0f}, {0.0f}, [](int, int, int) { return cf(1.0f, 0.0f); });
    write_file(dir_ / "wfmtran.out", "previous run\n");
    level(5);
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(read_file(dir_ / "wfmtran.out.bak"), "previous run\n");
    EXPECT_EQ(file_lines().size(), 12u);
    // Written again at the next hand-over: the copy is the last file.
    ASSERT_EQ(run(), 0);
    // The 12 lines are those of the first hand-over; they have replaced the "previous run" text,
    // so only one generation is kept.
    EXPECT_EQ(lines_of(read_file(dir_ / "wfmtran.out.bak")).size(), 12u);
}

// ------------------------------------------------------------ a pending pre-calculation

// Without a one-direction sea the pre-calculation cannot linearise its
// viscous loads: reported, the request kept, and the hand-over fails.
TEST_F(Precal, PendingPreCalculationNeedsAOneDirectionSea) {
    set_wfm({1.0f}, {0.0f}, [](int, int, int) { return cf(1.0f, 0.0f); });
    one_line();
    model::SYSSTA(model::SS_MOORING) = 1;
    model::VESSEL_DAT.iprecal = 1;
    // Level 5 and the mooring flag make the file and the initialisation due as well, so their
    // absence below shows that the failed pre-calculation ends the hand-over before either.
    level(5);
    EXPECT_EQ(run(), -1);
    const auto l = listing();
    EXPECT_NE(l.find(" *********** ERROR  1 in PRECAL ************\n"
                     " Calculation of viscous excitation and damping only for unidirectional sea\n"),
              std::string::npos)
        << l;
    EXPECT_EQ(model::VESSEL_DAT.iprecal, 1) << "the request is kept";
    EXPECT_EQ(model::VESSEL_DAT.wfm_present, 2);
    EXPECT_FALSE(file_exists("wfmtran.out")) << "no file at this hand-over";
    EXPECT_EQ(l.find("INITIALIZING"), std::string::npos) << "no initialisation at this hand-over";
    EXPECT_EQ(model::MOORSYS.iniflg(1), 1);
    // The next hand-over tries again.
    EXPECT_EQ(run(), -1);
    // A request that is done (2) or none (0) is no request.
    model::VESSEL_DAT.iprecal = 2;
    // Only the request value differs from the failing runs, so this success shows that the request
    // alone had blocked the hand-over.
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(file_exists("wfmtran.out"));
}

// ------------------------------------------------------------ the mooring system

TEST_F(Precal, NoMooringSystemNoInitialisation) {
    one_line();
    // The line itself still asks to be initialised, but the system flag decides: at 0 the request
    // stays pending and the hand-over still succeeds.
    model::SYSSTA(model::SS_MOORING) = 0;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(listing().find("INITIALIZING"), std::string::npos);
    EXPECT_EQ(model::MOORSYS.iniflg(1), 1);
    EXPECT_EQ(model::MOORSYS.lcflag(1), 0);
}

TEST_F(Precal, MooringSystemIsInitialisedAtEveryHandOver) {
    one_line();
    model::SYSSTA(model::SS_MOORING) = 1;
    ASSERT_EQ(run(), 0) << listing();
    auto& m = model::MOORSYS;
    EXPECT_NE(listing().find("Wait..........< INITIALIZING >"), std::string::npos);
    EXPECT_EQ(m.iniflg(1), 0);
    EXPECT_EQ(m.lcflag(1), 1);
    EXPECT_EQ(m.icompu(1), 0);
    // The given tension is kept to within 1 kN in 800 kN, while the horizontal distance is a
    // result: it must lie below the 1000 m of line.
    EXPECT_NEAR(m.tens(1), 800.0e3f, 1.0e3f);
    EXPECT_GT(m.xhor(1), 500.0f);
    EXPECT_LT(m.xhor(1), 1000.0f);
    EXPECT_EQ(model::SYSSTA(model::SS_MOORING), 1) << "the step never clears the flag";
    // A changed line is brought up to date at the next hand-over.
    m.iniflg(1) = 1;
    m.tens(1) = 600.0e3f;
    // Works without setting the system flag again, because the first hand-over left it at 1. The
    // other switch value leads to the same initialisation.
    ASSERT_EQ(run(1), 0);
    EXPECT_EQ(m.iniflg(1), 0);
    EXPECT_NEAR(m.tens(1), 600.0e3f, 1.0e3f);
}

TEST_F(Precal, FailedInitialisationAfterTheFile) {
    one_line(3);  // three vertical levels: the characteristic cannot be tabulated
    model::SYSSTA(model::SS_MOORING) = 1;
    level(5);
    // The status of the initialisation becomes that of the hand-over, although the file has
    // already been written and stays in place.
    EXPECT_LT(run(), 0);
    EXPECT_NE(listing().find("Illegal number of vertical points in characteristic"), std::string::npos);
    EXPECT_TRUE(file_exists("wfmtran.out")) << "the file was due before the initialisation";
}

}  // namespace

}  // namespace test_precal
