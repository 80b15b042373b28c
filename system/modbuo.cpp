// MODBUO, the BUOY DATA item of SYSTEM.MODIFY: creating, copying, deleting and
// editing buoys, with IBCHCK marking the characteristics that use a buoy.
#include "system/modbuo.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "dialogue/exitcodes.hpp"
#include "frame/pgexit.hpp"
#include "frame/dvkerr.hpp"
#include "frame/prtcom.hpp"
#include "platform/fio.hpp"
#include "system/modsys_util.hpp"
#include "system/selcha.hpp"

namespace sysdef {

using namespace dialogue;

// Runs the buoy menu on tables owned by the caller and flags the characteristics whose results
// depend on an edited buoy. MODBUO limits the buoy count to what the tables hold, then loops over
// the menu and hands each choice to one BuoyEditor, which writes through references, so a changed
// count is seen at the next turn of the loop. The editor's items end in IBCHCK for each buoy they
// touched; it scans the segments of every computed characteristic and sets its flag without ever
// clearing one. A negative status travels up from the questions and ends the dialogue, while
// changes already made stay in the tables.
void IBCHCK(int ibuoy, int ncha, std::span<const int> linpty, std::span<const int> nseg, std::span<const int> iseg1,
            std::span<int> icompu, int ni, const plat::Array2<int>& segint, int nsegus) {
    if (ncha < 1 || nsegus < 1 || ni < 3) return;
    // The shortest span bounds the loop, so a count larger than one of the tables cannot index
    // past its end.
    const int nc = std::min({ncha, static_cast<int>(linpty.size()), static_cast<int>(nseg.size()),
                             static_cast<int>(iseg1.size()), static_cast<int>(icompu.size())});
    const int ns = std::min(nsegus, static_cast<int>(segint.extent(2)));
    for (int ic = 1; ic <= nc; ++ic) {
        // Spans count from 0, while characteristics, segments and the Array2 indices count from 1.
        const auto k = static_cast<std::size_t>(ic - 1);
        if (linpty[k] != 2 && linpty[k] != 3) continue;
        // Segments of a characteristic are consecutive: iseg1 = 4 and nseg = 3 give 4, 5 and 6.
        // With nseg = 0 the upper bound falls below the lower one and nothing is scanned.
        for (int s = std::max(iseg1[k], 1); s <= std::min(iseg1[k] + nseg[k] - 1, ns); ++s)
            if (segint(3, s) == ibuoy) {
                // One matching segment is enough, so the scan of this characteristic stops here.
                icompu[k] = 1;
                break;
            }
    }
}

namespace {

/// The buoy tables handed to MODBUO and the questions asked about them.
/// Each menu item is one member function returning the status of the last
/// question (negative: the dialogue stopped).
class BuoyEditor {
public:
    // The tables and the buoy count are held by reference or span, so the caller's objects must
    // outlive the editor. The selection list gets at least one element even when the limit is 0.
    BuoyEditor(int mxbuoy, int& nbuoy, plat::Array2<int>& buoint, plat::Array2<float>& buorea, int ncha,
               std::span<const int> linpty, std::span<const int> nseg, std::span<const int> iseg1,
               std::span<int> icompu, const plat::Array2<int>& segint, int nsegus, int iunit)
        : mxbuoy_(mxbuoy), nbuoy_(nbuoy), buoint_(buoint), buorea_(buorea), ncha_(ncha), linpty_(linpty),
          nseg_(nseg), iseg1_(iseg1), icompu_(icompu), segint_(segint), nsegus_(nsegus), iunit_(iunit),
          sel_(static_cast<std::size_t>(std::max(mxbuoy, 1)), 0) {}

