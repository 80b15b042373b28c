// The batch sweep: every answer of a batch job replaced in turn by a value
// that fits no question (1e308: no yes/no answer, no menu item, no file that
// exists, beyond every range).  The run must end at that answer: with exit
// code 6 at the start questions and 7 after them, and with the listing's last
// lines naming the question and that answer by its line in DORVAK.INP -- so
// no later answer was read by another question.  The answers that take any
// text (the report file's name, the run identification, the names of files
// to be written, descriptions) are the exception: there the value fits and
// the run ends as the job does.
//
// The jobs are the example batch job, the example spar's three jobs (each
// with @BATCH ON as its first line) and the sweep's own jobs in
// tests/app/sweep/, which reach the branches the examples do not: the items
// of SYSTEM.MODIFY, of PRINT/DRAW/STORE SYSTEM and of MOORING SYSTEM
// COMPUTATION, a long-term simulation with its picks, the specific force and
// a line computed for a given tension.  A comment line of those jobs that
// begins "' text" marks the answer after it as one that takes any text.
//
// One of the sweep's own jobs, words.INP, holds the questions that read
// their answers as text and find the numbers or letters in it themselves
// (lists with their E and A, an index, the move's coordinates with their "r"
// prefix, a spectrum's letter or name): it is swept with a word, QQQ, which
// goes other ways through them than a number does (and 1e308 is a number
// that a question takes with its range check off).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "run_fixture.hpp"

namespace {

using namespace apptest;
using testsupport::lines_of;

struct SweepJob {
    std::string name;                     // the job, for the test's name
    fs::path answers;                     // its answer file
    std::vector<fs::path> data;           // the data files it reads
    std::set<std::string> texts;          // answers that take any text
    std::string value = "1e308";          // the value put in place of an answer
    int part = 0, parts = 1;              // the share of its answers this test sweeps
};

std::ostream& operator<<(std::ostream& os, const SweepJob& j) { return os << j.name << "_" << j.part; }

const fs::path kExamples = DORVAK_EXAMPLES_DIR;
const fs::path kSweep = fs::path(TEST_SOURCE_DIR) / "sweep";

std::vector<fs::path> in(const fs::path& dir, std::initializer_list<const char*> names) {
    std::vector<fs::path> v;
    for (const char* n : names) v.push_back(dir / n);
    return v;
}

std::vector<SweepJob> jobs() {
    std::vector<SweepJob> v;
    const auto example_data = in(kExamples, {"INFILE.DAT", "vessel.out", "vessel.4", "vessel.9", "vessel.kvt"});
    const std::set<std::string> example_texts = {"REPORT.DAT", "Example batch job of DORVAK",
                                                 "Line interface, answers from DORVAK.INP"};
    for (int part = 0; part < 4; ++part)
        v.push_back({"example", kExamples / "DORVAK.INP", example_data, example_texts, "1e308", part, 4});
    for (const char* job : {"restoring", "equilibrium", "tensions"}) {
        const std::string id = job;
        std::set<std::string> texts = {"REPORT.DAT"};
        // the two lines of the run identification
        const auto l = lines_of(testsupport::read_file(kExamples / "spar" / (id + ".INP")));
        for (std::size_t k = 0; k + 2 < l.size(); ++k)
            if (l[k].rfind("N ", 0) == 0 && l[k].find("Append data") != std::string::npos) {
                texts.insert(l[k + 1]);
                texts.insert(l[k + 2]);
                break;
            }
        v.push_back({id, kExamples / "spar" / (id + ".INP"), in(kExamples / "spar", {"SPAR.DAT", "spar.4", "spar.out"}),
                     texts, "1e308", 0, 1});
    }
    // The sweep's own jobs, on SWEEP.DAT and the example's vessel data.
    auto data = in(kExamples, {"vessel.out", "vessel.4", "vessel.9", "vessel.kvt"});
    data.push_back(kSweep / "SWEEP.DAT");
    const struct {
        const char* name;
        const char* value;
        int parts;
    } own[] = {{"modify", "1e308", 3}, {"print", "1e308", 2}, {"mooring", "1e308", 2}, {"response", "1e308", 2},
               {"words", "QQQ", 1}};
    for (const auto& j : own)
        for (int part = 0; part < j.parts; ++part)
            v.push_back({j.name, kSweep / (std::string(j.name) + ".INP"), data, {}, j.value, part, j.parts});
    return v;
}

/// True for a line of an answer file that is an answer: not a comment line
/// and not a command to the dialogue.
bool is_answer(const std::string& line) {
    const auto p = line.find_first_not_of(' ');
    if (p == std::string::npos) return true;  // an empty line takes the default
    return line[p] != '\'' && line[p] != '@';
}

class BatchSweep : public WholeRun, public ::testing::WithParamInterface<SweepJob> {
protected:
    /// Runs the job's answers LINES in a fresh directory with its data files.
    Outcome run_job(const SweepJob& job, const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& l : lines) text += l + "\n";
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
        for (const auto& f : job.data) fs::copy_file(f, dir_ / f.filename());
        input(text);
        return run("-L", 300);
    }
};

