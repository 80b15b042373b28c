// The questions of the dialogues that the positioning guide walks through
// (docs/positioning.md): the questions that some paths through an item ask
// and others do not ("Questions that come in some paths only"), and the
// questions of each item the guide takes, down to every item of the
// transient's menus ("The questions of each item").  The test runs dorvak on
// the positioning example's files along each path, in four runs (3 degrees
// of freedom from a fresh SYSTEM READ, 3 after PRINT/DRAW/STORE SYSTEM, 6,
// and 3 through the items), takes from the listing every question the run
// asked with the answer it took (guide_dialogue.hpp), and writes the
// questions of each path as the guide holds them; the blocks between the
// guide's marks must be that, byte for byte.  Every answer line of a run
// must have been taken by one question, and every path's questions must
// have taken its own answers, which checks the reading of the listing.
//
// The guide's lists run as written: a second test takes each list's
// answers from the guide, not from the test, runs them in the same runs,
// and each run must end with exit code 0, every list's questions asked as
// the guide lists them.
//
// To write the guide's blocks afresh from the program (after a question
// was meant to change):
//   DORVAK_GUIDE_QUESTIONS_WRITE=1 ./app_tests --gtest_filter='GuideQuestions*'
//
// The printouts that the guides show of what the thrusters give and of what
// some items print in a way a newcomer may misread (the assistance off, a
// thruster taken out of it, heading priority 0, OPTIMUM LINE TENSIONS
// finding no solution, the transient's heading in 3 and 6 degrees of
// freedom, the heading priority left out of the system input file) are made
// the same way (GuidePrintouts): runs on the example's files, each excerpt
// of the listing between two marks of the guide named after it, and what the
// guide says of each checked in the run.  To write them afresh:
//   DORVAK_GUIDE_PRINTOUTS_WRITE=1 ./app_tests --gtest_filter='GuidePrintouts*'
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "guide_block.hpp"
#include "guide_dialogue.hpp"
#include "run_fixture.hpp"

