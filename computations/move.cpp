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
#include "linestatics/fairgl.hpp"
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


int unit_at(std::span<const int> u, std::size_t k, int fallback) { return k <= u.size() ? u[k - 1] : fallback; }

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
// them: X1 and X2 within 10 km of the origin (far beyond the anchors of any
// spread, so a move of kilometres stays possible, while the tensions of the
// lines' characteristics, continued linearly beyond their tables, stay
// finite and the positions fit their printed fields), the heading from -180
// to 360 degrees.
constexpr float kXMin = -10000.0f, kXMax = 10000.0f, kHeadMin = -180.0f, kHeadMax = 360.0f;

// One coordinate of the 3-degree-of-freedom move: the answer is a value, or
// "r"/"R" followed by an amount added to the present value.  A new value
// outside LO..HI is refused with the dialogue's range message and asked
// again; in a batch run the refusal fails the question (-1; under @BATCH 2
// the run ends).  The field left as offered always keeps the present value.
int ask_coordinate(std::string_view prompt, std::string_view wrong, float lo, float hi, float& value, float& rel) {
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
            continue;
        }
        if (v != offered && !(v >= lo && v <= hi)) {
            dialogue::RANGE_WARNING(1, lo, hi);
            if (dialogue::batch()) {
                dialogue::stop_if_batch("an answer out of its range in a batch run");
                return -1;
            }
            continue;
        }
        if (p != std::string::npos) rel = amount;
        value = v;
        return 0;
    }
}

// Offers ITEMS to the long-term store; returns the status of LTS_PICK.
int offer(const std::vector<float>& v, const std::vector<std::string>& t) {
    int st = 0;
    files::LTS_PICK(v, t, st);
    return st;
}

}  // namespace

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
    environment::FMTHRU(POS, vel, f, unit_at(IUNIT, 11, 6), ISTAT);
}

