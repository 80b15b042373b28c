// OPTIMUM LINE TENSIONS: a basis of three lines takes the force above the
// minimum tension, then load is moved away from the line that would carry
// the most after the offset; the new tensions give fairlead tensions and
// winch runs through each line's characteristic.
#include "computations/tenopt.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/ask.hpp"
#include "dialogue/exitcodes.hpp"
#include "dialogue/questions.hpp"
#include "dialogue/vornpar.hpp"
#include "frame/dvkerr.hpp"
#include "files/ltssav.hpp"
#include "frame/geom.hpp"
#include "frame/pgexit.hpp"
#include "frame/prtcom.hpp"
#include "linestatics/characteristic/xlzlten.hpp"
#include "linestatics/lookup.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "platform/ftext.hpp"
#include "model/moorsys.hpp"

namespace computations {

namespace fio = plat::fio;
using model::MOORSYS;

namespace {

constexpr int kMaxIter = 200;
constexpr float kTurn = 0.1745f;
constexpr float kMinStep = -1000.0f;

struct Col {
    float c = 0.0f, s = 0.0f, m = 0.0f;
};

float det3(const Col& a, const Col& b, const Col& c) {
    return a.c * (b.s * c.m - c.s * b.m) - b.c * (a.s * c.m - c.s * a.m) + c.c * (a.s * b.m - b.s * a.m);
}

float norm(const Col& a) { return std::sqrt(a.c * a.c + a.s * a.s + a.m * a.m); }

// A force in N as kN with one decimal, without blanks, for a message.
std::string kilo(float f) { return std::string(plat::trim_both(fio::format("(F14.1)", f / 1000.0f))); }

// The figures of the optimum's limit as printed, in kN: the minimum TMIN,
// the table's largest tension TABMAX (both N) and the limit, the one plus
// five times the other.  With one decimal each, the limit as printed can
// miss the sum of the figures as printed (100.0 + 5 x 6000.0 printed as
// 30100.2, the table's top at 6000.04 kN); then each is printed with two,
// and the limit is their sum as printed, within 0.03 kN of the limit used.
struct LimitFigures {
    std::string tmin, tabmax, limit;
};
LimitFigures limit_figures(float tmin, float tabmax) {
    const double a = static_cast<double>(tmin) / 1000.0, b = static_cast<double>(tabmax) / 1000.0;
    const double used = a + 5.0 * b;
    const auto figures = [&](double scale, const char* fmt) -> std::optional<LimitFigures> {
        const long long ai = std::llround(a * scale), bi = std::llround(b * scale), li = ai + 5 * bi;
        if (scale < 100.0 && std::llround(used * scale) != li) return std::nullopt;
        const auto f = [&](long long v) {
            return std::string(plat::trim_both(fio::format(fmt, static_cast<double>(v) / scale)));
        };
        return LimitFigures{f(ai), f(bi), f(li)};
    };
    if (const auto one = figures(10.0, "(F16.1)")) return *one;
    return *figures(100.0, "(F16.2)");
}

// Per line of the list (position k - 1).
struct LineWork {
    int il = 0;
    bool inuse = false, useful = false;
    Col col;
    float dt = 0.0f, t = 0.0f, excess = 0.0f;
    float tfair = 0.0f, run = 0.0f, change = 0.0f;  // results
    int tabpos = 0;  // the new tension below (-1), inside (0) or beyond (1) the line's table
};

// One-level look-up in line IL's table: the ordinate column Y at abscissa X in column XT.
float lookup(int il, float x, const plat::Array3<float>& xt, const plat::Array3<float>& y, int iout) {
    const int np = MOORSYS.npoint(il);
    const auto colx = xt.span_at(model::MXPOCH, 1, 1, il), coly = y.span_at(model::MXPOCH, 1, 1, il);
    float r1 = 0.0f, r2 = 0.0f, r3 = 0.0f, r4 = 0.0f;
    int ipos = 0, ist = 0;
    dialogue::UserPort user(dialogue::UserPort::PauseWords::keep);
    linestatics::XLTEN(linestatics::XLTEN_QUIET, il, x, 1, coly, coly, coly, coly, colx, np, r1, r2, r3, r4, ipos, iout,
                       user, ist);
    return r2;
}

/// One OPTIMUM LINE TENSIONS run: the units, the lines of the list and
/// their work, the force the chosen lines must carry, and the answers.
/// Each step of the dialogue is one member function.
class TensionOptimizer {
public:
    TensionOptimizer(float head, std::span<const int> iunit)
        : head_(head), iscr_(frame::UnitList{iunit}.screen()), irep_(frame::UnitList{iunit}.report()),
          imsg_(frame::UnitList{iunit}.message()),
          nlin_(std::clamp(model::MOORING_PTRS.nlin, 0, model::MXLIN)) {}

