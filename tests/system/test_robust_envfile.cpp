// Robustness of the environment file reader of a long-term simulation:
// deterministic mutants of a time-series table (keyword records that answer
// the environment dialogue, numeric records of twelve numbers) and of the
// POSITION and STORM layouts.  Each mutant is read record by record in a
// child process.  The reader either returns after each record, or ends the
// run itself after its error lines: with exit code 0 at the end of its file
// (the end of a long-term simulation), with EXIT_ENVIRONMENT_FILE at a read
// failure of a malformed file.  Either way it
// does so within seconds and without a sanitizer report; after every record
// the counts of the environment areas are inside their tables, the values
// put into them are numbers (not infinite) and the macro words are restored;
// at the end of the run the records counted in the message are those read
// completely, and in a time-series table the record that failed has left
// the environment as the record before left it.
//
// The answers that a mutated keyword record no longer gives are asked from
// the line-mode input file, which holds empty answers only; when a dialogue
// question keeps refusing them, the run ends when that input ends (the
// dialogue's own end, exit code 3), which is counted but is no fault.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/exitcodes.hpp"
#include "dialogue/vornpar.hpp"
#include "model/curdat.hpp"
#include "environment/defenv.hpp"
#include "environment/seastate.hpp"
#include "environment/wavepar.hpp"
#include "files/ltssav.hpp"
#include "system/reaenv.hpp"
#include "test_read_support.hpp"
#include "tests/support/test_robust.hpp"
#include "model/run.hpp"