std::string tail(const std::string& s) { return s.substr(s.size() > 1500 ? s.size() - 1500 : 0); }

TEST_P(BatchSweep, EveryAnswerThatDoesNotFitEndsTheRunThere) {
    const SweepJob& job = GetParam();
    std::vector<std::string> lines = lines_of(testsupport::read_file(job.answers));
    if (lines.empty() || lines[0] != "@BATCH ON") lines.insert(lines.begin(), "@BATCH ON");
    // The last line of the start questions: the answer after the report
    // file's name ("Append data to file if it already exists ?"), up to which
    // a failure ends the run as a report file that cannot be opened.
    std::size_t report_line = 0;
    for (std::size_t k = 0; k < lines.size() && report_line == 0; ++k)
        if (lines[k] == "REPORT.DAT")
            for (std::size_t j = k + 1; j < lines.size() && report_line == 0; ++j)
                if (is_answer(lines[j])) report_line = j + 1;
    ASSERT_GT(report_line, 0u);
    const auto takes_text = [&](std::size_t k) {
        return job.texts.count(lines[k]) > 0 || (k > 0 && lines[k - 1].rfind("' text", 0) == 0);
    };

    // The job as it stands runs to its end.
    if (job.part == 0) {
        const Outcome r = run_job(job, lines);
        ASSERT_EQ(r.code, 0) << r.err << tail(r.listing);
        ASSERT_EQ(r.listing.find("*** Batch run ends"), std::string::npos) << tail(r.listing);
    }

    int swept = 0, answers = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (!is_answer(lines[k])) continue;
        if (answers++ % job.parts != job.part) continue;
        const std::string was = lines[k];
        std::vector<std::string> changed = lines;
        changed[k] = job.value;
        const Outcome r = run_job(job, changed);
        const std::string where = "line " + std::to_string(k + 1) + " (\"" + was + "\")";
        ++swept;
        if (takes_text(k)) {
            // A text: the value fits.
            EXPECT_EQ(r.code, 0) << where << "\n" << r.err << tail(r.listing);
            continue;
        }
        const int code = k + 1 <= report_line ? 6 : 7;
        EXPECT_EQ(r.code, code) << where << "\n" << r.err << tail(r.listing);
        const std::string mark = "***   Answer (line " + std::to_string(k + 1) + " of DORVAK.INP): " + job.value + "\n";
        const auto at = r.listing.rfind(mark);
        EXPECT_NE(at, std::string::npos) << where << " is not named as the answer the run ended at:\n"
                                         << tail(r.listing);
        // Nothing read after it: the failed question is the last one.
        if (at != std::string::npos) {
            EXPECT_EQ(r.listing.find(" : ", at), std::string::npos) << where << ": asked on after the refusal";
        }
    }
    EXPECT_GT(swept, 0);
    RecordProperty("answers_swept", swept);
}

INSTANTIATE_TEST_SUITE_P(Jobs, BatchSweep, ::testing::ValuesIn(jobs()),
                         [](const ::testing::TestParamInfo<SweepJob>& i) {
                             return i.param.name + "_" + std::to_string(i.param.part);
                         });

}  // namespace
