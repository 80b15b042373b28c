// Robustness of the numbered files against files and answers written
// outside the program: the long-term-simulation store driven by a replayed
// macro file of picks, response file names and record lengths, and the
// append scan of an existing report file or external print file.
//
// Deterministic mutants of the good texts (lines deleted, doubled, swapped,
// the file cut short, numbers and counts replaced by huge, negative, zero or
// garbage texts, "/" and "*" answers, long lines, binary bytes, an empty
// file, CRLF line ends) are used in a child process each: the routines must
// return within seconds without a sanitizer report, the store must stay
// inside its room, and what is written must be whole records after whole
// records of what was there.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/exitcodes.hpp"
#include "dialogue/vornpar.hpp"
#include "files/filadm.hpp"
#include "files/ltssav.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "tests/support/test_robust.hpp"
#include "tests/support/test_support.hpp"
#include "model/run.hpp"

namespace {

namespace fio = plat::fio;
namespace fs = std::filesystem;
using testsupport::lines_of;
using testsupport::read_file;
using testsupport::write_file;

constexpr int kResUnit = 16, kIdUnit = 17;

/// The first check that failed.
struct Checks {
    std::string problem;
    void operator()(bool ok, const std::string& what) {
        if (!ok && problem.empty()) problem = "violated: " + what;
    }
};

bool unit_open(int unit) {
    fio::Inquiry q;
    return fio::inquire(unit, q) == 0 && q.opened;
}

void start_dialogue(const std::string& answers, int ibatch) {
    write_file("DORVAK.INP", answers);
    dialogue::reset_dialogue();
    const int iaux[2] = {0, 0};
    dialogue::VORNINI(1, 1, 1, 1, iaux, ibatch, 3, 11, 5, 6);
}

// ------------------------------------------------------------------ the store

// The items a result table offers: values that G13.5 writes exactly.
const std::vector<float> kValues = {10.0f, 20.5f, -30.25f, 4000.0f, 0.5f};
const std::vector<std::string> kTexts = {"Surge force", "Sway force", "Yaw moment", "Line 1 tension",
                                         "Line 2 tension"};

// Three emptyings: picks by number and by words, the response file named,
// two values to a record, the identification file named; then picks for
// the second and third emptying (the name and record questions answered
// with "/").
const std::string kStoreMac =
    "' Picks of a long-term simulation\n"
    " Surge force                   ' PICK ONE ITEM FOR SAVING ; Return = End input\n"
    " 3                             ' PICK ONE ITEM FOR SAVING ; Return = End input\n"
    " Line 2 tension                ' PICK ONE ITEM FOR SAVING ; Return = End input\n"
    " Return                        ' PICK ONE ITEM FOR SAVING ; Return = End input\n"
    " RESP.DAT                             ' Response file\n"
    " 2                                    ' Values per record\n"
    " ID_RESP.DAT\n"
    " 2                             ' PICK ONE ITEM FOR SAVING ; Return = End input\n"
    " 2                             ' PICK ONE ITEM FOR SAVING ; Return = End input\n"
    " 4                             ' PICK ONE ITEM FOR SAVING ; Return = End input\n"
    " 0                             ' PICK ONE ITEM FOR SAVING ; Return = End input\n"
    " /                                    ' Response file\n"
    " /                                    ' Values per record\n"
    " /\n"
    " LINE 1                        ' PICK ONE ITEM FOR SAVING ; Return = End input\n"
    " Return                        ' PICK ONE ITEM FOR SAVING ; Return = End input\n"
    " /                                    ' Response file\n"
    " 3                                    ' Values per record\n"
    " /\n";

/// Index of the offered item whose value is V (as G13.5 writes it), or -1.
int offered(double v) {
    for (std::size_t k = 0; k < kValues.size(); ++k)
        if (std::fabs(v - kValues[k]) <= 1e-4 * std::max(1.0, std::fabs(static_cast<double>(kValues[k]))))
            return static_cast<int>(k);
    return -1;
}

/// The store's invariants: its count inside its room, and every saved value
/// stored with the text of the item it came from.
std::string check_store() {
    const auto& s = files::LTSSAV;
    Checks c;
    c(s.count >= 0 && s.count <= files::LTS_MAXVAL, "store count inside its room");
    c(s.nvpr >= 1 && s.nvpr <= 9999, "values per record 1 to 9999");
    for (int k = 0; k < std::min(s.count, files::LTS_MAXVAL); ++k) {
        const int i = offered(s.values[static_cast<std::size_t>(k)]);
        c(i >= 0 && s.texts[static_cast<std::size_t>(k)] == kTexts[static_cast<std::size_t>(i)],
          "saved value with its item text");
    }
    if (s.opened) {
        c(!s.resname.blank(), "an open response file has a name");
        c(unit_open(kResUnit), "the response file stays open");
    }
    return c.problem;
}

/// The replay in the child: up to six rounds of picks and an emptying while
/// the macro is open.  Notes "read" when every question took its answer,
/// "refused" otherwise.  The response and identification files are checked
/// afterwards: records of whole G13.5 fields, each an offered value, as many
/// as were picked; identification lines numbered from 1, each with an
/// offered text.
std::string store_replay(const std::string& mac, int ibatch) {
    write_file("LTS.MAC", mac);
    // After the replay the blank answers take the defaults; an interactive
    // run stops reading the macro file when the replay check asks.
    const std::string blanks = "\n\n\n\n\n\n";
    start_dialogue("@DO LTS\n" + blanks + (ibatch == 0 ? "S\n" + blanks : std::string()), ibatch);
    if (fio::open({.unit = 6, .file = "DORVAK.LIS", .status = "REPLACE"}) != 0) return "listing not opened";
    robust::note("refused");
    files::LTSSAV.flag = true;

    int picked = 0, stored = 0, failed = 0;
    for (int round = 0; round < 6 && (round == 0 || dialogue::VORNGET(dialogue::vp::MACLEV) > 0); ++round) {
        const int before = files::LTSSAV.count;
        int st = 7;
        files::LTS_PICK(kValues, kTexts, st);
        if (st != 0 && st != -1 && st >= 0) return "pick status " + std::to_string(st);
        failed += st < 0;
        picked += files::LTSSAV.count - before;
        std::string p = check_store();
        if (!p.empty()) return "after the picks: " + p;

        const int count = files::LTSSAV.count;
        const bool was_open = files::LTSSAV.opened;
        (void)files::LTS_STORE(6, kResUnit, kIdUnit);
        p = check_store();
        if (!p.empty()) return "after the emptying: " + p;
        if (files::LTSSAV.count == 0 && files::LTSSAV.opened) {
            stored += count;
        } else {
            ++failed;
            // An emptying that did not take place (its file not opened, or
            // its questions failed in batch) keeps the store as it was.
            if (files::LTSSAV.count != count) return "a failed emptying changed the store";
            if (files::LTSSAV.opened != was_open) return "a failed emptying changed the response file";
        }
    }

    Checks c;
    c(picked >= stored, "no more values stored than picked");
    if (files::LTSSAV.opened) {
        (void)fio::close(kResUnit);
        int values = 0;
        for (const std::string& rec : lines_of(read_file(std::string(files::LTSSAV.resname.trimmed())))) {
            // (An emptying without values writes an empty record.)
            c(rec.empty() || (rec[0] == ' ' && (rec.size() - 1) % 13 == 0), "records of whole G13.5 fields");
            for (std::size_t p = 1; p + 13 <= rec.size(); p += 13) {
                const std::string field = rec.substr(p, 13);
                char* end = nullptr;
                const double v = std::strtod(field.c_str(), &end);
                c(end != field.c_str() && offered(v) >= 0, "each field an offered value");
                ++values;
            }
        }
        c(values == stored, "as many values in the response file as were stored");
        if (files::LTSSAV.id_written) {
            const auto id = lines_of(read_file(std::string(files::LTSSAV.idname.trimmed())));
            for (std::size_t k = 0; k < id.size(); ++k) {
                const std::string& l = id[k];
                c(l.size() >= 7 && std::atoi(l.substr(0, 6).c_str()) == static_cast<int>(k) + 1,
                  "identification lines numbered from 1");
                const std::string text(plat::trim(l.size() > 7 ? l.substr(7) : std::string()));
                c(std::find(kTexts.begin(), kTexts.end(), text) != kTexts.end(), "identification of an offered item");
            }
        }
    }
    c(read_file("LTS.MAC") == mac, "the macro file unchanged by its replay");
    EXPECT_EQ(fio::flush(6), 0);
    const std::string lis = read_file("DORVAK.LIS");
    const bool refused = failed > 0 || lis.find("*** MACRO file error") != std::string::npos ||
                         lis.find("** WARNING **") != std::string::npos ||
                         lis.find("INPUT NOT ACCEPTED") != std::string::npos;
    if (c.problem.empty()) robust::note(refused ? "refused" : "read");
    return c.problem;
}

// ------------------------------------------------------------------ append scan

// An external print file written by another run: sections, comments and
// blank lines, its "END" line and stale lines after it.
const std::string kPrintFile =
    "VESSEL POSITION\n"
    " 0 0 0\n"
    "' a comment line\n"
    "\n"
    "LINE DATA\n"
    "    1    2.5   3.0E+02\n"
    "    2   -2.5   3.0E+02\n"
    "  END\n"
    "stale 1\n"
    "stale 2\n";

// A report file of an earlier run.
const std::string kReportFile =
    " DORVAK report\n"
    "\n"
    "   Line    Tension\n"
    "      1    1234.5\n"
    "      2    1300.0\n"
    "' not a comment in a report, but read past all the same\n"
    " End of run\n";

/// Is TEXT(FROM:) the start of a line holding "END" (any letter case)?
bool end_line_at(const std::string& text, std::size_t from) {
    std::size_t to = text.find('\n', from);
    if (to == std::string::npos) to = text.size();
    std::string l = text.substr(from, to - from);
    for (char& ch : l) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return l.find("END") != std::string::npos;
}

/// Opens the existing file TEXT for appending (FILE number IFIL on unit 9),
/// writes two lines and closes it.  The file must then be TEXT up to the
/// start of one of its lines (for the external print file: a line holding
/// "END", or the whole file; for the report: the whole file), then the two
/// lines.  Notes "at END" or "at the end"; "refused" when FILADM failed.
std::string append_to(const std::string& text, int ifil) {
    const std::string name = ifil == files::FILE_REPORT ? "REPORT.DAT" : "new_moor.dvk";
    write_file(name, text);
    start_dialogue("Y\n\n\n", 1);
    if (fio::open({.unit = 6, .file = "DORVAK.LIS", .status = "REPLACE"}) != 0) return "listing not opened";
    std::string n = plat::pad(name, 72);
    int iftyp = 1, nrec = 0, ierr = 5;
    files::FILADM(files::FILADM_OPEN, ifil, 9, 0, n, iftyp, nrec, 6, ierr);
    Checks c;
    c(ierr == 5 || ierr == 0 || ierr < 0, "status unchanged, 0 or negative");
    if (ierr < 0) {
        robust::note("refused");
        c(read_file(name) == text, "a refused append leaves the file as it was");
        return c.problem;
    }
    c(unit_open(9), "the file is open");
    fio::write(9, "(A)", "THRUSTER DATA");
    fio::write(9, "(A)", "END");
    (void)fio::close(9);
    const std::string now = read_file(name);
    const std::string added = "THRUSTER DATA\nEND\n";
    c(now.size() >= added.size() && now.substr(now.size() - added.size()) == added, "the new lines at the end");
    if (!c.problem.empty()) return c.problem;
    const std::string kept = now.substr(0, now.size() - added.size());
    // The whole old file (a last line without its line end is completed).
    const bool whole = kept == text || (!text.empty() && text.back() != '\n' && kept == text + "\n");
    if (whole) {
        c(ierr == 0 || text.empty(), "an append at the end of the file reports 0");
        robust::note("at the end");
        return c.problem;
    }
    c(ifil == files::FILE_EXTERNAL_PRINT, "a report is appended to at its end");
    c(text.compare(0, kept.size(), kept) == 0, "what comes before the new lines is the old file's start");
    c(kept.empty() || kept.back() == '\n', "the new lines start a line");
    if (!c.problem.empty()) return c.problem;
    c(end_line_at(text, kept.size()), "the new lines replace the old file from a line holding END");
    c(ierr == 5, "an append at END leaves the status");
    robust::note("at END");
    return c.problem;
}

class RobustLts : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    // The areas are reset once, here in the parent: every child starts from
    // the parent's copy of them.  A reset in each child would write, and so
    // copy, every page of the areas after the fork: a quarter of the sweep.
        model::reset();
    }
    void clean() {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir_, ec)) fs::remove_all(e.path(), ec);
    }
    /// BODY in a child in an empty directory; "" when it returned and its
    /// checks held (a hard batch run may end with EXIT_BATCH_STOP, an
    /// interactive run whose input is used up with EXIT_INPUT_ENDED).
    std::string one(const std::function<std::string()>& body, std::string& note) {
        clean();
        const auto out = robust::run_child(dir_, body, 20);
        note = out.note;
        if (out.returned()) return "";
        if (out.ended_with(dialogue::EXIT_BATCH_STOP) || out.ended_with(dialogue::EXIT_INPUT_ENDED)) {
            note = "ended";
            return "";
        }
        return out.describe();
    }
    fs::path dir_;
};

