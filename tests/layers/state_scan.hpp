// The state check's scanner.  It reads the C++ sources of a tree (every
// .cpp and .hpp outside tests/, bench/, fuzz/ and build folders) and reports
//   (a) a mutable function static: a "static" or "thread_local" declaration
//       inside a function that is neither const nor constexpr;
//   (b) a mutable namespace-scope variable (or static data member) that is
//       not registered: its name must be the first argument of a
//       keep_for_run( or keep_for_process( call (platform/run.hpp) in the
//       same source file, or, for a variable defined in a header, in a file
//       of the same top-level folder.  Constants, references and
//       declarations (extern, functions) are not variables of their own;
//   (c) a value of pi written by hand (3.1415..., 6.2831..., 57.29...,
//       0.017453..., acos(-1), atan(1)*4, 4*atan(1), M_PI) outside
//       platform/fmath.hpp, which holds pi and the degree factors;
//   (d) the acceleration of gravity (9.81) or the density of sea water
//       (1025.) written by hand outside platform/fmath.hpp, which names
//       them once beside pi.
// Comments, string and character literals and preprocessor lines are
// blanked before the scan, so a comment may name a value freely.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/test_support.hpp"

namespace statescan {

namespace fs = std::filesystem;

struct Finding {
    std::string file;  // relative to the root, '/'-separated
    int line = 0;
    std::string kind;  // "function static", "unregistered variable", "hand-written pi", "hand-written g or density"
    std::string name;  // the variable's name, or the text of the value

    std::string message() const { return file + ":" + std::to_string(line) + ": " + kind + " " + name; }
};

/// One piece of a C++ source that is not code: a preprocessor line (with its
/// continuations), a comment, or a string or character literal (raw strings
/// included).  BEGIN..END is the whole piece; for a literal TEXT_BEGIN..
/// TEXT_END is what stands between its delimiters (for the others the whole
/// piece again).
struct Piece {
    enum Kind { directive, comment, string, raw_string, character };
    Kind kind = directive;
    std::size_t begin = 0, end = 0, text_begin = 0, text_end = 0;
};

/// Calls VISIT(piece) for every piece of SRC that is not code, in order.  A
/// '#' opens a directive only as the first character of a line (after
/// blanks); an apostrophe after a letter or digit is a digit separator, not
/// a character literal.  A literal ends at its closing quote or at the end
/// of its line; an unclosed comment or raw string at the end of the source.
/// The state check blanks the pieces, the text check reads the literals.
template <class Visit>
void for_each_piece(const std::string& src, Visit&& visit) {
    const std::size_t n = src.size();
    std::size_t i = 0;
    bool line_start = true;
    while (i < n) {
        const char c = src[i];
        if (line_start && (c == ' ' || c == '\t')) {
            ++i;
            continue;
        }
        if (line_start && c == '#') {  // a preprocessor line and its continuations
            std::size_t j = i;
            while (j < n && !(src[j] == '\n' && src[j - 1] != '\\')) ++j;
            visit(Piece{Piece::directive, i, j, i, j});
            i = j;
            continue;
        }
        line_start = false;
        if (c == '\n') {
            line_start = true;
            ++i;
        } else if (src.compare(i, 2, "//") == 0) {
            std::size_t j = src.find('\n', i);
            if (j == std::string::npos) j = n;
            visit(Piece{Piece::comment, i, j, i, j});
            i = j;
        } else if (src.compare(i, 2, "/*") == 0) {
            std::size_t j = src.find("*/", i + 2);
            j = j == std::string::npos ? n : j + 2;
            visit(Piece{Piece::comment, i, j, i, j});
            i = j;
        } else if (c == '"' && i > 0 && src[i - 1] == 'R') {  // raw string R"d( ... )d"
            const std::size_t open = std::min(src.find('(', i), n);
            const std::string delim = ")" + src.substr(i + 1, open - i - 1) + "\"";
            const std::size_t close = std::min(src.find(delim, open), n);
            const std::size_t end = std::min(n, close + delim.size());
            visit(Piece{Piece::raw_string, i, end, std::min(open + 1, close), close});
            i = end;
        } else if (c == '"' || (c == '\'' && !(i > 0 && std::isalnum(static_cast<unsigned char>(src[i - 1]))))) {
            std::size_t j = i + 1;
            while (j < n && src[j] != c && src[j] != '\n') j += src[j] == '\\' ? 2 : 1;
            visit(Piece{c == '"' ? Piece::string : Piece::character, i, std::min(j + 1, n), i + 1, std::min(j, n)});
            i = j + 1;
        } else {
            ++i;
        }
    }
}

/// SRC with comments, string and character literals blanked (newlines kept)
/// and preprocessor lines (with their continuations) blanked.  A literal
/// keeps its quotes (a raw string its R and its outer quotes).
inline std::string strip(const std::string& src) {
    std::string out = src;
    for_each_piece(src, [&](const Piece& p) {
        std::size_t a = p.begin, b = p.end;
        if (p.kind == Piece::string || p.kind == Piece::character) a = p.text_begin, b = p.text_end;
        if (p.kind == Piece::raw_string) a = p.begin + 1, b = p.end - 1;
        for (std::size_t k = a; k < b; ++k)
            if (out[k] != '\n') out[k] = ' ';
    });
    return out;
}

// The patterns of the scan, built once.
inline const std::regex kAttribute(R"(\[\[[^\]]*\]\])");
inline const std::regex kBlanks(R"(\s+)");
inline const std::regex kOuterBlanks(R"(^ +| +$)");
inline const std::regex kArrayBound(R"(\[[^\]]*\])");
inline const std::regex kLastName(R"(([&*]?)\s*([A-Za-z_]\w*)\s*$)");
inline const std::regex kReferenceName(R"(&\s*[A-Za-z_]\w*\s*$)");
inline const std::regex kLeadingSpaces(R"(^ +)");
inline const std::regex kStaticWord(R"(^(static|thread_local)\b)");
inline const std::regex kStaticAssert(R"(^static_assert\b)");
inline const std::regex kStaticName(R"(([A-Za-z_]\w*)\s*(\[[^\]]*\])?\s*$)");
inline const std::regex kLeadingBlanks(R"(^\s+)");
inline const std::regex kExternC(R"(^\s*extern\s*"\s*"\s*$)");
inline const std::regex kTypeKeyword(R"(\b(class|struct|union|enum)\b)");
inline const std::regex kStaticMember(R"(^static\b)");
inline const std::regex kStaticPrefix(R"(^static\s+(inline\s+)?)");

/// TEXT without everything inside angle brackets (template arguments).
inline std::string drop_angles(const std::string& text) {
    std::string out;
    int depth = 0;
    for (char c : text) {
        if (c == '<') ++depth;
        else if (c == '>' && depth > 0) --depth;
        else if (depth == 0) out += c;
    }
    return out;
}

/// Whether TEXT holds an '=' outside parentheses (an initialiser, not a
/// default argument).
inline bool top_level_assignment(const std::string& text) {
    int depth = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == '=' && depth == 0) {
            const char before = k > 0 ? text[k - 1] : ' ';
            const char after = k + 1 < text.size() ? text[k + 1] : ' ';
            if (before != '=' && before != '!' && before != '<' && before != '>' && after != '=') return true;
        }
    }
    return false;
}

