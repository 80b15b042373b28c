// The SYSTEM menu and SYSTEM READ, driven by answer files as a batch run
// drives them: unit 5 reads DORVAK.INP, unit 6 is the listing, unit 20 the
// report file.
#include <array>
#include <filesystem>
#include <string>

#include "dialogue/vornpar.hpp"
#include "model/curdat.hpp"
#include "environment/seastate.hpp"
#include "environment/wavepar.hpp"
#include "model/vessel_dat.hpp"
#include "files/ltssav.hpp"
#include "model/moorsys.hpp"
#include "model/syssta.hpp"
#include "model/thrdat.hpp"
#include "system/sysread.hpp"
#include "system/systm.hpp"
#include "test_read_support.hpp"
#include "model/run.hpp"

namespace {

using testsupport::script;

using namespace sysdef;
using namespace model;
using systest::has;
namespace fs = std::filesystem;

using testsupport::count_of;

class Systm : public systest::ReaderRun {
protected:
    void SetUp() override {
        systest::ReaderRun::SetUp();
        model::reset();
        ASSERT_EQ(plat::fio::open({.unit = 20, .file = "REPORT.DAT", .status = "REPLACE"}), 0);
    }
    void TearDown() override {
        (void)plat::fio::close(20);
        (void)plat::fio::close(15);
        systest::ReaderRun::TearDown();
    }
    void copy(const fs::path& from, const std::string& to) { fs::copy_file(from, dir_ / to); }
    void run() {
        branch = -7;
        status = -7;
        SYSTM(units, pos, duration, refpt, branch, status);
    }
    std::string report() {
        EXPECT_EQ(plat::fio::flush(20), 0);
        return systest::read_file(dir_ / "REPORT.DAT");
    }
    std::array<int, 11> units{5, 6, 10, 20, -2190, 14, 15, 16, 17, 72, 6};
    std::array<float, 6> pos{1, 2, 3, 0.1f, 0.2f, 0.3f};
    std::array<float, 3> refpt{0, 0, 0};
    float duration = 10800.0f;
    int branch = -7, status = -7;
};

TEST_F(Systm, TerminateEndsTheRun) {
    input("99\n");
    run();
    EXPECT_EQ(branch, 5);
    EXPECT_EQ(status, 0);
    const auto l = listing();
    EXPECT_TRUE(has(l, " \n \n SYSTEM                                               DORVAK\n")) << l;
    EXPECT_TRUE(has(l, "READ SYSTEM")) << l;
    EXPECT_TRUE(has(l, "  MOORING SYSTEM COMPUTATION")) << l;
}

TEST_F(Systm, JumpItemsSetTheBranch) {
    const std::pair<const char*, int> jumps[] = {{"5\n", 2}, {"6\n", 3}, {"7\n", 4}};
    for (const auto& [answer, code] : jumps) {
        SCOPED_TRACE(answer);
        dialogue::reset_dialogue();
        const int iaux[2] = {0, 0};
        dialogue::VORNINI(0, 1, 1, 1, iaux, 0, 3, 11, 5, 6);
        input(answer);
        run();
        EXPECT_EQ(branch, code);
        EXPECT_EQ(status, 0);
    }
}

TEST_F(Systm, ReadTheExampleMooringSystem) {
    copy(systest::example("INFILE.DAT"), "INFILE.DAT");
    input(script({
        "READ SYSTEM",     // SYSTEM
        "MOORING SYSTEM",  // SYSTEM READ
        "",                // External read file name: the default
        "0",               // Return
        "99",              // Terminate
    }));
    run();
    const auto l = listing();
    EXPECT_EQ(branch, 5) << l;
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(has(l, "External read file name")) << l;
    EXPECT_TRUE(has(l, "\n        * Mooring system data\n        Text : \n        FPSO 250 m, 12 lines "
                       "chain-wire-chain, water depth 300 m\n"))
        << l;
    const auto r = report();
    EXPECT_TRUE(has(r, "\n\n        Input file:  INFILE.DAT\n\n        * Mooring system data\n        Text : \n"
                       "        FPSO 250 m, 12 lines chain-wire-chain, water depth 300 m\n"))
        << r;
    EXPECT_EQ(SYSSTA(SS_MOORING), 1);
    EXPECT_EQ(MOORDIM.nlin(), 12);
    EXPECT_EQ(MOORING_PTRS.nlin, 12);
    EXPECT_FLOAT_EQ(pos[0], 0.0f);
    EXPECT_FLOAT_EQ(pos[3], 0.0f) << "roll and pitch are cleared after a read";
    EXPECT_FLOAT_EQ(pos[4], 0.0f);
}

TEST_F(Systm, FailedMooringReadClearsTheFlag) {
    copy(systest::example("INFILE.DAT"), "INFILE.DAT");
    systest::write_file(dir_ / "BAD.DAT", " VESSEL POSITION\n x\n 0 0 0 0\n END\n");
    input(script({
        "1",        // READ SYSTEM
        "7",        // MOORING SYSTEM
        "",         // External read file name: the default
        "7",        // MOORING SYSTEM
        "BAD.DAT",  // External read file name
        "0",        // Return
        "99",       // Terminate
    }));
    run();
    const auto l = listing();
    EXPECT_EQ(status, 0) << "interactive: back to the menu";
    EXPECT_EQ(SYSSTA(SS_MOORING), 0);
    EXPECT_TRUE(has(l, " *********** ERROR in REASYS ************\n Mooring system data have not been read")) << l;
    EXPECT_TRUE(has(l, " The following mandatory data group has not been read\n LINE DATA")) << l;
}

TEST_F(Systm, FailedReadInBatchModeEndsTheBranch) {
    dialogue::VORNSET(dialogue::vp::IBATCH, 1);
    systest::write_file(dir_ / "BAD.DAT", " VESSEL POSITION\n x\n 0 0 0 0\n END\n");
    input("1\n7\nBAD.DAT\n0\n99\n");
    run();
    EXPECT_EQ(status, -1);
    EXPECT_EQ(SYSSTA(SS_MOORING), 0);
}

TEST_F(Systm, MissingInputFile) {
    input(script({
        "1",           // READ SYSTEM
        "7",           // MOORING SYSTEM
        "NOSUCH.DAT",  // External read file name
        "0",           // Return
        "99",          // Terminate
    }));
    run();
    const auto l = listing();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(branch, 5);
    EXPECT_TRUE(has(l, "System data file is not found : NOSUCH.DAT")) << l;
}

TEST_F(Systm, VesselDataOfATextFileFail) {
    // INFILE.DAT is no KVETO file: MASS and ALL DATA read it as one and fail
    // with the readers' reports.
    copy(systest::example("INFILE.DAT"), "INFILE.DAT");
    input(script({
        "1",   // READ SYSTEM
        "1",   // MASS
        "",    // External read file name: the default
        "6",   // ALL DATA (as listed above)
        "",    // External read file name: the default
        "0",   // Return
        "4",   // PRINT/DRAW/STORE SYSTEM
        "0",   // Return
        "99",  // Terminate
    }));
    run();
    const auto l = listing();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(branch, 5);
    EXPECT_EQ(count_of(l, "\n Error in reading mass data from KVETO file"), 2) << l;
    EXPECT_EQ(count_of(l, "\n Vessel mass and added mass coefficients have not been read\n"), 2) << l;
    // ALL DATA goes on after a failed mass read and stops at the current.
    EXPECT_TRUE(has(l, "\n No current or damping coefficients found on KVETO file\n")) << l;
    EXPECT_TRUE(has(l, "\n Current force coefficients have not been read\n")) << l;
    EXPECT_FALSE(has(l, "Wind force coefficients")) << l;
    // The PRINT/DRAW/STORE menu is part of the build.
    EXPECT_FALSE(has(l, "PRINT/DRAW/STORE SYSTEM is not in this build")) << l;
    EXPECT_TRUE(has(l, "PRINT/DRAW/STORE POSITIONING SYSTEM DATA")) << l;
}

TEST_F(Systm, FailedVesselDataReadFailsABatchRun) {
    const std::pair<const char*, const char*> items[] = {
        {"1\n1\nINFILE.DAT\n", " Vessel mass and added mass coefficients have not been read"}};
    copy(systest::example("INFILE.DAT"), "INFILE.DAT");
    for (const auto& [answers, line] : items) {
        SCOPED_TRACE(line);
        dialogue::reset_dialogue();
        const int iaux[2] = {0, 0};
        dialogue::VORNINI(0, 1, 1, 1, iaux, 1, 3, 11, 5, 6);
        input(std::string(answers) + "99\n");
        run();
        EXPECT_EQ(status, -1);
        EXPECT_TRUE(has(listing(), line));
    }
}

TEST_F(Systm, DefineEnvironment) {
    MOORDIM.nlcur() = 0;
    SYSSTA(SS_STATIC_VALID) = 1;
    // The wind (ISO spectrum, 15 m/s at 10 m towards 45 deg), Return, no print.
    input(script({
        "2",     // DEFINE ENVIRONMENT
        "Wind",  // DEFINE/MODIFY ENVIRONMENT
        "I",     // Choose type (D, H, I or A)
        "15",    // Mean wind speed (m/s)
        "10",    // Height (m)
        "45",    // Wind direction (deg)
        "0",     // Return
        "N",     // Print environment data to file ?
        "99",    // Terminate
    }));
    run();
    const auto l = listing();
    EXPECT_EQ(status, 0) << l;
    EXPECT_EQ(branch, 5);
    EXPECT_FLOAT_EQ(model::WINDAT.WINSPD, 15.0f);
    EXPECT_EQ(SYSSTA(SS_STATIC_VALID), 0) << "a changed environment invalidates the static forces";
    EXPECT_TRUE(has(l, "Print environment data to file ?")) << l;
}

TEST_F(Systm, ModifySystemReturnsToTheMenu) {
    input(script({
        "3",   // MODIFY SYSTEM
        "0",   // Return
        "99",  // Terminate
    }));
    run();
    const auto l = listing();
    EXPECT_EQ(status, 0) << l;
    EXPECT_EQ(branch, 5);
    EXPECT_TRUE(has(l, "MODIFY SYSTEM")) << l;
    EXPECT_FALSE(has(l, "not in this build")) << l;
}

TEST_F(Systm, CurrentFromAWamitFileIsNotRead) {
    systest::write_file(dir_ / "vessel.out", "WAMIT output\n");
    input(script({
        "1",           // READ SYSTEM
        "2",           // CURRENT AND DAMPING COEFFICIENTS
        "vessel.out",  // External read file name
        "0",           // Return
        "99",          // Terminate
    }));
    run();
    const auto l = listing();
    EXPECT_TRUE(has(l, " *********** WARNING from REASYS ************\n No current load coefficients exist in file "
                       "vessel.out"))
        << l;
    EXPECT_FALSE(has(l, "is not in this build")) << l;
}

TEST_F(Systm, WindCoefficientsFromAKvetoFile) {
    systest::write_file(dir_ / "wind.kvt",
                        "20000 Wind of the test vessel\n24100 2\n24101 0 1 2 3\n24102 180 4 5 6\n");
    model::VESSEL_DAT.DOF6 = false;
    SYSSTA(SS_STATIC_VALID) = 1;
    input(script({
        "1",         // READ SYSTEM
        "3",         // WIND COEFFICIENTS
        "wind.kvt",  // External read file name
        "",          // SYSTEM READ: the default
        "",          // SYSTEM: the default
        "0",         // Return
        "99",        // Terminate
    }));
    run();
    const auto l = listing();
    EXPECT_EQ(status, 0) << l;
    EXPECT_EQ(model::VESSEL_DAT.cwin_present, 1) << l;
    ASSERT_EQ(model::VESSEL_DAT.cwin_dir.extent(1), 3);
    EXPECT_FLOAT_EQ(model::VESSEL_DAT.cwin(2, 1), 1.0f) << "the file's 0-degree row stands at 180 degrees";
    EXPECT_FLOAT_EQ(model::VESSEL_DAT.cwin(1, 3), 6.0f);
    EXPECT_EQ(SYSSTA(SS_STATIC_VALID), 0);
    EXPECT_TRUE(has(l, "* Wind force coefficients")) << l;
    EXPECT_TRUE(has(l, " Wind of the test vessel")) << l;
    EXPECT_FALSE(has(l, "is not in this build")) << l;
}

TEST_F(Systm, CurrentCoefficientsFromAKvetoFile) {
    systest::write_file(dir_ / "cur.kvt", "23000 Current of the test vessel\n23100 2 0\n23101 0 1 2 3\n"
                                          "23102 180 4 5 6\n23500 1 1 1\n23501 7\n23502 8\n23503 9\n");
    model::VESSEL_DAT.DOF6 = false;
    SYSSTA(SS_STATIC_VALID) = 1;
    input(script({
        "1",        // READ SYSTEM
        "2",        // CURRENT AND DAMPING COEFFICIENTS
        "cur.kvt",  // External read file name
        "",         // Do you want to use a "strip" model ?: the default
        "",         // SYSTEM READ: the default
        "N",        // SYSTEM
        "",         // SYSTEM: the default
        "0",        // SYSTEM
        "99",       // Terminate
    }));
    run();
    const auto l = listing();
    EXPECT_EQ(model::VESSEL_DAT.ccur_present, 1) << l;
    ASSERT_EQ(model::VESSEL_DAT.ccurq_dir.extent(1), 3);
    EXPECT_FLOAT_EQ(model::VESSEL_DAT.ccurq(3, 3), -3.0f) << "mirrored yaw";
    EXPECT_FLOAT_EQ(model::VESSEL_DAT.cdmpq(3), 9.0f);
    EXPECT_EQ(SYSSTA(SS_STATIC_VALID), 0);
    EXPECT_TRUE(has(l, "* Current force coefficients")) << l;
    EXPECT_FALSE(has(l, "is not in this build")) << l;
}

TEST_F(Systm, WindCoefficientsRefusedAreNotPresent) {
    systest::write_file(dir_ / "wind.kvt", "20000 Wind\n24100 2\n24101 0 1 2 3\n24102 170 4 5 6\n");
    model::VESSEL_DAT.DOF6 = false;
    input(script({
        "1",         // READ SYSTEM
        "3",         // WIND COEFFICIENTS
        "wind.kvt",  // External read file name
        "",          // SYSTEM READ: the default
        "",          // SYSTEM: the default
        "0",         // Return
        "99",        // Terminate
    }));
    run();
    const auto l = listing();
    EXPECT_EQ(model::VESSEL_DAT.cwin_present, 0) << l;
    EXPECT_TRUE(has(l, "Wind force coefficients have not been read")) << l;
}

TEST_F(Systm, InterfaceFileThatIsNoneIsRefused) {
    // A ".zvf" file without the records of one: its copy fails with the
    // toolkit's report and the menu is offered again.
    systest::write_file(dir_ / "run.zvf", "x\n");
    input(script({
        "1",        // READ SYSTEM
        "7",        // MOORING SYSTEM
        "run.zvf",  // External read file name
        "0",        // Return
        "99",       // Terminate
    }));
    run();
    const auto l = listing();
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(has(l, "** Cannot transfer global Result data")) << l;
    EXPECT_EQ(count_of(l, " I->  SYSTEM READ\n"), 2) << l;
}

TEST_F(Systm, FileKindFromTheFilesOwnName) {
    struct Kind {
        const char* name;
        int kind;
        const char* ext;
        const char* stem;
    };
    const Kind kinds[] = {
        {"INFILE.DAT", KIND_TEXT, "DAT", "INFILE"},
        {"data.v2/INFILE.DAT", KIND_TEXT, "DAT", "data.v2/INFILE"},
        {"data.zvf/INFILE.DAT", KIND_TEXT, "DAT", "data.zvf/INFILE"},
        {"C:\\runs.out\\INFILE.DAT", KIND_TEXT, "DAT", "C:\\runs.out\\INFILE"},
        {"proj.1/ship.zvf", KIND_INTERFACE, "ZVF", "proj.1/ship"},
        {"ship.ZVN", KIND_INTERFACE, "ZVN", "ship"},
        {"ship.zvu.old", KIND_INTERFACE, "ZVU", "ship"},
        {"ship.out", KIND_WAMIT, "OUT", "ship"},
        {"ship.OUT", KIND_TEXT, "OUT", "ship"},
        {"ship.outx", KIND_TEXT, "OUT", "ship"},
        {"ship.4", KIND_WAMIT, "4", "ship"},
        {"ship.8b", KIND_WAMIT, "8B", "ship"},
        {"ship.9", KIND_WAMIT, "9", "ship"},
        {"dir.4/ship", KIND_TEXT, "", "dir.4/ship"},
        {"ZVFILE", KIND_TEXT, "", "ZVFILE"},
    };
    for (const auto& k : kinds) {
        std::string ext, stem;
        EXPECT_EQ(file_kind(k.name, ext, stem), k.kind) << k.name;
        EXPECT_EQ(ext, k.ext) << k.name;
        EXPECT_EQ(stem, k.stem) << k.name;
    }
}

TEST_F(Systm, ThrustersAndAtaSystemFromOneFile) {
    // The thruster file with an ATA group after it: thrusters 2 and 3 are
    // azimuth thrusters under ATA control (4 components), the mask has 2 motions.
    std::string text = systest::read_file(systest::fixture("thrusters.dat"));
    text += systest::read_file(systest::fixture("ata.dat"));
    systest::write_file(dir_ / "DP.DAT", text);
    input(script({
        "1",       // READ SYSTEM
        "9",       // THRUSTER DATA
        "DP.DAT",  // External read file name
        "10",      // AUTOMATIC THRUSTER ASSISTANCE DATA
        "",        // External read file name: the default
        "Y",       // Is ATA system ON ?
        "0",       // Return
        "99",      // Terminate
    }));
    run();
    const auto l = listing();
    EXPECT_EQ(status, 0) << l;
    EXPECT_EQ(SYSSTA(SS_THRUSTERS), 1);
    EXPECT_EQ(THRDAT.nthr, 5);
    EXPECT_EQ(ATADAT.ataswi, 2) << l;
    EXPECT_EQ(SYSSTA(SS_ATA), 2);
    EXPECT_TRUE(has(l, "        * Thruster data\n        Text : \n        Four azimuth thrusters")) << l;
    EXPECT_TRUE(has(l, "ATA system may be ON or OFF")) << l;
    EXPECT_TRUE(has(report(), "        * ATA system data"));
}

TEST_F(Systm, AtaSystemWithTooFewThrustComponents) {
    // One fixed thruster under ATA control against three controlled motions.
    systest::write_file(dir_ / "DP.DAT", " THRUSTER DATA\n one tunnel thruster\n 1\n 1 100 0 0 90 2 500 2\n END\n" +
                                             systest::read_file(systest::fixture("ata.dat")));
    std::string answers = "1\n9\nDP.DAT\n10\n\nY\n0\n99\n";
    auto t = systest::read_file(dir_ / "DP.DAT");
    t.replace(t.find("      1      1      0\n"), 22, "      1      1      1\n");
    systest::write_file(dir_ / "DP.DAT", t);
    input(answers);
    run();
    const auto l = listing();
    EXPECT_TRUE(has(l, "  ATA system must control at least 3 components of thrust,\n  but only one component is "
                       "available.")) << l;
    EXPECT_EQ(status, 0) << "interactive: the SYSTEM menu goes on";
    EXPECT_EQ(branch, 5);
}

TEST_F(Systm, AtaMaskWithoutControlledMotions) {
    auto t = systest::read_file(systest::fixture("ata.dat"));
    t.replace(t.find("      1      1      0\n"), 22, "      0      0      0\n");
    systest::write_file(dir_ / "DP.DAT", t);
    ATADAT.ataswi = 0;
    SYSSTA(SS_ATA) = 0;
    input(script({
        "1",       // READ SYSTEM
        "10",      // AUTOMATIC THRUSTER ASSISTANCE DATA
        "DP.DAT",  // External read file name
        "0",       // Return
        "99",      // Terminate
    }));
    run();
    const auto l = listing();
    EXPECT_TRUE(has(l, "  At least one mode must be controlled by ATA system.\n  Control mask = 0 0 0")) << l;
    EXPECT_EQ(ATADAT.ataswi, 0) << "the switch is left as it was";
    EXPECT_FALSE(has(l, "Is ATA system ON")) << l;
}

TEST_F(Systm, CurvesAndLineTransferFunctions) {
    copy(systest::fixture("curves.dat"), "CURVES.DAT");
    copy(systest::fixture("rao_line.dat"), "RAO.DAT");
    input(script({
        "1",           // READ SYSTEM
        "11",          // CURVE DATA
        "CURVES.DAT",  // External read file name
        "8",           // LINE DYNAMICS TRANSFER FUNCTIONS
        "RAO.DAT",     // External read file name
        "0",           // Return
        "99",          // Terminate
    }));
    run();
    const auto l = listing();
    EXPECT_EQ(MOORDIM.ncurv(), 2);
    EXPECT_EQ(MOORDIM.mxcurv(), 10);
    EXPECT_EQ(MOORDIM.mxcupt(), 500);
    EXPECT_TRUE(has(l, "        * Curve data\n        Number of curves read :     2")) << l;
    EXPECT_EQ(SYSSTA(SS_LTF), 1);
    EXPECT_TRUE(has(l, "        * Line dynamics transfer func.\n        Text : \n         Line 3, FPSO in 300 m")) << l;
}

TEST_F(Systm, EnvironmentFileAndResponseFileInALongTermSimulation) {
    files::LTSSAV.flag = true;
    copy(systest::fixture("env_series.dat"), "ENV.DAT");
    // READ ENVIRONMENT FILE: the file, the spectrum type, the pick menu;
    // then the next record with the file name asked again.
    input(script({
        "1",   // READ SYSTEM
        "12",  // READ ENVIRONMENT FILE
        "",    // Environment file: the default
        "2",   // Jonswap
        "6",   // Wind speed (m/s)
        "0",   // Return
        "12",  // READ ENVIRONMENT FILE
        "",    // Environment file: the default
        "2",   // Jonswap
        "0",   // Return
        "13",  // WRITE RESPONSE FILE
        "",    // Response file: the default
        "",    // Values per record: the default
        "",    // File for identification of stored data: the default
        "0",   // Return
        "99",  // Terminate
    }));
    run();
    const auto l = listing();
    EXPECT_EQ(status, 0) << l;
    EXPECT_TRUE(has(l, "READ ENVIRONMENT FILE")) << l;
    EXPECT_FLOAT_EQ(model::WINDAT.WINSPD, 15.0f) << "the second record";
    EXPECT_EQ(SYSSTA(SS_STATIC_VALID), 0);
    EXPECT_EQ(plat::fio::flush(16), 0);
    const auto res = systest::read_file(dir_ / "RES.DAT");
    EXPECT_TRUE(has(res, "12.000")) << res;
}

// ------------------------------------------------------------ the hand-overs

TEST_F(Systm, HandOverInitialisesTheMooringSystemRead) {
    copy(systest::example("INFILE.DAT"), "INFILE.DAT");
    input(script({
        "1",  // READ SYSTEM
        "7",  // MOORING SYSTEM
        "",   // External read file name: the default
        "0",  // Return
        "7",  // MOORING SYSTEM COMPUTATION
    }));
    run();
    const auto l = listing();
    EXPECT_EQ(status, 0) << l;
    EXPECT_EQ(branch, 4);
    EXPECT_TRUE(has(l, "Wait..........< INITIALIZING >")) << l;
    EXPECT_FALSE(has(l, "Min. Tension")) << "no tension range asked for the computation branch";
    for (int il = 1; il <= 12; ++il) {
        EXPECT_EQ(MOORSYS.iniflg(il), 0) << il;
        EXPECT_EQ(MOORSYS.lcflag(il), 1) << il;
    }
    EXPECT_FALSE(fs::exists(dir_ / "wfmtran.out")) << "file-output level 1";
}

TEST_F(Systm, HandOverToSingleLineAsksTheTensionRange) {
    copy(systest::example("INFILE.DAT"), "INFILE.DAT");
    input(script({
        "1",  // READ SYSTEM
        "7",  // MOORING SYSTEM
        "",   // External read file name: the default
        "0",  // Return
        "6",  // SINGLE LINE COMPUTATION
        "",   // Min. Tension ( kN ): the default
        "",   // Max. Tension ( kN ): the default
    }));
    run();
    const auto l = listing();
    EXPECT_EQ(status, 0) << l;
    EXPECT_EQ(branch, 3);
    EXPECT_TRUE(has(l, "Min. Tension ( kN )")) << l;
    EXPECT_EQ(MOORSYS.iniflg(1), 0);
}

TEST_F(Systm, HandOverWritesTheTransferFunctionsAtLevelFive) {
    auto& v = model::VESSEL_DAT;
    v.wfm.allocate(1, 1, 6);
    v.wfm_fre.allocate(1);
    v.wfm_dir.allocate(1);
    v.wfm_fre(1) = 1.0f;
    v.wfm_dir(1) = 0.0f;
    for (int k = 1; k <= 6; ++k) v.wfm(1, 1, k) = {1.0f, 0.0f};
    dialogue::VORNSET(dialogue::vp::IFILE, 5);
    input(script({
        "4",   // PRINT/DRAW/STORE SYSTEM
        "0",   // Return
        "99",  // Terminate
    }));
    run();
    const auto l = listing();
    EXPECT_EQ(branch, 5);
    EXPECT_TRUE(has(l, "PRINT/DRAW/STORE POSITIONING SYSTEM DATA")) << l;
    const auto f = systest::read_file(dir_ / "wfmtran.out");
    EXPECT_TRUE(has(f, "    6.28    0.00    6   0.10000E+01")) << f;
    v = model::VesselDatArea{};
}

TEST_F(Systm, PendingPreCalculationKeepsTheMenu) {
    model::VESSEL_DAT.iprecal = 1;
    input("5\n99\n");
    run();
    const auto l = listing();
    EXPECT_EQ(status, 0) << "interactive: the menu is shown again";
    EXPECT_EQ(branch, 5) << "the jump was not carried out";
    EXPECT_EQ(count_of(l, "Calculation of viscous excitation and damping only for unidirectional sea"), 1) << l;
    EXPECT_EQ(model::VESSEL_DAT.iprecal, 1);

    dialogue::reset_dialogue();
    const int iaux[2] = {0, 0};
    dialogue::VORNINI(0, 1, 1, 1, iaux, 1, 3, 11, 5, 6);
    input("5\n99\n");
    run();
    EXPECT_EQ(status, -1) << "batch: the branch fails";
    model::VESSEL_DAT.iprecal = 0;
}

TEST_F(Systm, EnvironmentPrintedToTheReportFile) {
    // Wind; Return; print: the report file gets the printout while file
    // output is on, and nothing when it is off.
    input("2\nWind\nD\n12\n10\n90\n1200\n0.0025\n0\nY\n99\n");
    run();
    EXPECT_EQ(status, 0) << listing();
    auto r = report();
    EXPECT_TRUE(has(r, "         * ENVIRONMENTAL CONDITIONS *\n")) << r;
    EXPECT_TRUE(has(r, "         WIND           DAVENPORT SPECTRUM\n")) << r;
    EXPECT_FALSE(has(listing(), "not in this build"));

    dialogue::reset_dialogue();
    const int iaux[2] = {0, 0};
    dialogue::VORNINI(0, 1, 0, 1, iaux, 0, 3, 11, 5, 6);
    (void)plat::fio::close(20);
    ASSERT_EQ(plat::fio::open({.unit = 20, .file = "REPORT.DAT", .status = "REPLACE"}), 0);
    input("2\n0\nY\n99\n");
    run();
    EXPECT_FALSE(has(report(), "ENVIRONMENTAL CONDITIONS"));
}

}  // namespace