    void show_external_force(float fext, float fdir, float fmom);
    [[nodiscard]] bool collect_lines();
    void add_kept_lines();
    [[nodiscard]] bool ask_offset();
    void find_limits();
    [[nodiscard]] bool find_basis();
    [[nodiscard]] bool improve();
    void fairlead_results();
    [[nodiscard]] bool show_and_keep();
    void take_over() const;
    void save_long_term() const;

private:
    enum class Basis { Found, NextDirection, Failed };
    // The basis tried that came nearest to a valid one: its lines, and the
    // line whose tension lay furthest outside its limits, with that tension.
    struct NearestBasis {
        bool found = false;
        float outside = 0.0f;  // how far outside its limits (N)
        std::array<int, 3> lines{};
        int line = 0;
        float t = 0.0f;
        bool above = false;  // above the upper limit, else below the minimum
    };
    void note_basis(const std::array<int, 3>& b, const std::array<float, 3>& dt);
    void fail_basis();
    void fail_steps(int lpos, float tbig);
    [[nodiscard]] std::vector<std::string> outside_lines() const;
    void warn_outside(int u) const;
    [[nodiscard]] Basis search_bases(std::array<int, 3>& b, const std::array<float, 3>& rhs);
    [[nodiscard]] bool step_from_largest(int lpos, int& lprev, int& kprev);
    void write_table(int u, bool report_pass) const;

