// The kernels' check.  The numerical kernels take their data and their
// dialogue from their callers: the catenary and the cable finite-element
// statics, the tabulation of a line characteristic (with its look-ups), the
// line look-ups and the fairlead geometry, and the line dynamics (the
// simplified dynamic model, its drag linearisation, the element method and
// its line model) never name the model's mooring store (they read the line's
// definition); the line tensions (MAXTEN, DYNTEN, TENALG and the rest of
// their folder) read no item of a line's definition from it, and the kernels that put questions, pauses and texts to the
// user or read its print levels (the line statics, the thruster allocation,
// the simplified dynamic model, the element method and its line model, the
// discretised sea with the slow-drift spectra and the environmental load,
// the non-Rayleigh extremes) never include the dialogue library (they use
// the port their caller hands in).  Each rule lists the folders and files it
// holds for and the texts that must not stand in them; the small tree below
// shows that the check finds each kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.hpp"

namespace {

namespace fs = std::filesystem;

using testsupport::read_file;

struct Rule {
    std::string what;                 // what the rule keeps out
    std::vector<std::string> places;  // folders (ending in '/') and files, from the root
    std::string pattern;              // a regular expression for one line
};

const std::vector<Rule>& rules() {
    static const std::vector<Rule> r{
        {"the model's mooring store",
         {"linestatics/catenary/", "linestatics/cablefe/", "linestatics/characteristic/licha.hpp",
          "linestatics/characteristic/catenary_table.cpp", "linestatics/characteristic/catenary_table.hpp",
          "linestatics/characteristic/catenary_start.cpp", "linestatics/characteristic/element_table.cpp",
          "linestatics/characteristic/element_table.hpp", "linestatics/characteristic/element_start.cpp",
          "linestatics/characteristic/table_support.cpp", "linestatics/characteristic/table_support.hpp",
          "linestatics/characteristic/current_normal_force.cpp", "linestatics/characteristic/xlzlten.hpp",
          "linestatics/characteristic/xlzlten.cpp", "linestatics/lookup.hpp", "linestatics/lookup.cpp",
          "linestatics/fairgl.hpp", "linestatics/fairgl.cpp", "tension/simpledyn.hpp", "tension/simpledyn.cpp",
          "tension/dynlin.hpp", "tension/dynlin.cpp", "tension/freadm.hpp", "tension/freadm.cpp", "fdlines/"},
         R"(MOORSYS|MOORDIM|model/moorsys\.hpp)"},
        // The line tensions take a line's definition from their caller
        // (MAXTEN builds it once per selected line): they read only the
        // line's state from the store (present, intact, tension, winch run).
        {"a line's definition in the model's mooring store",
         {"tension/"},
         R"(MOORSYS\s*\.\s*(lichar|linpty|npocha|nvl|nseg|iseg1|nelt|ibotco|icurli|anbot|tpx[123]|x[123]ganc|tmax|)"
         R"(fric|ieltyp|nel|ibuoy|nea|istrain|sleng|dia|emod|emfact|uwiw|watfac|cdn|cdl|brkstr|stress|strain|)"
         R"(nfz|ibdty|zbuoy|fbuoy|cdh|cdv|bmass|cmh|cmv|chaint|segint|buoint|charea|segrea|buorea|zllc)\b)"},
        {"the dialogue library",
         {"linestatics/catenary/", "linestatics/cablefe/", "linestatics/characteristic/licha.hpp",
          "linestatics/characteristic/catenary_table.cpp", "linestatics/characteristic/catenary_table.hpp",
          "linestatics/characteristic/catenary_start.cpp", "linestatics/characteristic/element_table.cpp",
          "linestatics/characteristic/element_table.hpp", "linestatics/characteristic/element_start.cpp",
          "linestatics/characteristic/table_support.cpp", "linestatics/characteristic/table_support.hpp",
          "linestatics/characteristic/current_normal_force.cpp", "linestatics/characteristic/inimoor.hpp",
          "linestatics/characteristic/inimoor.cpp", "linestatics/characteristic/xlzlten.hpp",
          "linestatics/characteristic/xlzlten.cpp", "positioning/thrall.hpp", "positioning/thrall.cpp",
          "tension/simpledyn.hpp", "tension/simpledyn.cpp", "tension/freadm.hpp", "tension/freadm.cpp",
          "fdlines/", "environment/wavspc.hpp", "environment/wavspc.cpp",
          "environment/wavfor.hpp", "environment/wavfor.cpp", "environment/fmenv.hpp", "environment/fmenv.cpp",
          "environment/seastate.cpp", "environment/wave_kinds.hpp", "environment/wave_kinds.cpp",
          "motion/extcts.cpp"},
         R"re(^\s*#\s*include\s*["<]dialogue/)re"},
    };
    return r;
}