TEST_F(RobustLts, GoodPicksFillTheResponseFile) {
    for (const int ibatch : {0, 1, 2}) {
        std::string note;
        EXPECT_EQ(one([&] {
                      std::string p = store_replay(kStoreMac, ibatch);
                      if (!p.empty()) return p;
                      // 3 + 3 + 1 values in records of 2, 2 and 3, and the empty
                      // record of the emptying after the replay.
                      if (files::LTSSAV.resname != "RESP.DAT" || files::LTSSAV.idname != "ID_RESP.DAT")
                          return std::string("file names");
                      const auto res = lines_of(read_file("RESP.DAT"));
                      if (res.size() != 6 || !res[5].empty()) return "records " + std::to_string(res.size());
                      const auto id = lines_of(read_file("ID_RESP.DAT"));
                      if (id.size() != 3 || plat::trim_both(id[2]) != "3  Line 2 tension") return std::string("identification");
                      return std::string();
                  },
                      note),
                  "")
            << "batch " << ibatch;
        EXPECT_EQ(note, "read") << "batch " << ibatch;
    }
}

TEST_F(RobustLts, MutatedPicks) {
    robust::Mutator mut(4001u, {5, files::LTS_MAXVAL, 9999});
    constexpr int kMutants = 250;
    int failures = 0, read = 0, refused = 0;
    for (int n = 0; n < kMutants && failures < 5; ++n) {
        const robust::Mutant m = mut.next(kStoreMac);
        const int ibatch = n % 3;
        std::string note;
        const std::string problem = one([&] { return store_replay(m.text, ibatch); }, note);
        read += note == "read";
        refused += note == "refused" || note == "ended";
        if (!problem.empty()) {
            ++failures;
            ADD_FAILURE() << "mutant " << n << " (" << m.what << ", batch " << ibatch << "):" << problem
                          << "\n  text:\n" << robust::printable(m.text);
        }
    }
    EXPECT_GE(read, kMutants / 20) << "mutants replayed";
    EXPECT_GE(refused, kMutants / 20) << "mutants refused";
}

