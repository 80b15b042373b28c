// The layer check.  The top CMakeLists.txt adds the folders in dependency
// order; a source file may include headers of its own folder and of folders
// added before it, never of one added after it.  docs/layers.md, the map of
// the folders, must list the same folders in the same order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The folders of the add_subdirectory lines of ROOT/CMakeLists.txt, in order,
// up to the tests and benchmarks (which may include anything).
std::vector<std::string> folder_order(const fs::path& root) {
    std::vector<std::string> order;
    std::istringstream in(read_text(root / "CMakeLists.txt"));
    const std::regex line(R"(^add_subdirectory\(([A-Za-z0-9_/]+)\)\s*$)");
    std::string l;
    std::smatch m;
    while (std::getline(in, l)) {
        if (!std::regex_match(l, m, line)) continue;
        const std::string dir = m[1];
        if (dir == "tests" || dir == "bench") continue;
        order.push_back(dir);
    }
    return order;
}

// The index in ORDER of the deepest folder that holds PATH (relative to the
// root, '/'-separated), or -1.
int folder_of(const std::vector<std::string>& order, const std::string& path) {
    int best = -1;
    std::size_t best_len = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::string prefix = order[k] + "/";
        if (path.compare(0, prefix.size(), prefix) == 0 && prefix.size() > best_len) {
            best = static_cast<int>(k);
            best_len = prefix.size();
        }
    }
    return best;
}

// Every include that runs upward, as "file:line: includes header (folder A
// after folder B)", and every source file outside the listed folders.
std::vector<std::string> upward_includes(const fs::path& root) {
    const auto order = folder_order(root);
    std::vector<std::string> found;
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), root).generic_string();
        if (it->is_directory()) {
            const std::string name = it->path().filename().string();
            if (rel == "tests" || rel == "bench" || name.front() == '.' || name.rfind("build", 0) == 0)
                it.disable_recursion_pending();
            continue;
        }
        const std::string ext = it->path().extension().string();
        if (ext != ".cpp" && ext != ".hpp") continue;
        const int own = folder_of(order, rel);
        if (own < 0) {
            found.push_back(rel + ": not in a folder of the build");
            continue;
        }
        std::istringstream in(read_text(it->path()));
        std::string l;
        std::smatch m;
        for (int n = 1; std::getline(in, l); ++n) {
            if (!std::regex_search(l, m, include)) continue;
            const int inc = folder_of(order, m[1]);
            if (inc > own)
                found.push_back(rel + ":" + std::to_string(n) + ": includes " + std::string(m[1]) + " (" +
                                order[static_cast<std::size_t>(inc)] + " comes after " +
                                order[static_cast<std::size_t>(own)] + ")");
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The folders of the map's table rows ("| `folder/` | ..."), in order.
std::vector<std::string> map_order(const fs::path& doc) {
    std::vector<std::string> order;
    std::istringstream in(read_text(doc));
    const std::regex row(R"(^\| `([A-Za-z0-9_/]+)/` \|)");
    std::string l;
    std::smatch m;
    while (std::getline(in, l))
        if (std::regex_search(l, m, row)) order.push_back(m[1]);
    return order;
}

void write_file(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

TEST(Layers, NoSourceIncludesAFolderListedAfterItsOwn) {
    const fs::path root = DORVAK_SOURCE_ROOT;
    ASSERT_GE(folder_order(root).size(), 10u) << "the folder list of CMakeLists.txt was not found";
    const auto found = upward_includes(root);
    std::string all;
    for (const auto& f : found) all += f + "\n";
    EXPECT_TRUE(found.empty()) << all;
}

TEST(Layers, TheMapListsTheFoldersInTheBuildOrder) {
    const fs::path root = DORVAK_SOURCE_ROOT;
    EXPECT_EQ(map_order(root / "docs" / "layers.md"), folder_order(root));
}

// The check itself, on a small tree of its own: an include of a later folder
// is found (with its line), one of an earlier or the same folder is not, and
// a sub-folder with a line of its own counts as its own folder.
TEST(Layers, TheCheckFindsAnUpwardIncludeAndNothingElse) {
    const fs::path root = fs::path(TEST_SCRATCH_DIR) / "layers_tree";
    fs::remove_all(root);
    write_file(root / "CMakeLists.txt",
               "project(x)\nadd_subdirectory(base)\nadd_subdirectory(mid)\nadd_subdirectory(base/upper)\n"
               "add_subdirectory(top)\nadd_subdirectory(tests)\n");
    write_file(root / "base" / "a.hpp", "#pragma once\n");
    write_file(root / "base" / "a.cpp", "#include \"base/a.hpp\"\n#include <vector>\n");
    write_file(root / "mid" / "m.cpp", "// uses the base\n#include \"base/a.hpp\"\n#include \"mid/m.hpp\"\n");
    write_file(root / "mid" / "m.hpp", "#pragma once\n#include \"base/a.hpp\"\n");
    write_file(root / "base" / "upper" / "u.cpp", "#include \"mid/m.hpp\"\n");
    write_file(root / "top" / "t.cpp", "#include \"base/upper/u.hpp\"\n#include \"mid/m.hpp\"\n");
    write_file(root / "tests" / "t.cpp", "#include \"top/t.hpp\"\n");
    EXPECT_TRUE(upward_includes(root).empty());

    write_file(root / "base" / "bad.cpp", "#include \"base/a.hpp\"\n\n  #include \"top/t.hpp\"\n");
    write_file(root / "mid" / "bad.hpp", "#include \"base/upper/u.hpp\"\n");
    write_file(root / "stray" / "s.cpp", "\n");
    const std::vector<std::string> expected{
        "base/bad.cpp:3: includes top/t.hpp (top comes after base)",
        "mid/bad.hpp:1: includes base/upper/u.hpp (base/upper comes after mid)",
        "stray/s.cpp: not in a folder of the build",
    };
    EXPECT_EQ(upward_includes(root), expected);
}

}  // namespace
