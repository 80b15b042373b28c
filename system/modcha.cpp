// MODCHA, the LINE CHARACTERISTICS DATA item of SYSTEM.MODIFY, and MODLCT, the
// editor of a directly given characteristic table.
#include "system/modcha.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "dialogue/decode.hpp"
#include "dialogue/exitcodes.hpp"
#include "frame/pgexit.hpp"
#include "frame/dvkerr.hpp"
#include "frame/prtcom.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "system/modseg.hpp"
#include "system/modsys_util.hpp"
#include "system/selcha.hpp"

namespace sysdef {

namespace fio = plat::fio;
using namespace dialogue;

namespace {

// Maps a column number 0 to 6 to its array in MOORSYS. DIRTAB.tab is indexed with the same
// numbers, so the order here is shared by both copy routines below and by the columns 0, 1, 2, 5
// and 6 that edit_table hands to MODLCT. The default branch serves column 6 and gives every K a
// valid reference.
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

// The stored counts are clamped at each use, so a zero, negative or oversized count cannot drive a
// table loop outside its arrays; a count of 0 is taken as 1.
int points(model::MoorsysArea& ms, int ic) { return std::clamp(ms.npocha(ic), 1, model::MXPOCH); }
int levels(model::MoorsysArea& ms, int ic) { return std::clamp(ms.nvl(ic), 1, model::MXLEV); }

/// The lines of the list, inside the arrays.
std::vector<int> list_lines(model::MoorsysArea& ms, int nlin) {
    std::vector<int> v;
    // NLIN is clamped before it bounds the index into ILINE, and entries that are not legal line
    // numbers are skipped, so callers may index the line arrays with each result unchecked.
    for (int k = 1; k <= std::clamp(nlin, 0, model::MXLIN); ++k)
        if (ms.iline(k) >= 1 && ms.iline(k) <= model::MXLIN) v.push_back(ms.iline(k));
    return v;
}

/// The lowest-numbered line of the list that uses IC and holds tables, 0 for none.
int holder(model::MoorsysArea& ms, int nlin, int ic) {
    int best = 0;
    // Zero serves as "none found yet", which works because line numbers start at 1. With a list 7,
    // 5, 3 where 7 and 3 qualify, BEST goes 7, then 3, and 3 is returned whatever the order of the
    // list.
    for (const int il : list_lines(ms, nlin))
        if (ms.lichar(il) == ic && ms.lcflag(il) == 1 && (best == 0 || il < best)) best = il;
    return best;
}

// Copies the full extents of the seven tables, not just the points and levels in use, so a later
// larger point count finds what the line held there. The stored flag is left to the caller.
void line_to_store(model::MoorsysArea& ms, int il, int ic) {
    for (int k = 0; k < 7; ++k)
        for (int lev = 1; lev <= model::MXLEV; ++lev)
            for (int p = 1; p <= model::MXPOCH; ++p) DIRTAB.tab[static_cast<std::size_t>(k)](p, lev, ic) = line_table(ms, k)(p, lev, il);
}

// The opposite of line_to_store, but limited to the points and levels in use; the rest of the
// line's arrays keeps its contents.
void store_to_line(model::MoorsysArea& ms, int ic, int il) {
    const int np = points(ms, ic), nl = levels(ms, ic);
    for (int k = 0; k < 7; ++k)
        for (int lev = 1; lev <= nl; ++lev)
            for (int p = 1; p <= np; ++p) line_table(ms, k)(p, lev, il) = DIRTAB.tab[static_cast<std::size_t>(k)](p, lev, ic);
    // The line gets the clamped count that was really copied. LCFLAG 1 marks it as holding tables,
    // the mark that holder looks for and that makes restore_direct_tables pass the line by.
    ms.nplc(il) = np;
    ms.fldlc(il) = 0.0f;
    ms.lcflag(il) = 1;
    ms.iniflg(il) = 1;
}

}  // namespace

// Rebuilds DIRTAB from the lines. The flags are cleared first, so a characteristic that is
// computed, or that no table-holding line uses, ends up as not stored. Where several lines hold a
// table, the lowest-numbered one supplies it.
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

// Overwrites the tables of each listed line that uses IC, whether or not the line already holds
// one. Nothing happens unless the stored flag is set, so callers must set it first.
void spread_direct_table(model::MoorsysArea& ms, int nlin, int ic) {
    if (ic < 1 || ic > model::MXCHA || DIRTAB.stored(ic) != 1) return;
    for (const int il : list_lines(ms, nlin))
        if (ms.lichar(il) == ic) store_to_line(ms, ic, il);
}

// Fills in lines that have lost or never had their tables: unlike spread_direct_table, it leaves a
// line with LCFLAG set as it is. It works from the lines, since each may use a different
// characteristic.
void restore_direct_tables(model::MoorsysArea& ms, int nlin, int ncha) {
    for (const int il : list_lines(ms, nlin)) {
        const int ic = ms.lichar(il);
        // This range test has to come before the next line, which uses IC as an index. A line with
        // characteristic 0 or one beyond the count is passed over.
        if (ic < 1 || ic > std::min(ncha, model::MXCHA)) continue;
        if (ms.linpty(ic) == 1 && ms.lcflag(il) == 0 && DIRTAB.stored(ic) == 1) store_to_line(ms, ic, il);
    }
}

// Edits the table in place through the spans, so each accepted value is in the caller's storage at
// once and stays there when the dialogue ends early with a negative ISTAT. It can first ask for
// each row in turn, then shows the table and takes corrections row by row until E is given.
void MODLCT(int np, std::span<float> xllc, std::span<float> tenslc, std::span<float> txlc, std::span<float> susplc,
            std::span<float> tenalc, int unit, int& istat) {
    istat = 0;
    // The row count is cut to the shortest column, which keeps the unchecked 1-based access in AT
    // inside the spans. With no rows left the routine returns with ISTAT 0 and asks nothing.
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
        // The limits and substitutes are in the unit of the prompt, not the stored one. Suspended
        // length is the one column whose lower limit is zero; the others accept negative values.
        const Q qs[5] = {{"Horizontal distance (m) for index no.", -1.0e12f, 100.0f, xllc, 1.0f},
                         {"Total line tension (kN) at fairlead for index no.", -1.0e12f, 1000.0f, tenslc, KN},
                         {"Horizontal tension (kN) at fairlead for index no.", -1.0e12f, 1000.0f, txlc, KN},
                         {"Suspended line length (m) for index no.", 0.0f, 100.0f, susplc, 1.0f},
                         {"Tenion (kN) at anchor for index no.", -1.0e12f, 1000.0f, tenalc, KN}};
        for (const Q& q : qs) {
            float v = within(at(q.col, i) / q.scale, q.lo, 1.0e12f, q.subst);
            const int ist = ask(q.prompt + i3(i), q.lo, 1.0e12f, v);
            // A negative status returns before the store, so the value being asked for keeps its
            // old contents while the earlier ones of the row stay changed.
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
    // Each pass prints the whole table, so a corrected row is shown before the next index is asked
    // for. The loop ends only through the returns: E, or a question with a negative status.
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
            // The field starts as E padded to 16 characters, the same length that is passed to
            // VORNNUM when the answer is read as a number.
            std::string ans = plat::pad("E", 16);
            if ((istat = ask_text("Index no. to be modify ", ans)) < 0) return;
            // A positive status is dropped here, so leaving with E returns ISTAT 0.
            istat = 0;
            const std::string a(plat::trim_both(ans));
            if (a == "E" || a == "e") return;
            float r = 0.0f;
            int iv = 0, ierr = 0;
            dialogue::VORNNUM(r, iv, ans, 16, ierr);
            // The index must have been read as a number and name an existing row: with NP = 40,
            // the answers 1 and 40 are taken and 41 is refused.
            if (ierr == 0 && iv >= 1 && iv <= np) {
                ip = iv;
                break;
            }
            // The banner quotes the number, so it is shown just when a number was read. Other text
            // goes straight to the refusal.
            if (ierr == 0 && display_on())
                frame::error_banner(unit, frame::Banner::input_open, {}, {.indent = 9},
                                    fio::format("(A,I3,A)", " INDEX NUMBER = ", iv, " NOT ACCEPTED"));
            // Asked again; a batch run ends at the answer.
            dialogue::refuse_answer("Index no. to be modify");
        }
        if ((istat = ask_index(ip)) < 0) return;
    }
}