    float head_;
    int iscr_, irep_, imsg_;
    int nlin_;
    std::array<std::string, 4> head_lines_;
    float fx_ = 0.0f, fy_ = 0.0f, fm_ = 0.0f;
    std::vector<LineWork> w_;
    int nuse_ = 0, lastnum_ = 0;
    int kept_ = 0;   // lines in use that the user kept unchanged
    int fixed_ = 0;  // intact lines whose winch may not be run
    float tabmax_ = 0.0f;  // the largest tension of the first listed line's table
    float thr_ = 0.0f;
    float offset_ = 5.0f, tmin_ = 0.0f, thd_ = 0.0f, r_ = 0.0f, dtmax_ = 0.0f;
    std::vector<int> use_;  // positions of the lines in use
    int nu_ = 0;
    int iter_ = 0;
    int keep_ = 0;
    NearestBasis nearest_;
};

// 1. The external force.
void TensionOptimizer::show_external_force(float fext, float fdir, float fmom) {
    head_lines_ = {
        fio::format("(4X,A,F11.1,A)", "Heading of Vessel ................. :", head_ * plat::fm::rad_to_deg_f, " deg"),
        fio::format("(4X,A,F11.1,A)", "External Force: Magnitude ......... :", fext / 1000.0f, " kN"),
        fio::format("(4X,A,F11.1,A)", "                Direction from North:",
                    frame::ANG2PI(head_ + fdir) * plat::fm::rad_to_deg_f, " deg"),
        fio::format("(4X,A,G11.5,A)", "External Moment ................... :", fmom / 1000.0f, " kNm")};
    dialogue::WRTEXT(0, 0, 4, head_lines_);
    fx_ = fext * std::cos(fdir);
    fy_ = fext * std::sin(fdir);
    fm_ = fmom;
}

// 3. The lines in use; the user may keep lines unchanged while more than
// three remain.  False when the dialogue stops or too few lines are left.
bool TensionOptimizer::collect_lines() {
    w_.reserve(static_cast<std::size_t>(nlin_));
    for (int k = 1; k <= nlin_; ++k) {
        LineWork lw;
        lw.il = MOORSYS.iline(k);
        if (lw.il < 1 || lw.il > model::MXLIN) continue;
        lw.inuse = MOORSYS.intact(lw.il) != 0 && MOORSYS.iwirun(lw.il) == 1;
        nuse_ += lw.inuse ? 1 : 0;
        fixed_ += MOORSYS.intact(lw.il) != 0 && !lw.inuse ? 1 : 0;
        lastnum_ = lw.il;
        w_.push_back(lw);
    }
    std::vector<int> ilist;
    for (const auto& lw : w_) ilist.push_back(lw.il);
    while (nuse_ > 3) {
        const std::array<std::string, 2> t{"Give number of line to remain unchanged", "Program continues when 0 is given"};
        dialogue::WRTEXT(1, 0, 2, t);
        int il = 0;
        const int ist = dialogue::ask("Line number", 0.0f, static_cast<float>(lastnum_), il);
        if (ist < 0) return false;
        if (il <= 0) break;
        int ipos = 0;
        linestatics::LINOK(il, static_cast<int>(ilist.size()), ilist, 1, iscr_, ipos);
        if (ipos == 0) {
            // A line that is not in the list is asked again; a batch run ends at it.
            dialogue::refuse_answer("Line number");
            continue;
        }
        if (!w_[static_cast<std::size_t>(ipos - 1)].inuse) continue;
        w_[static_cast<std::size_t>(ipos - 1)].inuse = false;
        --nuse_;
        ++kept_;
    }
    if (nuse_ < 3) {
        fio::write(iscr_, "(/,5X,A,/)", "Minimum 3 lines have to be in use");
        return false;
    }
    return true;
}

// 4-5. The residual force with the lines kept; every line starts at its present tension.
void TensionOptimizer::add_kept_lines() {
    for (auto& lw : w_) {
        lw.t = MOORSYS.thor(lw.il);
        if (lw.inuse || MOORSYS.intact(lw.il) == 0) continue;
        const float a = MOORSYS.alfa(lw.il), h = lw.t;
        fx_ += h * std::cos(a);
        fy_ += h * std::sin(a);
        fm_ += h * (MOORSYS.tpx1(lw.il) * std::sin(a) - MOORSYS.tpx2(lw.il) * std::cos(a));
    }
    thr_ = frame::DIRANG(fy_, fx_);
}

// 6-7. The minimum tension and the offset.
bool TensionOptimizer::ask_offset() {
    float tmin_kn = 100.0f, odir = frame::ANG2PI(thr_ + head_) * plat::fm::rad_to_deg_f;
    dialogue::VORNSET(dialogue::vp::NWCK, 1);
    int ist = dialogue::ask("Minimum horizontal line tension (kN)", 0.0f, 10000.0f, tmin_kn);
    if (ist >= 0)
        ist = dialogue::ask("Offset corresponding to vessel motion (m)", 0.0f, 100.0f, offset_);
    dialogue::VORNSET(dialogue::vp::NWCK, 5);
    if (ist < 0) return false;
    ist = dialogue::ask("Offset direction rel. North (deg)", -180.0f, 360.0f, odir);
    if (ist < 0) return false;
    tmin_ = tmin_kn * 1000.0f;
    thd_ = frame::ANG2PI(odir / plat::fm::rad_to_deg_f - head_);
    r_ = nlin_ <= 8 ? 0.9f : 0.8f;
    return true;
}

// Upper limit of a basis line's tension above the minimum, and the lines in use.
void TensionOptimizer::find_limits() {
    float tabmax = 0.0f;
    if (!w_.empty()) {
        const int il1 = w_.front().il;
        const int np = std::clamp(MOORSYS.npoint(il1), 0, model::MXPOCH);
        for (int i = 1; i <= np; ++i) tabmax = std::max(tabmax, MOORSYS.tenslc(i, 1, il1));
    }
    tabmax_ = tabmax;
    dtmax_ = 5.0f * tabmax;
    for (std::size_t k = 0; k < w_.size(); ++k)
        if (w_[k].inuse) use_.push_back(static_cast<int>(k));
    nu_ = static_cast<int>(use_.size());
}

// A basis tried: kept when it comes nearer to valid tensions than any before.
void TensionOptimizer::note_basis(const std::array<int, 3>& b, const std::array<float, 3>& dt) {
    std::size_t worst = 0;
    float outside = -1.0f;
    for (std::size_t e = 0; e < 3; ++e) {
        const float o = dt[e] <= 0.0f ? -dt[e] : std::max(dt[e] - dtmax_, 0.0f);
        if (o > outside) {
            outside = o;
            worst = e;
        }
    }
    if (nearest_.found && outside >= nearest_.outside) return;
    nearest_.found = true;
    nearest_.outside = outside;
    for (std::size_t e = 0; e < 3; ++e)
        nearest_.lines[e] = w_[static_cast<std::size_t>(use_[static_cast<std::size_t>(b[e])])].il;
    nearest_.line = nearest_.lines[worst];
    nearest_.t = tmin_ + dt[worst];
    nearest_.above = dt[worst] > 0.0f;
}

// TEXT on unit U in lines of at most 80 characters, indented 7, broken at blanks.
void write_wrapped(int u, std::string_view text) {
    constexpr std::size_t kWidth = 73;
    std::string line;
    std::size_t p = 0;
    while (p < text.size()) {
        const std::size_t b = text.find(' ', p);
        const std::string_view word = text.substr(p, b == std::string_view::npos ? text.npos : b - p);
        p = b == std::string_view::npos ? text.size() : b + 1;
        if (word.empty()) continue;
        if (!line.empty() && line.size() + 1 + word.size() > kWidth) {
            fio::write(u, "(7X,A)", line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + std::string(word);
    }
    if (!line.empty()) fio::write(u, "(7X,A)", line);
}

// "A", "A or B", "A, B or C".
std::string one_of(const std::vector<std::string>& ways) {
    std::string r;
    for (std::size_t k = 0; k < ways.size(); ++k) {
        if (k > 0) r += k + 1 == ways.size() ? " or " : ", ";
        r += ways[k];
    }
    return r;
}

// No basis within the iterations: which lines came nearest, which line's
// tension kept them from it, and what to change.  More lines in use and
// fewer kept unchanged are offered only where there are lines not in use
// (winches fixed) or kept unchanged.
void TensionOptimizer::fail_basis() {
    fio::write(iscr_, "(/,/,7X,A)", "** CANNOT FIND A SOLUTION **");
    fio::write(iscr_, "(7X,A)", "No three of the lines in use hold the force with every line in use at");
    fio::write(iscr_, "(7X,3A,I0,A)", "the minimum horizontal tension of ", kilo(tmin_), " kN or more: ", kMaxIter,
               " tries.");
    const int first = w_.front().il;
    if (!nearest_.found) {
        fio::write(iscr_, "(7X,A)", "Every three of them pull through one point or along one direction.");
    } else {
        fio::write(iscr_, "(7X,A,I0,A,I0,A,I0,A,I0,3A)", "Nearest: lines ", nearest_.lines[0], ", ", nearest_.lines[1],
                   " and ", nearest_.lines[2], ", with line ", nearest_.line, " at ", kilo(nearest_.t), " kN,");
        if (nearest_.above) {
            // The limit holds the tension above the minimum: the minimum
            // plus five times the table's largest tension.
            const LimitFigures f = limit_figures(tmin_, tabmax_);
            write_wrapped(iscr_, "above " + f.limit + " kN: the minimum horizontal tension (" + f.tmin +
                                     " kN) plus five times the largest tension of line " + std::to_string(first) +
                                     "'s table (" + f.tabmax + " kN).");
        } else {
            fio::write(iscr_, "(7X,A)", "below the minimum horizontal tension.");
        }
    }
    std::vector<std::string> ways;
    std::string after;
    if (nearest_.found && !nearest_.above && nearest_.t >= 0.0f) {
        // A line needed between 0 and the minimum may come within a lower minimum.
        ways.push_back("a lower minimum tension");
        if (kept_ > 0) ways.push_back("fewer lines kept unchanged");
        if (fixed_ > 0) ways.push_back("more lines in use that pull against the force (WINCH MAY (NOT) BE RUN)");
    } else if (nearest_.found && nearest_.above) {
        // The lines in use pull the right way, but not hard enough within the limit.
        write_wrapped(iscr_, "The force is beyond what the lines in use can hold within that limit.");
        if (fixed_ > 0) ways.push_back("more lines in use (WINCH MAY (NOT) BE RUN)");
        if (kept_ > 0) ways.push_back("fewer lines kept unchanged");
        ways.push_back("more or stronger lines");
        ways.push_back("a smaller force");
        ways.push_back("line " + std::to_string(first) + "'s table up to a higher tension (the limit grows with it)");
        // A higher table lets the look-up reach the tensions the optimum
        // then finds; it does not let the lines carry them.
        after = " A higher table makes the look-up of the tensions found valid, not the lines able to carry them: "
                "tensions found above a line's breaking load are named after the table.";
    } else {
        // A line needed below 0, or no three lines that can balance the
        // force at all: the directions and places of the lines in use.
        write_wrapped(iscr_, "The lines in use cannot balance the force and its moment together.");
        if (fixed_ > 0)
            ways.push_back("more lines in use, pulling in other directions or from other places (WINCH MAY (NOT) BE RUN)");
        if (kept_ > 0) ways.push_back("fewer lines kept unchanged");
        if (ways.empty()) ways.push_back("lines pulling in other directions or from other places, or another force");
    }
    write_wrapped(iscr_, "To find one: " + one_of(ways) + "." + after);
    (void)dialogue::pause(1);
}

// The iterations ran out while the improvement still moved load.
void TensionOptimizer::fail_steps(int lpos, float tbig) {
    fio::write(iscr_, "(/,/,7X,A)", "** CANNOT FIND A SOLUTION **");
    if (lpos >= 0) {
        fio::write(iscr_, "(7X,A,I0,A)", "The load still moved after ", kMaxIter, " steps, tries of three lines included:");
        fio::write(iscr_, "(7X,A,I0,3A)", "line ", w_[static_cast<std::size_t>(lpos)].il, " would carry ", kilo(tbig),
                   " kN after the offset.");
    } else {
        fio::write(iscr_, "(7X,A,I0,A)", "No steps were left after ", kMaxIter, " tries of three lines.");
    }
    fio::write(iscr_, "(7X,A)", "To find one: another offset, offset direction or minimum tension.");
    (void)dialogue::pause(1);
}

// Basis phase: three lines, closest to opposing the force, take what the
// minimum tension leaves.  False when no basis is found.
bool TensionOptimizer::find_basis() {
    for (;;) {
        std::array<float, 3> best{200.0f, 200.0f, 200.0f};
        std::array<int, 3> b{-1, -1, -1};  // positions in USE
        Col sum;
        bool anypos = false, anyneg = false;
        for (int d = 0; d < 3; ++d) {
            for (int q = 0; q < nu_; ++q) {
                LineWork& lw = w_[static_cast<std::size_t>(use_[static_cast<std::size_t>(q)])];
                const float a = MOORSYS.alfa(lw.il);
                if (d == 0) {
                    lw.dt = 0.0f;
                    lw.excess = 0.0f;
                    lw.col.c = std::cos(a) + 1.0e-6f;
                    lw.col.s = std::sin(a) + 1.0e-6f;
                    lw.col.m = MOORSYS.tpx1(lw.il) * lw.col.s - MOORSYS.tpx2(lw.il) * lw.col.c;
                    sum.c += lw.col.c;
                    sum.s += lw.col.s;
                    sum.m += lw.col.m;
                    anypos = anypos || lw.col.m > 0.0f;
                    anyneg = anyneg || lw.col.m < 0.0f;
                }
                const float diff = std::fabs(frame::ANGPI(thr_ - plat::fm::pi_f - a));
                lw.useful = diff < plat::fm::pi_f / 2.0f;
                if (q != b[0] && q != b[1] && diff <= best[static_cast<std::size_t>(d)]) {
                    b[static_cast<std::size_t>(d)] = q;
                    best[static_cast<std::size_t>(d)] = diff;
                }
            }
        }
        if (!anypos || !anyneg) {
            fio::write(iscr_, "(/,/,7X,A)", "** CANNOT FIND A SOLUTION **");
            if (anypos) fio::write(iscr_, "(7X,A)", "All lines give positive moments");
            if (anyneg) fio::write(iscr_, "(7X,A)", "All lines give negative moments");
            // The moments about the vessel origin cannot be balanced by these lines alone.
            std::vector<std::string> ways;
            if (fixed_ > 0) ways.push_back("the winches of lines with moments of the other sign (WINCH MAY (NOT) BE RUN)");
            if (kept_ > 0) ways.push_back("fewer lines kept unchanged");
            if (ways.empty()) ways.push_back("lines whose moments about the vessel origin have the other sign");
            write_wrapped(iscr_, "To find one: " + one_of(ways) + ".");
            return false;
        }
        const std::array<float, 3> rhs{-(fx_ + tmin_ * sum.c), -(fy_ + tmin_ * sum.s), -(fm_ + tmin_ * sum.m)};
        switch (search_bases(b, rhs)) {
            case Basis::Found: return true;
            case Basis::Failed: fail_basis(); return false;
            case Basis::NextDirection: break;
        }
    }
}

// The bases from B on: the first whose tensions above the minimum are all
// positive and below the limit is taken.  When line 3 has wrapped past every
// line the offset direction turns and the search starts again.
TensionOptimizer::Basis TensionOptimizer::search_bases(std::array<int, 3>& b, const std::array<float, 3>& rhs) {
    int start3 = b[2], wraps = 1;
    for (;;) {
        if (++iter_ > kMaxIter) return Basis::Failed;
        const Col& c1 = w_[static_cast<std::size_t>(use_[static_cast<std::size_t>(b[0])])].col;
        const Col& c2 = w_[static_cast<std::size_t>(use_[static_cast<std::size_t>(b[1])])].col;
        const Col& c3 = w_[static_cast<std::size_t>(use_[static_cast<std::size_t>(b[2])])].col;
        const float det = det3(c1, c2, c3) + 1.0e-6f;
        // A basis whose columns are (nearly) dependent cannot carry the force.
        const bool singular = std::fabs(det) <= 1.0e-6f * norm(c1) * norm(c2) * norm(c3);
        std::array<float, 3> dt{};
        if (!singular) {
            const Col rc{rhs[0], rhs[1], rhs[2]};
            dt = {det3(rc, c2, c3) / det, det3(c1, rc, c3) / det, det3(c1, c2, rc) / det};
            note_basis(b, dt);
        }
        bool valid = !singular;
        for (const float v : dt) valid = valid && v > 0.0f && v < dtmax_;
        if (valid) {
            for (const int q : use_) {
                w_[static_cast<std::size_t>(q)].dt = 0.0f;
                w_[static_cast<std::size_t>(q)].t = tmin_;
            }
            for (std::size_t e = 0; e < 3; ++e) {
                LineWork& lw = w_[static_cast<std::size_t>(use_[static_cast<std::size_t>(b[e])])];
                lw.dt = dt[e];
                lw.t = tmin_ + dt[e];
            }
            return Basis::Found;
        }
        // The next basis: line 3 moves on, wrapping, past lines 1 and 2.
        bool restart = false;
        do {
            if (++b[2] >= nu_) {
                b[2] = 0;
                if (++wraps >= nlin_) {
                    thd_ += kTurn;
                    restart = true;
                }
            }
        } while (b[2] == b[0] || b[2] == b[1]);
        if (restart) return Basis::NextDirection;
        if (b[2] == start3) {
            b[1] = start3;
            do {
                if (++b[2] >= nu_) b[2] = 0;
            } while (b[2] == b[0] || b[2] == b[1]);
            start3 = b[2];
        }
    }
}

// Improvement phase: load moves away from the line with the largest
// tension after the offset while a step is found.  False when the
// iterations run out.
bool TensionOptimizer::improve() {
    int lprev = -1, kprev = -1;
    int lpos = -1;
    float tbig = 0.0f;
    for (;;) {
        if (++iter_ > kMaxIter) {
            fail_steps(lpos, tbig);
            return false;
        }
        lpos = -1;
        tbig = 0.0f;
        for (const int q : use_) {
            LineWork& lw = w_[static_cast<std::size_t>(q)];
            if (!lw.useful) continue;
            const float x = lookup(lw.il, lw.t, MOORSYS.txlc, MOORSYS.xllc, iscr_);
            const float xo = x + offset_ * std::fabs(std::cos(thd_ - MOORSYS.alfa(lw.il)));
            const float to = lookup(lw.il, xo, MOORSYS.xllc, MOORSYS.txlc, iscr_);
            lw.excess = to - lw.t;
            if (to >= tbig) {
                tbig = to;
                lpos = q;
            }
        }
        if (lpos < 0) return true;
        if (!step_from_largest(lpos, lprev, kprev)) return true;
    }
}

// One step: the first triple of other lines that can take load from line
// LPOS within their limits takes it.  False when no triple can.
bool TensionOptimizer::step_from_largest(int lpos, int& lprev, int& kprev) {
    LineWork& L = w_[static_cast<std::size_t>(lpos)];
    for (int a = 0; a < nu_ - 2; ++a) {
        for (int bb = a + 1; bb < nu_ - 1; ++bb) {
            for (int cc = bb + 1; cc < nu_; ++cc) {
                const int qi = use_[static_cast<std::size_t>(a)], qj = use_[static_cast<std::size_t>(bb)],
                          qk = use_[static_cast<std::size_t>(cc)];
                if (qi == lpos || qj == lpos || qk == lpos) continue;
                LineWork& li = w_[static_cast<std::size_t>(qi)];
                LineWork& lj = w_[static_cast<std::size_t>(qj)];
                LineWork& lk = w_[static_cast<std::size_t>(qk)];
                if (!li.useful && !lj.useful && !lk.useful) continue;
                if (lpos == lprev && qk == kprev) continue;
                const float d = det3(li.col, lj.col, lk.col);
                const float rdet = std::fabs(d) <= 1.0e-6f ? 1.0e6f : 1.0f / d;
                const std::array<float, 3> x{-det3(L.col, lj.col, lk.col) * rdet,
                                             -det3(li.col, L.col, lk.col) * rdet,
                                             -det3(li.col, lj.col, L.col) * rdet};
                const std::array<LineWork*, 3> tr{&li, &lj, &lk};
                bool skip = false;
                for (std::size_t e = 0; e < 3; ++e) skip = skip || (tr[e]->dt == 0.0f && x[e] > 0.0f);
                if (skip) continue;
                float lam = -(r_ - 0.6f) * L.dt;
                const float bl = L.dt + r_ * L.excess;
                for (std::size_t e = 0; e < 3; ++e) {
                    if (x[e] > 0.0f) {
                        lam = std::max(lam, -tr[e]->dt / x[e]);
                    } else {
                        lam = std::max(lam, (bl - tr[e]->dt - tr[e]->excess) / (x[e] - 1.0f));
                    }
                }
                if (lam > kMinStep) continue;
                L.dt += lam;
                L.t = tmin_ + L.dt;
                for (std::size_t e = 0; e < 3; ++e) {
                    tr[e]->dt += x[e] * lam;
                    tr[e]->t = tmin_ + tr[e]->dt;
                }
                lprev = lpos;
                kprev = qk;
                return true;
            }
        }
    }
    return false;
}

// 18. Fairlead tensions and winch runs.
void TensionOptimizer::fairlead_results() {
    for (auto& lw : w_) {
        if (MOORSYS.intact(lw.il) == 0) continue;
        if (!lw.inuse) {
            lw.tfair = MOORSYS.tens(lw.il);
            lw.run = MOORSYS.xwinch(lw.il);
            lw.change = 0.0f;
            continue;
        }
        const int il = lw.il;
        const int np = MOORSYS.npoint(il);
        const auto tx = MOORSYS.txlc.span_at(model::MXPOCH, 1, 1, il);
        const auto ts = MOORSYS.tenslc.span_at(model::MXPOCH, 1, 1, il);
        const auto xl = MOORSYS.xllc.span_at(model::MXPOCH, 1, 1, il);
        float r1 = 0.0f, r2 = 0.0f, r3 = 0.0f, r4 = 0.0f;
        int ipos = 0, xst = 0;
        dialogue::UserPort user(dialogue::UserPort::PauseWords::keep);
        linestatics::XLTEN(linestatics::XLTEN_BY_TENSION, il, lw.t, 2, ts, xl, xl, xl, tx, np, r1, r2, r3, r4, ipos, iscr_,
                           user, xst);
        lw.tabpos = xst == 0 ? ipos : 0;
        lw.tfair = r1;
        lw.run = MOORSYS.xhor(il) - r2;
        lw.change = lw.run - MOORSYS.xwinch(il);
    }
}

// The lines in use whose new tension lies outside their table (its fairlead
// tension and winch run then extrapolated) or whose fairlead tension lies
// above their breaking load: one line of text each.
std::vector<std::string> TensionOptimizer::outside_lines() const {
    std::vector<std::string> out;
    for (const auto& lw : w_) {
        if (!lw.inuse || MOORSYS.intact(lw.il) == 0) continue;
        const int il = lw.il;
        const std::string name = "Line " + std::to_string(il) + ": ";
        const std::string pad(name.size(), ' ');
        if (lw.tabpos != 0) {
            const int np = std::clamp(MOORSYS.npocha(MOORSYS.lichar(il)), 1, model::MXPOCH);
            const bool beyond = lw.tabpos > 0;
            const float edge = MOORSYS.txlc(beyond ? np : 1, 1, il);
            out.push_back(name + "horizontal tension " + kilo(lw.t) + " kN, " + (beyond ? "beyond" : "below") +
                          " its table (" + (beyond ? "up to " : "from ") + kilo(edge) + " kN):");
            out.push_back(pad + "its fairlead tension and winch run are extrapolated.");
        }
        const float brk = MOORSYS.brklin(il);
        if (brk > 0.0f && lw.tfair > brk)
            out.push_back(name + "fairlead tension " + kilo(lw.tfair) + " kN, above its breaking load of " + kilo(brk) +
                          " kN.");
    }
    return out;
}

// A warning on unit U naming each line that outside_lines() names.
void TensionOptimizer::warn_outside(int u) const {
    std::vector<std::string> lines = outside_lines();
    if (lines.empty()) return;
    lines.insert(lines.begin(), "Optimum tensions beyond what these lines' tables or breaking loads hold:");
    frame::DVKERR("TENOPT", 12, lines, 3, u);
}

void TensionOptimizer::write_table(int u, bool report_pass) const {
    fio::write(u, "(/,/,/,/,9X,A,/,9X,A,/)", "* OPTIMUM LINE TENSIONS *", std::string(25, '-'));
    if (report_pass) {
        for (const auto& l : head_lines_) fio::write(u, "(1X,A)", l);
        fio::write(u, "(A)", "");
    }
    fio::write(u, "(/,5X,A,F10.1,A)", "Optimization for Offset ..... :", offset_, " m");
    fio::write(u, "(/,5X,A,F10.1,A)", "In Direction rel. North ..... :", (head_ + thd_) * plat::fm::rad_to_deg_f,
               " deg");
    fio::write(u, "(/,/,5X,A,/,5X,A,/)", "            Tension (kN)        Winched        Total",
               "Line     Hor.        Total      length (m)    length (m)");
    for (const auto& lw : w_) {
        if (MOORSYS.intact(lw.il) == 0) {
            fio::write(u, "(5X,I3,A)", lw.il, "        BROKEN");
        } else {
            fio::write(u, "(5X,I3,F11.1,F12.1,2X,F10.1,7X,'(',F8.1,' )')", lw.il, lw.t / 1000.0f,
                       lw.tfair / 1000.0f, lw.change, lw.run);
        }
    }
}

// 16-17. The table, on the screen and on request in the report file, and
// whether the tensions are kept.  False when the dialogue stops.
bool TensionOptimizer::show_and_keep() {
    const int iresu_now = dialogue::VORNGET(dialogue::vp::IRESU);
    if (iresu_now > 0) write_table(iscr_, false);
    warn_outside(iscr_);
    int tofile = 0, idef = 1;
    int ist = dialogue::yesno("Do you want to continue with these line tensions ?", idef, keep_);
    if (ist < 0) return false;
    idef = 0;
    ist = dialogue::yesno("Results to file ?", idef, tofile);
    if (ist >= 0 && tofile == 1) {
        if (iresu_now > 0) write_table(irep_, true);
        warn_outside(irep_);
        fio::write(irep_, "(/,5X,A)", keep_ == 1 ? "Used in further computations !" : "NOT used in further computations !");
    }
    return true;
}

// 22. The new tensions taken over.
void TensionOptimizer::take_over() const {
    if (keep_ != 1) return;
    for (const auto& lw : w_) {
        if (MOORSYS.intact(lw.il) == 0 || MOORSYS.iwirun(lw.il) != 1) continue;
        MOORSYS.thor(lw.il) = lw.t;
        MOORSYS.tens(lw.il) = lw.tfair;
        MOORSYS.xwinch(lw.il) = lw.run;
    }
}

// 23. The long-term store.
void TensionOptimizer::save_long_term() const {
    if (!files::LTS_FLAG()) return;
    std::vector<float> v;
    std::vector<std::string> t;
    for (const auto& lw : w_) {
        if (MOORSYS.intact(lw.il) == 0 || MOORSYS.iwirun(lw.il) != 1) continue;
        v.push_back(lw.tfair / 1000.0f);
        t.push_back(fio::format("('Line',I2,' Tension (kN)')", lw.il));
        v.push_back(lw.run);
        t.push_back(fio::format("('Winch',I2,' Total run length (m)')", lw.il));
    }
    int lst = 0;
    files::LTS_PICK(v, t, lst);
    if (lst == -1) {
        frame::DVKERR("TENOPT", 11, "Max number of values to be saved is exceeded", 1, imsg_);
        frame::batch_failure();  // the picks' answers would go to the menu
    }
}

}  // namespace

void TENOPT(float HEAD, float FEXT, float FDIR, float FMOM, std::span<const int> IUNIT) {
    TensionOptimizer run(HEAD, IUNIT);
    run.show_external_force(FEXT, FDIR, FMOM);
    // Too few lines, or no solution: a batch run ends there, since the
    // answers to the questions not asked would go to the menu (a question
    // that failed has ended it already).
    if (!run.collect_lines()) return frame::batch_failure();
    run.add_kept_lines();
    if (!run.ask_offset()) return;
    run.find_limits();
    if (!run.find_basis()) return frame::batch_failure();
    if (!run.improve()) return frame::batch_failure();
    run.fairlead_results();
    if (!run.show_and_keep()) return;
    run.take_over();
    run.save_long_term();
}

}  // namespace computations
