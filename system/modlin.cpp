// MODLIN, the LINE DATA item of SYSTEM.MODIFY: creating, deleting and copying
// mooring lines and changing each item of a line's definition.
#include "system/modlin.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "dialogue/exitcodes.hpp"
#include "frame/dvkerr.hpp"
#include "frame/numutil.hpp"
#include "frame/pgexit.hpp"
#include "frame/prtcom.hpp"
#include "linestatics/reamil.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "system/modsys_util.hpp"
#include "model/moorsys.hpp"

namespace sysdef {

namespace fio = plat::fio;
using namespace dialogue;

namespace {


// The notice is nine characters wide, the same as the blank filler in value_row, so broken and
// intact lines keep their columns aligned in a listing.
constexpr const char* kBroken = "  BROKEN ";

/// One row of a listing: a candidate with its values, or a line with a notice.
std::string value_row(model::LineItems& d, int il, std::initializer_list<float> v) {
    // The format has two fields of 11 characters, so one call can list either a single value or an
    // X, Y pair. A third value would not fit on the same row.
    fio::List l;
    for (const float& x : v) l.out(x);
    return fmt("(5X,I3)", il) + (d.intact(il) == 0 ? kBroken : "         ") + fio::format("(2F11.2)", l);
}
// NOTICE is taken by value because its first nine characters are overwritten for a broken line.
// The texts passed by value_item start with ten blanks, so the mark never covers a word.
std::string notice_row(model::LineItems& d, int il, std::string notice) {
    if (d.intact(il) == 0) plat::set_sub(notice, 1, 9, kBroken);
    return fmt("(5X,I3)", il) + notice;
}
std::string inilin_error(int il) {
    return frame::banner_text(frame::Banner::plain_open, {},
                              " Initialize parameter out of range for line No. " + i3(il));
}

/// The state of one LINE DATA dialogue: the arrays handed in, the limits,
/// and the status of the last question.  Each menu item is one member
/// function; a negative ISTAT (a batch failure) ends the dialogue.
class LineEditor {
public:
    // D_ is built on the same two arrays that LININT_ and LINREA_ refer to. copy_item moves whole
    // columns through the arrays and then sets single items through D_, so both must reach the
    // same storage. NLIN and ISTAT are held by reference, which lets MODLIN see a changed count or
    // a failed question as soon as an item returns.
    LineEditor(int mxlin, int mxcha, int& nlin, std::span<int> iline, plat::Array2<int>& linint,
               plat::Array2<float>& linrea, std::span<int> isel, std::span<int> icand, std::span<float> rwork,
               float vhead, std::span<const int> units, int& istat)
        : mxlin_(mxlin), mxcha_(mxcha), nlin_(nlin), iline_(iline), linint_(linint), linrea_(linrea), isel_(isel),
          icand_(icand), rwork_(rwork), vhead_(vhead), istat_(istat), d_{linint, linrea},
          iunit_(frame::UnitList{units}.screen()) {
        // Line numbers never reach beyond the arrays handed in.
        mxlin_ = std::min({mxlin_, static_cast<int>(iline_.size()), static_cast<int>(linint_.extent(1)),
                           static_cast<int>(linrea_.extent(1))});
        // copy_item reads real columns up to 12, and the integer array must have at least 6
        // columns. With fewer, the limit drops to 0: lines() is then empty, choose() returns no
        // selection, and no line slot is touched.
        if (linint_.extent(2) < 6 || linrea_.extent(2) < 12) mxlin_ = 0;
        // At least one element is kept even when no line is allowed, so the selection arrays are
        // never empty.
        const auto need = static_cast<std::size_t>(std::max(mxlin_, 1));
        // When the caller's array is too short, the span is pointed at a vector owned by this
        // object. A copied editor would still refer to the vector of the object it was copied
        // from, so pass the editor by reference.
        if (isel_.size() < need) {
            own_sel_.assign(need, 0);
            isel_ = own_sel_;
        }
        if (icand_.size() < need) {
            own_cand_.assign(need, 0);
            icand_ = own_cand_;
        }
    }

    int mxlin() const { return mxlin_; }

    /// The numbers of the defined lines, in list order.
    std::vector<int> lines() const {
        // The count is clamped before ILINE is read, because NLIN comes from the caller and may be
        // negative or too large. Entries outside 1..MXLIN_ are dropped, so the result can be
        // shorter than NLIN but its members can be used directly as array indices.
        std::vector<int> v;
        for (int k = 0; k < std::clamp(nlin_, 0, mxlin_); ++k)
            if (valid(iline_[static_cast<std::size_t>(k)])) v.push_back(iline_[static_cast<std::size_t>(k)]);
        return v;
    }