namespace test_robust_envfile {

namespace {

using namespace sysdef;
using namespace model;
namespace fio = plat::fio;
namespace env = environment;
namespace vp = dialogue::vp;

constexpr int LFU = 15;        // the environment file
constexpr int MACUNIT = 11;    // macro level 1

/// The limits that counts in the environment file are set beyond.
std::vector<int> envfile_limits() {
    return {model::MXCUR, env::MXWFRQ, env::MXWDIR, 499, 60, dialogue::MAX_MACRO_LEVELS, files::LTS_MAXVAL};
}

/// A time series of five records: keyword records for the ISO wind and the
/// current, for JONSWAP waves and swell, and for a numerical spectrum from a
/// file with the Harris wind and the current; numeric records between them,
/// one of them continued on a second line.
const char* const kSeries =
    "' Environment time series of a long-term simulation.\n"
    "' Keyword records: five times, then the answers of the environment dialogue.\n"
    "' Numeric records: five times, wind speed and direction, Hs, Tp, wave direction,\n"
    "' current speed and direction.\n"
    " 2001 1 15 0 0  Wind I 15 10 90 Current 0.5 45 0\n"
    " 2001 1 15 3 0   15.0   10.0   4.0   5.0   20.0   0.9  50.0\n"
    " 2001 1 15 6 0  Wave JO 4 10 1.25 3.3 0.07 0.09 30 2 Swell 1.5 12 1.2 45\n"
    " 2001 1 15 9 0   18.0   20.0   5.0  14.08  10.0\n"
    "                                                 1.0  60.0\n"
    " 2001 1 15 12 0  Wave NUM spec.dat Wind H 20 10 -45 1200 0.0025 Current 0.8 90 0\n";

/// The numerical spectrum the last keyword record names: a unit flag and three
/// directions, then frequency rows (rad/s).
const char* const kSpectrum =
    "Numerical wave spectrum\n"
    "1 0 30 60\n"
    "0.2 0.1 0.2 0.3\n"
    "0.4 0.5 0.6 0.7\n"
    "0.6 0.9 1.0 1.1\n"
    "0.8 0.3 0.4 0.5\n"
    "1.2 0.0 0.1 0.2\n";

/// What a record leaves in the environment areas, bit for bit.
struct EnvState {
    std::vector<std::uint32_t> reals;
    std::vector<int> ints;
    bool operator==(const EnvState&) const = default;
};

EnvState env_state() {
    EnvState s;
    const auto r = [&](float v) { s.reals.push_back(std::bit_cast<std::uint32_t>(v)); };
    const auto& w = model::WINDAT;
    for (const float v : {w.WINSPD, w.WINHGT, w.WINDRN, w.WINSCL, w.WINCDR, w.WINFRQ}) r(v);
    s.ints.push_back(w.WINSPC);
    const auto& c = model::CURDAT;
    r(c.CURSPD);
    r(c.CURDRN);
    s.ints.push_back(c.NLCUR);
    for (int k = 1; k <= model::MXCUR; ++k) {
        r(c.ZLEV(k));
        r(c.CURVEL(k));
        r(c.CURDIR(k));
    }
    const auto sea = env::get_wave_parameters();
    s.ints.push_back(sea.type);
    s.ints.push_back(sea.n);
    const env::JonswapForm form = sea.shape.jonswap();  // the stored form, value by value
    for (const float v : {sea.shape.hs, sea.shape.period, form.beta, form.gamma, form.siga, form.sigb, form.alfa}) r(v);
    for (const float v : {sea.dir, sea.hss, sea.tps, sea.sigs, sea.sdir}) r(v);
    s.ints.push_back(env::get_wave_change_count());
    s.ints.push_back(env::SPECTAB.NF);
    s.ints.push_back(env::SPECTAB.ND);
    return s;
}

/// The first check that failed.
struct Checks {
    std::string problem;
    void operator()(bool ok, const std::string& what) {
        if (!ok && problem.empty()) problem = "violated: " + what;
    }
};

/// The counts of the areas the reader and the environment dialogue fill, and
/// the values of wind, current and waves.
std::string check_areas() {
    Checks c;
    const auto& r = reaenv_state();
    c(r.nrec >= 0, "records read not negative");
    c(r.ndir >= 0 && r.ndir <= env::MXWDIR, "directions of the spectrum read within its table");
    c(r.out.extent(1) >= 2 && r.out.extent(1) <= env::MXWFRQ + 1, "frequencies handed on within the table");
    c(r.out.extent(2) >= 2 && r.out.extent(2) <= env::MXWDIR + 1, "directions handed on within the table");
    c(model::CURDAT.NLCUR >= 0 && model::CURDAT.NLCUR <= model::MXCUR, "current depths within the table");
    const char spc = model::WINDAT.WINSPC;
    c(spc == 'D' || spc == 'H' || spc == 'I' || spc == 'A', "wind spectrum code D, H, I or A");
    const auto& t = env::SPECTAB;
    c(t.NF >= 0 && t.NF <= env::MXWFRQ, "frequencies of the spectrum table within it");
    c(t.ND >= 0 && t.ND <= env::MXWDIR, "directions of the spectrum table within it");
    const int type = env::get_wave_parameters().type;
    c(type >= env::SPEC_PM1 && type <= env::SPEC_OH, "wave spectrum type 1 to 6");
    if (type == env::SPEC_NUM) c(t.NF >= 2 && t.ND >= 1, "a numerical spectrum of 2 frequencies and 1 direction at least");
    c(files::LTSSAV.count >= 0 && files::LTSSAV.count <= files::LTS_MAXVAL, "values saved within the store");
    if (!c.problem.empty()) return c.problem;
    // The values a record puts into the environment are numbers.
    const auto& w = model::WINDAT;
    const auto& cu = model::CURDAT;
    const auto sea = env::get_wave_parameters();
    c(std::isfinite(w.WINSPD) && std::isfinite(w.WINDRN), "wind speed and direction finite");
    c(std::isfinite(cu.CURSPD) && std::isfinite(cu.CURDRN), "current speed and direction finite");
    const env::JonswapForm form = sea.shape.jonswap();
    for (const float v : {sea.shape.hs, sea.shape.period, form.beta, form.gamma, form.siga, form.sigb, form.alfa})
        c(std::isfinite(v), "wave parameters finite");
    c(std::isfinite(sea.dir), "wave direction finite");
    for (int j = 0; j <= t.ND; ++j)
        for (int i = 0; i <= t.NF; ++i) c(std::isfinite(t.tab(i, j)), "spectrum table finite");
    return c.problem;
}

// ------------------------------------------------------------ the child

/// What the child knows of its run, for the check at its end.
struct ChildRun {
    bool series = true;          // a time-series table (every failure before anything is applied)
    int completed = 0;           // records read by the calls that returned
    std::size_t listing_seen = 0;
    std::string count_line;      // the count a read failure of the present call shows
    std::string header_line;     // the record a header error of the present call shows
    EnvState after_last;         // the environment after the last call that returned
};
ChildRun g_run;

std::string listing_text() { return testsupport::read_file("DORVAK.LIS"); }

/// The check when the run ends by exit (registered in the child only): the
/// areas, then the reader's own end, noted as "refused" when it is in order.
/// It runs after the statics made since its registration are gone, so it
/// formats nothing with the record I/O runtime: the lines it looks for are
/// made before each call.
void check_at_exit() {
    std::string problem = check_areas();
    if (!problem.empty()) {
        robust::note("areas: " + problem);
        return;
    }
    const std::string all = listing_text();
    const std::string l = all.substr(std::min(g_run.listing_seen, all.size()));
    const auto& r = reaenv_state();
    const std::string failed = "\n     *** Error in reading from file containing environmental data ***\n"
                               "     Program terminated in routine ** REAENV **\n";
    const std::string header = " *** ERROR in reading spectrum record No.";
    Checks c;
    if (l.ends_with(failed)) {
        c(l.find("\n" + g_run.count_line + "\n") != std::string::npos,
          "the records read completely in the message (" + std::to_string(g_run.completed) + ")");
    } else if (l.find(header) != std::string::npos) {
        c(l.find(g_run.header_line) != std::string::npos, "the record that failed in the message");
        c(r.position, "a header error only in the POSITION layout");
    } else if (r.eof && l.find_first_not_of(" \n") == std::string::npos) {
        // The quiet end after a POSITION file's last spectrum.
    } else {
        robust::note("no end of the reader");
        return;
    }
    if (g_run.series) c(env_state() == g_run.after_last, "the failed record left the environment as it was");
    robust::note(c.problem.empty() ? "refused" : "end: " + c.problem);
}

/// The child's start: the dialogue as in the reader tests (range check IRCK,
/// batch switch IBATCH), the listing on unit 6, TEXT open on LFU and INPUT as
/// the line-mode input file.  The areas are empty: the parent reset them
/// before the children (RobustEnvfile::SetUp).
std::string start(const std::string& text, const std::string& input, int irck, int ibatch, bool lts) {
    dialogue::reset_dialogue();
    const int iaux[2] = {0, 0};
    dialogue::VORNINI(0, 1, 1, 1, iaux, ibatch, 3, MACUNIT, 5, 6);
    dialogue::VORNSET(vp::IRCK, irck);
    if (fio::open({.unit = 6, .file = "DORVAK.LIS", .status = "REPLACE"}) != 0) return "listing not opened";
    files::LTSSAV.flag = lts;
    systest::write_file("DORVAK.INP", input);
    systest::write_file("SPEC.DAT", kSpectrum);  // the record is read in upper case
    systest::write_file("ENV.DAT", text);
    if (fio::open({.unit = LFU, .file = "ENV.DAT", .status = "OLD"}) != 0) return "environment file not opened";
    return "";
}

/// Reads CALLS records; "" when every call returned and its checks held.
std::string read_records(int calls) {
    g_run.after_last = env_state();
    std::atexit(check_at_exit);
    for (int k = 1; k <= calls; ++k) {
        EXPECT_EQ(fio::flush(6), 0);
        g_run.listing_seen = listing_text().size();
        g_run.count_line = fio::format("(7X,I8,A,I4)", g_run.completed, " records read from file unit", LFU);
        g_run.header_line = fio::format("(7X,A,I5)", " *** ERROR in reading spectrum record No.", g_run.completed + 1);
        int extvalid = 1;
        REAENV(LFU, extvalid);
        const std::string at = " after record " + std::to_string(k);
        Checks c;
        c(extvalid == 0 || extvalid == 1, "EXTVALID 0 or 1" + at);
        c(dialogue::VORNGET(vp::MACLEV) == 0 && dialogue::VORNGET(vp::MACIN) == 0 &&
              dialogue::VORNGET(vp::MACOUT) == 0,
          "the macro words restored" + at);
        fio::Inquiry q;
        c(fio::inquire(MACUNIT, q) == 0 && !q.opened, "the answers' scratch file closed" + at);
        c(reaenv_state().nrec == g_run.completed + 1, "one record read by the call" + at);
        if (!c.problem.empty()) return c.problem;
        const std::string areas = check_areas();
        if (!areas.empty()) return areas + at;
        g_run.completed = reaenv_state().nrec;
        g_run.after_last = env_state();
    }
    EXPECT_EQ(fio::flush(6), 0);
    robust::note("read");
    return "";
}

struct Sweep {
    const char* what;
    std::string good;
    int calls;         // records of the good text
    bool series;       // a time-series table
    std::uint32_t seed;
    int mutants;
    std::function<std::string()> good_read;  // checks of the good text after its last record
};

class RobustEnvfile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    // The areas are reset once, here in the parent: every child starts from
    // the parent's copy of them.  A reset in each child would write, and so
    // copy, every page of the areas after the fork: a quarter of the sweep.
        model::reset();
    }

