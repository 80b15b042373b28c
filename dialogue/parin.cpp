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

std::string gfmt(float v) { return detail::fmt("(G15.6)", v); }

std::string range_text(int i, float lo, float hi) {
    return " Valid range of parameter" + detail::fmt("(I3)", i) + " is (" + gfmt(lo) + " ," + gfmt(hi) + " )";
}

/// The prompt of one question: the combined prompt (all parameters on one
/// line) or one parameter's name with its present value.
struct PromptText {
    std::string pb;     // compressed, 80 characters
    bool layout1;       // fits before the answer column on one line
    std::string p36, p64;
    std::string ident;  // what identifies the question in a macro record
    std::string vt;     // the present value (one parameter only)
};

/// What to do after an answer: ask again, or leave (done or failed; ISTAT
/// tells which).
enum class Next { ask_again, leave };

/// One PARIN question: the arguments, the parameter asked by itself, and
/// the state of an answer read from the terminal after "*".
class ParameterQuestion {
public:
    ParameterQuestion(int& ifile, int& iresu, std::span<int, 2> iaux, std::string_view prompt, int npar,
                      std::string_view types, std::span<const std::string> names, std::span<const float> range,
                      std::span<float> rval, std::span<int> ival, std::span<std::string> cval, int& istat)
        : ifile_(ifile), iresu_(iresu), iaux_(iaux), prompt_(prompt), npar_(npar), types_(types), names_(names),
          range_(range), rval_(rval), ival_(ival), cval_(cval), istat_(istat) {}

    /// Every parameter needs its type, name, range and the array of its value.
    bool arguments_ok() const;
    void run();

private:
    float lo(int i) const { return range_[2 * static_cast<std::size_t>(i - 1)]; }
    float hi(int i) const { return range_[2 * static_cast<std::size_t>(i - 1) + 1]; }
    std::string value_text(int i) const;
    std::size_t item_width() const;
    void range_line(int i) const;
    PromptText prompt_text() const;
    void show(const PromptText& p) const;
    void echo_replayed(const PromptText& p, const std::string& proper) const;
    void record(const detail::Step& s, const std::string& ans, const std::string& ident) const;
    void one_by_one(const detail::Step& s);
    bool refused_in_batch(const detail::Step& s, const std::string& answer, const std::string& ident,
                          bool from_macro);
    Next take_together(const detail::Step& s, const std::vector<std::string>& items, const std::string& answer,
                       const std::string& proper, const std::string& ident, bool from_macro);
    Next take_one(const detail::Step& s, const std::string& item, std::string& answer, const std::string& proper,
                  const std::string& ident, bool from_macro);

    int& ifile_;
    int& iresu_;
    std::span<int, 2> iaux_;
    std::string_view prompt_;
    int npar_;
    std::string_view types_;
    std::span<const std::string> names_;
    std::span<const float> range_;
    std::span<float> rval_;
    std::span<int> ival_;
    std::span<std::string> cval_;
    int& istat_;
    std::string all_ident_;
    bool together_ = false;
    int i_ = 1;                // the parameter asked by itself
    bool star_ = false;        // this answer is read from the terminal after "*"
    bool star_typed_ = false;  // the "*" came from the terminal: it is what gets recorded
};

bool ParameterQuestion::arguments_ok() const {
    const auto np = static_cast<std::size_t>(std::max(npar_, 0));
    if (npar_ < 1 || types_.size() < np || names_.size() < np || range_.size() < 2 * np) return false;
    for (int i = 1; i <= npar_; ++i) {
        const char t = type_of(types_, i);
        const auto k = static_cast<std::size_t>(i);
        if ((t == 'I' && ival_.size() < k) || (t == 'R' && rval_.size() < k) ||
            (t != 'I' && t != 'R' && cval_.size() < k))
            return false;
    }
    return true;
}

// The characters an answer item holds: 16, or a text parameter's own
// length when that is longer (a file name of 80 characters is taken whole,
// never cut to 16).
std::size_t ParameterQuestion::item_width() const {
    std::size_t w = 16;
    for (int i = 1; i <= npar_; ++i)
        if (const char t = type_of(types_, i); t != 'I' && t != 'R')
            w = std::max(w, cval_[static_cast<std::size_t>(i - 1)].size());
    return w;
}