    void copy_item();
    void delete_item(const std::vector<int>& all);
    void characteristic_item(const std::vector<int>& all);
    void winch_allowed_item(const std::vector<int>& all);
    void break_restore_item(const std::vector<int>& all, bool brk);
    void fairlead_item(const std::vector<int>& all);
    void initialization_item(const std::vector<int>& all);
    void value_item(const std::vector<int>& all, int item);

private:
    bool valid(int il) const { return il >= 1 && il <= mxlin_; }
    // The two empty outcomes differ. No value means that the question failed and ISTAT_ is
    // negative, while an empty vector means that no line was chosen and the dialogue goes on.
    // ILCHCK is 0 when copy_item asks for its targets, which may be new lines, and 1 in the other
    // calls, which pick from existing lines.
    std::optional<std::vector<int>> choose(const std::vector<int>& list, int mxr, int ilchck);
    void set_default_line(int il);
    void sort_into_list(const std::vector<int>& all);
    void set_characteristic(int il, int ic);
    void fairleads_by_direction(const std::vector<int>& all);
    void fairleads_one_by_one(const std::vector<int>& all);
    bool initialize_line(int il);
    void angle_values(const std::vector<int>& all, const std::vector<int>& cand);
    void tension_values(const std::vector<int>& all, const std::vector<int>& cand);
    void distance_values(const std::vector<int>& cand);
    void anchor_values(const std::vector<int>& cand);
    void winch_run_values(const std::vector<int>& all, const std::vector<int>& cand);

