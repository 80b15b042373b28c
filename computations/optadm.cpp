// OPTIMUM FORCES IN POSITIONING SYSTEM: the holding force of the lines and
// the positioning thrusters at the present position, shared again among the
// winch lines and the positioning thrusters by positioning::OPTFOR.
#include "computations/optadm.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "computations/linten.hpp"
#include "computations/optdlg.hpp"
#include "positioning/optfor.hpp"
#include "dialogue/ask.hpp"
#include "dialogue/questions.hpp"
#include "dialogue/vornpar.hpp"
#include "environment/fmthru.hpp"
#include "frame/dvkerr.hpp"
#include "files/filadm.hpp"
#include "files/ltssav.hpp"
#include "frame/geom.hpp"
#include "frame/pgexit.hpp"
#include "frame/prtcom.hpp"
#include "linestatics/characteristic/xlzlten.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "model/moorsys.hpp"
#include "model/thrdat.hpp"

namespace computations {

namespace fio = plat::fio;
namespace fm = plat::fm;
using model::MOORSYS;
using model::THRDAT;

namespace {

// The resultant of the given thrust of the positioning thrusters (flag 1).
void thrust_sum(float& fx, float& fy, float& mz) {
    environment::THRSUM(THRDAT.nthr, THRDAT.tforce.all(), THRDAT.tdir.all(), THRDAT.ttpx1.all(), THRDAT.ttpx2.all(),
                        THRDAT.ithrdp.all(), 1, fx, fy, mz);
}

// Line IL's table at level 1: the ordinates Y1, Y2 at abscissa X of column XT.
void look(int iwrite, int il, float x, int mode, const plat::Array3<float>& xt, const plat::Array3<float>& y1,
          const plat::Array3<float>& y2, float& r1, float& r2, int iout) {
    // Reads one line's column of the level 1 table. The ordinate c2 fills three of the four
    // ordinate places because the results r3 and r4 are dropped; ipos and ist are dropped too, so
    // the caller sees only r1 and r2.
    const int np = MOORSYS.npoint(il);
    const auto cx = xt.span_at(model::MXPOCH, 1, 1, il), c1 = y1.span_at(model::MXPOCH, 1, 1, il),
               c2 = y2.span_at(model::MXPOCH, 1, 1, il);
    float r3 = 0.0f, r4 = 0.0f;
    int ipos = 0, ist = 0;
    r1 = 0.0f;
    r2 = 0.0f;
    dialogue::UserPort user(dialogue::UserPort::PauseWords::keep);
    linestatics::XLTEN(iwrite, il, x, mode, c1, c2, c2, c2, cx, np, r1, r2, r3, r4, ipos, iout, user, ist);
}

bool intact(int il) { return MOORSYS.intact(il) != 0; }

/// One OPTIMUM FORCES IN POSITIONING SYSTEM run: the units, the lines of the
/// list split into fixed and winch lines, the force to share, the
/// thrusters, and the distribution found.  Each step is one member function.
class ForceOptimizer {
public:
    // The counts are clamped to the array limits and line numbers outside 1 to MXLIN are left out
    // of ilist_, because later steps index the MOORSYS arrays with these numbers unchecked. nl_
    // counts the lines that were kept, so it can be smaller than nlin_.
    ForceOptimizer(float x1, float x2, float head, std::span<const int> iunit)
        : x1_(x1), x2_(x2), head_(head), iunit_(iunit), iin_(frame::UnitList{iunit}.input()),
          iscr_(frame::UnitList{iunit}.screen()), irep_(frame::UnitList{iunit}.report()),
          imsg_(frame::UnitList{iunit}.message()),
          nlin_(std::clamp(model::MOORING_PTRS.nlin, 0, model::MXLIN)),
          nt_(std::clamp(THRDAT.nthr, 0, model::MXTHR)) {
        for (int k = 1; k <= nlin_; ++k)
            if (MOORSYS.iline(k) >= 1 && MOORSYS.iline(k) <= model::MXLIN) ilist_.push_back(MOORSYS.iline(k));
        nl_ = static_cast<int>(ilist_.size());
    }