    /// Every call returned; the reader ended the run in order; the dialogue
    /// ran out of answers (its areas in order); anything else.
    enum Outcome { READ, REFUSED, INPUT_ENDED, FAULT };

    /// Reads TEXT in a child; PROBLEM receives what went wrong.
    Outcome one(const Sweep& s, const std::string& text, int variant, std::string& problem, bool good = false) {
        const int irck = variant % 2, ibatch = (variant / 2) % 2;
        const bool lts = (variant / 4) % 2 == 1;
        // Two spectrum types for the numeric records, then empty answers.
        const std::string input = (lts ? std::string() : std::string("Jonswap\nPierson\n")) + std::string(60, '\n');
        const auto out = robust::run_child(dir_, [&] {
            g_run = ChildRun{};
            g_run.series = s.series;
            const std::string st = start(text, input, irck, ibatch, lts);
            if (!st.empty()) return st;
            const std::string r = read_records(s.calls);
            return r.empty() && good ? s.good_read() : r;
        });
        std::ostringstream how;
        how << " (range check " << irck << ", batch " << ibatch << ", long-term store " << lts << ")";
        if (out.returned() && out.note == "read") return READ;
        if ((out.ended_with(0) || out.ended_with(EXIT_ENVIRONMENT_FILE)) && out.note == "refused") return REFUSED;
        if (out.ended_with(dialogue::EXIT_INPUT_ENDED) && !out.note.starts_with("areas:")) return INPUT_ENDED;
        problem = how.str() + out.describe() + "\n  note: " + out.note;
        return FAULT;
    }

