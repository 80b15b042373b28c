// Mooring-system initialisation: INIMOOR and LININI give every line its
// characteristic table and its initial state.
#include "linestatics/characteristic/inimoor.hpp"

#include <cmath>
#include <string>

#include "dialogue/questions.hpp"
#include "dialogue/vornpar.hpp"
#include "model/curdat.hpp"
#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "linestatics/characteristic/licha.hpp"
#include "linestatics/characteristic/line_characteristic.hpp"
#include "linestatics/characteristic/xlzlten.hpp"
#include "linestatics/fairgl.hpp"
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
    const int np = MOORSYS.npocha(ic), nv = MOORSYS.nvl(ic);
    if (np < 1 || np > model::MXPOCH || nv < 1 || nv > model::MXLEV) {
        frame::DVKERR("LININI", 3, fio::format("(A,I6)", "Allocation error, STAT =", 1), 1, IUNIT);
        ISTAT = -1;
        return;
    }
    plat::Array1<float> zl(nv);
    plat::Array2<float> xl(np, nv), te(np, nv), tx(np, nv), ty(np, nv), tz(np, nv), ta(np, nv), su(np, nv);
    get_characteristic(IL, &zl, &xl, &te, &tx, &ty, &tz, &ta, &su);
    const std::span<const float> levs(zl.data(), zl.size());
    int ipos = 0, ist = 0;
    float d = 0.0f;
    if (INILIN == 1 || INILIN == 2) {
        const frame::Vec3 f = frame::TRPV2G(frame::Vec3{FL[0], FL[1], FL[2]}, POS[3], POS[4], POS[5]);
        const float zlev = ANC[2] - f[2] - POS[2];
        if (INILIN == 1) {
            XLZLTEN(3, TENS, zlev, column(xl), column(tx), column(ty), column(tz), column(su), column(ta), column(te), np,
                    levs, nv, d, HTENS, TY, TZ, SUSP, TENANC, ipos, ist, IUNIT);
            if (ist < 0) {
                ISTAT = -1;
                return;
            }
            XHOR = d + XWINCH;
        } else {
            d = XHOR - XWINCH;
            XLZLTEN(3, d, zlev, column(te), column(tx), column(ty), column(tz), column(su), column(ta), column(xl), np,
                    levs, nv, TENS, HTENS, TY, TZ, SUSP, TENANC, ipos, ist, IUNIT);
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
        FAIRGL(FL, POS, ANC, XHOR, dir, zlev, st);
        d = XHOR - XWINCH;
        XLZLTEN(3, d, zlev, column(te), column(tx), column(ty), column(tz), column(su), column(ta), column(xl), np, levs,
                nv, TENS, HTENS, TY, TZ, SUSP, TENANC, ipos, ist, IUNIT);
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
            const std::string lines[2] = {
                fio::format("(A,I3,A,I6,A)", "Line", IL, ": Horizontal distance (", static_cast<int>(d),
                            " m ) to anchor outside tabulated range"),
                fio::format("(A,I6,A,I6,A)", "[", static_cast<int>(xl(1, 1)), ",", static_cast<int>(xl(np, 1)), "]")};
            frame::DVKERR("LININI", 2, lines, 3, IUNIT);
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

}  // namespace

void INIMOOR(int& ISTAT, std::span<const float, 6> POS, int IASK) {
    using model::CURDAT;
    const int nlin = std::clamp(model::MOORDIM.nlin(), 0, model::MXLIN);
    auto line_ok = [&](int il) {
        if (il < 1 || il > model::MXLIN) return false;
        const int ic = MOORSYS.lichar(il);
        return ic >= 1 && ic <= model::MXCHA;
    };
    // 1. Is there work?
    bool work = false;
    for (int k = 1; k <= nlin && !work; ++k) {
        const int il = MOORSYS.iline(k);
        if (!line_ok(il)) continue;
        const int ic = MOORSYS.lichar(il);
        work = MOORSYS.iniflg(il) == 1 || MOORSYS.lcflag(il) == 0 || MOORSYS.icompu(ic) == 1 ||
               (model::CURDAT.ICURCH == 1 && MOORSYS.icurli(ic) == 1);
    }
    if (!work) return;

    dialogue::WRTEXT(1, 0, "Wait..........< INITIALIZING > ");
    model::MOOPTR();
    const float heading = POS[5], z = POS[2];
    model::MOORING_PTRS.zref = z;
    std::array<int, model::MXCHA + 1> ilhold{};
    plat::Array2<float> dzfl(2, model::MXCHA), zlvl(2, model::MXCHA);
    const int iscr = 6;
    const bool batch = dialogue::VORNGET(dialogue::vp::IBATCH) != 0;

    // 3. Levels of every characteristic in use.
    for (int k = 1; k <= nlin; ++k) {
        const int il = MOORSYS.iline(k);
        if (!line_ok(il)) continue;
        const int ic = MOORSYS.lichar(il);
        const int nvl = MOORSYS.nvl(ic);
        if (nvl != 1 && nvl != 2) {
            frame::DVKERR("INIMOOR", 5,
                          fio::format("*", "Illegal number of vertical points in characteristic", ic, ":", nvl), 1, 6);
            ISTAT = -1;
            return;
        }
        dzfl(1, ic) = 0.0f;
        zlvl(1, ic) = MOORSYS.x3ganc(ic) - z - MOORSYS.tpx3(ic);
        if (nvl == 2) {
            dzfl(2, ic) = 2.0f;
            zlvl(2, ic) = zlvl(1, ic) - 2.0f;
        }
    }

    bool any_failure = false;
    auto ask_continue = [&]() {
        int ifile = 0, iresu = 0, st = 0;
        std::array<int, 2> iaux{};
        dialogue::CONTIN(ifile, iresu, iaux, 1, st);
    };
    auto characteristic_failed = [&](int il, int ic, bool storing) {
        frame::DVKERR("INIMOOR", storing ? 6 : 1,
                      storing ? "Storing of line characteristic failed" : "Calculation of line characteristic failed", 1,
                      6);
        fio::write(6, "(A,I3,A,I3)", "     Line characteristic number ", ic, " used for line number", il);
        fio::write(6, "(A)", "     was not computed ! ");
        any_failure = true;
    };
    const int unit_list[11] = {5, 6, 6, 10, 20, -2190, 14, 15, 16, 17, 6};

    for (int pass = 1; pass <= 2; ++pass) {
        const bool curchanged = pass == 1 && model::CURDAT.ICURCH == 1;
        for (int k = 1; k <= nlin; ++k) {
            const int il = MOORSYS.iline(k);
            if (!line_ok(il)) continue;
            const int ic = MOORSYS.lichar(il);
            const int linpty = MOORSYS.linpty(ic);
            const bool hasholder = ilhold[static_cast<std::size_t>(ic)] > 0;
            const bool usecur = MOORSYS.icurli(ic) == 1 && model::CURDAT.NLCUR > 0;
            const bool curchg = MOORSYS.icurli(ic) == 1 && curchanged;
            bool up_to_date = false;
            if (MOORSYS.lcflag(il) == 1 && MOORSYS.icompu(ic) == 0 && !curchg) {
                // This line holds a valid table of the characteristic.
                ilhold[static_cast<std::size_t>(ic)] = il;
                up_to_date = true;
                if (linpty == 1) no_friction_excess(il);
            }
            bool compute = false, copy = false;
            if (!up_to_date) {
                if (pass == 1) {
                    if (linpty == 1) {
                        if (!hasholder) continue;
                        copy = true;
                    } else {
                        fio::write(iscr, "(A,I3)", " Computing characteristic of line ", il);
                        copy = hasholder;
                        compute = !hasholder;
                    }
                } else {
                    if (hasholder) copy = true;
                    else if (linpty == 1) continue;
                    else compute = true;
                }
                if (copy) {
                    if (!(curchg && usecur) && MOORSYS.icompu(ic) != 1) {
                        const int from = ilhold[static_cast<std::size_t>(ic)];
                        if (copy_characteristic(il, from) == 0) {
                            const int np = MOORSYS.npocha(ic), nv = MOORSYS.nvl(ic);
                            for (int j = 1; j <= nv; ++j)
                                for (int i = 1; i <= np; ++i) {
                                    MOORSYS.frexlc(i, j, il) = MOORSYS.frexlc(i, j, from);
                                    MOORSYS.fnorlc(i, j, il) = MOORSYS.fnorlc(i, j, from);
                                }
                            MOORSYS.lcflag(il) = 1;
                            MOORSYS.iniflg(il) = 1;
                        } else {
                            characteristic_failed(il, ic, true);
                            if (batch) {
                                ISTAT = -1;
                                return;
                            }
                            ask_continue();
                            continue;
                        }
                    } else if (linpty == 1) {
                        continue;
                    } else {
                        compute = true;
                    }
                }
            }
            if (compute) {
                // 6. The table of this line.
                int ncur = 0;
                std::array<float, model::MXCUR> zc{}, v1{}, v2{};
                if (usecur) {
                    ncur = std::min(model::CURDAT.NLCUR, model::MXCUR);
                    for (int j = 1; j <= ncur; ++j) {
                        const float a = model::CURDAT.CURDIR(j) - heading - MOORSYS.alfa(il);
                        zc[static_cast<std::size_t>(j - 1)] = model::CURDAT.ZLEV(j);
                        v1[static_cast<std::size_t>(j - 1)] = model::CURDAT.CURVEL(j) * std::cos(a);
                        v2[static_cast<std::size_t>(j - 1)] = model::CURDAT.CURVEL(j) * std::sin(a);
                    }
                }
                const std::span<const float> szc(zc.data(), static_cast<std::size_t>(ncur)),
                    sv1(v1.data(), static_cast<std::size_t>(ncur)), sv2(v2.data(), static_cast<std::size_t>(ncur));
                ISTAT = 0;
                const int np = MOORSYS.npocha(ic), nv = MOORSYS.nvl(ic);
                if (np < 3 || np > model::MXPOCH) {
                    frame::DVKERR("INIMOOR", 3, fio::format("(A,I6)", "Allocation error, STAT =", np), 1, 6);
                    ISTAT = -1;
                    return;
                }
                plat::Array1<float> zl(nv), aux(model::MXPOCH);
                plat::Array2<float> xl(np, nv), te(np, nv), tx(np, nv), ty(np, nv), tz(np, nv), ta(np, nv), su(np, nv);
                for (int j = 1; j <= nv; ++j) zl(j) = zlvl(j, ic);
                int flag = IASK;
                bool failed = false;
                for (int j = 1; j <= nv && !failed; ++j) {
                    auto col = [&](plat::Array2<float>& a) { return a.span_at(static_cast<std::size_t>(np), 1, j); };
                    const std::span<float> saux(aux.data(), aux.size());
                    if (linpty == 3) {
                        LICHA2(il, ncur, szc, sv1, sv2, z, zlvl(j, ic), col(xl), col(te), col(tx), col(ty), col(tz),
                               col(su), col(ta), saux, flag, ISTAT);
                        flag = -1;
                    } else {
                        LICHA1(il, dzfl(j, ic), ncur, szc, sv1, sv2, z, col(xl), col(te), col(tx), col(ty), col(tz),
                               col(su), col(ta), saux, flag, unit_list, ISTAT);
                        if (IASK == 1) flag = -1;
                    }
                    if (ISTAT < 0) {
                        failed = true;
                        break;
                    }
                    for (int i = 1; i <= np; ++i) {
                        MOORSYS.frexlc(i, j, il) = aux(i);
                        MOORSYS.fnorlc(i, j, il) = ty(i, j);
                    }
                }
                bool stored = false;
                if (!failed) {
                    stored = set_characteristic(il, &zl, xl, &te, &tx, &ty, &tz, &ta, &su) == 0;
                    if (stored) {
                        ilhold[static_cast<std::size_t>(ic)] = il;
                        MOORSYS.icompu(ic) = 0;
                        MOORSYS.lcflag(il) = 1;
                        MOORSYS.iniflg(il) = 1;
                    }
                }
                if (!stored) {
                    // A table that could not be computed or stored: the line
                    // keeps no table and gets no initial state.
                    MOORSYS.lcflag(il) = 0;
                    characteristic_failed(il, ic, !failed);
                    if (batch) {
                        ISTAT = -1;
                        return;
                    }
                    ask_continue();
                    continue;
                }
            }
            // 7. Initial state.
            if (MOORSYS.iniflg(il) != 0) {
                ISTAT = 0;
                const std::array<float, 3> fl{MOORSYS.tpx1(il), MOORSYS.tpx2(il), MOORSYS.tpx3(ic)};
                std::array<float, 3> anc{MOORSYS.x1ganc(il), MOORSYS.x2ganc(il), MOORSYS.x3ganc(ic)};
                int inilin = MOORSYS.inilin(il);
                float tyw = 0.0f;
                LININI(il, inilin, MOORSYS.alfa(il), MOORSYS.tens(il), MOORSYS.thor(il), tyw, MOORSYS.tver(il),
                       MOORSYS.xhor(il), MOORSYS.suslen(il), MOORSYS.tanch(il), fl, anc, MOORSYS.xwinch(il), POS, 6,
                       ISTAT);
                MOORSYS.x1ganc(il) = anc[0];
                MOORSYS.x2ganc(il) = anc[1];
                MOORSYS.inilin(il) = inilin;
                if (ISTAT >= 0) {
                    MOORSYS.iniflg(il) = 0;
                } else {
                    frame::DVKERR("INIMOOR", 2,
                                  fio::format("(A,I3,A)", "Initializing of line number ", il, " was not performed ! "), 1,
                                  6);
                    any_failure = true;
                    if (batch) {
                        ISTAT = -1;
                        return;
                    }
                    ask_continue();
                    ISTAT = 0;
                }
            }
        }
        model::CURDAT.ICURCH = 0;
    }
    for (int k = 1; k <= nlin; ++k) {
        const int il = MOORSYS.iline(k);
        if (line_ok(il)) MOORSYS.icompu(MOORSYS.lichar(il)) = 0;
    }
    ISTAT = any_failure ? -1 : 0;
}

}  // namespace linestatics