    int mxlin_;
    int mxcha_;
    // A reference to the caller's count: copy_item and delete_item change it together with ILINE_,
    // and the loop in MODLIN tests it on its next round.
    int& nlin_;
    std::span<int> iline_;
    plat::Array2<int>& linint_;
    plat::Array2<float>& linrea_;
    std::span<int> isel_;
    std::span<int> icand_;
    // Scratch space for the sort keys in sort_into_list. It may be shorter than the list, in which
    // case a local vector takes its place.
    std::span<float> rwork_;
    float vhead_;
    int& istat_;
    model::LineItems d_;
    int iunit_;
    std::vector<int> own_sel_, own_cand_;
};

void title(std::string_view t) { wr(2, 0, {t}); }

// The line selection; returns the chosen numbers (empty for none), or
// nothing after a batch failure.
std::optional<std::vector<int>> LineEditor::choose(const std::vector<int>& list, int mxr, int ilchck) {
    int nsel = 0, ist = 0;
    // This must come before the clamp below, whose upper bound would otherwise lie under its lower
    // bound of 1.
    if (mxlin_ < 1) return std::vector<int>{};
    // The candidates are copied to ICAND_ because the selection routine works on that array. The
    // constructor made it at least MXLIN_ long, so a list from lines() fits.
    for (std::size_t k = 0; k < list.size() && k < icand_.size(); ++k) icand_[k] = list[k];
    mxr = std::clamp(mxr, 1, mxlin_);
    linestatics::REAMIL(mxlin_, static_cast<int>(list.size()), icand_, nsel, isel_, mxr, ilchck, iunit_, ist);
    if (ist < 0) {
        istat_ = ist;
        return std::nullopt;
    }
    std::vector<int> out;
    // Numbers outside 1..MXLIN_ are filtered out here, so callers can index the line arrays with
    // the result without testing it again.
    for (int k = 0; k < nsel; ++k)
        if (valid(isel_[static_cast<std::size_t>(k)])) out.push_back(isel_[static_cast<std::size_t>(k)]);
    return out;
}

/// The data of the first line made when none is defined, echoed as set.
void LineEditor::set_default_line(int src) {
    wr(2, 0, {"*** WARNING ***, No LINE DATA specified. The following default", "data is set (may be modified later)"});
    // Values are stored in the units of the arrays, not of the dialogue: 1.0e6 N is echoed below
    // as 1000 kN and 6.0e6 N as 6000 kN. INILIN 1 needs just the angle and the tension, so the
    // distance and the anchor coordinates keep whatever the slot held. Keep the echoed text in
    // step when a value here changes.
    d_.lichar(src) = 1;
    d_.inilin(src) = 1;
    d_.iwirun(src) = 1;
    d_.intact(src) = 1;
    d_.iniflg(src) = 1;
    d_.lcflag(src) = 0;
    d_.alfa(src) = 0.0f;
    d_.tens(src) = 1.0e6f;
    d_.tpx1(src) = 0.0f;
    d_.tpx2(src) = 0.0f;
    d_.xwinch(src) = 0.0f;
    d_.brklin(src) = 6.0e6f;
    wr(2, 0, {"Line characteristic No. " + i3(1), "Tension and angle are used in initialization",
              "The winch may be run", "The line is intact", "X-coordinate of fairlead = 0.0   (m)",
              "Y-coordinate of fairlead = 0.0   (m)", "Breaking strength of line= 6000. (kN)",
              "Horizontal line angle    = 0.0   (deg)", "Tension at fairlead      = 1000. (kN)"});
    istat_ = pause();
}

/// ILINE becomes ALL in ascending order of line numbers, through the
/// permutation sort.
void LineEditor::sort_into_list(const std::vector<int>& all) {
    const int n = static_cast<int>(all.size());
    std::vector<float> own;
    // The keys are the line numbers as floats. This is exact up to 2**24, far beyond a practical
    // line count, so no two different lines can get equal keys through rounding.
    std::span<float> key = rwork_;
    if (key.size() < all.size()) {
        own.assign(all.size(), 0.0f);
        key = own;
    }
    for (int k = 0; k < n; ++k) key[static_cast<std::size_t>(k)] = static_cast<float>(all[static_cast<std::size_t>(k)]);
    std::vector<int> idx(static_cast<std::size_t>(std::max(n, 1)), 0);
    frame::SORT(n, key.first(static_cast<std::size_t>(n)), idx);
    // IDX holds 1-based positions in ALL, hence the -1. For ALL = 5, 2, 9 it is 2, 1, 3 and ILINE
    // becomes 2, 5, 9. ALL is separate from ILINE, so no entry is overwritten before it has been
    // read.
    for (int k = 0; k < n; ++k)
        iline_[static_cast<std::size_t>(k)] = all[static_cast<std::size_t>(idx[static_cast<std::size_t>(k)] - 1)];
    // The unused tail is zeroed. lines() rejects 0 as a line number, so stale entries cannot come
    // back as lines if the count grows later.
    for (int k = n; k < static_cast<int>(iline_.size()); ++k) iline_[static_cast<std::size_t>(k)] = 0;
    nlin_ = n;
}

// Item 2: copy one line's data to new or old lines (also the creation of the
// first lines, which get the default data).
void LineEditor::copy_item() {
    title("MODIFY LINE DATA - COPY DATA TO (NEW OR OLD) LINE(S)");
    wr(0, 0, {"Select ONE OR MORE line(s) to copy TO"});
    // Targets are asked for before the source, because with no lines defined the first target
    // becomes the source itself. Nothing has been changed yet if either selection fails or is
    // empty.
    const auto tgt = choose(lines(), mxlin_, 0);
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
        // The defaults are written to the slot before the line is in the list. If the pause after
        // the echo fails, the function returns with NLIN still 0 and the line stays undefined.
        set_default_line(src);
        if (istat_ < 0) return;
    }
    // Integer columns 1 to 5 are copied and column 6 is not; all twelve real columns are.
    static constexpr int kIntCols[] = {1, 2, 3, 4, 5};
    static constexpr int kRealCols[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (const int t : *tgt) {
        // Copying a line to itself would change no data but would lower its LCFLAG, so the source
        // is skipped and keeps its tables.
        if (t == src) continue;
        for (const int c : kIntCols) linint_(t, c) = linint_(src, c);
        for (const int c : kRealCols) linrea_(t, c) = linrea_(src, c);
        // The target's slot may hold the tables of an earlier line: they
        // are not the source's, so the line gets its own tables again.
        d_.lcflag(t) = 0;
    }
    std::vector<int> all = lines();
    // A target already in the list just gets new data, while a new one is appended as long as
    // there is room. For list 1, 3 and targets 3, 2 this gives 1, 3, 2, which the sort turns into
    // 1, 2, 3 with NLIN 3.
    for (const int t : *tgt)
        if (std::find(all.begin(), all.end(), t) == all.end() && static_cast<int>(all.size()) < mxlin_) all.push_back(t);
    sort_into_list(all);
}

// Item 1: delete lines from the list.
void LineEditor::delete_item(const std::vector<int>& all) {
    title("MODIFY LINE DATA - DELETE DATA FOR LINE(S)");
    if (all.empty()) return;
    const auto sel = choose(all, static_cast<int>(all.size()), 1);
    if (!sel || sel->empty()) return;
    // Deletion acts on the list alone: the deleted line's data stays in its slots, unused until a
    // copy overwrites it. Removing 2 from 1, 2, 3, 4 leaves 1, 3, 4, 0 with NLIN 3. If no line
    // remains, MODLIN offers to create new ones on its next round.
    std::vector<int> keep;
    for (const int il : all)
        if (std::find(sel->begin(), sel->end(), il) == sel->end()) keep.push_back(il);
    for (std::size_t k = 0; k < iline_.size(); ++k) iline_[k] = k < keep.size() ? keep[k] : 0;
    nlin_ = static_cast<int>(keep.size());
}

// The old number has to be compared before it is replaced. Choosing the same number again keeps
// the line's tables, but INIFLG is raised in either case so that the line is initialised anew.
void LineEditor::set_characteristic(int il, int ic) {
    // Tables made for another characteristic no longer fit the line.
    if (d_.lichar(il) != ic) d_.lcflag(il) = 0;
    d_.lichar(il) = ic;
    d_.iniflg(il) = 1;
}

// Item 3: the characteristic number of all lines, or of selected lines one by one.
void LineEditor::characteristic_item(const std::vector<int>& all) {
    title("MODIFY LINE DATA -LINE CHARACTERISTIC NUMBER TO BE USED");
    int ians = 0;
    if ((istat_ = yesno("Use the same characteristic for all lines ?", 0, ians)) < 0) return;
    if (ians == 1) {
        // The last accepted number is kept in MODLIN_STATE and offered as the default, so it
        // carries over from one line to the next and to later uses of this item. Refused numbers
        // are not stored there.
        int ic = within(MODLIN_STATE.lastch, 1, mxcha_, 1);
        if ((istat_ = ask("Line characteristic number to be used", 1.0f, static_cast<float>(mxcha_), ic)) < 0) return;
        // A number beyond the characteristics (the range check off) is not
        // taken; a batch run ends at it.
        if (ic < 1 || ic > mxcha_) return dialogue::refuse_answer("Line characteristic number to be used");
        MODLIN_STATE.lastch = ic;
        for (const int il : all) set_characteristic(il, ic);
        return;
    }
    const auto sel = choose(all, static_cast<int>(all.size()), 1);
    if (!sel) return;
    for (const int il : *sel) {
        int ic = within(MODLIN_STATE.lastch, 1, mxcha_, 1);
        if ((istat_ = ask("Line charact. number for line " + i3(il), 1.0f, static_cast<float>(mxcha_), ic)) < 0) return;
        // A refused number leaves this line as it was, and the loop goes on with the next selected
        // line. Lines answered earlier keep their new characteristic.
        if (ic < 1 || ic > mxcha_) {
            dialogue::refuse_answer("Line charact. number for line " + i3(il));
            continue;
        }
        MODLIN_STATE.lastch = ic;
        set_characteristic(il, ic);
    }
}

// Item 4: whether each selected line's winch may be run.
void LineEditor::winch_allowed_item(const std::vector<int>& all) {
    title("MODIFY LINE DATA - WINCH MAY / MAY NOT BE RUN");
    const auto sel = choose(all, static_cast<int>(all.size()), 1);
    if (!sel) return;
    for (const int il : *sel) {
        int ians = 0;
        if ((istat_ = yesno("Allow winch for line " + i3(il) + " to be run?", 0, ians)) < 0) return;
        d_.iwirun(il) = ians;
    }
}

// Items 5 and 6: break intact lines, or restore broken ones.
void LineEditor::break_restore_item(const std::vector<int>& all, bool brk) {
    title(brk ? "MODIFY LINE DATA - BREAK LINE(S)" : "MODIFY LINE DATA - RESTORE BROKEN LINE(S)");
    std::vector<int> cand;
    // The candidates are the lines the action can change: INTACT 1 for breaking, 0 for restoring.
    // Offering only these keeps a broken line from being broken again.
    for (const int il : all)
        if (d_.intact(il) == (brk ? 1 : 0)) cand.push_back(il);
    if (cand.empty()) {
        wr(0, 0, {brk ? "*** WARNING ***, No intact lines" : "*** WARNING ***, No broken lines"});
        // The item chosen cannot be done: a batch run ends at its choice.
        dialogue::refuse_answer("MODIFY LINE DATA");
        istat_ = pause();
        return;
    }
    const auto sel = choose(cand, static_cast<int>(cand.size()), 1);
    if (!sel) return;
    for (const int il : *sel) d_.intact(il) = brk ? 0 : 1;
}

// Item 7: the horizontal fairlead coordinates, listed first.
void LineEditor::fairlead_item(const std::vector<int>& all) {
    title("MODIFY LINE DATA - FAIRLEAD COORDINATES (HORIZONTAL)");
    std::vector<std::string> rows;
    for (const int il : all) rows.push_back(value_row(d_, il, {d_.tpx1(il), d_.tpx2(il)}));
    wr(1, 1, {"Z - coord. of fairleads are modified in", "- MODIFY LINE CHARACTERISTIC DATA -",
              "Line number           X (m)      Y (m)"});
    wr_rows(rows);
    int ians = 0;
    if ((istat_ = yesno("Coord. for all lines and according to anchor points/dir. ?", 0, ians)) < 0) return;
    if (ians == 1)
        fairleads_by_direction(all);
    else
        fairleads_one_by_one(all);
}

// One X and one Y for all lines, each placed in the quadrant of its
// direction (its angle, or the bearing of its anchor).
void LineEditor::fairleads_by_direction(const std::vector<int>& all) {
    if (all.empty()) return;
    const int first = all.front();
    // The absolute value is offered because the sign is not the user's to give here. It is
    // stripped from the answer too, and the direction of each line sets it below. The first line
    // of the list supplies the default, with 30 m as the fallback.
    float x = within(std::fabs(d_.tpx1(first)), -1000.0f, 1000.0f, 30.0f);
    if ((istat_ = ask("X - coord. of fairlead ( m )", -1000.0f, 1000.0f, x)) < 0) return;
    x = std::fabs(x);
    float y = within(std::fabs(d_.tpx2(first)), -1000.0f, 1000.0f, 30.0f);
    if ((istat_ = ask("Y - coord. of fairlead ( m )", -1000.0f, 1000.0f, y)) < 0) return;
    y = std::fabs(y);
    std::vector<std::string> errs;
    for (const int il : all) {
        // INILIN 1 and 2 store an angle relative to the vessel, which is used as it stands. INILIN
        // 3 stores global anchor coordinates, so the bearing comes from atan2 and the vessel
        // heading is subtracted to bring it into the same frame.
        if (d_.inilin(il) == 1 || d_.inilin(il) == 2)
            MODLIN_STATE.lastdir = d_.alfa(il);
        else if (d_.inilin(il) == 3)
            MODLIN_STATE.lastdir = std::atan2(d_.x2ganc(il), d_.x1ganc(il)) - vhead_;
        else
            errs.push_back(inilin_error(il));
        const float c = std::cos(MODLIN_STATE.lastdir);
        const float s = std::sin(MODLIN_STATE.lastdir);
        // A cosine or sine below 0.0087 means a direction within about half a degree of an axis,
        // and that coordinate becomes 0. Without the test, a tiny rounding error at 90 degrees
        // would place the fairlead at the full X. With X 40 and Y 30, a direction of 135 degrees
        // gives (-40, 30) and 90 degrees gives (0, 30).
        d_.tpx1(il) = std::fabs(c) < 0.0087f ? 0.0f : std::copysign(x, c);
        d_.tpx2(il) = std::fabs(s) < 0.0087f ? 0.0f : std::copysign(y, s);
        d_.iniflg(il) = 1;
    }
    if (!errs.empty()) wr(0, 0, errs);
}

void LineEditor::fairleads_one_by_one(const std::vector<int>& all) {
    const auto sel = choose(all, static_cast<int>(all.size()), 1);
    if (!sel) return;
    for (const int il : *sel) {
        float x = within(d_.tpx1(il), -1000.0f, 1000.0f, 0.0f);
        if ((istat_ = ask("X - coord. of line" + i3(il) + " ( m )", -1000.0f, 1000.0f, x)) < 0) return;
        d_.tpx1(il) = x;
        float y = within(d_.tpx2(il), -1000.0f, 1000.0f, 0.0f);
        if ((istat_ = ask("Y - coord. of line" + i3(il) + " ( m )", -1000.0f, 1000.0f, y)) < 0) return;
        d_.tpx2(il) = y;
        d_.iniflg(il) = 1;
    }
}

// Item 8: how each selected line is initialised, with the values that way needs.
void LineEditor::initialization_item(const std::vector<int>& all) {
    title("MODIFY LINE DATA - ALTERNATIVE LINE INPUT PARAMETERS");
    const auto sel = choose(all, static_cast<int>(all.size()), 1);
    if (!sel) return;
    for (const int il : *sel)
        if (!initialize_line(il)) return;
}

/// The initialisation way of line IL and its values; false when a question
/// failed (ISTAT holds the status).
bool LineEditor::initialize_line(int il) {
    static const std::vector<std::string> kIni = {"Tension in upper end and hor. angle are input",
                                                  "Horizontal distance and angle are input",
                                                  "Horizontal anchor coordinates are input"};
    int choice = within(d_.inilin(il), 1, 3, 1);
    if ((istat_ = menu("Initialize parameter of line No. " + i3(il) + " - INILIN", kIni, dialogue::MENU_PLAIN, choice)) <
        0)
        return false;
    // A choice outside 1..3 leaves the line unchanged. The result is still true, so
    // initialization_item goes on with the next selected line.
    if (choice < 1 || choice > 3) return true;
    d_.inilin(il) = choice;
    // The flag is raised before the values are asked for, so a line whose way of initialisation
    // has changed stays marked even if a later question fails.
    d_.iniflg(il) = 1;
    const std::string no = i3(il);
    if (choice == 1 || choice == 2) {
        // ALFA is stored in radians and asked for in degrees. The stored value is converted for
        // the default and the answer is converted back, so a stored pi/2 is offered as 90.
        float a = within(d_.alfa(il) * plat::fm::rad_to_deg_f, -360.0f, 360.0f, 0.0f);
        if ((istat_ = ask("Hor. angle from vessel x-axis of line No. " + no + " (deg)", -360.0f, 360.0f, a)) < 0)
            return false;
        d_.alfa(il) = a / plat::fm::rad_to_deg_f;
    }
    if (choice == 1) {
        float t = within(d_.tens(il) / KN, 0.0001f, 1.0e6f, 1000.0f);
        if ((istat_ = ask("Tension at fairlead of line No. " + no + " (KN)", 0.0001f, 1.0e6f, t)) < 0) return false;
        d_.tens(il) = t * KN;
    } else if (choice == 2) {
        float h = within(d_.xhor(il), 0.01f, 1.0e5f, 100.0f);
        if ((istat_ = ask("Horizontal distance between ends of line No. " + no + " (m)", 0.01f, 1.0e5f, h)) < 0)
            return false;
        d_.xhor(il) = h;
    } else {
        float x = within(d_.x1ganc(il), -1.0e5f, 1.0e5f, 100.0f);
        if ((istat_ = ask("X - coord. of anchor of line No. " + no + " (m)", -1.0e5f, 1.0e5f, x)) < 0) return false;
        d_.x1ganc(il) = x;
        float y = within(d_.x2ganc(il), -1.0e5f, 1.0e5f, 100.0f);
        if ((istat_ = ask("Y - coord. of anchor of line No. " + no + " (m)", -1.0e5f, 1.0e5f, y)) < 0) return false;
        d_.x2ganc(il) = y;
    }
    // The run length is asked for only when the winch may be run. The question starts from 0 and
    // not from the stored length, because the line begins anew here; item 13 is the one that edits
    // the accumulated value.
    if (d_.iwirun(il) == 1) {
        float w = 0.0f;
        if ((istat_ = ask("Run length of winch of line No. " + no + " (m)", -1000.0f, 1000.0f, w)) < 0) return false;
        d_.xwinch(il) = w;
    }
    return true;
}

/// Items 9 to 13, one initialisation value each: its title, the heading of
/// its listing, and which lines can take it with the value listed, or the
/// notice that says why not.
struct ValueItem {
    const char* title;
    std::vector<std::string> heading;
};
const ValueItem& value_item_text(int item) {
    static const ValueItem kItems[] = {
        {"MODIFY LINE DATA - HORIZONTAL ANGLE (LINE PATERN)", {"Line number       Direction (deg.)"}},
        {"MODIFY LINE DATA - TENSION AT FAIRLEAD", {"Line number          Tension (kN)"}},
        {"MODIFY LINE DATA - HORIZONTAL DISTANCE OF LINE ENDS",
         {"Line number          Horizontal distance ", "                     of line ends (m)"}},
        {"MODIFY LINE DATA - GLOBAL ANCHOR COORDINATES (HORIZONTAL)",
         {"Z - coord. of anchor points are modified in", "MODIFY LINE CHARACTERISTIC DATA ",
          "Line number           X (m)      Y (m)"}},
        {"MODIFY LINE DATA - RUN LENGTH OF WINCH", {"Line number       Accumulated run length of winch (m)"}}};
    // ITEM must be 9..13, since the table starts at item 9. MODLIN ensures this by handling 1 to 8
    // itself and sending the rest here. The table is static, so the returned reference stays
    // valid.
    return kItems[item - 9];
}

void LineEditor::value_item(const std::vector<int>& all, int item) {
    const ValueItem& text = value_item_text(item);
    title(text.title);
    std::vector<int> cand;
    std::vector<std::string> rows;
    // Each line adds one row, either its value or the reason why it cannot be changed, so the
    // listing follows the order of the line list. Lines that can be changed are also collected in
    // CAND, the only ones offered for selection afterwards.
    for (const int il : all) {
        const int ini = d_.inilin(il);
        const bool in3 = ini >= 1 && ini <= 3;
        // Items 9 to 11 need a valid INILIN to pick a value or a notice. Items 12 and 13 skip this
        // test: 13 does not use INILIN, and 12 lets an odd value through to the listing, which
        // anchor_values then passes over.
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
                if (c) rows.push_back(value_row(d_, il, {d_.alfa(il) * plat::fm::rad_to_deg_f}));
                break;
            case 10:
                c = ini == 1;
                note = "          Distance of line ends used";
                if (c) rows.push_back(value_row(d_, il, {d_.tens(il) / KN}));
                break;
            case 11:
                c = ini == 2;
                note = ini == 1 ? "          Tension is used" : "          Global anchor coordinates are used";
                if (c) rows.push_back(value_row(d_, il, {d_.xhor(il)}));
                break;
            case 12:
                c = ini != 1 && ini != 2;
                note = ini == 1 ? "          Tension is used" : "          Horizontal distance is used";
                if (c) rows.push_back(value_row(d_, il, {d_.x1ganc(il), d_.x2ganc(il)}));
                break;
            default:
                // A run length can be edited only while INIFLG is 0. winch_run_values raises the
                // flag, so a line just edited is listed as not initialized until its flag has been
                // lowered again. That notice also takes precedence when the winch may not be run.
                c = d_.iwirun(il) == 1 && d_.iniflg(il) == 0;
                note = d_.iniflg(il) == 1 ? "          Line not initialized" : "          Winch can not be run";
                if (c) rows.push_back(value_row(d_, il, {d_.xwinch(il)}));
                break;
        }
        if (c)
            cand.push_back(il);
        else
            rows.push_back(notice_row(d_, il, note));
    }
    wr(1, 1, text.heading);
    wr_rows(rows);
    if (cand.empty()) {
        wr(1, 0, {item == 13 ? "Not possible to change run length of any winch"
                             : "Not possible to change values to any line(s)"});
        // The item chosen cannot be done: a batch run ends at its choice.
        dialogue::refuse_answer("MODIFY LINE DATA");
        istat_ = pause();
        return;
    }
    switch (item) {
        case 9: angle_values(all, cand); break;
        case 10: tension_values(all, cand); break;
        case 11: distance_values(cand); break;
        case 12: anchor_values(cand); break;
        default: winch_run_values(all, cand); break;
    }
}

// Item 9: the line directions, all at a constant angular step or one by one.
void LineEditor::angle_values(const std::vector<int>& all, const std::vector<int>& cand) {
    wr(1, 0, {"Lines with fixed anchor points as input line data will NOT be", "included in this distribution"});
    int ians = 0;
    if ((istat_ = yesno("New angle for all lines and constant angular step ?", 0, ians)) < 0) return;
    if (ians == 1) {
        // CAND is not empty here, because value_item returns before this call when it is, so the
        // division is valid. The default start is half a step: eight lines give a step of 45 and a
        // start of 22.5, hence 22.5, 67.5 and so on up to 337.5 degrees.
        const float step = 360.0f / static_cast<float>(cand.size());
        float a = step / 2.0f;
        if ((istat_ = ask("Start angle ( deg )", -180.0f, 360.0f, a)) < 0) return;
        for (const int il : all) {
            if (std::find(cand.begin(), cand.end(), il) == cand.end()) continue;
            // The remainder keeps the angle within one turn: a start of 350 with a step of 45 goes
            // on as 35, not 395. It keeps the sign, so a start of -90 stays -90.
            a = std::fmod(a, 360.0f);
            d_.alfa(il) = a / plat::fm::rad_to_deg_f;
            d_.iniflg(il) = 1;
            // The line's tables belong to the old direction, so they are given up. For a directly
            // given characteristic they are put back from DIRTAB when the SYSTEM.MODIFY menu is
            // left.
            d_.lcflag(il) = 0;
            a += step;
        }
        return;
    }
    const auto sel = choose(cand, static_cast<int>(cand.size()), 1);
    if (!sel) return;
    for (const int il : *sel) {
        float a = within(d_.alfa(il) * plat::fm::rad_to_deg_f, -360.0f, 360.0f, 0.0f);
        if ((istat_ = ask("Direction of line" + i3(il) + " ( deg )", -360.0f, 360.0f, a)) < 0) return;
        d_.alfa(il) = a / plat::fm::rad_to_deg_f;
        d_.iniflg(il) = 1;
        d_.lcflag(il) = 0;
    }
}

// Item 10: the fairlead tensions, one for all or one by one.
void LineEditor::tension_values(const std::vector<int>& all, const std::vector<int>& cand) {
    int ians = 0;
    if ((istat_ = yesno("New and equal tension in all (possible) lines ?", 0, ians)) < 0) return;
    if (ians == 1) {
        // ALL has at least one member here, because the candidates were drawn from it and
        // value_item stops when there are none.
        const int first = all.front();
        if (d_.inilin(first) != 1) {
            wr(1, 1, {"Not possible to modify tension in any lines !"});
            dialogue::refuse_answer("New and equal tension in all (possible) lines ?");
            return;
        }
        float t = d_.tens(first) / KN;
        // Written as a negated comparison so that a stored NaN also falls back to 1000 kN, along
        // with zero, negative and excessive values.
        if (!(t > 0.0f) || t > 1.0e6f) t = 1000.0f;
        t = within(t, 0.0001f, 1.0e6f, 1000.0f);
        if ((istat_ = ask("Give line tension (kN)", 0.0001f, 1.0e6f, t)) < 0) return;
        for (const int il : all)
            if (d_.inilin(il) == 1) {
                d_.tens(il) = t * KN;
                d_.iniflg(il) = 1;
            }
        return;
    }
    const auto sel = choose(cand, static_cast<int>(cand.size()), 1);
    if (!sel) return;
    for (const int il : *sel) {
        float t = within(d_.tens(il) / KN, 0.0001f, 1.0e5f, 1000.0f);
        if ((istat_ = ask("     Tension in line" + i3(il) + " ( kN )", 0.0001f, 1.0e5f, t)) < 0) return;
        d_.tens(il) = t * KN;
        d_.iniflg(il) = 1;
    }
}

// Item 11: the horizontal distances between the line ends.
void LineEditor::distance_values(const std::vector<int>& cand) {
    const auto sel = choose(cand, static_cast<int>(cand.size()), 1);
    if (!sel) return;
    // Candidates for this item have INILIN 2, so XHOR is the value their initialisation uses and
    // no further test is made.
    for (const int il : *sel) {
        float h = within(d_.xhor(il), 0.0f, 1.0e5f, 100.0f);
        if ((istat_ = ask("Horizontal distance " + i3(il) + " ( m )", 0.0f, 1.0e5f, h)) < 0) return;
        d_.xhor(il) = h;
        d_.iniflg(il) = 1;
    }
}

// Item 12: the global horizontal anchor coordinates.
void LineEditor::anchor_values(const std::vector<int>& cand) {
    const auto sel = choose(cand, static_cast<int>(cand.size()), 1);
    if (!sel) return;
    for (const int il : *sel) {
        // value_item also lists lines whose INILIN is outside 1..3 as candidates. They are skipped
        // here, because their anchor coordinates are not what initialises them.
        if (d_.inilin(il) != 3) continue;
        float x = within(d_.x1ganc(il), -1.0e5f, 1.0e5f, 100.0f);
        if ((istat_ = ask("X - coord. of anchor of line No. " + i3(il) + " (m)", -1.0e5f, 1.0e5f, x)) < 0) return;
        d_.x1ganc(il) = x;
        float y = within(d_.x2ganc(il), -1.0e5f, 1.0e5f, 100.0f);
        if ((istat_ = ask("Y - coord. of anchor of line No. " + i3(il) + " (m)", -1.0e5f, 1.0e5f, y)) < 0) return;
        d_.x2ganc(il) = y;
        d_.iniflg(il) = 1;
        d_.lcflag(il) = 0;
    }
}

// Item 13: the accumulated run lengths of the winches that may be run.
void LineEditor::winch_run_values(const std::vector<int>& all, const std::vector<int>& cand) {
    const auto sel = choose(cand, static_cast<int>(all.size()), 1);
    if (!sel) return;
    for (const int il : *sel) {
        if (d_.iwirun(il) != 1 || d_.iniflg(il) != 0) continue;
        float w = within(d_.xwinch(il), -1.0e5f, 1.0e5f, 0.0f);
        // The status goes to a local first because 10 has to be told apart: it leaves both the
        // length and INIFLG untouched. Raising the flag there would mark a line for initialisation
        // although nothing had changed.
        const int ist = ask("Accumulated run length of winch " + i3(il) + " (m)", -1.0e5f, 1.0e5f, w);
        if (ist < 0) {
            istat_ = ist;
            return;
        }
        if (ist != 10) {
            d_.xwinch(il) = w;
            d_.iniflg(il) = 1;
        }
    }
}

}  // namespace

