// MOVE VESSEL: the vessel placed at a new position in 3 or 6 degrees of
// freedom, its lines shown there, with winch runs that keep the tensions in
// 3 degrees of freedom, and the new state taken over on acceptance.
#include "computations/move.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "computations/fmmoor.hpp"
#include "computations/linten.hpp"
#include "dialogue/ask.hpp"
#include "dialogue/exitcodes.hpp"
#include "dialogue/questions.hpp"
#include "dialogue/vornpar.hpp"
#include "environment/fmthru.hpp"
#include "frame/dvkerr.hpp"
#include "files/ltssav.hpp"
#include "frame/geom.hpp"
#include "frame/prtcom.hpp"
#include "linestatics/characteristic/line_characteristic.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "model/moorsys.hpp"
#include "model/run.hpp"
#include "model/syssta.hpp"

namespace computations {

namespace fio = plat::fio;
namespace fm = plat::fm;
using model::MOORSYS;

namespace {

// The per-line columns of MOORSYS, indexed by line number - 1.
std::size_t at(int il) { return static_cast<std::size_t>(il - 1); }
bool valid_line(int il) { return il >= 1 && il <= model::MXLIN; }

int line_count() { return std::clamp(model::MOORING_PTRS.nlin, 0, model::MXLIN); }

// What the move keeps from one call to the next: the evaluation mode of the
// entry evaluation of the 3-degree-of-freedom move and the amounts of the
// last relative answers.
struct MoveState {
    int entry_mode = 0;  // 0 at program start, 3 once a trial has been evaluated
    float rel_xy = 0.0f;  // the amount of the last relative position answer
    float rel_head = 0.0f;  // the amount of the last relative heading answer
};
MoveState g_move;
const bool g_move_kept = model::keep_for_run(g_move);

void print_refpoint(int u, float xg, float yg) {
    fio::write(u, "(/,9X,A,/,9X,A,F8.1,A,/,9X,A,F8.1,A)", "Global position of reference point:",
               "              X1 (Northwards) .... :", xg, " m", "              X2 (Eastwards) ..... :", yg, " m");
}

void t1_header(int u) {
    fio::write(u, "(/,/,52X,A,/,9X,A,A,/)", "Run length of winches rel.", "Line no.   Direction (deg)    Tension (kN)",
               "    Initial position (m)");
}
void t2_header(int u) {
    fio::write(u, "(/,/,39X,A,/,9X,A,A,/)", "Run length of        Relative",
               "Line no.   Direction (deg)     winches (m)    initial ", "position (m)");
}
void row(int u, int il, float dir, float a, float b) {
    fio::write(u, "(12X,I2,8X,F8.1,4X,F13.1,12X,'(',F8.1,' )')", il, dir, a, b);
}
void broken(int u, int il) { fio::write(u, "(12X,I2,A)", il, "        BROKEN"); }

// The ranges of a new position, as the move in 6 degrees of freedom has
// them: X1 and X2 (and X3) within 10 km of the origin (far beyond the anchors
// of any spread, so a move of kilometres stays possible, while the tensions of
// the lines' characteristics, continued linearly beyond their tables, stay
// finite and the positions fit their printed fields).  The heading (and the
// other angles) is periodic: an answer within ten turns either way is taken,
// and a heading that falls outside -180 to 360 degrees (a relative turn past
// 360 or below -180, say) is brought back into 0 to 360 degrees, as the
// equilibrium leaves it; only answers beyond ten turns are refused.
constexpr float kXMin = -10000.0f, kXMax = 10000.0f, kHeadMin = -180.0f, kHeadMax = 360.0f;
constexpr float kTurnsMin = -3600.0f, kTurnsMax = 3600.0f;

// An angle in degrees, taken within the ten turns, in its range.  A whole
// number of turns below zero (-720, or r-720 from 0) leaves the remainder
// -0.0, and so does an answer of -0: the angle taken is then 0, which the
// report and the later printouts show as 0.0, not -0.0.
float reduced_angle(float deg) {
    if (deg == 0.0f) return 0.0f;
    if (deg >= kHeadMin && deg <= kHeadMax) return deg;
    const float r = std::fmod(deg, 360.0f);  // exact in floating point
    if (r == 0.0f) return 0.0f;
    return r < 0.0f ? r + 360.0f : r;
}

// One coordinate of the 3-degree-of-freedom move: the answer is a value, or
// "r"/"R" followed by an amount added to the present value.  A new value
// outside LO..HI is refused with the dialogue's range message and asked
// again; in a batch run the refusal fails the question (-1; under @BATCH 2
// the run ends).  The field left as offered always keeps the present value.
// An ANGLE taken is reduced into its range.
int ask_coordinate(std::string_view prompt, std::string_view wrong, float lo, float hi, float& value, float& rel,
                   bool angle = false) {
    for (;;) {
        std::string field = fio::format("(F7.2)", value);
        if (field.find('*') != std::string::npos) field = fio::format("(G15.7)", value);
        float offered = value;
        (void)fio::read_str(field, "*", offered);
        field = plat::pad(field, 30);
        int ist = 0;
        ist = dialogue::ask_text(prompt, field);
        if (ist < 0) return ist;
        const std::size_t pr = field.find('r'), pR = field.find('R');
        std::size_t p = std::string::npos;
        if (pr != std::string::npos) p = pr;
        if (pR != std::string::npos && (p == std::string::npos || pR > p)) p = pR;
        float v = 0.0f, amount = rel;
        bool read = false;
        if (p != std::string::npos) {
            const std::string rest = field.substr(p + 1);
            if (plat::trim_both(rest).empty()) {
                read = true;  // nothing read: the previous relative amount again
            } else if (fio::read_str(rest, "*", amount) == 0) {
                read = true;
            }
            v = value + amount;
        } else {
            if (plat::trim_both(field).empty()) return 0;
            read = fio::read_str(field, "*", v) == 0;
        }
        if (!read) {
            dialogue::WRTEXT(1, 0, wrong);
            dialogue::refuse_answer(prompt);
            if (dialogue::batch()) return -1;
            continue;
        }
        if (v != offered && !(v >= lo && v <= hi)) {
            dialogue::RANGE_WARNING(1, lo, hi);
            dialogue::refuse_answer(prompt);
            if (dialogue::batch()) return -1;
            continue;
        }
        if (p != std::string::npos) rel = amount;
        value = angle && (v != offered || v == 0.0f) ? reduced_angle(v) : v;
        return 0;
    }
}

// Offers ITEMS to the long-term store; returns the status of LTS_PICK.
int offer(const std::vector<float>& v, const std::vector<std::string>& t) {
    int st = 0;
    files::LTS_PICK(v, t, st);
    return st;
}

// The state of every line at one position in 3 degrees of freedom, indexed
// by line number - 1: the direction relative to the heading, the fairlead,
// horizontal and anchor tensions, the suspended length and the horizontal
// distance to the anchor.
struct LineState {
    std::span<float> xhor, alfa, tens, tensx, tensa, suspl;
};

// Room for a line state apart from MOORSYS (the trial of a move).
struct LineStateRoom {
    std::vector<float> xhor = std::vector<float>(model::MXLIN), alfa = std::vector<float>(model::MXLIN),
                       tens = std::vector<float>(model::MXLIN), tensx = std::vector<float>(model::MXLIN),
                       tensa = std::vector<float>(model::MXLIN), suspl = std::vector<float>(model::MXLIN);
    LineState state() { return {xhor, alfa, tens, tensx, tensa, suspl}; }
};

// The present state of the lines, in MOORSYS.
LineState present_state() {
    return {per_line(MOORSYS.xhor(1)), per_line(MOORSYS.alfa(1)), per_line(MOORSYS.tens(1)),
            per_line(MOORSYS.thor(1)), MOORSYS.tanchl.all(), per_line(MOORSYS.suslen(1))};
}

// What LINTEN sums besides the lines' states: the resultant, its moment and
// the largest tension with its line.
struct LineSums {
    float fx = 0.0f, fy = 0.0f, fm = 0.0f, tmax = 0.0f;
    int lmax = 0;
};

// The listed lines at (X1, X2, HEAD), on the first level of their tables, in
// MODE (LINTEN's: 0 geometry only ... 3 every value), into OUT.
void lines_at(int mode, float x1, float x2, float head, int iout, const LineState& out, LineSums& sum) {
    const int nlin = line_count();
    LINTEN({.mode = mode, .x1 = x1, .x2 = x2, .head = head, .xwinch = per_line(MOORSYS.xwinch(1)),
            .tpx1 = per_line(MOORSYS.tpx1(1)), .tpx2 = per_line(MOORSYS.tpx2(1)),
            .x1ganc = per_line(MOORSYS.x1ganc(1)), .x2ganc = per_line(MOORSYS.x2ganc(1)), .tab = moorsys_tables(1),
            .npoint = table_points(), .nlin = nlin,
            .iline = MOORSYS.iline.all().subspan(0, static_cast<std::size_t>(nlin)),
            .lichar = per_line(MOORSYS.lichar(1)), .intact = per_line(MOORSYS.intact(1)), .iout = iout,
            .xhor = out.xhor, .alfa = out.alfa, .tens = out.tens, .tensx = out.tensx, .tensa = out.tensa,
            .suspl = out.suspl, .fx1 = sum.fx, .fx2 = sum.fy, .xmom = sum.fm, .tmax = sum.tmax, .lmax = sum.lmax});
}

// Line IL takes the state S has for it: direction, tensions, suspended
// length and distance.
void take_line(const LineState& s, int il) {
    const std::size_t l = at(il);
    const LineState to = present_state();
    to.tens[l] = s.tens[l];
    to.alfa[l] = s.alfa[l];
    to.tensa[l] = s.tensa[l];
    to.tensx[l] = s.tensx[l];
    to.suspl[l] = s.suspl[l];
    to.xhor[l] = s.xhor[l];
}

// The lines at the position PN in 6 degrees of freedom, indexed by line
// number - 1: the global direction from the fairlead to the anchor, the
// horizontal distance and the fairlead tension.  0, or the non-zero status of
// the mooring force, reported under NAME on IMSG ("Error in routine FMMOOR").
struct Lines6 {
    std::vector<float> gdir = std::vector<float>(model::MXLIN, 0.0f), xhor = std::vector<float>(model::MXLIN, 0.0f),
                       tens = std::vector<float>(model::MXLIN, 0.0f);
};
int lines_at_6dof(std::string_view name, std::span<const float, 6> pn, int iprint, int imsg, Lines6& out) {
    for (int k = 1; k <= line_count(); ++k) {
        const int il = MOORSYS.iline(k);
        if (!valid_line(il)) continue;
        const int ic = MOORSYS.lichar(il);
        if (ic < 1 || ic > model::MXCHA) continue;
        float xh = 0.0f, dir = 0.0f, zl = 0.0f;
        int gst = 0;
        linestatics::FAIRGL_LINE(il, pn, xh, dir, zl, gst);
        out.gdir[at(il)] = dir;
        out.xhor[at(il)] = xh;
    }
    frame::ERRCLR();
    std::array<float, 6> f{};
    int st = 0;
    FMMOOR(pn, f, iprint, st, out.tens);
    if (st != 0 || frame::ERRGET()) {
        if (st == 0) st = -1;
        frame::DVKERR(name, std::nullopt, "Error in routine FMMOOR", 2, imsg);
    }
    return st;
}

// The lines take the state L at a vessel of heading HEAD: the directions
// stored relative to the heading, as the rest of the program reads them, the
// horizontal distances and the fairlead tensions.
void take_lines_6dof(const Lines6& l, float head) {
    for (int k = 1; k <= line_count(); ++k) {
        const int il = MOORSYS.iline(k);
        if (!valid_line(il)) continue;
        MOORSYS.alfa(il) = l.gdir[at(il)] - head;
        MOORSYS.xhor(il) = l.xhor[at(il)];
        MOORSYS.tens(il) = l.tens[at(il)];
    }
}

}  // namespace

int lines_follow_vessel(std::string_view name, std::span<const float> pos, int unit) {
    if (model::SYSSTA(model::SS_MOORING) <= 0) return 0;
    if (pos.size() == 3) {
        LineStateRoom room;
        const LineState s = room.state();
        LineSums sum;
        lines_at(3, pos[0], pos[1], pos[2], unit, s, sum);
        for (int k = 1; k <= line_count(); ++k)
            if (valid_line(MOORSYS.iline(k))) take_line(s, MOORSYS.iline(k));
        return 0;
    }
    if (pos.size() != 6) return -1;
    Lines6 l;
    const int st = lines_at_6dof(name, pos.first<6>(), unit, unit, l);
    if (st == 0) take_lines_6dof(l, pos[5]);
    return st;
}

void MOVE(std::span<float> POS, std::span<const float> REFPT, std::span<const int> IUNIT, int& ISTAT) {
    frame::ERRCLR();
    ISTAT = 0;
    if (POS.size() == 3) {
        MOVE_3DOF(IUNIT, POS[0], POS[1], POS[2], REFPT, ISTAT);
    } else {
        MOVE_6DOF(IUNIT, POS, REFPT, ISTAT);
    }
    if (ISTAT < 0) return;
    // The thruster state follows the vessel's position; the force is not used.
    std::vector<float> vel(POS.size(), 0.0f), f(POS.size(), 0.0f);
    environment::FMTHRU(POS, vel, f, frame::UnitList{IUNIT}.message(), ISTAT);
}

namespace {

/// One MOVE VESSEL run in 3 degrees of freedom: the units, the line columns
/// of MOORSYS, the position asked for, and the lines there.  Each step is
/// one member function; those that ask return the question's status.
class Move3 {
public:
    Move3(std::span<const int> iunit, float& x1, float& x2, float& head, std::span<const float> refpt)
        : iprint_(frame::UnitList{iunit}.screen()),
          ireport_(frame::UnitList{iunit}.report()), imsg_(frame::UnitList{iunit}.message()), nlin_(line_count()),
          ilist_(MOORSYS.iline.all().subspan(0, static_cast<std::size_t>(nlin_))), x1_(x1), x2_(x2), head_(head),
          refpt_(refpt) {}