void MOVE_3DOF(std::span<const int> IUNIT, float& X1, float& X2, float& HEAD, std::span<const float> REFPT,
               int& ISTAT) {
    const int iin = unit_at(IUNIT, 1, 5), iprint = unit_at(IUNIT, 2, 6), ireport = unit_at(IUNIT, 4, 20);
    const int imsg = unit_at(IUNIT, 11, 6);
    const int nlin = line_count();
    const std::span<const int> ilist = MOORSYS.iline.all().subspan(0, static_cast<std::size_t>(nlin));
    const LineTables tab = moorsys_tables(1);
    const std::span<const int> npocha = per_characteristic(MOORSYS.npocha(1));
    auto xwinch = per_line(MOORSYS.xwinch(1)), tpx1 = per_line(MOORSYS.tpx1(1)), tpx2 = per_line(MOORSYS.tpx2(1)), x1ganc = per_line(MOORSYS.x1ganc(1)), x2ganc = per_line(MOORSYS.x2ganc(1));
    auto alfa = per_line(MOORSYS.alfa(1)), tens = per_line(MOORSYS.tens(1)), tensx = per_line(MOORSYS.thor(1)), xhor = per_line(MOORSYS.xhor(1)), suspl = per_line(MOORSYS.suslen(1));
    std::span<float> tensa = MOORSYS.tanchl.all();
    auto lichar = per_line(MOORSYS.lichar(1)), iwirun = per_line(MOORSYS.iwirun(1)), intact = per_line(MOORSYS.intact(1));

    // 1. The lines at the present position.
    float fx = 0.0f, fy = 0.0f, fm = 0.0f, tmax = 0.0f;
    int lmax = 0;
    LINTEN(g_move.entry_mode, X1, X2, HEAD, xwinch, tpx1, tpx2, x1ganc, x2ganc, tab, npocha, nlin, ilist, lichar, intact,
           iin, iprint, fm::pi_f, xhor, alfa, tens, tensx, tensa, suspl, fx, fy, fm, tmax, lmax);

    // 2-4. The reference point and the present position.
    const int iresu = dialogue::VORNGET(dialogue::vp::IRESU);
    const float r = std::fabs(REFPT[0]) + std::fabs(REFPT[1]);
    float xg = 0.0f, yg = 0.0f;
    if (r > 0.001f) {
        frame::TPXGL(X1, X2, HEAD, REFPT[0], REFPT[1], xg, yg);
        if (iresu > 0) print_refpoint(iprint, xg, yg);
    }
    float x1n = X1, x2n = X2, hdeg = HEAD * fm::rad_to_deg_f;
    if (iresu > 0) {
        fio::write(iprint, "(/,/,5X,A,A,/,/,5X,A,/,/,2(5X,A,I1,A,F8.1,A,/),5X,A,F8.1,A,/,/,5X,A)",
                   "(The vessel will not be in equilibrium", " after move)",
                   "Current position of vessel in global system :", "X", 1, "      =", X1, " m", "X", 2, "      =", X2,
                   " m", "HEADING =", hdeg, " deg", "Use prefix 'r' to move relative to current position");
    }

    // 5-6. The new position.
    for (int k = 1; k <= 2; ++k) {
        float& v = k == 1 ? x1n : x2n;
        const int st = ask_coordinate(fio::format("('X',I1,' (m)')", k), "               ****** WRONG INPUT ****** ", kXMin,
                                      kXMax, v, g_move.rel_xy);
        if (st < 0) {
            ISTAT = st;
            return;
        }
    }
    int st = ask_coordinate("Heading (deg)", "                  ****** WRONG INPUT *******", kHeadMin, kHeadMax, hdeg,
                            g_move.rel_head);
    if (st < 0) {
        ISTAT = st;
        return;
    }
    const float headn = hdeg / fm::rad_to_deg_f;

    // 7-10. The lines at the new position, and the winch runs.
    const bool lines = model::SYSSTA(model::SS_MOORING) > 0;
    int idef = 0, run = 0;
    std::vector<float> t_alfa(model::MXLIN), t_tens(model::MXLIN), t_tensx(model::MXLIN),
        t_tensa(model::MXLIN), t_susp(model::MXLIN), t_xhor(model::MXLIN);
    int nrun = 0, nfix = 0;
    if (lines) {
        dialogue::WRTEXT(0, 0, "If winches are run the line tensions will not be changed.");
        st = dialogue::yesno("Run winches ?", idef, run);
        if (st < 0) {
            ISTAT = st;
            return;
        }
        g_move.entry_mode = 3;
        LINTEN(g_move.entry_mode, x1n, x2n, headn, xwinch, tpx1, tpx2, x1ganc, x2ganc, tab, npocha, nlin, ilist, lichar,
               intact, iin, iprint, fm::pi_f, t_xhor, t_alfa, t_tens, t_tensx, t_tensa, t_susp, fx, fy, fm, tmax, lmax);
        if (run == 1) {
            for (const int il : ilist) {
                if (!valid_line(il)) continue;
                if (iwirun[at(il)] == 1) {
                    t_xhor[at(il)] = t_xhor[at(il)] - xhor[at(il)] + xwinch[at(il)];
                    ++nrun;
                }
            }
            nfix = nlin - nrun;
        }
    }

    // The line tables of one pass.
    auto tables = [&](int u) {
        auto t1_rows = [&](bool only_fixed) {
            t1_header(u);
            for (const int il : ilist) {
                if (!valid_line(il)) continue;
                if (only_fixed && iwirun[at(il)] != 0) continue;
                if (intact[at(il)] == 0) {
                    broken(u, il);
                } else {
                    row(u, il, frame::ANG2PI(t_alfa[at(il)]) * fm::rad_to_deg_f, t_tens[at(il)] / 1000.0f, xwinch[at(il)]);
                }
            }
        };
        if (run != 1) {
            t1_rows(false);
            return;
        }
        if (nrun == 0) {
            fio::write(u, "(//,9X,A)", "No lines are allowed to be run");
        } else {
            t2_header(u);
            for (const int il : ilist) {
                if (!valid_line(il) || iwirun[at(il)] != 1) continue;
                if (intact[at(il)] == 0) {
                    broken(u, il);
                } else {
                    row(u, il, frame::ANG2PI(t_alfa[at(il)]) * fm::rad_to_deg_f, t_xhor[at(il)] - xwinch[at(il)], t_xhor[at(il)]);
                }
            }
        }
        if (nfix > 0) t1_rows(true);
    };

    // 11-13. The screen pass with its questions, then the report pass.
    if (iresu > 0 && lines) tables(iprint);
    int use = 0, tofile = 0;
    idef = 1;
    st = dialogue::yesno("Use this position in further computations ?", idef, use);
    if (st < 0) {
        ISTAT = st;
        return;
    }
    idef = 0;
    st = dialogue::yesno("Results to file ?", idef, tofile);
    if (st < 0) tofile = 0;
    if (tofile == 1 && iresu > 0) {
        fio::write(ireport, "(/,/,/,/,9X,A,/,9X,A,/,/,9X,A,F8.1,A,/,9X,A,F8.1,A,/,9X,A,F8.1,A)", "* MOVE VESSEL *",
                   "---------------", "New Position  X1 (Northwards) .... :", x1n, " m",
                   "              X2 (Eastwards) ..... :", x2n, " m", "Heading .......................... :", hdeg,
                   " deg");
        if (r > 0.001f) {
            float xgn = 0.0f, ygn = 0.0f;
            frame::TPXGL(x1n, x2n, headn, REFPT[0], REFPT[1], xgn, ygn);
            print_refpoint(ireport, xgn, ygn);
        }
        if (lines) {
            tables(ireport);
            fio::write(ireport, "(/,9X,A)",
                       use == 1 ? "Vessel is moved to New Position !" : "Vessel is NOT moved to New Position !");
        }
    }

    // 14. Acceptance.
    if (use == 1) {
        if (lines) {
            for (const int il : ilist) {
                if (!valid_line(il)) continue;
                const std::size_t l = at(il);
                const bool all = run != 1 || iwirun[l] == 0;
                if (all) {
                    tens[l] = t_tens[l];
                    alfa[l] = t_alfa[l];
                    tensa[l] = t_tensa[l];
                    tensx[l] = t_tensx[l];
                    suspl[l] = t_susp[l];
                    xhor[l] = t_xhor[l];
                } else if (iwirun[l] == 1) {
                    alfa[l] = t_alfa[l];
                    xhor[l] = xhor[l] - xwinch[l] + t_xhor[l];
                    xwinch[l] = t_xhor[l];
                }
            }
        }
        model::SYSSTA(model::SS_STATIC_VALID) = 0;
        X1 = x1n;
        X2 = x2n;
        HEAD = headn;
    }

    // 15. The long-term store.
    if (!files::LTS_FLAG()) return;
    if (lines && nlin > 0) {
        std::vector<float> v;
        std::vector<std::string> t;
        for (const int il : ilist) {
            if (!valid_line(il)) continue;
            const std::size_t l = at(il);
            const float flag = static_cast<float>(intact[l]);
            v.push_back(frame::ANG2PI(t_alfa[l]) * fm::rad_to_deg_f);
            t.push_back(fio::format("('Line',I2,' Direction (deg)')", il));
            if (run == 1 && iwirun[l] == 1) {
                v.push_back(t_xhor[l] * flag);
                t.push_back(fio::format("('Winch',I2,' Total run length (m)')", il));
            } else {
                v.push_back(t_tens[l] / 1000.0f * flag);
                t.push_back(fio::format("('Line',I2,' Tension (kN)')", il));
            }
        }
        ISTAT = offer(v, t);
        if (ISTAT == -1) {
            frame::DVKERR("MOVE_3DOF", std::nullopt, "Max number of values to be saved is exceeded", 2, imsg);
            return;
        }
    }
    std::vector<float> v{X1, X2, HEAD * fm::rad_to_deg_f};
    std::vector<std::string> t{" Position X1, m", " Position X2, m", " Heading, deg"};
    if (r > 0.1f) {
        float xgn = 0.0f, ygn = 0.0f;
        frame::TPXGL(X1, X2, HEAD, REFPT[0], REFPT[1], xgn, ygn);
        v.insert(v.end(), {xgn, ygn});
        t.insert(t.end(), {" Ref. point X1, m", " Ref. point X2, m"});
    }
    ISTAT = offer(v, t);
    if (ISTAT == -1) frame::DVKERR("MOVE_3DOF", 11, "Number of values to be saved is exceeded", 1, imsg);
}