namespace {

/// One row of the default characteristic made when none exists: the text
/// echoed to the user, with the number it shows, and where that number goes.
/// The value stored is the number of the text times SCALE, so what the user
/// is told and what is set cannot differ.
struct DefaultRow {
    std::string_view text;
    // Empty for rows that state a fact without a number; the store function is then called with
    // 0.0.
    std::string_view value = {};
    // Carries its own leading blanks, which line up the units in the echoed text.
    std::string_view unit = {};
    // Turns the number in the unit of the text into the stored unit, such as kN by KN or degrees
    // by kDegToRad.
    double scale = 1.0;
    // Null for a row that is echoed but sets nothing, like the line with the characteristic
    // number.
    void (*store)(model::MoorsysArea&, double) = nullptr;
};

constexpr double kDegToRad = plat::fm::deg_to_rad;

// The characteristic part of the default (characteristic 1), echoed first.
constexpr DefaultRow kDefaultCharacteristic[] = {
    {"Line characteristic number ", "  1"},
    {"The program will compute the line characteristic table", {}, {}, 1.0,
     [](model::MoorsysArea& ms, double) {
         // Method 2 is the second entry of the menu in method_of, a table computed by CAT. ICOMPU
         // is set to 1, as method_of does for the computed methods.
         ms.linpty(1) = 2;
         ms.icompu(1) = 1;
     }},
    {"Number of entries in the line characteristic table = ", "40", {}, 1.0,
     [](model::MoorsysArea& ms, double v) { ms.npocha(1) = static_cast<int>(v); }},
    {"Number of vertical levels", {}, {}, 1.0, [](model::MoorsysArea& ms, double) { ms.nvl(1) = 1; }},
    {"Model cable/seafloor contact?", {}, {}, 1.0, [](model::MoorsysArea& ms, double) { ms.ibotco(1) = 1; }},
    {"Current forces NOT inluded in computation of line geometry", {}, {}, 1.0,
     [](model::MoorsysArea& ms, double) { ms.icurli(1) = 0; }},
    {"Bottom slope (rel. horizontal)          = ", "0.0", "    (deg)", kDegToRad,
     [](model::MoorsysArea& ms, double v) { ms.anbot(1) = static_cast<float>(v); }},
    {"Fairlead Z-coordinate                   = ", "0.0", "    (m)", 1.0,
     [](model::MoorsysArea& ms, double v) { ms.tpx3(1) = static_cast<float>(v); }},
    {"Anchor Z-coordinate                     = ", "100.0", "  (m)", 1.0,
     [](model::MoorsysArea& ms, double v) { ms.x3ganc(1) = static_cast<float>(v); }},
    {"Max tension in line characteristic     = ", "6000.0", " (kN)", KN,
     [](model::MoorsysArea& ms, double v) { ms.tmax(1) = static_cast<float>(v); }},
    {"Friction coeff. between line and bottom = ", "0", " ", 1.0,
     [](model::MoorsysArea& ms, double v) { ms.fric(1) = static_cast<float>(v); }},
};

// Its one segment (segment entry 1), echoed after a pause.
constexpr DefaultRow kDefaultSegment[] = {
    {"Number of segments                      = ", "1", {}, 1.0,
     [](model::MoorsysArea& ms, double v) {
         // The characteristic is given entry 1 as its block directly, without CRESEG. The rows
         // below write to segment entry 1 on the strength of this, and set_default_characteristic
         // sets the number of used entries to match.
         ms.nseg(1) = static_cast<int>(v);
         ms.iseg1(1) = 1;
     }},
    {"Catenary type segment", {}, {}, 1.0, [](model::MoorsysArea& ms, double) { ms.ieltyp(1) = 0; }},
    {"Number of elements                      = ", "30", {}, 1.0,
     [](model::MoorsysArea& ms, double v) {
         // With a single segment, the elements of the segment and the total of the characteristic
         // are the same number, 30.
         ms.nel(1) = static_cast<int>(v);
         ms.nelt(1) = static_cast<int>(v);
     }},
    {"No buoy in end 1 of segment", {}, {}, 1.0,
     [](model::MoorsysArea& ms, double) {
         // The row also sets two values that the echoed text does not mention: NEA to 1 and BRKSTR
         // to 0.
         ms.ibuoy(1) = 0;
         ms.nea(1) = 1;
         ms.brkstr(1) = 0.0f;
     }},
    {"Segment length                          = ", "900.", "   (m)", 1.0,
     [](model::MoorsysArea& ms, double v) { ms.sleng(1) = static_cast<float>(v); }},
    {"Diameter of segment                     = ", "0.077", "  (m)", 1.0,
     [](model::MoorsysArea& ms, double v) { ms.dia(1) = static_cast<float>(v); }},
    {"Elastic modulus                         = ", "7.0E+7", " (kN/m2)", KN,
     [](model::MoorsysArea& ms, double v) { ms.emod(1) = static_cast<float>(v); }},
    {"Factor of elasticity                    = ", "1.0", {}, 1.0,
     [](model::MoorsysArea& ms, double v) { ms.emfact(1) = static_cast<float>(v); }},
    {"Unit weight in water                    = ", "0.1955", " (kN/m)", KN,
     [](model::MoorsysArea& ms, double v) { ms.uwiw(1) = static_cast<float>(v); }},
    {"The ratio of weight in water and in air = ", "0.81", {}, 1.0,
     [](model::MoorsysArea& ms, double v) { ms.watfac(1) = static_cast<float>(v); }},
    {"Normal drag coefficient (nondim.)       = ", "1.5", {}, 1.0,
     [](model::MoorsysArea& ms, double v) { ms.cdn(1) = static_cast<float>(v); }},
    {"Longitudinal drag coefficient (nondim.) = ", "0.0", {}, 1.0,
     [](model::MoorsysArea& ms, double v) { ms.cdl(1) = static_cast<float>(v); }},
};

/// Stores every row of ROWS and returns the lines that echo them.
std::vector<std::string> apply_defaults(model::MoorsysArea& ms, std::span<const DefaultRow> rows) {
    std::vector<std::string> echo;
    for (const DefaultRow& r : rows) {
        // The number is parsed from the very text that is echoed: "6000.0" with scale KN stores
        // 6000 times KN. Rows with a function but no number pass 0.0, which their functions
        // ignore. A text that is not a number would make std::stod throw, so VALUE must stay
        // parseable in a row that has a function.
        if (r.store != nullptr) r.store(ms, r.value.empty() ? 0.0 : std::stod(std::string(r.value)) * r.scale);
        echo.push_back(std::string(r.text) + std::string(r.value) + std::string(r.unit));
    }
    return echo;
}

/// The state of one LINE CHARACTERISTICS DATA dialogue: MOORSYS, the
/// counts handed in, the limits, and the status of the last question.  Each
/// menu item is one member function; the helpers return a question's status.
class CharEditor {
public:
    // NCHA, NSEGUS, MXELEM and ISTAT are held by reference, so each change reaches the caller at
    // once and the editor must not outlive them. The limits are copied and expected to be clamped
    // already. The selection buffer has at least one entry, even with a limit of 0, so its first
    // element can be read.
    CharEditor(model::MoorsysArea& ms, int nlin, int& ncha, int mxcha, int mxpoch, int mxseg, int mxsegc, int& nsegus,
               int& mxelem, int mxbuoy, int iunit, int& istat)
        : ms_(ms), nlin_(nlin), ncha_(ncha), mxcha_(mxcha), mxpoch_(mxpoch), mxseg_(mxseg), mxsegc_(mxsegc),
          nsegus_(nsegus), mxelem_(mxelem), mxbuoy_(mxbuoy), iunit_(iunit), istat_(istat),
          iseg1_(ms.chaint.span_at(model::MXCHA, 1, 4)), nseg_(ms.chaint.span_at(model::MXCHA, 1, 3)),
          sel_(static_cast<std::size_t>(std::max(mxcha, 1)), 0) {}