inline bool has_word(const std::string& text, const std::string& word) {
    auto ident = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at == 0 || !ident(text[at - 1])) && (end >= text.size() || !ident(text[end]))) return true;
    }
    return false;
}

/// The names declared by the declaration DECL (without its ';'), or none
/// when it declares no variable of its own: a constant, a reference, an
/// extern or friend declaration, a type, a function, an alias.
inline std::vector<std::string> declared_names(std::string decl) {
    decl = std::regex_replace(decl, kAttribute, " ");  // attributes
    decl = std::regex_replace(decl, kBlanks, " ");
    decl = std::regex_replace(decl, kOuterBlanks, "");
    if (decl.empty()) return {};
    static const std::regex skip(
        R"(^(using|typedef|template|friend|static_assert|extern|namespace|enum|struct|class|union|return|public|private|protected)\b)");
    if (std::regex_search(decl, skip)) return {};
    // Split at the top-level commas into declarators.
    std::vector<std::string> parts;
    int depth = 0;
    std::string cur;
    for (char c : decl) {
        if (c == '(' || c == '[' || c == '{' || c == '<') ++depth;
        if (c == ')' || c == ']' || c == '}' || c == '>') --depth;
        if (c == ',' && depth == 0) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    // The head of the first declarator (before its initialiser) carries the type.
    auto head_of = [](const std::string& d) {
        std::size_t cut = d.size();
        int dp = 0;
        for (std::size_t k = 0; k < d.size(); ++k) {
            const char c = d[k];
            if (c == '<') ++dp;
            if (c == '>') --dp;
            if (dp == 0 && (c == '=' || c == '{')) {
                cut = k;
                break;
            }
        }
        return d.substr(0, cut);
    };
    const std::string head0 = drop_angles(head_of(parts[0]));
    if (head0.find('(') != std::string::npos) return {};  // a function (or a variable initialised in parentheses)
    if (has_word(head0, "const") || has_word(head0, "constexpr") || has_word(head0, "consteval")) return {};
    std::vector<std::string> names;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        std::string h = drop_angles(head_of(parts[k]));
        h = std::regex_replace(h, kArrayBound, " ");  // array bounds
        std::smatch m;
        if (!std::regex_search(h, m, kLastName)) continue;
        if (m[1] == "&") continue;  // a reference names state kept elsewhere
        if (k == 0 && std::regex_search(h, kReferenceName)) continue;
        const std::string name = m[2];
        static const std::set<std::string> keywords{"break", "continue", "default", "return", "public", "private",
                                                     "protected", "else", "do", "override", "final"};
        if (keywords.count(name) != 0) continue;
        names.push_back(name);
    }
    return names;
}

