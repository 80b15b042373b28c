// The questions that some paths through an item ask and others do not, as
// the positioning guide lists them (docs/positioning.md, "Questions that
// come in some paths only").  The test runs dorvak on the positioning
// example's files along each path, in three runs (3 degrees of freedom
// from a fresh SYSTEM READ, 3 after PRINT/DRAW/STORE SYSTEM, 6), takes
// from the listing every question the run asked with the answer it took,
// and writes the questions of each path as the guide holds them; the block
// between the guide's two marks must be that, byte for byte.
//
// The questions are read from the listing in the forms the dialogue writes
// them (a yes/no question with its "(Y)" or "(N)", a parameter with its
// offered value in brackets or several values on one line, on one line or
// on two for a long prompt, a text with its "Old" and "New" lines, a
// menu's "Select option"); an answer that is a comment or an @-command is
// not one (the question is asked again).  Every answer line of a run must
// have been taken by one question, and every path's questions must have
// taken its own answers, which checks the reading of the listing.
//
// To write the guide's block afresh from the program (after a question
// was meant to change):
//   DORVAK_GUIDE_QUESTIONS_WRITE=1 ./app_tests --gtest_filter='GuideQuestions*'
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "guide_block.hpp"
#include "run_fixture.hpp"

namespace {

using namespace apptest;
using testsupport::lines_of;

const fs::path kExamples = DORVAK_EXAMPLES_DIR;
const fs::path kGuide = kExamples / ".." / "docs" / "positioning.md";
const std::string kBegin =
    "<!-- The question lists below are made from runs by tests/app/test_guide_questions.cpp;"
    " DORVAK_GUIDE_QUESTIONS_WRITE=1 writes them afresh. -->\n";
const std::string kEnd = "<!-- End of the question lists made from runs. -->\n";

struct Question {
    std::string prompt, answer;
};

std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Every question of LISTING in the order asked, with the answer it took.
std::vector<Question> questions(const std::string& listing) {
    static const std::regex yes_no(R"(^ (\S.{63}) :(?: (.*))?$)");
    static const std::regex default_mark(R"(\((Y|N)\) *$)");
    static const std::regex value(R"(^ (\S.{35}) \( (.*) \) :(?: (.*))?$)");
    static const std::regex value_below(R"(^ {37} \( (.*) \) :(?: (.*))?$)");
    static const std::regex values(R"(^ (\S.{35}) :(?: (.*))?$)");
    static const std::regex values_below(R"(^ {38}:(?: (.*))?$)");
    static const std::regex menu_title(R"(^ I->  (.*?) *$)");
    static const std::regex menu_answer(R"(^ I->  Select option(?: \( *[0-9]+ \))? :(?: (.*))?$)");
    static const std::regex text_rule(R"(^ {9}-+$)");
    static const std::regex text_answer(R"(^ New.. :(?: (.*))?$)");
    std::vector<Question> q;
    std::string menu, text, previous;
    for (const std::string& l : lines_of(listing)) {
        std::smatch m;
        if (std::regex_match(l, m, menu_answer)) {
            q.push_back({"menu " + menu, m[1]});
        } else if (std::regex_match(l, m, menu_title)) {
            menu = m[1];
        } else if (std::regex_match(l, text_rule) && previous.size() > 1 && previous[1] != ' ') {
            text = trimmed(previous);
        } else if (!text.empty() && std::regex_match(l, m, text_answer)) {
            q.push_back({text, m[1]});
        } else if (std::regex_match(l, m, yes_no) && std::regex_search(m[1].str(), default_mark)) {
            q.push_back({trimmed(m[1]), m[2]});
        } else if (std::regex_match(l, m, value)) {
            q.push_back({trimmed(m[1]), m[3]});
        } else if (std::regex_match(l, m, value_below)) {
            q.push_back({trimmed(previous), m[2]});
        } else if (std::regex_match(l, m, values)) {
            q.push_back({trimmed(m[1]), m[2]});
        } else if (std::regex_match(l, m, values_below)) {
            q.push_back({trimmed(previous), m[1]});
        }
        previous = l;
    }
    std::erase_if(q, [](const Question& x) { return x.answer.starts_with("@") || x.answer.starts_with("'"); });
    return q;
}

// The answers of ANSWERS that questions take: every line but the @-commands.
std::vector<std::string> answer_lines(const std::string& answers) {
    std::vector<std::string> a;
    for (const std::string& l : lines_of(answers))
        if (!l.starts_with("@")) a.push_back(l);
    return a;
}

// The start of every run: the positioning example's system file and vessel
// data read, its wind, current and sea defined.
std::string start(int dof) {
    return "@BATCH ON\nN\n" + std::to_string(dof) +
           "\nREPORT.DAT\nN\nQuestions of each path\n\n"
           "READ SYSTEM\nMOORING SYSTEM\nSYSTEM.DAT\nTHRUSTER DATA\n/\nAUTOMATIC THRUSTER ASSISTANCE DATA\n/\nY\n"
           "MASS\nvessel.out\nCURRENT AND DAMPING COEFFICIENTS\nvessel.kvt\nN\nWIND COEFFICIENTS\nvessel.kvt\n"
           "MOTION TRANSFER FUNCTIONS\nvessel.4\nWAVE-DRIFT COEFFICIENTS\nvessel.9\nReturn\n"
           "DEFINE ENVIRONMENT\n1\nH\n25\n10\n200\n1200\n0.0025\n2\n1.0\n160\n0\n3\nJO\n4\n10\n/\n3.3\n/\n/\n180\n/\n0\nN\n";
}

// A stretch of a run's answers; the questions of a stretch with a title
// are a path of the guide.
struct Stretch {
    const char* title;  // nullptr: the way from one path to the next
    const char* answers;
};

struct PathRun {
    int dof;
    std::vector<Stretch> stretches;
};

// The paths, in three runs.  A title names the item and what decides its
// questions.
std::vector<PathRun> path_runs() {
    const char* const to_mooring = "MOORING SYSTEM COMPUTATION\nN\n";
    return {
        {3,
         {{"SINGLE LINE COMPUTATION chosen straight after SYSTEM READ (its tables made now)",
           "SINGLE LINE COMPUTATION\n/\n/\nCHARACTERISTICS\n3\nY\nN\nN\nN\n"},
          {nullptr, "SYSTEM\n"},
          {"MOORING SYSTEM COMPUTATION entered from the SYSTEM menu", "MOORING SYSTEM COMPUTATION\nN\n"},
          {"EQUILIBRIUM POSITION, the vessel not moved", "EQUILIBRIUM POSITION\nN\nY\n"},
          {"EQUILIBRIUM POSITION, the vessel moved to it", "EQUILIBRIUM POSITION\nY\nN\nN\n"},
          {"TRANSIENT MOTION, the vessel back where the transient started",
           "TRANSIENT MOTION\n2\n20\nReturn\nN\n"},
          {"TRANSIENT MOTION, the vessel kept at the transient's end", "TRANSIENT MOTION\n2\n20\nReturn\nY\nN\n"},
          {"MAXIMUM LINE TENSIONS, WF + LF motion, QUASI-STATIC",
           "MAXIMUM LINE TENSIONS\nALL LINES\nWF + LF MOTION\nQUASI-STATIC\nN\nN\nN\nN\nN\n"},
          {"MAXIMUM LINE TENSIONS, WF + LF motion, SIMPLIFIED DYNAMIC MODEL",
           "MAXIMUM LINE TENSIONS\nALL LINES\nWF + LF MOTION\nSIMPLIFIED DYNAMIC MODEL\nN\nN\nN\nN\nN\nN\n"},
          {"MAXIMUM LINE TENSIONS, line 3 alone, WF motion, ELEMENT METHOD",
           "MAXIMUM LINE TENSIONS\nSPECIFY LINES\n3\nE\nWF MOTION\nELEMENT METHOD\nN\nN\nN\nN\nN\nN\n"},
          {"MAXIMUM LINE TENSIONS, LF motion", "MAXIMUM LINE TENSIONS\nALL LINES\nLF MOTION\nN\nN\nN\nN\nN\n"},
          {"MINIMUM LINE TENSIONS, WF + LF motion, QUASI-STATIC",
           "MINIMUM LINE TENSIONS\nALL LINES\nWF + LF MOTION\nQUASI-STATIC\nN\nN\nN\nN\n"},
          {"MOVE VESSEL, 3 degrees of freedom", "MOVE VESSEL\n-5\n-3\n2\nN\nY\nN\n"}}},
        {3,
         {{nullptr, "PRINT/DRAW/STORE SYSTEM\n"},
          {"LINE CHARACTERISTICS PRINTOUT", "LINE CHARACTERISTICS PRINTOUT\nN\n"},
          {nullptr, "Return\n"},
          {"SINGLE LINE COMPUTATION chosen after PRINT/DRAW/STORE SYSTEM (its tables made there)",
           "SINGLE LINE COMPUTATION\nCHARACTERISTICS\n3\nY\nN\nN\nN\n"},
          {nullptr, "SYSTEM\nMODIFY SYSTEM\n"},
          {"FIXED FORCE (MODIFY SYSTEM), 3 degrees of freedom", "FIXED FORCE\n-1500\n800\n0\n0\n20000\n"},
          {nullptr, "Return\nVESSEL RESPONSE COMPUTATION\nVESSEL MOTION\n"},
          {"VESSEL MOTION, LF motion at a point, 3 degrees of freedom",
           "LF MOTION\nPOINT (3 coordinates)\n50\n10\nN\nN\nN\n"},
          {nullptr, "Return\n"}}},
        {6,
         {{nullptr, to_mooring},
          {"MOVE VESSEL, 6 degrees of freedom", "MOVE VESSEL\n-5\n-3\n0\n0\n0\n2\nY\nN\n"},
          {nullptr, "SYSTEM\nMODIFY SYSTEM\n"},
          {"FIXED FORCE (MODIFY SYSTEM), 6 degrees of freedom",
           "FIXED FORCE\n-1500\n800\n0\n0\n0\n0\n0\n0\n20000\n"},
          {nullptr, "Return\nVESSEL RESPONSE COMPUTATION\nVESSEL MOTION\n"},
          {"VESSEL MOTION, LF motion at a point, 6 degrees of freedom",
           "LF MOTION\nPOINT (3 coordinates)\n50\n10\n5\nN\nN\nN\n"},
          {nullptr, "Return\n"}}},
    };
}

// The order in which the guide lists the paths.
const std::vector<std::string>& guide_order() {
    static const std::vector<std::string> order = {
        "MOORING SYSTEM COMPUTATION entered from the SYSTEM menu",
        "EQUILIBRIUM POSITION, the vessel not moved",
        "EQUILIBRIUM POSITION, the vessel moved to it",
        "TRANSIENT MOTION, the vessel back where the transient started",
        "TRANSIENT MOTION, the vessel kept at the transient's end",
        "MAXIMUM LINE TENSIONS, WF + LF motion, QUASI-STATIC",
        "MAXIMUM LINE TENSIONS, WF + LF motion, SIMPLIFIED DYNAMIC MODEL",
        "MAXIMUM LINE TENSIONS, line 3 alone, WF motion, ELEMENT METHOD",
        "MAXIMUM LINE TENSIONS, LF motion",
        "MINIMUM LINE TENSIONS, WF + LF motion, QUASI-STATIC",
        "SINGLE LINE COMPUTATION chosen straight after SYSTEM READ (its tables made now)",
        "SINGLE LINE COMPUTATION chosen after PRINT/DRAW/STORE SYSTEM (its tables made there)",
        "LINE CHARACTERISTICS PRINTOUT",
        "MOVE VESSEL, 3 degrees of freedom",
        "MOVE VESSEL, 6 degrees of freedom",
        "FIXED FORCE (MODIFY SYSTEM), 3 degrees of freedom",
        "FIXED FORCE (MODIFY SYSTEM), 6 degrees of freedom",
        "VESSEL MOTION, LF motion at a point, 3 degrees of freedom",
        "VESSEL MOTION, LF motion at a point, 6 degrees of freedom",
    };
    return order;
}

// The guide's block: per path its title, then its questions with the
// answers taken, the answers in one column.
std::string guide_block(const std::map<std::string, std::vector<Question>>& paths) {
    std::string s = kBegin;
    for (const std::string& title : guide_order()) {
        const auto at = paths.find(title);
        if (at == paths.end()) continue;
        std::size_t w = 0;
        for (const Question& q : at->second) w = std::max(w, q.prompt.size());
        s += "\n" + title + ":\n\n```\n";
        for (const Question& q : at->second)
            s += q.prompt + std::string(w - q.prompt.size(), ' ') + " : " + q.answer + "\n";
        s += "```\n";
    }
    return s + "\n" + kEnd;
}

class GuideQuestions : public WholeRun {};

TEST_F(GuideQuestions, TheGuideListsTheQuestionsOfEachPathAsTheProgramAsksThem) {
    for (const char* f : {"vessel.out", "vessel.4", "vessel.9", "vessel.kvt"})
        fs::copy_file(kExamples / f, dir_ / f);
    fs::copy_file(kExamples / "positioning" / "SYSTEM.DAT", dir_ / "SYSTEM.DAT");

    std::map<std::string, std::vector<Question>> paths;
    for (const PathRun& pr : path_runs()) {
        std::string answers = start(pr.dof);
        std::vector<std::pair<const char*, std::size_t>> starts;
        for (const Stretch& s : pr.stretches) {
            starts.emplace_back(s.title, answer_lines(answers).size());
            answers += s.answers;
        }
        answers += "Terminate\n";
        SCOPED_TRACE(answers);
        input(answers);
        const Outcome r = run("-L", 300);
        ASSERT_EQ(r.code, 0) << r.listing.substr(r.listing.size() > 3000 ? r.listing.size() - 3000 : 0);
        const std::vector<Question> asked = questions(r.listing);
        const std::vector<std::string> given = answer_lines(answers);
        // Every answer was taken by one question, in order.
        ASSERT_EQ(asked.size(), given.size()) << r.listing;
        for (std::size_t k = 0; k < given.size(); ++k) ASSERT_EQ(asked[k].answer, given[k]) << asked[k].prompt;
        for (std::size_t k = 0; k < pr.stretches.size(); ++k) {
            if (pr.stretches[k].title == nullptr) continue;
            const std::size_t b = starts[k].second;
            const std::size_t e = k + 1 < starts.size() ? starts[k + 1].second : given.size() - 1;
            ASSERT_TRUE(paths.emplace(pr.stretches[k].title, std::vector<Question>(asked.begin() + static_cast<long>(b),
                                                                                   asked.begin() + static_cast<long>(e)))
                            .second)
                << pr.stretches[k].title;
        }
    }
    ASSERT_EQ(paths.size(), guide_order().size());

    // What the guide says of the paths in its words, seen in the lists.
    auto prompts = [&](const std::string& title) {
        std::vector<std::string> p;
        for (const Question& q : paths.at(title)) p.push_back(q.prompt);
        return p;
    };
    auto asks = [&](const std::string& title, const std::string& prompt) {
        const auto p = prompts(title);
        return std::find(p.begin(), p.end(), prompt) != p.end();
    };
    EXPECT_TRUE(asks("SINGLE LINE COMPUTATION chosen straight after SYSTEM READ (its tables made now)",
                     "Min. Tension ( kN )"));
    EXPECT_FALSE(asks("SINGLE LINE COMPUTATION chosen after PRINT/DRAW/STORE SYSTEM (its tables made there)",
                      "Min. Tension ( kN )"));
    EXPECT_TRUE(asks("TRANSIENT MOTION, the vessel kept at the transient's end", "Result to file ? (N)"));
    EXPECT_FALSE(asks("TRANSIENT MOTION, the vessel back where the transient started", "Result to file ? (N)"));
    EXPECT_FALSE(asks("MAXIMUM LINE TENSIONS, WF + LF motion, QUASI-STATIC",
                      "Write mooring tension transfer function to report file? (N)"));
    EXPECT_TRUE(asks("MAXIMUM LINE TENSIONS, WF + LF motion, SIMPLIFIED DYNAMIC MODEL",
                     "Write mooring tension transfer function to report file? (N)"));
    EXPECT_FALSE(asks("MINIMUM LINE TENSIONS, WF + LF motion, QUASI-STATIC", "Show load on anchor ? (N)"));
    EXPECT_FALSE(asks("MOVE VESSEL, 6 degrees of freedom", "Run winches ? (N)"));
    EXPECT_EQ(prompts("FIXED FORCE (MODIFY SYSTEM), 6 degrees of freedom").size(),
              prompts("FIXED FORCE (MODIFY SYSTEM), 3 degrees of freedom").size() + 4);

    compare_or_write(kGuide, kBegin, kEnd, guide_block(paths), "DORVAK_GUIDE_QUESTIONS_WRITE");
}

}  // namespace
