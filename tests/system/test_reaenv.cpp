// The environment file reader in its three layouts.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "dialogue/vornpar.hpp"
#include "model/curdat.hpp"
#include "environment/seastate.hpp"
#include "environment/wavepar.hpp"
#include "files/ltssav.hpp"
#include "system/reaenv.hpp"
#include "test_read_support.hpp"
#include "model/run.hpp"

namespace {

using testsupport::script;

using namespace sysdef;
using namespace model;
using systest::has;

constexpr float PI = 3.14159265f;
constexpr int LFU = 15;

class Reaenv : public systest::ReaderRun {
protected:
    void SetUp() override {
        systest::ReaderRun::SetUp();
        model::reset();
    }
    void TearDown() override {
        (void)plat::fio::close(LFU);
        systest::ReaderRun::TearDown();
    }
    void open_env(const std::string& text) { open_text(text, LFU, "ENV.DAT"); }
    void call() {
        extvalid = 1;
        REAENV(LFU, extvalid);
    }
    std::string fix(const std::string& name) { return systest::read_file(systest::fixture(name)); }
    /// Starts the listing afresh: a run ended in a death test's child leaves
    /// the listing where the parent does not see its end.
    void fresh_listing() {
        (void)plat::fio::close(6);
        ASSERT_EQ(plat::fio::open({.unit = 6, .file = "DORVAK.LIS", .status = "REPLACE"}), 0);
        seen_ = 0;
    }
    /// The listing as the run that ended left it.
    std::string ended_listing() { return systest::read_file(dir_ / "DORVAK.LIS"); }
    int extvalid = 1;
};

// The integral of column J of a spectrum table over its frequencies
// (trapezoids from frequency 0, density 0).
float moment0(const plat::Array2<float>& t, int nf, int j) {
    float m0 = 0.0f, f0 = 0.0f, s0 = 0.0f;
    for (int i = 1; i <= nf; ++i) {
        m0 += 0.5f * (t(i, j) + s0) * (t(i, 0) - f0);
        f0 = t(i, 0);
        s0 = t(i, j);
    }
    return m0;
}

TEST_F(Reaenv, NumericRecords) {
    open_env(fix("env_series.dat"));
    input(script({
        "Jonswap",  // SPECTRUM TYPE
        "2",        // Jonswap
        "Pierson",  // SPECTRUM TYPE
    }));
    call();
    EXPECT_EQ(extvalid, 0);
    auto s = environment::get_wave_parameters();
    EXPECT_EQ(s.type, environment::SPEC_JONSWAP);
    EXPECT_FLOAT_EQ(s.shape.hs, 4.0f);
    EXPECT_FLOAT_EQ(s.shape.period, 10.0f);
    EXPECT_NEAR(s.shape.jonswap().gamma, 1.0f, 1e-5f) << "exp(5.75 - 1.15 * 10 / 2)";
    EXPECT_NEAR(s.dir, 30.0f * PI / 180.0f, 1e-6f);
    EXPECT_NEAR(model::WINDAT.WINDRN, 1.5f * PI, 1e-5f) << "-90 deg";
    EXPECT_FLOAT_EQ(model::WINDAT.WINSPD, 12.0f);
    EXPECT_FLOAT_EQ(model::CURDAT.CURSPD, 0.8f) << "a record may continue over lines";
    EXPECT_NEAR(model::CURDAT.CURDRN, PI / 4.0f, 1e-6f);
    EXPECT_FLOAT_EQ(reaenv_state().time[3], 0.0f);

    call();
    s = environment::get_wave_parameters();
    EXPECT_FLOAT_EQ(s.shape.jonswap().gamma, 5.0f) << "the formula gives about 17.7 for Tp 5 s: limited to 5";
    EXPECT_FLOAT_EQ(reaenv_state().time[3], 3.0f);

    call();
    s = environment::get_wave_parameters();
    EXPECT_EQ(s.type, environment::SPEC_PM2);
    EXPECT_NEAR(s.shape.period, 10.0f, 1e-5f) << "14.08 s / 1.408";
    EXPECT_EQ(reaenv_state().nrec, 3);
}

// A record sets the height, the period and, for JONSWAP, gamma; the rest of
// the form stays as the sea state holds it.  After an Ochi-Hubble sea that
// is the Ochi-Hubble form read as JONSWAP's: its lambda 1 the beta, its Tp2
// and lambda 2 the widths, its direction 2 the alfa (which the spectrum
// derives afresh).
TEST_F(Reaenv, AJonswapRecordKeepsTheFormTheSeaStateHolds) {
    environment::SeaState oh = environment::get_wave_parameters();
    oh.type = environment::SPEC_OH;
    oh.shape = {.hs = 3.0f, .period = 12.0f, .form = environment::OchiHubbleForm{1.5f, 2.0f, 7.0f, 6.0f, 0.3f}};
    environment::set_sea_state(oh);
    open_env(fix("env_series.dat"));
    input(script({"Jonswap"}));  // SPECTRUM TYPE
    call();
    const auto s = environment::get_wave_parameters();
    EXPECT_EQ(s.type, environment::SPEC_JONSWAP);
    EXPECT_EQ(s.shape.hs, 4.0f);
    EXPECT_EQ(s.shape.period, 10.0f);
    const environment::JonswapForm j = s.shape.jonswap();
    EXPECT_EQ(j.beta, 1.5f);
    EXPECT_NEAR(j.gamma, 1.0f, 1e-5f);
    EXPECT_EQ(j.siga, 7.0f);
    EXPECT_EQ(j.sigb, 6.0f);
    EXPECT_EQ(j.alfa, 0.3f);
}

// A pick that fills the long-term store is saved and accepted: the record is
// not refused with "LTS: Too many values to be saved".
TEST_F(Reaenv, PickThatFillsTheStoreIsAccepted) {
    files::LTSSAV.flag = true;
    files::LTSSAV.count = files::LTS_MAXVAL - 1;
    open_env(fix("env_series.dat"));
    input("2\n1\n");   // Jonswap; the first item (the only one with room) fills the store
    call();
    EXPECT_EQ(files::LTSSAV.count, files::LTS_MAXVAL);
    EXPECT_EQ(files::LTSSAV.values[files::LTS_MAXVAL - 1], 2001.0f);
    const std::string l = listing();
    EXPECT_EQ(l.find("LTS: Too many values to be saved"), std::string::npos) << l;
    EXPECT_NE(l.find("The store of saved values is full"), std::string::npos) << l;
}

TEST_F(Reaenv, NumericRecordOffersItsValues) {
    files::LTSSAV.flag = true;
    open_env(fix("env_series.dat"));
    input("2\n7\n12\n0\n");   // Jonswap; wind direction, current direction; Return
    call();
    ASSERT_EQ(files::LTSSAV.count, 2);
    EXPECT_NEAR(files::LTSSAV.values[0], 270.0f, 1e-3f);
    EXPECT_EQ(files::LTSSAV.texts[0], "Wind propagation direction from global X1 dir. (deg)");
    EXPECT_NEAR(files::LTSSAV.values[1], 45.0f, 1e-3f);
}

TEST_F(Reaenv, EndOfTheTimeSeriesEndsTheRun) {
    open_env(fix("env_series.dat"));
    input("2\n2\n2\n2\n");
    call();
    call();
    call();
    EXPECT_EXIT(call(), ::testing::ExitedWithCode(0), "");
    const auto l = systest::read_file(dir_ / "DORVAK.LIS");
    EXPECT_TRUE(has(l, "\n              3 records read from file unit  15\n\n     *** Error in reading from file containing "
                       "environmental data ***\n     Program terminated in routine ** REAENV **\n"))
        << l;
}

TEST_F(Reaenv, IncompleteNumericRecordCountsOnlyTheRecordsRead) {
    open_env(" 1 2 3 4 5 6 7 8 9 10 0.5 12\n 1 2 3 4 5 6\n");
    input(script({
        "2",  // Jonswap
        "2",  // Jonswap
    }));
    call();
    EXPECT_EXIT(call(), ::testing::ExitedWithCode(EXIT_ENVIRONMENT_FILE), "");
    EXPECT_TRUE(has(systest::read_file(dir_ / "DORVAK.LIS"), "       1 records read from file unit  15"));
}

// The end of the file is the normal end of a long-term simulation (exit code
// 0); a file that cannot be read ends it with a failure code of its own and
// one line on standard error.
TEST_F(Reaenv, MalformedFilesEndWithTheirOwnCode) {
    const std::string good = " 1 2 3 4 5 6 7 8 9 10 0.5 12\n";
    const std::pair<const char*, std::string> cases[] = {
        {"garbage record", good + "\x01\x02 garbage ###\n"},
        {"text where a number belongs", good + " 1 2 3 4 5 6 7 x 9 10 0.5 12\n"},
        {"value beyond the range of reals", good + " 1 2 3 4 5 6 7 1e39 9 10 0.5 12\n"},
        {"record cut by the end of the file", good + " 1 2 3 4 5 6\n"},
    };
    std::string answers;
    for (int k = 0; k < 20; ++k) answers += "2\n";  // the spectrum type of each numeric record
    input(answers);
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        systest::reset_model();
        (void)plat::fio::close(LFU);
        open_env(text);
        call();
        EXPECT_EXIT(call(), ::testing::ExitedWithCode(EXIT_ENVIRONMENT_FILE),
                    "DORVAK: the environment file is malformed \\(exit code 8\\)");
    }
    systest::reset_model();
    (void)plat::fio::close(LFU);
    open_env(good + "' a comment at the end\n\n   \n");
    call();
    EXPECT_EXIT(call(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(EXIT_ENVIRONMENT_FILE, 8);
}

// A record holding a value that the environment dialogue would refuse for
// its question is refused as a whole: the run ends as for a malformed
// record, naming the record, the value and the range, and counting the
// records before it.  A record cut short takes its missing numbers from the
// next record (here that record's year as the peak period) and is refused
// the same way.
TEST_F(Reaenv, RecordWithAValueTheDialogueRefusesEndsTheRun) {
    const std::string good = " 2001 1 15 0 0  12 -90 4 10 30 0.8 45\n";
    struct Case {
        const char* what;
        const char* spectrum;  // answer to SPECTRUM TYPE: 1 Pierson Moskowitz, 2 Jonswap
        std::string record;
        const char* said;
    };
    const Case cases[] = {
        {"negative wind speed", "2", " 2001 1 15 3 0  -1 10 4 10 30 0.8 45\n",
         "Mean wind speed (m/s) -1.00000 lies outside 0.0 to 500.0"},
        {"wind speed beyond 500 m/s", "2", " 2001 1 15 3 0  500.5 10 4 10 30 0.8 45\n",
         "Mean wind speed (m/s) 500.500 lies outside 0.0 to 500.0"},
        {"wind direction below -360 deg", "2", " 2001 1 15 3 0  12 -360.5 4 10 30 0.8 45\n",
         "Wind direction (deg) -360.500 lies outside -360.0 to 360.0"},
        {"negative wave height", "2", " 2001 1 15 3 0  12 10 -0.5 10 30 0.8 45\n",
         "Significant wave height (m) -0.500000 lies outside 0.0 to 100.0"},
        {"wave height beyond 100 m", "2", " 2001 1 15 3 0  12 10 101 10 30 0.8 45\n",
         "Significant wave height (m) 101.000 lies outside 0.0 to 100.0"},
        {"peak period beyond 100 s", "2", " 2001 1 15 3 0  12 10 4 100.5 30 0.8 45\n",
         "Peak period (s) 100.500 lies outside 0.0 to 100.0"},
        {"Pierson Moskowitz zero-crossing period beyond 100 s", "1", " 2001 1 15 3 0  12 10 4 141 30 0.8 45\n",
         "Peak period (s) 141.000 lies outside 0.0 to 140.8"},
        {"wave direction beyond 360 deg", "2", " 2001 1 15 3 0  12 10 4 10 361 0.8 45\n",
         "Wave direction (deg) 361.000 lies outside -360.0 to 360.0"},
        {"current speed beyond 10 m/s", "2", " 2001 1 15 3 0  12 10 4 10 30 13 45\n",
         "Current speed (m/s) 13.0000 lies outside 0.0 to 10.0"},
        {"negative current speed", "2", " 2001 1 15 3 0  12 10 4 10 30 -0.1 45\n",
         "Current speed (m/s) -0.100000 lies outside 0.0 to 10.0"},
        {"current direction beyond 360 deg", "2", " 2001 1 15 3 0  12 10 4 10 30 0.8 400\n",
         "Current direction (deg) 400.000 lies outside -360.0 to 360.0"},
        {"record cut short after its wave height", "2",
         " 2001 1 15 3 0  15 10 4\n 2001 1 15 6 0  18 20 5 12 10 0.9 60\n",
         "Peak period (s) 2001.00 lies outside 0.0 to 100.0"},
    };
    // The spectrum type of each case's first record is read in this process,
    // that of its refused record in the child: the next answer, which the
    // next case's first record reads here again.
    std::string answers = "2\n";
    for (const Case& c : cases) answers += std::string(c.spectrum) + "\n";
    input(answers);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        systest::reset_model();
        (void)plat::fio::close(LFU);
        open_env(good + c.record);
        fresh_listing();
        call();
        EXPECT_FLOAT_EQ(model::WINDAT.WINSPD, 12.0f) << "the first record is applied";
        EXPECT_EXIT(call(), ::testing::ExitedWithCode(EXIT_ENVIRONMENT_FILE),
                    "DORVAK: the environment file is malformed \\(exit code 8\\)");
        const std::string l = ended_listing();
        EXPECT_TRUE(has(l, "\n Record     2 of the environment file is refused:\n " + std::string(c.said) + "\n")) << l;
        EXPECT_TRUE(l.ends_with("\n              1 records read from file unit  15\n\n"
                                "     *** Error in reading from file containing environmental data ***\n"
                                "     Program terminated in routine ** REAENV **\n"))
            << l;
    }
}

// The ends of the ranges are accepted, and so is a period up to 140.8 s with
// the two-parameter Pierson-Moskowitz spectrum (a zero-crossing period up to
// 100 s).
TEST_F(Reaenv, ValuesAtTheEndsOfTheDialoguesRangesAreAccepted) {
    open_env(" 1 2 3 4 5  500 -360 100 100 360 10 -360\n"
             " 1 2 3 4 5  0 360 0 0 -360 0 360\n"
             " 1 2 3 4 5  12 10 4 140.8 30 0.8 45\n");
    input("2\n2\n1\n");
    call();
    EXPECT_FLOAT_EQ(model::WINDAT.WINSPD, 500.0f);
    EXPECT_FLOAT_EQ(model::CURDAT.CURSPD, 10.0f);
    EXPECT_FLOAT_EQ(environment::get_wave_parameters().shape.hs, 100.0f);
    EXPECT_FLOAT_EQ(environment::get_wave_parameters().shape.period, 100.0f);
    call();
    EXPECT_FLOAT_EQ(model::WINDAT.WINSPD, 0.0f);
    EXPECT_FLOAT_EQ(environment::get_wave_parameters().shape.hs, 0.0f);
    call();
    EXPECT_EQ(environment::get_wave_parameters().type, environment::SPEC_PM2);
    EXPECT_NEAR(environment::get_wave_parameters().shape.period, 100.0f, 1e-4f);
    EXPECT_EQ(reaenv_state().nrec, 3);
}

// A wind or current of a POSITION or STORM record outside the dialogue's
// ranges is refused the same way, before the record changes the environment.
TEST_F(Reaenv, SpectrumLayoutsRefuseWindAndCurrentOutsideTheRanges) {
    const auto replaced = [](std::string t, const std::string& from, const std::string& to) {
        const auto p = t.find(from);
        EXPECT_NE(p, std::string::npos) << from;
        if (p != std::string::npos) t.replace(p, from.size(), to);
        return t;
    };
    const std::string position = fix("env_position.dat"), storm = fix("env_storm.dat");
    const std::pair<std::string, const char*> cases[] = {
        {replaced(position, "0.0 12.0 0 0 0 0 0 1.50 45.0", "0.0 612.0 0 0 0 0 0 1.50 45.0"),
         "Mean wind speed (m/s) 612.000 lies outside 0.0 to 500.0"},
        {replaced(position, "0.0 12.0 0 0 0 0 0 1.50 45.0", "0.0 12.0 0 0 0 0 0 11.5 45.0"),
         "Current speed (m/s) 11.5000 lies outside 0.0 to 10.0"},
        {replaced(storm, " 0.75 30.0", " 0.75 390.0"), "Current direction (deg) 390.000 lies outside -360.0 to 360.0"},
        {replaced(storm, " 20.0 90.0", " -20.0 90.0"), "Mean wind speed (m/s) -20.0000 lies outside 0.0 to 500.0"},
    };
    for (const auto& [text, said] : cases) {
        SCOPED_TRACE(said);
        systest::reset_model();
        (void)plat::fio::close(LFU);
        open_env(text);
        fresh_listing();
        EXPECT_EXIT(call(), ::testing::ExitedWithCode(EXIT_ENVIRONMENT_FILE), "malformed");
        const std::string l = ended_listing();
        EXPECT_TRUE(has(l, "\n Record     1 of the environment file is refused:\n " + std::string(said) + "\n")) << l;
        EXPECT_TRUE(has(l, "\n              0 records read from file unit  15\n")) << l;
    }
}

// A file without a record (empty, comments and blank lines only, or a
// layout line and nothing after it) gives the long-term simulation nothing
// to compute: the run ends as a failure, not as the normal end.
TEST_F(Reaenv, FileWithoutARecordEndsAsAFailure) {
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"comments and blank lines", "' an environment file\n' with no record yet\n\n   \n"},
        {"POSITION line only", "' spectra\nPOSITION spectra of the site\n' none yet\n"},
        {"STORM line only", "STORM forecast\n"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        systest::reset_model();
        (void)plat::fio::close(LFU);
        open_env(text);
        fresh_listing();
        EXPECT_EXIT(call(), ::testing::ExitedWithCode(EXIT_ENVIRONMENT_FILE),
                    "DORVAK: the environment file holds no record \\(exit code 8\\)");
        const std::string l = ended_listing();
        EXPECT_TRUE(has(l, " *********** ERROR in REAENV ************\n"
                           " The environment file holds no record:\n"
                           " the long-term simulation has nothing to compute.\n"))
            << l;
        EXPECT_TRUE(has(l, "\n              0 records read from file unit  15\n")) << l;
    }
}

