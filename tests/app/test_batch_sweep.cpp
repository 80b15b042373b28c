// The batch sweep: every answer of a batch job replaced in turn by a value
// that fits no question (1e308: no yes/no answer, no menu item, no file that
// exists, beyond every range).  The run must end at that answer: with exit
// code 6 at the start questions and 7 after them, and with the listing's last
// lines naming the question and that answer by its line in DORVAK.INP -- so
// no later answer was read by another question.  The answers that take any
// text (the report file's name, the run identification) are the exception:
// there 1e308 is a fitting answer and the run ends as the job does.
//
// The jobs are the example batch job and the example spar's three jobs, each
// with @BATCH ON as its first line.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "run_fixture.hpp"

namespace {

using namespace apptest;
using testsupport::lines_of;

struct SweepJob {
    std::string name;                     // the job, for the test's name
    std::string folder;                   // under examples/
    std::string answers;                  // its answer file there
    std::vector<std::string> data;        // the data files it reads
    std::set<std::string> texts;          // answers that take any text
    int part = 0, parts = 1;              // the share of its answers this test sweeps
};

std::ostream& operator<<(std::ostream& os, const SweepJob& j) { return os << j.name << "_" << j.part; }

const std::vector<std::string> kExampleData = {"INFILE.DAT", "vessel.out", "vessel.4", "vessel.9", "vessel.kvt"};
const std::vector<std::string> kSparData = {"SPAR.DAT", "spar.4", "spar.out"};

std::vector<SweepJob> jobs() {
    std::vector<SweepJob> v;
    const std::set<std::string> example_texts = {"REPORT.DAT", "Example batch job of DORVAK",
                                                 "Line interface, answers from DORVAK.INP"};
    for (int part = 0; part < 4; ++part)
        v.push_back({"example", "", "DORVAK.INP", kExampleData, example_texts, part, 4});
    for (const char* job : {"restoring", "equilibrium", "tensions"}) {
        const std::string id = job;
        std::set<std::string> texts = {"REPORT.DAT"};
        // the two lines of the run identification
        const std::string all = testsupport::read_file(fs::path(DORVAK_EXAMPLES_DIR) / "spar" / (id + ".INP"));
        const auto l = lines_of(all);
        for (std::size_t k = 0; k + 2 < l.size(); ++k)
            if (l[k].rfind("N ", 0) == 0 && l[k].find("Append data") != std::string::npos) {
                texts.insert(l[k + 1]);
                texts.insert(l[k + 2]);
                break;
            }
        v.push_back({id, "spar", id + ".INP", kSparData, texts, 0, 1});
    }
    return v;
}

/// True for a line of an answer file that is an answer: not a comment line
/// and not a command to the dialogue.
bool is_answer(const std::string& line) {
    const auto p = line.find_first_not_of(' ');
    if (p == std::string::npos) return true;  // an empty line takes the default
    return line[p] != '\'' && line[p] != '@';
}

class BatchSweep : public WholeRun, public ::testing::WithParamInterface<SweepJob> {};

TEST_P(BatchSweep, EveryAnswerThatDoesNotFitEndsTheRunThere) {
    const SweepJob& job = GetParam();
    const fs::path from = fs::path(DORVAK_EXAMPLES_DIR) / job.folder;
    std::vector<std::string> lines = lines_of(testsupport::read_file(from / job.answers));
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

    const auto answer = [&](std::size_t k) { return lines[k]; };
    int swept = 0, answers = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (!is_answer(lines[k])) continue;
        if (answers++ % job.parts != job.part) continue;
        const std::string was = answer(k);
        std::vector<std::string> changed = lines;
        changed[k] = "1e308";
        std::string text;
        for (const auto& l : changed) text += l + "\n";
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
        for (const auto& f : job.data) fs::copy_file(from / f, dir_ / f);
        input(text);
        const Outcome r = run("-L", 300);
        const std::string where = "line " + std::to_string(k + 1) + " (\"" + was + "\")";
        ++swept;
        if (job.texts.count(was)) {
            // A text: 1e308 fits.
            EXPECT_EQ(r.code, 0) << where << "\n" << r.err;
            continue;
        }
        const int code = k + 1 <= report_line ? 6 : 7;
        EXPECT_EQ(r.code, code) << where << "\n" << r.err << r.listing.substr(r.listing.size() > 1500 ? r.listing.size() - 1500 : 0);
        const std::string mark = "***   Answer (line " + std::to_string(k + 1) + " of DORVAK.INP): 1e308\n";
        const auto at = r.listing.rfind(mark);
        EXPECT_NE(at, std::string::npos) << where << " is not named as the answer the run ended at:\n"
                                         << r.listing.substr(r.listing.size() > 1500 ? r.listing.size() - 1500 : 0);
        // Nothing read after it: the failed question is the last one.
        if (at != std::string::npos)
            EXPECT_EQ(r.listing.find(" : ", at), std::string::npos) << where << ": asked on after the refusal";
    }
    EXPECT_GT(swept, 0);
    RecordProperty("answers_swept", swept);
}

INSTANTIATE_TEST_SUITE_P(Jobs, BatchSweep, ::testing::ValuesIn(jobs()),
                         [](const ::testing::TestParamInfo<SweepJob>& i) {
                             return i.param.name + "_" + std::to_string(i.param.part);
                         });

}  // namespace