    void delete_item();
    [[nodiscard]] int copy_item();
    /// The existing characteristics chosen for item ITEM (3 to 18); empty
    /// when none, or after a batch failure (ISTAT holds it).
    std::vector<int> choose_for(int item);
    void method_item(const std::vector<int>& chosen);
    void direct_item(const std::vector<int>& chosen);
    void computed_item(const std::vector<int>& chosen, int item);
    void breaking_load_item(const std::vector<int>& chosen);

private:
    bool valid(int ic) const { return ic >= 1 && ic <= std::min(ncha_, mxcha_); }
    // Tells whether IC has a segment block that may be walked from ISEG1 over NSEG entries. The
    // used count is capped at MXSEG, so a bad count cannot widen the permitted range. Code that
    // loops over segments asks this first.
    bool block_ok(int ic) const {
        return segment_block_ok(ic, iseg1_, nseg_, std::min(nsegus_, model::MXSEG));
    }
    // Methods 2 and 3 are CAT and FEM in the menu of method_of; method 1 is direct input and has
    // no computation data to edit.
    bool computed(int ic) const { return ms_.linpty(ic) == 2 || ms_.linpty(ic) == 3; }
    void announce(int ic) const { wr(0, 0, {"Input to line characteristic number " + i3(ic)}); }
    void update_nelt(int ic);
    [[nodiscard]] int modseg_all(int ic, std::initializer_list<int> iflags, std::initializer_list<int> rflags);
    void release(int ic);
    int create(int ic, int n);
    [[nodiscard]] int number_of_segments(int ic);
    [[nodiscard]] int yn_switch(std::string_view prompt, int& sw, int subst);
    [[nodiscard]] int askr(std::string_view prompt, float lo, float hi, float subst, float& v, float scale);
    [[nodiscard]] int bottom(int ic, std::string_view prompt);
    [[nodiscard]] int edit_table(int ic);
    [[nodiscard]] int set_default_characteristic();
    void copy_characteristic(int src, int t);
    [[nodiscard]] int method_of(int ic);