    /// The sweep: both outcomes of the reader must occur, or the mutants miss it.
    void sweep(const Sweep& s) {
        std::string problem;
        ASSERT_EQ(one(s, s.good, 0, problem, true), READ) << s.what << ": the good text must read" << problem;
        robust::Mutator mut(s.seed, envfile_limits());
        int failures = 0, count[4] = {0, 0, 0, 0};
        for (int n = 0; n < s.mutants && failures < 5; ++n) {
            const robust::Mutant m = mut.next(s.good);
            problem.clear();
            const Outcome o = one(s, m.text, n, problem);
            ++count[o];
            if (o == FAULT) {
                ++failures;
                ADD_FAILURE() << s.what << " mutant " << n << " (" << m.what << "):" << problem << "\n  text:\n"
                              << robust::printable(m.text);
            }
        }
        EXPECT_GE(count[READ], s.mutants / 20) << s.what << ": mutants read";
        EXPECT_GE(count[REFUSED], s.mutants / 20) << s.what << ": mutants refused";
        RecordProperty("read", count[READ]);
        RecordProperty("refused", count[REFUSED]);
        RecordProperty("input_ended", count[INPUT_ENDED]);
    }
    static std::string fix(const std::string& name) { return systest::read_file(systest::fixture(name)); }
    std::filesystem::path dir_;
};