// The source files of PLACE under ROOT (a folder's own files and those of
// its sub-folders, or the one file), sorted.
std::vector<fs::path> files_of(const fs::path& root, const std::string& place) {
    std::vector<fs::path> found;
    const fs::path p = root / place;
    if (place.back() != '/') {
        if (fs::is_regular_file(p)) found.push_back(p);
        return found;
    }
    if (!fs::is_directory(p)) return found;
    for (const auto& e : fs::recursive_directory_iterator(p)) {
        const std::string ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".cpp" || ext == ".hpp")) found.push_back(e.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Every line that breaks a rule, as "file:line: names WHAT", and every place
// of a rule that holds no source file (a rule must not go blind when a file
// moves).
std::vector<std::string> breaches(const fs::path& root, const std::vector<Rule>& rs) {
    std::vector<std::string> found;
    for (const Rule& r : rs) {
        const std::regex re(r.pattern);
        for (const std::string& place : r.places) {
            const auto files = files_of(root, place);
            if (files.empty()) found.push_back(place + ": no source file here");
            for (const fs::path& f : files) {
                std::istringstream in(read_file(f));
                std::string l;
                for (int n = 1; std::getline(in, l); ++n)
                    if (std::regex_search(l, re))
                        found.push_back(fs::relative(f, root).generic_string() + ":" + std::to_string(n) +
                                        ": names " + r.what);
            }
        }
    }
    return found;
}

void write_file(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

TEST(Kernels, TakeTheirDataAndTheirDialogueFromTheCaller) {
    const auto found = breaches(DORVAK_SOURCE_ROOT, rules());
    std::string all;
    for (const auto& f : found) all += f + "\n";
    EXPECT_TRUE(found.empty()) << all;
}

// The check on a small tree: a store named in a comment or in code, and a
// dialogue header included either way, are found with their lines; the
// kernel's own headers, a mention of the dialogue in a comment and a file
// outside the rule's places are not; a place without sources is reported.
TEST(Kernels, TheCheckFindsTheStoreAndTheDialogueAndNothingElse) {
    const fs::path root = fs::path(TEST_SCRATCH_DIR) / "kernels_tree";
    fs::remove_all(root);
    const std::vector<Rule> rs{{"the store", {"k/", "one.cpp", "gone.cpp"}, R"(MOORSYS|model/moorsys\.hpp)"},
                               {"the dialogue", {"k/"}, R"re(^\s*#\s*include\s*["<]dialogue/)re"}};
    write_file(root / "k" / "a.cpp", "#include \"k/a.hpp\"\n// asks through the dialogue handed in\n");
    write_file(root / "k" / "sub" / "b.cpp", "int x;\n  # include <dialogue/ask.hpp>\nint y = MOORSYS.nseg(1);\n");
    write_file(root / "k" / "c.hpp", "// the line, not MOORSYS\n#include \"model/moorsys.hpp\"\n");
    write_file(root / "one.cpp", "#include \"dialogue/ask.hpp\"\n");
    write_file(root / "other.cpp", "int z = MOORSYS.nlin();\n");
    const std::vector<std::string> expected{
        "k/c.hpp:1: names the store",
        "k/c.hpp:2: names the store",
        "k/sub/b.cpp:3: names the store",
        "gone.cpp: no source file here",
        "k/sub/b.cpp:2: names the dialogue",
    };
    EXPECT_EQ(breaches(root, rs), expected);
}

}  // namespace