std::string ParameterQuestion::value_text(int i) const {
    const char t = type_of(types_, i);
    const auto k = static_cast<std::size_t>(i - 1);
    if (t == 'R') return detail::padn(gfmt(rval_[k]), 16);
    if (t == 'I') return detail::padn(detail::fmt("(I16)", ival_[k]), 16);
    return detail::padn(cval_[k], 16);
}

void ParameterQuestion::range_line(int i) const {
    detail::line(range_text(i, lo(i), hi(i)));
}

PromptText ParameterQuestion::prompt_text() const {
    PromptText p;
    p.pb = detail::padn(together_ ? prompt_ : std::string_view(names_[static_cast<std::size_t>(i_ - 1)]), 80);
    const int l = detail::compress(p.pb, 70);
    p.layout1 = l <= 36;
    p.p36 = p.pb.substr(0, 36);
    p.p64 = p.pb.substr(0, 64);
    p.ident = std::string(plat::trim(p.pb.substr(0, 70)));
    p.vt = together_ ? std::string() : value_text(i_);
    return p;
}

void ParameterQuestion::show(const PromptText& p) const {
    if (!together_) {
        if (p.layout1) {
            detail::prompt(" " + p.p36 + " ( " + p.vt + " ) :");
        } else {
            detail::line(" " + p.p64);
            detail::prompt(std::string(37, ' ') + " ( " + p.vt + " ) :");
        }
        return;
    }
    detail::blank_line();
    if (p.layout1) {
        detail::prompt(" " + p.p36 + " :");
    } else {
        detail::line(" " + p.p64);
        detail::prompt(std::string(38, ' ') + ":");
    }
}

// An answer replayed from a macro file, shown where the prompt would be.
void ParameterQuestion::echo_replayed(const PromptText& p, const std::string& proper) const {
    const std::string a = proper.substr(0, std::min<std::size_t>(proper.size(), 119));
    const std::string first = a.substr(0, std::min<std::size_t>(a.size(), 39));
    if (!together_) {
        if (p.layout1) {
            detail::line(" " + p.p36 + " ( " + p.vt + " ) > " + first);
        } else {
            detail::line(" " + p.p64);
            detail::line(std::string(37, ' ') + " ( " + p.vt + " ) > " + first);
        }
    } else {
        detail::blank_line();
        if (p.layout1) {
            detail::line(" " + p.p36 + " > " + first);
        } else {
            detail::line(" " + p.p64);
            detail::line(std::string(38, ' ') + "> " + first);
        }
    }
    if (a.size() > 39) detail::line(" " + a.substr(39));
}

// The answer as a record of the macro file being written.
void ParameterQuestion::record(const detail::Step& s, const std::string& ans, const std::string& ident) const {
    if (s.macout != 1) return;
    if (star_ && star_typed_) {
        VORNOUT(" ", s.outunit, " *" + std::string(35, ' ') + " ' " + ident);
    } else if (ans.size() < 37) {
        VORNOUT(" ", s.outunit, " " + detail::padn(ans, 36) + " ' " + ident);
    } else {
        VORNOUT(" ", s.outunit, " " + ans + " &");
        VORNOUT(" ", s.outunit, std::string(37, ' ') + " ' " + ident);
    }
}

// An answer that does not fit, typed or read from the answers of a batch
// run: refused at once through the replay check in its wrong-input mode,
// which fails the question, since the lines that follow were meant for
// other questions (the single questions would read them).  True when the
// question is given up; a macro replay and an interactive run go on.
bool ParameterQuestion::refused_in_batch(const detail::Step& s, const std::string& answer, const std::string& ident,
                                         bool from_macro) {
    if (from_macro || s.ibatch < 1) return false;
    const int c = detail::check(2, answer, ident);
    if (c >= 0) return false;
    istat_ = c;
    return true;
}

// The combined answer failed: the parameters are asked one by one from the first.
void ParameterQuestion::one_by_one(const detail::Step& s) {
    if (s.macout == 1) VORNOUT(" ", s.outunit, " !" + std::string(28, ' ') + " ' " + all_ident_);
    together_ = false;
    i_ = 1;
    istat_ = 10;
    star_ = false;
    star_typed_ = false;
}