    void present_lines();
    void show_present();
    [[nodiscard]] int ask_new_position();
    [[nodiscard]] int new_lines();
    [[nodiscard]] int ask_and_report();
    void accept();
    void save_long_term(int& istat);

private:
    void write_tables(int u) const;
    void write_t1_rows(int u, bool only_fixed) const;
    [[nodiscard]] bool save_lines(int& istat) const;

    const int iprint_, ireport_, imsg_;
    const int nlin_;
    const std::span<const int> ilist_;
    std::span<float> xwinch_ = per_line(MOORSYS.xwinch(1)), alfa_ = per_line(MOORSYS.alfa(1)),
                     xhor_ = per_line(MOORSYS.xhor(1));
    std::span<int> iwirun_ = per_line(MOORSYS.iwirun(1)), intact_ = per_line(MOORSYS.intact(1));
    float& x1_;
    float& x2_;
    float& head_;
    std::span<const float> refpt_;

    LineSums sums_;  // what the evaluations sum (not used by the move)
    int iresu_ = 0;
    float r_ = 0.0f;
    float x1n_ = 0.0f, x2n_ = 0.0f, hdeg_ = 0.0f, headn_ = 0.0f;
    bool lines_ = false;
    int run_ = 0;
    LineStateRoom trial_;  // the lines at the new position
    int nrun_ = 0, nfix_ = 0;
    int use_ = 0;
};

// 1. The lines at the present position.
void Move3::present_lines() { lines_at(g_move.entry_mode, x1_, x2_, head_, iprint_, present_state(), sums_); }

// 2-4. The reference point and the present position.
void Move3::show_present() {
    iresu_ = dialogue::VORNGET(dialogue::vp::IRESU);
    r_ = std::fabs(refpt_[0]) + std::fabs(refpt_[1]);
    float xg = 0.0f, yg = 0.0f;
    if (r_ > 0.001f) {
        frame::TPXGL(x1_, x2_, head_, refpt_[0], refpt_[1], xg, yg);
        if (iresu_ > 0) print_refpoint(iprint_, xg, yg);
    }
    x1n_ = x1_;
    x2n_ = x2_;
    hdeg_ = head_ * fm::rad_to_deg_f;
    if (iresu_ > 0) {
        fio::write(iprint_, "(/,/,5X,A,A,/,/,5X,A,/,/,2(5X,A,I1,A,F8.1,A,/),5X,A,F8.1,A,/,/,5X,A)",
                   "(The vessel will not be in equilibrium", " after move)",
                   "Current position of vessel in global system :", "X", 1, "      =", x1_, " m", "X", 2, "      =", x2_,
                   " m", "HEADING =", hdeg_, " deg", "Use prefix 'r' to move relative to current position");
    }
}

// 5-6. The new position.
int Move3::ask_new_position() {
    for (int k = 1; k <= 2; ++k) {
        float& v = k == 1 ? x1n_ : x2n_;
        const int st = ask_coordinate(fio::format("('X',I1,' (m)')", k), "               ****** WRONG INPUT ****** ", kXMin,
                                      kXMax, v, g_move.rel_xy);
        if (st < 0) return st;
    }
    const int st = ask_coordinate("Heading (deg)", "                  ****** WRONG INPUT *******", kTurnsMin, kTurnsMax,
                                  hdeg_, g_move.rel_head, true);
    if (st < 0) return st;
    headn_ = frame::DEGRAD(hdeg_);
    return 0;
}

// 7-10. The lines at the new position, and the winch runs.
int Move3::new_lines() {
    lines_ = model::SYSSTA(model::SS_MOORING) > 0;
    if (!lines_) return 0;
    const int idef = 0;
    dialogue::WRTEXT(0, 0, "If winches are run the line tensions will not be changed.");
    const int st = dialogue::yesno("Run winches ?", idef, run_);
    if (st < 0) return st;
    g_move.entry_mode = 3;
    lines_at(g_move.entry_mode, x1n_, x2n_, headn_, iprint_, trial_.state(), sums_);
    if (run_ == 1) {
        for (const int il : ilist_) {
            if (!valid_line(il)) continue;
            if (iwirun_[at(il)] == 1) {
                trial_.xhor[at(il)] = trial_.xhor[at(il)] - xhor_[at(il)] + xwinch_[at(il)];
                ++nrun_;
            }
        }
        nfix_ = nlin_ - nrun_;
    }
    return 0;
}

// The tensions of the lines (only those without winch when ONLY_FIXED).
void Move3::write_t1_rows(int u, bool only_fixed) const {
    t1_header(u);
    for (const int il : ilist_) {
        if (!valid_line(il)) continue;
        if (only_fixed && iwirun_[at(il)] != 0) continue;
        if (intact_[at(il)] == 0) {
            broken(u, il);
        } else {
            row(u, il, frame::ANG2PI(trial_.alfa[at(il)]) * fm::rad_to_deg_f, trial_.tens[at(il)] / 1000.0f,
                xwinch_[at(il)]);
        }
    }
}

// The line tables of one pass.
void Move3::write_tables(int u) const {
    if (run_ != 1) {
        write_t1_rows(u, false);
        return;
    }
    if (nrun_ == 0) {
        fio::write(u, "(//,9X,A)", "No lines are allowed to be run");
    } else {
        t2_header(u);
        for (const int il : ilist_) {
            if (!valid_line(il) || iwirun_[at(il)] != 1) continue;
            if (intact_[at(il)] == 0) {
                broken(u, il);
            } else {
                row(u, il, frame::ANG2PI(trial_.alfa[at(il)]) * fm::rad_to_deg_f, trial_.xhor[at(il)] - xwinch_[at(il)],
                    trial_.xhor[at(il)]);
            }
        }
    }
    if (nfix_ > 0) write_t1_rows(u, true);
}

// 11-13. The screen pass with its questions, then the report pass.
int Move3::ask_and_report() {
    if (iresu_ > 0 && lines_) write_tables(iprint_);
    int tofile = 0;
    int idef = 1;
    int st = dialogue::yesno("Use this position in further computations ?", idef, use_);
    if (st < 0) return st;
    idef = 0;
    st = dialogue::yesno("Results to file ?", idef, tofile);
    if (st < 0) tofile = 0;
    if (tofile == 1 && iresu_ > 0) {
        fio::write(ireport_, "(/,/,/,/,9X,A,/,9X,A,/,/,9X,A,F8.1,A,/,9X,A,F8.1,A,/,9X,A,F8.1,A)", "* MOVE VESSEL *",
                   "---------------", "New Position  X1 (Northwards) .... :", x1n_, " m",
                   "              X2 (Eastwards) ..... :", x2n_, " m", "Heading .......................... :", hdeg_,
                   " deg");
        if (r_ > 0.001f) {
            float xgn = 0.0f, ygn = 0.0f;
            frame::TPXGL(x1n_, x2n_, headn_, refpt_[0], refpt_[1], xgn, ygn);
            print_refpoint(ireport_, xgn, ygn);
        }
        if (lines_) {
            write_tables(ireport_);
            fio::write(ireport_, "(/,9X,A)",
                       use_ == 1 ? "Vessel is moved to New Position !" : "Vessel is NOT moved to New Position !");
        }
    }
    return 0;
}

// 14. Acceptance.
void Move3::accept() {
    if (use_ != 1) return;
    if (lines_) {
        for (const int il : ilist_) {
            if (!valid_line(il)) continue;
            const std::size_t l = at(il);
            const bool all = run_ != 1 || iwirun_[l] == 0;
            if (all) {
                take_line(trial_.state(), il);
            } else if (iwirun_[l] == 1) {
                alfa_[l] = trial_.alfa[l];
                xhor_[l] = xhor_[l] - xwinch_[l] + trial_.xhor[l];
                xwinch_[l] = trial_.xhor[l];
            }
        }
    }
    model::SYSSTA(model::SS_STATIC_VALID) = 0;
    x1_ = x1n_;
    x2_ = x2n_;
    head_ = headn_;
}

// The lines' items of the long-term store; false when the store is full.
bool Move3::save_lines(int& istat) const {
    std::vector<float> v;
    std::vector<std::string> t;
    for (const int il : ilist_) {
        if (!valid_line(il)) continue;
        const std::size_t l = at(il);
        const float flag = static_cast<float>(intact_[l]);
        v.push_back(frame::ANG2PI(trial_.alfa[l]) * fm::rad_to_deg_f);
        t.push_back(fio::format("('Line',I2,' Direction (deg)')", il));
        if (run_ == 1 && iwirun_[l] == 1) {
            v.push_back(trial_.xhor[l] * flag);
            t.push_back(fio::format("('Winch',I2,' Total run length (m)')", il));
        } else {
            v.push_back(trial_.tens[l] / 1000.0f * flag);
            t.push_back(fio::format("('Line',I2,' Tension (kN)')", il));
        }
    }
    istat = offer(v, t);
    if (istat == -1) {
        frame::DVKERR("MOVE_3DOF", std::nullopt, "Max number of values to be saved is exceeded", 2, imsg_);
        return false;
    }
    return true;
}

// 15. The long-term store.
void Move3::save_long_term(int& istat) {
    if (!files::LTS_FLAG()) return;
    if (lines_ && nlin_ > 0 && !save_lines(istat)) return;
    std::vector<float> v{x1_, x2_, head_ * fm::rad_to_deg_f};
    std::vector<std::string> t{" Position X1, m", " Position X2, m", " Heading, deg"};
    if (r_ > 0.1f) {
        float xgn = 0.0f, ygn = 0.0f;
        frame::TPXGL(x1_, x2_, head_, refpt_[0], refpt_[1], xgn, ygn);
        v.insert(v.end(), {xgn, ygn});
        t.insert(t.end(), {" Ref. point X1, m", " Ref. point X2, m"});
    }
    istat = offer(v, t);
    if (istat == -1) frame::DVKERR("MOVE_3DOF", 11, "Number of values to be saved is exceeded", 1, imsg_);
}

}  // namespace

void MOVE_3DOF(std::span<const int> IUNIT, float& X1, float& X2, float& HEAD, std::span<const float> REFPT,
               int& ISTAT) {
    Move3 mv(IUNIT, X1, X2, HEAD, REFPT);
    mv.present_lines();
    mv.show_present();
    for (int (Move3::*step)() : {&Move3::ask_new_position, &Move3::new_lines, &Move3::ask_and_report}) {
        if (const int st = (mv.*step)(); st < 0) {
            ISTAT = st;
            return;
        }
    }
    mv.accept();
    mv.save_long_term(ISTAT);
}

namespace {

// The six coordinates of the new position, asked in turn from PN (angles in
// degrees on the screen, radians in PN).  0, or the negative status of the
// question that failed.
int ask_position_6dof(std::array<float, 6>& pn) {
    for (int k = 1; k <= 6; ++k) {
        const bool ang = k > 3;
        float v = ang ? pn[static_cast<std::size_t>(k - 1)] * fm::rad_to_deg_f : pn[static_cast<std::size_t>(k - 1)];
        const std::string prompt = fio::format(ang ? "('X',I1,' (deg)')" : "('X',I1,' (m)')", k);
        const float offered = v;
        const int st = dialogue::ask(prompt, ang ? kTurnsMin : kXMin, ang ? kTurnsMax : kXMax, v);
        if (st < 0) return st;
        if (ang && (v != offered || v == 0.0f)) v = reduced_angle(v);
        pn[static_cast<std::size_t>(k - 1)] = ang ? frame::DEGRAD(v) : v;
    }
    return 0;
}

}  // namespace

void MOVE_6DOF(std::span<const int> IUNIT, std::span<float> POS, std::span<const float> REFPT, int& ISTAT) {
    const frame::UnitList ul{IUNIT};
    const int iprint = ul.screen(), ireport = ul.report(), imsg = ul.message();
    const int nlin = line_count();
    const std::span<const int> ilist = MOORSYS.iline.all().subspan(0, static_cast<std::size_t>(nlin));
    auto intact = per_line(MOORSYS.intact(1));
    const std::size_t n = POS.size();
    if (n != 6) {
        frame::DVKERR("MOVE_6DOF", 1, fio::format("(A,I3)", "Wrong number of DOFs:", static_cast<int>(n)), 1, imsg);
        ISTAT = -1;
        return;
    }
    std::array<float, 6> pn{};
    std::copy(POS.begin(), POS.end(), pn.begin());
    const int iresu = dialogue::VORNGET(dialogue::vp::IRESU);
    const float r = std::fabs(REFPT[0]) + std::fabs(REFPT[1]);
    if (iresu > 0) {
        if (r > 0.001f) {
            float xg = 0.0f, yg = 0.0f;
            frame::TPXGL(POS[0], POS[1], POS[5], REFPT[0], REFPT[1], xg, yg);
            print_refpoint(iprint, xg, yg);
        }
        fio::write(iprint, "(/,/,5X,A,A,/,/,5X,A,/,3(/,5X,A,I1,A,F8.1,A))",
                   "The vessel will not be in equilibrium position", " after move.",
                   "Current position of vessel in global system :", "X", 1, "      =", POS[0], " m", "X", 2, "      =",
                   POS[1], " m", "X", 3, "      =", POS[2], " m");
        fio::write(iprint, "(3(5X,A,I1,A,F8.1,A,/))", "X", 4, "      =", POS[3] * fm::rad_to_deg_f, " deg", "X", 5, "      =",
                   POS[4] * fm::rad_to_deg_f, " deg", "X", 6, "      =", POS[5] * fm::rad_to_deg_f, " deg");
    }

    // The new position.
    int st = ask_position_6dof(pn);
    if (st < 0) {
        ISTAT = st;
        return;
    }

    // The lines at the new position, kept apart until the move is accepted.
    const bool lines = model::SYSSTA(model::SS_MOORING) > 0;
    Lines6 trial;
    const std::vector<float>& gdir = trial.gdir;
    const std::vector<float>& ttens = trial.tens;
    if (lines && (ISTAT = lines_at_6dof("MOVE_6DOF", pn, iprint, imsg, trial)) != 0) return;
    auto table = [&](int u) {
        t1_header(u);
        for (const int il : ilist) {
            if (!valid_line(il)) continue;
            if (intact[at(il)] == 0) {
                broken(u, il);
            } else {
                row(u, il, frame::ANG2PI(gdir[at(il)]) * fm::rad_to_deg_f, ttens[at(il)] / 1000.0f, MOORSYS.xwinch(il));
            }
        }
    };
    if (iresu > 0 && lines) table(iprint);
    int use = 0, tofile = 0, idef = 1;
    st = dialogue::yesno("Use this position in further computations ?", idef, use);
    if (st < 0) {
        ISTAT = st;
        return;
    }
    idef = 0;
    st = dialogue::yesno("Results to file ?", idef, tofile);
    if (st < 0) tofile = 0;
    if (tofile == 1 && iresu > 0) {
        fio::write(ireport,
                   "(/,/,/,/,9X,A,/,9X,A,/,/,9X,A,F8.1,A,/,9X,A,F8.1,A,/,9X,A,F8.1,A,/,9X,A,F8.1,A,/,9X,A,F8.1,A,/,"
                   "9X,A,F8.1,A)",
                   "* MOVE VESSEL *", "---------------", "New Position  X1 (Northwards) .... :", pn[0], " m",
                   "              X2 (Eastwards) ..... :", pn[1], " m", "              X3 (Downwards) ..... :", pn[2],
                   " m", "              X4 (Roll) .......... :", pn[3] * fm::rad_to_deg_f, " deg",
                   "              X5 (Pitch) ......... :", pn[4] * fm::rad_to_deg_f, " deg",
                   "              X6 (Yaw) ........... :", pn[5] * fm::rad_to_deg_f, " deg");
        if (r > 0.001f) {
            float xg = 0.0f, yg = 0.0f;
            frame::TPXGL(pn[0], pn[1], pn[5], REFPT[0], REFPT[1], xg, yg);
            print_refpoint(ireport, xg, yg);
        }
        if (lines) {
            table(ireport);
            fio::write(ireport, "(/,9X,A)",
                       use == 1 ? "Vessel is moved to New Position !" : "Vessel is NOT moved to New Position !");
        }
    }
    if (use == 1) {
        if (lines) take_lines_6dof(trial, pn[5]);
        model::SYSSTA(model::SS_STATIC_VALID) = 0;
        std::copy(pn.begin(), pn.end(), POS.begin());
    }

    if (!files::LTS_FLAG()) return;
    if (lines && nlin > 0) {
        std::vector<float> v;
        std::vector<std::string> t;
        for (const int il : ilist) {
            if (!valid_line(il)) continue;
            v.push_back(frame::ANG2PI(gdir[at(il)]) * fm::rad_to_deg_f);
            t.push_back(fio::format("('Line',I2,' Direction (deg)')", il));
            v.push_back(ttens[at(il)] / 1000.0f * static_cast<float>(intact[at(il)]));
            t.push_back(fio::format("('Line',I2,' Tension (kN)')", il));
        }
        ISTAT = offer(v, t);
        if (ISTAT == -1) frame::DVKERR("MOVE_6DOF", 11, "Number of values to be saved is exceeded", 1, imsg);
    }
    std::vector<float> v{POS[0], POS[1], POS[2], POS[3] * fm::rad_to_deg_f, POS[4] * fm::rad_to_deg_f, POS[5] * fm::rad_to_deg_f};
    std::vector<std::string> t{" Position X1, m", " Position X2, m", " Position X3, m",
                               " Roll, deg",      " Pitch, deg",     " Heading, deg"};
    if (r > 0.1f) {
        float xg = 0.0f, yg = 0.0f;
        frame::TPXGL(POS[0], POS[1], POS[5], REFPT[0], REFPT[1], xg, yg);
        v.insert(v.end(), {xg, yg});
        t.insert(t.end(), {" Ref. point X1, m", " Ref. point X2, m"});
    }
    ISTAT = offer(v, t);
    if (ISTAT == -1) {
        frame::DVKERR("MOVE_6DOF", 11, "Number of values to be saved is exceeded", 1, imsg);
    }
}

}  // namespace computations
