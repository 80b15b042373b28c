// The frame's stores: the status store (STASTO), the configuration records
// (CFGRED, CFGITM), the tagged text store (TAGSTO) and the text-to-number readers.
#include "frame/status.hpp"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/files.hpp"
#include "frame/hosttext.hpp"
#include "frame/pgexit.hpp"
#include "platform/fio.hpp"
#include "platform/run.hpp"
#include "shell/hostsvc.hpp"

namespace frame {
namespace {

namespace fio = plat::fio;

// ------------------------------------------------------------ configuration

constexpr int MAXLINES = 2000;
// Columns 3 to 72 of a record make 70 characters, so a stored line holds exactly that part.
constexpr std::size_t LINELEN = 70;

struct Config {
    std::vector<plat::Text<LINELEN>> lines;
    bool print = false;
    // Once set, every later line is kept whatever its item name; lines dropped before the option
    // was met are not brought back.
    bool readall = false;
    bool prev_kept = false;  // whether the line before (comments aside) was kept
};
Config g_cfg;  // read by the frame's start for the whole process
const bool g_cfg_kept = plat::keep_for_process(g_cfg);

// ------------------------------------------------------------ tagged store

constexpr int MAXTAGS = 120;
struct TagEntry {
    plat::Text<8> tag;
    plat::Text<132> text;
};
std::vector<TagEntry> g_tags;
const bool g_tags_kept = plat::keep_for_process(g_tags);

// A text shorter than the prefix is simply unequal, because substr stops at the end of the text.
bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Applies the keep rules to a new configuration line.
void add_config_line(std::string line, std::string_view program) {
    // The options act at once, so they already govern the keep rules for this line and those after
    // it. Each word is searched with a blank on both sides, so PRINT is not found inside NOPRINT.
    // The NO form is tested last and wins when both stand on the line.
    if (starts_with(line, "CONFIG-OPTIONS")) {
        const std::string_view opts = plat::sub(line, 16, 70);
        auto has = [&](std::string_view w) { return opts.find(w) != std::string_view::npos; };
        if (has(" PRINT ")) g_cfg.print = true;
        if (has(" NOPRINT ")) g_cfg.print = false;
        if (has(" READALL ")) g_cfg.readall = true;
        if (has(" NOREADALL ")) g_cfg.readall = false;
    }
    // The order of the tests matters. For program DORVAK, "MSIZE-DORVAK-X 500" is kept by the
    // third test before the general "MSIZE-" test can drop it, "MSIZE-OTHER 500" is dropped, and
    // plain "MSIZE 300" has no hyphen and stays as the common default. A line that begins with a
    // blank shares the fate of the line before it.
    bool keep = true;
    if (g_cfg.readall) {
        keep = true;
    } else if (line[0] == ' ') {
        keep = g_cfg.prev_kept;
    } else if (starts_with(line, "MSIZE-" + std::string(plat::trim(program)))) {
        keep = true;
    } else if (starts_with(line, "MSIZE-")) {
        keep = false;
    }
    // Recorded before the early return, so that the continuation lines of a dropped item are
    // dropped with it.
    g_cfg.prev_kept = keep;
    if (!keep) return;
    // LINWRD splits words at blanks only, so tabs and line-end characters must become blanks here.
    for (char& c : line)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    g_cfg.lines.emplace_back(line);
}

// Reads the records of the file open on UNIT into the configuration and
// closes the unit.  Returns 0 when the file was read to its end (or the
// configuration is full), otherwise minus the read's I/O status.
int read_config_records(int unit, std::string_view program) {
    int result = 0;
    // The limit counts the lines kept so far from all files together, not those of this file
    // alone.
    while (static_cast<int>(g_cfg.lines.size()) < MAXLINES) {
        std::string rec;
        const int ios = fio::read_record(unit, rec);
        if (ios == fio::IOS_END) break;
        if (ios != 0) {
            result = -std::abs(ios);
            break;
        }
        // Comments are passed over before the keep rules see them, so a comment between an item
        // and its continuation does not separate the two.
        if (!rec.empty() && rec[0] == '.') continue;
        // Padding to the full 70 characters lets add_config_line look at the first character even
        // when the record is empty or short.
        add_config_line(plat::pad(plat::sub(rec, 3, 72), LINELEN), program);
    }
    (void)fio::close(unit);
    return result;
}

// TAGSTO wants a span of modifiable strings, so the text is copied into a local one. The status is
// not passed on: when the tagged store is full the line is dropped without notice.
void tag_line(std::string_view text) {
    std::string l(text);
    int nout = 0, istat = 0;
    TAGSTO("APPEND", "CFGFIL", std::span<std::string>(&l, 1), 1, nout, istat);
}

// Text to number in double precision: the value, IERR as TXTREA gives it.
double text_number(std::string_view text, int& ierr) {
    const std::string_view t = plat::trim(text);
    ierr = 0;
    if (plat::is_blank(t)) return 0.0;
    // Tested before the read so that text such as "-" or "," gets its own code, -3, instead of an
    // I/O status. CFGITM's "," for a missing value therefore ends up as -3.
    if (std::none_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        ierr = -3;
        return 0.0;
    }
    double x = 0.0;
    // The field is as wide as the trimmed text. "12.5" is read with (F4.0) and gives 12.5, because
    // a written decimal point overrides the ".0"; "125" with (F3.0) gives 125.
    const std::string fmt = "(F" + std::to_string(t.size()) + ".0)";
    const int ios = fio::read_str(t, fmt, x);
    if (ios != 0) {
        ierr = ios;
        return 0.0;
    }
    return x;
}

}  // namespace

// ------------------------------------------------------------ status store

void STASTO(std::string_view op, std::string_view key, std::string& value) {
    const plat::Text<90> k(key);
    if (plat::text_eq(op, "PUT")) {
        for (int i = 0; i < AUXSTS.nkeys; ++i) {
            if (AUXSTS.key[static_cast<std::size_t>(i)] == k) {
                AUXSTS.value[static_cast<std::size_t>(i)] = value;
                return;
            }
        }
        // Reached only for a new key: a full store still accepts new values for the keys it has.
        if (AUXSTS.nkeys >= AuxstsArea::MAXKEY) return;
        AUXSTS.key[static_cast<std::size_t>(AUXSTS.nkeys)] = k;
        AUXSTS.value[static_cast<std::size_t>(AUXSTS.nkeys)] = value;
        ++AUXSTS.nkeys;
    } else if (plat::text_eq(op, "GET")) {
        // The result is fitted to the caller's length, so an empty string could receive nothing
        // and is first given the store's 90 characters.
        if (value.empty()) value.assign(90, ' ');
        for (int i = 0; i < AUXSTS.nkeys; ++i) {
            if (AUXSTS.key[static_cast<std::size_t>(i)] == k) {
                plat::assign(value, AUXSTS.value[static_cast<std::size_t>(i)].view());
                return;
            }
        }
        plat::assign(value, "");
    }
}

// The copy is a modifiable string, so the call below goes to the other overload and not back to
// this one. A GET through this form would fill only the copy.
void STASTO(std::string_view op, std::string_view key, std::string_view value) {
    std::string v(value);
    STASTO(op, key, v);
}

// ------------------------------------------------------------ configuration

void CFGRED(int unit, std::string_view name, int& status) {
    std::string home(80, ' ');
    shell::home_directory(home);
    const std::string fallback = "C:\\zorva\\";
    const std::string dir = plat::is_blank(home) ? fallback : home;
    std::string cand1(255, ' '), cand2(255, ' '), cand3(255, ' ');
    FILNAM(dir, "\\etc\\lconfig", ".cfg", cand1);
    FILNAM(dir, "\\etc\\z80cnfg", "", cand2);
    FILNAM(fallback, "\\etc\\z80cnfg", "", cand3);

    // Everything of an earlier call is cleared, so a second call starts afresh instead of adding
    // to the old lines.
    g_cfg.lines.clear();
    g_cfg.print = false;
    g_cfg.readall = false;
    g_cfg.prev_kept = false;
    status = 0;
    // Index of the next line to check for "@". It is shared by all the files read in this call, so
    // no line is followed twice.
    std::size_t scanned = 0;

    // Reads the file open on UNIT, then the files named by "@" lines.
    auto read_with_includes = [&]() {
        status = read_config_records(unit, name);
        // Included files are appended at the end and so are scanned in their turn, which makes
        // nested includes work. A file that names itself adds its own "@" line again each time,
        // and only the MAXLINES test ends that loop.
        while (scanned < g_cfg.lines.size() && static_cast<int>(g_cfg.lines.size()) < MAXLINES) {
            // This must be a copy: reading the further file appends to the vector and may move its
            // elements.
            const plat::Text<LINELEN> line = g_cfg.lines[scanned++];
            if (line(1) != '@') continue;
            int ios = 0;
            FILOPN(unit, "", line.sub(2, LINELEN), "", "READ", "FORMATTED", ios);
            // The unit is free again because read_config_records closed it. A further file that
            // does not open is skipped and leaves STATUS as it was.
            if (ios == 0) status = read_config_records(unit, name);
        }
    };

    int ios = 0;
    // This first file is optional: when it does not open, neither STATUS nor the tagged store
    // shows it.
    FILOPN(unit, "", cand1, "", "READ", "FORMATTED", ios);
    if (ios == 0) {
        tag_line(" Configuration file opened: " + std::string(plat::trim(cand1)));
        read_with_includes();
    }
    std::string last_dir = dir;
    ios = 0;
    FILOPN(unit, "", cand2, "", "READ", "FORMATTED", ios);
    if (ios == 0) {
        tag_line(" Configuration file opened: " + std::string(plat::trim(cand2)));
        read_with_includes();
    } else {
        tag_line(" Configuration file failed: " + std::string(plat::trim(cand2)));
        last_dir = fallback;
        ios = 0;
        FILOPN(unit, "", cand3, "", "READ", "FORMATTED", ios);
        if (ios == 0) {
            tag_line(" Configuration file opened: " + std::string(plat::trim(cand3)));
            read_with_includes();
        } else {
            tag_line(" Configuration file failed: " + std::string(plat::trim(cand3)));
            // Replaces even a 0 left by the first file, so STATUS is negative whenever both of the
            // last two candidates fail.
            status = -std::abs(ios);
        }
    }

    if (g_cfg.print && status == 0) {
        int dios = 0;
        FILOPN(unit, "", "config", ".dbg", "NEW", "FORMATTED", dios);
        if (dios == 0) {
            if (!plat::is_blank(home)) fio::write(unit, "(2A)", " Private directory: ", home);
            fio::write(unit, "(2A)", " Config directory : ", plat::trim(last_dir));
            fio::write(unit, "(A,I10)", " No of lines      : ", static_cast<int>(g_cfg.lines.size()));
            for (const auto& l : g_cfg.lines) fio::write(unit, "(5X,A)", l);
            (void)fio::close(unit);
        }
    }
}

void CFGITM(std::string_view op, std::string_view item, std::span<std::string> values, int maxv, int& nval) {
    if (!plat::text_eq(op, "GET")) return;
    // MAXV is limited to the strings really passed; a negative value counts as 0.
    const std::size_t m = static_cast<std::size_t>(std::clamp(maxv, 0, static_cast<int>(values.size())));
    for (std::size_t k = 0; k < m; ++k) plat::assign(values[k], "");
    nval = 0;
    // The count is the position of the last value that is not blank. It must be taken before
    // blanks are replaced by "," at the end.
    auto last_nonblank = [&]() {
        int n = 0;
        for (std::size_t k = 0; k < m; ++k)
            if (!plat::is_blank(values[k])) n = static_cast<int>(k) + 1;
        return n;
    };
    // The added blank makes the whole item name match: "MSIZE " does not find a line "MSIZE-DORVAK
    // 500". The first matching line wins.
    const std::string key = std::string(plat::trim(item)) + " ";
    std::size_t found = g_cfg.lines.size();
    if (key.size() <= LINELEN) {
        for (std::size_t i = 0; i < g_cfg.lines.size(); ++i) {
            if (g_cfg.lines[i].view().substr(0, key.size()) == key) {
                found = i;
                break;
            }
        }
    }
    if (found < g_cfg.lines.size()) {
        // The item name is word 1, so asking for the word after k + 1 words gives the value at
        // index k.
        for (std::size_t k = 0; k < m; ++k) LINWRD("GET", g_cfg.lines[found].view(), static_cast<int>(k) + 1, values[k]);
        nval = last_nonblank();
        // Continuation values go behind those found so far. With "INSTALLATION A B" followed by "
        // C", NVAL is 2 after the first line, C goes to index 2 and NVAL becomes 3.
        for (std::size_t j = found + 1; j < g_cfg.lines.size() && g_cfg.lines[j](1) == ' '; ++j) {
            for (std::size_t w = 1; static_cast<std::size_t>(nval) + w <= m; ++w)
                LINWRD("GET", g_cfg.lines[j].view(), static_cast<int>(w), values[static_cast<std::size_t>(nval) + w - 1]);
            nval = last_nonblank();
        }
    }
    for (std::size_t k = 0; k < m; ++k)
        if (plat::is_blank(values[k])) plat::assign(values[k], ",");
}

void LINWRD(std::string_view op, std::string_view line, int n, std::string& word) {
    if (!plat::text_eq(op, "GET")) return;
    const std::size_t len = line.size();
    std::size_t col = 0;  // 0-based
    // Each pass moves from the current word to the start of the next. In "AB  CD EF" with N = 1,
    // the blank is found at 2, the next word at 4, and the result is "CD". A leading blank is
    // found at once, which is why N = 1 then gives the first word.
    for (int k = 0; k < n; ++k) {
        const std::size_t b = line.find(' ', col);
        if (b == std::string_view::npos) return;
        std::size_t p = b;
        while (p < len && line[p] == ' ') ++p;
        if (p >= len) return;
        col = p;
    }
    std::size_t e = line.find(' ', col);
    if (e == std::string_view::npos) e = len;
    plat::assign(word, line.substr(col, e - col));
}

void MEMSIZ(std::string_view subnam, int& size) {
    std::string prog(20, ' ');
    PGNAME("GET", prog);
    std::string host(80, ' ');
    CMPNAM(host);
    const std::string hostkey = std::string(plat::trim(host)) + "=";
    const std::string p(plat::trim(prog));

    struct Sizes {
        int a = 0;
        int b = 0;
    };
    // An item that is not configured gives 0 for both sizes, since its values come back as "," and
    // convert with an error. Any nonzero IERR counts as no number, even a mere fraction.
    auto lookup = [&](const std::string& item) {
        Sizes s;
        std::vector<std::string> v(30, std::string(50, ' '));
        int nval = 0;
        CFGITM("GET", item, v, 30, nval);
        int ierr = 0;
        s.a = TXTINT(v[0], ierr);
        if (ierr != 0) s.a = 0;
        // The loop runs on after a match, so the last "<computer>=n" value of the item decides.
        for (const auto& val : v) {
            if (val.compare(0, hostkey.size(), hostkey) != 0) continue;
            s.b = TXTINT(std::string_view(val).substr(hostkey.size()), ierr);
            if (ierr != 0) s.b = 0;
        }
        return s;
    };
    Sizes s1;
    if (!plat::is_blank(subnam)) s1 = lookup("MSIZE-" + p + "-" + std::string(plat::trim(subnam)));
    const Sizes s2 = lookup("MSIZE-" + p);
    const Sizes s3 = lookup("MSIZE");
    // From the most to the least specific. "MSIZE-DORVAK 500 HOST1=800" gives 800 on HOST1 and 500
    // elsewhere, unless a sub-task item gave a number first.
    for (int v : {s1.b, s1.a, s2.b, s2.a, s3.b}) {
        if (v != 0) {
            size = v;
            return;
        }
    }
    size = s3.a;
}

float TXTREA(std::string_view text, int& ierr) {
    const double x = text_number(text, ierr);
    // Tested before the cast, because converting a double outside the range of float is undefined.
    if (ierr == 0 && std::fabs(x) > FLT_MAX) {
        ierr = fio::err::INPUT_CONVERSION;  // no single-precision number
        return 0.0F;
    }
    return static_cast<float>(x);
}

int TXTINT(std::string_view text, int& ierr) {
    // Read in double precision: every integer of 32 bits is exact there.
    const double x = text_number(text, ierr);
    if (ierr != 0) return 0;
    // Also guards the cast to int below. The limits are symmetric, so -2147483648 is reported as
    // overflow too.
    if (std::fabs(x) > 2147483647.0) {
        ierr = -1;
        return x > 0 ? 2147483647 : -2147483647;
    }
    const double t = std::trunc(x);
    ierr = t != x ? -2 : 0;
    return static_cast<int>(t);
}

// ------------------------------------------------------------ tagged store

void TAGSTO(std::string_view op, std::string_view tag, std::span<std::string> lines, int nlin, int& nout,
            int& istat) {
    istat = 0;
    std::string o(op.substr(0, std::min<std::size_t>(op.size(), 10)));
    UPCASE(o);
    const plat::Text<8> t(tag);
    const bool all = t.blank();
    const int n = std::clamp(nlin, 0, static_cast<int>(lines.size()));
    if (plat::text_eq(o, "CLEAR")) {
        if (all) g_tags.clear();
        else std::erase_if(g_tags, [&](const TagEntry& e) { return e.tag == t; });
    } else if (plat::text_eq(o, "APPEND")) {
        // When the store fills up midway, the lines already added stay in it.
        for (int i = 0; i < n; ++i) {
            if (static_cast<int>(g_tags.size()) >= MAXTAGS) {
                istat = -1;
                break;
            }
            g_tags.push_back({t, plat::Text<132>(lines[static_cast<std::size_t>(i)])});
        }
    } else if (plat::text_eq(o, "GET")) {
        nout = 0;
        for (const auto& e : g_tags) {
            if (!all && !(e.tag == t)) continue;
            // Tested only when a further matching entry turns up, so exactly NLIN matches still
            // give ISTAT 0.
            if (nout >= n) {
                istat = -1;
                break;
            }
            plat::assign(lines[static_cast<std::size_t>(nout)], e.text.view());
            ++nout;
        }
    } else if (plat::text_eq(o, "PRINT")) {
        int inunit = 0, prunit = 0;
        IOUNIT(2, inunit, prunit);
        for (const auto& e : g_tags) {
            if (!all && !(e.tag == t)) continue;
            fio::write(prunit, "(1X,A)", e.text.trimmed());
        }
    }
}

int cfg_line_count() { return static_cast<int>(g_cfg.lines.size()); }

// The result points into the stored line, so it must not be used after CFGRED has read the
// configuration again. An index out of range gives an empty view.
std::string_view cfg_line(int i) {
    if (i < 1 || i > cfg_line_count()) return {};
    return g_cfg.lines[static_cast<std::size_t>(i - 1)].view();
}

bool cfg_print_option() { return g_cfg.print; }
bool cfg_readall_option() { return g_cfg.readall; }

// The status store, filled for the whole process.
const bool AUXSTS_kept = plat::keep_for_process(AUXSTS);

}  // namespace frame