/// The numerical spectrum in use: NF frequencies, ND directions.
std::string numerical(int nf, int nd) {
    Checks c;
    c(env::get_wave_parameters().type == env::SPEC_NUM, "a numerical spectrum");
    c(env::SPECTAB.NF == nf, "its frequencies");
    c(env::SPECTAB.ND == nd, "its directions");
    return c.problem;
}

TEST_F(RobustEnvfile, TimeSeriesOfKeywordAndNumericRecords) {
    sweep({"time-series table", kSeries, 5, true, 3101u, 200, [] {
               Checks c;
               c(model::WINDAT.WINSPC == 'H' && model::WINDAT.WINSPD == 20.0f, "the Harris wind of the last record");
               c(model::CURDAT.CURSPD == 0.8f, "the current of the last record");
               c(env::get_wave_parameters().hss == 1.5f, "the swell of the third record");
               const std::string num = numerical(100, 3);
               return c.problem.empty() ? num : c.problem;
           }});
}

TEST_F(RobustEnvfile, PositionSpectra) {
    sweep({"POSITION layout", fix("env_position.dat"), 2, false, 3102u, 150, [] {
               return reaenv_state().eof ? numerical(151, 3) : "the end of the file not met";
           }});
}

// A number beyond the range of reals (read as infinite), or one that
// overflows in the conversion to rad/s or in the interpolation of a
// spectrum, is a read failure of its record in every layout: the run ends
// with the error lines, counting the records before it.
TEST_F(RobustEnvfile, ValuesBeyondTheRangeOfRealsEndTheRun) {
    const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        const auto p = text.find(from);
        EXPECT_NE(p, std::string::npos) << from;
        if (p != std::string::npos) text.replace(p, from.size(), to);
        return text;
    };
    const std::string position = fix("env_position.dat"), storm = fix("env_storm.dat");
    struct Case {
        const char* what;
        std::string text;
        int calls;
        bool series;
    };
    const Case cases[] = {
        {"an infinite wind speed in a numeric record",
         " 2001 1 15 0 0 12 10 4 10 20 0.9 50\n 2001 1 15 3 0 1E39 10 4 10 20 0.9 50\n", 2, true},
        {"an infinite time in a keyword record", " 1E39 1 15 0 0 Wind I 15 10 90\n", 1, true},
        {"an infinite current speed in a STORM record", replaced(storm, " 0.75 30.0", " 1E39 30.0"), 1, false},
        {"a POSITION frequency that overflows in rad/s", replaced(position, "   0.240   1.2000", "   3E38   1.2000"), 1,
         false},
        {"POSITION densities whose slope overflows",
         replaced(replaced(position, "   0.020   0.1000", "   0.020   3E38"), "   0.040   0.2000", "   0.040   -3E38"), 1,
         false},
    };
    for (const Case& c : cases) {
        std::string problem;
        const Sweep s{c.what, c.text, c.calls, c.series, 0u, 0, [] { return std::string(); }};
        EXPECT_EQ(one(s, c.text, 0, problem), REFUSED) << c.what << problem;
        const std::string l = testsupport::read_file(dir_ / "DORVAK.LIS");
        const std::string count = fio::format("(7X,I8,A,I4)", c.calls - 1, " records read from file unit", LFU);
        EXPECT_NE(l.find(count + "\n"), std::string::npos) << c.what << "\n" << l;
    }
}

TEST_F(RobustEnvfile, StormForecasts) {
    sweep({"STORM layout", fix("env_storm.dat"), 2, false, 3103u, 120, [] { return numerical(100, 36); }});
}

}  // namespace

}  // namespace test_robust_envfile
