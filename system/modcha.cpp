// MODCHA, the LINE CHARACTERISTICS DATA item of SYSTEM.MODIFY, and MODLCT, the
// editor of a directly given characteristic table.
#include "system/modcha.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "dialogue/decode.hpp"
#include "platform/fio.hpp"
#include "system/modseg.hpp"
#include "system/modsys_util.hpp"
#include "system/selcha.hpp"

namespace sysdef {

namespace fio = plat::fio;
using namespace dialogue;

namespace {

plat::Array3<float>& line_table(model::MoorsysArea& ms, int k) {
    switch (k) {
        case 0: return ms.xllc;
        case 1: return ms.tenslc;
        case 2: return ms.txlc;
        case 3: return ms.tylc;
        case 4: return ms.tzlc;
        case 5: return ms.susplc;
        default: return ms.tenalc;
    }
}

int points(model::MoorsysArea& ms, int ic) { return std::clamp(ms.npocha(ic), 1, model::MXPOCH); }
int levels(model::MoorsysArea& ms, int ic) { return std::clamp(ms.nvl(ic), 1, model::MXLEV); }

/// The lines of the list, inside the arrays.
std::vector<int> list_lines(model::MoorsysArea& ms, int nlin) {
    std::vector<int> v;
    for (int k = 1; k <= std::clamp(nlin, 0, model::MXLIN); ++k)
        if (ms.iline(k) >= 1 && ms.iline(k) <= model::MXLIN) v.push_back(ms.iline(k));
    return v;
}

/// The lowest-numbered line of the list that uses IC and holds tables, 0 for none.
int holder(model::MoorsysArea& ms, int nlin, int ic) {
    int best = 0;
    for (const int il : list_lines(ms, nlin))
        if (ms.lichar(il) == ic && ms.lcflag(il) == 1 && (best == 0 || il < best)) best = il;
    return best;
}

void line_to_store(model::MoorsysArea& ms, int il, int ic) {
    for (int k = 0; k < 7; ++k)
        for (int lev = 1; lev <= model::MXLEV; ++lev)
            for (int p = 1; p <= model::MXPOCH; ++p) DIRTAB.tab[static_cast<std::size_t>(k)](p, lev, ic) = line_table(ms, k)(p, lev, il);
}

void store_to_line(model::MoorsysArea& ms, int ic, int il) {
    const int np = points(ms, ic), nl = levels(ms, ic);
    for (int k = 0; k < 7; ++k)
        for (int lev = 1; lev <= nl; ++lev)
            for (int p = 1; p <= np; ++p) line_table(ms, k)(p, lev, il) = DIRTAB.tab[static_cast<std::size_t>(k)](p, lev, ic);
    ms.lcflag(il) = 1;
    ms.iniflg(il) = 1;
}

}  // namespace

void capture_direct_tables(model::MoorsysArea& ms, int nlin, int ncha) {
    DIRTAB.stored.fill(0);
    for (int ic = 1; ic <= std::clamp(ncha, 0, model::MXCHA); ++ic) {
        if (ms.linpty(ic) != 1) continue;
        const int il = holder(ms, nlin, ic);
        if (il == 0) continue;
        line_to_store(ms, il, ic);
        DIRTAB.stored(ic) = 1;
    }
}

void spread_direct_table(model::MoorsysArea& ms, int nlin, int ic) {
    if (ic < 1 || ic > model::MXCHA || DIRTAB.stored(ic) != 1) return;
    for (const int il : list_lines(ms, nlin))
        if (ms.lichar(il) == ic) store_to_line(ms, ic, il);
}

void restore_direct_tables(model::MoorsysArea& ms, int nlin, int ncha) {
    for (const int il : list_lines(ms, nlin)) {
        const int ic = ms.lichar(il);
        if (ic < 1 || ic > std::min(ncha, model::MXCHA)) continue;
        if (ms.linpty(ic) == 1 && ms.lcflag(il) == 0 && DIRTAB.stored(ic) == 1) store_to_line(ms, ic, il);
    }
}

void MODLCT(int np, std::span<float> xllc, std::span<float> tenslc, std::span<float> txlc, std::span<float> susplc,
            std::span<float> tenalc, int unit, int& istat) {
    istat = 0;
    np = std::min({np, static_cast<int>(xllc.size()), static_cast<int>(tenslc.size()), static_cast<int>(txlc.size()),
                   static_cast<int>(susplc.size()), static_cast<int>(tenalc.size())});
    if (np < 1) return;
    auto at = [](std::span<float> s, int i) -> float& { return s[static_cast<std::size_t>(i - 1)]; };
    auto ask_index = [&](int i) {
        struct Q {
            const char* prompt;
            float lo;
            float subst;
            std::span<float> col;
            float scale;
        };
        const Q qs[5] = {{"Horizontal distance (m) for index no.", -1.0e12f, 100.0f, xllc, 1.0f},
                         {"Total line tension (kN) at fairlead for index no.", -1.0e12f, 1000.0f, tenslc, KN},
                         {"Horizontal tension (kN) at fairlead for index no.", -1.0e12f, 1000.0f, txlc, KN},
                         {"Suspended line length (m) for index no.", 0.0f, 100.0f, susplc, 1.0f},
                         {"Tenion (kN) at anchor for index no.", -1.0e12f, 1000.0f, tenalc, KN}};
        for (const Q& q : qs) {
            float v = within(at(q.col, i) / q.scale, q.lo, 1.0e12f, q.subst);
            const int ist = ask(q.prompt + i3(i), q.lo, 1.0e12f, v);
            if (ist < 0) return ist;
            at(q.col, i) = v * q.scale;
        }
        return 0;
    };
    int ians = 0;
    if ((istat = yesno("Do you want to give ALL data ?", 1, ians)) < 0) return;
    if (ians == 1)
        for (int i = 1; i <= np; ++i)
            if ((istat = ask_index(i)) < 0) return;
    for (;;) {
        wr(1, 0, {"* LINE CHARACTERISTICS TABLE *"});
        fio::write(unit, "(2X,A,A)", "INDEX  DISTANCE    TENSION    H.TENSION    ", "SUSPL    TEN.ANCH");
        fio::write(unit, "(2X,A,A)", "  NO.  (m)         (kN)        (kN)      ", " (m)       (kN)");
        for (int i = 1; i <= np; ++i)
            fio::write(unit, "(3X,I3,3X,F7.1,F12.1,F11.1,F12.1,F10.1)", i, at(xllc, i), at(tenslc, i) / KN,
                       at(txlc, i) / KN, at(susplc, i), at(tenalc, i) / KN);
        int ip = 0;
        for (;;) {
            wr(0, 0, {"IP=integer: Index no IP in the table selected, IP=E: End of input"});
            std::string ans = plat::pad("E", 16);
            if ((istat = ask_text("Index no. to be modify ", ans)) < 0) return;
            istat = 0;
            const std::string a(plat::trim_both(ans));
            if (a == "E" || a == "e") return;
            float r = 0.0f;
            int iv = 0, ierr = 0;
            dialogue::VORNNUM(r, iv, ans, 16, ierr);
            if (ierr != 0) continue;
            if (iv >= 1 && iv <= np) {
                ip = iv;
                break;
            }
            if (display_on()) fio::write(unit, "(9X,A,I3,A)", "**ERROR INPUT INDEX NUMBER = ", iv, " NOT ACCEPTED");
        }
        if ((istat = ask_index(ip)) < 0) return;
    }
}

void MODCHA(model::MoorsysArea& ms, int nlin, int& ncha, int mxcha, int mxpoch, int mxlev, int mxseg, int mxsegc, int& nsegus,
            int& mxelem, int mxbuoy, float pi, std::span<const int> units, int& istat) {
    istat = 0;
    const int iunit = units.size() >= 2 ? units[1] : 6;
    const float raddeg = 180.0f / pi;
    // The limits never reach beyond the arrays of MOORSYS.
    mxcha = std::clamp(mxcha, 0, model::MXCHA);
    mxpoch = std::clamp(mxpoch, 3, model::MXPOCH);
    mxlev = std::clamp(mxlev, 1, model::MXLEV);
    mxseg = std::clamp(mxseg, 0, model::MXSEG);
    mxsegc = std::clamp(mxsegc, 1, model::MXSEGC);
    mxbuoy = std::clamp(mxbuoy, 0, model::MXBUOY);
    (void)mxlev;

    std::span<int> iseg1 = ms.chaint.span_at(model::MXCHA, 1, 4);
    std::span<int> nseg = ms.chaint.span_at(model::MXCHA, 1, 3);
    std::vector<int> sel(static_cast<std::size_t>(std::max(mxcha, 1)), 0);
    auto valid = [&](int ic) { return ic >= 1 && ic <= std::min(ncha, mxcha); };
    auto block_ok = [&](int ic) { return segment_block_ok(ic, iseg1, nseg, std::min(nsegus, model::MXSEG)); };

    auto update_nelt = [&](int ic) {
        int n = 0;
        if (block_ok(ic))
            for (int k = 0; k < ms.nseg(ic); ++k) n += ms.nel(ms.iseg1(ic) + k);
        ms.nelt(ic) = n;
        mxelem = std::max(mxelem, n);
    };
    auto modseg_all = [&](int ic, std::initializer_list<int> iflags, std::initializer_list<int> rflags) {
        std::array<int, 3> ifl{};
        std::array<int, 9> rfl{};
        for (const int f : iflags) ifl[static_cast<std::size_t>(f - 1)] = 1;
        for (const int f : rflags) rfl[static_cast<std::size_t>(f - 1)] = 1;
        if (!block_ok(ic)) return 0;
        for (int k = 1; k <= ms.nseg(ic); ++k) {
            int ist = 0;
            MODSEG(k, ic, ifl, rfl, iseg1, model::NSEGTI, model::NSEGRE, ms.segint, ms.segrea, mxbuoy, iunit, ist);
            if (ist < 0) return ist;
        }
        return 0;
    };
    auto release = [&](int ic) {
        int ist = 0;
        DELSEG(ic, iseg1, nseg, ncha, nsegus, model::NSEGTI, model::NSEGRE, ms.segint, ms.segrea, iunit, ist);
        ms.iseg1(ic) = 0;
        ms.nseg(ic) = 0;
    };
    auto create = [&](int ic, int n) {
        int ist = 0;
        CRESEG(ic, n, iseg1, nseg, ncha, nsegus, mxseg, iunit, ist);
        return n;
    };
    // The number of segments and all segment data (items 3 and 10).
    auto number_of_segments = [&](int ic) {
        // The characteristic's own entries are released before the new ones
        // are made, so they count as free.
        const int own = block_ok(ic) ? ms.nseg(ic) : 0;
        const int most = std::min(mxsegc, mxseg - nsegus + own);
        if (most < 1) {
            wr(1, 1, {"No free entries in the segment tables"});
            return 0;
        }
        int n = within(ms.nseg(ic), 1, most, 1);
        int ist = ask("Number of segments ", 1.0f, static_cast<float>(most), n);
        if (ist < 0) return ist;
        n = std::clamp(n, 1, most);
        if (n != ms.nseg(ic) || !block_ok(ic)) {
            release(ic);
            create(ic, n);
        }
        return modseg_all(ic, {1, 2, 3}, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    };
    auto yn_switch = [&](std::string_view prompt, int& sw, int subst) {
        int ians = 0;
        const int ist = yesno(prompt, sw == 0 || sw == 1 ? sw : subst, ians);
        if (ist >= 0) sw = ians;
        return ist;
    };
    auto askr = [&](std::string_view prompt, float lo, float hi, float subst, float& v, float scale) {
        float x = within(v / scale, lo, hi, subst);
        const int ist = ask(prompt, lo, hi, x);
        if (ist >= 0) v = x * scale;
        return ist;
    };
    auto bottom = [&](int ic, std::string_view prompt) {
        int ist = yn_switch(prompt, ms.ibotco(ic), 1);
        if (ist < 0 || ms.ibotco(ic) != 1) return ist;
        ist = askr("Bottom slope (=0.=> Horizontal bottom) (DEG)", -360.0f, 360.0f, 0.0f, ms.anbot(ic), 1.0f / raddeg);
        if (ist < 0) return ist;
        return askr("Friction coefficient between bottom and line", -1000.0f, 1000.0f, 1.0f, ms.fric(ic), 1.0f);
    };
    auto edit_table = [&](int ic) {
        if (DIRTAB.stored(ic) != 1) {
            const int il = holder(ms, nlin, ic);
            if (il > 0) line_to_store(ms, il, ic);
        }
        int ist = 0;
        const int np = points(ms, ic);
        auto col = [&](int k) { return DIRTAB.tab[static_cast<std::size_t>(k)].span_at(model::MXPOCH, 1, 1, ic); };
        MODLCT(np, col(0), col(1), col(2), col(5), col(6), iunit, ist);
        // What was entered reaches every line that uses the characteristic,
        // also when the dialogue stopped half-way.
        DIRTAB.stored(ic) = 1;
        spread_direct_table(ms, nlin, ic);
        return ist;
    };

    // ---- item 2: copy (also the creation of the first characteristics)
    auto copy_item = [&]() {
        wr(2, 0, {"MODIFY LINE CHARACTERISTIC - COPY DATA TO (NEW OR OLD) LINE CHARACT."});
        wr(0, 0, {"SELECT ONE OR MORE line characteristics to copy TO"});
        int nsel = 0, ist = 0;
        REAMIC(mxcha, std::clamp(ncha, 0, mxcha), std::max(mxcha, 1), 0, nsel, sel, "Copy TO OLD characteristic", iunit,
               ist);
        if (ist < 0 && dialogue::batch()) return ist;
        if (nsel < 1) return 0;
        const std::vector<int> targets(sel.begin(), sel.begin() + nsel);
        int src = 0;
        if (ncha > 0) {
            wr(0, 0, {"Select ONE line characteristic to copy FROM"});
            int n1 = 0;
            REAMIC(mxcha, ncha, 1, 1, n1, sel, "Copy FROM characteristic", iunit, ist);
            if (ist < 0 && dialogue::batch()) return ist;
            if (n1 < 1 || !valid(sel[0])) return 0;
            src = sel[0];
        } else {
            src = 1;
            wr(2, 0, {"*** WARNING ***, No LINE CHARACTERISTICS DATA specified. The following",
                      "default data is set (may be modified later)"});
            ms.linpty(1) = 2;
            ms.npocha(1) = 40;
            ms.nvl(1) = 1;
            ms.nseg(1) = 1;
            ms.iseg1(1) = 1;
            ms.nelt(1) = 30;
            ms.ibotco(1) = 1;
            ms.icurli(1) = 0;
            ms.icompu(1) = 1;
            ms.anbot(1) = 0.0f;
            ms.tpx3(1) = 0.0f;
            ms.x3ganc(1) = 100.0f;
            ms.tmax(1) = 6.0e6f;
            ms.fric(1) = 0.0f;
            nsegus = 1;
            mxelem = 30;
            ms.ieltyp(1) = 0;
            ms.nel(1) = 30;
            ms.ibuoy(1) = 0;
            ms.nea(1) = 1;
            ms.sleng(1) = 900.0f;
            ms.dia(1) = 0.077f;
            ms.emod(1) = 7.0e10f;
            ms.emfact(1) = 1.0f;
            ms.uwiw(1) = 195.5f;
            ms.watfac(1) = 0.81f;
            ms.cdn(1) = 1.5f;
            ms.cdl(1) = 0.0f;
            ms.brkstr(1) = 0.0f;
            DIRTAB.stored(1) = 0;
            wr(2, 0, {"Line characteristic number " + i3(1), "The program will compute the line characteristic table",
                      "Number of entries in the line characteristic table = 40", "Number of vertical levels",
                      "Model cable/seafloor contact?", "Current forces NOT inluded in computation of line geometry",
                      "Bottom slope (rel. horizontal)          = 0.0    (deg)",
                      "Fairlead Z-coordinate                   = 0.0    (m)",
                      "Anchor Z-coordinate                     = 100.0  (m)",
                      "Max tension in line characteristic     = 6000.0 (kN)",
                      "Friction coeff. between line and bottom = 0 "});
            if ((ist = pause()) < 0) return ist;
            wr(2, 0, {"Number of segments                      = 1", "Catenary type segment",
                      "Number of elements                      = 30", "No buoy in end 1 of segment",
                      "Segment length                          = 900.   (m)",
                      "Diameter of segment                     = 0.077  (m)",
                      "Elastic modulus                         = 7.0E+7 (kN/m2)",
                      "Factor of elasticity                    = 1.0",
                      "Unit weight in water                    = 0.1955 (kN/m)",
                      "The ratio of weight in water and in air = 0.81",
                      "Normal drag coefficient (nondim.)       = 1.5",
                      "Longitudinal drag coefficient (nondim.) = 0.0"});
            if ((ist = pause()) < 0) return ist;
        }
        for (const int t : targets) {
            if (t < 1 || t > mxcha || t > ncha + 1) continue;
            if (t == ncha + 1) {
                ++ncha;
                // A new number owns no segment entries yet (the default
                // characteristic, when it is the source, has its own).
                if (t != src) {
                    ms.iseg1(t) = 0;
                    ms.nseg(t) = 0;
                    DIRTAB.stored(t) = 0;
                }
            }
            if (t == src) continue;
            ms.linpty(t) = ms.linpty(src);
            ms.npocha(t) = ms.npocha(src);
            ms.nvl(t) = ms.nvl(src);
            ms.icompu(t) = ms.icompu(src);
            if (ms.linpty(src) == 2 || ms.linpty(src) == 3) {
                ms.nelt(t) = ms.nelt(src);
                ms.ibotco(t) = ms.ibotco(src);
                ms.icurli(t) = ms.icurli(src);
                ms.anbot(t) = ms.anbot(src);
                ms.tpx3(t) = ms.tpx3(src);
                ms.x3ganc(t) = ms.x3ganc(src);
                ms.tmax(t) = ms.tmax(src);
                ms.fric(t) = ms.fric(src);
                // The lines that use the target need its new table.
                ms.icompu(t) = 1;
                DIRTAB.stored(t) = 0;
                release(t);
                const int nsrc = block_ok(src) ? ms.nseg(src) : 0;
                const int n = create(t, nsrc);
                for (int k = 0; k < n; ++k) {
                    const int from = ms.iseg1(src) + k, to = ms.iseg1(t) + k;
                    for (int j = 1; j <= model::NSEGTI; ++j) ms.segint(j, to) = ms.segint(j, from);
                    for (int j = 1; j <= model::NSEGRE; ++j) ms.segrea(j, to) = ms.segrea(j, from);
                }
                if (n < nsrc) update_nelt(t);
                mxelem = std::max(mxelem, ms.nelt(t));
            } else {
                // A directly given table: the held copy of the source, or
                // the table of a line that uses it.
                if (DIRTAB.stored(src) != 1) {
                    const int il = holder(ms, nlin, src);
                    if (il > 0) {
                        line_to_store(ms, il, src);
                        DIRTAB.stored(src) = 1;
                    }
                }
                if (DIRTAB.stored(src) == 1) {
                    for (int k = 0; k < 7; ++k)
                        for (int lev = 1; lev <= model::MXLEV; ++lev)
                            for (int p = 1; p <= model::MXPOCH; ++p)
                                DIRTAB.tab[static_cast<std::size_t>(k)](p, lev, t) =
                                    DIRTAB.tab[static_cast<std::size_t>(k)](p, lev, src);
                    DIRTAB.stored(t) = 1;
                    spread_direct_table(ms, nlin, t);
                }
            }
        }
        return 0;
    };

    static const std::vector<std::string> kOpts = {
        "DELETE DATA FOR LINE CHARACTERISTICS",
        "COPY DATA TO (NEW OR OLD) LINE CHARACTERISTIC",
        "METHOD FOR CALCULATION OF LINE CHARACTERISTICS",
        "DIRECT INPUT DATA",
        "BOTTOM TANGENT DATA (The remaining data is for computation type only)",
        "CURRENT FORCE IN COMPUTATION OF LINE GEOMETRY",
        "FAIRLEAD Z-COORDINATE",
        "ANCHOR Z-COORDINATE",
        "MAX TENSION IN THE LINE CHARACTERISTIC TABLE",
        "NUMBER OF SEGMENTS",
        "   NUMBER OF ELEMENTS",
        "   BUOY CONNECTED TO LOWER END OF THE SEGMENT",
        "   LENGTH OF SEGMENT",
        "   DIAMETER OF SEGMENT",
        "   ELASTICITY DATA",
        "   WEIGHT DATA",
        "   DRAG COEFFICIENTS",
        "   BREAKING LOAD"};
    static const char* const kHead[] = {
        "",
        "MODIFY LINE CHARACTERISTIC - DELETE DATA LINE CHAR.",
        "MODIFY LINE CHARACTERISTIC - COPY DATA TO (NEW OR OLD) LINE CHARACT.",
        "MODIFY LINE CHARACTERISTICS - COMPUTATION METHOD",
        "MODIFY LINE CHARACTERISTICS - DIRECT INPUT DATA",
        "MODIFY LINE CHARACTERISTICS - BOTTOM TANGENT DATA",
        "MODIFY LINE CHARACTERISTICS - CURRENT FORCE IN COMPUTATION OF LINE GEOMETRY",
        "MODIFY LINE CHARACTERISTIC - FAIRLEAD Z-COORDINATE",
        "MODIFY LINE CHARACTERISTICS - ANCHOR Z-COORDINATE",
        "MODIFY LINE CHARACTERISTICS - MAX TENSION IN LINE CHAR. TABLE",
        "MODIFY LINE CHARACTERISTICS - SELECT NUMBER OF SEGMENTS",
        "MODIFY LINE CHARACTERISTICS - NUMBER OF ELEMENETS",
        "MODIFY LINE CHARACTERISTICS - BUOY CONNECTED TO END 1 OF THE SEGMENT",
        "MODIFY LINE CHARACTERISTICS - LENGTH OF SEGMENT",
        "MODIFY LINE CHARACTERISTICS - DIAMETER OF SEGMENT",
        "MODIFY LINE CHARACTERISTICS - ELASTICITY DATA",
        "MODIFY LINE CHARACTERISTICS - WEIGHT DATA",
        "MODIFY LINE CHARACTERISTICS - DRAG COEFFICIENTS",
        "MODIFY LINE CHARACTERISTICS - BREAKING LOAD"};

    for (;;) {
        wr(2, 0, {heading("SYSTEM.MODIFY.LINE CHARACTERISTICS DATA")});
        if (ncha == 0) {
            int ians = 0;
            if ((istat = yesno("No line characteristics exist - create new ?", 1, ians)) < 0) return;
            if (ians == 0) return;
            if ((istat = copy_item()) < 0) return;
        }
        if (ncha < 0 || ncha > mxcha) {
            wr(0, 0, {"*** ERROR IN ROUTINE MODCHA ***", "Number of line characteristics = " + i3(ncha) + ", Out of range"});
            istat = pause();
            return;
        }
        int item = 0;
        if ((istat = menu("MODIFY LINE CHARACTERISTICS DATA", kOpts, dialogue::MENU_RETURN, item)) < 0)
            return;
        if (item == 0) return;
        if (item < 1 || item > 18) item = 1;
        wr(2, 0, {kHead[item]});

        int ist = 0;
        if (item == 1) {
            std::vector<std::string> l = {"There exist " + i3(ncha) + " line characteristcs"};
            if (ncha < 1) {
                l.emplace_back("No line characteristics to be deleted");
                wr(0, 0, l);
                if ((istat = pause()) < 0) return;
                continue;
            }
            l.emplace_back("Note: Only the last line char. numbers can be deleted, ie.");
            l.emplace_back("specifying NDEL characteristics, the NDEL last characteristics");
            l.emplace_back("will be deleted");
            wr(0, 0, l);
            int ndel = 0;
            if ((istat = ask("How many line characteristic numbers are to be deleted ?", 0.0f, static_cast<float>(ncha),
                             ndel)) < 0)
                return;
            ndel = std::clamp(ndel, 0, ncha);
            if (ndel == 0) continue;
            int ians = 0;
            if ((istat = yesno("Are you sure ?", 0, ians)) < 0) return;
            if (ians != 1) continue;
            // The entries of the removed characteristics are released, so the
            // table stays packed and its entries can be given again.
            for (int ic = ncha; ic > ncha - ndel; --ic) {
                release(ic);
                DIRTAB.stored(ic) = 0;
            }
            ncha -= ndel;
            mxelem = 0;
            for (int ic = 1; ic <= ncha; ++ic) mxelem = std::max(mxelem, ms.nelt(ic));
            wr(0, 0, {"There exist NOW " + i3(ncha) + " line characteristcs"});
            if ((istat = pause()) < 0) return;
            continue;
        }
        if (item == 2) {
            if ((istat = copy_item()) < 0) return;
            istat = 0;
            continue;
        }

        // Items 3 to 18 work on existing characteristics.
        int nsel = 0;
        REAMIC(mxcha, ncha, std::max(ncha, 1), 1, nsel, sel, item == 12 ? "Line char acteristic" : "Line characteristic",
               iunit, ist);
        if (ist < 0 && dialogue::batch()) {
            istat = ist;
            return;
        }
        std::vector<int> chosen;
        for (int k = 0; k < nsel; ++k)
            if (valid(sel[static_cast<std::size_t>(k)])) chosen.push_back(sel[static_cast<std::size_t>(k)]);
        if (chosen.empty()) continue;
        auto announce = [&](int ic) { wr(0, 0, {"Input to line characteristic number " + i3(ic)}); };
        auto computed = [&](int ic) { return ms.linpty(ic) == 2 || ms.linpty(ic) == 3; };

        if (item == 3) {
            static const std::vector<std::string> kMeth = {"Direct input characteristic", "To be computed by CAT",
                                                           "To be computed by FEM"};
            for (const int ic : chosen) {
                announce(ic);
                if (ms.linpty(ic) < 1 || ms.linpty(ic) > 3) ms.linpty(ic) = 1;
                const int prev = ms.linpty(ic);
                int m = prev;
                if ((ist = menu("Select line characteristic computation method", kMeth, dialogue::MENU_PLAIN, m)) < 0) break;
                if (m < 1 || m > 3) continue;
                ms.linpty(ic) = m;
                int np = within(ms.npocha(ic), 3, mxpoch, mxpoch);
                if ((ist = ask("Number of entries in the line characteristic table", 3.0f, static_cast<float>(mxpoch),
                               np)) < 0)
                    break;
                ms.npocha(ic) = std::clamp(np, 3, mxpoch);
                if (m == 1) {
                    // Only level 1 of a directly given table is used.
                    ms.nvl(ic) = 1;
                    ms.icompu(ic) = 0;
                    if ((ist = edit_table(ic)) < 0) break;
                    continue;
                }
                ms.icompu(ic) = 1;
                DIRTAB.stored(ic) = 0;
                wr(0, 0, {"The characteristic can be computed for one or two", "vertical levels. Two levels are required to make",
                          "line tensions dependent on vertical position ", "variations (static and quasistatic)"});
                int nv = within(ms.nvl(ic), 1, 2, 1);
                if ((ist = ask("Number of vertical levels", 1.0f, 2.0f, nv)) < 0) break;
                ms.nvl(ic) = std::clamp(nv, 1, 2);
                if (prev == 1) {
                    if ((ist = bottom(ic, "Model cable/seafloor contact?")) < 0) break;
                    if ((ist = yn_switch("Include current forces when computing line geometry ?", ms.icurli(ic), 0)) < 0)
                        break;
                    if ((ist = askr("Z-coordinate of fairlead (m)", -10000.0f, 10000.0f, 0.0f, ms.tpx3(ic), 1.0f)) < 0)
                        break;
                    if ((ist = askr("(Global) Z-coordinate of anchor (m)", -10000.0f, 10000.0f, 100.0f, ms.x3ganc(ic),
                                    1.0f)) < 0)
                        break;
                    if ((ist = askr("Max tension in the line characteristic table (kN)", 0.01f, 1.0e6f, 1000.0f,
                                    ms.tmax(ic), KN)) < 0)
                        break;
                    if ((ist = number_of_segments(ic)) < 0) break;
                }
                update_nelt(ic);
            }
            for (const int ic : chosen) update_nelt(ic);
        } else if (item == 4) {
            bool any = false;
            for (const int ic : chosen) {
                if (ms.linpty(ic) != 1) continue;
                any = true;
                announce(ic);
                if ((ist = edit_table(ic)) < 0) break;
            }
            if (!any && ist >= 0) {
                wr(0, 0, {"Not possible to modify any of the selected line characteristic"});
                ist = pause();
            }
        } else if (item <= 17) {
            bool any = false;
            for (const int ic : chosen) {
                if (!computed(ic)) continue;
                any = true;
                announce(ic);
                switch (item) {
                    case 5: ist = bottom(ic, "Model cable/seafloor contact ?"); break;
                    case 6: ist = yn_switch("Include current forces when computing line geometry ?", ms.icurli(ic), 0); break;
                    case 7: ist = askr("Z-coordinate of fairlead (m)", -10000.0f, 10000.0f, 0.0f, ms.tpx3(ic), 1.0f); break;
                    case 8: ist = askr("Z-coordinate of anchor (m)", -10000.0f, 10000.0f, 100.0f, ms.x3ganc(ic), 1.0f); break;
                    case 9:
                        ist = askr("Max tension in the line characteristic table (kN)", 0.01f, 1.0e6f, 1000.0f, ms.tmax(ic),
                                   KN);
                        break;
                    case 10: ist = number_of_segments(ic); break;
                    case 11: ist = modseg_all(ic, {1}, {}); break;
                    case 12: ist = modseg_all(ic, {2}, {}); break;
                    case 13: ist = modseg_all(ic, {}, {1}); break;
                    case 14: ist = modseg_all(ic, {}, {2}); break;
                    case 15: ist = modseg_all(ic, {}, {3, 4}); break;
                    case 16: ist = modseg_all(ic, {}, {5, 6}); break;
                    default: ist = modseg_all(ic, {}, {7, 8}); break;
                }
                ms.icompu(ic) = 1;
                if (item == 10 || item == 11) update_nelt(ic);
                if (ist < 0) break;
            }
            if (!any && ist >= 0 && item != 9) {
                wr(0, 0, {item == 10 || item == 14 ? "Not possible to modify any of the selected line characteristic"
                                                   : "Not possible to modify any of the selected line characteristics"});
                ist = pause();
            }
        } else {
            for (const int ic : chosen) {
                announce(ic);
                if ((ist = modseg_all(ic, {}, {9})) < 0) break;
            }
        }
        if (ist < 0) {
            istat = ist;
            return;
        }
    }
}

}  // namespace sysdef