namespace test_guide_questions {

namespace {

using namespace apptest;
using testsupport::has;
using testsupport::lines_of;

const fs::path kExamples = DORVAK_EXAMPLES_DIR;
const fs::path kGuide = kExamples / ".." / "docs" / "positioning.md";

// The start questions of a run.
std::string start_questions(int dof) {
    return "@BATCH ON\nN\n" + std::to_string(dof) + "\nREPORT.DAT\nN\nQuestions of each path\n\n";
}

// What follows SYSTEM READ > MOORING SYSTEM, THRUSTER DATA and AUTOMATIC
// THRUSTER ASSISTANCE DATA: the example's vessel data read, its wind,
// current and sea defined.
const char* const kVesselAndSea =
    "MASS\nvessel.out\nCURRENT AND DAMPING COEFFICIENTS\nvessel.kvt\nN\nWIND COEFFICIENTS\nvessel.kvt\n"
    "MOTION TRANSFER FUNCTIONS\nvessel.4\nWAVE-DRIFT COEFFICIENTS\nvessel.9\nReturn\n"
    "DEFINE ENVIRONMENT\n1\nH\n25\n10\n200\n1200\n0.0025\n2\n1.0\n160\n0\n3\nJO\n4\n10\n/\n3.3\n/\n/\n180\n/\n0\nN\n";

// SYSTEM READ of the example's system file: the mooring system, the
// thrusters and the assistance.
const char* const kReadSystem =
    "READ SYSTEM\nMOORING SYSTEM\nSYSTEM.DAT\nTHRUSTER DATA\n/\nAUTOMATIC THRUSTER ASSISTANCE DATA\n/\nY\n";

// The start of every run but the one through the items: the positioning
// example's system file and vessel data read, its wind, current and sea
// defined.
std::string start(int dof) { return start_questions(dof) + kReadSystem + kVesselAndSea; }

// A stretch of a run's answers; the questions of a stretch with a title
// are a list of the guide.
struct Stretch {
    const char* title;  // nullptr: the way from one list to the next
    const char* answers;
};

struct PathRun {
    std::string head;  // the answers before the first stretch
    std::vector<Stretch> stretches;
};

// The lists, in four runs.  A title names the item and what decides its
// questions.
std::vector<PathRun> path_runs() {
    const char* const to_mooring = "MOORING SYSTEM COMPUTATION\nN\n";
    return {
        {start(3),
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
        {start(3),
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
        {start(6),
         {{nullptr, to_mooring},
          {"MOVE VESSEL, 6 degrees of freedom", "MOVE VESSEL\n-5\n-3\n0\n0\n0\n2\nY\nN\n"},
          {nullptr, "SYSTEM\nMODIFY SYSTEM\n"},
          {"FIXED FORCE (MODIFY SYSTEM), 6 degrees of freedom",
           "FIXED FORCE\n-1500\n800\n0\n0\n0\n0\n0\n0\n20000\n"},
          {nullptr, "Return\nVESSEL RESPONSE COMPUTATION\nVESSEL MOTION\n"},
          {"VESSEL MOTION, LF motion at a point, 6 degrees of freedom",
           "LF MOTION\nPOINT (3 coordinates)\n50\n10\n5\nN\nN\nN\n"},
          {nullptr, "Return\n"}}},
        // The items the guide walks through, in an order that one run can
        // take: the winches allowed before the optimum tensions, thruster 3
        // made a manual thruster between the two OPTIMUM FORCES.
        {start_questions(3),
         {{"SYSTEM READ > MOORING SYSTEM, THRUSTER DATA and AUTOMATIC THRUSTER ASSISTANCE DATA", kReadSystem},
          {nullptr, kVesselAndSea},
          {nullptr, "PRINT/DRAW/STORE SYSTEM\n"},
          {"PRINT/DRAW/STORE SYSTEM > POSITIONING SYSTEM PRINTOUT", "POSITIONING SYSTEM PRINTOUT\nN\n"},
          {nullptr, "Return\nMODIFY SYSTEM\n"},
          {"MODIFY SYSTEM > ATA SYSTEM ON/OFF", "ATA SYSTEM ON/OFF\nY\n"},
          {nullptr, "LINE DATA\n"},
          {"MODIFY SYSTEM > LINE DATA > BREAK LINE(S)", "BREAK LINE(S)\n2\nE\n"},
          {"MODIFY SYSTEM > LINE DATA > WINCH MAY (NOT) BE RUN, all lines",
           "WINCH MAY (NOT) BE RUN\nA\nY\nY\nY\nY\nY\nY\nY\nY\nY\nY\nY\nY\n"},
          {nullptr, "Return\nAUTOMATIC THRUSTER ASSISTANCE DATA\n"},
          {"MODIFY SYSTEM > AUTOMATIC THRUSTER ASSISTANCE DATA > HEADING PRIORITY", "HEADING PRIORITY\n1\n"},
          {nullptr, "Return\nReturn\nMOORING SYSTEM COMPUTATION\nN\nTRANSIENT MOTION\n2\n20\n"},
          {"TRANSIENT > DATA MODIFICATION, both items",
           "DATA MODIFICATION\nCoordinates of fixed point\n-40 -30 0\nCritical direction\n225\nReturn\n"},
          {"TRANSIENT > TRANSIENT MOTION OF SELECTED POINT, each item",
           "TRANSIENT MOTION OF SELECTED POINT\n0 0 0\nPRINT RESULTS\nN\nPRINT TRANSIENT\nN\n"
           "DRAW MOTION IN NORTH - EAST SYSTEM\nN\nN\nDRAW TIME SERIES OF TRANSIENT MOTION\nN\n/\nN\nReturn\n"},
          {"TRANSIENT > TENSION DURING TRANSIENT, each item",
           "TENSION DURING TRANSIENT\n/\nPRINT TENSION DURING TRANSIENT\nN\nDRAW LINE TENSION\nN\nN\n"
           "MAXIMUM TENSION\nN\nReturn\n"},
          {nullptr, "Return\nN\n"},
          {"OPTIMUM LINE TENSIONS, line 5 kept unchanged", "OPTIMUM LINE TENSIONS\n5\n0\n/\n/\n/\nN\nN\n"},
          {"OPTIMUM FORCES IN POSITIONING SYSTEM, the winch lines without a manual thruster",
           "OPTIMUM FORCES IN POSITIONING SYSTEM\n/\n/\n/\nN\nN\n"},
          {nullptr, "SYSTEM\nMODIFY SYSTEM\nTHRUSTERS\n"},
          {"MODIFY SYSTEM > THRUSTERS > CAPACITY OF THRUSTERS, all thrusters in turn",
           "CAPACITY OF THRUSTERS\n0\n800\n800\n400\n400\n"},
          {"MODIFY SYSTEM > THRUSTERS > ATA THRUSTER", "ATA THRUSTER\n3\nN\n"},
          {"MODIFY SYSTEM > THRUSTERS > FORCE FROM EACH THRUSTER, one thruster", "FORCE FROM EACH THRUSTER\n3\n0\n"},
          {nullptr, "Return\n"},
          {"MODIFY SYSTEM > RESET VESSEL POSITION", "RESET VESSEL POSITION\n0\n0\n0\n0\n"},
          {nullptr, "Return\nMOORING SYSTEM COMPUTATION\nN\n"},
          {"OPTIMUM FORCES IN POSITIONING SYSTEM, the winch lines and a manual thruster",
           "OPTIMUM FORCES IN POSITIONING SYSTEM\nY\nY\n/\n/\n/\n/\nN\nN\nN\n"}}},
    };
}

// A block of lists of the guide: its marks, and the titles of its lists in
// the guide's order.
struct Lists {
    std::string begin, end;
    std::vector<std::string> order;
};

// The questions that some paths ask and others do not.
const Lists& path_lists() {
    static const Lists lists{
        "<!-- The question lists below are made from runs by tests/app/test_guide_questions.cpp;"
        " DORVAK_GUIDE_QUESTIONS_WRITE=1 writes them afresh. -->\n",
        "<!-- End of the question lists made from runs. -->\n",
        {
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
        }};
    return lists;
}

// The questions of each item the guide walks through.
const Lists& item_lists() {
    static const Lists lists{
        "<!-- The item lists below are made from a run by tests/app/test_guide_questions.cpp;"
        " DORVAK_GUIDE_QUESTIONS_WRITE=1 writes them afresh. -->\n",
        "<!-- End of the item lists made from a run. -->\n",
        {
            "SYSTEM READ > MOORING SYSTEM, THRUSTER DATA and AUTOMATIC THRUSTER ASSISTANCE DATA",
            "MODIFY SYSTEM > LINE DATA > BREAK LINE(S)",
            "MODIFY SYSTEM > ATA SYSTEM ON/OFF",
            "MODIFY SYSTEM > THRUSTERS > CAPACITY OF THRUSTERS, all thrusters in turn",
            "MODIFY SYSTEM > THRUSTERS > ATA THRUSTER",
            "MODIFY SYSTEM > THRUSTERS > FORCE FROM EACH THRUSTER, one thruster",
            "PRINT/DRAW/STORE SYSTEM > POSITIONING SYSTEM PRINTOUT",
            "MODIFY SYSTEM > AUTOMATIC THRUSTER ASSISTANCE DATA > HEADING PRIORITY",
            "MODIFY SYSTEM > RESET VESSEL POSITION",
            "TRANSIENT > DATA MODIFICATION, both items",
            "TRANSIENT > TRANSIENT MOTION OF SELECTED POINT, each item",
            "TRANSIENT > TENSION DURING TRANSIENT, each item",
            "MODIFY SYSTEM > LINE DATA > WINCH MAY (NOT) BE RUN, all lines",
            "OPTIMUM LINE TENSIONS, line 5 kept unchanged",
            "OPTIMUM FORCES IN POSITIONING SYSTEM, the winch lines without a manual thruster",
            "OPTIMUM FORCES IN POSITIONING SYSTEM, the winch lines and a manual thruster",
        }};
    return lists;
}

using Made = std::map<std::string, std::vector<Question>>;

// The guide's block of LISTS: per list its title, then its questions with
// the answers taken, the answers in one column.
std::string guide_block(const Lists& lists, const Made& made) {
    std::string s = lists.begin;
    for (const std::string& title : lists.order) {
        const auto at = made.find(title);
        if (at == made.end()) continue;
        std::size_t w = 0;
        for (const Question& q : at->second) w = std::max(w, q.prompt.size());
        s += "\n" + title + ":\n\n```\n";
        for (const Question& q : at->second)
            s += q.prompt + std::string(w - q.prompt.size(), ' ') + " : " + q.answer + "\n";
        s += "```\n";
    }
    return s + "\n" + lists.end;
}

// The lists of the guide's block of LISTS as written: title, questions and
// answers, read back as guide_block writes them.
Made written_lists(const Lists& lists) {
    const std::string text = read_file(kGuide);
    Made made;
    const std::size_t b = text.find(lists.begin), e = text.find(lists.end);
    EXPECT_NE(b, std::string::npos) << "the guide lacks the mark: " << lists.begin;
    EXPECT_NE(e, std::string::npos) << "the guide lacks the mark: " << lists.end;
    if (b == std::string::npos || e == std::string::npos || e < b) return made;
    const std::vector<std::string> l = lines_of(text.substr(b, e - b));
    for (std::size_t k = 0; k + 3 < l.size(); ++k) {
        if (!l[k].ends_with(":") || !l[k + 1].empty() || l[k + 2] != "```") continue;
        std::vector<std::string> rows;
        std::size_t r = k + 3;
        for (; r < l.size() && l[r] != "```"; ++r) rows.push_back(l[r]);
        // The answers' column: where every row has its " : ".
        std::size_t column = std::string::npos;
        for (std::size_t c = rows.empty() ? std::string::npos : rows[0].find(" : "); c != std::string::npos;
             c = rows[0].find(" : ", c + 1))
            if (std::all_of(rows.begin(), rows.end(), [&](const std::string& x) { return x.compare(c, 3, " : ") == 0; })) {
                column = c;
                break;
            }
        const std::string title = l[k].substr(0, l[k].size() - 1);
        EXPECT_NE(column, std::string::npos) << "the guide's list has no column of answers: " << title;
        if (column == std::string::npos) continue;
        std::vector<Question>& q = made[title];
        for (const std::string& x : rows) {
            std::string prompt = x.substr(0, column);
            prompt.erase(prompt.find_last_not_of(' ') + 1);
            q.push_back({prompt, x.substr(column + 3)});
        }
        k = r;
    }
    return made;
}

// A run in a folder with the positioning example's system file and the
// example's vessel files.
class PositioningFolder : public WholeRun {
protected:
    void SetUp() override {
        WholeRun::SetUp();
        for (const char* f : {"vessel.out", "vessel.4", "vessel.9", "vessel.kvt"})
            fs::copy_file(kExamples / f, dir_ / f);
        fs::copy_file(kExamples / "positioning" / "SYSTEM.DAT", dir_ / "SYSTEM.DAT");
    }
};

class GuideQuestions : public PositioningFolder {
protected:

    // Runs every path run, each titled stretch with the answers ANSWERS
    // gives it (its own answers, or the guide's): each run ends with exit
    // code 0, every answer taken by one question in order.  The questions of
    // each titled stretch, by title.
    Made run_paths(const std::function<std::string(const Stretch&)>& answers_of) {
        Made made;
        for (const PathRun& pr : path_runs()) {
            std::string answers = pr.head;
            std::vector<std::size_t> starts;
            for (const Stretch& s : pr.stretches) {
                starts.push_back(answer_lines(answers).size());
                answers += s.title == nullptr ? std::string(s.answers) : answers_of(s);
            }
            answers += "Terminate\n";
            SCOPED_TRACE(answers);
            input(answers);
            const Outcome r = run("-L", 300);
            EXPECT_EQ(r.code, 0) << r.listing.substr(r.listing.size() > 3000 ? r.listing.size() - 3000 : 0);
            const std::vector<Question> asked = questions(r.listing);
            const std::vector<std::string> given = answer_lines(answers);
            // Every answer was taken by one question, in order.
            EXPECT_EQ(asked.size(), given.size()) << r.listing;
            if (asked.size() != given.size()) continue;
            for (std::size_t k = 0; k < given.size(); ++k) EXPECT_EQ(asked[k].answer, given[k]) << asked[k].prompt;
            for (std::size_t k = 0; k < pr.stretches.size(); ++k) {
                if (pr.stretches[k].title == nullptr) continue;
                const std::size_t b = starts[k];
                const std::size_t e = k + 1 < starts.size() ? starts[k + 1] : given.size() - 1;
                EXPECT_TRUE(made.emplace(pr.stretches[k].title,
                                         std::vector<Question>(asked.begin() + static_cast<long>(b),
                                                               asked.begin() + static_cast<long>(e)))
                                .second)
                    << pr.stretches[k].title;
            }
        }
        return made;
    }
};

TEST_F(GuideQuestions, TheGuideListsTheQuestionsOfEachPathAsTheProgramAsksThem) {
    const Made paths = run_paths([](const Stretch& s) { return std::string(s.answers); });
    ASSERT_EQ(paths.size(), path_lists().order.size() + item_lists().order.size());

    // What the guide says of the paths and items in its words, seen in the lists.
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
    // The transient's printouts each ask "Results to file ?" after them, the
    // maximum tension among them; DRAW TIME SERIES asks the device after N.
    {
        const std::vector<Question>& t = paths.at("TRANSIENT > TENSION DURING TRANSIENT, each item");
        std::vector<std::string> after_max;
        for (std::size_t k = 0; k + 1 < t.size(); ++k)
            if (t[k].prompt == "menu TRANSIENT. TENSION PRESENTATION" && t[k].answer == "MAXIMUM TENSION")
                after_max.push_back(t[k + 1].prompt);
        EXPECT_EQ(after_max, std::vector<std::string>{"Results to file ? (N)"});
        EXPECT_EQ(std::count_if(t.begin(), t.end(), [](const Question& q) { return q.prompt == "Results to file ? (N)"; }),
                  2);
    }
    EXPECT_EQ(prompts("TRANSIENT > TRANSIENT MOTION OF SELECTED POINT, each item"),
              (std::vector<std::string>{"menu TRANSIENT", "Specify point (3 coordinates)",
                                        "menu TRANSIENT. MOTION PRESENTATION", "Results to file ? (N)",
                                        "menu TRANSIENT. MOTION PRESENTATION", "Results to file ? (N)",
                                        "menu TRANSIENT. MOTION PRESENTATION", "Plot on screen ? (Y)",
                                        "Plot to file ? (N)", "menu TRANSIENT. MOTION PRESENTATION",
                                        "Plot on screen ? (Y)", "Plotting device (Negative value gives rotated plot)",
                                        "Plot to file ? (N)", "menu TRANSIENT. MOTION PRESENTATION"}));
    // OPTIMUM LINE TENSIONS asks "Line number" again after a line kept.
    const std::vector<std::string> optimum = prompts("OPTIMUM LINE TENSIONS, line 5 kept unchanged");
    EXPECT_EQ(std::count(optimum.begin(), optimum.end(), "Line number"), 2);

    compare_or_write(kGuide, path_lists().begin, path_lists().end, guide_block(path_lists(), paths),
                     "DORVAK_GUIDE_QUESTIONS_WRITE");
    compare_or_write(kGuide, item_lists().begin, item_lists().end, guide_block(item_lists(), paths),
                     "DORVAK_GUIDE_QUESTIONS_WRITE");
}

// The guide's lists as written: each list's answers taken from the guide,
// run in the runs of the lists; every run ends with exit code 0, and asks
// each list's questions as the guide lists them, each taking the answer the
// guide gives it.
TEST_F(GuideQuestions, TheGuidesListsRunAsWritten) {
    Made written = written_lists(path_lists());
    written.merge(written_lists(item_lists()));
    ASSERT_EQ(written.size(), path_lists().order.size() + item_lists().order.size());
    const Made asked = run_paths([&](const Stretch& s) {
        std::string a;
        const auto at = written.find(s.title);
        EXPECT_NE(at, written.end()) << "the guide lacks the list: " << s.title;
        if (at != written.end())
            for (const Question& q : at->second) a += q.answer + "\n";
        return a;
    });
    ASSERT_EQ(asked.size(), written.size());
    for (const auto& [title, list] : written) {
        SCOPED_TRACE(title);
        ASSERT_TRUE(asked.contains(title));
        const std::vector<Question>& a = asked.at(title);
        ASSERT_EQ(a.size(), list.size());
        for (std::size_t k = 0; k < list.size(); ++k) {
            EXPECT_EQ(a[k].prompt, list[k].prompt);
            EXPECT_EQ(a[k].answer, list[k].answer);
        }
    }
}

// The printouts.

const fs::path kSystemGuide = kExamples / ".." / "docs" / "system-file.md";

std::string printout_begin(const std::string& name) {
    return "<!-- Made from a run by tests/app/test_guide_questions.cpp (DORVAK_GUIDE_PRINTOUTS_WRITE=1 writes it "
           "afresh): " +
           name + " -->\n";
}
std::string printout_end(const std::string& name) { return "<!-- End of " + name + ". -->\n"; }

// The guide's excerpt NAME is the lines TEXT in one fenced block.
void guide_excerpt(const fs::path& guide, const std::string& name, const std::string& text) {
    SCOPED_TRACE(name);
    compare_or_write(guide, printout_begin(name), printout_end(name),
                     printout_begin(name) + "```\n" + text + "```\n" + printout_end(name),
                     "DORVAK_GUIDE_PRINTOUTS_WRITE");
}

// A listing as lines without trailing blanks.
struct Listing {
    std::vector<std::string> l;
    explicit Listing(const std::string& text) {
        for (const std::string& x : lines_of(text)) {
            const auto e = x.find_last_not_of(' ');
            l.push_back(e == std::string::npos ? std::string() : x.substr(0, e + 1));
        }
    }
    // The N-th (from 1) line that starts with PREFIX; l.size() if none.
    std::size_t nth(const std::string& prefix, int n) const {
        int seen = 0;
        for (std::size_t k = 0; k < l.size(); ++k)
            if (l[k].starts_with(prefix) && ++seen == n) return k;
        ADD_FAILURE() << "no line " << n << " starting with \"" << prefix << "\" (" << seen << " found)";
        return l.size();
    }
    // Lines B to E (E excluded), each with its newline.
    std::string text(std::size_t b, std::size_t e) const {
        std::string t;
        for (std::size_t k = b; k < std::min(e, l.size()); ++k) t += l[k] + "\n";
        return t;
    }
    // The POSITIONING SYSTEM PRINTOUT's thruster table that starts at line B: its heading and its rows.
    std::string thruster_table(std::size_t b) const {
        static const std::regex row(R"(^ +[0-9]+ +[yn] +(AZIMUTH|FIXED) .*)");
        std::size_t e = b + 3;
        while (e < l.size() && std::regex_match(l[e], row)) ++e;
        return text(b, e);
    }
};

// The numbers of LINE.
std::vector<double> numbers_of(const std::string& line) {
    static const std::regex number(R"(-?[0-9]+\.[0-9]*(E[-+][0-9]+)?)");
    std::vector<double> v;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), number); it != std::sregex_iterator(); ++it)
        v.push_back(std::stod(it->str()));
    return v;
}

class GuidePrintouts : public PositioningFolder {
protected:
    Outcome answered(const std::string& answers, int code = 0) {
        input(answers);
        Outcome r = run("-L", 300);
        EXPECT_EQ(r.code, code) << r.listing.substr(r.listing.size() > 3000 ? r.listing.size() - 3000 : 0);
        return r;
    }
};

// The assistance switched off after an equilibrium with it, a thruster
// taken out of it while it is off, and a transient: the same answers in 3
// and 6 degrees of freedom.
const char* const kAssistanceOff =
    "MOORING SYSTEM COMPUTATION\nN\nEQUILIBRIUM POSITION\nY\nN\nN\nSYSTEM\n"
    "MODIFY SYSTEM\nATA SYSTEM ON/OFF\nN\nReturn\n"
    "MOORING SYSTEM COMPUTATION\nN\nEQUILIBRIUM POSITION\nY\nN\nN\nSYSTEM\n"
    "PRINT/DRAW/STORE SYSTEM\nPOSITIONING SYSTEM PRINTOUT\nN\nReturn\n"
    "MODIFY SYSTEM\nTHRUSTERS\nATA THRUSTER\n3\nN\nReturn\nReturn\n"
    "MOORING SYSTEM COMPUTATION\nN\nSYSTEM\n"
    "PRINT/DRAW/STORE SYSTEM\nPOSITIONING SYSTEM PRINTOUT\nN\nReturn\n"
    "MOORING SYSTEM COMPUTATION\nN\nTRANSIENT MOTION\n2\n10\nTRANSIENT MOTION OF SELECTED POINT\n0 0 0\n"
    "PRINT TRANSIENT\nN\nReturn\nReturn\nN\nTerminate\n";

TEST_F(GuidePrintouts, TheGuidesShowWhatTheProgramPrints) {
    const fs::path guide = kGuide;
    const std::string thrusters_row = "           Thrusters ";
    const std::string table_head = "  Thruster  ATA  Type";

    // The assistance off, then thruster 3 taken out of it (3 degrees of freedom).
    const Outcome three = answered(start(3) + kAssistanceOff);
    const Listing a(three.listing);
    {
        SCOPED_TRACE("the assistance off");
        // Static external forces: the start, at the equilibrium with the
        // assistance, on entry with it off, at the equilibrium without it,
        // with thruster 3 taken out, before the transient.
        const std::size_t on = a.nth(thrusters_row, 2), off = a.nth(thrusters_row, 4);
        const std::size_t table = a.nth(table_head, 1);
        ASSERT_LT(table, a.l.size());
        EXPECT_LT(a.nth("     ATA system has been defined. System is OFF", 1), table);
        guide_excerpt(guide, "the thrusters' force with the assistance off", a.text(off, off + 1));
        guide_excerpt(guide, "the printout with the assistance off", a.thruster_table(table));
        // The forces the equilibrium without the assistance used: none.
        EXPECT_EQ(numbers_of(a.l[off]), (std::vector<double>{0.0, 0.0, 0.0}));
        // The table: the thrusts of the last evaluation with the assistance
        // on, whose sum is the force of the equilibrium with it.
        std::array<double, 3> sum{};
        const Listing t(a.thruster_table(table));
        for (std::size_t k = 3; k < t.l.size(); ++k) {
            const auto v = numbers_of(t.l[k]);  // x, y, force, direction, moment, capacity
            ASSERT_EQ(v.size(), 6u) << t.l[k];
            sum[0] += v[2] * std::cos(v[3] * 3.14159265358979 / 180.0);
            sum[1] += v[2] * std::sin(v[3] * 3.14159265358979 / 180.0);
            sum[2] += v[4];
        }
        const auto given = numbers_of(a.l[on]);
        ASSERT_EQ(given.size(), 3u);
        EXPECT_NEAR(sum[0], given[0], 1.0);
        EXPECT_NEAR(sum[1], given[1], 1.0);
        EXPECT_NEAR(sum[2], given[2], 0.5);
        EXPECT_GT(std::hypot(sum[0], sum[1]), 100.0);
    }
    {
        SCOPED_TRACE("a thruster taken out while the assistance is off");
        const std::size_t out = a.nth(thrusters_row, 5);
        const std::size_t before = a.nth(table_head, 1), after = a.nth(table_head, 2);
        ASSERT_LT(after, a.l.size());
        guide_excerpt(guide, "the thrusters' force with thruster 3 taken out", a.text(out, out + 1));
        guide_excerpt(guide, "the printout with thruster 3 taken out", a.thruster_table(after));
        // Thruster 3 keeps the thrust of the last evaluation with the
        // assistance on, and it alone pushes the vessel now.
        const auto was = numbers_of(a.l[before + 5]), is = numbers_of(a.l[after + 5]);
        EXPECT_TRUE(a.l[after + 5].starts_with("        3   n  FIXED")) << a.l[after + 5];
        EXPECT_EQ(was, is);
        const auto f = numbers_of(a.l[out]);
        ASSERT_EQ(f.size(), 3u);
        EXPECT_NEAR(f[0], 0.0, 0.05);
        EXPECT_NEAR(f[1], is[2], 0.05);
        EXPECT_NEAR(f[2], is[4], 0.05);
    }

    // The same in 6 degrees of freedom: the transient's heading column.
    const Outcome six = answered(start(6) + kAssistanceOff);
    const Listing s6(six.listing);
    {
        SCOPED_TRACE("the transient's heading");
        const std::size_t h3 = a.nth("    Time    X1G(m)", 1), h6 = s6.nth("  Time    X1G(m)", 1);
        guide_excerpt(guide, "the transient in 3 degrees of freedom", a.text(h3, h3 + 4));
        guide_excerpt(guide, "the transient in 6 degrees of freedom", s6.text(h6, h6 + 4));
        // Five significant digits in 3 degrees of freedom, four in 6: a
        // heading above 100 degrees to 0.01 and to 0.1.
        static const std::regex to_hundredths(R"(.* [0-9]{3}\.[0-9]{2}$)"), to_tenths(R"(.* [0-9]{3}\.[0-9]$)");
        for (std::size_t k = 1; k < 4; ++k) {
            EXPECT_TRUE(std::regex_match(a.l[h3 + k], to_hundredths)) << a.l[h3 + k];
            EXPECT_TRUE(std::regex_match(s6.l[h6 + k], to_tenths)) << s6.l[h6 + k];
        }
    }

    // Heading priority 0 and 1 with unequal azimuth thrusters, 12 m west of
    // the reference position, turned 1 degree.
    const Outcome prio = answered(
        start(3) +
        "MODIFY SYSTEM\nAUTOMATIC THRUSTER ASSISTANCE DATA\nHEADING PRIORITY\n0\nReturn\n"
        "THRUSTERS\nCAPACITY OF THRUSTERS\n0\n300\n150\n100\n100\nReturn\n"
        "RESET VESSEL POSITION\n0.5\n-12\n0\n1\nReturn\nMOORING SYSTEM COMPUTATION\nN\nSYSTEM\n"
        "MODIFY SYSTEM\nAUTOMATIC THRUSTER ASSISTANCE DATA\nHEADING PRIORITY\n1\nReturn\nReturn\n"
        "MOORING SYSTEM COMPUTATION\nN\nTerminate\n");
    const Listing p(prio.listing);
    {
        SCOPED_TRACE("heading priority 0");
        const std::size_t zero = p.nth(thrusters_row, 1), one = p.nth(thrusters_row, 2);
        guide_excerpt(guide, "the thrusters' force with heading priority 0", p.text(zero, zero + 1));
        guide_excerpt(guide, "the thrusters' force with heading priority 1", p.text(one, one + 1));
        // What the controller asks: 100 kN/m, 100 kN/m and 200000 kNm/rad
        // (SYSTEM.DAT) times the error, the position turned into vessel axes.
        const double h = 3.14159265358979 / 180.0, ex = -0.5, ey = 12.0;
        const std::array<double, 3> asked{100.0 * (ex * std::cos(h) + ey * std::sin(h)),
                                          100.0 * (ey * std::cos(h) - ex * std::sin(h)), 200000.0 * -h};
        const auto g0 = numbers_of(p.l[zero]), g1 = numbers_of(p.l[one]);
        ASSERT_EQ(g0.size(), 3u);
        ASSERT_EQ(g1.size(), 3u);
        // The guide's figures of what is asked.
        EXPECT_NEAR(asked[0], -29.0, 0.05);
        EXPECT_NEAR(asked[1], 1200.7, 0.05);
        EXPECT_NEAR(asked[2], -3490.7, 0.05);
        EXPECT_LT(g0[2] * asked[2], 0.0) << "heading priority 0 reverses the yaw moment here";
        EXPECT_GT(std::fabs(g0[2]), 4.0 * std::fabs(asked[2])) << "over four times the asked";
        EXPECT_NEAR(g1[2], asked[2], 0.1) << "heading priority 1 keeps it";
        EXPECT_NEAR(g1[0], asked[0], 0.1);
        EXPECT_LT(g1[1], asked[1]);
        EXPECT_GT(g1[1], 0.0);
    }

    // OPTIMUM LINE TENSIONS with the winches of lines 7, 10, 11 and 12 only.
    const Outcome none = answered(start(3) +
                                      "MODIFY SYSTEM\nLINE DATA\nWINCH MAY (NOT) BE RUN\n7\n10\n11\n12\nE\nY\nY\nY\nY\n"
                                      "Return\nReturn\nMOORING SYSTEM COMPUTATION\nN\nOPTIMUM LINE TENSIONS\n0\n/\n/\n/\n"
                                      "Terminate\n",
                                  7);
    const Listing n(none.listing);
    {
        SCOPED_TRACE("no optimum line tensions");
        const std::size_t b = n.nth("       ** CANNOT FIND A SOLUTION **", 1);
        std::size_t e = b + 1;
        while (e < n.l.size() && n.l[e].starts_with("       ") && n.l[e].size() > 7) ++e;
        guide_excerpt(guide, "no optimum line tensions", n.text(b, e));
        std::smatch m;
        const std::string block = n.text(b, e);
        static const std::regex nearest(
            R"(Nearest: lines +([0-9]+), +([0-9]+) and +([0-9]+), with line +([0-9]+) at)");
        ASSERT_TRUE(std::regex_search(block, m, nearest)) << block;
        for (int k = 1; k <= 4; ++k)
            EXPECT_TRUE(std::set<int>({7, 10, 11, 12}).contains(std::stoi(m[k]))) << m[k];
        EXPECT_TRUE(has(block, "To find one:")) << block;
    }

    // The heading priority left out of the system input file: its group
    // followed by END.
    {
        SCOPED_TRACE("the heading priority left out");
        std::string system = read_file(kExamples / "positioning" / "SYSTEM.DAT");
        const std::string record = "'Heading priority\n      1\n";
        ASSERT_NE(system.find(record + " END"), std::string::npos);
        system.erase(system.find(record), record.size());
        write_file(dir_ / "NOPRIORITY.DAT", system);
        const Outcome r = answered(
            "@BATCH ON\nN\n3\nREPORT.DAT\nN\nHeading priority left out\n\n"
            "READ SYSTEM\nAUTOMATIC THRUSTER ASSISTANCE DATA\nNOPRIORITY.DAT\nY\nReturn\nTerminate\n");
        const Listing l(r.listing);
        const std::size_t b = l.nth(" New   : NOPRIORITY.DAT", 1) + 1, e = l.nth(" ATA system may be ON or OFF", 1);
        guide_excerpt(kSystemGuide, "the heading priority left out", l.text(b, e));
        EXPECT_FALSE(has(r.listing, "Error in decoding")) << r.listing;
        EXPECT_TRUE(has(r.listing, "\n **** Heading priority flag not read.\n"
                                   " **** A value of 1.0 assumed (i.e. heading priority)\n"))
            << r.listing;
    }
}

}  // namespace

}  // namespace test_guide_questions
