// The state check.  Every variable that keeps state between calls is a named
// variable entered once in the registry of kept state (platform/run.hpp):
// no mutable function static, no mutable namespace-scope variable (or static
// data member) whose name is not the first argument of a keep_for_run( or
// keep_for_process( call in its own file (for a header's variable: in its
// own top-level folder); and pi and the degree
// factors, the acceleration of gravity and the density of sea water come
// only from platform/fmath.hpp.  The scanner is in
// state_scan.hpp; the injected faults below show that it reports each kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/layers/state_scan.hpp"
#include "tests/support/test_support.hpp"

namespace {

namespace fs = std::filesystem;
using statescan::Finding;

std::vector<Finding> scan_string(const fs::path& dir, const std::string& file, const std::string& text) {
    fs::create_directories((dir / file).parent_path());
    std::ofstream(dir / file) << text;
    return statescan::scan_tree(dir);
}

std::string messages(const std::vector<Finding>& found) {
    std::string all;
    for (const auto& f : found) all += f.message() + "\n";
    return all;
}

TEST(StateCheck, TheTreeKeepsEveryStateRegisteredAndPiInOnePlace) {
    const auto found = statescan::scan_tree(DORVAK_SOURCE_ROOT);
    EXPECT_TRUE(found.empty()) << "kept state outside the registry, or pi, g or the water density written by hand:\n"
                               << messages(found);
}

// Each kind of fault, written into a small tree, is reported; the same
// text in its sound form is not.
TEST(StateCheck, InjectedFaultsAreReported) {
    const fs::path dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    const std::string faulty = R"(// A library with one fault of each kind.
#include "platform/run.hpp"
namespace lib {
namespace {
int g_count = 0;                                     // kept, but not registered
std::vector<int> g_kept_list;                        // registered below
const bool g_kept_list_kept = plat::keep_for_run(g_kept_list);
constexpr double kScale = 2.0;                       // a constant
int& g_alias = g_count;                              // a reference
const char* const kText = "static int s; 3.14159";   // a string may say anything
}  // namespace
struct Counter {
    static int instances;                            // a mutable static member
    static constexpr int kMax = 4;
    int value{0};
    int next() { return ++value; }
};
int next_id() {
    static int last = 0;                             // a function static
    static const int kStart = 1;
    static std::array<int, 3> seen{};                // a function static with a brace initialiser
    thread_local int per_thread = 0;                 // also a function static
    return last += kStart + seen[0] + per_thread;
}
float wave_number(float period) { return 2.0f * 3.1415927f / period; }
double half_turn() { return std::acos(-1.0); }
double turn() { return 4.0 * std::atan(1.0); }
float degrees(float rad) { return rad * 57.29578f; }
float radians(float deg) { return deg * 0.0174533f; }
float weight(float mass) { return mass * 9.81f; }
double buoyancy(double volume) { return 1025.0 * 9.81 * volume; }
float drag(float cd, float dia) { return 512.5f * cd * dia; }    // half the density
int buffer_words() { return 1025 + 3; }                 // a count, not a density
}  // namespace lib
)";
    const auto found = scan_string(dir / "faulty", "lib/faults.cpp", faulty);
    std::cout << messages(found);
    std::set<std::pair<std::string, std::string>> got;
    for (const auto& f : found) got.insert({f.kind, f.name});
    const std::set<std::pair<std::string, std::string>> want = {
        {"unregistered variable", "g_count"},
        {"unregistered variable", "instances"},
        {"function static", "last"},
        {"function static", "seen"},
        {"function static", "per_thread"},
        {"hand-written pi", "3.1415927f"},
        {"hand-written pi", "acos(-1.0)"},
        {"hand-written pi", "4.0 * std::atan(1.0)"},
        {"hand-written pi", "57.29578f"},
        {"hand-written pi", "0.0174533f"},
        {"hand-written g or density", "9.81f"},
        {"hand-written g or density", "9.81"},
        {"hand-written g or density", "1025.0"},
        {"hand-written g or density", "512.5f"},
    };
    EXPECT_EQ(got, want) << messages(found);

    // The same library mended: its state registered, pi from fmath.hpp.
    const std::string mended = R"(#include "platform/run.hpp"
namespace lib {
namespace {
struct LibState {
    int count = 0;
    int last = 0;
};
LibState g_lib;
const bool g_lib_kept = plat::keep_for_run(g_lib);
}  // namespace
float wave_number(float period) { return plat::fm::two_pi_f / period; }
float weight(float mass) { return mass * plat::fm::gravity_f; }
int next_id() { return ++g_lib.last; }
}  // namespace lib
)";
    EXPECT_EQ(messages(scan_string(dir / "mended", "lib/mended.cpp", mended)), "");
}

// A header's area is registered in its own top-level folder, a source
// file's variable in that file; pi is at home in platform/fmath.hpp, and
// the tests are not scanned.
TEST(StateCheck, RegistrationCountsInItsOwnFileOrFolderAndPiInFmath) {
    const fs::path dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
    scan_string(dir, "one/a.hpp", "namespace one { inline int AREA; inline int SHARED; }\n");
    scan_string(dir, "one/c.cpp", "namespace one { int g_last; const bool k = plat::keep_for_process(SHARED); }\n");
    scan_string(dir, "one/d.cpp", "namespace one { const bool k = plat::keep_for_run(g_last); }\n");
    scan_string(dir, "two/b.cpp", "namespace two { const bool k = plat::keep_for_run(one::AREA); }\n");
    scan_string(dir, "platform/fmath.hpp", "inline constexpr double pi = 3.14159265358979;\n");
    const auto found = scan_string(dir, "tests/t.cpp", "int g_free; void f() { static int s; }\n");
    EXPECT_EQ(messages(found), "one/a.hpp:1: unregistered variable AREA\none/c.cpp:1: unregistered variable g_last\n");
}

}  // namespace