    model::MoorsysArea& ms_;
    int nlin_;
    int& ncha_;
    int mxcha_, mxpoch_, mxseg_, mxsegc_;
    // Segment entries in use over the whole table; number_of_segments derives the free room from
    // it.
    int& nsegus_;
    // Largest element total of a characteristic. Edits can only raise it; delete_item rebuilds it
    // from what is left.
    int& mxelem_;
    int mxbuoy_;
    int iunit_;
    // The same variable that MODCHA tests after each item, so a negative value written here ends
    // the dialogue.
    int& istat_;
    // Views into CHAINT for the start entry and the number of segments of each characteristic, in
    // the form the segment routines take.
    std::span<int> iseg1_;
    std::span<int> nseg_;
    // Scratch space for REAMIC, overwritten by each selection. Results needed after a second
    // selection must be copied out first.
    std::vector<int> sel_;
};

// Sums the elements over the segment block: segments with 10, 20 and 30 elements give 60. A
// characteristic without a usable block gets 0. Call it after a change to segments or their
// element numbers.
void CharEditor::update_nelt(int ic) {
    int n = 0;
    if (block_ok(ic))
        for (int k = 0; k < ms_.nseg(ic); ++k) n += ms_.nel(ms_.iseg1(ic) + k);
    ms_.nelt(ic) = n;
    mxelem_ = std::max(mxelem_, n);
}

/// The segment questions flagged in IFLAGS (integers) and RFLAGS (reals),
/// for every segment of IC.
int CharEditor::modseg_all(int ic, std::initializer_list<int> iflags, std::initializer_list<int> rflags) {
    // The flags count from 1, so {3, 4} sets positions 2 and 3 of the array. As the items use
    // them, integer flag 1 is the number of elements and 2 the buoy; real flags are 1 length, 2
    // diameter, 3 and 4 elasticity, 5 and 6 weight, 7 and 8 drag, and 9 breaking load.
    std::array<int, 3> ifl{};
    std::array<int, 9> rfl{};
    for (const int f : iflags) ifl[static_cast<std::size_t>(f - 1)] = 1;
    for (const int f : rflags) rfl[static_cast<std::size_t>(f - 1)] = 1;
    // Having no segments is not an error: no question is asked and the caller carries on with
    // status 0.
    if (!block_ok(ic)) return 0;
    for (int k = 1; k <= ms_.nseg(ic); ++k) {
        int ist = 0;
        MODSEG(k, ic, ifl, rfl, iseg1_, model::NSEGTI, model::NSEGRE, ms_.segint, ms_.segrea, mxbuoy_, iunit_, ist);
        // Stops at the first segment whose questions end the dialogue; answers for earlier
        // segments remain.
        if (ist < 0) return ist;
    }
    return 0;
}

// Gives the block of IC back to the segment table. The two fields are zeroed after DELSEG, which
// needs them to find the block, so that IC no longer claims entries that may be given to another
// characteristic.
void CharEditor::release(int ic) {
    int ist = 0;
    DELSEG(ic, iseg1_, nseg_, ncha_, nsegus_, model::NSEGTI, model::NSEGRE, ms_.segint, ms_.segrea, iunit_, ist);
    ms_.iseg1(ic) = 0;
    ms_.nseg(ic) = 0;
}

int CharEditor::create(int ic, int n) {
    int ist = 0;
    CRESEG(ic, n, iseg1_, nseg_, ncha_, nsegus_, mxseg_, iunit_, ist);
    return n;
}

// The number of segments and all segment data (items 3 and 10).
int CharEditor::number_of_segments(int ic) {
    // The characteristic's own entries are released before the new ones
    // are made, so they count as free.
    const int own = block_ok(ic) ? ms_.nseg(ic) : 0;
    // The limit is the smaller of the maximum per characteristic and the free entries with IC's
    // own counted in. With a maximum of 10, a table of 50, 48 used and 3 of them its own, the
    // result is min(10, 50 - 48 + 3) = 5.
    const int most = std::min(mxsegc_, mxseg_ - nsegus_ + own);
    if (most < 1) {
        wr(1, 1, {"No free entries in the segment tables"});
        // No segment can be given: a batch run ends, its segment answers unread.
        frame::batch_failure();
        return 0;
    }
    int n = within(ms_.nseg(ic), 1, most, 1);
    const int ist = ask("Number of segments ", 1.0f, static_cast<float>(most), n);
    if (ist < 0) return ist;
    if (n < 1 || n > most) dialogue::refuse_answer("Number of segments");  // the range check off
    // When refuse_answer comes back, the count still has to be legal before a block is made from
    // it.
    n = std::clamp(n, 1, most);
    // An unchanged count with a usable block keeps the block, so the questions below start from
    // the existing segment data. Otherwise the old entries are released first, because the limit
    // above counted them as free.
    if (n != ms_.nseg(ic) || !block_ok(ic)) {
        release(ic);
        create(ic, n);
    }
    // Every flag is set, since new entries need their complete data.
    return modseg_all(ic, {1, 2, 3}, {1, 2, 3, 4, 5, 6, 7, 8, 9});
}

// A stored switch other than 0 or 1 is replaced by SUBST as the suggested answer. SW changes only
// when the question did not fail.
int CharEditor::yn_switch(std::string_view prompt, int& sw, int subst) {
    int ians = 0;
    const int ist = yesno(prompt, sw == 0 || sw == 1 ? sw : subst, ians);
    if (ist >= 0) sw = ians;
    return ist;
}

// V is kept in the stored unit, while LO, HI and SUBST are in the unit asked for. For the bottom
// slope the scale is one over the degrees per radian, so an answer of 90 is stored as about
// 1.5708. On a negative status V is untouched.
int CharEditor::askr(std::string_view prompt, float lo, float hi, float subst, float& v, float scale) {
    float x = within(v / scale, lo, hi, subst);
    const int ist = ask(prompt, lo, hi, x);
    if (ist >= 0) v = x * scale;
    return ist;
}

int CharEditor::bottom(int ic, std::string_view prompt) {
    int ist = yn_switch(prompt, ms_.ibotco(ic), 1);
    // Slope and friction are asked for only with contact switched on; without it they keep their
    // old values.
    if (ist < 0 || ms_.ibotco(ic) != 1) return ist;
    ist = askr("Bottom slope (=0.=> Horizontal bottom) (DEG)", -360.0f, 360.0f, 0.0f, ms_.anbot(ic),
               1.0f / plat::fm::rad_to_deg_f);
    if (ist < 0) return ist;
    return askr("Friction coefficient between bottom and line", -1000.0f, 1000.0f, 1.0f, ms_.fric(ic), 1.0f);
}

// Edits the held copy in DIRTAB, not the arrays of a line. When no copy is held, the table of the
// lowest-numbered line that has one is fetched first, so the user starts from the values in use.
int CharEditor::edit_table(int ic) {
    if (DIRTAB.stored(ic) != 1) {
        const int il = holder(ms_, nlin_, ic);
        if (il > 0) line_to_store(ms_, il, ic);
    }
    int ist = 0;
    const int np = points(ms_, ic);
    // Gives MODLCT a view of level 1 of a column from its first point, so answers land in DIRTAB
    // directly. Columns 3 and 4, TYLC and TZLC, are not part of the dialogue.
    auto col = [&](int k) { return DIRTAB.tab[static_cast<std::size_t>(k)].span_at(model::MXPOCH, 1, 1, ic); };
    MODLCT(np, col(0), col(1), col(2), col(5), col(6), iunit_, ist);
    // What was entered reaches every line that uses the characteristic,
    // also when the dialogue stopped half-way.
    DIRTAB.stored(ic) = 1;
    // Has to follow the line that sets the stored flag, without which the spread does nothing.
    spread_direct_table(ms_, nlin_, ic);
    return ist;
}

// The default characteristic 1, set and echoed from its table.
int CharEditor::set_default_characteristic() {
    wr(2, 0, {"*** WARNING ***, No LINE CHARACTERISTICS DATA specified. The following",
              "default data is set (may be modified later)"});
    // Both tables are stored before the first pause, so a dialogue that ends there leaves complete
    // data. NCHA is not raised here; copy_item does that when it meets target 1.
    const std::vector<std::string> characteristic = apply_defaults(ms_, kDefaultCharacteristic);
    const std::vector<std::string> segment = apply_defaults(ms_, kDefaultSegment);
    // Assigned, not added, because this runs only when no characteristics exist: one segment entry
    // in use and 30 elements as the maximum.
    nsegus_ = ms_.nseg(1);
    mxelem_ = ms_.nelt(1);
    DIRTAB.stored(1) = 0;
    wr(2, 0, characteristic);
    int ist = pause();
    if (ist < 0) return ist;
    wr(2, 0, segment);
    return pause();
}

/// Characteristic SRC's data copied into T: the computation data and a
/// segment block of its own, or the directly given table.
void CharEditor::copy_characteristic(int src, int t) {
    // These fields apply to both methods. SRC and T must differ, because the computed branch
    // releases the block of T before reading that of SRC.
    ms_.linpty(t) = ms_.linpty(src);
    ms_.npocha(t) = ms_.npocha(src);
    ms_.nvl(t) = ms_.nvl(src);
    ms_.icompu(t) = ms_.icompu(src);
    if (ms_.linpty(src) == 2 || ms_.linpty(src) == 3) {
        ms_.nelt(t) = ms_.nelt(src);
        ms_.ibotco(t) = ms_.ibotco(src);
        ms_.icurli(t) = ms_.icurli(src);
        ms_.anbot(t) = ms_.anbot(src);
        ms_.tpx3(t) = ms_.tpx3(src);
        ms_.x3ganc(t) = ms_.x3ganc(src);
        ms_.tmax(t) = ms_.tmax(src);
        ms_.fric(t) = ms_.fric(src);
        // The lines that use the target need its new table.
        ms_.icompu(t) = 1;
        DIRTAB.stored(t) = 0;
        release(t);
        // A source without a usable block counts as zero segments, so the loop below copies
        // nothing.
        const int nsrc = block_ok(src) ? ms_.nseg(src) : 0;
        const int n = create(t, nsrc);
        for (int k = 0; k < n; ++k) {
            // Both start entries are looked up here, after the release and the creation, since
            // those calls work on the same start table. With SRC starting at 4 and T at 9, K = 2
            // copies entry 6 to entry 11.
            const int from = ms_.iseg1(src) + k, to = ms_.iseg1(t) + k;
            for (int j = 1; j <= model::NSEGTI; ++j) ms_.segint(j, to) = ms_.segint(j, from);
            for (int j = 1; j <= model::NSEGRE; ++j) ms_.segrea(j, to) = ms_.segrea(j, from);
        }
        if (n < nsrc) update_nelt(t);
        mxelem_ = std::max(mxelem_, ms_.nelt(t));
        return;
    }
    // A directly given table: the held copy of the source, or the table of
    // a line that uses it.
    if (DIRTAB.stored(src) != 1) {
        const int il = holder(ms_, nlin_, src);
        if (il > 0) {
            line_to_store(ms_, il, src);
            DIRTAB.stored(src) = 1;
        }
    }
    if (DIRTAB.stored(src) == 1) {
        // The full extents are copied, so the target does not depend on the point count in force
        // at the time.
        for (int k = 0; k < 7; ++k)
            for (int lev = 1; lev <= model::MXLEV; ++lev)
                for (int p = 1; p <= model::MXPOCH; ++p)
                    DIRTAB.tab[static_cast<std::size_t>(k)](p, lev, t) = DIRTAB.tab[static_cast<std::size_t>(k)](p, lev, src);
        DIRTAB.stored(t) = 1;
        // Lines already using the target take over the new table at once; the flag set just above
        // is what lets the spread act.
        spread_direct_table(ms_, nlin_, t);
    }
}

// Item 2: copy one characteristic to new or old ones (also the creation of
// the first characteristic, which gets the default data).
int CharEditor::copy_item() {
    wr(2, 0, {"MODIFY LINE CHARACTERISTIC - COPY DATA TO (NEW OR OLD) LINE CHARACT."});
    wr(0, 0, {"SELECT ONE OR MORE line characteristics to copy TO"});
    int nsel = 0, ist = 0;
    REAMIC(mxcha_, std::clamp(ncha_, 0, mxcha_), std::max(mxcha_, 1), 0, nsel, sel_, "Copy TO OLD characteristic", iunit_,
           ist);
    // A failed selection ends the item with an error only in a batch run; otherwise the number
    // selected decides whether to go on.
    if (ist < 0 && dialogue::batch()) return ist;
    if (nsel < 1) return 0;
    // The targets are copied out because the choice of the source reuses the same buffer.
    const std::vector<int> targets(sel_.begin(), sel_.begin() + nsel);
    int src = 0;
    if (ncha_ > 0) {
        wr(0, 0, {"Select ONE line characteristic to copy FROM"});
        int n1 = 0;
        REAMIC(mxcha_, ncha_, 1, 1, n1, sel_, "Copy FROM characteristic", iunit_, ist);
        if (ist < 0 && dialogue::batch()) return ist;
        if (n1 < 1 || !valid(sel_[0])) return 0;
        src = sel_[0];
    } else {
        src = 1;
        if ((ist = set_default_characteristic()) < 0) return ist;
    }
    for (const int t : targets) {
        // A target may be at most one beyond the current count, which keeps the numbers without
        // gaps. With two characteristics, targets 3 and 4 both work, as 3 raises the count before
        // 4 is tested, while 4 alone is skipped.
        if (t < 1 || t > mxcha_ || t > ncha_ + 1) continue;
        if (t == ncha_ + 1) {
            ++ncha_;
            // A new number owns no segment entries yet (the default
            // characteristic, when it is the source, has its own).
            if (t != src) {
                ms_.iseg1(t) = 0;
                ms_.nseg(t) = 0;
                DIRTAB.stored(t) = 0;
            }
        }
        // Copying a characteristic onto itself is skipped, since releasing the target would remove
        // the segments to be copied. This is also how the default characteristic 1 comes through
        // unchanged.
        if (t != src) copy_characteristic(src, t);
    }
    return 0;
}

// Item 1: delete the last characteristics.
void CharEditor::delete_item() {
    std::vector<std::string> l = {"There exist " + i3(ncha_) + " line characteristcs"};
    if (ncha_ < 1) {
        l.emplace_back("No line characteristics to be deleted");
        wr(0, 0, l);
        dialogue::refuse_answer("MODIFY LINE CHARACTERISTICS DATA");
        istat_ = pause();
        return;
    }
    l.emplace_back("Note: Only the last line char. numbers can be deleted, ie.");
    l.emplace_back("specifying NDEL characteristics, the NDEL last characteristics");
    l.emplace_back("will be deleted");
    wr(0, 0, l);
    int ndel = 0;
    if ((istat_ = ask("How many line characteristic numbers are to be deleted ?", 0.0f, static_cast<float>(ncha_), ndel)) <
        0)
        return;
    // A count beyond the characteristics (the range check off) is not taken as asked.
    if (ndel < 0 || ndel > ncha_)
        dialogue::refuse_answer("How many line characteristic numbers are to be deleted ?");
    // If the refusal comes back, the clamp keeps the loop below within existing characteristics; a
    // negative count becomes 0 and deletes nothing.
    ndel = std::clamp(ndel, 0, ncha_);
    if (ndel == 0) return;
    int ians = 0;
    if ((istat_ = yesno("Are you sure ?", 0, ians)) < 0) return;
    if (ians != 1) return;
    // The entries of the removed characteristics are released, so the
    // table stays packed and its entries can be given again.
    for (int ic = ncha_; ic > ncha_ - ndel; --ic) {
        release(ic);
        DIRTAB.stored(ic) = 0;
    }
    ncha_ -= ndel;
    // Rebuilt from zero, since the characteristic with the most elements may be among those
    // removed.
    mxelem_ = 0;
    for (int ic = 1; ic <= ncha_; ++ic) mxelem_ = std::max(mxelem_, ms_.nelt(ic));
    wr(0, 0, {"There exist NOW " + i3(ncha_) + " line characteristcs"});
    istat_ = pause();
}

std::vector<int> CharEditor::choose_for(int item) {
    int nsel = 0, ist = 0;
    // Item 12 has its own prompt text. computed_item passes the same text to refuse_answer, so a
    // change has to be made in both places.
    REAMIC(mxcha_, ncha_, std::max(ncha_, 1), 1, nsel, sel_, item == 12 ? "Line char acteristic" : "Line characteristic",
           iunit_, ist);
    if (ist < 0 && dialogue::batch()) {
        istat_ = ist;
        return {};
    }
    std::vector<int> chosen;
    // Numbers outside the existing characteristics are dropped, so the item functions can index
    // with the result unchecked.
    for (int k = 0; k < nsel; ++k)
        if (valid(sel_[static_cast<std::size_t>(k)])) chosen.push_back(sel_[static_cast<std::size_t>(k)]);
    return chosen;
}

/// The computation method of IC and what it needs: the table of a direct
/// characteristic, or the levels and (for one that was direct) the
/// computation data and segments.
int CharEditor::method_of(int ic) {
    // The order of the entries defines the codes stored in LINPTY: 1 direct, 2 CAT, 3 FEM.
    static const std::vector<std::string> kMeth = {"Direct input characteristic", "To be computed by CAT",
                                                   "To be computed by FEM"};
    announce(ic);
    // An unknown method is taken as direct input. If a computed method is then chosen, the full
    // set of questions follows, as for one that was direct.
    if (ms_.linpty(ic) < 1 || ms_.linpty(ic) > 3) ms_.linpty(ic) = 1;
    // Remembered because LINPTY is overwritten before the test further down that needs the former
    // method.
    const int prev = ms_.linpty(ic);
    int m = prev;
    int ist = 0;
    if ((ist = menu("Select line characteristic computation method", kMeth, dialogue::MENU_PLAIN, m)) < 0) return ist;
    if (m < 1 || m > 3) return 0;
    ms_.linpty(ic) = m;
    int np = within(ms_.npocha(ic), 3, mxpoch_, mxpoch_);
    if ((ist = ask("Number of entries in the line characteristic table", 3.0f, static_cast<float>(mxpoch_), np)) < 0)
        return ist;
    // Counts beyond their limits (the range check off) are not taken as
    // given; a batch run ends at such an answer.
    if (np < 3 || np > mxpoch_) dialogue::refuse_answer("Number of entries in the line characteristic table");
    ms_.npocha(ic) = std::clamp(np, 3, mxpoch_);
    if (m == 1) {
        // Only level 1 of a directly given table is used.
        ms_.nvl(ic) = 1;
        // A table typed in needs no computation, so the request is cleared.
        ms_.icompu(ic) = 0;
        return edit_table(ic);
    }
    ms_.icompu(ic) = 1;
    // The held table is dropped, so a later return to direct input does not take the old contents
    // of DIRTAB for a valid table.
    DIRTAB.stored(ic) = 0;
    wr(0, 0, {"The characteristic can be computed for one or two", "vertical levels. Two levels are required to make",
              "line tensions dependent on vertical position ", "variations (static and quasistatic)"});
    int nv = within(ms_.nvl(ic), 1, 2, 1);
    if ((ist = ask("Number of vertical levels", 1.0f, 2.0f, nv)) < 0) return ist;
    if (nv < 1 || nv > 2) dialogue::refuse_answer("Number of vertical levels");
    ms_.nvl(ic) = std::clamp(nv, 1, 2);
    // A change between CAT and FEM keeps the existing computation data and segments. Coming from
    // direct input, there may be none, so everything is asked for.
    if (prev == 1) {
        if ((ist = bottom(ic, "Model cable/seafloor contact?")) < 0) return ist;
        if ((ist = yn_switch("Include current forces when computing line geometry ?", ms_.icurli(ic), 0)) < 0) return ist;
        if ((ist = askr("Z-coordinate of fairlead (m)", -10000.0f, 10000.0f, 0.0f, ms_.tpx3(ic), 1.0f)) < 0) return ist;
        if ((ist = askr("(Global) Z-coordinate of anchor (m)", -10000.0f, 10000.0f, 100.0f, ms_.x3ganc(ic), 1.0f)) < 0)
            return ist;
        if ((ist = askr("Max tension in the line characteristic table (kN)", 0.01f, 1.0e6f, 1000.0f, ms_.tmax(ic), KN)) <
            0)
            return ist;
        if ((ist = number_of_segments(ic)) < 0) return ist;
    }
    update_nelt(ic);
    return 0;
}

// Item 3: the computation method of each chosen characteristic.
void CharEditor::method_item(const std::vector<int>& chosen) {
    int ist = 0;
    for (const int ic : chosen)
        if ((ist = method_of(ic)) < 0) break;
    // Runs for each chosen characteristic even after a stop, because segments may have been
    // changed before the dialogue ended.
    for (const int ic : chosen) update_nelt(ic);
    if (ist < 0) istat_ = ist;
}

// Item 4: the tables of the chosen characteristics that are given directly.
void CharEditor::direct_item(const std::vector<int>& chosen) {
    bool any = false;
    int ist = 0;
    for (const int ic : chosen) {
        // Computed characteristics are passed over silently; the message below appears when
        // nothing in the choice was of the direct kind.
        if (ms_.linpty(ic) != 1) continue;
        any = true;
        announce(ic);
        if ((ist = edit_table(ic)) < 0) break;
    }
    if (!any && ist >= 0) {
        wr(0, 0, {"Not possible to modify any of the selected line characteristic"});
        // The characteristics chosen cannot take the item: a batch run ends
        // at the answer that ended the choice.
        dialogue::refuse_answer("Line characteristic");
        ist = pause();
    }
    if (ist < 0) istat_ = ist;
}

// Items 5 to 17: one datum of the computed characteristics among the chosen.
void CharEditor::computed_item(const std::vector<int>& chosen, int item) {
    bool any = false;
    int ist = 0;
    for (const int ic : chosen) {
        if (!computed(ic)) continue;
        any = true;
        announce(ic);
        switch (item) {
            case 5: ist = bottom(ic, "Model cable/seafloor contact ?"); break;
            case 6: ist = yn_switch("Include current forces when computing line geometry ?", ms_.icurli(ic), 0); break;
            case 7: ist = askr("Z-coordinate of fairlead (m)", -10000.0f, 10000.0f, 0.0f, ms_.tpx3(ic), 1.0f); break;
            case 8: ist = askr("Z-coordinate of anchor (m)", -10000.0f, 10000.0f, 100.0f, ms_.x3ganc(ic), 1.0f); break;
            case 9:
                ist = askr("Max tension in the line characteristic table (kN)", 0.01f, 1.0e6f, 1000.0f, ms_.tmax(ic), KN);
                break;
            case 10: ist = number_of_segments(ic); break;
            case 11: ist = modseg_all(ic, {1}, {}); break;
            case 12: ist = modseg_all(ic, {2}, {}); break;
            case 13: ist = modseg_all(ic, {}, {1}); break;
            case 14: ist = modseg_all(ic, {}, {2}); break;
            case 15: ist = modseg_all(ic, {}, {3, 4}); break;
            case 16: ist = modseg_all(ic, {}, {5, 6}); break;
            // MODCHA sends items 5 to 17 here, so the default is item 17, the drag coefficients.
            default: ist = modseg_all(ic, {}, {7, 8}); break;
        }
        // Set before the status is tested: even a question series that stopped early may have
        // changed data, so the table has to be computed again.
        ms_.icompu(ic) = 1;
        // Items 10 and 11 are the ones that ask for numbers of elements. The total is brought up
        // to date here also when the questions were cut short.
        if (item == 10 || item == 11) update_nelt(ic);
        if (ist < 0) break;
    }
    // Item 9 is excepted: with no computed characteristic among the chosen it returns without a
    // message.
    if (!any && ist >= 0 && item != 9) {
        wr(0, 0, {item == 10 || item == 14 ? "Not possible to modify any of the selected line characteristic"
                                           : "Not possible to modify any of the selected line characteristics"});
        // The characteristics chosen cannot take the item: a batch run ends
        // at the answer that ended the choice.
        dialogue::refuse_answer(item == 12 ? "Line char acteristic" : "Line characteristic");
        ist = pause();
    }
    if (ist < 0) istat_ = ist;
}

// Item 18: the breaking load of every segment of the chosen characteristics.
void CharEditor::breaking_load_item(const std::vector<int>& chosen) {
    // There is no test of the method here. A characteristic without segments is announced but gets
    // no questions, because modseg_all returns at once. ICOMPU is left alone, so this item does
    // not request a new table.
    int ist = 0;
    for (const int ic : chosen) {
        announce(ic);
        if ((ist = modseg_all(ic, {}, {9})) < 0) break;
    }
    if (ist < 0) istat_ = ist;
}

}  // namespace