// A POSITION record whose table is full (499 frequency rows) stops reading
// at its last row; a file that ends there ends the run at the next call as
// the normal end of a long-term simulation.
TEST_F(Reaenv, PositionFileEndingAfterAFullTableEndsNormally) {
    std::string t = "POSITION\nYear: 2001 1 15 12\nWind dir: 0 12\n  fr / dir 0 90\n";
    for (int i = 1; i <= 499; ++i) t += plat::fio::format("(F8.4,2F8.3)", 0.001f * static_cast<float>(i), 0.1f, 0.2f) + "\n";
    open_env(t);
    call();
    EXPECT_FALSE(reaenv_state().eof) << "the table is full before the end of the file is met";
    EXPECT_EQ(reaenv_state().out.extent(1), 501);
    EXPECT_EXIT(call(), ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(has(listing(), "\n              1 records read from file unit  15\n"));
}

TEST_F(Reaenv, PositionRecords) {
    open_env(fix("env_position.dat"));
    call();
    const auto& r = reaenv_state();
    EXPECT_TRUE(r.position);
    EXPECT_EQ(extvalid, 0);
    EXPECT_FLOAT_EQ(r.time[0], 2001.0f);
    EXPECT_FLOAT_EQ(r.time[3], 12.0f);
    // Wind from 0 deg propagates towards 180 deg.
    EXPECT_NEAR(model::WINDAT.WINDRN, PI, 1e-6f);
    EXPECT_FLOAT_EQ(model::WINDAT.WINSPD, 12.0f);
    EXPECT_FLOAT_EQ(model::WINDAT.WINHGT, 10.0f);
    EXPECT_EQ(model::WINDAT.WINSPC, 'I');
    // The current direction is in degrees, as every direction of the file.
    EXPECT_FLOAT_EQ(model::CURDAT.CURSPD, 1.5f);
    EXPECT_NEAR(model::CURDAT.CURDRN, PI / 4.0f, 1e-6f);
    // 12 rows and 3 directions: 13 frequencies, 100 output frequencies.
    ASSERT_EQ(r.out.extent(1), 101);
    ASSERT_EQ(r.out.extent(2), 4);
    const float flast = 0.24f * 2.0f * PI;
    EXPECT_NEAR(r.out(1, 0), flast / 100.0f, 1e-6f);
    EXPECT_NEAR(r.out(100, 0), flast, 1e-5f);
    EXPECT_NEAR(r.out(0, 1), PI, 1e-6f) << "waves from 0 deg";
    EXPECT_NEAR(r.out(0, 2), 1.5f * PI, 1e-6f);
    EXPECT_NEAR(r.out(0, 3), 0.0f, 1e-6f);
    EXPECT_NEAR(r.out(100, 1), 1.2f / (2.0f * PI), 1e-6f) << "per Hz to per rad/s";
    // Between the zero row and the first row (0.02 Hz): linear in frequency.
    EXPECT_NEAR(r.out(2, 3), (2.0f * 0.0024f / 0.02f) * 0.01f / (2.0f * PI), 1e-6f);
    EXPECT_EQ(environment::SPECTAB.NF, 100);
    EXPECT_EQ(environment::SPECTAB.ND, 3);
    EXPECT_EQ(environment::get_wave_parameters().type, environment::SPEC_NUM);

    // The next record: a line without "Year" before it is passed over; 150
    // rows up to the end of the file give 151 output frequencies.
    call();
    EXPECT_TRUE(r.eof);
    EXPECT_EQ(r.out.extent(1), 152);
    EXPECT_NEAR(model::WINDAT.WINDRN, 0.5f * PI, 1e-6f) << "wind from 270 deg";
    EXPECT_NEAR(model::CURDAT.CURDRN, 0.5f * PI, 1e-6f);
    EXPECT_EQ(r.nrec, 2);
    const auto before = listing();
    EXPECT_EXIT(call(), ::testing::ExitedWithCode(0), "");
    const auto all = systest::read_file(dir_ / "DORVAK.LIS");
    EXPECT_FALSE(has(all, "records read")) << "the end after the last spectrum is quiet: " << all;
}

TEST_F(Reaenv, PositionHeaderNotFound) {
    std::string t = fix("env_position.dat");
    t.replace(t.find("Year, month, day, hour: 2001"), 4, "Yr  ");
    open_env(t);
    EXPECT_EXIT(call(), ::testing::ExitedWithCode(EXIT_ENVIRONMENT_FILE), "");
    const auto l = systest::read_file(dir_ / "DORVAK.LIS");
    EXPECT_TRUE(has(l, "        *** ERROR in reading spectrum record No.    1")) << l;
    EXPECT_TRUE(has(l, "'Year' not found in input file")) << l;
}

TEST_F(Reaenv, PositionWithTooManyDirectionsIsRefused) {
    std::string dirs;
    for (int k = 0; k < 37; ++k) dirs += " " + std::to_string(10 * k);
    open_env("POSITION\nYear: 1 2 3 4\nWind dir: 0 10\n  fr / dir" + dirs + "\n");
    EXPECT_EXIT(call(), ::testing::ExitedWithCode(EXIT_ENVIRONMENT_FILE), "");
    EXPECT_TRUE(has(systest::read_file(dir_ / "DORVAK.LIS"), "Number of directions on 'fr / dir' line: 37"));
}

TEST_F(Reaenv, ResampledJonswapKeepsItsEnergy) {
    // A JONSWAP spectrum (Hs 4 m, Tp 10 s, gamma 3.3) tabulated per Hz in one
    // of three directions, normalised to m0 = Hs^2/16 over all frequencies.
    const double hs = 4.0, tp = 10.0, fp = 1.0 / tp, gamma = 3.3;
    const auto shape = [&](double f) {
        const double sigma = f <= fp ? 0.07 : 0.09;
        const double r = std::exp(-std::pow(f - fp, 2) / (2 * sigma * sigma * fp * fp));
        return std::pow(f, -5) * std::exp(-1.25 * std::pow(fp / f, 4)) * std::pow(gamma, r);
    };
    double total = 0.0;
    for (double f = 0.01; f < 5.0; f += 0.0001) total += shape(f) * 0.0001;
    const double scale = hs * hs / 16.0 / total;
    std::string t = "' JONSWAP Hs 4 m Tp 10 s\nPOSITION\nYear: 2001 1 1 0\nWind dir: 0 0\n  fr / dir  0 120 240\n";
    for (int i = 1; i <= 100; ++i) {
        const double f = 0.005 * i;
        t += plat::fio::format("(F8.4,3E14.6)", static_cast<float>(f), static_cast<float>(scale * shape(f)), 0.0f, 0.0f) + "\n";
    }
    open_env(t);
    call();
    const auto& r = reaenv_state();
    ASSERT_EQ(r.out.extent(1), 102) << "101 frequencies: the 100 rows and the zero row";
    const float m0_out = moment0(r.out, 101, 1);
    // The table read (rows 3..102 of the spectrum read, frequency 0 in row 2).
    float m0_read = 0.0f;
    for (int i = 3; i <= 102; ++i)
        m0_read += 0.5f * (r.spec(i, 1) + r.spec(i - 1, 1)) * (r.spec(i, 0) - r.spec(i - 1, 0));
    EXPECT_NEAR(m0_out, m0_read, 0.002f * m0_read) << "resampling on the same frequency range";
    EXPECT_NEAR(m0_out, hs * hs / 16.0, 0.01 * hs * hs / 16.0) << "m0 = Hs^2/16 within the tabulation error";
    EXPECT_FLOAT_EQ(moment0(r.out, 101, 2), 0.0f);
}

TEST_F(Reaenv, StormRecords) {
    open_env(fix("env_storm.dat"));
    call();
    const auto& r = reaenv_state();
    EXPECT_TRUE(r.storm);
    EXPECT_FLOAT_EQ(r.lon, 4.25f);
    EXPECT_FLOAT_EQ(r.valid[3], 6.0f);
    EXPECT_FLOAT_EQ(r.fchours, 6.0f);
    EXPECT_FLOAT_EQ(model::CURDAT.CURSPD, 0.75f);
    EXPECT_NEAR(model::CURDAT.CURDRN, 30.0f * PI / 180.0f, 1e-6f) << "going to";
    EXPECT_NEAR(model::WINDAT.WINDRN, 1.5f * PI, 1e-5f) << "from 90 deg";
    ASSERT_EQ(r.out.extent(1), 101);
    ASSERT_EQ(r.out.extent(2), 37);
    EXPECT_NEAR(r.out(0, 1), (5.0f + 180.0f) * PI / 180.0f, 1e-5f);
    // After the comment the rows were read again from the first: row 36 is the last one.
    EXPECT_NEAR(r.spec(38, 0), 0.38f * 2.0f * PI, 1e-5f);
    EXPECT_NEAR(r.out(100, 36), (0.036f + 0.0035f) / (2.0f * PI), 1e-6f);
    EXPECT_EQ(extvalid, 0);

    call();
    EXPECT_FLOAT_EQ(r.lon, 4.5f);
    EXPECT_EQ(r.nrec, 2);
    EXPECT_EXIT(call(), ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(has(systest::read_file(dir_ / "DORVAK.LIS"), "       2 records read from file unit  15"));
}

TEST_F(Reaenv, StormRecordWithoutNumbersEndsInOrder) {
    open_env("STORM\n lon lat\n");
    EXPECT_EXIT(call(), ::testing::ExitedWithCode(EXIT_ENVIRONMENT_FILE), "");
    EXPECT_TRUE(has(systest::read_file(dir_ / "DORVAK.LIS"), "Program terminated in routine ** REAENV **"));
}

// A keyword record with an answer that the environment dialogue refuses (a
// value outside its question's range, nan or inf, a wind spectrum that is
// none) refuses the record as a numeric record's value does: the run ends
// with EXIT_ENVIRONMENT_FILE, naming the record, the question and the
// answer, and counting the records before it.  What the record's earlier
// answers changed is undone first: after a wind of 15 m/s and a refused
// current, the wind is the first record's 12 m/s again.
void say_wind() { std::fprintf(stderr, "wind at the end %.1f m/s\n", static_cast<double>(model::WINDAT.WINSPD)); }

TEST_F(Reaenv, KeywordRecordWithARefusedAnswerEndsTheRun) {
    const std::string good = " 2001 1 15 0 0  12 -90 4 10 30 0.8 45\n";
    struct Case {
        const char* record;
        const char* said;
    };
    const Case cases[] = {
        {"SW -1.5 12 1 210", "Significant swell height (m) -1.5 is not accepted"},
        {"SW 1.5 inf 1 210", "Peak period of swell (s) INF is not accepted"},
        {"SW 1.5 12 1 nan", "Swell direction (deg) NAN is not accepted"},
        {"WIND I 15 10 90 CURRENT 13 45 0", "Current speed (m/s) 13 is not accepted"},
        {"WIND X 15 10 90", "Choose type (D, H, I or A) X is not accepted"},
    };
    // The first record's spectrum type, read in this process for each case.
    std::string answers;
    for (std::size_t k = 0; k < std::size(cases); ++k) answers += "2\n";
    input(answers);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        systest::reset_model();
        (void)plat::fio::close(LFU);
        open_env(good + " 2001 1 15 3 0  " + c.record + "\n");
        fresh_listing();
        call();
        ASSERT_FLOAT_EQ(model::WINDAT.WINSPD, 12.0f) << "the first record is applied";
        EXPECT_EXIT(
            {
                std::atexit(say_wind);
                call();
            },
            ::testing::ExitedWithCode(EXIT_ENVIRONMENT_FILE),
            "DORVAK: the environment file is malformed \\(exit code 8\\)\nwind at the end 12.0 m/s");
        const std::string l = ended_listing();
        EXPECT_TRUE(has(l, "\n Record     2 of the environment file is refused:\n " + std::string(c.said) +
                               "\n (DEFINE ENVIRONMENT refuses this answer of the keyword record)\n"))
            << l;
        EXPECT_TRUE(l.ends_with("\n              1 records read from file unit  15\n\n"
                                "     *** Error in reading from file containing environmental data ***\n"
                                "     Program terminated in routine ** REAENV **\n"))
            << l;
        EXPECT_FALSE(has(l, "MACRO file error")) << l;
    }
}

TEST_F(Reaenv, KeywordRecordNeedsAFreeMacroLevel) {
    open_env(" 1 2 3 4 5 WIND I 12 10 270\n");
    input("");   // the line-mode input file; the answers come from the record
    dialogue::VORNSET(dialogue::vp::MACLEV, 3);
    call();
    const auto l = listing();
    EXPECT_TRUE(has(l, "Keyword record     1 of the environment file is not applied:")) << l;
    EXPECT_TRUE(has(l, "all 3 macro levels are in use")) << l;
    EXPECT_EQ(reaenv_state().nrec, 0);
    EXPECT_EQ(dialogue::VORNGET(dialogue::vp::MACLEV), 3);
    EXPECT_EQ(extvalid, 1);

    // From a lower level the same record is read at the next call.
    dialogue::VORNSET(dialogue::vp::MACLEV, 0);
    call();
    EXPECT_EQ(reaenv_state().nrec, 1);
    EXPECT_FLOAT_EQ(reaenv_state().time[4], 5.0f);
    EXPECT_EQ(dialogue::VORNGET(dialogue::vp::MACLEV), 0) << "the macro words are restored";
    EXPECT_EQ(dialogue::VORNGET(dialogue::vp::MACIN), 0);
    // Items 6 on answered the environment dialogue: wind, ISO spectrum, 12 m/s
    // at 10 m, towards 270 deg; the last answer 0 left its menu.
    EXPECT_EQ(model::WINDAT.WINSPC, 'I');
    EXPECT_FLOAT_EQ(model::WINDAT.WINSPD, 12.0f);
    EXPECT_NEAR(model::WINDAT.WINDRN, 1.5f * PI, 1e-5f);
    EXPECT_EQ(extvalid, 0);
}

}  // namespace