/// One file's declarations found by the scan.
struct Declarations {
    std::vector<std::pair<int, std::string>> variables;  // mutable namespace-scope variables and static members
    std::vector<std::pair<int, std::string>> statics;    // mutable function statics
};

/// The mutable namespace-scope variables and function statics of the
/// stripped source S.
inline Declarations declarations(const std::string& s) {
    Declarations out;
    enum Scope { ns, cls, fn, blk, expr };
    std::vector<Scope> stack;
    std::string stmt;       // the statement since the last ';', '{' or '}'
    int stmt_line = 0;      // its first line
    int line = 1;
    int parens = 0;
    int hidden = 0;         // depth of braces whose contents are skipped (initialisers)
    auto scope = [&] { return stack.empty() ? ns : stack.back(); };
    auto begin_stmt = [&] {
        stmt.clear();
        parens = 0;
    };
    auto fn_static = [&](const std::string& st) {
        std::string t = std::regex_replace(st, kBlanks, " ");
        t = std::regex_replace(t, kLeadingSpaces, "");
        if (!std::regex_search(t, kStaticWord)) return;
        if (std::regex_search(t, kStaticAssert)) return;
        const std::string head = drop_angles(t.substr(0, t.find_first_of("={")));
        if (has_word(head, "const") || has_word(head, "constexpr")) return;
        std::smatch m;
        if (std::regex_search(head, m, kStaticName))
            out.statics.emplace_back(stmt_line, m[1]);
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\n') ++line;
        if (hidden > 0) {
            if (c == '{') ++hidden;
            if (c == '}') --hidden;
            if (hidden == 0) stack.pop_back();
            continue;
        }
        if (c == '{') {
            const Scope here = scope();
            const std::string head = drop_angles(stmt);
            if (here == fn || here == blk) {
                fn_static(stmt);
                if (std::regex_search(std::regex_replace(stmt, kLeadingBlanks, ""),
                                      kStaticWord)) {
                    stack.push_back(expr);  // a static's initialiser
                    hidden = 1;
                    begin_stmt();
                    continue;
                }
                stack.push_back(blk);
                begin_stmt();
                continue;
            }
            if (parens > 0) {  // a brace inside parentheses: part of an expression
                stack.push_back(expr);
                hidden = 1;
                continue;
            }
            if (has_word(head, "namespace") || std::regex_search(head, kExternC)) {
                stack.push_back(ns);
                begin_stmt();
            } else if (std::regex_search(head, kTypeKeyword) &&
                       head.find('=') == std::string::npos && head.find('(') == std::string::npos) {
                stack.push_back(cls);
                begin_stmt();
            } else if (head.find('(') != std::string::npos && !top_level_assignment(head)) {
                stack.push_back(fn);
                begin_stmt();
            } else {
                stack.push_back(expr);  // an initialiser: the declaration goes on after it
                hidden = 1;
            }
            continue;
        }
        if (c == '}') {
            if (!stack.empty()) stack.pop_back();
            begin_stmt();
            continue;
        }
        if (c == '(') ++parens;
        if (c == ')') --parens;
        if (c == ';' && parens <= 0) {
            const Scope here = scope();
            if (here == ns) {
                for (const auto& name : declared_names(stmt)) out.variables.emplace_back(stmt_line, name);
            } else if (here == cls) {
                std::string t = std::regex_replace(stmt, kLeadingBlanks, "");
                if (std::regex_search(t, kStaticMember) && !std::regex_search(t, kStaticAssert))
                    for (const auto& name : declared_names(std::regex_replace(t, kStaticPrefix, "")))
                        out.variables.emplace_back(stmt_line, name);
            } else if (here == fn || here == blk) {
                fn_static(stmt);
            }
            begin_stmt();
            continue;
        }
        if (stmt.find_first_not_of(" \t\n") == std::string::npos && !std::isspace(static_cast<unsigned char>(c)))
            stmt_line = line;
        stmt += c;
    }
    return out;
}

