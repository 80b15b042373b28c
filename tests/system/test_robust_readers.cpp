// Robustness of the system input file readers: deterministic mutants of the
// example system and of the group fixtures (lines deleted, doubled, swapped,
// the file cut short, numbers and counts replaced by huge, negative, zero or
// garbage texts, "/" and "*" answers, long lines, binary bytes, an empty
// file, CRLF line ends).  Each mutant is read in a child process: the reader
// must return with success or a failure status, within seconds, without a
// sanitizer report, and with every count inside the limits of its tables.
#include <array>
#include <string>
#include <vector>

#include "dialogue/vornpar.hpp"
#include "model/moorsys.hpp"
#include "model/thrdat.hpp"
#include "system/rata.hpp"
#include "system/rcurve.hpp"
#include "system/rltf.hpp"
#include "system/rmoor.hpp"
#include "system/rthrus.hpp"
#include "system/sysinp.hpp"
#include "test_read_support.hpp"
#include "tests/support/test_robust.hpp"

namespace test_robust_readers {

namespace {

using namespace sysdef;
using namespace model;
namespace fio = plat::fio;

/// The limits that counts in the system input file are set beyond.
std::vector<int> system_limits() { return {MXLIN, MXCHA, MXPOCH, MXLEV, MXSEG, MXBUOY, MXSEGC, MXSTS, MXNFZ, 1000,
                                           MXTHR, MXTHR_READ, MXCURV, MXCUPT, MXTENLT, MXSDLT, MXDEPLT, MXFRLT}; }

/// The child's start: the dialogue as in the reader tests (no pauses; range
/// check IRCK), the listing on unit 6, TEXT open on unit 10.  The data areas
/// are empty: the parent reset them before the children (RobustReaders::SetUp).
std::string start(const std::string& text, int irck) {
    dialogue::reset_dialogue();
    const int iaux[2] = {0, 0};
    dialogue::VORNINI(0, 1, 1, 1, iaux, 0, 3, 11, 5, 6);
    dialogue::VORNSET(dialogue::vp::IRCK, irck);
    if (fio::open({.unit = 6, .file = "DORVAK.LIS", .status = "REPLACE"}) != 0) return "listing not opened";
    systest::write_file("INPUT.DAT", text);
    if (fio::open({.unit = 10, .file = "INPUT.DAT", .status = "OLD"}) != 0) return "input not opened";
    return "";
}

/// The first check that failed.
struct Checks {
    std::string problem;
    void operator()(bool ok, const std::string& what) {
        if (!ok && problem.empty()) problem = "violated: " + what;
    }
};

/// The counts and indices of MOORSYS after RMOOR with status IERR.
std::string check_mooring(int ierr) {
    auto& d = MOORDIM;
    auto& m = MOORSYS;
    Checks c;
    c(ierr <= 0, "status 0 or negative");
    c(d.mxlin() == MXLIN && d.mxcha() == MXCHA && d.mxseg() == MXSEG && d.mxbuoy() == MXBUOY, "the limits unchanged");
    c(d.nlin() >= 0 && d.nlin() <= MXLIN, "lines within the table");
    c(d.ncha() >= 0 && d.ncha() <= MXCHA, "characteristics within the table");
    c(d.nsegus() >= 0 && d.nsegus() <= MXSEG, "segments within the table");
    c(d.nbuoy() >= 0 && d.nbuoy() <= MXBUOY, "buoys within the table");
    c(d.mxelem() >= 0 && d.mxelem() <= 1000 * MXSEGC, "element count");
    if (!c.problem.empty()) return c.problem;
    for (int k = 1; k <= d.nlin(); ++k) {
        const int il = m.iline(k);
        c(il >= 0 && il <= MXLIN, "line number within the table");
        if (ierr != 0 || il < 1 || il > MXLIN) continue;
        c(m.lichar(il) >= 1 && m.lichar(il) <= d.ncha(), "characteristic of a line read");
        c(m.inilin(il) >= 1 && m.inilin(il) <= 3, "initialisation mode 1 to 3");
    }
    for (int ic = 1; ic <= d.ncha(); ++ic) {
        c(m.nseg(ic) >= 0 && m.nseg(ic) <= MXSEGC, "segments of a characteristic");
        if (m.nseg(ic) > 0)
            c(m.iseg1(ic) >= 1 && m.iseg1(ic) + m.nseg(ic) - 1 <= d.nsegus(), "segments of a characteristic in use");
        c(m.npocha(ic) >= 0 && m.npocha(ic) <= MXPOCH, "points of a table");
        c(m.nvl(ic) >= 0 && m.nvl(ic) <= MXLEV, "levels of a table");
        if (ierr == 0) c(m.linpty(ic) >= 1 && m.linpty(ic) <= 3, "method 1 to 3");
    }
    for (int s = 1; s <= d.nsegus(); ++s) {
        c(m.nea(s) >= 0 && m.nea(s) <= MXSTS, "stress-strain pairs within the table");
        c(m.ibuoy(s) >= 0 && m.ibuoy(s) <= MXBUOY, "buoy number within the table");
        if (ierr == 0) c(m.ibuoy(s) <= d.nbuoy(), "buoy of a segment read");
    }
    for (int b = 1; b <= d.nbuoy(); ++b) c(m.nfz(b) >= 0 && m.nfz(b) <= MXNFZ, "buoy force points within the table");
    return c.problem;
}

struct Sweep {
    const char* what;
    std::string good;
    std::uint32_t seed;
    int mutants;
    std::function<std::string()> read;  // the reader and its checks, in the child
};

class RobustReaders : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    // The areas are reset once, here in the parent: every child starts from
    // the parent's copy of them.  A reset in each child would write, and so
    // copy, every page of the areas after the fork: a quarter of the sweep.
        systest::reset_model();
    }