    [[nodiscard]] int copy_item();
    [[nodiscard]] int delete_item();
    [[nodiscard]] int edit_item(int isel);

private:
    // Tests against both the count and the limit, since a buoy number picked in a selection is
    // used directly as a column index.
    bool valid(int ib) const { return ib >= 1 && ib <= std::min(nbuoy_, mxbuoy_); }
    void check(int ib) { IBCHCK(ib, ncha_, linpty_, nseg_, iseg1_, icompu_, 5, segint_, nsegus_); }
    int& nfz(int ib) { return buoint_(1, ib); }
    // The 17 reals of a buoy are packed by its point count n: positions in 1..n, forces in
    // n+1..2n, then five coefficients in 2n+1..2n+5. Changing n therefore moves everything after
    // the positions; with 6 points the last coefficient is item 17.
    float& item(int k, int ib) { return buorea_(k, ib); }
    [[nodiscard]] int set_default_buoy();
    [[nodiscard]] int vertical_force(int ib);
    [[nodiscard]] int drag_coefficients(int ib);

    int mxbuoy_;
    // A reference to the caller's count: copying and deleting change it directly, and MODBUO tests
    // it again before each menu.
    int& nbuoy_;
    plat::Array2<int>& buoint_;
    plat::Array2<float>& buorea_;
    int ncha_;
    std::span<const int> linpty_, nseg_, iseg1_;
    std::span<int> icompu_;
    const plat::Array2<int>& segint_;
    int nsegus_;
    int iunit_;
    // Shared by all selections and overwritten by each one; a list needed after the next selection
    // must be copied first.
    std::vector<int> sel_;
};

// Buoy 1 given default data when none exists, and echoed.
int BuoyEditor::set_default_buoy() {
    wr(2, 0, {"*** WARNING ***, No BUOY DATA specified. The following",
              "default data is set (which may be modified after words)"});
    // Clearing all 17 items also zeroes the five coefficients, which for a single point lie in
    // items 3 to 7.
    for (int k = 1; k <= 17; ++k) item(k, 1) = 0.0f;
    nfz(1) = 1;
    buoint_(2, 1) = 1;
    item(1, 1) = 0.0f;
    // With one point the force follows the single position, hence item 2; 1.0e4 N is the 10.0 kN
    // echoed below.
    item(2, 1) = 1.0e4f;
    wr(2, 0, {"Buoy No.                                = " + i3(1), "Number of points in the force-vertical",
              "position table                          = 1", "Vertical position in the force-vertical",
              "position table (dummy)                  = 0.0    (m)",
              "Vertical force                          = 10.0   (kN)",
              "Horizontal drag force coefficient       = 0.0    (kN/(m/s)2)",
              "Vertical drag force coefficient  = 0.0    (kN/(m/s)2)", "Buoy mass = 0.0 (tonnes)",
              "Horizontal added mass coefficient  = 0.0    (non-dim.)",
              "Vertical added mass coefficient  = 0.0    (non-dim.)"});
    return pause();
}

// COPY DATA TO (NEW OR OLD) BUOYS.
int BuoyEditor::copy_item() {
    wr(2, 0, {"MODIFY BUOY DATA - COPY DATA TO (NEW OR OLD) BUOYS"});
    wr(0, 0, {"SELECT ONE OR MORE buoys to copy TO"});
    int nsel = 0, ist = 0;
    REAMIB(mxbuoy_, std::clamp(nbuoy_, 0, mxbuoy_), std::max(mxbuoy_, 1), 0, nsel, sel_, iunit_, ist);
    // A negative status ends the item only in a batch run; otherwise the number of buoys selected
    // decides.
    if (ist < 0 && batch()) return ist;
    if (nsel < 1) return 0;
    // Copied because the choice of the source buoy below reuses sel_.
    const std::vector<int> targets(sel_.begin(), sel_.begin() + nsel);
    int src = 0;
    if (nbuoy_ > 0) {
        wr(0, 0, {"SELECT ONE buoy to copy FROM"});
        int n1 = 0;
        REAMIB(mxbuoy_, nbuoy_, 1, 1, n1, sel_, iunit_, ist);
        if (ist < 0 && batch()) return ist;
        if (n1 < 1 || !valid(sel_[0])) return 0;
        src = sel_[0];
    } else {
        // No buoy exists to copy from, so buoy 1 is filled with defaults and serves as source. It
        // is not counted until the loop below meets 1 among the targets.
        src = 1;
        if ((ist = set_default_buoy()) < 0) return ist;
    }
    for (const int t : targets) {
        // Buoy numbers must stay without gaps, so a new target is accepted only directly after the
        // last buoy. With 2 buoys, targets 3 then 4 are both created, but 4 then 3 creates only 3,
        // because 4 is tested while the count is still 2.
        if (t < 1 || t > mxbuoy_ || t > nbuoy_ + 1) continue;
        if (t == nbuoy_ + 1) ++nbuoy_;
        if (t != src) {
            for (int k = 1; k <= 2; ++k) buoint_(k, t) = buoint_(k, src);
            for (int k = 1; k <= 17; ++k) item(k, t) = item(k, src);
        }
        // Marked even when target and source are the same buoy, as happens when default buoy 1 is
        // created: a segment may already carry that number.
        check(t);
    }
    return 0;
}

// DELETE DATA FOR BUOYS: the last buoys go.
int BuoyEditor::delete_item() {
    wr(2, 0, {"MODIFY BUOY DATA - DELETE BUOY DATA"});
    std::vector<std::string> l = {"There exist " + i3(nbuoy_) + " buoys"};
    if (nbuoy_ < 1) {
        l.emplace_back("No buoys to be deleted");
        wr(0, 0, l);
        dialogue::refuse_answer("MODIFY BUOY DATA");
        return pause();
    }
    l.emplace_back("Note: Only the last buoys can be deleted, ie. specifying");
    l.emplace_back("NDEL buoys, the NDEL last buoys will be deleted");
    wr(0, 0, l);
    int ndel = 0;
    int ist = 0;
    if ((ist = ask("How many buoy numbers are to be deleted ?", 0.0f, static_cast<float>(nbuoy_), ndel)) < 0)
        return ist;
    // A count beyond the buoys (the range check off) is not taken as asked.
    if (ndel < 0 || ndel > nbuoy_) dialogue::refuse_answer("How many buoy numbers are to be deleted ?");
    ndel = std::clamp(ndel, 0, nbuoy_);
    if (ndel == 0) return 0;
    int ians = 0;
    if ((ist = yesno("Are you sure ?", 0, ians)) < 0) return ist;
    if (ians != 1) return 0;
    const int old = nbuoy_;
    nbuoy_ -= ndel;
    // The count is already lowered, but IBCHCK does not look at it, so segments that carry a
    // removed number are still found. Deleting 2 of 5 buoys checks numbers 4 and 5.
    for (int ib = nbuoy_ + 1; ib <= old; ++ib) check(ib);
    wr(0, 0, {"There exist NOW " + i3(nbuoy_) + " buoys"});
    return pause();
}

// VERTICAL FORCE VERSUS POSITION of buoy IB.
int BuoyEditor::vertical_force(int ib) {
    int ist = 0;
    wr(0, 0, {"Input to buoy number " + i3(ib)});
    const int old = nfz(ib);
    int n = within(old, 1, model::MXNFZ, 1);
    if ((ist = ask("Number of points in the force-vertical position table", 1.0f, 6.0f, n)) < 0) return ist;
    if (n < 1 || n > model::MXNFZ) dialogue::refuse_answer("Number of points in the force-vertical position table");
    n = std::clamp(n, 1, model::MXNFZ);
    // The table laid out anew for N points: positions, forces and
    // the five coefficients after them, each kept where it exists.
    std::array<float, 17> now{};
    // A full copy is taken first because the old and new layouts overlap in the same 17 items.
    for (int j = 1; j <= 17; ++j) now[static_cast<std::size_t>(j - 1)] = item(j, ib);
    // Only a valid old count tells where forces and coefficients lie; otherwise the items are left
    // where they are.
    if (old >= 1 && old <= model::MXNFZ) {
        std::array<float, 17> lay{};
        for (int p = 1; p <= n; ++p) {
            const bool kept = p <= old;
            // An added point starts 1 m above the one before it, with zero force. Going from 2 to
            // 3 points turns z1 z2 f1 f2 c1..c5 into z1 z2 z2+1 f1 f2 0 c1..c5.
            lay[static_cast<std::size_t>(p - 1)] =
                kept ? now[static_cast<std::size_t>(p - 1)]
                     : (p > 1 ? lay[static_cast<std::size_t>(p - 2)] + 1.0f : 0.0f);
            lay[static_cast<std::size_t>(n + p - 1)] = kept ? now[static_cast<std::size_t>(old + p - 1)] : 0.0f;
        }
        // The coefficients move with the point count: from 2 to 3 points they shift from items
        // 5..9 to items 7..11.
        for (int c = 1; c <= 5; ++c)
            lay[static_cast<std::size_t>(2 * n + c - 1)] = now[static_cast<std::size_t>(2 * old + c - 1)];
        for (int j = 1; j <= 17; ++j) item(j, ib) = lay[static_cast<std::size_t>(j - 1)];
    }
    // Stored together with the new layout and before the questions, so count and items agree even
    // if the dialogue stops among the points.
    nfz(ib) = n;
    float lo = -1.0e6f;
    for (int p = 1; p <= n; ++p) {
        if (n == 1) {
            // The position of a single point is a dummy, so it is set to zero and only the force
            // is asked.
            item(1, ib) = 0.0f;
        } else {
            float z = within(item(p, ib), lo, 1.0e6f, lo + 1.0f);
            if ((ist = ask("Vertical position for point no " + i3(p) + "(m)", lo, 1.0e6f, z)) < 0) break;
            item(p, ib) = z;
            // Raises the lower limit of the next question just above this position, to keep the
            // table ascending: after -5.0 the next range starts at about -4.9999.
            lo = z + 0.0001f;
        }
        float f = within(item(n + p, ib) / KN, -1.0e6f, 1.0e6f, 0.0f);
        if ((ist = ask("Vertical force for point no " + i3(p) + " (kN)", -1.0e6f, 1.0e6f, f)) < 0) break;
        item(n + p, ib) = f * KN;
    }
    // Reached after a break too, since the layout and the points answered before it have already
    // changed the buoy.
    check(ib);
    return ist;
}

// DRAG FORCE COEFFICIENTS (and mass and added mass) of buoy IB.
int BuoyEditor::drag_coefficients(int ib) {
    int ist = 0;
    const int n = nfz(ib);
    // The coefficients are located from the point count, so a bad count would give item numbers
    // that belong to other data or lie outside the column.
    if (n < 1 || n > model::MXNFZ) {
        wr(0, 0, {"Number of points in the force table of buoy no. " + i3(ib) + " out of range"});
        frame::batch_failure();  // its coefficients' answers would go to the menu
        return 0;
    }
    struct Q {
        const char* prompt;
        const char* unit;
        float lo;
        float scale;
    };
    // The order must match the storage order of the five coefficients. KN also serves the mass,
    // because tonnes to kg is the same factor as kN to N.
    const Q qs[5] = {{"Horizontal drag force coeff. for buoy no. ", " (kN/(m/s)2)", -1.0e6f, KN},
                     {"Vertical drag force coeff. for buoy no. ", " (kN/(m/s)2)", -1.0e6f, KN},
                     {"Mass of buoy No. ", " (tonnes)", 0.0f, KN},
                     {"Horizontal added-mass coefficient of buoy No.", " (non-dim)", -1.0e6f, 1.0f},
                     {"Vertical added mass coefficient of buoy No. ", " (non-dim)", -1.0e6f, 1.0f}};
    for (int c = 1; c <= 5; ++c) {
        const Q& q = qs[c - 1];
        float& slot = item(2 * n + c, ib);
        float v = within(slot / q.scale, q.lo, 1.0e6f, 0.0f);
        if ((ist = ask(std::string(q.prompt) + i3(ib) + q.unit, q.lo, 1.0e6f, v)) < 0) break;
        // Written only after an accepted answer; a question that fails leaves this coefficient as
        // it was.
        slot = v * q.scale;
    }
    check(ib);
    return ist;
}

// Items 3 and 4: the buoys chosen, each edited in turn.
int BuoyEditor::edit_item(int isel) {
    wr(2, 0, {isel == 3 ? "MODIFY BUOY DATA - VERTICAL FORCE VERSUS POSITION" : "MODIFY BUOY DATA - DRAG FORCE COEFFICIENTS"});
    int nsel = 0, ist = 0;
    REAMIB(mxbuoy_, nbuoy_, std::max(nbuoy_, 1), 1, nsel, sel_, iunit_, ist);
    if (ist < 0 && batch()) return ist;
    // Outside a batch run a negative selection status is dropped here, as it would otherwise keep
    // the loop from starting.
    ist = 0;
    for (int k = 0; k < nsel && ist >= 0; ++k) {
        const int ib = sel_[static_cast<std::size_t>(k)];
        if (!valid(ib)) continue;
        ist = isel == 3 ? vertical_force(ib) : drag_coefficients(ib);
    }
    return ist;
}

}  // namespace

void MODBUO(int mxbuoy, int& nbuoy, int ni, int nr, plat::Array2<int>& buoint, plat::Array2<float>& buorea, int ncha,
            std::span<const int> linpty, std::span<const int> nseg, std::span<const int> iseg1, std::span<int> icompu,
            const plat::Array2<int>& segint, int nsegus, std::span<const int> units, int& istat) {
    istat = 0;
    const int iunit = frame::UnitList{units}.screen();
    mxbuoy = std::clamp(mxbuoy, 0, static_cast<int>(std::min(buoint.extent(2), buorea.extent(2))));
    // Tables too small for the item layout give a limit of 0, which makes any existing buoy count
    // out of range below.
    if (ni < 2 || nr < 17 || buoint.extent(1) < 2 || buorea.extent(1) < 17) mxbuoy = 0;
    // Built after the limit is settled, because the editor keeps its own copy of mxbuoy but shares
    // nbuoy.
    BuoyEditor ed(mxbuoy, nbuoy, buoint, buorea, ncha, linpty, nseg, iseg1, icompu, segint, nsegus, iunit);

    static const std::vector<std::string> kOpts = {"DELETE DATA FOR BUOYS", "COPY DATA TO (NEW OR OLD) BUOYS",
                                                   "VERTICAL FORCE VERSUS POSITION", "DRAG FORCE COEFFICIENTS"};
    for (;;) {
        wr(2, 0, {heading("SYSTEM.MODIFY.BUOY DATA")});
        if (nbuoy == 0) {
            int ians = 0;
            if ((istat = yesno("No buoys exist - create ?", 1, ians)) < 0) return;
            if (ians == 0) return;
            // The count can still be 0 afterwards, for example when no target was selected; the
            // menu is then shown with no buoys, and the question returns on the next turn.
            if ((istat = ed.copy_item()) < 0) return;
        }
        if (nbuoy < 0 || nbuoy > mxbuoy) {
            const std::string heading = frame::banner_text(frame::Banner::routine, "MODBUO");
            wr(0, 0, {heading, "Number of buoys = " + i3(nbuoy) + " Out of range"});
            frame::batch_failure();
            istat = pause();
            return;
        }
        int isel = 0;
        if ((istat = menu("MODIFY BUOY DATA", kOpts, dialogue::MENU_RETURN, isel)) < 0) return;
        if (isel == 0) return;
        if (isel < 1 || isel > 4) isel = 1;
        // The numbers follow the order of kOpts; items 3 and 4 share the selection of buoys and
        // part ways inside edit_item.
        const int ist = isel == 1 ? ed.delete_item() : isel == 2 ? ed.copy_item() : ed.edit_item(isel);
        if (ist < 0) {
            istat = ist;
            return;
        }
    }
}

}  // namespace sysdef