// All parameters in one answer: taken only when every number is valid and
// within its range; "/" keeps a parameter's value.
Next ParameterQuestion::take_together(const detail::Step& s, const std::vector<std::string>& items,
                                      const std::string& answer, const std::string& proper, const std::string& ident,
                                      bool from_macro) {
    const auto np = static_cast<std::size_t>(npar_);
    bool error = false;
    std::vector<float> rv(np, 0.0f);
    std::vector<int> iv(np, 0);
    for (int j = 1; j <= npar_; ++j) {
        std::string item = items[static_cast<std::size_t>(j - 1)];
        if (plat::trim(item) == "/") continue;
        istat_ = 0;
        if (type_of(types_, j) == 'C') continue;
        int ierr = 0;
        VORNNUM(rv[static_cast<std::size_t>(j - 1)], iv[static_cast<std::size_t>(j - 1)], item, 16, ierr);
        if (ierr != 0) {
            error = true;
            continue;
        }
        const float v = rv[static_cast<std::size_t>(j - 1)];
        if (VORNPAR(vp::IRCK) == 1 && (v < lo(j) || v > hi(j))) {
            error = true;
            RANGE_WARNING(j, lo(j), hi(j));
        }
    }
    if (error) {
        if (refused_in_batch(s, answer, ident, from_macro)) return Next::leave;
        one_by_one(s);
        return Next::ask_again;
    }
    for (int j = 1; j <= npar_; ++j) {
        const std::string& item = items[static_cast<std::size_t>(j - 1)];
        if (plat::trim(item) == "/") continue;
        const auto k = static_cast<std::size_t>(j - 1);
        const char t = type_of(types_, j);
        if (t == 'I') ival_[k] = iv[k];
        else if (t == 'R') rval_[k] = rv[k];
        else if (t == 'C') plat::assign(cval_[k], plat::trim(item));
    }
    record(s, proper, ident);
    return Next::leave;
}

// One parameter, one item: "/" keeps the value (when it is in range), "*"
// reads the answer from the terminal, anything else is the new value.
Next ParameterQuestion::take_one(const detail::Step& s, const std::string& item_in, std::string& answer,
                                 const std::string& proper, const std::string& ident, bool from_macro) {
    const auto k = static_cast<std::size_t>(i_ - 1);
    const char t = type_of(types_, i_);
    std::string item = item_in;
    const std::string word(plat::trim(item));
    if (word == "/") {
        if (VORNPAR(vp::IRCK) == 1 && (t == 'I' || t == 'R')) {
            const float v = t == 'I' ? static_cast<float>(ival_[k]) : rval_[k];
            if (v < lo(i_) || v > hi(i_)) {
                VORNPAR(vp::SILENT) = 0;
                detail::line(" ** WARNING ** ");
                detail::line(" Illegal value of par.: " + std::string(plat::trim(names_[k])));
                detail::line(" Present value: " + gfmt(v));
                range_line(i_);
                if (s.ibatch >= 1) {
                    const int r = detail::check(2, answer, ident);
                    if (r < 0) {
                        istat_ = r;
                        return Next::leave;
                    }
                }
                return Next::ask_again;
            }
        }
    } else if (!word.empty() && word[0] == '*') {
        star_typed_ = !from_macro;
        star_ = true;
        return Next::ask_again;
    } else {
        istat_ = 0;
        if (t == 'C') {
            plat::assign(cval_[k], word);
        } else {
            float r = 0.0f;
            int iv = 0;
            int ierr = 0;
            VORNNUM(r, iv, item, 16, ierr);
            bool refused = false;
            if (ierr != 0) {
                refused = true;
            } else if (VORNPAR(vp::IRCK) == 1 && (r < lo(i_) || r > hi(i_))) {
                RANGE_WARNING(i_, lo(i_), hi(i_));
                if (!from_macro && s.ibatch < 1) return Next::ask_again;
                refused = true;
            }
            if (refused) {
                const int c = detail::check(2, answer, ident);
                if (c < 0) {
                    istat_ = c;
                    return Next::leave;
                }
                if (c == RCK_KEYBOARD) {
                    star_ = true;
                    star_typed_ = false;
                }
                return Next::ask_again;
            }
            if (t == 'I') ival_[k] = iv;
            else if (t == 'R') rval_[k] = r;
        }
    }
    record(s, proper, ident);
    if (i_ >= npar_) return Next::leave;
    ++i_;
    star_ = false;
    star_typed_ = false;
    return Next::ask_again;
}