    /// Reads TEXT with READ in a child (range check on or off); "" or what
    /// went wrong.  NOTE receives the reader's outcome ("read" or "refused").
    std::string one(const std::string& text, int irck, const std::function<std::string()>& read, std::string& note) {
        const auto out = robust::run_child(dir_, [&] {
            const std::string s = start(text, irck);
            if (!s.empty()) return s;
            return read();
        });
        note = out.note;
        if (out.returned()) return "";
        return out.describe();
    }
    /// The sweep: every mutant is read with the range check on and off
    /// alternately.  Both outcomes must occur, or the mutants miss the reader.
    void sweep(const Sweep& s) {
        std::string note;
        ASSERT_EQ(one(s.good, 1, s.read, note), "") << s.what << ": the good text must read";
        ASSERT_EQ(note, "read") << s.what << ": the good text must read";
        robust::Mutator mut(s.seed, system_limits());
        int failures = 0, read = 0, refused = 0;
        for (int n = 0; n < s.mutants && failures < 5; ++n) {
            const robust::Mutant m = mut.next(s.good);
            const std::string problem = one(m.text, n % 2, s.read, note);
            read += note == "read";
            refused += note == "refused";
            if (!problem.empty()) {
                ++failures;
                ADD_FAILURE() << s.what << " mutant " << n << " (" << m.what << ", range check " << n % 2 << "):"
                              << problem << "\n  text:\n" << robust::printable(m.text);
            }
        }
        EXPECT_GE(read, s.mutants / 20) << s.what << ": mutants read";
        EXPECT_GE(refused, s.mutants / 20) << s.what << ": mutants refused";
    }
    static std::string fix(const std::string& name) { return systest::read_file(systest::fixture(name)); }
    std::filesystem::path dir_;
};

std::string read_mooring() {
    float x1 = 0, x2 = 0, x3 = 0, head = 0;
    std::string text(LTXT, ' ');
    int ierr = 99;
    RMOOR(10, 6, x1, x2, x3, head, text, ierr);
    robust::note(ierr == 0 ? "read" : "refused");
    if (text.size() != static_cast<std::size_t>(LTXT)) return "description text resized";
    return check_mooring(ierr);
}

