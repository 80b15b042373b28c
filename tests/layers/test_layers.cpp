// The layer check.  The top CMakeLists.txt adds the folders in dependency
// order, and a folder's path is its layer: a source file belongs to the
// folder whose path is the longest prefix of its own, and may include
// headers (written "..." or <...>) of its own folder and of folders added
// before it, never of one added after it.  The same rule holds for the
// libraries a folder's CMakeLists.txt links: a target may link the targets
// of its own and of earlier folders only.  docs/layers.md, the map of the
// folders, must list the same folders in the same order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.hpp"

namespace test_layers {

namespace {

namespace fs = std::filesystem;

using testsupport::read_file;

// The folders of the add_subdirectory lines of ROOT/CMakeLists.txt, in order,
// up to the tests, benchmarks and fuzz harnesses (which may include anything).
std::vector<std::string> folder_order(const fs::path& root) {
    std::vector<std::string> order;
    std::istringstream in(read_file(root / "CMakeLists.txt"));
    const std::regex line(R"(^add_subdirectory\(([A-Za-z0-9_/]+)\)\s*$)");
    std::string l;
    std::smatch m;
    while (std::getline(in, l)) {
        if (!std::regex_match(l, m, line)) continue;
        const std::string dir = m[1];
        if (dir == "tests" || dir == "bench" || dir == "fuzz") continue;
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
    // Both spellings: a header of the tree written <frame/geom.hpp> is as
    // much an import as one written "frame/geom.hpp".
    const std::regex include(R"re(^\s*#\s*include\s*["<]([^">]+)[">])re");
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), root).generic_string();
        if (it->is_directory()) {
            const std::string name = it->path().filename().string();
            if (rel == "tests" || rel == "bench" || rel == "fuzz" || name.front() == '.' || name.rfind("build", 0) == 0)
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
        std::istringstream in(read_file(it->path()));
        std::string l;
        std::smatch m;
        for (int n = 1; std::getline(in, l); ++n) {
            if (l.find("include") == std::string::npos || !std::regex_search(l, m, include)) continue;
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

// The commands NAME(...) of a CMake text, each as its words (comments
// dropped, arguments over several lines joined).
std::vector<std::vector<std::string>> cmake_commands(const std::string& text, const std::string& name) {
    std::string plain;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) plain += l.substr(0, l.find('#')) + "\n";
    std::vector<std::vector<std::string>> found;
    const std::regex open("(^|[^A-Za-z0-9_])" + name + R"(\s*\()");
    for (std::sregex_iterator it(plain.begin(), plain.end(), open), end; it != end; ++it) {
        const std::size_t from = static_cast<std::size_t>(it->position(0) + it->length(0));
        const std::size_t to = plain.find(')', from);
        if (to == std::string::npos) break;
        std::istringstream words(plain.substr(from, to - from));
        std::vector<std::string> w;
        for (std::string x; words >> x;) w.push_back(x);
        if (!w.empty()) found.push_back(w);
    }
    return found;
}

// Every link that runs upward: a target_link_libraries line of a folder's
// CMakeLists.txt that names a target made by a folder added after it.
std::vector<std::string> upward_links(const fs::path& root) {
    const auto order = folder_order(root);
    std::vector<std::pair<std::string, std::size_t>> targets;  // target, folder index
    std::vector<std::string> texts;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const fs::path file = root / order[k] / "CMakeLists.txt";
        texts.push_back(fs::exists(file) ? read_file(file) : std::string());
        for (const char* kind : {"add_library", "add_executable"})
            for (const auto& w : cmake_commands(texts.back(), kind)) targets.emplace_back(w[0], k);
    }
    auto folder_of_target = [&](const std::string& t) -> int {
        for (const auto& [name, k] : targets)
            if (name == t) return static_cast<int>(k);
        return -1;
    };
    std::vector<std::string> found;
    for (std::size_t k = 0; k < order.size(); ++k)
        for (const auto& w : cmake_commands(texts[k], "target_link_libraries"))
            for (std::size_t i = 1; i < w.size(); ++i) {
                const int lib = folder_of_target(w[i]);
                if (lib > static_cast<int>(k))
                    found.push_back(order[k] + "/CMakeLists.txt: " + w[0] + " links " + w[i] + " (" +
                                    order[static_cast<std::size_t>(lib)] + " comes after " + order[k] + ")");
            }
    std::sort(found.begin(), found.end());
    return found;
}

// The folders of the map's table rows ("| `folder/` | ..."), in order.
std::vector<std::string> map_order(const fs::path& doc) {
    std::vector<std::string> order;
    std::istringstream in(read_file(doc));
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

// The includes of the dialogue in FILES (relative to ROOT), as "file:line".
std::vector<std::string> dialogue_includes(const fs::path& root, const std::vector<std::string>& files) {
    static const std::regex inc(R"(^\s*#\s*include\s*[<"]dialogue/)");
    std::vector<std::string> found;
    for (const auto& f : files) {
        std::istringstream in(read_file(root / f));
        std::string l;
        for (int n = 1; std::getline(in, l); ++n)
            if (std::regex_search(l, inc)) found.push_back(f + ":" + std::to_string(n));
    }
    return found;
}

// The numerical kernels that ask or pause through the dialogue port their
// caller hands in: every file of the element method's line model and the
// LF force spectra.
std::vector<std::string> kernel_files(const fs::path& root) {
    std::vector<std::string> files{"motion/fosplf.cpp"};
    for (const auto& e : fs::directory_iterator(root / "fdlines")) {
        const std::string ext = e.path().extension().string();
        if (ext == ".cpp" || ext == ".hpp") files.push_back("fdlines/" + e.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(Layers, TheNumericalKernelsIncludeNoDialogue) {
    const fs::path root = DORVAK_SOURCE_ROOT;
    const auto files = kernel_files(root);
    ASSERT_GE(files.size(), 10u) << "the kernel files were not found";
    std::string all;
    for (const auto& f : dialogue_includes(root, files)) all += f + "\n";
    EXPECT_EQ(all, "");
    // The check finds an include of the dialogue, and nothing in a comment.
    const fs::path tree = fs::path(TEST_SCRATCH_DIR) / "kernel_tree";
    fs::remove_all(tree);
    fs::create_directories(tree / "k");
    std::ofstream(tree / "k" / "a.cpp") << "// dialogue/ask.hpp is not included\n#include \"frame/x.hpp\"\n"
                                            "  # include <dialogue/ask.hpp>\n";
    EXPECT_EQ(dialogue_includes(tree, {"k/a.cpp"}), std::vector<std::string>{"k/a.cpp:3"});
}

TEST(Layers, NoSourceIncludesAFolderListedAfterItsOwn) {
    const fs::path root = DORVAK_SOURCE_ROOT;
    ASSERT_GE(folder_order(root).size(), 10u) << "the folder list of CMakeLists.txt was not found";
    const auto found = upward_includes(root);
    std::string all;
    for (const auto& f : found) all += f + "\n";
    EXPECT_TRUE(found.empty()) << all;
}

TEST(Layers, NoFolderLinksALibraryOfAFolderListedAfterItsOwn) {
    const fs::path root = DORVAK_SOURCE_ROOT;
    const auto found = upward_links(root);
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
    write_file(root / "mid" / "angled.cpp", "#include <vector>\n# include <top/t.hpp>\n");
    write_file(root / "stray" / "s.cpp", "\n");
    const std::vector<std::string> expected{
        "base/bad.cpp:3: includes top/t.hpp (top comes after base)",
        "mid/angled.cpp:2: includes top/t.hpp (top comes after mid)",
        "mid/bad.hpp:1: includes base/upper/u.hpp (base/upper comes after mid)",
        "stray/s.cpp: not in a folder of the build",
    };
    EXPECT_EQ(upward_includes(root), expected);
}

// The link check on a small tree: a target may link its own folder's and
// earlier folders' targets and outside libraries; a link to a later folder's
// target is found, also on a continued line and after a comment.
TEST(Layers, TheCheckFindsAnUpwardLinkAndNothingElse) {
    const fs::path root = fs::path(TEST_SCRATCH_DIR) / "links_tree";
    fs::remove_all(root);
    write_file(root / "CMakeLists.txt",
               "project(x)\nadd_subdirectory(base)\nadd_subdirectory(base/upper)\nadd_subdirectory(top)\n");
    write_file(root / "base" / "CMakeLists.txt",
               "add_library(base a.cpp)\nadd_executable(base_tool t.cpp)\ntarget_link_libraries(base PUBLIC m)\n");
    write_file(root / "base" / "upper" / "CMakeLists.txt",
               "add_library(base_upper u.cpp)\ntarget_link_libraries(base_upper PUBLIC base LAPACK::LAPACK)\n");
    write_file(root / "top" / "CMakeLists.txt",
               "add_library(top t.cpp)\ntarget_link_libraries(top PUBLIC base_upper base)\n");
    EXPECT_TRUE(upward_links(root).empty());

    write_file(root / "base" / "CMakeLists.txt",
               "add_library(base a.cpp)\nadd_executable(base_tool t.cpp)\n# top would be wrong here\n"
               "target_link_libraries(base PUBLIC m\n  top)  # a later folder\n"
               "target_link_libraries(base_tool PRIVATE base_upper)\n");
    const std::vector<std::string> expected{
        "base/CMakeLists.txt: base links top (top comes after base)",
        "base/CMakeLists.txt: base_tool links base_upper (base/upper comes after base)",
    };
    EXPECT_EQ(upward_links(root), expected);
}

}  // namespace

}  // namespace test_layers
