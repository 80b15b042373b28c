// Robustness sweeps of the readers of outside input: deterministic mutants
// of a good input text, and a child process per mutant so that a reader that
// ends the run, loops or trips a sanitizer is told apart from one that
// returns.
//
//     robust::Mutator mut(20240601u, robust::limits_of_mooring());
//     for (int n = 0; n < 200; ++n) {
//         const robust::Mutant m = mut.next(good_text);
//         const auto out = robust::run_child(dir, [&] { ...; return std::string(); }, 10);
//         EXPECT_TRUE(out.returned()) << m.what << out.describe();
//     }
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_support.hpp"

namespace robust {

namespace fs = std::filesystem;

// ------------------------------------------------------------ mutants

/// One mutant: its text and what was done to the good text.
struct Mutant {
    std::string text;
    std::string what;
};

/// Number texts that readers must refuse or survive.
inline const std::vector<std::string>& bad_numbers() {
    static const std::vector<std::string> v = {
        "0",       "-1",       "-0",          "99999999999", "-99999999999", "2147483648", "-2147483649",
        "1E38",    "-1E38",    "1E39",        "1.7E38",      "1E-45",        "1E99999",    "9e9",
        "NaN",     "nan",      "Inf",         "-Infinity",   "1.#IND",       "1.#INF",     "abc",
        "1e",      "--5",      "1.2.3",       "+",           ".",            "E",          "0x10",
        "1,5",     "1D5",      "32768",       "-32769",      "65536",        "1.5",        "1E+308",
        "12345678901234567890123456789012345678901234567890",
    };
    return v;
}

/// Table limits to use as counts: each limit, one beyond it and a few more.
inline std::vector<std::string> count_values(const std::vector<int>& limits) {
    std::vector<std::string> v = {"0", "-1", "-100", "32767", "32768", "100000", "2147483647"};
    for (const int l : limits) {
        v.push_back(std::to_string(l));
        v.push_back(std::to_string(l + 1));
        v.push_back(std::to_string(2 * l));
    }
    return v;
}

/// The lines of TEXT split at '\n' (a final '\n' gives no empty last line;
/// FINAL tells whether it was there).
inline std::vector<std::string> split_lines(const std::string& text, bool& final) {
    std::vector<std::string> out;
    std::string cur;
    for (const char c : text) {
        if (c == '\n') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    final = cur.empty();
    if (!cur.empty()) out.push_back(cur);
    return out;
}

inline std::string join_lines(const std::vector<std::string>& lines, bool final) {
    std::string out;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        out += lines[k];
        if (k + 1 < lines.size() || final) out += '\n';
    }
    return out;
}

/// A word of TEXT: its start and length.
struct Token {
    std::size_t pos, len;
};

/// The number-like words of TEXT (begin with a digit, a sign or a point
/// followed by a digit); INTEGERS_ONLY keeps those without a point or exponent.
inline std::vector<Token> number_tokens(const std::string& text, bool integers_only) {
    std::vector<Token> out;
    std::size_t k = 0;
    const auto sep = [](char c) { return c == ' ' || c == ',' || c == '\n' || c == '\r' || c == '\t' || c == '/'; };
    while (k < text.size()) {
        if (sep(text[k])) {
            ++k;
            continue;
        }
        std::size_t e = k;
        while (e < text.size() && !sep(text[e])) ++e;
        const std::string w = text.substr(k, e - k);
        bool num = !w.empty();
        bool integer = true;
        for (std::size_t q = 0; q < w.size() && num; ++q) {
            const char c = w[q];
            if (std::isdigit(static_cast<unsigned char>(c))) continue;
            if ((c == '-' || c == '+') && (q == 0 || w[q - 1] == 'E' || w[q - 1] == 'e')) continue;
            if (c == '.' || c == 'E' || c == 'e') {
                integer = false;
                continue;
            }
            num = false;
        }
        if (num && std::any_of(w.begin(), w.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            if (!integers_only || integer) out.push_back({k, e - k});
        k = e;
    }
    return out;
}

/// Kinds of mutation.
enum Kind : int {
    DELETE_LINE,
    DUPLICATE_LINE,
    SWAP_LINES,
    TRUNCATE,
    BAD_NUMBER,
    BAD_COUNT,
    ANSWER_SLASH_STAR,
    LONG_LINE,
    BINARY_BYTES,
    EMPTY,
    CRLF,
    KINDS
};

inline const char* kind_name(int k) {
    static const char* names[] = {"delete line", "duplicate line", "swap lines", "truncate",
                                  "bad number",  "bad count",      "/ or * answer", "long line",
                                  "binary bytes", "empty file",    "CRLF line ends"};
    return k >= 0 && k < KINDS ? names[k] : "?";
}

/// Deterministic mutants of a text (std::mt19937 with a fixed seed).
class Mutator {
public:
    /// SEED fixes the sequence; LIMITS are the table limits the counts are set beyond.
    Mutator(std::uint32_t seed, std::vector<int> limits) : rng_(seed), counts_(count_values(limits)) {}

    /// The next mutant of GOOD: one mutation, or (one time in four) two or three on top of each other.
    Mutant next(const std::string& good) {
        Mutant m{good, ""};
        const int n = pick(4) == 0 ? 2 + pick(2) : 1;
        for (int k = 0; k < n; ++k) {
            const int kind = pick(KINDS);
            if (!m.what.empty()) m.what += "; ";
            m.what += apply(kind, m.text);
        }
        return m;
    }

    /// A whole number in 0..N-1.
    int pick(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    /// One mutation of kind KIND on TEXT; returns what was done.
    std::string apply(int kind, std::string& text) {
        bool final = true;
        auto lines = split_lines(text, final);
        std::ostringstream what;
        what << kind_name(kind);
        switch (kind) {
            case DELETE_LINE:
                if (!lines.empty()) {
                    const int k = pick(static_cast<int>(lines.size()));
                    what << " " << k + 1;
                    lines.erase(lines.begin() + k);
                }
                text = join_lines(lines, final);
                break;
            case DUPLICATE_LINE:
                if (!lines.empty()) {
                    const int k = pick(static_cast<int>(lines.size()));
                    what << " " << k + 1;
                    lines.insert(lines.begin() + k, lines[static_cast<std::size_t>(k)]);
                }
                text = join_lines(lines, final);
                break;
            case SWAP_LINES:
                if (lines.size() > 1) {
                    const int a = pick(static_cast<int>(lines.size()));
                    const int b = pick(static_cast<int>(lines.size()));
                    what << " " << a + 1 << " and " << b + 1;
                    std::swap(lines[static_cast<std::size_t>(a)], lines[static_cast<std::size_t>(b)]);
                }
                text = join_lines(lines, final);
                break;
            case TRUNCATE: {
                const int at = pick(static_cast<int>(text.size()) + 1);
                what << " at byte " << at;
                text.resize(static_cast<std::size_t>(at));
                break;
            }
            case BAD_NUMBER:
            case BAD_COUNT: {
                const auto toks = number_tokens(text, kind == BAD_COUNT);
                if (toks.empty()) break;
                const Token t = toks[static_cast<std::size_t>(pick(static_cast<int>(toks.size())))];
                const auto& pool = kind == BAD_COUNT ? counts_ : bad_numbers();
                const std::string v = pool[static_cast<std::size_t>(pick(static_cast<int>(pool.size())))];
                what << " '" << text.substr(t.pos, t.len) << "' -> '" << v << "' at byte " << t.pos;
                text.replace(t.pos, t.len, v);
                break;
            }
            case ANSWER_SLASH_STAR: {
                const std::string v = pick(2) == 0 ? "/" : "*";
                const auto toks = number_tokens(text, false);
                if (!toks.empty() && pick(2) == 0) {
                    const Token t = toks[static_cast<std::size_t>(pick(static_cast<int>(toks.size())))];
                    what << " '" << text.substr(t.pos, t.len) << "' -> '" << v << "'";
                    text.replace(t.pos, t.len, v);
                } else {
                    const int k = pick(static_cast<int>(lines.size()) + 1);
                    what << " line '" << v << "' before line " << k + 1;
                    lines.insert(lines.begin() + k, v);
                    text = join_lines(lines, final);
                }
                break;
            }
            case LONG_LINE: {
                const int len = 1001 + pick(4000);
                std::string l;
                switch (pick(3)) {
                    case 0: l = std::string(static_cast<std::size_t>(len), '9'); break;
                    case 1:
                        while (static_cast<int>(l.size()) < len) l += " 1.5";
                        break;
                    default:
                        while (static_cast<int>(l.size()) < len) l += "ABCDEFG ";
                        break;
                }
                const int k = pick(static_cast<int>(lines.size()) + 1);
                if (!lines.empty() && pick(2) == 0 && k < static_cast<int>(lines.size())) {
                    what << " of " << l.size() << " characters appended to line " << k + 1;
                    lines[static_cast<std::size_t>(k)] += l;
                } else {
                    what << " of " << l.size() << " characters before line " << k + 1;
                    lines.insert(lines.begin() + k, l);
                }
                text = join_lines(lines, final);
                break;
            }
            case BINARY_BYTES: {
                const int n = 1 + pick(8);
                what << " " << n << " at";
                for (int q = 0; q < n; ++q) {
                    const int at = pick(static_cast<int>(text.size()) + 1);
                    static const unsigned char special[] = {0, 0x1a, 0xff, 0x80, '\t', '\r', 0x7f, 0x01};
                    const unsigned char b = pick(2) == 0 ? special[pick(8)] : static_cast<unsigned char>(pick(256));
                    what << " " << at;
                    text.insert(static_cast<std::size_t>(at), 1, static_cast<char>(b));
                }
                break;
            }
            case EMPTY: text.clear(); break;
            case CRLF: {
                std::string out;
                for (const char c : text) {
                    if (c == '\n') out += '\r';
                    out += c;
                }
                text = out;
                break;
            }
            default: break;
        }
        return what.str();
    }

private:
    std::mt19937 rng_;
    std::vector<std::string> counts_;
};

// ------------------------------------------------------------ child processes

/// Exit codes of the child itself.
inline constexpr int CHILD_RETURNED = 111;   ///< the body returned and its checks held
inline constexpr int CHILD_CHECK_FAILED = 112;  ///< the body returned, a check failed

/// How a child ended.
struct Outcome {
    bool exited = false;   ///< ended by exit (else by a signal)
    int code = -1;         ///< exit code
    int signal = 0;        ///< the signal that ended it
    bool timed_out = false;
    std::string err;       ///< what it wrote on standard error
    std::string note;      ///< what the body noted with note() (its status, say)

    /// A sanitizer or the C++ runtime reported a fault.
    bool fault_reported() const {
        return err.find("Sanitizer") != std::string::npos || err.find("runtime error") != std::string::npos ||
               err.find("terminate called") != std::string::npos || err.find("Bounds check") != std::string::npos ||
               err.find("out of bounds") != std::string::npos;
    }
    /// The body returned and its checks held.
    bool returned() const { return exited && code == CHILD_RETURNED && !fault_reported(); }
    /// The program ended the run itself by exit code CODE (no fault reported).
    bool ended_with(int c) const { return exited && code == c && !fault_reported(); }
    std::string describe() const {
        std::ostringstream s;
        if (timed_out) s << "\n  timed out (the reader does not return)";
        else if (exited) s << "\n  exit code " << code;
        else s << "\n  killed by signal " << signal;
        if (!err.empty()) s << "\n  stderr:\n" << err.substr(0, 4000);
        return s.str();
    }
};

/// Notes TEXT for the parent (written to a file of the child's directory).
inline void note(const std::string& text) {
    std::ofstream out("child_note.txt", std::ios::binary);
    out << text;
}

/// Runs BODY in a child process with DIR as its working directory and at
/// most SECONDS of time.  BODY returns "" when its checks held, else what
/// failed.  Standard output is dropped, standard error kept.
inline Outcome run_child(const fs::path& dir, const std::function<std::string()>& body, int seconds = 10) {
    std::fflush(nullptr);
    const fs::path errfile = dir / "child_stderr.txt";
    const fs::path notefile = dir / "child_note.txt";
    std::error_code rmec;
    fs::remove(notefile, rmec);
    Outcome o;
    const pid_t pid = fork();
    if (pid < 0) {
        o.err = "fork failed";
        return o;
    }
    if (pid == 0) {
        const int fd = ::open(errfile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 2);
            ::close(fd);
        }
        const int nul = ::open("/dev/null", O_WRONLY);
        if (nul >= 0) {
            dup2(nul, 1);
            ::close(nul);
        }
        alarm(static_cast<unsigned>(seconds));
        std::error_code ec;
        fs::current_path(dir, ec);
        std::string problem;
        try {
            problem = body();
        } catch (const std::exception& e) {
            problem = std::string("exception escaped: ") + e.what();
        } catch (...) {
            problem = "exception escaped";
        }
        if (!problem.empty()) {
            const std::string m = "CHECK FAILED: " + problem + "\n";
            (void)!::write(2, m.data(), m.size());
            _exit(CHILD_CHECK_FAILED);
        }
        _exit(CHILD_RETURNED);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) {
        o.exited = true;
        o.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        o.signal = WTERMSIG(status);
        o.timed_out = o.signal == SIGALRM;
    }
    o.err = testsupport::read_file(errfile);
    o.note = testsupport::read_file(notefile);
    return o;
}

/// A printable form of TEXT for failure messages (first N characters).
inline std::string printable(const std::string& text, std::size_t n = 4000) {
    std::string out;
    for (std::size_t k = 0; k < text.size() && k < n; ++k) {
        const unsigned char c = static_cast<unsigned char>(text[k]);
        if (c == '\n') out += "\\n\n";
        else if (c == '\r') out += "\\r";
        else if (c < 32 || c >= 127) {
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02x", c);
            out += b;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > n) out += "...(" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace robust
