// Whole runs through the SYSTEM menu's dialogues: the environment defined by
// dialogue and printed to the report, a numerical wave spectrum from a file,
// a line changed in SYSTEM.MODIFY and the system initialised again, the
// environment file of a long-term simulation, malformed system input files,
// and a macro recorded in one run and replayed in the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "app/appmain.hpp"
#include "run_fixture.hpp"

namespace test_system_runs {

namespace {

using namespace apptest;
using testsupport::count_of;
using testsupport::has;

// One answer a line.
std::string answers(std::initializer_list<const char*> lines) {
    std::string s;
    for (const char* l : lines) s += std::string(l) + "\n";
    return s;
}

// The run questions: no long-term simulation (or one), 3 degrees of
// freedom, a new REPORT.DAT and two lines of run text.
std::string start(const char* long_term = "N") { return answers({long_term, "3", "REPORT.DAT", "N", "system run", ""}); }

// READ SYSTEM, MOORING SYSTEM from INFILE.DAT, the pause, back to SYSTEM.
const std::string kReadSystem = answers({"READ SYSTEM", "MOORING SYSTEM", "", "", ""});

const char* const kEnd = "D O R V A K    T E R M I N A T E D";

// The number after the label of a line-data report line.
double value_after(const std::string& text, const std::string& label) {
    const auto p = text.find(label);
    if (p == std::string::npos) return NAN;
    return std::stod(text.substr(p + label.size(), 11));
}

// Text from the first FROM on.
std::string from(const std::string& text, const std::string& what) {
    const auto p = text.find(what);
    return p == std::string::npos ? std::string() : text.substr(p);
}

std::string fixed(const char* fmt, double v) {
    char b[64];
    std::snprintf(b, sizeof b, fmt, v);
    return b;
}

class SystemRun : public WholeRun {
protected:
    void example_system() const { fs::copy_file(fs::path(DORVAK_EXAMPLES_DIR) / "INFILE.DAT", dir_ / "INFILE.DAT"); }
};

// ---------------------------------------------------------------- 1

TEST_F(SystemRun, EnvironmentDefinedAndPrintedToTheReport) {
    example_system();
    input(start() + kReadSystem +
          answers({"DEFINE ENVIRONMENT",
                   // Harris gust spectrum, 20 m/s at 10 m, towards -90 deg
                   "Wind", "H", "20", "10", "-90", "1500", "0.003",
                   // vessel current and a profile of three depths
                   "Current", "1.2", "-30", "3", "0 1.2 -30", "100 0.8 -20", "300 0.1 0",
                   // JONSWAP, the form and width parameters and gamma as offered
                   "Wave", "JO", "4.5", "11", "", "", "", "", "180", "2",
                   // swell, its deviation as offered (a tenth of the period)
                   "Swell", "1.5", "14", "", "200",
                   // back to SYSTEM, the printout, the end
                   "Return", "Y", "Terminate"}));
    const Outcome r = run("-L");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(has(r.listing, kEnd));
    EXPECT_FALSE(has(r.listing, "ERROR"));
    EXPECT_TRUE(has(r.listing, "\n Print environment data to file ? (N)                             : Y\n"));

    const std::string& rep = r.report;
    ASSERT_EQ(count_of(rep, "* ENVIRONMENTAL CONDITIONS *"), 1) << rep;
    // the environment printout follows the report of the system read
    EXPECT_LT(rep.find("* Mooring system data"), rep.find("* ENVIRONMENTAL CONDITIONS *"));
    EXPECT_TRUE(has(rep,
                    "\n\n\n\n         * ENVIRONMENTAL CONDITIONS *\n"
                    "         ----------------------------\n\n"
                    "         NOTE !  Propagation direction  ( 0 deg : towards North)\n"
                    "                                        (90 deg : towards East )\n"));
    EXPECT_TRUE(has(rep,
                    "\n         WIND           HARRIS SPECTRUM\n"
                    "                        Mean speed ........................ :   20.00 m/s\n"
                    "                        Height above mean water level...... :   10.00 m\n"
                    "                        Direction ......................... :  -90.00 deg.\n"
                    "                        Scale length ...................... :   1500. m\n"
                    "                        Surface drag coefficent ........... :  0.0030\n"))
        << rep;
    EXPECT_TRUE(has(rep,
                    "\n         CURRENT ACTING ON VESSEL\n"
                    "                        Speed ............................. :    1.20 m/s\n"
                    "                        Direction ......................... :  -30.00 deg.\n\n"
                    "                        Current profile :\n"
                    "                        Current profile\n"
                    "                        Number    Depth     Speed      Direction rel.\n"
                    "                                   (m)      (m/s)       north (deg)\n\n"
                    "                           1          0.00   1.200       -30.00\n"
                    "                           2        100.00   0.800       -20.00\n"
                    "                           3        300.00   0.100         0.00\n"))
        << rep;

    // JONSWAP: gamma from Hs and Tp (held within 1 to 5), alpha from the
    // peak frequency 2 pi / Tp.
    const double hs = 4.5, tp = 11.0;
    const double gamma = std::clamp(std::exp(5.75 - 1.15 * tp / std::sqrt(hs)), 1.0, 5.0);
    const double wp = 2.0 * M_PI / tp;
    const double alpha = std::pow(hs * wp * wp / 39.24, 2) / (0.065 * std::pow(gamma, 0.803) + 0.135);
    EXPECT_TRUE(has(rep,
                    "\n         WAVE           JONSWAP SPECTRUM,\n"
                    "                        Significant wave height (HS) ...... :    4.50 m\n"
                    "                        Peak period (TP) .................. :  11.000 s\n"
                    "                        Phillip constant (ALPHA) .......... : " +
                        fixed("%7.5f", alpha) +
                        "\n"
                        "                        Form parameter (BETA) ............. :   1.250\n"
                        "                        Peakedness parameter (GAMMA) ...... : " +
                        fixed("%7.3f", gamma) +
                        "\n"
                        "                        Spectrum width parameter (SIGA) ... :   0.070\n"
                        "                        Spectrum width parameter (SIGB) ... :   0.090\n"
                        "                        Direction ......................... :  180.00 deg\n"
                        "                        Short-crested representation ...... :  COS^2\n"))
        << rep;
    EXPECT_TRUE(has(rep,
                    "\n         SWELL          Gauss distribution in frequency-domain\n"
                    "                        Swell height (HSS) ................ :    1.50 m\n"
                    "                        Peak period (TPS) ................. :   14.00 s\n"
                    "                        Standard Deviation in TPS (SIGS) .. :    1.40 s\n"
                    "                        Direction ......................... :  200.00 deg \n"))
        << rep;
}

// ---------------------------------------------------------------- 2

TEST_F(SystemRun, NumericalWaveSpectrumFromAFile) {
    // Frequencies in Hz (flag 2), two directions.
    write_file(dir_ / "numspe.dat",
               "' numerical wave spectrum\n"
               "2   0   90\n"
               "0.05  0.0  0.0\n"
               "0.10  6.2831853  3.1415927\n"
               "0.15  12.566371  6.2831853\n"
               "0.20  3.1415927  1.0\n");
    // Frequencies that go down, and a file that holds no frequency row.
    write_file(dir_ / "falling.dat", "2 0 90\n0.10 1 1\n0.05 1 1\n0.20 1 1\n");
    write_file(dir_ / "onerow.dat", "2 0 90\n0.1 1 x\n");
    input(start() + answers({"DEFINE ENVIRONMENT",                 //
                             "Wave", "NUM", "",                    // numspe.dat, the name offered
                             "Wave", "NUM", "falling.dat",         //
                             "Wave", "NUM", "onerow.dat",          //
                             "Wave", "NUM", "missing.dat",         //
                             "Wave", "", "",                       // NUMERIC kept: numspe.dat again
                             "Return", "Y", "Terminate"}));
    const Outcome r = run("-L");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(has(r.listing, kEnd));
    const std::string& lis = r.listing;

    // Each failure is named with its file and leaves the spectrum read before.
    EXPECT_TRUE(has(lis, "\n         *** ERROR in reading wave spectrum\n         from file: falling.dat\n"
                         "         The frequencies are not increasing\n"))
        << lis;
    EXPECT_TRUE(has(lis, "\n         *** ERROR in reading wave spectrum\n         from file: onerow.dat\n"
                         "         The file holds no frequency row\n"))
        << lis;
    EXPECT_TRUE(has(lis, " *** ERROR ** CANNOT OPEN FILE missing.dat\n")) << lis;
    EXPECT_TRUE(has(lis, "\n         *** ERROR in reading wave spectrum\n         from file: missing.dat\n"));
    // The wave dialogue shows the numerical spectrum at the four later entries:
    // 4 frequency rows resampled to 100, two directions.
    EXPECT_EQ(count_of(lis, "\n WAVE    : NUM (Numerical wave spectrum)\n"), 4) << lis;
    EXPECT_EQ(count_of(lis, "\n NF    =  100 (Number of frequencies)\n ND    =    2 (Number of directions)\n"), 4);
    EXPECT_EQ(count_of(lis, "( NUMERIC          ) : \n"), 1);

    // The report names the files taken, and only those.
    const std::string& rep = r.report;
    EXPECT_EQ(count_of(rep, "\n\n         Wave spectrum read from file: numspe.dat\n\n"), 2) << rep;
    EXPECT_FALSE(has(rep, "falling.dat"));
    EXPECT_FALSE(has(rep, "onerow.dat"));
    EXPECT_FALSE(has(rep, "missing.dat"));
    EXPECT_TRUE(has(from(rep, "* ENVIRONMENTAL CONDITIONS *"),
                    "\n         NO WIND\n\n\n         NO CURRENT ACTING ON VESSEL\n\n\n"
                    "                        Current profile :\n"
                    "                        No current acting on mooring lines\n\n"
                    "         Numeric wave spectrum\n\n\n"
                    "         NO SWELL           \n"))
        << rep;
}

// ---------------------------------------------------------------- 3

TEST_F(SystemRun, ModifiedLineTensionInitialisesTheSystemAgain) {
    example_system();
    // Line data at the tension offered, to the report; no profile, no plots.
    const auto line_data = [](const char* line) {
        return answers({"COMPUTATION OF LINE DATA", line, "Tension", "", "Y", "N", "N", "N", ""});
    };
    input(start() + kReadSystem +
          answers({"MODIFY SYSTEM", "LINE DATA", "TENSION AT FAIRLEAD", "N", "1", "E", "1500", "Return", "Return",
                   "SINGLE LINE COMPUTATION"}) +
          line_data("1") + line_data("2") + answers({"Terminate"}));
    const Outcome r = run("-L");
    ASSERT_EQ(r.code, 0) << r.err << r.listing;
    const std::string& lis = r.listing;
    EXPECT_TRUE(has(lis, kEnd));
    EXPECT_FALSE(has(lis, "ERROR"));
    EXPECT_TRUE(has(lis, "\n Tension in line 1 ( kN )             (     1200.00      ) : 1500\n")) << lis;

    // Leaving SYSTEM.MODIFY initialises the system, without asking for
    // tension ranges; the jump to SINGLE LINE COMPUTATION finds nothing left to do.
    const std::string after = from(lis, " I->  Select option (  0 ) : Return\n \n Wait");
    ASSERT_FALSE(after.empty()) << lis;
    EXPECT_EQ(count_of(lis, "Wait..........< INITIALIZING >"), 1);
    for (int l = 1; l <= 12; ++l) {
        const std::string n = std::to_string(l);
        EXPECT_EQ(count_of(after, " Computing characteristic of line " + std::string(3 - n.size(), ' ') + n + "\n"), 1)
            << l;
    }
    EXPECT_LT(after.find(" Computing characteristic of line  12\n"), after.find("\n SYSTEM      "));
    EXPECT_FALSE(has(lis, "Min. Tension"));

    // The line data at the lines' own tensions: line 1 at its new pretension,
    // line 2 as read; line 1's anchor lies further out.
    const std::string& rep = r.report;
    const std::string head = "* COMPUTATION OF LINE DATA (CAT - analysis) *";
    ASSERT_EQ(count_of(rep, head), 2) << rep;
    const std::string first = from(rep, head), second = from(first.substr(1), head);
    EXPECT_EQ(value_after(first, "Line number .................................. :"), 1.0);
    EXPECT_EQ(value_after(second, "Line number .................................. :"), 2.0);
    const double t1 = value_after(first, "Line tension ................................. :");
    const double t2 = value_after(second, "Line tension ................................. :");
    EXPECT_NEAR(t1, 1500.0, 0.005 * 1500.0);
    EXPECT_NEAR(t2, 1200.0, 0.005 * 1200.0);
    const double d1 = value_after(first, "Horizontal distance to anchor ................ :");
    const double d2 = value_after(second, "Horizontal distance to anchor ................ :");
    EXPECT_GT(d1, d2 + 1.0);
    EXPECT_LT(d1, d2 + 20.0);
    // the offered tension is the line's own
    EXPECT_TRUE(has(lis, fixed(" Tension (kN)                         (     %7.2f      ) : \n", t1))) << lis;
}

// ---------------------------------------------------------------- 4

TEST_F(SystemRun, EnvironmentFileOfALongTermSimulation) {
    // A time-series table: a keyword record answering the environment
    // dialogue, then a numeric record; its end ends the run.
    write_file(dir_ / "ENV.DAT",
               "' time series of environmental conditions\n"
               "0 0 0 0 1  Wind I 15 10 90 Current 0.5 45 0\n"
               "0 0 0 0 2  12 -90 4 10 30 0.8 45\n");
    const std::string print_env = answers({"DEFINE ENVIRONMENT", "Return", "Y"});
    input(start("Y") +
          answers({"READ SYSTEM", "READ ENVIRONMENT FILE", "",  // ENV.DAT
                   "", "", "",                                    // nothing picked: times, wind, current
                   "Return"}) +
          print_env +
          answers({"READ SYSTEM", "READ ENVIRONMENT FILE", "",  // the name asked again
                   "Jonswap",                                     // SPECTRUM TYPE
                   "Wind speed", "Return",                        // one value picked for the response file
                   "WRITE RESPONSE FILE", "", "", "",             // RES.DAT, 5 a record, ID_RES.DAT
                   "Return"}) +
          print_env + answers({"READ SYSTEM", "READ ENVIRONMENT FILE", ""}));
    const Outcome r = run("-L");
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string& lis = r.listing;
    // the keyword record's answers replayed in the environment dialogue
    EXPECT_TRUE(has(lis, " Choose type (D, H, I or A)           ( H                ) > I\n")) << lis;
    EXPECT_TRUE(has(lis, " Number of current depths, NLCUR:     (                0 ) > 0\n"));
    EXPECT_TRUE(has(lis, " I->  Select option (  0 ) > 0\n"));
    EXPECT_EQ(count_of(lis, " I->  SPECTRUM TYPE\n"), 1);
    // the third call meets the end of the file
    EXPECT_TRUE(lis.ends_with("\n              2 records read from file unit  15\n\n"
                              "     *** Error in reading from file containing environmental data ***\n"
                              "     Program terminated in routine ** REAENV **\n"))
        << lis;
    EXPECT_FALSE(has(lis, kEnd));

    // The printout after each record.
    const std::string& rep = r.report;
    ASSERT_EQ(count_of(rep, "* ENVIRONMENTAL CONDITIONS *"), 2) << rep;
    const std::string first = from(rep, "* ENVIRONMENTAL CONDITIONS *");
    const std::string second = from(first.substr(1), "* ENVIRONMENTAL CONDITIONS *");
    EXPECT_TRUE(has(first,
                    "\n         WIND           ISO SPECTRUM\n"
                    "                        Mean speed ........................ :   15.00 m/s\n"
                    "                        Height above mean water level...... :   10.00 m\n"
                    "                        Direction ......................... :   90.00 deg.\n"
                    "\n         CURRENT ACTING ON VESSEL\n"
                    "                        Speed ............................. :    0.50 m/s\n"
                    "                        Direction ......................... :   45.00 deg.\n"))
        << first;
    EXPECT_TRUE(has(first, "\n         NO WAVES\n"));
    // the numeric record: wind -90 deg kept as 270, JONSWAP with gamma
    // exp(5.75 - 1.15 * 10 / 2) = 1
    EXPECT_TRUE(has(second,
                    "\n         WIND           ISO SPECTRUM\n"
                    "                        Mean speed ........................ :   12.00 m/s\n"
                    "                        Height above mean water level...... :   10.00 m\n"
                    "                        Direction ......................... :  270.00 deg.\n"
                    "\n         CURRENT ACTING ON VESSEL\n"
                    "                        Speed ............................. :    0.80 m/s\n"
                    "                        Direction ......................... :   45.00 deg.\n"))
        << second;
    EXPECT_TRUE(has(second,
                    "\n         WAVE           JONSWAP SPECTRUM,\n"
                    "                        Significant wave height (HS) ...... :    4.00 m\n"
                    "                        Peak period (TP) .................. :  10.000 s\n"))
        << second;
    EXPECT_TRUE(has(second, "                        Peakedness parameter (GAMMA) ...... :   1.000\n"
                            "                        Spectrum width parameter (SIGA) ... :   0.070\n"
                            "                        Spectrum width parameter (SIGB) ... :   0.090\n"
                            "                        Direction ......................... :   30.00 deg\n"));

    // The picked wind speed in the response file and its identification.
    EXPECT_EQ(read_file(dir_ / "RES.DAT"), "    12.000    \n");
    EXPECT_EQ(read_file(dir_ / "ID_RES.DAT"), "    1  " + std::string("Wind speed (m/s)") + std::string(48, ' ') + "\n");
}

TEST_F(SystemRun, SwellRecordTheSpectrumCannotTakeIsAnsweredOnce) {
    // A swell whose deviation is not below its peak period: each question
    // takes one answer of the record, and the run's own answers follow.
    write_file(dir_ / "ENV.DAT", "' swell\n0 0 0 0 1  SW 1.5 5 6 200\n");
    input(start("Y") + answers({"READ SYSTEM", "READ ENVIRONMENT FILE", "",  // ENV.DAT
                                "",                                            // nothing picked: the times
                                "",                                            // nothing picked: the swell
                                "Return", "Terminate"}));
    const Outcome r = run("-L", 60);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(has(r.listing, " Standard dev. in period (s)          (    0.500000      ) > 6\n"
                               " Swell direction (deg)                (     0.00000      ) > 200\n"))
        << r.listing;
    EXPECT_EQ(count_of(r.listing, "Standard dev. in period (s)"), 1);
    EXPECT_TRUE(has(r.listing, kEnd));
}

TEST_F(SystemRun, KeywordRecordWhoseAnswersRunOut) {
    // The record answers the current dialogue up to the number of depths;
    // the dialogue goes on with the input file.
    write_file(dir_ / "ENV.DAT", "0 0 0 0 1 Current 0.5\n");
    input(start("Y") + answers({"READ SYSTEM", "READ ENVIRONMENT FILE", "",  // ENV.DAT
                                "",                                            // nothing picked: the times
                                "1",                                           // NLCUR
                                "",                                            // nothing picked: current
                                "0 0.3 90",                                    // the constant profile
                                "Return",                                      // DEFINE/MODIFY ENVIRONMENT
                                "Return", "DEFINE ENVIRONMENT", "Return", "Y", "Terminate"}));
    const Outcome r = run("-L");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(has(r.listing, kEnd));
    EXPECT_EQ(count_of(r.listing, "\n ** Macro file ENVFIL is closed **\n"), 1) << r.listing;
    EXPECT_TRUE(has(r.listing, " Number of current depths, NLCUR:     (                0 ) : 1\n")) << r.listing;
    // no unit read after its file was closed
    EXPECT_FALSE(fs::exists(dir_ / "fort.11"));
    EXPECT_TRUE(has(r.report,
                    "\n         CURRENT ACTING ON VESSEL\n"
                    "                        Speed ............................. :    0.50 m/s\n"
                    "                        Direction ......................... :    0.00 deg.\n\n"
                    "                        Current profile :\n"
                    "                        Constant current profile used\n"
                    "                        Speed ............................. :    0.30 m/s\n"
                    "                        Direction ......................... :   90.00 deg.\n"))
        << r.report;
}

// ---------------------------------------------------------------- 5

struct BrokenFile {
    const char* name;
    const char* from;  // a record of examples/INFILE.DAT
    const char* to;    // what it becomes ("" removes it)
    const char* message;
};

std::string broken_system(const BrokenFile& b) {
    std::string text = read_file(fs::path(DORVAK_EXAMPLES_DIR) / "INFILE.DAT");
    const auto p = text.find(b.from);
    EXPECT_NE(p, std::string::npos) << b.from;
    if (p != std::string::npos) text.replace(p, std::string(b.from).size(), b.to);
    return text;
}

TEST_F(SystemRun, MalformedSystemInputFiles) {
    const BrokenFile cases[] = {
        {"line_number_out_of_range", "\n      3      1      1      0      1\n",
         "\n    101      1      1      0      1\n",
         " ** WARNING ** \n"
         " Valid range of parameter  1 is (    1.00000     ,    100.000     )\n\n"
         "  *** Error in decoding. INDERR =     1 ***\n\n"
         "      The string looks like this :\n"
         " 101 1 1 0 1      "},
        {"slash_for_a_line_number", "\n      3      1      1      0      1\n", "\n      /      1      1      0      1\n",
         "  ** Line number =     0 is not given or outside   1 to 100: record refused\n"
         "     Record: / 1 1 0 1\n"},
        {"text_for_a_line_number", "\n      3      1      1      0      1\n", "\n      x      1      1      0      1\n",
         "  *** Error in decoding. INDERR =     1 ***\n\n"
         "      The string looks like this :\n"
         " x 1 1 0 1      "},
        {"missing_end", "\n END\n", "\n", "\n A line containing \"END\" should mark end of input data\n\n"},
        {"characteristic_not_given", "\n      3      1      1      0      1\n",
         "\n      3      7      1      0      1\n",
         " ** Line  3 is using line characteristics  7\n"
         "     Data for this characteristics has not been read\n"},
        {"segment_record_cut_short", "\n      2      0     25      0 950.00        1     7400.0     2\n",
         "\n      2      0     25\n", "  Segment  2: 5 to 8 items are needed, items read:  3\n"},
    };
    const std::string group_failed[] = {"  Error in reading LINE DATA\n  IGROUP =     3\n",
                                        "  Error in reading LINE CHARACTERISTIC DATA\n  ILCHAR =     1\n"};
    const char* const not_read = "\n *********** ERROR in REASYS ************\n"
                                 " Mooring system data have not been read\n";
    const fs::path base = dir_;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        const std::string file = broken_system(c);
        const bool in_line = name.find("line_number") != std::string::npos;
        const bool in_segment = name == "segment_record_cut_short";

        // Interactive: the message, the failure of the read, the menu again.
        dir_ = base / name;
        fs::create_directories(dir_);
        write_file(dir_ / "INFILE.DAT", file);
        input(start() + answers({"READ SYSTEM", "MOORING SYSTEM", "", "", "", "", "Terminate"}));
        Outcome r = run("-L");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(has(r.listing, c.message)) << r.listing;
        if (in_line) {
            EXPECT_TRUE(has(r.listing, group_failed[0]));
        }
        if (in_segment) {
            EXPECT_TRUE(has(r.listing, group_failed[1]));
        }
        EXPECT_EQ(count_of(r.listing, not_read), 1);
        EXPECT_LT(r.listing.find(c.message), r.listing.find(not_read));
        EXPECT_TRUE(has(r.listing, kEnd));
        EXPECT_FALSE(has(r.report, "* Mooring system data"));

        // Batch: the first failure ends the run as a fatal error.
        dir_ = base / (name + "_batch");
        fs::create_directories(dir_);
        write_file(dir_ / "INFILE.DAT", file);
        input(start() + answers({"@BATCH ON", "READ SYSTEM", "MOORING SYSTEM", "", "Terminate"}));
        r = run("-L");
        EXPECT_EQ(r.code, app::EXIT_FATAL_ERROR);
        EXPECT_EQ(r.code, 7);
        EXPECT_EQ(r.err, "DORVAK: Fatal error - program terminates (exit code 7)\n");
        EXPECT_TRUE(has(r.listing, c.message)) << r.listing;
        EXPECT_EQ(count_of(r.listing, not_read), 1);
        EXPECT_TRUE(r.listing.ends_with("\n *********** ERROR  2 in DORVAK ************\n"
                                        " Fatal error - program terminates\n \n"))
            << r.listing;
        EXPECT_FALSE(has(r.listing, "Press <return> to continue"));  // no pause in batch mode
        EXPECT_FALSE(has(r.listing, kEnd));
    }
}

TEST_F(SystemRun, FailedMooringReadLeavesNoSystemForTheSingleLineBranch) {
    // The read fails inside the first LINE DATA group: no line is stored, so
    // no line may be counted either.
    write_file(dir_ / "INFILE.DAT", " LINE DATA\n");
    input(start() + answers({"READ SYSTEM", "MOORING SYSTEM", "", "", "", "Return",  //
                             "SINGLE LINE COMPUTATION", "",                          // no system: the pause
                             "Terminate"}));
    const Outcome r = run("-L", 60);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(has(r.listing, "  Error in reading LINE DATA\n  IGROUP =     1\n"));
    EXPECT_EQ(count_of(r.listing, "\n ** NO MOORING SYSTEM EXISTS **\n"), 1) << r.listing;
    EXPECT_FALSE(has(r.listing, "Line number out of range"));
    EXPECT_TRUE(has(r.listing, kEnd));
}

TEST_F(SystemRun, EndlessLinesInInputFilesAreRefused) {
    if (!fs::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
    // A system input file and a wave spectrum file that are a device
    // without line ends: each is refused at its open, the run goes on.
    fs::create_symlink("/dev/zero", dir_ / "INFILE.DAT");
    fs::create_symlink("/dev/zero", dir_ / "numspe.dat");
    input(start() + answers({"READ SYSTEM", "MOORING SYSTEM", "", "", "Return",  //
                             "DEFINE ENVIRONMENT", "Wave", "NUM", "", "Return", "N",   //
                             "Terminate"}));
    const Outcome r = run("-L", 120);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(count_of(r.listing, " File not read: INFILE.DAT is a device, not a regular file\n"), 1) << r.listing;
    EXPECT_EQ(count_of(r.listing, " File not read: numspe.dat is a device, not a regular file\n"), 1) << r.listing;
    EXPECT_TRUE(has(r.listing, "\n         *** ERROR in reading wave spectrum\n         from file: numspe.dat\n"))
        << r.listing;
    EXPECT_TRUE(has(r.listing, kEnd));
    EXPECT_LT(r.listing.size(), 1000000u);
}

// ---------------------------------------------------------------- 6

TEST_F(SystemRun, MacroRecordedInOneRunReplayedInTheNext) {
    example_system();
    const std::string line_data = answers({"SINGLE LINE COMPUTATION", "", "",  // the tension range of line 1
                                           "COMPUTATION OF LINE DATA", "1", "Distance to anchor", "1750", "Y", "N",
                                           "N", "N", "", "Terminate"});
    input(start() + "@CREATE readsys\n" + kReadSystem + "@CLOSE\n" + line_data);
    const Outcome first = run("-L");
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_TRUE(has(first.listing, "\n ** Macro file READSYS.MAC is closed **\n"));
    // the recorded answers, each with its question's identifier; the file
    // name as a text line, the pause not at all
    EXPECT_EQ(read_file(dir_ / "READSYS.MAC"),
              " READ SYSTEM                   ' SYSTEM\n"
              " MOORING SYSTEM                ' SYSTEM READ\n"
              " /\n"
              " Return                        ' SYSTEM READ\n"
              " @ CLOSE\n");

    // The next run: the macro answers the read, the pause comes from the
    // input file, the rest as before.
    fs::rename(dir_ / "REPORT.DAT", dir_ / "first.REPORT.DAT");
    input(start() + "@DO READSYS\n\n" + line_data);
    const Outcome second = run("-L");
    ASSERT_EQ(second.code, 0) << second.err;
    const std::string& lis = second.listing;
    EXPECT_TRUE(has(lis, " I->  Select option (  1 ) > READ SYSTEM\n"));
    EXPECT_TRUE(has(lis, " I->  Select option (  0 ) > MOORING SYSTEM\n"));
    EXPECT_TRUE(has(lis, "\n Txt   > INFILE.DAT\n"));
    EXPECT_TRUE(has(lis, "\n @ CLOSE\n ** Macro file READSYS.MAC is closed **\n"));
    for (const char* l : {"\n        * Mooring system data\n        Text : \n"
                          "        FPSO 250 m, 12 lines chain-wire-chain, water depth 300 m\n",
                          " Computing characteristic of line  12\n", kEnd}) {
        EXPECT_EQ(count_of(lis, l), 1) << l;
        EXPECT_EQ(count_of(first.listing, l), 1) << l;
    }
    // The same report from the system read on.
    const std::string rep = from(second.report, "\n        Input file:  INFILE.DAT\n");
    ASSERT_FALSE(rep.empty()) << second.report;
    EXPECT_TRUE(has(rep, "* COMPUTATION OF LINE DATA (CAT - analysis) *"));
    EXPECT_EQ(rep, from(read_file(dir_ / "first.REPORT.DAT"), "\n        Input file:  INFILE.DAT\n"));
}

}  // namespace

}  // namespace test_system_runs