std::string read_thrusters() {
    std::string text(LTXT, ' ');
    int ierr = 99;
    RTHRUS(10, 6, MXTHR_READ, THRDAT.nthr, 70, text, ierr);
    robust::note(ierr == 0 ? "read" : "refused");
    Checks c;
    c(ierr <= 0, "ierr <= 0");
    c(THRDAT.nthr >= 0 && THRDAT.nthr <= MXTHR_READ, "THRDAT.nthr >= 0 && THRDAT.nthr <= MXTHR_READ");
    if (ierr != 0) c(THRDAT.nthr == 0, "THRDAT.nthr == 0");
    if (!c.problem.empty()) return c.problem;
    for (int k = 1; k <= THRDAT.nthr; ++k) {
        c(THRDAT.ithrty(k) == 1 || THRDAT.ithrty(k) == 2, "THRDAT.ithrty(k) == 1 || THRDAT.ithrty(k) == 2");
        c(THRDAT.ithrdp(k) == 1 || THRDAT.ithrdp(k) == 2 || dialogue::VORNGET(dialogue::vp::IRCK) == 0, "THRDAT.ithrdp(k) == 1 || THRDAT.ithrdp(k) == 2 || dialogue::VORNGET(dialogue::vp::IRCK) == 0");
    }
    return c.problem;
}

std::string read_ata() {
    std::string text(LTXT, ' ');
    int ierr = 99;
    RATA(10, 6, text, ierr);
    robust::note(ierr == 0 ? "read" : "refused");
    Checks c;
    c(ierr == 0 || ierr == -1, "ierr == 0 || ierr == -1");
    return c.problem;
}

std::string read_curves() {
    int ncurv = -1, ierr = 99;
    RCURVE(10, 6, MXCURV, ncurv, MXCUPT, ierr);
    robust::note(ierr == 0 ? "read" : "refused");
    Checks c;
    c(ierr == 0 || ierr == -1, "ierr == 0 || ierr == -1");
    c(ncurv >= 0 && ncurv <= MXCURV, "ncurv >= 0 && ncurv <= MXCURV");
    c(CURVDAT.ncurv == ncurv, "CURVDAT.ncurv == ncurv");
    if (ierr != 0) c(ncurv == 0, "ncurv == 0");
    if (!c.problem.empty()) return c.problem;
    int used = 0;
    for (int k = 1; k <= ncurv; ++k) {
        c(CURVDAT.nptcur(k) >= 1, "CURVDAT.nptcur(k) >= 1");
        c(CURVDAT.ifpcur(k) == used + 1, "CURVDAT.ifpcur(k) == used + 1");
        used += CURVDAT.nptcur(k);
        c(used <= MXCUPT, "used <= MXCUPT");
    }
    return c.problem;
}

std::string read_ltf() {
    std::string text(LREC, ' ');
    int ierr = 99;
    RLTF(10, 6, text, ierr);
    robust::note(ierr == 0 ? "read" : "refused");
    Checks c;
    c(ierr == 0 || ierr == 1, "ierr == 0 || ierr == 1");
    const auto& d = LTFDAT;
    c(d.ntenlt >= 0 && d.ntenlt <= MXTENLT, "d.ntenlt >= 0 && d.ntenlt <= MXTENLT");
    c(d.nsdlt >= 0 && d.nsdlt <= MXSDLT, "d.nsdlt >= 0 && d.nsdlt <= MXSDLT");
    c(d.ndeplt >= 0 && d.ndeplt <= MXDEPLT, "d.ndeplt >= 0 && d.ndeplt <= MXDEPLT");
    c(d.nfrlt >= 0 && d.nfrlt <= MXFRLT, "d.nfrlt >= 0 && d.nfrlt <= MXFRLT");
    return c.problem;
}

TEST_F(RobustReaders, MooringSystemOfTheExample) {
    sweep({"RMOOR on INFILE.DAT", systest::read_file(systest::example("INFILE.DAT")), 1001u, 200, read_mooring});
}