// Response file names that collide with the files in use by the run (the
// last one: the identification file named after the response file).  The
// open is refused: the file in use is neither renamed nor written to.
TEST_F(RobustLts, ResponseFileNamedAfterAFileInUse) {
    for (const std::string name : {"LTS.MAC", "DORVAK.INP", "DORVAK.LIS", "ID_RESP.DAT"}) {
        std::string mac = kStoreMac;
        mac.replace(mac.find("RESP.DAT"), 8, name);
        for (const int ibatch : {0, 1}) {
            std::string note;
            EXPECT_EQ(one([&] {
                          std::string p = store_replay(mac, ibatch);
                          if (!p.empty()) return p;
                          if (fs::exists(name + ".bak")) return name + " renamed";
                          if (!fs::exists(name)) return name + " gone";
                          if (name == "DORVAK.INP" && read_file(name).rfind("@DO LTS\n", 0) != 0)
                              return name + " overwritten";
                          return std::string();
                      },
                          note),
                      "")
                << name << ", batch " << ibatch;
        }
    }
}

// A report opened to be written from its start while its file is open: on
// another unit the open is refused and that unit's file stays as it is; on
// its own unit the old file is kept as ".bak" and a new one started.
TEST_F(RobustLts, ReplacingAFileThatIsOpen) {
    struct Case {
        int other_unit;
        int ierr;
        const char* report;
        const char* bak;
    };
    const Case cases[] = {
        {21, files::FILADM_ERR_OPEN, "old\nmore of the other unit\n", ""},
        {20, 5, "new\n", "old\n"},
    };
    for (const Case& k : cases) {
        std::string note;
        EXPECT_EQ(one([&] {
                      write_file("REPORT.DAT", "old\n");
                      start_dialogue("N\n\n\n", 1);
                      if (fio::open({.unit = 6, .file = "DORVAK.LIS", .status = "REPLACE"}) != 0) return std::string("listing");
                      if (fio::open({.unit = k.other_unit, .file = "REPORT.DAT", .position = "APPEND"}) != 0)
                          return std::string("first open");
                      std::string n = plat::pad("REPORT.DAT", 72);
                      int iftyp = 1, nrec = 0, ierr = 5;
                      files::FILADM(files::FILADM_OPEN, files::FILE_REPORT, 20, 0, n, iftyp, nrec, 6, ierr);
                      if (ierr != k.ierr) return "status " + std::to_string(ierr);
                      if (k.other_unit != 20) fio::write(k.other_unit, "(A)", "more of the other unit");
                      if (ierr == 5) fio::write(20, "(A)", "new");
                      fio::close_all();
                      if (read_file("REPORT.DAT") != k.report) return "REPORT.DAT: " + read_file("REPORT.DAT");
                      if (read_file("REPORT.DAT.bak") != k.bak) return "REPORT.DAT.bak: " + read_file("REPORT.DAT.bak");
                      return std::string();
                  },
                      note),
                  "")
            << "open on unit " << k.other_unit;
    }
}

