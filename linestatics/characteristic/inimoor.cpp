// Mooring-system initialisation: INIMOOR and LININI give every line its
// characteristic table and its initial state.
#include "linestatics/characteristic/inimoor.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "model/curdat.hpp"
#include "frame/dialogue_port.hpp"
#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "frame/pgexit.hpp"
#include "linestatics/characteristic/licha.hpp"
#include "linestatics/characteristic/line_characteristic.hpp"
#include "linestatics/characteristic/xlzlten.hpp"
#include "linestatics/fairgl.hpp"
#include "linestatics/line_definition.hpp"
#include "platform/fio.hpp"
#include "model/moorsys.hpp"

namespace linestatics {

namespace fio = plat::fio;
using model::MOORSYS;

void LININI(int IL, int INILIN, float& ALFA, float& TENS, float& HTENS, float& TY, float& TZ, float& XHOR,
            float& SUSP, float& TENANC, const std::array<float, 3>& FL, std::array<float, 3>& ANC, float XWINCH,
            std::span<const float, 6> POS, int IUNIT, int& ISTAT) {
    ISTAT = 0;
    const int ic = MOORSYS.lichar(IL);
    const int np = MOORSYS.npoint(IL), nv = MOORSYS.nvl(ic);
    if (np < 1 || np > model::MXPOCH || nv < 1 || nv > model::MXLEV) {
        frame::DVKERR("LININI", 3, fio::format("(A,I6)", "Allocation error, STAT =", 1), 1, IUNIT);
        ISTAT = -1;
        return;
    }
    plat::Array1<float> zl(nv);
    plat::Array2<float> xl(np, nv), te(np, nv), tx(np, nv), ty(np, nv), tz(np, nv), ta(np, nv), su(np, nv);
    get_characteristic(IL, &zl, &xl, &te, &tx, &ty, &tz, &ta, &su);
    const std::span<const float> levs(zl.data(), zl.size());
    // The table read by distance (abscissa XL) and, in its tension slot, by
    // tension (abscissa the tension, the distance in its place).
    const CharTable by_distance{column(te), column(tx), column(ty), column(tz), column(su), column(ta), column(xl),
                                np, levs, nv};
    const CharTable by_tension{column(xl), column(tx), column(ty), column(tz), column(su), column(ta), column(te),
                               np, levs, nv};
    CharValues r;
    const auto take = [&](float& first) {
        first = r.tens;
        HTENS = r.tx;
        TY = r.ty;
        TZ = r.tz;
        SUSP = r.susp;
        TENANC = r.tenanc;
    };
    int ipos = 0, ist = 0;
    float d = 0.0f;
    if (INILIN == 1 || INILIN == 2) {
        const frame::Vec3 f = frame::TRPV2G(frame::Vec3{FL[0], FL[1], FL[2]}, POS[3], POS[4], POS[5]);
        const float zlev = ANC[2] - f[2] - POS[2];
        if (INILIN == 1) {
            XLZLTEN(3, TENS, zlev, by_tension, r, ipos, ist, IUNIT);
            take(d);
            if (ist < 0) {
                ISTAT = -1;
                return;
            }
            XHOR = d + XWINCH;
        } else {
            d = XHOR - XWINCH;
            XLZLTEN(3, d, zlev, by_distance, r, ipos, ist, IUNIT);
            take(TENS);
            if (ist < 0) {
                ISTAT = -1;
                return;
            }
        }
        const float theta = frame::ANGPI(POS[5] + ALFA);
        ANC[0] = f[0] + POS[0] + XHOR * std::cos(theta);
        ANC[1] = f[1] + POS[1] + XHOR * std::sin(theta);
        ANC[2] = zlev + f[2] + POS[2];
    } else if (INILIN == 3) {
        float dir = 0.0f, zlev = 0.0f;
        int st = 0;
        FAIRGL(FL, POS, model::MOORING_PTRS.zref, ANC, XHOR, dir, zlev, st);
        d = XHOR - XWINCH;
        XLZLTEN(3, d, zlev, by_distance, r, ipos, ist, IUNIT);
        take(TENS);
        if (ist < 0) {
            ISTAT = -1;
            return;
        }
        ALFA = dir - POS[5];
    } else {
        frame::DVKERR("LININI", 5, fio::format("*", "Wrong value of INILIN: ", INILIN), 1, IUNIT);
        ISTAT = -1;
        return;
    }
    if (ipos != 0) {
        if (INILIN == 1) {
            frame::DVKERR("LININI", 1, fio::format("(A,I3,A)", "Pretension of line", IL, " outside allowable range"), 3,
                          IUNIT);
        } else {
            warn_distance_outside("LININI", 2, IL, d, IUNIT);
        }
    }
}

namespace {

// A characteristic given as a table brings no bottom friction of its own:
// its anchor tensions are taken as given, so the line's table of the friction
// excess at the anchor holds no excess.  The whole slot is cleared, so that
// nothing of an earlier characteristic of the line (or of an earlier system)
// is read as an excess; the lines that copy the table copy these zeros.
void no_friction_excess(int il) {
    for (int j = 1; j <= model::MXLEV; ++j)
        for (int i = 1; i <= model::MXPOCH; ++i) MOORSYS.frexlc(i, j, il) = 0.0f;
}

bool line_ok(int il) {
    if (il < 1 || il > model::MXLIN) return false;
    const int ic = MOORSYS.lichar(il);
    return ic >= 1 && ic <= model::MXCHA;
}

// Is there work: a line to initialise, a table missing or to be computed
// again, or a changed current on a line that feels it?
bool has_work(int nlin) {
    bool work = false;
    for (int k = 1; k <= nlin && !work; ++k) {
        const int il = MOORSYS.iline(k);
        if (!line_ok(il)) continue;
        const int ic = MOORSYS.lichar(il);
        work = MOORSYS.iniflg(il) == 1 || MOORSYS.lcflag(il) == 0 || MOORSYS.icompu(ic) == 1 ||
               (model::CURDAT.ICURCH == 1 && MOORSYS.icurli(ic) == 1);
    }
    return work;
}

// The working values of one INIMOOR call, shared by its steps.
struct Inimoor {
    std::span<const float, 6> POS;
    int IASK = 0;
    frame::DialoguePort& user;
    int nlin = 0;
    float heading = 0.0f, z = 0.0f;
    std::array<int, model::MXCHA + 1> ilhold{};  // the line holding each characteristic's table
    plat::Array2<float> dzfl{2, model::MXCHA}, zlvl{2, model::MXCHA};
    bool batch = false;
    bool any_failure = false;
    // The lines that stood in place at the start of the call: placed, and
    // nothing of their own data changed since.  A line of these put in place
    // again has its table made again (a new current) and nothing else.
    std::array<bool, model::MXLIN + 1> in_place{};
};

// The pause after a failure, whatever its answer.
void ask_continue(frame::DialoguePort& user) { (void)user.pause(); }

// What became of a line's table that cannot be used.
enum class TableFault { calculation, storing, given };

void characteristic_failed(Inimoor& r, int il, int ic, TableFault fault) {
    switch (fault) {
        case TableFault::calculation:
            frame::DVKERR("INIMOOR", 1, "Calculation of line characteristic failed", 1, 6);
            break;
        case TableFault::storing:
            frame::DVKERR("INIMOOR", 6, "Storing of line characteristic failed", 1, 6);
            break;
        case TableFault::given:
            frame::DVKERR("INIMOOR", 7, "Given line characteristic cannot be used", 1, 6);
            break;
    }
    fio::write(6, "(A,I3,A,I3)", "     Line characteristic number ", ic, " used for line number", il);
    fio::write(6, "(A)", fault == TableFault::given ? "     was not used ! " : "     was not computed ! ");
    r.any_failure = true;
}

// Levels of every characteristic in use.
bool characteristic_levels(Inimoor& r, int& ISTAT) {
    for (int k = 1; k <= r.nlin; ++k) {
        const int il = MOORSYS.iline(k);
        if (!line_ok(il)) continue;
        const int ic = MOORSYS.lichar(il);
        const int nvl = MOORSYS.nvl(ic);
        if (nvl != 1 && nvl != 2) {
            frame::DVKERR("INIMOOR", 5,
                          fio::format("*", "Illegal number of vertical points in characteristic", ic, ":", nvl), 1, 6);
            ISTAT = -1;
            return false;
        }
        r.dzfl(1, ic) = 0.0f;
        r.zlvl(1, ic) = MOORSYS.x3ganc(ic) - r.z - MOORSYS.tpx3(ic);
        if (nvl == 2) {
            r.dzfl(2, ic) = 2.0f;
            r.zlvl(2, ic) = r.zlvl(1, ic) - 2.0f;
        }
    }
    return true;
}

// What a line's step does next: go on with it, leave it (the next line), or
// end INIMOOR (ISTAT set).
enum class Step { go_on, skip, abort };

// A failed table: ends a batch run (there and then, when the main program
// has entered its end for such failures), else the user is asked and the
// line left.
Step after_failure(const Inimoor& r, int& ISTAT) {
    if (r.batch) {
        ISTAT = -1;
        frame::batch_failure();
        return Step::abort;
    }
    ask_continue(r.user);
    return Step::skip;
}

// The table of line il copied from line from, with its friction excess and
// normal force tables.
bool copy_table(int il, int ic, int from) {
    if (copy_characteristic(il, from) != 0) return false;
    const int np = MOORSYS.npoint(il), nv = MOORSYS.nvl(ic);
    for (int j = 1; j <= nv; ++j)
        for (int i = 1; i <= np; ++i) {
            MOORSYS.frexlc(i, j, il) = MOORSYS.frexlc(i, j, from);
            MOORSYS.fnorlc(i, j, il) = MOORSYS.fnorlc(i, j, from);
        }
    MOORSYS.lcflag(il) = 1;
    MOORSYS.iniflg(il) = 1;
    return true;
}

// The table of line il: kept when valid, copied from the line holding the
// characteristic's table, or (compute) to be computed.  In the first pass
// a given table waits for its holder, and only a line without a holder
// computes.
Step choose_table(Inimoor& r, int pass, bool curchanged, int il, bool& compute, int& ISTAT) {
    const int iscr = 6;
    const int ic = MOORSYS.lichar(il);
    const int linpty = MOORSYS.linpty(ic);
    const bool hasholder = r.ilhold[static_cast<std::size_t>(ic)] > 0;
    const bool usecur = MOORSYS.icurli(ic) == 1 && model::CURDAT.NLCUR > 0;
    const bool curchg = MOORSYS.icurli(ic) == 1 && curchanged;
    if (MOORSYS.lcflag(il) == 1 && MOORSYS.icompu(ic) == 0 && !curchg) {
        // This line holds a valid table of the characteristic.  A table given
        // in the system file is checked here, before any line uses it: its
        // distances and tensions must ascend, as a computed one's do.
        if (linpty == 1 && check_characteristic(il) != 0) {
            characteristic_failed(r, il, ic, TableFault::given);
            return after_failure(r, ISTAT);
        }
        r.ilhold[static_cast<std::size_t>(ic)] = il;
        if (linpty == 1) no_friction_excess(il);
        return Step::go_on;
    }
    bool copy = false;
    if (pass == 1) {
        if (linpty == 1) {
            if (!hasholder) return Step::skip;
            copy = true;
        } else {
            fio::write(iscr, "(A,I3)", " Computing characteristic of line ", il);
            copy = hasholder;
            compute = !hasholder;
        }
    } else {
        if (hasholder) copy = true;
        else if (linpty == 1) return Step::skip;
        else compute = true;
    }
    if (copy) {
        if (!(curchg && usecur) && MOORSYS.icompu(ic) != 1) {
            if (!copy_table(il, ic, r.ilhold[static_cast<std::size_t>(ic)])) {
                characteristic_failed(r, il, ic, TableFault::storing);
                return after_failure(r, ISTAT);
            }
        } else if (linpty == 1) {
            return Step::skip;
        } else {
            compute = true;
        }
    }
    return Step::go_on;
}

// The current profile in the plane of line il.
LineCurrent line_current(const Inimoor& r, int il) {
    using model::CURDAT;
    const int ncur = std::min(CURDAT.NLCUR, model::MXCUR);
    LineCurrent c;
    for (int j = 1; j <= ncur; ++j) {
        const float a = CURDAT.CURDIR(j) - r.heading - MOORSYS.alfa(il);
        c.z.push_back(CURDAT.ZLEV(j));
        c.in_plane.push_back(CURDAT.CURVEL(j) * std::cos(a));
        c.normal.push_back(CURDAT.CURVEL(j) * std::sin(a));
    }
    return c;
}

// The columns of a characteristic's table.
struct Tables {
    plat::Array1<float> zl, aux;
    plat::Array2<float> xl, te, tx, ty, tz, ta, su;
    float folded = 0.0f;  // the first level's LICHA2_folded
    Tables(int np, int nv)
        : zl(nv), aux(model::MXPOCH), xl(np, nv), te(np, nv), tx(np, nv), ty(np, nv), tz(np, nv), ta(np, nv),
          su(np, nv) {}
};

// The table of line il level by level into T (room for the store's 40
// points on each level), with its friction excess and normal force tables:
// NP points on each level, the characteristic's npocha or, where the
// tabulation put rows between the rows of its grid, more (the other levels
// as many as the first).  A level that holds fewer than the first (its rows
// between could not all be found, or its table has dummy entries) sets the
// count for all: the levels before it are tabulated again to hold as many,
// their rows chosen by the look-up's error.  False when a level fails.
bool tabulate_levels(Inimoor& r, const LineDefinition& line, int& np, int nv, Tables& t, int& ISTAT) {
    const int unit_list[11] = {5, 6, 6, 10, 20, -2190, 14, 15, 16, 17, 6};
    const int il = line.il, ic = line.ic;
    for (int j = 1; j <= nv; ++j) t.zl(j) = r.zlvl(j, ic);
    // Level J tabulated with the range question's FLAG, to hold ROWS rows
    // (0: as many as it needs); ROWS gives back how many it holds.
    const auto level = [&](int j, int flag, int& rows) {
        const std::span<float> saux(t.aux.data(), t.aux.size());
        auto col = [&](plat::Array2<float>& a) { return a.span_at(static_cast<std::size_t>(model::MXPOCH), 1, j); };
        if (line.linpty == 3) {
            LICHA2(line, r.zlvl(j, ic), col(t.xl), col(t.te), col(t.tx), col(t.ty), col(t.tz), col(t.su), col(t.ta),
                   saux, flag, r.user, ISTAT, j, &rows);
            if (j == 1) t.folded = LICHA2_folded();
        } else {
            LICHA1(line, r.dzfl(j, ic), r.z, col(t.xl), col(t.te), col(t.tx), col(t.ty), col(t.tz), col(t.su),
                   col(t.ta), saux, flag, unit_list, r.user, ISTAT, j, &rows);
        }
        if (ISTAT < 0) return false;
        for (int i = 1; i <= rows; ++i) {
            MOORSYS.frexlc(i, j, il) = t.aux(i);
            MOORSYS.fnorlc(i, j, il) = t.ty(i, j);
        }
        return true;
    };
    // After the first level, the range of the call before (the element
    // method's always, the catenary's where the user gave it).
    const int again = line.linpty == 3 || r.IASK == 1 ? -1 : r.IASK;
    std::vector<int> held(static_cast<std::size_t>(nv) + 1, 0);
    for (int j = 1; j <= nv; ++j) {
        held[static_cast<std::size_t>(j)] = j == 1 ? 0 : held[1];
        if (!level(j, j == 1 ? r.IASK : again, held[static_cast<std::size_t>(j)])) return false;
    }
    const int least = *std::min_element(held.begin() + 1, held.end());
    for (int j = 1; j <= nv; ++j) {
        int rows = least;
        if (held[static_cast<std::size_t>(j)] != least && (!level(j, again, rows) || rows != least)) {
            if (ISTAT >= 0) {
                frame::DVKERR("INIMOOR", 4,
                              fio::format("(A,I3,A)", "The levels of the table of line", il,
                                          " could not be given the same number of rows"),
                              1, 6);
                ISTAT = -1;
            }
            return false;
        }
    }
    np = least;
    return true;
}

// The table of line il computed and stored; the line then holds the
// characteristic's table.
Step compute_table(Inimoor& r, int il, int& ISTAT) {
    const int ic = MOORSYS.lichar(il);
    const bool usecur = MOORSYS.icurli(ic) == 1 && model::CURDAT.NLCUR > 0;
    // The line as the tabulation takes it, read once.
    LineDefinition line = line_definition(il);
    if (usecur) line.current = line_current(r, il);
    ISTAT = 0;
    const int np = MOORSYS.npocha(ic), nv = MOORSYS.nvl(ic);
    if (np < 3 || np > model::MXPOCH) {
        frame::DVKERR("INIMOOR", 3, fio::format("(A,I6)", "Allocation error, STAT =", np), 1, 6);
        ISTAT = -1;
        return Step::abort;
    }
    Tables room(model::MXPOCH, nv);
    int rows = np;
    const bool failed = !tabulate_levels(r, line, rows, nv, room, ISTAT);
    bool stored = false;
    if (!failed) {
        // The columns as many points long as the table holds.
        Tables t(rows, nv);
        t.zl = room.zl;
        for (auto [to, from] : {std::pair{&t.xl, &room.xl}, {&t.te, &room.te}, {&t.tx, &room.tx}, {&t.ty, &room.ty},
                                {&t.tz, &room.tz}, {&t.ta, &room.ta}, {&t.su, &room.su}})
            for (int j = 1; j <= nv; ++j)
                for (int i = 1; i <= rows; ++i) (*to)(i, j) = (*from)(i, j);
        stored = set_characteristic(il, &t.zl, t.xl, &t.te, &t.tx, &t.ty, &t.tz, &t.ta, &t.su) == 0;
        if (stored) {
            // Where the line lies folded below its first row, the warnings
            // of a distance below the table say so.
            if (room.folded < t.xl(1, 1)) MOORSYS.fldlc(il) = room.folded;
            r.ilhold[static_cast<std::size_t>(ic)] = il;
            MOORSYS.icompu(ic) = 0;
            MOORSYS.lcflag(il) = 1;
            MOORSYS.iniflg(il) = 1;
        }
    }
    if (!stored) {
        // A table that could not be computed or stored: the line
        // keeps no table and gets no initial state.
        MOORSYS.lcflag(il) = 0;
        characteristic_failed(r, il, ic, failed ? TableFault::calculation : TableFault::storing);
        return after_failure(r, ISTAT);
    }
    return Step::go_on;
}

// The distance between the rows of line il's table (its first level) on
// either side of the distance d; beyond either end of the table, the step at
// that end.  0 for a table of fewer than two rows.
float table_step(int il, float d) {
    const int np = std::min(MOORSYS.npoint(il), model::MXPOCH);
    if (np < 2) return 0.0f;
    int i = 1;
    while (i < np - 1 && MOORSYS.xllc(i + 1, 1, il) <= d) ++i;
    return MOORSYS.xllc(i + 1, 1, il) - MOORSYS.xllc(i, 1, il);
}

// A line that stood in place and was put in place again, its table made
// again, from its tension (inilin 1) or its distance (2) along its
// direction: its anchor moves only as far as the new table moves that
// tension's distance, a fraction of a row's step for a table that changed a
// little.  An anchor that moved from FROM by more than the step between the
// table's rows there (from where it stood, (X1, X2)) is named, with how far
// it moved: the line's own values did not stand for where it was, or the new
// table differs that much.
void warn_anchor_moved(int il, float x1, float x2) {
    const int ini = MOORSYS.inilin(il);
    if (ini != 1 && ini != 2) return;
    const float moved = std::hypot(MOORSYS.x1ganc(il) - x1, MOORSYS.x2ganc(il) - x2);
    const float step = table_step(il, MOORSYS.xhor(il) - MOORSYS.xwinch(il));
    if (!(moved > step)) return;
    const std::vector<std::string> lines{
        fio::format("(A,I3,A,F8.2,A)", "Line", il, ": its anchor moved", moved,
                    " m when the line was put in place again"),
        ini == 1 ? fio::format("(A,F8.1,A)", "(its table made again) from its tension,", MOORSYS.tens(il) / 1000.0f,
                               " kN, along its direction:")
                 : fio::format("(A,F8.1,A)", "(its table made again) from its distance,", MOORSYS.xhor(il),
                               " m, along its direction:"),
        fio::format("(A,F8.2,A)", "more than the", step, " m between its table's rows there.  A line given"),
        "by its anchor (inilin 3) keeps its anchor where it stands."};
    frame::DVKERR("INIMOOR", 8, lines, 3, 6);
}

// The initial state of line il, when it asks for one.
Step initial_state(Inimoor& r, int il, int& ISTAT) {
    if (MOORSYS.iniflg(il) == 0) return Step::go_on;
    const int ic = MOORSYS.lichar(il);
    ISTAT = 0;
    const std::array<float, 3> fl{MOORSYS.tpx1(il), MOORSYS.tpx2(il), MOORSYS.tpx3(ic)};
    std::array<float, 3> anc{MOORSYS.x1ganc(il), MOORSYS.x2ganc(il), MOORSYS.x3ganc(ic)};
    const float x1 = anc[0], x2 = anc[1];
    int inilin = MOORSYS.inilin(il);
    float tyw = 0.0f;
    LININI(il, inilin, MOORSYS.alfa(il), MOORSYS.tens(il), MOORSYS.thor(il), tyw, MOORSYS.tver(il),
           MOORSYS.xhor(il), MOORSYS.suslen(il), MOORSYS.tanch(il), fl, anc, MOORSYS.xwinch(il), r.POS, 6, ISTAT);
    MOORSYS.x1ganc(il) = anc[0];
    MOORSYS.x2ganc(il) = anc[1];
    MOORSYS.inilin(il) = inilin;
    if (ISTAT >= 0) {
        MOORSYS.iniflg(il) = 0;
        if (r.in_place[static_cast<std::size_t>(il)]) warn_anchor_moved(il, x1, x2);
        return Step::go_on;
    }
    frame::DVKERR("INIMOOR", 2, fio::format("(A,I3,A)", "Initializing of line number ", il, " was not performed ! "),
                  1, 6);
    r.any_failure = true;
    if (r.batch) {
        ISTAT = -1;
        frame::batch_failure();
        return Step::abort;
    }
    ask_continue(r.user);
    ISTAT = 0;
    return Step::go_on;
}

// One line in one pass: its table, then its initial state.
Step line_step(Inimoor& r, int pass, bool curchanged, int il, int& ISTAT) {
    bool compute = false;
    Step s = choose_table(r, pass, curchanged, il, compute, ISTAT);
    if (s != Step::go_on) return s;
    if (compute) {
        s = compute_table(r, il, ISTAT);
        if (s != Step::go_on) return s;
    }
    return initial_state(r, il, ISTAT);
}

}  // namespace

void INIMOOR(int& ISTAT, std::span<const float, 6> POS, int IASK, frame::DialoguePort& user) {
    const int nlin = std::clamp(model::MOORDIM.nlin(), 0, model::MXLIN);
    if (!has_work(nlin)) return;

    user.show(1, 0, "Wait..........< INITIALIZING > ");
    model::MOOPTR();
    Inimoor r{POS, IASK, user, nlin, POS[5], POS[2]};
    model::MOORING_PTRS.zref = r.z;
    r.batch = user.batch();
    for (int k = 1; k <= nlin; ++k) {
        const int il = MOORSYS.iline(k);
        if (line_ok(il)) r.in_place[static_cast<std::size_t>(il)] = MOORSYS.iniflg(il) == 0;
    }
    if (!characteristic_levels(r, ISTAT)) return;

    for (int pass = 1; pass <= 2; ++pass) {
        const bool curchanged = pass == 1 && model::CURDAT.ICURCH == 1;
        for (int k = 1; k <= nlin; ++k) {
            const int il = MOORSYS.iline(k);
            if (!line_ok(il)) continue;
            if (line_step(r, pass, curchanged, il, ISTAT) == Step::abort) return;
        }
        model::CURDAT.ICURCH = 0;
    }
    for (int k = 1; k <= nlin; ++k) {
        const int il = MOORSYS.iline(k);
        if (line_ok(il)) MOORSYS.icompu(MOORSYS.lichar(il)) = 0;
    }
    ISTAT = r.any_failure ? -1 : 0;
}

}  // namespace linestatics