void ParameterQuestion::run() {
    // The combined prompt, compressed, for the one-by-one record.
    std::string all = detail::padn(prompt_, 80);
    detail::compress(all, 70);
    all_ident_ = std::string(plat::trim(all.substr(0, 70)));

    if (npar_ == 1 && VORNPAR(vp::MACIN) != 1) detail::blank_line();
    together_ = npar_ > 1;
    for (;;) {
        const PromptText p = prompt_text();
        const bool from_macro = VORNPAR(vp::MACIN) == 1 && !star_;
        if (!from_macro) show(p);

        // The answer line: 80 characters, or, for a text parameter longer
        // than that (a file name), room for all of it, leading blanks and a
        // comment, so that the item is never cut to a shorter one.
        const std::size_t width = item_width();
        std::string answer(width > 80 ? width + 80 : 80, ' ');
        std::string pr = p.pb;
        const detail::Step s = detail::ask(star_, pr, answer, {}, 0, ifile_, iresu_, iaux_);
        if (s.ibatch > 0 && s.istat < 0) {
            istat_ = s.istat;
            return;
        }
        if (s.code >= 1 && s.code <= 9) continue;
        detail::compress(answer, static_cast<int>(answer.size()));
        std::string proper(plat::trim(detail::answer_proper(answer)));

        if (from_macro && s.idisp == 1) echo_replayed(p, proper);
        switch (detail::check_replayed(from_macro, answer, 70, p.pb, p.ident, istat_)) {
            case detail::Replayed::failed:
                return;
            case detail::Replayed::keyboard:
                star_ = true;
                star_typed_ = false;
                continue;
            case detail::Replayed::ask_again:
                continue;
            case detail::Replayed::take:
                break;
        }

        auto items = blank_items(12, item_width());
        int nit = 0;
        int nn = static_cast<int>(proper.size());
        VORNITM(proper, nn, items, nit, 12);
        const bool empty = nit == 0;
        if (empty) {
            items[0] = detail::padn("/", 16);
            nit = 1;
            proper = "/";
        }

        const int want = together_ ? npar_ : 1;
        if (nit != want) {
            if (!empty && !(together_ && from_macro)) {
                detail::blank_line();
                detail::line(" ** WARNING ** " + detail::fmt("(I2)", want) + " input parameters are required");
            }
            // More than 12 parameters never fit one answer: their answers
            // always come one by one.
            if (!empty && !(together_ && npar_ > 12) && refused_in_batch(s, answer, p.ident, from_macro)) return;
            if (together_) one_by_one(s);
            continue;
        }
        const Next next = together_ ? take_together(s, items, answer, proper, p.ident, from_macro)
                                    : take_one(s, items[0], answer, proper, p.ident, from_macro);
        if (next == Next::leave) return;
    }
}

}  // namespace

void RANGE_WARNING(int ipar, float lo, float hi) {
    detail::line(" ** WARNING ** ");
    detail::line(range_text(ipar, lo, hi));
}

void PARIN(int& ifile, int& iresu, std::span<int, 2> iaux, std::string_view prompt, int npar, std::string_view types,
           std::span<const std::string> names, std::span<const float> range, std::span<float> rval,
           std::span<int> ival, std::span<std::string> cval, int& istat) {
    detail::report_failed_writes();
    detail::out_args(ifile, iresu, iaux);
    istat = 10;
    const int reads = detail::DLGSTATE.reads;
    ParameterQuestion q(ifile, iresu, iaux, prompt, npar, types, names, range, rval, ival, cval, istat);
    if (!q.arguments_ok()) {
        istat = -1;
        detail::batch_failed(prompt, reads);
        return;
    }
    q.run();
    if (istat < 0) detail::batch_failed(prompt, reads);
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