TEST_F(RobustLts, AppendToAnExistingFile) {
    struct Sweep {
        const char* what;
        const std::string& good;
        int ifil;
        std::uint32_t seed;
    };
    const Sweep sweeps[] = {
        {"external print file", kPrintFile, files::FILE_EXTERNAL_PRINT, 4002u},
        {"report file", kReportFile, files::FILE_REPORT, 4003u},
    };
    for (const Sweep& s : sweeps) {
        std::string note;
        ASSERT_EQ(one([&] { return append_to(s.good, s.ifil); }, note), "") << s.what;
        EXPECT_EQ(note, s.ifil == files::FILE_REPORT ? "at the end" : "at END") << s.what;
        robust::Mutator mut(s.seed, {1, 80, 132});
        constexpr int kMutants = 200;
        int failures = 0, at_end = 0, at_end_line = 0, refused = 0;
        for (int n = 0; n < kMutants && failures < 5; ++n) {
            const robust::Mutant m = mut.next(s.good);
            const std::string problem = one([&] { return append_to(m.text, s.ifil); }, note);
            at_end += note == "at the end";
            at_end_line += note == "at END";
            refused += note == "refused";
            if (!problem.empty()) {
                ++failures;
                ADD_FAILURE() << s.what << " mutant " << n << " (" << m.what << "):" << problem << "\n  text:\n"
                              << robust::printable(m.text);
            }
        }
        // Both places must occur for the print file, or the mutants miss the scan.
        EXPECT_GE(at_end, kMutants / 20) << s.what;
        if (s.ifil == files::FILE_EXTERNAL_PRINT) {
            EXPECT_GE(at_end_line, kMutants / 20) << s.what;
        }
    }
}

}  // namespace
