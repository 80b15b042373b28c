// Parameter input: integers, reals and short texts with present values and
// range checks, asked together on one line or one by one.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "dialogue/decode.hpp"
#include "dialogue/detail.hpp"
#include "dialogue/macro.hpp"
#include "dialogue/questions.hpp"

namespace dialogue {

namespace {

char type_of(std::string_view types, int i) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(types[static_cast<std::size_t>(i - 1)])));
}

}  // namespace

void PARIN(int& ifile, int& iresu, std::span<int, 2> iaux, std::string_view prompt, int npar, std::string_view types,
           std::span<const std::string> names, std::span<const float> range, std::span<float> rval,
           std::span<int> ival, std::span<std::string> cval, int& istat) {
    detail::out_args(ifile, iresu, iaux);
    istat = 10;
    // Every parameter needs its type, name, range and the array of its value.
    const auto np = static_cast<std::size_t>(std::max(npar, 0));
    if (npar < 1 || types.size() < np || names.size() < np || range.size() < 2 * np) {
        istat = -1;
        return;
    }
    for (int i = 1; i <= npar; ++i) {
        const char t = type_of(types, i);
        const auto k = static_cast<std::size_t>(i);
        if ((t == 'I' && ival.size() < k) || (t == 'R' && rval.size() < k) || (t != 'I' && t != 'R' && cval.size() < k)) {
            istat = -1;
            return;
        }
    }
    auto lo = [&](int i) { return range[2 * static_cast<std::size_t>(i - 1)]; };
    auto hi = [&](int i) { return range[2 * static_cast<std::size_t>(i - 1) + 1]; };
    auto gfmt = [](float v) { return detail::fmt("(G15.6)", v); };
    auto value_text = [&](int i) {
        const char t = type_of(types, i);
        const auto k = static_cast<std::size_t>(i - 1);
        if (t == 'R') return detail::padn(gfmt(rval[k]), 16);
        if (t == 'I') return detail::padn(detail::fmt("(I16)", ival[k]), 16);
        return detail::padn(cval[k], 16);
    };
    auto range_line = [&](int i) {
        detail::line(" Valid range of parameter" + detail::fmt("(I3)", i) + " is (" + gfmt(lo(i)) + " ," + gfmt(hi(i)) +
                     " )");
    };

    // The combined prompt, compressed, for the one-by-one record.
    std::string all = detail::padn(prompt, 80);
    detail::compress(all, 70);
    const std::string all_ident(plat::trim(all.substr(0, 70)));

    if (npar == 1 && VORNPAR(vp::MACIN) != 1) detail::blank_line();
    bool together = npar > 1;
    int i = 1;                // the parameter asked by itself
    bool star = false;        // this answer is read from the terminal after "*"
    bool star_typed = false;  // the "*" came from the terminal: it is what gets recorded

    auto record = [&](const detail::Step& s, const std::string& ans, const std::string& ident) {
        if (s.macout != 1) return;
        if (star && star_typed) {
            VORNOUT(" ", s.outunit, " *" + std::string(35, ' ') + " ' " + ident);
        } else if (ans.size() < 37) {
            VORNOUT(" ", s.outunit, " " + detail::padn(ans, 36) + " ' " + ident);
        } else {
            VORNOUT(" ", s.outunit, " " + ans + " &");
            VORNOUT(" ", s.outunit, std::string(37, ' ') + " ' " + ident);
        }
    };
    auto one_by_one = [&](const detail::Step& s) {
        if (s.macout == 1) VORNOUT(" ", s.outunit, " !" + std::string(28, ' ') + " ' " + all_ident);
        together = false;
        i = 1;
        istat = 10;
        star = false;
        star_typed = false;
    };

    for (;;) {
        std::string pb = detail::padn(together ? prompt : std::string_view(names[static_cast<std::size_t>(i - 1)]), 80);
        const int l = detail::compress(pb, 70);
        const bool layout1 = l <= 36;
        const std::string p36 = pb.substr(0, 36);
        const std::string p64 = pb.substr(0, 64);
        const std::string ident(plat::trim(pb.substr(0, 70)));
        const std::string vt = together ? std::string() : value_text(i);
        const bool from_macro = VORNPAR(vp::MACIN) == 1 && !star;
        if (!from_macro) {
            if (!together) {
                if (layout1) {
                    detail::prompt(" " + p36 + " ( " + vt + " ) :");
                } else {
                    detail::line(" " + p64);
                    detail::prompt(std::string(37, ' ') + " ( " + vt + " ) :");
                }
            } else {
                detail::blank_line();
                if (layout1) {
                    detail::prompt(" " + p36 + " :");
                } else {
                    detail::line(" " + p64);
                    detail::prompt(std::string(38, ' ') + ":");
                }
            }
        }

        std::string answer(80, ' ');
        std::string pr = pb;
        const detail::Step s = detail::ask(star, pr, answer, {}, 0, ifile, iresu, iaux);
        if (s.ibatch > 0 && s.istat < 0) {
            istat = s.istat;
            return;
        }
        if (s.code >= 1 && s.code <= 9) continue;
        detail::compress(answer, 80);
        std::string proper(plat::trim(detail::answer_proper(answer)));

        if (from_macro && s.idisp == 1) {
            const std::string a = proper.substr(0, std::min<std::size_t>(proper.size(), 119));
            const std::string first = a.substr(0, std::min<std::size_t>(a.size(), 39));
            if (!together) {
                if (layout1) {
                    detail::line(" " + p36 + " ( " + vt + " ) > " + first);
                } else {
                    detail::line(" " + p64);
                    detail::line(std::string(37, ' ') + " ( " + vt + " ) > " + first);
                }
            } else {
                detail::blank_line();
                if (layout1) {
                    detail::line(" " + p36 + " > " + first);
                } else {
                    detail::line(" " + p64);
                    detail::line(std::string(38, ' ') + "> " + first);
                }
            }
            if (a.size() > 39) detail::line(" " + a.substr(39));
        }
        switch (detail::check_replayed(from_macro, answer, 70, pb, ident, istat)) {
            case detail::Replayed::failed:
                return;
            case detail::Replayed::keyboard:
                star = true;
                star_typed = false;
                continue;
            case detail::Replayed::ask_again:
                continue;
            case detail::Replayed::take:
                break;
        }

        auto items = blank_items(12, 16);
        int nit = 0;
        int nn = static_cast<int>(proper.size());
        VORNITM(proper, nn, items, nit, 12);
        const bool empty = nit == 0;
        if (empty) {
            items[0] = detail::padn("/", 16);
            nit = 1;
            proper = "/";
        }

        const int want = together ? npar : 1;
        if (nit != want) {
            if (!empty && !(together && from_macro)) {
                detail::blank_line();
                detail::line(" ** WARNING ** " + detail::fmt("(I2)", want) + " input parameters are required");
            }
            if (together) one_by_one(s);
            continue;
        }

        if (together) {
            bool error = false;
            std::vector<float> rv(np, 0.0f);
            std::vector<int> iv(np, 0);
            for (int j = 1; j <= npar; ++j) {
                std::string item = items[static_cast<std::size_t>(j - 1)];
                if (plat::trim(item) == "/") continue;
                istat = 0;
                if (type_of(types, j) == 'C') continue;
                int ierr = 0;
                VORNNUM(rv[static_cast<std::size_t>(j - 1)], iv[static_cast<std::size_t>(j - 1)], item, 16, ierr);
                if (ierr != 0) {
                    error = true;
                    continue;
                }
                const float v = rv[static_cast<std::size_t>(j - 1)];
                if (VORNPAR(vp::IRCK) == 1 && (v < lo(j) || v > hi(j))) {
                    error = true;
                    detail::line(" ** WARNING ** ");
                    range_line(j);
                }
            }
            if (error) {
                one_by_one(s);
                continue;
            }
            for (int j = 1; j <= npar; ++j) {
                const std::string& item = items[static_cast<std::size_t>(j - 1)];
                if (plat::trim(item) == "/") continue;
                const auto k = static_cast<std::size_t>(j - 1);
                const char t = type_of(types, j);
                if (t == 'I') ival[k] = iv[k];
                else if (t == 'R') rval[k] = rv[k];
                else if (t == 'C') plat::assign(cval[k], plat::trim(item));
            }
            record(s, proper, ident);
            return;
        }

        // One parameter, one item.
        const auto k = static_cast<std::size_t>(i - 1);
        const char t = type_of(types, i);
        std::string item = items[0];
        const std::string word(plat::trim(item));
        if (word == "/") {
            if (VORNPAR(vp::IRCK) == 1 && (t == 'I' || t == 'R')) {
                const float v = t == 'I' ? static_cast<float>(ival[k]) : rval[k];
                if (v < lo(i) || v > hi(i)) {
                    VORNPAR(vp::SILENT) = 0;
                    detail::line(" ** WARNING ** ");
                    detail::line(" Illegal value of par.: " + std::string(plat::trim(names[k])));
                    detail::line(" Present value: " + gfmt(v));
                    range_line(i);
                    if (s.ibatch >= 1) {
                        const int r = detail::check(2, answer, ident);
                        if (r < 0) {
                            istat = r;
                            return;
                        }
                    }
                    continue;
                }
            }
        } else if (!word.empty() && word[0] == '*') {
            star_typed = !from_macro;
            star = true;
            continue;
        } else {
            istat = 0;
            if (t == 'C') {
                plat::assign(cval[k], word);
            } else {
                float r = 0.0f;
                int iv = 0;
                int ierr = 0;
                VORNNUM(r, iv, item, 16, ierr);
                bool refused = false;
                if (ierr != 0) {
                    refused = true;
                } else if (VORNPAR(vp::IRCK) == 1 && (r < lo(i) || r > hi(i))) {
                    detail::line(" ** WARNING ** ");
                    range_line(i);
                    if (!from_macro && s.ibatch < 1) continue;
                    refused = true;
                }
                if (refused) {
                    const int c = detail::check(2, answer, ident);
                    if (c < 0) {
                        istat = c;
                        return;
                    }
                    if (c == RCK_KEYBOARD) {
                        star = true;
                        star_typed = false;
                    }
                    continue;
                }
                if (t == 'I') ival[k] = iv;
                else if (t == 'R') rval[k] = r;
            }
        }
        record(s, proper, ident);
        if (i >= npar) return;
        ++i;
        star = false;
        star_typed = false;
    }
}