    // The steps build on each other and must run in this order: each one reads flags, counts or
    // vector sizes set before it. A step that returns false ends the run before take_over, so the
    // accepted results are written in one place only.
    void holding_force();
    [[nodiscard]] bool split_lines();
    void winch_lines();
    [[nodiscard]] bool ask_groups();
    [[nodiscard]] bool ask_weights();
    void horizontal_limits();
    [[nodiscard]] bool count_unknowns();
    [[nodiscard]] bool distribute();
    void check_limits();
    void fairlead_results();
    [[nodiscard]] bool present_and_ask();
    void take_over(std::array<float, 3>& keep) const;

private:
    void subtract_lines(const std::vector<int>& l);
    [[nodiscard]] int winch_pos(int il) const;
    void write_pass(int u, bool report, int show);
    void write_thrusters(int u, bool report) const;
    void write_lines(int u, bool report) const;
    [[nodiscard]] bool ask_keep_thrusters();
    [[nodiscard]] bool ask_keep_lines();

    float x1_, x2_, head_;
    std::span<const int> iunit_;
    int iin_, iscr_, irep_, imsg_;
    int nlin_, nt_;
    std::vector<int> ilist_;
    int nl_ = 0;
    // The force and moment still to be shared, in vessel axes, in N and Nm. It starts as the whole
    // holding force; the part of each group that keeps its present state is then subtracted, and
    // the remainder goes to OPTFOR.
    float hx_ = 0.0f, hy_ = 0.0f, hm_ = 0.0f;
    // The present resultant of the positioning thrusters, remembered so that exactly this amount
    // can be taken out of hx_, hy_ and hm_ if the user leaves the thrusters out.
    float tx_ = 0.0f, ty_ = 0.0f, tm_ = 0.0f;
    // Whether each group takes part in the sharing. They start from what exists and can be
    // switched off by later steps, never on again; the later steps and the printout test them.
    bool lines_ = false, thrusters_ = false;
    std::vector<int> fixed_, winch_;
    // The number of winch lines handed to the optimiser: the size of winch_, or 0 when the lines
    // are left out. nlo_ is the same number as an unsigned size, and the vectors below hold one
    // element per winch line, in the order of winch_.
    int nlopt_ = 0;
    std::vector<int> wflag_;
    std::vector<float> wcap_, wwgt_, wlev_;
    std::size_t nlo_ = 0;
    std::vector<float> wdir_, wx_, wy_, whcap_, whlev_, wnew_;
    std::vector<float> thrust_, tdir_, twgt_;
    int ntu_ = 0;
    bool over_ = false;
    // Per winch line, the fairlead tension and the total winch run that belong to the new
    // horizontal tension in wnew_; both stay 0 for a broken line.
    std::vector<float> tk_, rk_;
    int keep_thr_ = 0, keep_lin_ = 0;
};

// 3-4. The holding force at the present position.
void ForceOptimizer::holding_force() {
    float gx = 0.0f, gy = 0.0f;
    lines_at_position(x1_, x2_, head_, iscr_, gx, gy, hm_);
    // The line force comes in global axes and is turned by the heading into vessel axes before the
    // thrust is added, since thruster directions are relative to the vessel. The yaw moment is the
    // same in both systems and needs no turning.
    frame::ROTATE(gx, gy, head_, hx_, hy_);
    thrust_sum(tx_, ty_, tm_);
    hx_ += tx_;
    hy_ += ty_;
    hm_ += tm_;

    lines_ = nl_ > 0;
    for (int i = 1; i <= nt_; ++i) thrusters_ = thrusters_ || THRDAT.ithrdp(i) == 1;
}

// Takes the present force of the lines in l out of the force to share. It reads the horizontal
// tensions and directions in MOORSYS, so it must run before take_over replaces those tensions.
void ForceOptimizer::subtract_lines(const std::vector<int>& l) {
    float fx = 0.0f, fy = 0.0f, m = 0.0f;
    LINFOR(static_cast<int>(l.size()), l, per_line(MOORSYS.intact(1)), per_line(MOORSYS.thor(1)), per_line(MOORSYS.alfa(1)), per_line(MOORSYS.tpx1(1)), per_line(MOORSYS.tpx2(1)), fx, fy, m);
    hx_ -= fx;
    hy_ -= fy;
    hm_ -= m;
}

// 6. Lines without winch keep their tension.  False when nothing can be
// optimised.
bool ForceOptimizer::split_lines() {
    // A line whose iwirun is 0 cannot change its tension, so its present force is subtracted below
    // and the optimiser shares only the remainder. If all lines are fixed and no positioning
    // thruster exists, there is nothing left to vary. With no lines at all this test is passed
    // over, and count_unknowns stops the run if the thrusters do not give enough unknowns.
    for (const int il : ilist_) (MOORSYS.iwirun(il) == 0 ? fixed_ : winch_).push_back(il);
    if (lines_) {
        if (static_cast<int>(fixed_.size()) == nl_ && !thrusters_) {
            fio::write(iscr_, "(/,/,5X,A,/,5X,A,/,5X,A,/,/)", "*** WARNING ***", "NB! No optimization possible.",
                       "All lines fixed. No thrusters exist.");
            return false;
        }
        if (!fixed_.empty()) subtract_lines(fixed_);
    }
    return true;
}

// 7. The winch lines.
void ForceOptimizer::winch_lines() {
    nlopt_ = static_cast<int>(winch_.size());
    wflag_.resize(winch_.size());
    wcap_.resize(winch_.size());
    wwgt_.resize(winch_.size());
    wlev_.resize(winch_.size());
    bool any_intact = false;
    for (std::size_t k = 0; k < winch_.size(); ++k) {
        wflag_[k] = MOORSYS.intact(winch_[k]);
        // The fairlead tension limit is a third of the breaking strength: a line that breaks at
        // 6.0e6 N gets 2.0e6 N. horizontal_limits turns it into a horizontal tension later.
        wcap_[k] = MOORSYS.brklin(winch_[k]) / 3.0f;
        // A broken line keeps its place in the vectors, so that index k stays in step with winch_,
        // but it starts with weight 0.
        wwgt_[k] = intact(winch_[k]) ? 1.0f : 0.0f;
        any_intact = any_intact || intact(winch_[k]);
    }
    // Reached with only broken winch lines, and also with no winch lines at all, as when all lines
    // are fixed and only the thrusters can be shared.
    if (!any_intact) lines_ = false;
}

// 8. Both groups: either may be left out.
bool ForceOptimizer::ask_groups() {
    // With a single group left there is no choice to offer, so neither question is asked.
    if (!(lines_ && thrusters_)) return true;
    int ians = 0, idef = 0;
    int ist = dialogue::yesno("Include thrusters in optimisation ?", idef, ians);
    if (ist < 0) return false;
    if (ians != 1) {
        thrusters_ = false;
        // Thrusters left out keep their present thrust, so the lines need not replace it: of 500
        // kN holding force with 120 kN from the thrusters, 380 kN remains.
        hx_ -= tx_;
        hy_ -= ty_;
        hm_ -= tm_;
    }
    idef = 0;
    ist = dialogue::yesno("Include line tensions in optimisation ?", idef, ians);
    if (ist < 0) return false;
    // Only the flag is cleared here; ask_weights subtracts the winch line force when it finds the
    // flag off. Answering no to both questions leaves no unknowns, which count_unknowns reports.
    if (ians != 1) lines_ = false;
    return true;
}

// 9-10. The dialogues of the tension levels and the weights.
bool ForceOptimizer::ask_weights() {
    int ist = 0;
    if (lines_) {
        WTENLV(nlopt_, winch_, per_line(MOORSYS.intact(1)), wlev_, iunit_, ist);
        if (ist < 0) return false;
    } else {
        // Winch lines that are left out hold their present tension, just as the fixed lines do.
        // Setting nlopt_ to 0 makes the later loops over winch lines empty although winch_ itself
        // keeps its elements, so those loops must run to nlo_ and not to the size of winch_.
        subtract_lines(winch_);
        nlopt_ = 0;
    }
    THRWGT(lines_, thrusters_, THRDAT.twght.all(), nt_, THRDAT.ithrty.all(), THRDAT.ithrdp.all(), nlopt_, winch_, wwgt_,
           wcap_, per_line(MOORSYS.brklin(1)), wflag_, iunit_, ist);
    return ist >= 0;
}

// 11. The wanted levels and capacities as horizontal tensions.
void ForceOptimizer::horizontal_limits() {
    nlo_ = static_cast<std::size_t>(nlopt_);
    // Sized here because distribute passes these vectors to the optimiser as spans, wnew_ among
    // them as the place for its answer. The new elements are 0, which is also what a broken line
    // keeps after the continue below.
    for (auto* v : {&wdir_, &wx_, &wy_, &whcap_, &whlev_, &wnew_}) v->resize(nlo_);
    for (std::size_t k = 0; k < nlo_; ++k) {
        const int il = winch_[k];
        wdir_[k] = MOORSYS.alfa(il);
        wx_[k] = MOORSYS.tpx1(il);
        wy_[k] = MOORSYS.tpx2(il);
        if (!intact(il)) {
            wlev_[k] = 0.0f;
            continue;
        }
        float r1 = 0.0f, h = 0.0f;
        // The limit and the wanted level are fairlead tensions, but the balance of forces on the
        // vessel works with horizontal ones. The table is therefore entered with the tension
        // column and read in the horizontal tension column, and a negative result is raised to 0.
        look(linestatics::XLTEN_QUIET, il, wcap_[k], 1, MOORSYS.tenslc, MOORSYS.txlc, MOORSYS.txlc, r1, h, iscr_);
        whcap_[k] = std::max(h, 0.0f);
        look(linestatics::XLTEN_QUIET, il, wlev_[k], 1, MOORSYS.tenslc, MOORSYS.txlc, MOORSYS.txlc, r1, h, iscr_);
        whlev_[k] = std::max(h, 0.0f);
    }
}

// 12-13. The thrusters and the count of unknowns.  False when too few.
bool ForceOptimizer::count_unknowns() {
    // Sized for all thrusters even when they are left out, so that the vectors can be indexed by
    // thruster number minus 1 and cut to ntu_ elements in distribute.
    for (auto* v : {&thrust_, &tdir_, &twgt_}) v->resize(static_cast<std::size_t>(nt_));
    int nua = nlopt_;
    if (thrusters_) {
        for (int i = 1; i <= nt_; ++i) {
            const auto k = static_cast<std::size_t>(i - 1);
            thrust_[k] = THRDAT.tforce(i);
            tdir_[k] = THRDAT.tdir(i);
            // The factors chosen in the dialogue take part (0 for the ATA/DP thrusters).
            twgt_[k] = THRDAT.ithrdp(i) == 2 ? 0.0f : THRDAT.twght(i);
            // A thruster of type 1 has a free direction and gives two unknowns, the other types
            // only their thrust.
            if (THRDAT.ithrdp(i) != 2) nua += THRDAT.ithrty(i) == 1 ? 2 : 1;
        }
    }
    // Two force components and one moment must be balanced, so at least three unknowns are needed.
    // Two winch lines and one thruster of type 1 give 4 and pass; one winch line and one thruster
    // of another type give 2 and stop the run.
    if (nua < 3) {
        frame::report_record(iscr_, fio::format("*", frame::banner_text(frame::Banner::plain_mixed, "",
                                                                       ": Too few thrusters and mooring lines")));
        frame::report_record(iscr_, fio::format("*", "           to do optimization ***"));
        return false;
    }
    return true;
}

// 14. The distribution.  False when the system is singular.
bool ForceOptimizer::distribute() {
    ntu_ = thrusters_ ? nt_ : 0;
    // Each thruster takes two places here whatever its type, unlike the count in count_unknowns,
    // so the work arrays are large enough for both components. Four lines and two thrusters give 4
    // + 2 * 2 = 8 unknowns and matrices of 3 * 8 = 24 elements.
    const int nu = nlopt_ + 2 * ntu_;
    std::vector<float> g(static_cast<std::size_t>(3 * nu)), a(static_cast<std::size_t>(3 * nu)),
        at(static_cast<std::size_t>(3 * nu)), w(static_cast<std::size_t>(nu)), x0(static_cast<std::size_t>(nu)),
        xs(static_cast<std::size_t>(nu)), p(static_cast<std::size_t>(3 * nu));
    const std::array<float, 3> f{hx_, hy_, hm_};
    const std::array<int, 3> mask{1, 1, 1};
    int isetup = 0, ost = 0;
    positioning::OptforCounts counts;
    const auto ntu_s = static_cast<std::size_t>(ntu_);
    // The spans point into the members of this object, so the optimiser writes its answer straight
    // into wnew_, thrust_ and tdir_. These vectors must not be resized between here and the call.
    const positioning::OptforLines lines{.nl = nlopt_, .alfa = wdir_, .tpx = wx_, .tpy = wy_, .wlin = wwgt_,
                                         .t0 = whlev_, .cap = whcap_, .iflag = wflag_, .tlin = wnew_};
    const positioning::OptforThrusters thrusters{.nt = ntu_,
                                                 .ftmax = THRDAT.ftmax.all().subspan(0, ntu_s),
                                                 .ithrty = THRDAT.ithrty.all().subspan(0, ntu_s),
                                                 .ttpx1 = THRDAT.ttpx1.all().subspan(0, ntu_s),
                                                 .ttpx2 = THRDAT.ttpx2.all().subspan(0, ntu_s),
                                                 .wthr = std::span<const float>(twgt_).subspan(0, ntu_s),
                                                 .tforce = std::span<float>(thrust_).subspan(0, ntu_s),
                                                 .tdir = std::span<float>(tdir_).subspan(0, ntu_s)};
    positioning::OPTFOR(imsg_, lines, thrusters, f, mask,
                        {.isetup = isetup, .ld = nu, .g = g, .a = a, .counts = counts},
                        {.at = at, .w = w, .x0 = x0, .x = xs, .p = p}, ost);
    if (ost < 0) {
        frame::error_banner(iscr_, frame::Banner::plain, {}, {.before = 2, .indent = 5});
        fio::write(iscr_, "(5X,A)", "Singular matrix. No solution can be found");
        files::GRTC(iin_, iscr_, 1);
        return false;
    }
    // A positioning thruster of weight 0 takes no share: its thrust is 0 in the balance.
    for (int i = 1; i <= ntu_; ++i)
        if (THRDAT.ithrdp(i) == 1 && twgt_[static_cast<std::size_t>(i - 1)] <= 0.0f) thrust_[static_cast<std::size_t>(i - 1)] = 0.0f;
    return true;
}

// 15-16. Thrust capacity and negative tensions.
void ForceOptimizer::check_limits() {
    // The size of the thrust counts, whatever its sign. Thrust above ftmax is not cut; over_ only
    // puts the warning into the printout, and the user decides whether to keep the result.
    if (thrusters_)
        for (int i = 1; i <= nt_; ++i) over_ = over_ || std::fabs(thrust_[static_cast<std::size_t>(i - 1)]) > THRDAT.ftmax(i);
    if (lines_) {
        bool neg = false;
        for (std::size_t k = 0; k < nlo_; ++k) {
            // A line cannot push, so a negative tension is set to 0. This has to happen before
            // fairlead_results, which enters the line table with wnew_.
            if (intact(winch_[k]) && wnew_[k] < 0.0f) {
                wnew_[k] = 0.0f;
                neg = true;
            }
        }
        if (neg) {
            fio::write(iscr_, "(/,/,5X,A,/,5X,A,/,5X,A)", "*** WARNING ***", "Difficult to find a solution",
                       "Try to increase pretension level");
            files::GRTC(iin_, iscr_, 1);
        }
    }
}

// Fairlead tensions and winch runs of the new horizontal tensions.
void ForceOptimizer::fairlead_results() {
    tk_.resize(nlo_);
    rk_.resize(nlo_);
    for (std::size_t k = 0; k < nlo_ && lines_; ++k) {
        const int il = winch_[k];
        if (!intact(il)) continue;
        float t = 0.0f, x = 0.0f;
        // Looked up by horizontal tension: a tension beyond the table is
        // reported as one.
        look(linestatics::XLTEN_BY_TENSION, il, wnew_[k], 2, MOORSYS.txlc, MOORSYS.tenslc, MOORSYS.xllc, t, x, iscr_);
        tk_[k] = t;
        // The total run is the distance at which the line stands minus the table distance for the
        // new tension: at 850 m with a table distance of 840 m the run is 10 m. It is counted from
        // the initial length, not from the present run in xwinch.
        rk_[k] = MOORSYS.xhor(il) - x;
    }
}

// Gives the index from 0 among the lines that were optimised, or -1 for another line. Only the
// first nlo_ elements are searched, since tk_, rk_ and wnew_ have no more than that.
int ForceOptimizer::winch_pos(int il) const {
    const auto it = std::find(winch_.begin(), winch_.begin() + static_cast<std::ptrdiff_t>(nlo_), il);
    return it == winch_.begin() + static_cast<std::ptrdiff_t>(nlo_) ? -1 : static_cast<int>(it - winch_.begin());
}

void ForceOptimizer::write_thrusters(int u, bool report) const {
    fio::write(u, "(/,/,9X,A)", "* THRUSTER FORCES :");
    if (over_) fio::write(u, "(/,9X,A)", "*** WARNING *** : Thrust capacity is exceeded.");
    fio::write(u, "(/,45X,A,/,7X,A,/)", "Direction rel.", "Thruster     Type       Force (kN)     vessel  (deg.)");
    for (int i = 1; i <= nt_; ++i) {
        if (THRDAT.ithrdp(i) == 2) continue;
        // The name is split over two A4 fields, so it must have at least 4 characters: substr(4,
        // 4) throws on a shorter string.
        const std::string type = frame::PRTCOM.thruster_type(THRDAT.ithrty(i)).str();
        const auto k = static_cast<std::size_t>(i - 1);
        // Only type 1 had its direction optimised; the other types show the direction they have in
        // THRDAT. The same choice is made for the long-term store and in take_over.
        const float dir = THRDAT.ithrty(i) == 1 ? tdir_[k] : THRDAT.tdir(i);
        fio::write(u, "(8X,I4,5X,A4,A4,F13.1,F15.1)", i, type.substr(0, 4), type.substr(4, 4),
                   thrust_[k] / 1000.0f, dir * fm::rad_to_deg_f);
    }
    if (report) {
        fio::write(u, "(/,9X,A,A)", "thruster forces are ",
                   keep_thr_ == 1 ? "used in further computations !" : "NOT used in further computations !");
    }
}

void ForceOptimizer::write_lines(int u, bool report) const {
    fio::write(u, "(/,/,9X,A)", "* LINE TENSIONS :");
    fio::write(u, "(/,/,19X,A,/,9X,A,A,/)", "Tension (kN)        Run length of     Relative to",
               "Line     Hor.      Total       winches (m)     initial ", "length (m) ");
    for (const int il : ilist_) {
        const int k = winch_pos(il);
        if (!intact(il)) {
            fio::write(u, "(9X,I3,A)", il, "        BROKEN");
        } else if (k < 0) {
            fio::write(u, "(9X,I3,F11.1,F12.1,4X,F10.1,8X,'(',F8.1,' )')", il, MOORSYS.thor(il) / 1000.0f,
                       MOORSYS.tens(il) / 1000.0f, MOORSYS.xwinch(il), MOORSYS.xwinch(il));
        } else {
            // The first run is the one still to be made, the one in brackets the total from the
            // initial length: a total of 10 m with 4 m already run prints 6.0 and ( 10.0 ).
            const auto kk = static_cast<std::size_t>(k);
            fio::write(u, "(9X,I3,F11.1,F12.1,4X,F10.1,8X,'(',F8.1,' )')", il, wnew_[kk] / 1000.0f,
                       tk_[kk] / 1000.0f, rk_[kk] - MOORSYS.xwinch(il), rk_[kk]);
        }
    }
    if (report) {
        fio::write(u, "(/,9X,A)", keep_lin_ == 1 ? "Line tensions are used in further computations !"
                                                : "Line tensions are NOT used in further computations !");
    }
}

// One pass of the presentation on unit U; the screen pass pauses before the lines.
void ForceOptimizer::write_pass(int u, bool report, int show) {
    if (show > 0) {
        fio::write(u, "(/,/,/,/,9X,A,/,9X,A)", "* OPTIMUM DISTRIBUTION OF FORCES IN POSITIONING SYSTEM *",
                   std::string(56, '-'));
    }
    if (thrusters_ && show > 0) write_thrusters(u, report);
    if (lines_) {
        // The pause belongs to the screen pass and comes even when show suppresses the tables.
        if (!report) (void)dialogue::pause(1);
        if (show > 0) write_lines(u, report);
    }
}

// Whether the thruster forces are kept, and their long-term store items.
bool ForceOptimizer::ask_keep_thrusters() {
    const int idef = 1;
    const int ist = dialogue::yesno("Continue with these thruster forces ?", idef, keep_thr_);
    if (ist < 0) return false;
    // The values are offered to the long-term store whatever the answer above was. Each thruster
    // gives two items, force and direction, and v and t must be filled in the same order because a
    // value and its text are matched by position.
    if (files::LTS_FLAG()) {
        std::vector<float> v;
        std::vector<std::string> t;
        for (int i = 1; i <= nt_; ++i) {
            const auto k = static_cast<std::size_t>(i - 1);
            v.push_back(thrust_[k] / 1000.0f);
            t.push_back(fio::format("(A,I2,A)", "Thruster", i, " Force (kN)"));
            v.push_back((THRDAT.ithrty(i) == 1 ? tdir_[k] : THRDAT.tdir(i)) * fm::rad_to_deg_f);
            t.push_back(fio::format("(A,I2,A)", "Thruster", i, " Dir. (deg.) rel. vessel"));
        }
        int lst = 0;
        files::LTS_PICK(v, t, lst);
        if (lst == -1) {
            frame::DVKERR("OPTADM", 11, "Number of values to be saved is exceeded", 1, imsg_);
            frame::batch_failure();  // the picks' answers would go to the next question
        }
    }
    return true;
}

// Whether the line tensions are kept, and their long-term store items.
bool ForceOptimizer::ask_keep_lines() {
    const int idef = 1;
    const int ist = dialogue::yesno("Continue with these line tensions ?", idef, keep_lin_);
    if (ist < 0) return false;
    if (files::LTS_FLAG()) {
        std::vector<float> v;
        std::vector<std::string> t;
        for (const int il : ilist_) {
            const int k = winch_pos(il);
            float ten = 0.0f, run = 0.0f;
            // A line outside the optimisation gives its present tension and run, an optimised one
            // its new values. A broken line gives two zeros, so the number of items does not
            // depend on how many lines are intact.
            if (intact(il) && k < 0) {
                ten = MOORSYS.tens(il) / 1000.0f;
                run = MOORSYS.xwinch(il);
            } else if (intact(il)) {
                ten = tk_[static_cast<std::size_t>(k)] / 1000.0f;
                run = rk_[static_cast<std::size_t>(k)];
            }
            v.push_back(ten);
            t.push_back(fio::format("(A,I2,A)", "Line", il, " Tension (kN)"));
            v.push_back(run);
            t.push_back(fio::format("(A,I2,A)", "Winch", il, " Total run length (m)"));
        }
        int lst = 0;
        files::LTS_PICK(v, t, lst);
        if (lst == -1) {
            frame::DVKERR("OPTADM", 11, "Number of values to be saved is exceeded", 1, imsg_);
            frame::batch_failure();  // the picks' answers would go to the next question
        }
    }
    return true;
}

// 17-23. The presentation: screen pass with the questions, then on request
// the report pass.  False when the dialogue stops.
bool ForceOptimizer::present_and_ask() {
    const int show = dialogue::VORNGET(dialogue::vp::IRESU);
    write_pass(iscr_, false, show);
    // Questions and long-term store items, on the screen pass only.
    if (thrusters_ && !ask_keep_thrusters()) return false;
    if (lines_ && !ask_keep_lines()) return false;
    int tofile = 0;
    const int ist = dialogue::yesno("Results to file ?", 0, tofile);
    // A no or a stopped dialogue at this question still returns true: the choices about forces and
    // tensions have been made by then, and take_over carries them out.
    if (ist < 0 || tofile != 1) return true;
    write_pass(irep_, true, show);
    return true;
}

// 24-25. What is taken over.
void ForceOptimizer::take_over(std::array<float, 3>& keep) const {
    if (thrusters_ && keep_thr_ == 1) {
        for (int i = 1; i <= nt_; ++i) {
            const auto k = static_cast<std::size_t>(i - 1);
            THRDAT.tforce(i) = thrust_[k];
            if (THRDAT.ithrty(i) == 1) THRDAT.tdir(i) = tdir_[k];
        }
        float fx = 0.0f, fy = 0.0f, m = 0.0f;
        // The sum is formed from THRDAT, so it must follow the loop that stores the new thrust.
        // KEEP becomes size, direction and yaw moment: components of 30 kN and 40 kN give a size
        // of 50 kN. It is left unchanged when the thruster forces are not accepted.
        thrust_sum(fx, fy, m);
        keep = {std::sqrt(fx * fx + fy * fy), frame::DIRANG(fy, fx), m};
    }
    if (lines_ && keep_lin_ == 1) {
        for (std::size_t k = 0; k < nlo_; ++k) {
            const int il = winch_[k];
            if (!intact(il)) continue;
            MOORSYS.tens(il) = tk_[k];
            // The run is a total and replaces the old value instead of being added to it. Tension,
            // run and horizontal tension belong to the same table point and are stored together;
            // broken and fixed lines keep their state.
            MOORSYS.xwinch(il) = rk_[k];
            MOORSYS.thor(il) = wnew_[k];
        }
    }
}

}  // namespace

void OPTADM_WRAP(std::span<const float, 6> POS, std::array<float, 3>& KEEP, std::span<const int> IUNIT) {
    frame::ERRCLR();
    // Only X1, X2 and the heading, the sixth component, enter the calculation; the other three
    // components of POS are not used.
    OPTADM(POS[0], POS[1], POS[5], KEEP, IUNIT);
}

void OPTADM(float X1, float X2, float HEAD, std::array<float, 3>& KEEP, std::span<const int> IUNIT) {
    // The object holds the whole state of one run and is made anew for each call, so flags and
    // vectors from an earlier run cannot carry over. KEEP is passed only to the last step, so an
    // early return leaves it as it was.
    ForceOptimizer run(X1, X2, HEAD, IUNIT);
    run.holding_force();
    // Nothing to optimise, too few unknowns, or a singular system: a batch
    // run ends there, since the answers to the questions not asked would go
    // to the menu (a question that failed has ended it already).
    if (!run.split_lines()) return frame::batch_failure();
    run.winch_lines();
    if (!run.ask_groups()) return;
    if (!run.ask_weights()) return;
    run.horizontal_limits();
    if (!run.count_unknowns()) return frame::batch_failure();
    if (!run.distribute()) return frame::batch_failure();
    run.check_limits();
    run.fairlead_results();
    if (!run.present_and_ask()) return;
    run.take_over(KEEP);
}

}  // namespace computations