// Runs the menu until the user returns from it or a question gives a negative status, which is
// handed back in ISTAT. NCHA, NSEGUS and MXELEM are updated as the items work, so changes made
// before an early end remain.
void MODCHA(model::MoorsysArea& ms, int nlin, int& ncha, int mxcha, int mxpoch, int mxseg, int mxsegc, int& nsegus,
            int& mxelem, int mxbuoy, std::span<const int> units, int& istat) {
    istat = 0;
    const int iunit = frame::UnitList{units}.screen();
    // The limits never reach beyond the arrays of MOORSYS.
    mxcha = std::clamp(mxcha, 0, model::MXCHA);
    // The lower limit 3 matches the smallest number of table entries that method_of accepts, which
    // keeps its range from being empty.
    mxpoch = std::clamp(mxpoch, 3, model::MXPOCH);
    mxseg = std::clamp(mxseg, 0, model::MXSEG);
    mxsegc = std::clamp(mxsegc, 1, model::MXSEGC);
    mxbuoy = std::clamp(mxbuoy, 0, model::MXBUOY);
    CharEditor ed(ms, nlin, ncha, mxcha, mxpoch, mxseg, mxsegc, nsegus, mxelem, mxbuoy, iunit, istat);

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
    // The empty first entry lets the item number be used directly as the index, while the menu
    // texts above start with item 1 at position 0.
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
        // Tested on every pass, so deleting the last characteristic leads back to this question.
        // Declining leaves the item; accepting goes through the copy dialogue, which sets up the
        // default data.
        if (ncha == 0) {
            int ians = 0;
            if ((istat = yesno("No line characteristics exist - create new ?", 1, ians)) < 0) return;
            if (ians == 0) return;
            if ((istat = ed.copy_item()) < 0) return;
        }
        // The count is used to index the arrays, so a value outside the limits ends the item
        // before anything is edited.
        if (ncha < 0 || ncha > mxcha) {
            const std::string heading = frame::banner_text(frame::Banner::routine, "MODCHA");
            wr(0, 0, {heading, "Number of line characteristics = " + i3(ncha) + ", Out of range"});
            frame::batch_failure();
            istat = pause();
            return;
        }
        int item = 0;
        if ((istat = menu("MODIFY LINE CHARACTERISTICS DATA", kOpts, dialogue::MENU_RETURN, item)) < 0) return;
        if (item == 0) return;
        // An item outside 1 to 18 becomes 1, which keeps the index into kHead inside its 19
        // entries.
        if (item < 1 || item > 18) item = 1;
        wr(2, 0, {kHead[item]});

        if (item == 1) {
            ed.delete_item();
        } else if (item == 2) {
            if ((istat = ed.copy_item()) < 0) return;
            istat = 0;
        } else {
            // Items 3 to 18 work on existing characteristics.
            const std::vector<int> chosen = ed.choose_for(item);
            // An empty choice can mean a batch failure or simply nothing chosen. The status is
            // tested first to tell them apart; the second case goes back to the menu.
            if (istat < 0) return;
            if (chosen.empty()) continue;
            if (item == 3)
                ed.method_item(chosen);
            else if (item == 4)
                ed.direct_item(chosen);
            else if (item <= 17)
                ed.computed_item(chosen, item);
            else
                ed.breaking_load_item(chosen);
        }
        // The item functions report through the shared ISTAT, so this one test covers delete_item
        // and items 3 to 18.
        if (istat < 0) return;
    }
}

}  // namespace sysdef