void MODLIN(int& moorsw, int mxlin, int mxcha, int& nlin, std::span<int> iline, plat::Array2<int>& linint,
            plat::Array2<float>& linrea, std::span<int> isel, std::span<int> icand, std::span<float> rwork,
            float vhead, std::span<const int> units, int& istat) {
    istat = 0;
    // The editor lives for the whole dialogue and shares NLIN, ILINE and ISTAT with this function,
    // so the tests in the loop below see what the items have done.
    LineEditor ed(mxlin, mxcha, nlin, iline, linint, linrea, isel, icand, rwork, vhead, units, istat);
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
        // Tested on every round, since deleting the last line brings the count back to 0. If no
        // target is chosen in copy_item, the count stays 0 and the menu is still shown.
        if (nlin == 0) {
            int ians = 0;
            if ((istat = yesno("No lines are defined; create new line(s) ?", 1, ians)) < 0) break;
            if (ians == 0) break;
            ed.copy_item();
            if (istat < 0) break;
        }
        // The limit is the editor's and not the MXLIN argument, as the arrays handed in may hold
        // fewer lines than the argument says.
        if (nlin < 0 || nlin > ed.mxlin()) {
            const std::string heading = frame::banner_text(frame::Banner::routine, "MODLIN");
            wr(0, 0, {heading, "Number of lines = " + i3(nlin) + ", Out of range"});
            frame::batch_failure();
            istat = pause();
            break;
        }
        int item = 0;
        if ((istat = menu("MODIFY LINE DATA", kOpts, dialogue::MENU_RETURN, item)) < 0) break;
        if (item == 0) break;
        if (item < 1 || item > 13) item = 1;

        // A snapshot of the list, taken anew for each item. delete_item rewrites ILINE while it
        // works from this copy.
        const std::vector<int> all = ed.lines();
        switch (item) {
            case 1: ed.delete_item(all); break;
            case 2: ed.copy_item(); break;
            case 3: ed.characteristic_item(all); break;
            case 4: ed.winch_allowed_item(all); break;
            case 5: ed.break_restore_item(all, true); break;
            case 6: ed.break_restore_item(all, false); break;
            case 7: ed.fairlead_item(all); break;
            case 8: ed.initialization_item(all); break;
            default: ed.value_item(all, item); break;
        }
        if (istat < 0) break;
        // Only a negative status ends the dialogue. A positive one left by the item's last
        // question is cleared before the next round.
        istat = 0;
    }
    // The exits from the loop are breaks and not returns, so the switch is brought into line with
    // the final line count after a failure as well.
    moorsw = nlin >= 1 ? 1 : 0;
}

}  // namespace sysdef