void PARIN(int& ifile, int& iresu, std::span<int, 2> iaux, std::string_view name, float lo, float hi, int& value,
           int& istat) {
    const std::string names[1] = {std::string(name)};
    const float range[2] = {lo, hi};
    float r[1] = {0.0f};
    int iv[1] = {value};
    std::string c[1] = {std::string(16, ' ')};
    PARIN(ifile, iresu, iaux, name, 1, "I", names, range, r, iv, c, istat);
    value = iv[0];
}

void PARIN(int& ifile, int& iresu, std::span<int, 2> iaux, std::string_view name, float lo, float hi, float& value,
           int& istat) {
    const std::string names[1] = {std::string(name)};
    const float range[2] = {lo, hi};
    float r[1] = {value};
    int iv[1] = {0};
    std::string c[1] = {std::string(16, ' ')};
    PARIN(ifile, iresu, iaux, name, 1, "R", names, range, r, iv, c, istat);
    value = r[0];
}

void PARIN(int& ifile, int& iresu, std::span<int, 2> iaux, std::string_view name, std::string& value, int& istat) {
    const std::string names[1] = {std::string(name)};
    const float range[2] = {0.0f, 0.0f};
    float r[1] = {0.0f};
    int iv[1] = {0};
    PARIN(ifile, iresu, iaux, name, 1, "C", names, range, r, iv, std::span<std::string>(&value, 1), istat);
}

void PARIN(int& ifile, int& iresu, std::span<int, 2> iaux, std::string_view prompt, std::span<const std::string> names,
           std::span<const float> range, std::span<int> values, int& istat) {
    const std::string types(values.size(), 'I');
    std::vector<float> r(values.size(), 0.0f);
    std::vector<std::string> c(values.size(), std::string(16, ' '));
    PARIN(ifile, iresu, iaux, prompt, static_cast<int>(values.size()), types, names, range, r, values, c, istat);
}

void PARIN(int& ifile, int& iresu, std::span<int, 2> iaux, std::string_view prompt, std::span<const std::string> names,
           std::span<const float> range, std::span<float> values, int& istat) {
    const std::string types(values.size(), 'R');
    std::vector<int> iv(values.size(), 0);
    std::vector<std::string> c(values.size(), std::string(16, ' '));
    PARIN(ifile, iresu, iaux, prompt, static_cast<int>(values.size()), types, names, range, values, iv, c, istat);
}

}  // namespace dialogue
