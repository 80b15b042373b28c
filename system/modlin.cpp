// MODLIN, the LINE DATA item of SYSTEM.MODIFY: creating, deleting and copying
// mooring lines and changing each item of a line's definition.
#include "system/modlin.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "frame/numutil.hpp"
#include "platform/fio.hpp"
#include "system/modsys_util.hpp"
#include "system/model/moorsys.hpp"
#include "linestatics/reamil.hpp"

namespace sysdef {

namespace fio = plat::fio;
using namespace dialogue;

namespace {


constexpr const char* kBroken = "  BROKEN ";

/// One row of a listing: a candidate with its values, or a line with a notice.
std::string value_row(model::LineItems& d, int il, std::initializer_list<float> v) {
    fio::List l;
    for (const float& x : v) l.out(x);
    return fmt("(5X,I3)", il) + (d.intact(il) == 0 ? kBroken : "         ") + fio::format("(2F11.2)", l);
}
std::string notice_row(model::LineItems& d, int il, std::string notice) {
    if (d.intact(il) == 0) plat::set_sub(notice, 1, 9, kBroken);
    return fmt("(5X,I3)", il) + notice;
}
std::string inilin_error(int il) { return "*** ERROR Initialize parameter out of range for line No. " + i3(il); }

}  // namespace

void MODLIN(int& moorsw, int mxlin, int mxcha, int& nlin, std::span<int> iline, plat::Array2<int>& linint,
            plat::Array2<float>& linrea, std::span<int> isel, std::span<int> icand, std::span<float> rwork, float pi,
            float vhead, std::span<const int> units, int& istat) {
    istat = 0;
    model::LineItems d{linint, linrea};
    const int iunit = units.size() >= 2 ? units[1] : 6;
    const float raddeg = 180.0f / pi;
    // Line numbers never reach beyond the arrays handed in.
    mxlin = std::min({mxlin, static_cast<int>(iline.size()), static_cast<int>(linint.extent(1)),
                      static_cast<int>(linrea.extent(1))});
    if (linint.extent(2) < 6 || linrea.extent(2) < 12) mxlin = 0;
    std::vector<int> own_sel, own_cand;
    if (isel.size() < static_cast<std::size_t>(std::max(mxlin, 1))) {
        own_sel.assign(static_cast<std::size_t>(std::max(mxlin, 1)), 0);
        isel = own_sel;
    }
    if (icand.size() < static_cast<std::size_t>(std::max(mxlin, 1))) {
        own_cand.assign(static_cast<std::size_t>(std::max(mxlin, 1)), 0);
        icand = own_cand;
    }
    auto valid = [&](int il) { return il >= 1 && il <= mxlin; };
    auto lines = [&]() {
        std::vector<int> v;
        for (int k = 0; k < std::clamp(nlin, 0, mxlin); ++k)
            if (valid(iline[static_cast<std::size_t>(k)])) v.push_back(iline[static_cast<std::size_t>(k)]);
        return v;
    };
    auto leave = [&]() { moorsw = nlin >= 1 ? 1 : 0; };

    // The line selection; returns the chosen numbers (empty for none), or
    // nothing after a batch failure.
    auto choose = [&](const std::vector<int>& list, int mxr, int ilchck) -> std::optional<std::vector<int>> {
        int nsel = 0, ist = 0;
        if (mxlin < 1) return std::vector<int>{};
        for (std::size_t k = 0; k < list.size() && k < icand.size(); ++k) icand[k] = list[k];
        mxr = std::clamp(mxr, 1, mxlin);
        linestatics::REAMIL(mxlin, static_cast<int>(list.size()), icand, nsel, isel, mxr, ilchck, iunit, ist);
        if (ist < 0) {
            istat = ist;
            return std::nullopt;
        }
        std::vector<int> out;
        for (int k = 0; k < nsel; ++k)
            if (valid(isel[static_cast<std::size_t>(k)])) out.push_back(isel[static_cast<std::size_t>(k)]);
        return out;
    };
    auto title = [](std::string_view t) { wr(2, 0, {t}); };

    // ---- item 2: copy (also the creation of the first lines)
    auto copy_item = [&]() {
        title("MODIFY LINE DATA - COPY DATA TO (NEW OR OLD) LINE(S)");
        wr(0, 0, {"Select ONE OR MORE line(s) to copy TO"});
        const auto tgt = choose(lines(), mxlin, 0);
        if (!tgt || tgt->empty()) return;
        int src = 0;
        const std::vector<int> have = lines();
        if (!have.empty()) {
            wr(0, 0, {"Select ONE line to copy FROM"});
            const auto s = choose(have, 1, 1);
            if (!s || s->empty()) return;
            src = s->front();
        } else {
            src = tgt->front();
            wr(2, 0, {"*** WARNING ***, No LINE DATA specified. The following default",
                      "data is set (may be modified later)"});
            d.lichar(src) = 1;
            d.inilin(src) = 1;
            d.iwirun(src) = 1;
            d.intact(src) = 1;
            d.iniflg(src) = 1;
            d.lcflag(src) = 0;
            d.alfa(src) = 0.0f;
            d.tens(src) = 1.0e6f;
            d.tpx1(src) = 0.0f;
            d.tpx2(src) = 0.0f;
            d.xwinch(src) = 0.0f;
            d.brklin(src) = 6.0e6f;
            wr(2, 0, {"Line characteristic No. " + i3(1), "Tension and angle are used in initialization",
                      "The winch may be run", "The line is intact", "X-coordinate of fairlead = 0.0   (m)",
                      "Y-coordinate of fairlead = 0.0   (m)", "Breaking strength of line= 6000. (kN)",
                      "Horizontal line angle    = 0.0   (deg)", "Tension at fairlead      = 1000. (kN)"});
            if ((istat = pause()) < 0) return;
        }
        static constexpr int kIntCols[] = {1, 2, 3, 4, 5};
        static constexpr int kRealCols[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        for (const int t : *tgt) {
            if (t == src) continue;
            for (const int c : kIntCols) linint(t, c) = linint(src, c);
            for (const int c : kRealCols) linrea(t, c) = linrea(src, c);
            // The target's slot may hold the tables of an earlier line: they
            // are not the source's, so the line gets its own tables again.
            d.lcflag(t) = 0;
        }
        std::vector<int> all = lines();
        for (const int t : *tgt)
            if (std::find(all.begin(), all.end(), t) == all.end() && static_cast<int>(all.size()) < mxlin)
                all.push_back(t);
        // Ascending order of line numbers, through the permutation sort.
        const int n = static_cast<int>(all.size());
        std::vector<float> own;
        std::span<float> key = rwork;
        if (key.size() < all.size()) {
            own.assign(all.size(), 0.0f);
            key = own;
        }
        for (int k = 0; k < n; ++k) key[static_cast<std::size_t>(k)] = static_cast<float>(all[static_cast<std::size_t>(k)]);
        std::vector<int> idx(static_cast<std::size_t>(std::max(n, 1)), 0);
        frame::SORT(n, key.first(static_cast<std::size_t>(n)), idx);
        for (int k = 0; k < n; ++k) iline[static_cast<std::size_t>(k)] = all[static_cast<std::size_t>(idx[static_cast<std::size_t>(k)] - 1)];
        for (int k = n; k < static_cast<int>(iline.size()); ++k) iline[static_cast<std::size_t>(k)] = 0;
        nlin = n;
    };

    static const std::vector<std::string> kOpts = {"DELETE DATA FOR LINE(S)",
                                                   "COPY DATA TO (NEW OR OLD) LINE(S) ",
                                                   "LINE CHARACTERISTICS NUMBER TO BE USED",
                                                   "WINCH MAY (NOT) BE RUN",
                                                   "BREAK LINE(S)",
                                                   "RESTORE LINE(S)",
                                                   "FAIRLEAD COORDINATES (HORIZONTAL)",
                                                   "LINE INITIALIZATION PARAMETERS (Listed below)",
                                                   "   HORIZONTAL ANGLE (LINE PATTERN)",
                                                   "    TENSION AT FAIRLEAD",
                                                   "    HORIZONTAL DISTANCE BETWEEN LINE ENDS",
                                                   "    GLOBAL ANCHOR COORDINATES (HORIZONTAL)",
                                                   "    RUN LENGTH OF WINCH"};
    for (;;) {
        wr(2, 0, {heading("SYSTEM.MODIFY.LINE DATA")});
        if (nlin == 0) {
            int ians = 0;
            if ((istat = yesno("No lines are defined; create new line(s) ?", 1, ians)) < 0) break;
            if (ians == 0) break;
            copy_item();
            if (istat < 0) break;
        }
        if (nlin < 0 || nlin > mxlin) {
            wr(0, 0, {"*** ERROR IN ROUTINE MODLIN ***", "Number of lines = " + i3(nlin) + ", Out of range"});
            istat = pause();
            break;
        }
        int item = 0;
        if ((istat = menu("MODIFY LINE DATA", kOpts, dialogue::MENU_RETURN, item)) < 0) break;
        if (item == 0) break;
        if (item < 1 || item > 13) item = 1;

        const std::vector<int> all = lines();
        switch (item) {
            case 1: {
                title("MODIFY LINE DATA - DELETE DATA FOR LINE(S)");
                if (all.empty()) break;
                const auto sel = choose(all, static_cast<int>(all.size()), 1);
                if (!sel || sel->empty()) break;
                std::vector<int> keep;
                for (const int il : all)
                    if (std::find(sel->begin(), sel->end(), il) == sel->end()) keep.push_back(il);
                for (std::size_t k = 0; k < iline.size(); ++k) iline[k] = k < keep.size() ? keep[k] : 0;
                nlin = static_cast<int>(keep.size());
                break;
            }
            case 2:
                copy_item();
                break;
            case 3: {
                title("MODIFY LINE DATA -LINE CHARACTERISTIC NUMBER TO BE USED");
                int ians = 0;
                if ((istat = yesno("Use the same characteristic for all lines ?", 0, ians)) < 0) break;
                auto set_char = [&](int il, int ic) {
                    // Tables made for another characteristic no longer fit the line.
                    if (d.lichar(il) != ic) d.lcflag(il) = 0;
                    d.lichar(il) = ic;
                    d.iniflg(il) = 1;
                };
                if (ians == 1) {
                    int ic = within(MODLIN_STATE.lastch, 1, mxcha, 1);
                    if ((istat = ask("Line characteristic number to be used", 1.0f, static_cast<float>(mxcha), ic)) < 0)
                        break;
                    if (ic < 1 || ic > mxcha) break;
                    MODLIN_STATE.lastch = ic;
                    for (const int il : all) set_char(il, ic);
                } else {
                    const auto sel = choose(all, static_cast<int>(all.size()), 1);
                    if (!sel) break;
                    for (const int il : *sel) {
                        int ic = within(MODLIN_STATE.lastch, 1, mxcha, 1);
                        if ((istat = ask("Line charact. number for line " + i3(il), 1.0f, static_cast<float>(mxcha),
                                         ic)) < 0)
                            break;
                        if (ic < 1 || ic > mxcha) continue;
                        MODLIN_STATE.lastch = ic;
                        set_char(il, ic);
                    }
                }
                break;
            }
            case 4: {
                title("MODIFY LINE DATA - WINCH MAY / MAY NOT BE RUN");
                const auto sel = choose(all, static_cast<int>(all.size()), 1);
                if (!sel) break;
                for (const int il : *sel) {
                    int ians = 0;
                    if ((istat = yesno("Allow winch for line " + i3(il) + " to be run?", 0, ians)) < 0) break;
                    d.iwirun(il) = ians;
                }
                break;
            }
            case 5:
            case 6: {
                const bool brk = item == 5;
                title(brk ? "MODIFY LINE DATA - BREAK LINE(S)" : "MODIFY LINE DATA - RESTORE BROKEN LINE(S)");
                std::vector<int> cand;
                for (const int il : all)
                    if (d.intact(il) == (brk ? 1 : 0)) cand.push_back(il);
                if (cand.empty()) {
                    wr(0, 0, {brk ? "*** WARNING ***, No intact lines" : "*** WARNING ***, No broken lines"});
                    istat = pause();
                    break;
                }
                const auto sel = choose(cand, static_cast<int>(cand.size()), 1);
                if (!sel) break;
                for (const int il : *sel) d.intact(il) = brk ? 0 : 1;
                break;
            }
            case 7: {
                title("MODIFY LINE DATA - FAIRLEAD COORDINATES (HORIZONTAL)");
                std::vector<std::string> rows;
                for (const int il : all) rows.push_back(value_row(d, il, {d.tpx1(il), d.tpx2(il)}));
                wr(1, 1, {"Z - coord. of fairleads are modified in", "- MODIFY LINE CHARACTERISTIC DATA -",
                          "Line number           X (m)      Y (m)"});
                wr_rows(rows);
                int ians = 0;
                if ((istat = yesno("Coord. for all lines and according to anchor points/dir. ?", 0, ians)) < 0) break;
                if (ians == 1) {
                    if (all.empty()) break;
                    const int first = all.front();
                    float x = within(std::fabs(d.tpx1(first)), -1000.0f, 1000.0f, 30.0f);
                    if ((istat = ask("X - coord. of fairlead ( m )", -1000.0f, 1000.0f, x)) < 0) break;
                    x = std::fabs(x);
                    float y = within(std::fabs(d.tpx2(first)), -1000.0f, 1000.0f, 30.0f);
                    if ((istat = ask("Y - coord. of fairlead ( m )", -1000.0f, 1000.0f, y)) < 0) break;
                    y = std::fabs(y);
                    std::vector<std::string> errs;
                    for (const int il : all) {
                        if (d.inilin(il) == 1 || d.inilin(il) == 2)
                            MODLIN_STATE.lastdir = d.alfa(il);
                        else if (d.inilin(il) == 3)
                            MODLIN_STATE.lastdir = std::atan2(d.x2ganc(il), d.x1ganc(il)) - vhead;
                        else
                            errs.push_back(inilin_error(il));
                        const float c = std::cos(MODLIN_STATE.lastdir);
                        const float s = std::sin(MODLIN_STATE.lastdir);
                        d.tpx1(il) = std::fabs(c) < 0.0087f ? 0.0f : std::copysign(x, c);
                        d.tpx2(il) = std::fabs(s) < 0.0087f ? 0.0f : std::copysign(y, s);
                        d.iniflg(il) = 1;
                    }
                    if (!errs.empty()) wr(0, 0, errs);
                } else {
                    const auto sel = choose(all, static_cast<int>(all.size()), 1);
                    if (!sel) break;
                    for (const int il : *sel) {
                        float x = within(d.tpx1(il), -1000.0f, 1000.0f, 0.0f);
                        if ((istat = ask("X - coord. of line" + i3(il) + " ( m )", -1000.0f, 1000.0f, x)) < 0) break;
                        d.tpx1(il) = x;
                        float y = within(d.tpx2(il), -1000.0f, 1000.0f, 0.0f);
                        if ((istat = ask("Y - coord. of line" + i3(il) + " ( m )", -1000.0f, 1000.0f, y)) < 0) break;
                        d.tpx2(il) = y;
                        d.iniflg(il) = 1;
                    }
                }
                break;
            }
            case 8: {
                title("MODIFY LINE DATA - ALTERNATIVE LINE INPUT PARAMETERS");
                const auto sel = choose(all, static_cast<int>(all.size()), 1);
                if (!sel) break;
                static const std::vector<std::string> kIni = {"Tension in upper end and hor. angle are input",
                                                              "Horizontal distance and angle are input",
                                                              "Horizontal anchor coordinates are input"};
                for (const int il : *sel) {
                    int choice = within(d.inilin(il), 1, 3, 1);
                    if ((istat = menu("Initialize parameter of line No. " + i3(il) + " - INILIN", kIni,
                                      dialogue::MENU_PLAIN, choice)) < 0)
                        break;
                    if (choice < 1 || choice > 3) continue;
                    d.inilin(il) = choice;
                    d.iniflg(il) = 1;
                    const std::string no = i3(il);
                    if (choice == 1 || choice == 2) {
                        float a = within(d.alfa(il) * raddeg, -360.0f, 360.0f, 0.0f);
                        if ((istat = ask("Hor. angle from vessel x-axis of line No. " + no + " (deg)", -360.0f, 360.0f,
                                         a)) < 0)
                            break;
                        d.alfa(il) = a / raddeg;
                    }
                    if (choice == 1) {
                        float t = within(d.tens(il) / KN, 0.0001f, 1.0e6f, 1000.0f);
                        if ((istat = ask("Tension at fairlead of line No. " + no + " (KN)", 0.0001f, 1.0e6f, t)) < 0)
                            break;
                        d.tens(il) = t * KN;
                    } else if (choice == 2) {
                        float h = within(d.xhor(il), 0.01f, 1.0e5f, 100.0f);
                        if ((istat = ask("Horizontal distance between ends of line No. " + no + " (m)", 0.01f, 1.0e5f,
                                         h)) < 0)
                            break;
                        d.xhor(il) = h;
                    } else {
                        float x = within(d.x1ganc(il), -1.0e5f, 1.0e5f, 100.0f);
                        if ((istat = ask("X - coord. of anchor of line No. " + no + " (m)", -1.0e5f, 1.0e5f, x)) < 0)
                            break;
                        d.x1ganc(il) = x;
                        float y = within(d.x2ganc(il), -1.0e5f, 1.0e5f, 100.0f);
                        if ((istat = ask("Y - coord. of anchor of line No. " + no + " (m)", -1.0e5f, 1.0e5f, y)) < 0)
                            break;
                        d.x2ganc(il) = y;
                    }
                    if (d.iwirun(il) == 1) {
                        float w = 0.0f;
                        if ((istat = ask("Run length of winch of line No. " + no + " (m)", -1000.0f, 1000.0f, w)) < 0)
                            break;
                        d.xwinch(il) = w;
                    }
                }
                break;
            }
            case 9:
            case 10:
            case 11:
            case 12:
            case 13: {
                static const char* const kTitle[] = {"MODIFY LINE DATA - HORIZONTAL ANGLE (LINE PATERN)",
                                                     "MODIFY LINE DATA - TENSION AT FAIRLEAD",
                                                     "MODIFY LINE DATA - HORIZONTAL DISTANCE OF LINE ENDS",
                                                     "MODIFY LINE DATA - GLOBAL ANCHOR COORDINATES (HORIZONTAL)",
                                                     "MODIFY LINE DATA - RUN LENGTH OF WINCH"};
                title(kTitle[item - 9]);
                std::vector<int> cand;
                std::vector<std::string> rows;
                for (const int il : all) {
                    const int ini = d.inilin(il);
                    const bool in3 = ini >= 1 && ini <= 3;
                    if (item <= 11 && !in3) {
                        rows.push_back(inilin_error(il));
                        continue;
                    }
                    bool c = false;
                    std::string note;
                    switch (item) {
                        case 9:
                            c = ini != 3;
                            note = "          Anchor coordinates are used";
                            if (c) rows.push_back(value_row(d, il, {d.alfa(il) * raddeg}));
                            break;
                        case 10:
                            c = ini == 1;
                            note = "          Distance of line ends used";
                            if (c) rows.push_back(value_row(d, il, {d.tens(il) / KN}));
                            break;
                        case 11:
                            c = ini == 2;
                            note = ini == 1 ? "          Tension is used" : "          Global anchor coordinates are used";
                            if (c) rows.push_back(value_row(d, il, {d.xhor(il)}));
                            break;
                        case 12:
                            c = ini != 1 && ini != 2;
                            note = ini == 1 ? "          Tension is used" : "          Horizontal distance is used";
                            if (c) rows.push_back(value_row(d, il, {d.x1ganc(il), d.x2ganc(il)}));
                            break;
                        default:
                            c = d.iwirun(il) == 1 && d.iniflg(il) == 0;
                            note = d.iniflg(il) == 1 ? "          Line not initialized" : "          Winch can not be run";
                            if (c) rows.push_back(value_row(d, il, {d.xwinch(il)}));
                            break;
                    }
                    if (c)
                        cand.push_back(il);
                    else
                        rows.push_back(notice_row(d, il, note));
                }
                switch (item) {
                    case 9: wr(1, 1, {"Line number       Direction (deg.)"}); break;
                    case 10: wr(1, 1, {"Line number          Tension (kN)"}); break;
                    case 11:
                        wr(1, 1, {"Line number          Horizontal distance ", "                     of line ends (m)"});
                        break;
                    case 12:
                        wr(1, 1, {"Z - coord. of anchor points are modified in", "MODIFY LINE CHARACTERISTIC DATA ",
                                  "Line number           X (m)      Y (m)"});
                        break;
                    default: wr(1, 1, {"Line number       Accumulated run length of winch (m)"}); break;
                }
                wr_rows(rows);
                if (cand.empty()) {
                    wr(1, 0, {item == 13 ? "Not possible to change run length of any winch"
                                         : "Not possible to change values to any line(s)"});
                    istat = pause();
                    break;
                }
                if (item == 9) {
                    wr(1, 0, {"Lines with fixed anchor points as input line data will NOT be", "included in this distribution"});
                    int ians = 0;
                    if ((istat = yesno("New angle for all lines and constant angular step ?", 0, ians)) < 0) break;
                    if (ians == 1) {
                        const float step = 360.0f / static_cast<float>(cand.size());
                        float a = step / 2.0f;
                        if ((istat = ask("Start angle ( deg )", -180.0f, 360.0f, a)) < 0) break;
                        for (const int il : all) {
                            if (std::find(cand.begin(), cand.end(), il) == cand.end()) continue;
                            a = std::fmod(a, 360.0f);
                            d.alfa(il) = a / raddeg;
                            d.iniflg(il) = 1;
                            d.lcflag(il) = 0;
                            a += step;
                        }
                        break;
                    }
                    const auto sel = choose(cand, static_cast<int>(cand.size()), 1);
                    if (!sel) break;
                    for (const int il : *sel) {
                        float a = within(d.alfa(il) * raddeg, -360.0f, 360.0f, 0.0f);
                        if ((istat = ask("Direction of line" + i3(il) + " ( deg )", -360.0f, 360.0f, a)) < 0) break;
                        d.alfa(il) = a / raddeg;
                        d.iniflg(il) = 1;
                        d.lcflag(il) = 0;
                    }
                } else if (item == 10) {
                    int ians = 0;
                    if ((istat = yesno("New and equal tension in all (possible) lines ?", 0, ians)) < 0) break;
                    if (ians == 1) {
                        const int first = all.front();
                        if (d.inilin(first) != 1) {
                            wr(1, 1, {"Not possible to modify tension in any lines !"});
                            break;
                        }
                        float t = d.tens(first) / KN;
                        if (!(t > 0.0f) || t > 1.0e6f) t = 1000.0f;
                        t = within(t, 0.0001f, 1.0e6f, 1000.0f);
                        if ((istat = ask("Give line tension (kN)", 0.0001f, 1.0e6f, t)) < 0) break;
                        for (const int il : all)
                            if (d.inilin(il) == 1) {
                                d.tens(il) = t * KN;
                                d.iniflg(il) = 1;
                            }
                        break;
                    }
                    const auto sel = choose(cand, static_cast<int>(cand.size()), 1);
                    if (!sel) break;
                    for (const int il : *sel) {
                        float t = within(d.tens(il) / KN, 0.0001f, 1.0e5f, 1000.0f);
                        if ((istat = ask("     Tension in line" + i3(il) + " ( kN )", 0.0001f, 1.0e5f, t)) < 0) break;
                        d.tens(il) = t * KN;
                        d.iniflg(il) = 1;
                    }
                } else if (item == 11) {
                    const auto sel = choose(cand, static_cast<int>(cand.size()), 1);
                    if (!sel) break;
                    for (const int il : *sel) {
                        float h = within(d.xhor(il), 0.0f, 1.0e5f, 100.0f);
                        if ((istat = ask("Horizontal distance " + i3(il) + " ( m )", 0.0f, 1.0e5f, h)) < 0) break;
                        d.xhor(il) = h;
                        d.iniflg(il) = 1;
                    }
                } else if (item == 12) {
                    const auto sel = choose(cand, static_cast<int>(cand.size()), 1);
                    if (!sel) break;
                    for (const int il : *sel) {
                        if (d.inilin(il) != 3) continue;
                        float x = within(d.x1ganc(il), -1.0e5f, 1.0e5f, 100.0f);
                        if ((istat = ask("X - coord. of anchor of line No. " + i3(il) + " (m)", -1.0e5f, 1.0e5f, x)) < 0)
                            break;
                        d.x1ganc(il) = x;
                        float y = within(d.x2ganc(il), -1.0e5f, 1.0e5f, 100.0f);
                        if ((istat = ask("Y - coord. of anchor of line No. " + i3(il) + " (m)", -1.0e5f, 1.0e5f, y)) < 0)
                            break;
                        d.x2ganc(il) = y;
                        d.iniflg(il) = 1;
                        d.lcflag(il) = 0;
                    }
                } else {
                    const auto sel = choose(cand, static_cast<int>(all.size()), 1);
                    if (!sel) break;
                    for (const int il : *sel) {
                        if (d.iwirun(il) != 1 || d.iniflg(il) != 0) continue;
                        float w = within(d.xwinch(il), -1.0e5f, 1.0e5f, 0.0f);
                        const int ist = ask("Accumulated run length of winch " + i3(il) + " (m)", -1.0e5f, 1.0e5f, w);
                        if (ist < 0) {
                            istat = ist;
                            break;
                        }
                        if (ist != 10) {
                            d.xwinch(il) = w;
                            d.iniflg(il) = 1;
                        }
                    }
                }
                break;
            }
            default:
                break;
        }
        if (istat < 0) break;
        istat = 0;
    }
    leave();
}

}  // namespace sysdef