/// Every hand-written value of pi in the stripped source S: (line, text).
inline std::vector<std::pair<int, std::string>> hand_written_pi(const std::string& s) {
    static const std::regex pi(
        R"((^|[^0-9A-Za-z_.])((3\.1415|6\.2831|57\.29|0?\.017453|1\.570796)[0-9]*[fFlL]?)|)"
        R"(\bacos\s*\(\s*-\s*1[0-9.]*[fF]?\s*\)|\batan\s*\(\s*1[0-9.]*[fF]?\s*\)\s*\*\s*4|)"
        R"(\b4[0-9.]*[fF]?\s*\*\s*(std::)?atan\s*\(\s*1[0-9.]*[fF]?\s*\)|\bM_PI\b)");
    std::vector<std::pair<int, std::string>> found;
    bool any = false;  // the pattern is slow: files without a candidate are passed over
    for (const char* key : {"3.1415", "6.2831", "57.29", ".017453", "1.570796", "acos", "atan", "M_PI"})
        any = any || s.find(key) != std::string::npos;
    if (!any) return found;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), pi); it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        const std::size_t at = static_cast<std::size_t>(m.position(0)) + m[1].length();
        const int line = 1 + static_cast<int>(std::count(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        std::string text = m[2].matched ? m[2].str() : m[0].str();
        found.emplace_back(line, text);
    }
    return found;
}

/// Every hand-written acceleration of gravity (9.81...) or sea-water
/// density (1025. ...) in the stripped source S: (line, text).  An integer
/// 1025 is a count, not a density.
inline std::vector<std::pair<int, std::string>> hand_written_g_rho(const std::string& s) {
    static const std::regex value(R"((^|[^0-9A-Za-z_.])((9\.81|1025\.|512\.5)[0-9]*[fFlL]?))");
    std::vector<std::pair<int, std::string>> found;
    if (s.find("9.81") == std::string::npos && s.find("1025.") == std::string::npos &&
        s.find("512.5") == std::string::npos)
        return found;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), value); it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        const std::size_t at = static_cast<std::size_t>(m.position(0)) + m[1].length();
        const int line = 1 + static_cast<int>(std::count(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        found.emplace_back(line, m[2].str());
    }
    return found;
}

/// The top-level folder of the relative path REL.
inline std::string top_folder(const std::string& rel) { return rel.substr(0, rel.find('/')); }

/// The source files of the tree ROOT (relative, '/'-separated, sorted).
inline std::vector<std::string> source_files(const fs::path& root) {
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory()) {
            if (it.depth() == 0 && (name == "tests" || name == "bench" || name == "fuzz")) it.disable_recursion_pending();
            if (name.rfind("build", 0) == 0 || name.front() == '.') it.disable_recursion_pending();
            continue;
        }
        const std::string ext = it->path().extension().string();
        if (ext != ".cpp" && ext != ".hpp") continue;
        files.push_back(fs::relative(it->path(), root).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

/// Every fault of the tree ROOT, in file order.
inline std::vector<Finding> scan_tree(const fs::path& root) {
    const auto files = source_files(root);
    std::map<std::string, std::string> stripped;
    std::map<std::string, std::set<std::string>> registered;  // by top-level folder
    std::map<std::string, std::set<std::string>> registered_here;  // by file
    static const std::regex reg(R"(\bkeep_for_(run|process)\s*\(\s*([A-Za-z_][\w:]*))");
    for (const auto& f : files) {
        stripped[f] = strip(testsupport::read_file(root / f));
        const std::string& s = stripped[f];
        if (s.find("keep_for_") == std::string::npos) continue;
        for (auto it = std::sregex_iterator(s.begin(), s.end(), reg); it != std::sregex_iterator(); ++it) {
            std::string name = (*it)[2];
            if (const auto k = name.rfind("::"); k != std::string::npos) name = name.substr(k + 2);
            registered[top_folder(f)].insert(name);
            registered_here[f].insert(name);
        }
    }
    std::vector<Finding> found;
    for (const auto& f : files) {
        const std::string& s = stripped[f];
        const Declarations d = declarations(s);
        for (const auto& [line, name] : d.statics) found.push_back({f, line, "function static", name});
        // A variable of a source file is registered in that file; one of a
        // header (an area shared by the folder) anywhere in the folder.
        const bool header = f.size() > 4 && f.compare(f.size() - 4, 4, ".hpp") == 0;
        const auto& where = header ? registered[top_folder(f)] : registered_here[f];
        for (const auto& [line, name] : d.variables)
            if (where.count(name) == 0) found.push_back({f, line, "unregistered variable", name});
        if (f != "platform/fmath.hpp") {
            for (const auto& [line, text] : hand_written_pi(s)) found.push_back({f, line, "hand-written pi", text});
            for (const auto& [line, text] : hand_written_g_rho(s))
                found.push_back({f, line, "hand-written g or density", text});
        }
    }
    return found;
}

}  // namespace statescan