TEST_F(RobustReaders, MooringSystemOfTheBase) {
    sweep({"RMOOR on sys_base.dat", fix("sys_base.dat"), 1002u, 300, read_mooring});
}

TEST_F(RobustReaders, Thrusters) { sweep({"RTHRUS", fix("thrusters.dat"), 1003u, 250, read_thrusters}); }

TEST_F(RobustReaders, AutomaticThrusterAssistance) { sweep({"RATA", fix("ata.dat"), 1004u, 200, read_ata}); }

TEST_F(RobustReaders, Curves) { sweep({"RCURVE", fix("curves.dat"), 1005u, 250, read_curves}); }

TEST_F(RobustReaders, LineTransferFunctions) { sweep({"RLTF", fix("rao_line.dat"), 1006u, 250, read_ltf}); }

// The line decoder on mutated records of the example, with every pattern:
// the status is 0, 1 or -1; a decoded record with the range check on holds
// values inside their ranges; nothing is stored after a failure.
TEST_F(RobustReaders, LineDecoder) {
    const auto good = testsupport::lines_of(systest::read_file(systest::example("INFILE.DAT")));
    const auto out = robust::run_child(dir_, [&]() -> std::string {
        dialogue::reset_dialogue();
        const int iaux[2] = {0, 0};
        dialogue::VORNINI(0, 1, 1, 1, iaux, 0, 3, 11, 5, 6);
        if (fio::open({.unit = 6, .file = "DORVAK.LIS", .status = "REPLACE"}) != 0) return "listing not opened";
        robust::Mutator mut(1007u, system_limits());
        const std::string kinds = "IRC";
        for (int n = 0; n < 3000; ++n) {
            std::string rec = good[static_cast<std::size_t>(mut.pick(static_cast<int>(good.size())))];
            const int kind = mut.pick(robust::KINDS);
            if (kind != robust::EMPTY && kind != robust::DELETE_LINE) mut.apply(kind, rec);
            const int nitem = 1 + mut.pick(MXITEM);
            std::string pat;
            for (int k = 0; k < nitem; ++k) pat += kinds[static_cast<std::size_t>(mut.pick(3))];
            std::vector<float> rng(2 * static_cast<std::size_t>(nitem));
            for (int k = 0; k < nitem; ++k) {
                rng[2 * static_cast<std::size_t>(k)] = -100.0f * static_cast<float>(mut.pick(3));
                rng[2 * static_cast<std::size_t>(k) + 1] = 100.0f * static_cast<float>(mut.pick(3));
            }
            int irck = mut.pick(2);
            dialogue::VORNSET(dialogue::vp::IRCK, irck);
            std::vector<float> r(static_cast<std::size_t>(nitem), -7.0f);
            std::vector<int> iv(static_cast<std::size_t>(nitem), -7);
            std::vector<std::string> c(static_cast<std::size_t>(nitem), std::string(LITEM, '#'));
            int ist = 99;
            DECLIN(rec, n, 6, nitem, pat, rng, r, iv, c, ist);
            if (ist != 0 && ist != 1 && ist != -1) return "status " + std::to_string(ist);
            for (int k = 0; k < nitem; ++k) {
                const auto q = static_cast<std::size_t>(k);
                if (c[q].size() != static_cast<std::size_t>(LITEM)) return "text item resized: " + rec;
                if (ist != 0) {
                    if (r[q] != -7.0f || iv[q] != -7) return "stored after a failure: " + rec;
                    continue;
                }
                if (irck == 0) continue;
                if (pat[q] == 'R' && r[q] != -7.0f && !(r[q] >= rng[2 * q] && r[q] <= rng[2 * q + 1]))
                    return "real outside its range: " + rec;
                if (pat[q] == 'I' && iv[q] != -7 &&
                    !(static_cast<float>(iv[q]) >= rng[2 * q] && static_cast<float>(iv[q]) <= rng[2 * q + 1]))
                    return "integer outside its range: " + rec;
            }
        }
        return "";
    }, 60);
    EXPECT_TRUE(out.returned()) << out.describe();
}

}  // namespace

}  // namespace test_robust_readers