void MOVE_6DOF(std::span<const int> IUNIT, std::span<float> POS, std::span<const float> REFPT, int& ISTAT) {
    const int iprint = unit_at(IUNIT, 2, 6), ireport = unit_at(IUNIT, 4, 20), imsg = unit_at(IUNIT, 11, 6);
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
    int st = 0;
    for (int k = 1; k <= 6; ++k) {
        const bool ang = k > 3;
        float v = ang ? pn[static_cast<std::size_t>(k - 1)] * fm::rad_to_deg_f : pn[static_cast<std::size_t>(k - 1)];
        const std::string prompt = fio::format(ang ? "('X',I1,' (deg)')" : "('X',I1,' (m)')", k);
        st = dialogue::ask(prompt, ang ? -180.0f : -10000.0f, ang ? 360.0f : 10000.0f, v);
        if (st < 0) {
            ISTAT = st;
            return;
        }
        pn[static_cast<std::size_t>(k - 1)] = ang ? v / fm::rad_to_deg_f : v;
    }

    // The lines at the new position, kept apart until the move is accepted.
    const bool lines = model::SYSSTA(model::SS_MOORING) > 0;
    std::vector<float> gdir(model::MXLIN, 0.0f), ttens(model::MXLIN, 0.0f);
    if (lines) {
        for (const int il : ilist) {
            if (!valid_line(il)) continue;
            const int ic = MOORSYS.lichar(il);
            if (ic < 1 || ic > model::MXCHA) continue;
            const std::array<float, 3> fl{MOORSYS.tpx1(il), MOORSYS.tpx2(il), MOORSYS.tpx3(ic)};
            const std::array<float, 3> anc{MOORSYS.x1ganc(il), MOORSYS.x2ganc(il), MOORSYS.x3ganc(ic)};
            float xh = 0.0f, dir = 0.0f, zl = 0.0f;
            int gst = 0;
            linestatics::FAIRGL(fl, pn, anc, xh, dir, zl, gst);
            gdir[at(il)] = dir;
        }
        frame::ERRCLR();
        std::array<float, 6> f{};
        FMMOOR(pn, f, iprint, ISTAT, ttens);
        if (ISTAT != 0 || frame::ERRGET()) {
            if (ISTAT == 0) ISTAT = -1;
            frame::DVKERR("MOVE_6DOF", std::nullopt, "Error in routine FMMOOR", 2, imsg);
            return;
        }
    }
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
        // The directions are stored relative to the heading, as the rest of
        // the program reads them.
        if (lines) {
            for (const int il : ilist) {
                if (!valid_line(il)) continue;
                MOORSYS.alfa(il) = gdir[at(il)] - pn[5];
                MOORSYS.tens(il) = ttens[at(il)];
            }
        }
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
