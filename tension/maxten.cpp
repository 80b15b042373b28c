// MAXTEN and TENAPP: the MAXIMUM and MINIMUM LINE TENSIONS items, from the
// choice of lines to the tables, the long-term items, the plots and the
// tensions along the lines.
#include "tension/maxten.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "computations/fmmoor.hpp"
#include "dialogue/ask.hpp"
#include "frame/dvkerr.hpp"
#include "frame/pgexit.hpp"
#include "files/ltssav.hpp"
#include "frame/prtcom.hpp"
#include "linestatics/line_definition.hpp"
#include "linestatics/reamil.hpp"
#include "platform/farray.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "model/moorsys.hpp"
#include "model/run.hpp"
#include "model/syssta.hpp"
#include "tension/dynten.hpp"
#include "tension/tenalg.hpp"

namespace tension {

namespace fio = plat::fio;
using model::MOORSYS;

namespace {

// Runs the line tension items from the questions to the output. MAXTEN clears the shared store,
// selects the lines, finds the static tensions, asks for motion and method, lets DYNTEN compute
// line by line, and then writes tables, long-term items, plots and the tensions along the lines. A
// Run carries the decisions between these steps, while the store holds the results per line in N,
// turned into kN on output. Most columns of the store go by line number, but the failure flags go
// by position in the selection. A step that returns false ends the run.
TensionStore g_store;
// The constant exists for the sake of its initialiser's call. It stands after the store, so that
// the store is there when its reference is handed over.
const bool g_store_kept = model::keep_for_run(g_store);

void report(int number, std::string_view text, int severity, int unit) {
    frame::DVKERR("MAXTEN", number, text, severity, unit);
}

// A safety factor as the tables print it: a factor too large for its
// columns shows its largest printable value instead of asterisks.
float printable(float sf) { return std::min(sf, 9999.99f); }

// The twelve per-segment rows of one run: (segment, position in the selection).
struct SegmentStore {
    // The numbers are rows of the TENSEG array that DYNTEN fills: 1 to 5 static and LF values, 11
    // to 15 the WF base and WF values, 21 the total and 22 the safety factor. The unused rows
    // between them take no space here.
    static constexpr std::array<int, 12> kRows{1, 2, 3, 4, 5, 11, 12, 13, 14, 15, 21, 22};
    std::array<plat::Array2<float>, 12> v;
    void allocate(int nseg, int nsel) {
        for (auto& a : v) a.allocate(std::max(nseg, 1), std::max(nsel, 1));
    }
    // Translates a TENSEG row into its place in V: row 14 is the ninth entry of kRows and so uses
    // v[8]. ROW must be one of the twelve listed, since a number not found would index past the
    // end. K is the segment and J the position in the selection, both from 1.
    float& at(int row, int k, int j) {
        const auto it = std::find(kRows.begin(), kRows.end(), row);
        return v[static_cast<std::size_t>(it - kRows.begin())](k, j);
    }
};

// What one run decided.
struct Run {
    std::string mode;           // "MAX" or "MIN"
    bool wf = false, lf = false;
    // Three characters, with a trailing blank for the quasi-static method; the comparisons in this
    // file count on that blank, while TENAPP trims it. A run with LF motion alone keeps this
    // default, because the method question is put for WF motion only.
    std::string method = "QS ";
    // Characteristics numbered 1 to ITRFIL take their transfer functions from file; 0 means that
    // none does.
    int itrfil = 0;
    bool segres = false;
    bool anchor = false;
    bool all_lines = false;
    // Line numbers in the order chosen. A position P elsewhere is the 1-based place in this list,
    // and LINES must keep the same order and length.
    std::vector<int> sel;
    /// The definitions of the selected lines, in the order of SEL, built
    /// once: the applicability, the dynamic tensions, the tables and the
    /// tensions along the lines take their characteristic, segments and
    /// buoys from here.
    std::vector<linestatics::LineDefinition> lines;
    // Largest segment count among the lines the method applies to, set by compute_lines. It sizes
    // SEG and bounds the loops that read it.
    int maxseg = 0;
    // Allocated only when results per segment are asked for, so SEGRES has to be tested before
    // reading it.
    SegmentStore seg;
};

bool mx(const Run& r) { return r.mode == "MAX"; }

// The definition of the line at position P (1-based) of the selection.
const linestatics::LineDefinition& line_at(const Run& r, int p) { return r.lines[static_cast<std::size_t>(p - 1)]; }

const char* mm(const Run& r, const char* a, const char* b) { return mx(r) ? a : b; }

void write_block_head(int u, const Run& r) {
    // MAXTEN leaves before the tables when both motion flags are off, so the last branch here and
    // below can take WF motion alone for granted.
    const char* title = nullptr;
    if (r.lf && r.wf) title = mm(r, "   * MAXIMUM LINE TENSIONS. LF AND WF MOTION *", "   * MINIMUM LINE TENSIONS. LF AND WF MOTION *");
    else if (r.lf) title = mm(r, "     * MAXIMUM LINE TENSIONS. LF MOTION *", "     * MINIMUM LINE TENSIONS. LF MOTION *");
    else title = mm(r, "     * MAXIMUM LINE TENSIONS. WF MOTION *", "     * MINIMUM LINE TENSIONS. WF MOTION *");
    fio::write(u, "(/,/,/,/,2X,A,/,2X,A,/)", title, std::string(48, '-'));
    if (!r.segres) {
        if (r.lf && !r.wf) {
            fio::write(u, "(A)", " Line  ------- Top tension (kN) --------  Safety  Segm.  ");
            fio::write(u, "(A)", mm(r, "  No.  Static   StD LF   Max LF  Max Tot  factor   No.",
                                   "  No.  Static   StD LF   Min LF  Min Tot  factor   No."));
        } else if (!r.lf) {
            fio::write(u, "(A)", " Line   ------- Top tension (kN) -------  Safety  Segm.  ");
            fio::write(u, "(A)", mm(r, "  No.  Static   StD WF   Max WF  Max Tot  factor   No.",
                                   "  No.  Static   StD WF   Min WF  Min Tot  factor   No."));
        } else {
            fio::write(u, "(A)", " Line  ----------------- Top tension (kN) -----------------------  Safety Segm.");
            fio::write(u, "(A)", mm(r, "  No.  Static  StD LF   Max LF  WF Base  StD WF   Max WF  Max Tot  factor  No.",
                                   "  No.  Static  StD LF   Min LF  WF Base  StD WF   Min WF  Min Tot  factor  No."));
        }
    } else {
        if (r.lf && !r.wf) {
            fio::write(u, "(A)", " Line Seg.  --------- Tensions (kN) --------- Safety");
            fio::write(u, "(A)", mm(r, "  No.  No. Static   StD_LF   Max_LF  Max_Tot  factor",
                                   "  No.  No. Static   StD_LF   Min_LF  Min_Tot  factor"));
        } else if (!r.lf) {
            fio::write(u, "(A)", " Line Seg.  -------- Tensions (kN) ---------- Safety");
            fio::write(u, "(A)", mm(r, "  No.  No. Static   StD_WF   Max_WF  Max_Tot  factor",
                                   "  No.  No. Static   StD WF   Min WF  Min_Tot  factor"));
        } else {
            fio::write(u, "(A)", " Line Seg.  ------------------- Tensions (kN) ------------------------ Safety");
            fio::write(u, "(A)", mm(r, "  No.  No. Static  StD LF   Max LF  WF Base   StD_WF   Max_WF  Max_Tot factor",
                                   "  No.  No. Static  StD LF   Min LF  WF Base   StD_WF   Min_WF  Min_Tot factor"));
        }
    }
}

// The message of a line that has no values, or an empty text.
std::string line_message(const Run& r, int pos, int il) {
    if (MOORSYS.intact(il) != 1) return "       **  BROKEN";
    if (g_store.failed[static_cast<std::size_t>(pos - 1)]) return "       **  Computation failed  **";
    // Tested last, so a broken or failed line shows that cause rather than a remark on the method.
    if (!TENAPP(line_at(r, pos), r.method, r.itrfil)) return "       ** Chosen method of calculation not applicable **";
    return {};
}

std::string marker(const Run& r, const linestatics::LineDefinition& line) {
    // A total of zero means that nothing was computed for the line, as the store is cleared for
    // each run. Both results are three characters wide to keep the columns in place.
    return line.ic <= r.itrfil && g_store.maxtot[static_cast<std::size_t>(line.il - 1)] != 0.0f ? "(F)" : "   ";
}

void write_rows(int u, Run& r) {
    const auto& S = g_store;
    for (int p = 1; p <= static_cast<int>(r.sel.size()); ++p) {
        const int il = r.sel[static_cast<std::size_t>(p - 1)];
        const std::size_t i = static_cast<std::size_t>(il - 1);
        // A line with a message gets no figures, so the values below are read only for intact
        // lines that did not fail and that the method applies to.
        const std::string msg = line_message(r, p, il);
        if (!msg.empty()) {
            if (r.segres) fio::write(u, "(A)", "");
            fio::write(u, "(I4,A)", il, msg);
            continue;
        }
        const std::string mk = marker(r, line_at(r, p));
        if (!r.segres) {
            if (r.lf && r.wf)
                fio::write(u, "(I4,F9.1,F8.1,F9.1,F9.1,F8.1,F9.1,F9.1,F7.2,I4,1X,A3)", il, S.stat[i] / 1000.0f,
                           S.sdlf[i] / 1000.0f, S.maxlf[i] / 1000.0f, S.wfbase[i] / 1000.0f, S.sdwf[i] / 1000.0f,
                           S.maxwf[i] / 1000.0f, S.maxtot[i] / 1000.0f, printable(S.sfac[i]), S.segno[i], mk);
            else
                fio::write(u, "(I4,4F9.1,F8.2,I4,A3)", il, S.stat[i] / 1000.0f,
                           (r.lf ? S.sdlf[i] : S.sdwf[i]) / 1000.0f, (r.lf ? S.maxlf[i] : S.maxwf[i]) / 1000.0f,
                           S.maxtot[i] / 1000.0f, printable(S.sfac[i]), S.segno[i], mk);
            continue;
        }
        fio::write(u, "(A)", "");
        const int nseg = line_at(r, p).nseg;
        // MAXSEG is the allocated extent of the segment store; the smaller of the two keeps the
        // loop within both the line and the store.
        for (int k = 1; k <= std::min(nseg, r.maxseg); ++k) {
            auto v = [&](int row) { return r.seg.at(row, k, p); };
            if (r.lf && r.wf)
                fio::write(u, "(I4,I4,F9.1,F8.1,F9.1,F9.1,F8.1,F9.1,F9.1,F7.2,1X,A3)", il, k, v(1) / 1000.0f,
                           v(2) / 1000.0f, v(4) / 1000.0f, v(11) / 1000.0f, v(12) / 1000.0f, v(14) / 1000.0f,
                           v(21) / 1000.0f, printable(v(22)), mk);
            else
                fio::write(u, "(I4,I4,4F9.1,F8.2,1X,A3)", il, k, v(1) / 1000.0f, (r.lf ? v(2) : v(12)) / 1000.0f,
                           (r.lf ? v(4) : v(14)) / 1000.0f, v(21) / 1000.0f, printable(v(22)), mk);
        }
    }
}

void write_anchor_table(int u, const Run& r) {
    const auto& S = g_store;
    const bool both = r.lf && r.wf;
    // There are no minimum titles because write_tables asks for the anchor load in maximum runs
    // only.
    const char* title = both ? "   * MAXIMUM ANCHOR LOAD (kN). LF AND WF MOTION *   "
                             : (r.lf ? "     * MAXIMUM ANCHOR LOAD (kN). LF MOTION *     "
                                     : "     * MAXIMUM ANCHOR LOAD (kN). WF MOTION *     ");
    fio::write(u, "(/,/,2X,A,/,2X,A,/)", title, std::string(both ? 55 : 52, '-'));
    fio::write(u, "(2X,A)", both ? "Line No.   Static   StD LF   Max LF  WF Base   StD WF   Max WF  Max Tot"
                                 : (r.lf ? "Line No.   Static   StD LF   Max LF  Max Tot   "
                                         : "Line No.   Static   StD WF   Max WF  Max Tot   "));
    for (int p = 1; p <= static_cast<int>(r.sel.size()); ++p) {
        const int il = r.sel[static_cast<std::size_t>(p - 1)];
        // Lines without values are dropped silently here; the main table above has already given
        // the reason.
        if (!line_message(r, p, il).empty()) continue;
        const std::size_t i = static_cast<std::size_t>(il - 1);
        if (both)
            fio::write(u, "(3X,I3,4X,7F9.1)", il, S.astat[i] / 1000.0f, S.asdlf[i] / 1000.0f, S.amaxlf[i] / 1000.0f,
                       S.awfbase[i] / 1000.0f, S.asdwf[i] / 1000.0f, S.amaxwf[i] / 1000.0f, S.amaxtot[i] / 1000.0f);
        else
            fio::write(u, "(3X,I3,4X,4F9.1)", il, S.astat[i] / 1000.0f, (r.lf ? S.asdlf[i] : S.asdwf[i]) / 1000.0f,
                       (r.lf ? S.amaxlf[i] : S.amaxwf[i]) / 1000.0f, S.amaxtot[i] / 1000.0f);
    }
    fio::write(u, "(A)", "");
}

void write_footnotes(int u, const Run& r) {
    const auto& ss = model::SYSSTA;
    fio::write(u, "(A)", "");
    if (r.wf) {
        const char* m = r.method == "SAM" ? "WF tensions calculated using simplified dynamic model"
                        : r.method == "FEM" ? "WF tensions calculated using element model"
                                            : "WF tensions calculated using quasistatic model";
        fio::write(u, "(2X,A)", m);
    }
    if (r.lf)
        fio::write(u, "(2X,A)", ss(model::SS_LF_RAYLEIGH) == 1 ? mm(r, "Max LF: Rayleigh based", "Min LF: Rayleigh based")
                                                                : mm(r, "Max LF: Non-Rayleigh based", "Min LF: Non-Rayleigh based"));
    // A quasi-static run is labelled Rayleigh based whatever the switch says, since the choice of
    // a non-Rayleigh peak method is not offered for it.
    if (r.wf)
        fio::write(u, "(2X,A)", ss(model::SS_WF_RAYLEIGH) == 1 || r.method == "QS "
                                    ? mm(r, "Max WF: Rayleigh based", "Min WF: Rayleigh based")
                                    : mm(r, "Max WF: Non-Rayleigh based", "Min WF: Non-Rayleigh based"));
    // ITRFIL stays 0 in a quasi-static run, so this note belongs to the dynamic methods.
    if (r.wf && r.itrfil > 0) {
        fio::write(u, "(2X,A)", "(F) = Dynamic tension is computed by interpolating");
        fio::write(u, "(2X,A)", "      motion-to-tension transfer functions read from file");
    }
    const int kind = ss(model::SS_MAXKIND);
    if (kind == 0) fio::write(u, "(2X,A)", "Maxima: Expected");
    else if (kind == 1) fio::write(u, "(2X,A)", "Maxima: Most probable");
    else fio::write(u, "(2X,A,F4.2,A)", "Maxima: ", ss.quantile, "-quantile");
}

std::string item(int il, std::string_view name) {
    return plat::pad(fio::format("(A,I3.3,1X,A)", "Line", il, plat::pad(name, 20)), 64);
}
std::string seg_item(int il, int k, std::string_view name) {
    return plat::pad(fio::format("(A,I3.3,A,I2.2,1X,A)", "Line", il, " Seg", k, plat::pad(name, 20)), 64);
}

// The tension item names of the motion type, in the order of the values.
std::vector<std::string> tension_names(const Run& r) {
    // The lists below hold 12 names for combined motion, 7 for LF and 8 for WF. tension_values
    // returns as many values in the same order, so a change to one function needs the same change
    // in the other; otherwise values are stored under the wrong name.
    const bool m = mx(r);
    const std::string last = r.segres ? "Safety fact" : (r.lf && r.wf ? " Min Sfact" : "Min Sfact");
    if (r.lf && r.wf)
        return {"Static Ten", "StDev  Ten LF", "Sign   Ten LF", m ? "Max Ten LF" : "Min   Ten LF", "Tz    Ten LF",
                "Base  Ten WF", "StDev Ten WF", "Sign  Ten WF", m ? "Max Ten WF" : "Min Ten WF", "Tz  Ten WF",
                m ? "Max Ten Tot" : "Min Ten Tot", last};
    if (r.lf)
        return {"Static Ten", "StDev  Ten LF", "Sign   Ten LF", m ? "Max Ten LF" : "Min Ten LF", "Tz  Ten LF",
                m ? "Max Ten Tot" : "Min Ten Tot", last};
    return {"Static Ten", "Base   Ten WF", "StDev  Ten WF", "Sign   Ten WF", m ? "Max Ten WF" : "Min Ten WF",
            "Tz  Ten WF", m ? "Max Ten Tot" : "Min Ten Tot", last};
}

// The values in the order of the names: from the top-tension store, or for
// segment K of the line at selection position P from the per-segment store.
std::vector<float> tension_values(Run& r, int il, int k, int p) {
    const std::size_t i = static_cast<std::size_t>(il - 1);
    const auto& S = g_store;
    // K = 0 asks for the top tension and leaves the segment store untouched, which matters because
    // that store is not allocated in a run without segment results.
    auto get = [&](int row, float top) { return k == 0 ? top : r.seg.at(row, k, p); };
    // Forces are divided by 1000, so 1250000 N becomes 1250 kN. The periods and the safety factor
    // are passed on unscaled.
    const float st = get(1, S.stat[i]) / 1000.0f, sdl = get(2, S.sdlf[i]) / 1000.0f, sgl = get(3, S.siglf[i]) / 1000.0f,
                mxl = get(4, S.maxlf[i]) / 1000.0f, tzl = get(5, S.tzlf[i]), wb = get(11, S.wfbase[i]) / 1000.0f,
                sdw = get(12, S.sdwf[i]) / 1000.0f, sgw = get(13, S.sigwf[i]) / 1000.0f,
                mxw = get(14, S.maxwf[i]) / 1000.0f, tzw = get(15, S.tzwf[i]), tot = get(21, S.maxtot[i]) / 1000.0f,
                sf = get(22, S.sfac[i]);
    if (r.lf && r.wf) return {st, sdl, sgl, mxl, tzl, wb, sdw, sgw, mxw, tzw, tot, sf};
    if (r.lf) return {st, sdl, sgl, mxl, tzl, tot, sf};
    return {st, wb, sdw, sgw, mxw, tzw, tot, sf};
}

void anchor_items(const Run& r, int il, std::vector<std::string>& names, std::vector<float>& values) {
    const std::size_t i = static_cast<std::size_t>(il - 1);
    const auto& S = g_store;
    if (r.lf && r.wf) {
        names = {"Static TenAnc", "StDev  TenAnc LF", "Max    TenAnc LF", "Base   TenAnc", "StDev  TenAnc WF",
                 "Max    TenAnc WF", "Max    TenAnc Tot"};
        values = {S.astat[i], S.asdlf[i], S.amaxlf[i], S.awfbase[i], S.asdwf[i], S.amaxwf[i], S.amaxtot[i]};
    } else if (r.lf) {
        names = {"Static TenAnc", "StDev  TenAnc LF", "Max    TenAnc LF", "Max    TenAnc"};
        values = {S.astat[i], S.asdlf[i], S.amaxlf[i], S.amaxtot[i]};
    } else {
        names = {"Static TenAnc", "StDev TenAnc", "Max TenAnc WF", "Max TenAnc"};
        values = {S.astat[i], S.asdwf[i], S.amaxwf[i], S.amaxtot[i]};
    }
    // Each entry of the anchor list is a force, so the whole list can be scaled at once; a period
    // or a factor added to it would need to be left out here.
    for (float& v : values) v /= 1000.0f;
}

// Offers one group of items; a full store is reported with NUMBER and TEXT.
void offer(const std::vector<float>& values, const std::vector<std::string>& texts, int number, const char* text,
           int iscr) {
    int st = 0;
    files::LTS_PICK(values, texts, st);
    if (st < 0) {
        report(number, text, 1, iscr);
        frame::batch_failure();  // the picks' answers would go to the next question
    }
}

void long_term_items(Run& r, int iscr) {
    dialogue::WRTEXT(1, 0, "Selection of lines for storage of tension results :");
    std::array<int, 100> lst{};
    int nst = 0, ist = 0;
    linestatics::REAMIL(100, static_cast<int>(r.sel.size()), r.sel, nst, lst, static_cast<int>(r.sel.size()), 1, iscr,
                        ist);
    // The ranking is offered only when all lines were chosen, because the highest of a partial
    // selection would not be the highest of the system.
    if (r.all_lines) {
        float hi = 0.0f, hi2 = 0.0f;
        int lhi = 0, lhi2 = 0;
        // All lines of the system are the selection, in the order of the system.
        for (const linestatics::LineDefinition& line : r.lines) {
            const int il = line.il;
            if (!TENAPP(line, r.method, r.itrfil)) continue;
            const float v = g_store.maxtot[static_cast<std::size_t>(il - 1)];
            // Keeps the two largest totals in one pass. With totals of 500, 800 and 600 the pair
            // goes from (500, 0) to (800, 500) and then to (800, 600). Starting from zero, the
            // test also passes over lines that were left at zero, such as broken ones.
            if (!(v > hi2)) continue;
            if (v > hi) {
                hi2 = hi, lhi2 = lhi;
                hi = v, lhi = il;
            } else {
                hi2 = v, lhi2 = il;
            }
        }
        if (lhi != 0) {
            const std::vector<std::string> t{plat::pad("Line with highest tension", 64), plat::pad("Highest tension (kN)", 64),
                                             plat::pad("Line with second highest tension", 64),
                                             plat::pad("Second highest tension", 64)};
            offer({static_cast<float>(lhi), hi / 1000.0f, static_cast<float>(lhi2), hi2 / 1000.0f}, t, 11,
                  "Max number of LTS numbers exceeded", iscr);
        }
    }
    const std::vector<std::string> names = tension_names(r);
    for (int n = 0; n < nst; ++n) {
        const int il = lst[static_cast<std::size_t>(n)];
        // The segment store and the definitions go by position, so the line number has to be
        // turned back into its place in the selection. This relies on the number being one of
        // those in SEL.
        const auto it = std::find(r.sel.begin(), r.sel.end(), il);
        const int p = static_cast<int>(it - r.sel.begin()) + 1;
        std::vector<std::string> texts;
        if (!r.segres) {
            for (const auto& nm : names) texts.push_back(item(il, nm));
            offer(tension_values(r, il, 0, p), texts, 12, "Number of values to be saved is exceeded", iscr);
        } else {
            const int nseg = std::min(line_at(r, p).nseg, r.maxseg);
            for (int k = 1; k <= nseg; ++k) {
                texts.clear();
                for (const auto& nm : names) texts.push_back(seg_item(il, k, nm));
                offer(tension_values(r, il, k, p), texts, 12, "Max number of LTS results exceeded", iscr);
            }
        }
        // The anchor values are offered for each chosen line, whether or not the anchor table was
        // asked for and whether or not the results go by segment.
        std::vector<std::string> an;
        std::vector<float> av;
        anchor_items(r, il, an, av);
        texts.clear();
        for (const auto& nm : an) texts.push_back(item(il, nm));
        offer(av, texts, 12, "Max number of LTS results exceeded", iscr);
    }
}

}  // namespace

// The reference is to the live store, so the next run of MAXTEN replaces what it shows; a caller
// that needs the values longer must copy them.
const TensionStore& tension_store() { return g_store; }

bool TENAPP(const linestatics::LineDefinition& LINE, std::string_view METHOD, int ITRFIL) {
    if (LINE.il < 1 || LINE.il > model::MXLIN) return false;
    const int ic = LINE.ic;
    if (ic < 1 || ic > model::MXCHA) return false;
    const std::string_view m = plat::trim(METHOD);
    // Type 1 is settled before the transfer functions are looked at, so a file does not open it to
    // the dynamic methods.
    if (LINE.linpty == 1) return m == "QS";
    // Functions from file make any method applicable, buoys included: with ITRFIL = 4 a line of
    // characteristic 3 is accepted here and the tests below are skipped.
    if (ITRFIL >= ic) return true;
    if (LINE.linpty != 2 && LINE.linpty != 3) return false;
    if (m != "SAM") return true;
    // The simplified dynamic model is refused as soon as one segment carries a buoy; the other
    // methods have already returned.
    return std::none_of(LINE.segments.begin(), LINE.segments.end(),
                        [](const linestatics::SegmentDefinition& s) { return s.ibuoy > 0; });
}

bool TENAPP(int LINENO, std::string_view METHOD, int ITRFIL) {
    // Builds the definition anew at each call. Code that already holds one, as the steps of MAXTEN
    // do, should use the overload above.
    return TENAPP(linestatics::line_definition(LINENO), METHOD, ITRFIL);
}

namespace {

// The request of one MAXTEN run, as the steps below share it.
struct Request {
    // UNITS and POSVES are views of the arguments of MAXTEN, so a Request must not outlive that
    // call.
    std::span<const int> units;
    std::span<const float, 6> posves;
    bool dof6 = false;
    float dur = 0.0f;
    int iscr = 6, irep = 20;
};

// The lines of the run: all lines, or those the user names; numbers outside
// the line table are dropped.  False when MAXTEN ends (IERR says why).
bool select_lines(Run& r, const Request& q, int& IERR) {
    // The count is limited to the line table before it serves as the length of a copy.
    const int nlin = std::clamp(model::MOORING_PTRS.nlin, 0, model::MXLIN);
    std::vector<int> lines(MOORSYS.iline.all().begin(), MOORSYS.iline.all().begin() + nlin);
    int isel = 1;
    if ((IERR = dialogue::menu("SELECTION OF LINES FOR TENSION RESPONSE", {"ALL LINES", "SPECIFY LINES"},
                               dialogue::MENU_PLAIN, isel)) < 0)
        return false;
    if (isel == 1) {
        r.all_lines = true;
        r.sel = lines;
    } else {
        std::array<int, 100> lsel{};
        int nsel = 0, ist = 0;
        linestatics::REAMIL(100, nlin, lines, nsel, lsel, std::max(nlin, 1), 1, q.iscr, ist);
        // Only a batch run stops on a failed reading. In a dialogue the run goes on with the lines
        // that were read, and an empty list is caught below.
        if (ist < 0 && dialogue::batch()) {
            IERR = ist;
            return false;
        }
        r.sel.assign(lsel.begin(), lsel.begin() + nsel);
    }
    // Line numbers become indices IL - 1 into the store, so a number outside 1 to MXLIN has to go
    // before anything uses the selection.
    r.sel.erase(std::remove_if(r.sel.begin(), r.sel.end(), [](int il) { return il < 1 || il > model::MXLIN; }),
                r.sel.end());
    if (r.sel.empty()) {
        report(1, "Less than 1 line specified for maximum tension calculation", 1, q.iscr);
        IERR = -1;
        (void)dialogue::pause();
        return false;
    }
    // Built after the filtering, so that LINES and SEL match position by position.
    for (const int il : r.sel) r.lines.push_back(linestatics::line_definition(il));
    return true;
}

// The static tensions of all lines at the vessel position.
void static_tensions(const Request& q) {
    std::array<float, 6> f{};
    const auto& p = q.posves;
    // Without six degrees of freedom the position shrinks to components 1, 2 and 6, and the force
    // span passed along is cut to the same length.
    std::vector<float> pos = q.dof6 ? std::vector<float>(p.begin(), p.end()) : std::vector<float>{p[0], p[1], p[5]};
    int ist = 0;
    // Fills the static column of the store directly, so it has to run after the store is cleared.
    // store_line later replaces the value of each computed line by the one from DYNTEN; skipped
    // lines keep this one.
    computations::FMMOOR(pos, std::span<float>(f.data(), pos.size()), frame::UnitList{q.units}.message(), ist,
                         g_store.stat);
}

// The Rayleigh switches of the LF offset and the WF tension peaks.
bool calculation_options(int& IERR) {
    dialogue::wr(0, 0,
                 {"Calculation of maximum LF offset can be based on the assumption that",
                  "the offset peaks be Rayleigh-distributed or non-Rayleigh distributed.", "",
                  "For the calculation of maximum WF tension a non-Rayleigh method is",
                  "available if the Simplified Dynamic Model is used. Otherwise,",
                  "Rayleigh-based extremes are calculated."});
    auto& ss = model::SYSSTA;
    int ans = ss(model::SS_LF_RAYLEIGH);
    if ((IERR = dialogue::yesno("Assume Rayleigh-distributed LF offset peaks ?", ans, ans)) < 0) return false;
    // Each answer is kept as soon as it is given, so the LF choice stands even if the next
    // question is broken off. The current setting serves as the default.
    ss(model::SS_LF_RAYLEIGH) = ans;
    ans = ss(model::SS_WF_RAYLEIGH);
    if ((IERR = dialogue::yesno("Assume Rayleigh-distributed WF tension peaks?", ans, ans)) < 0) return false;
    ss(model::SS_WF_RAYLEIGH) = ans;
    return true;
}

// The motion type (1 WF, 2 LF, 3 both), with the calculation options
// offered until a type is chosen.
bool ask_motion_type(Run& r, int& motion, int& IERR) {
    for (;;) {
        int isel = 1;
        if ((IERR = dialogue::menu("MOTION TYPE TO COMPUTE TENSION FOR",
                                   {"WF MOTION", "LF MOTION", "WF + LF MOTION", "CALCULATION OPTIONS"},
                                   dialogue::MENU_RETURN, isel)) < 0)
            return false;
        // Choosing to return ends the run without an error code of its own, unlike a negative IERR
        // from the menu.
        if (isel == 0) return false;
        if (isel != 4) {
            motion = isel;
            break;
        }
        if (!calculation_options(IERR)) return false;
    }
    // Choice 1 sets WF alone, 2 sets LF alone and 3 sets both, so at least one flag is on when the
    // computation starts.
    r.wf = motion != 2;
    r.lf = motion != 1;
    return true;
}

// The method of the WF tension and the options: the transfer-function
// printout, the results per segment, the line transfer functions from file.
bool ask_method(Run& r, int& iprint, const Request& q, int& IERR) {
    if (r.wf) {
        int isel = 1;
        if ((IERR = dialogue::menu("METHOD OF TENSION CALCULATION",
                                   {"QUASI-STATIC", "SIMPLIFIED DYNAMIC MODEL", "ELEMENT METHOD"}, dialogue::MENU_PLAIN,
                                   isel)) < 0)
            return false;
        r.method = isel == 1 ? "QS " : isel == 2 ? "SAM" : "FEM";
    }
    const bool dynamic = r.method != "QS ";
    iprint = 0;
    if (dynamic && (IERR = dialogue::yesno("Write mooring tension transfer function to report file?", 0, iprint)) < 0)
        return false;
    int segans = 0;
    if ((IERR = dialogue::yesno("Calculate results for each segment?", 0, segans)) < 0) return false;
    r.segres = segans == 1;
    r.itrfil = 0;
    // Files of transfer functions concern the dynamic methods only, and the question comes up only
    // when the system's switch is on.
    if (dynamic && model::SYSSTA(model::SS_LTF) == 1) {
        if ((IERR = ASKTRF(100, r.itrfil)) < 0) {
            report(6, "The question on transfer functions read from file failed", 1, q.iscr);
            (void)dialogue::pause();
            return false;
        }
    }
    // Only negative codes end the run above. Resetting to 0 lets compute_lines mark a failure by
    // changing IERR.
    IERR = 0;
    return true;
}

// The results of line IL (at selection position P) into the store.
void store_line(Run& r, int il, int p, int nseg, std::span<const float> tenfl, std::span<const float> tenan,
                const plat::Array2<float>& tenseg) {
    auto& S = g_store;
    const std::size_t i = static_cast<std::size_t>(il - 1);
    const TensionList t{tenfl}, a{tenan};
    S.stat[i] = t.stat(), S.sdlf[i] = t.lf_sd(), S.siglf[i] = t.lf_sig(), S.maxlf[i] = t.lf_ext();
    S.tzlf[i] = t.lf_tz();
    S.wfbase[i] = t.wf_base(), S.sdwf[i] = t.wf_sd(), S.sigwf[i] = t.wf_sig(), S.maxwf[i] = t.wf_ext();
    S.tzwf[i] = t.wf_tz(), S.maxtot[i] = t.total(), S.sfac[i] = t.safety();
    S.segno[i] = t.safety_segment();
    S.astat[i] = a.stat(), S.asdlf[i] = a.lf_sd(), S.amaxlf[i] = a.lf_ext(), S.awfbase[i] = a.wf_base();
    S.asdwf[i] = a.wf_sd(), S.amaxwf[i] = a.wf_ext(), S.amaxtot[i] = a.total();
    // TENSEG is overwritten for each line, so its twelve used rows are copied out here, into the
    // column of selection position P.
    if (r.segres)
        for (int k = 1; k <= std::min(nseg, r.maxseg); ++k)
            for (int row : SegmentStore::kRows) r.seg.at(row, k, p) = tenseg(row, k);
}

// The dynamic tension of every selected intact line the method applies to;
// a line that fails is marked and the others still computed.
void compute_lines(Run& r, int iprint, const Request& q, int& IERR) {
    auto& S = g_store;
    fio::write(q.iscr, "(A)", "");
    // A pass of its own, because the segment store must have its final size before the first line
    // is stored.
    for (const linestatics::LineDefinition& line : r.lines)
        if (TENAPP(line, r.method, r.itrfil)) r.maxseg = std::max(r.maxseg, line.nseg);
    const int nsel = static_cast<int>(r.sel.size());
    if (r.segres) r.seg.allocate(r.maxseg, nsel);
    // True for the first computed line. DYNTEN returns the flag and its value is handed on to the
    // next line, so the lines have to be computed one after the other.
    bool newlf = true;
    for (int p = 1; p <= nsel; ++p) {
        const linestatics::LineDefinition& line = line_at(r, p);
        const int il = line.il, ic = line.ic;
        if (ic < 1 || ic > model::MXCHA) continue;
        const int nseg = std::max(line.nseg, 0);
        plat::Array2<float> tenseg(25, std::max(nseg, 1));
        fio::write(q.iscr, "(A,I3)", "WAIT --- DORVAK is computing dynamic tension for Line", il);
        // A skipped line keeps its cleared columns and its static tension; line_message later
        // supplies the text for the table.
        if (MOORSYS.intact(il) == 0 || !TENAPP(line, r.method, r.itrfil)) continue;
        std::array<float, 25> tenfl{}, tenan{};
        const std::size_t i = static_cast<std::size_t>(il - 1);
        // The run's ITRFIL is a limit, but the call takes a yes or no for this line: with a limit
        // of 3, characteristic 2 gives 1 and characteristic 5 gives 0.
        DynamicTensionCall c{.lineno = il, .line = &line, .mode = r.mode, .units = q.units, .itrfil = ic <= r.itrfil ? 1 : 0,
                             .iprint = iprint, .wfmot = r.wf, .lfmot = r.lf, .method = r.method, .posves = {},
                             .dof6 = q.dof6, .newlf = newlf, .segres = r.segres, .dur = q.dur, .nocomb = false,
                             .extmot = S.extmot[i], .dirrel = S.dirrel[i], .vang = S.vang[i]};
        std::copy(q.posves.begin(), q.posves.end(), c.posves.begin());
        DYNTEN(c, tenfl, tenan, tenseg);
        // DYNTEN can switch the LF motion off. Taking the flag back into the run makes the
        // following lines, the table headings and the item names agree with what was computed, and
        // lets MAXTEN notice when no motion is left.
        r.lf = c.lfmot, newlf = c.newlf;
        // These three values go into the call from the store and come back to it, so they stay
        // available per line after the run.
        S.extmot[i] = c.extmot, S.dirrel[i] = c.dirrel, S.vang[i] = c.vang;
        if (c.ierr < 0) {
            report(4, "Calculation of dynamic line tension failed", 3, q.iscr);
            IERR = -1;
            (void)dialogue::pause();
            S.failed[static_cast<std::size_t>(p - 1)] = true;
            // A batch run ends here, right after the failure's own messages:
            // the questions after the table would take answers written for
            // results that were not computed, and the cause would end up far
            // above the run's last lines.  Interactively the other lines are
            // still computed and the table shows which failed.
            frame::batch_failure();
        }
        store_line(r, il, p, nseg, tenfl, tenan, tenseg);
    }
}

// The tables on the screen, then on request in the report file; the anchor
// table when asked for with the maximum tensions.
bool write_tables(Run& r, const Request& q, int& IERR) {
    // Suppressed tables count as success: the long-term items, the plots and the tensions along
    // the lines still follow.
    if (dialogue::ASKW.iresu <= 0) return true;
    for (int pass = 1; pass <= 2; ++pass) {
        const int u = pass == 1 ? q.iscr : q.irep;
        write_block_head(u, r);
        write_rows(u, r);
        // Asked once, on the screen pass. The answer is kept in the run, so the report file gets
        // the same tables as the screen.
        if (pass == 1 && mx(r)) {
            int ans = 0;
            if ((IERR = dialogue::yesno("Show load on anchor ?", 0, ans)) < 0) return false;
            r.anchor = ans == 1;
        }
        if (r.anchor) write_anchor_table(u, r);
        write_footnotes(u, r);
        if (pass == 2) break;
        int ans = 0;
        if ((IERR = dialogue::yesno("Results to file ?", 0, ans)) < 0) return false;
        if (ans != 1) break;
    }
    return true;
}

// The column plots on the screen and to file.
bool plots(const Run& r, int motion, const Request& q, int& IERR) {
    const auto& S = g_store;
    const int nsel = static_cast<int>(r.sel.size());
    const int idyn = r.method != "QS " ? 1 : 0;
    int ans = 0;
    if ((IERR = dialogue::yesno("Plot on screen ?", 0, ans)) < 0) return false;
    if (ans == 1) TENCOL(q.units, r.sel, nsel, S.stat, S.maxtot, idyn, motion, true);
    if ((IERR = dialogue::yesno("Plot to file ?", 0, ans)) < 0) return false;
    if (ans == 1) TENCOL(q.units, r.sel, nsel, S.stat, S.maxtot, idyn, motion, false);
    return true;
}

// The tensions along the lines, when the file level asks for them.
void tensions_along_lines(const Run& r, const Request& q, int& IERR) {
    // Returning here leaves IERR as MAXTEN set it.
    if (dialogue::ASKW.ifile < 3) return;
    // Refreshes the shared buoy count just before TENALG is called.
    model::MOORING_PTRS.nbuoy = model::MOORDIM.nbuoy();
    int ierr = 0;
    TENALG(q.units, r.method != "QS " ? 1 : 0, r.lines, g_store.maxtot, g_store.stat, r.mode, q.posves[2], ierr);
    if (ierr != 0) {
        report(5, "Calculation of tension along line failed", 3, q.iscr);
        IERR = -1;
    }
}

}  // namespace

void MAXTEN(std::span<const int> IOPT, std::string_view CMODE, std::span<const float, 6> POSVES, bool DOF6, float DUR,
            int& IERR) {
    const frame::UnitList ul{IOPT};
    const Request q{.units = IOPT, .posves = POSVES, .dof6 = DOF6, .dur = DUR, .iscr = ul.screen(),
                    .irep = ul.report()};
    Run r;
    // The mode is cut to three characters, and mx compares it with "MAX" exactly; any other text
    // is treated as a minimum run.
    r.mode = std::string(CMODE.substr(0, std::min<std::size_t>(3, CMODE.size())));
    auto& S = g_store;
    // Every column is cleared for the run: a line not computed this time
    // must not show the values of an earlier run.
    S = TensionStore{};
    if (!select_lines(r, q, IERR)) return;
    static_tensions(q);
    int motion = 1, iprint = 0;
    if (!ask_motion_type(r, motion, IERR)) return;
    if (!ask_method(r, iprint, q, IERR)) return;

    // Without the motion data no line can be computed: say so once.
    if (const std::string why = missing_motion_data(r.wf); !why.empty()) {
        report(8, why, 1, q.iscr);
        IERR = -1;
        (void)dialogue::pause();
        return;
    }
    compute_lines(r, iprint, q, IERR);
    // Reached with both flags off only if LF motion was the sole choice and DYNTEN turned it off.
    // When WF motion was chosen as well, the run carries on with WF results alone.
    if (!r.lf && !r.wf) {
        // LF motion alone and no wave-drift coefficients: nothing was computed.
        report(7, "No wave-drift coefficients: the LF motion cannot be computed", 1, q.iscr);
        IERR = -1;
        (void)dialogue::pause();
        return;
    }
    if (!write_tables(r, q, IERR)) return;
    if (files::LTS_FLAG()) long_term_items(r, q.iscr);
    if (!plots(r, motion, q, IERR)) return;
    // The questions asked since the computation have overwritten IERR, so it is set again from the
    // failure flags: one failed line is enough for -1.
    IERR = std::any_of(S.failed.begin(), S.failed.end(), [](bool f) { return f; }) ? -1 : 0;
    // Runs last because it can only turn IERR into -1; a success here does not hide a line that
    // failed earlier.
    tensions_along_lines(r, q, IERR);
}

}  // namespace tension
