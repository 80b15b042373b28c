// Helpers shared by the tests of the I/O runtime: a scratch directory per
// test, whole-file reads and writes, whether another process can lock a file,
// a guard that changes the working directory for the lifetime of a test, and
// the gfortran oracle: a Fortran program built from the cases of a suite,
// compiled and run once, whose output blocks the tests compare with the
// runtime's.
#pragma once

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os.hpp"
#include "tests/support/test_support.hpp"

namespace fio_test {

/// Whether another process can take the lock of the file at PATH now.
inline bool another_process_locks(const std::string& path) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ::_exit(fd >= 0 && plat::os::lock_file(fd, 0) == 0 ? 0 : 1);
    }
    int st = 0;
    ::waitpid(pid, &st, 0);
    return WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

/// A fresh directory TEST_SCRATCH_DIR/<suite>.<test>, emptied first.
inline std::string scratch_dir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "fio";
    for (char& c : name)
        if (c == '/') c = '_';
    const std::filesystem::path dir = std::filesystem::path(TEST_SCRATCH_DIR) / name;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    return dir.string();
}

using testsupport::read_file;

inline void write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline bool exists(const std::string& path) { return std::filesystem::exists(path); }

/// Changes the working directory and changes it back at the end of scope.
class ChDir {
public:
    explicit ChDir(const std::string& dir) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~ChDir() {
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
    }
    ChDir(const ChDir&) = delete;
    ChDir& operator=(const ChDir&) = delete;

private:
    std::filesystem::path old_;
};

// ---------------------------------------------------------------- gfortran oracle

/// The gfortran compiler: the one CMake found, else the one on PATH; empty
/// when there is none.
inline std::string gfortran() {
    std::string configured = GFORTRAN_EXECUTABLE;
    if (!configured.empty() && configured.find("NOTFOUND") == std::string::npos &&
        std::filesystem::exists(configured))
        return configured;
    if (const char* path = std::getenv("PATH")) {
        std::stringstream dirs(path);
        std::string dir;
        while (std::getline(dirs, dir, ':')) {
            const auto candidate = std::filesystem::path(dir.empty() ? "." : dir) / "gfortran";
            if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        }
    }
    return {};
}

/// A Fortran character constant holding s.
inline std::string f_string(const std::string& s) {
    std::string r = "'";
    for (char c : s) {
        r.push_back(c);
        if (c == '\'') r.push_back('\'');
    }
    return r + "'";
}

/// A Fortran constant of exactly the value v (its bit pattern).
inline std::string f_int4(std::int32_t v) {
    if (v == INT32_MIN) return "(-2147483647_4-1_4)";
    return "(" + std::to_string(v) + "_4)";
}
inline std::string f_int8(std::int64_t v) {
    if (v == INT64_MIN) return "(-9223372036854775807_8-1_8)";
    return "(" + std::to_string(v) + "_8)";
}
inline std::string f_real(float v) {
    std::int32_t bits;
    std::memcpy(&bits, &v, 4);
    return "transfer(" + f_int4(bits) + ",1.0_4)";
}
inline std::string f_double(double v) {
    std::int64_t bits;
    std::memcpy(&bits, &v, 8);
    return "transfer(" + f_int8(bits) + ",1.0_8)";
}

/// FNV-1a hash of a text, in hex: names the cached output of a program.
inline std::string text_hash(const std::string& s) {
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

/// Builds a Fortran program whose cases each print a marker line "@@<n>"
/// before their output, compiles and runs it once (in TEST_SCRATCH_DIR/<dir>,
/// guarded by a lock so that parallel test processes share one build), and
/// gives each case's output: its lines joined by '\n'.
class Oracle {
public:
    /// Adds a case: declarations (may be empty) and the statements that print
    /// its result.  Returns the case number.
    int add(const std::string& statements) {
        body_ += "  write(*,'(A)') '@@" + std::to_string(count_) + "'\n" + statements;
        if (!statements.empty() && statements.back() != '\n') body_ += "\n";
        return count_++;
    }
    void declare(const std::string& declarations) { decl_ += declarations + "\n"; }
    /// Data files the program reads (name, contents), made beside it.
    void data_file(const std::string& name, const std::string& contents) { files_[name] = contents; }

    /// Compiles and runs; false with a message in error() when that fails.
    bool run(const std::string& dir_name) {
        const std::string fc = gfortran();
        if (fc.empty()) {
            error_ = "gfortran not found on PATH";
            return false;
        }
        const std::string source = "program oracle\n  implicit none\n" + decl_ + body_ +
                                   "  write(*,'(A)') '@@end'\nend program oracle\n";
        std::string key = source;
        for (const auto& [n, c] : files_) key += "\n@file " + n + "\n" + c;
        const std::filesystem::path dir = std::filesystem::path(TEST_SCRATCH_DIR) / dir_name;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::string out_path = (dir / ("oracle-" + text_hash(key) + ".out")).string();
        const int lock = ::open((dir / ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0666);
        if (lock >= 0) ::flock(lock, LOCK_EX);
        bool ok = std::filesystem::exists(out_path) || build(fc, dir, source, out_path);
        if (lock >= 0) ::close(lock);  // releases the lock
        if (!ok) return false;
        return parse(read_file(out_path));
    }
    const std::string& error() const { return error_; }
    /// The output of case n.
    std::string output(int n) const {
        auto it = blocks_.find(n);
        return it == blocks_.end() ? std::string("<no output>") : it->second;
    }

private:
    bool build(const std::string& fc, const std::filesystem::path& dir, const std::string& source,
               const std::string& out_path) {
        const std::string tag = std::to_string(::getpid());
        const std::filesystem::path work = dir / ("build-" + tag);
        std::error_code ec;
        std::filesystem::remove_all(work, ec);
        std::filesystem::create_directories(work);
        write_file((work / "oracle.f90").string(), source);
        for (const auto& [n, c] : files_) write_file((work / n).string(), c);
        const std::string cmd = "cd '" + work.string() + "' && '" + fc +
                                "' -O0 -fno-range-check -ffree-line-length-none -o oracle oracle.f90 > compile.log 2>&1";
        if (std::system(cmd.c_str()) != 0) {
            error_ = "gfortran failed:\n" + read_file((work / "compile.log").string());
            return false;
        }
        const std::string run_cmd = "cd '" + work.string() + "' && ./oracle > oracle.out 2> run.log";
        if (std::system(run_cmd.c_str()) != 0) {
            error_ = "the oracle program failed:\n" + read_file((work / "run.log").string());
            return false;
        }
        std::filesystem::rename(work / "oracle.out", out_path, ec);
        if (ec) {
            error_ = "cannot keep the oracle output: " + ec.message();
            return false;
        }
        std::filesystem::remove_all(work, ec);
        return true;
    }
    bool parse(const std::string& text) {
        blocks_.clear();
        std::stringstream in(text);
        std::string line;
        int current = -1;
        bool first = true;
        bool ended = false;
        while (std::getline(in, line)) {
            if (line.rfind("@@", 0) == 0) {
                if (line == "@@end") {
                    ended = true;
                    break;
                }
                current = std::atoi(line.c_str() + 2);
                blocks_[current];
                first = true;
                continue;
            }
            if (current < 0) continue;
            std::string& b = blocks_[current];
            if (!first) b.push_back('\n');
            b += line;
            first = false;
        }
        if (!ended) error_ = "the oracle output is incomplete";
        return ended;
    }

    std::string decl_;
    std::string body_;
    std::map<std::string, std::string> files_;
    std::map<int, std::string> blocks_;
    std::string error_;
    int count_ = 0;
};

}  // namespace fio_test
