// Small helpers shared by the test executables: whole-file reads and writes,
// splitting a text into lines, finding and counting a text in another, the
// files under a directory, a fresh working directory per test, and the id
// of a process that no longer runs, and whether a text is whole characters
// of UTF-8.
//
//     const auto dir = testsupport::fresh_test_dir();   // TEST_SCRATCH_DIR/Suite.Test
//     testsupport::write_file(dir / "DORVAK.INP", "N\n3\n");
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

namespace fs = std::filesystem;

inline std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void write_file(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

/// The numbers at the start of TEXT, read as a list-directed read would,
/// up to the first word that is not one.
inline std::vector<double> numbers(const std::string& text) {
    std::istringstream in(text);
    std::vector<double> v;
    for (double x = 0; in >> x;) v.push_back(x);
    return v;
}

/// The lines of TEXT (split at '\n'; no empty last line for a final '\n').
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == '\n') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

/// An answer file: one answer per line, in the order the dialogue asks.
/// Written one answer per source line with a comment on the question, so a
/// reader sees which answer goes where.
inline std::string script(std::initializer_list<std::string_view> answers) {
    std::string s;
    for (const std::string_view a : answers) {
        s += a;
        s += '\n';
    }
    return s;
}

/// True when TEXT holds WHAT.
inline bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

/// The occurrences of WHAT in TEXT, overlapping ones included.
inline int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

/// Every regular file under DIR, as names relative to it, sorted.
inline std::vector<std::string> files_under(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), dir).string());
    std::sort(out.begin(), out.end());
    return out;
}

/// An empty directory BASE/<suite>.<test> for the running test ('/' of
/// parameterised names becomes '_'); tests run in parallel processes, so
/// each test that writes files works in its own.
inline fs::path fresh_test_dir(const fs::path& base) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "test";
    for (char& c : name)
        if (c == '/') c = '_';
    const fs::path dir = base / name;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    return dir;
}

/// The id of a process that ran and has ended: a child that ends at once,
/// waited for (as a run killed in the middle of its work leaves its id).
inline int ended_process_id() {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    int st = 0;
    ::waitpid(pid, &st, 0);
    return static_cast<int>(pid);
}

/// Whether TEXT is whole characters of UTF-8: each lead byte followed by as
/// many continuation bytes as it announces, and no continuation byte without
/// its lead.
inline bool whole_utf8(const std::string& text) {
    for (std::size_t k = 0; k < text.size();) {
        const auto b = static_cast<unsigned char>(text[k]);
        const std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        if (n == 0 || k + n > text.size()) return false;
        for (std::size_t j = 1; j < n; ++j)
            if ((static_cast<unsigned char>(text[k + j]) & 0xC0) != 0x80) return false;
        k += n;
    }
    return true;
}

}  // namespace testsupport
