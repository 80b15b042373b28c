// The thruster dialogue MODTHR and the DP/ATA dialogue MODATA of SYSTEM.MODIFY,
// showing kN, kNm and degrees and storing N, Nm and radians.
#include "system/modthr.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "dialogue/exitcodes.hpp"
#include "frame/prtcom.hpp"
#include "platform/fio.hpp"
#include "system/modsys_util.hpp"

namespace sysdef {

namespace fio = plat::fio;
using namespace dialogue;

namespace {

int print_unit(std::span<const int> units) { return frame::UnitList{units}.screen(); }

/// Asks a question again while its status is negative, as long as the run
/// is interactive; in batch mode the failure is returned at once.
template <class Q>
int ask_until(Q q) {
    // A status of zero or more counts as an answer. The question is a callable rather than a
    // stored result, so each round really asks again; the loop has no retry limit and ends on an
    // answer or in a batch run, where nobody could correct the input.
    for (;;) {
        const int ist = q();
        if (ist >= 0) return ist;
        if (batch()) return ist;
    }
}

// Lets the dialogues count thrusters from 1 as the user does: thruster 1 is element 0. K must lie
// in 1..size, because the subtraction is unsigned (0 would become a huge index) and the span is
// not asked to check it.
template <class T>
T& at(std::span<T> sp, int k) {
    return sp[static_cast<std::size_t>(k - 1)];
}

/// The thruster tables handed to MODTHR and the questions asked about them.
/// Each menu item is one member function returning the status of the last
/// question (negative: the dialogue stopped).
class ThrusterEditor {
public:
    // Takes spans and references, not copies, so every accepted answer lands at once in the
    // caller's tables, and NTHR and ATASW change for the caller too. The caller's data must
    // outlive the editor. MXTHR is copied, so it has to be brought within the array sizes before
    // this call.
    ThrusterEditor(int mxthr, int& nthr, std::span<float> ttpx1, std::span<float> ttpx2, std::span<float> tforce,
                   std::span<float> tdir, std::span<float> ftmax, std::span<int> ithrty, std::span<int> ithrdp,
                   int& atasw, const std::array<plat::Text<8>, 2>& typnam, std::span<float> rwork, float raddeg)
        : mxthr_(mxthr), nthr_(nthr), ttpx1_(ttpx1), ttpx2_(ttpx2), tforce_(tforce), tdir_(tdir), ftmax_(ftmax),
          ithrty_(ithrty), ithrdp_(ithrdp), atasw_(atasw), typnam_(typnam), rwork_(rwork), raddeg_(raddeg) {}

    // Item 1 changes the length of the list and is the one item that works on an empty list;
    // edit_item serves items 2 to 6 and relies on at least one thruster being there.
    [[nodiscard]] int number_item();
    [[nodiscard]] int edit_item(int isel);

private:
    // Code 2 picks the second name and every other code the first, so an unexpected type code
    // cannot index outside the two names.
    std::string tname(int t) const { return std::string(typnam_[t == 2 ? 1 : 0].view()); }
    [[nodiscard]] int ask_dir(int k);
    [[nodiscard]] int ask_force(int k);
    [[nodiscard]] int ask_capacity(int k, bool new_one);
    [[nodiscard]] int ask_coords(int k);
    [[nodiscard]] int ask_type(int k, int idef);
    [[nodiscard]] int ask_ata(int k, int idef);
    [[nodiscard]] int add_thrusters(int nnew);
    [[nodiscard]] int remove_thrusters(int nnew);
    void show_list(int isel);
    [[nodiscard]] int choose_thruster(int isel, int& ksel) const;
    [[nodiscard]] int edit_one(int isel, int k);

    // Upper limit of NTHR and of every thruster index used while adding; it must not exceed the
    // shortest table.
    int mxthr_;
    int& nthr_;
    std::span<float> ttpx1_, ttpx2_, tforce_, tdir_, ftmax_;
    std::span<int> ithrty_, ithrdp_;
    // The code here tells three states apart: negative means no ATA system is defined, 1 is raised
    // to 2 when a thruster is put under ATA control, and 2 falls back to 1 when the list is
    // emptied.
    int& atasw_;
    const std::array<plat::Text<8>, 2>& typnam_;
    std::span<float> rwork_;
    // Degrees per radian: stored angles are multiplied by it for display and answers divided by it
    // before storing.
    float raddeg_;
};

// The questions of one thruster; each is asked again after a negative
// status while interactive.
int ThrusterEditor::ask_dir(int k) {
    // The stored angle is offered as default in degrees, so 1.5708 rad appears as 90. A value
    // outside the question's range, such as 7 rad (about 401 degrees), is offered as 0, since a
    // default must itself be an acceptable answer. The table changes when an answer is accepted,
    // not before.
    float v = within(at(tdir_, k) * raddeg_, -180.0f, 360.0f, 0.0f);
    const int ist = ask_until([&] { return ask("Force dir. of thruster " + i3(k) + " ( deg )", -180.0f, 360.0f, v); });
    if (ist >= 0) at(tdir_, k) = v / raddeg_;
    return ist;
}

int ThrusterEditor::ask_force(int k) {
    // Same pattern as the direction: 250000 N is offered as 250 kN and an accepted 300 is stored
    // as 300000 N. The limits here and in the question must be kept equal, or the default could
    // fall outside the accepted range.
    float v = within(at(tforce_, k) / KN, -10000.0f, 10000.0f, 0.0f);
    const int ist = ask_until([&] { return ask("Force of thruster" + i3(k) + " ( kN )", -10000.0f, 10000.0f, v); });
    if (ist >= 0) at(tforce_, k) = v * KN;
    return ist;
}

int ThrusterEditor::ask_capacity(int k, bool new_one) {
    float v = at(ftmax_, k) / KN;
    // A new thruster's slot may hold zero, which the range test below would accept, so a capacity
    // under 0.01 kN is replaced by 400 kN first. For an existing thruster a capacity of 0 is kept
    // as the default.
    if (new_one && v < 0.01f) v = 400.0f;
    v = within(v, 0.0f, 100000.0f, 400.0f);
    const int ist = ask_until([&] { return ask("Capacity of thruster" + i3(k) + " ( kN )", 0.0f, 100000.0f, v); });
    if (ist >= 0) at(ftmax_, k) = v * KN;
    return ist;
}

int ThrusterEditor::ask_coords(int k) {
    float x = within(at(ttpx1_, k), -1000.0f, 1000.0f, 0.0f);
    int ist = ask_until([&] { return ask("X - coord. of thruster" + i3(k) + " ( m )", -1000.0f, 1000.0f, x); });
    if (ist < 0) return ist;
    // X is stored before Y is asked, so a batch failure at the Y question leaves the new X beside
    // the old Y.
    at(ttpx1_, k) = x;
    float y = within(at(ttpx2_, k), -1000.0f, 1000.0f, 0.0f);
    ist = ask_until([&] { return ask("Y - coord. of thruster" + i3(k) + " ( m )", -1000.0f, 1000.0f, y); });
    if (ist >= 0) at(ttpx2_, k) = y;
    return ist;
}

int ThrusterEditor::ask_type(int k, int idef) {
    // Has its own loop instead of ask_until because the line naming the current type and
    // explaining the codes has to be written again before each repeat.
    for (;;) {
        wr(1, 1, {"Thruster" + i3(k) + " is" + tname(idef), "( 1 = Azimuth,   2 = Fixed )"});
        // Reset in every round, so a failed attempt cannot change the default of the next one.
        int t = idef;
        const int ist = ask("Type - thruster" + i3(k), 1.0f, 2.0f, t);
        if (ist >= 0) {
            // Any other number (the range check off) is taken as azimuth;
            // a batch run ends at it.
            if (t != 1 && t != 2) dialogue::refuse_answer("Type - thruster" + i3(k));
            at(ithrty_, k) = t == 2 ? 2 : 1;
            return ist;
        }
        if (batch()) return ist;
    }
}

// Asks once and hands a negative status back; edit_one adds the repetition by wrapping this call
// in ask_until.
int ThrusterEditor::ask_ata(int k, int idef) {
    int ians = 0;
    const int ist = yesno("Is thruster" + i3(k) + " controlled by ATA system ?", idef, ians);
    if (ist < 0) return ist;
    // The yes/no answer 0 or 1 is stored as 1 or 2, so yes becomes 2, the value show_list prints
    // as "y".
    at(ithrdp_, k) = ians + 1;
    // The switch goes from 1 to 2 with the first thruster put under control. Other switch values
    // are left alone, and answering no does not lower it here.
    if (at(ithrdp_, k) == 2 && atasw_ == 1) atasw_ = 2;
    return ist;
}

// Item 1: the number of thrusters; new ones are asked for in full, removed
// ones chosen one by one.
int ThrusterEditor::number_item() {
    dialogue::WRTEXT(3, 0, 0, std::span<const std::string>{});
    int nnew = nthr_;
    if (const int ist = ask_until([&] { return ask("Number of thrusters", 0.0f, static_cast<float>(mxthr_), nnew); });
        ist < 0)
        return ist;
    if (nnew < 0 || nnew > mxthr_) dialogue::refuse_answer("Number of thrusters");  // the range check off
    // Needed even after the question's own limits: with the range check off a larger number could
    // get through, and add_thrusters would then write past the tables.
    nnew = std::clamp(nnew, 0, mxthr_);
    if (nnew == nthr_) return 0;
    // Emptying the list needs no choice of thrusters, so the removal questions are skipped. It
    // also means that remove_thrusters is called with NNEW of at least 1.
    if (nnew == 0) {
        nthr_ = 0;
        if (atasw_ == 2) atasw_ = 1;
        return 0;
    }
    return nnew > nthr_ ? add_thrusters(nnew) : remove_thrusters(nnew);
}

int ThrusterEditor::add_thrusters(int nnew) {
    int ist = 0;
    // The slots beyond the present count are filled in place. Their old contents serve as defaults
    // for direction, force, capacity and coordinates, so values left by thrusters removed earlier
    // can show up again as suggestions.
    for (int k = nthr_ + 1; k <= nnew; ++k) {
        if ((ist = ask_type(k, 1)) < 0) return ist;
        if ((ist = ask_dir(k)) < 0) return ist;
        if ((ist = ask_force(k)) < 0) return ist;
        if ((ist = ask_capacity(k, true)) < 0) return ist;
        if ((ist = ask_coords(k)) < 0) return ist;
        // Set before the ATA question because that question is skipped when no ATA system is
        // defined; a 2 left in the slot by a removed thruster would otherwise survive.
        at(ithrdp_, k) = 1;
        if (atasw_ >= 0 && (ist = ask_ata(k, 0)) < 0) return ist;
    }
    // The count is raised after the last new thruster is complete. If a question fails on the way,
    // the old count stands and the partly filled slots remain outside the list.
    nthr_ = nnew;
    return 0;
}

int ThrusterEditor::remove_thrusters(int nnew) {
    // Removal marks: thruster i is kept while its mark is i.
    std::vector<float> own;
    // The caller's work array is used when it is long enough, and its first NTHR values are
    // overwritten. Otherwise OWN takes its place; it is declared outside the block so that the
    // span does not outlive its storage.
    std::span<float> mark = rwork_;
    if (mark.size() < static_cast<std::size_t>(nthr_)) {
        own.assign(static_cast<std::size_t>(nthr_), 0.0f);
        mark = own;
    }
    // A mark of 0 means removed. The later tests compare with 0.1 because the marks are floats;
    // the smallest mark of a kept thruster is 1.
    for (int i = 1; i <= nthr_; ++i) at(mark, i) = static_cast<float>(i);
    // One question per thruster to go: from 5 down to 3 asks twice. The numbers stay those of the
    // old list throughout, since nothing is moved until all choices are made; a batch failure in
    // this loop therefore leaves the thruster tables untouched.
    for (int r = 0; r < nthr_ - nnew; ++r) {
        // The default is the highest-numbered thruster not yet removed. With 4 thrusters and
        // number 4 just removed it is 3. One is still marked at every question, because at least
        // one thruster is kept.
        int idef = nthr_;
        while (idef > 1 && at(mark, idef) < 0.1f) --idef;
        int k = idef;
        for (;;) {
            k = idef;
            const int ist = ask("Removal of thruster", 1.0f, static_cast<float>(nthr_), k);
            if (ist < 0) {
                if (batch()) return ist;
                continue;
            }
            if (k >= 1 && k <= nthr_ && at(mark, k) >= 0.1f) break;
            // A thruster removed already is asked again; a batch run ends at it.
            dialogue::refuse_answer("Removal of thruster");
        }
        at(mark, k) = 0.0f;
    }
    // Closes the gaps in place, J being the next free position. With 4 thrusters and number 2
    // removed, 3 moves to 2 and 4 to 3. J never exceeds I, so no entry is overwritten before it
    // has been read. Every table with one value per thruster must be copied here, or its values
    // would end up with the wrong thruster.
    int j = 0;
    for (int i = 1; i <= nthr_; ++i) {
        if (at(mark, i) < 0.1f) continue;
        ++j;
        if (j == i) continue;
        at(ttpx1_, j) = at(ttpx1_, i);
        at(ttpx2_, j) = at(ttpx2_, i);
        at(tforce_, j) = at(tforce_, i);
        at(tdir_, j) = at(tdir_, i);
        at(ftmax_, j) = at(ftmax_, i);
        at(ithrty_, j) = at(ithrty_, i);
        at(ithrdp_, j) = at(ithrdp_, i);
    }
    nthr_ = nnew;
    return 0;
}

// The list of item ISEL (2 to 6).
void ThrusterEditor::show_list(int isel) {
    // The heading is set inside the row loop, so it would stay blank for an empty list; MODTHR
    // does not come here without a thruster. For item 4, type codes other than 1 and 2 are first
    // corrected to 1 in the caller's table, which also gives edit_one a valid default for the type
    // question.
    std::string head;
    std::vector<std::string> rows;
    if (isel == 4)
        for (int k = 1; k <= nthr_; ++k)
            if (at(ithrty_, k) != 1 && at(ithrty_, k) != 2) at(ithrty_, k) = 1;
    for (int k = 1; k <= nthr_; ++k) {
        switch (isel) {
            case 2:
                head = "Thruster             Force (kN)";
                rows.push_back(plat::fio::format("(3X,I3,17X,F7.1)", k, at(tforce_, k) / KN));
                break;
            case 3:
                head = "Thruster           Capacity (kN)";
                rows.push_back(plat::fio::format("(3X,I3,17X,F7.1)", k, at(ftmax_, k) / KN));
                break;
            case 4:
                head = "Thruster     type    Direction rel. vessel (deg.)";
                rows.push_back(plat::fio::format("(2X,I3,5X,A8,F13.1)", k, tname(at(ithrty_, k)),
                                                 at(tdir_, k) * raddeg_));
                break;
            case 5:
                head = "Thruster            X (m)      Y (m)";
                rows.push_back(plat::fio::format("(2X,I3,9X,2F11.2)", k, at(ttpx1_, k), at(ttpx2_, k)));
                break;
            default:
                head = "Thruster controlled by ATA syst.";
                rows.push_back(plat::fio::format("(3X,I3,17X,A)", k, at(ithrdp_, k) == 2 ? "y" : "n"));
                break;
        }
    }
    wr(1, 1, {head});
    wr_rows(rows);
}

// The thruster to modify: KSEL 0 for all, negative to return.
int ThrusterEditor::choose_thruster(int isel, int& ksel) const {
    // Indexed directly by the menu item. The two blank entries stand for 0 and 1, which do not
    // come here, so a new menu item needs its text at the matching place.
    static const char* const kAll[] = {"",
                                       "",
                                       "          0 => All thrust forces are modified",
                                       "          0 => All thrust capacities are modified",
                                       "          0 => New directions of all thrusters",
                                       "          0 => New coord. of all thrusters",
                                       "          0 => All thrusters are modified"};
    for (;;) {
        wr(1, 1, {isel == 4 ? "Neg. number  = > RETURN" : "Neg. number => RETURN", kAll[isel]});
        // The default is to return, so accepting it changes no thruster. It is set again in each
        // round in case a failed question altered it.
        ksel = -1;
        const int ist = ask("Thruster number", -1.0f, static_cast<float>(nthr_), ksel);
        // The status says whether the question was answered, and the choice itself travels in
        // KSEL; a negative KSEL with status 0 is a normal wish to return, not a failure.
        if (ist >= 0) return 0;
        if (batch()) return ist;
    }
}

// The questions of item ISEL for thruster K.
int ThrusterEditor::edit_one(int isel, int k) {
    int ist = 0;
    switch (isel) {
        case 2: ist = ask_force(k); break;
        case 3: ist = ask_capacity(k, false); break;
        case 4:
            // Type and direction belong to one menu item, and the direction is asked after the
            // type has been stored; a failure at the type question skips it.
            ist = ask_type(k, at(ithrty_, k));
            if (ist >= 0) ist = ask_dir(k);
            break;
        case 5: ist = ask_coords(k); break;
        default: ist = ask_until([&] { return ask_ata(k, at(ithrdp_, k) == 2 ? 0 : 1); }); break;
    }
    return ist;
}

// Items 2 to 6: the list, the thruster chosen, and its questions.
int ThrusterEditor::edit_item(int isel) {
    show_list(isel);
    int ksel = -1;
    if (const int ist = choose_thruster(isel, ksel); ist < 0) return ist;
    if (ksel > nthr_) dialogue::refuse_answer("Thruster number");  // the range check off
    // Zero is returned, so MODTHR shows its menu again instead of ending the dialogue.
    if (ksel < 0 || ksel > nthr_) return 0;
    // Choice 0 becomes the range 1..NTHR and any other number a range of one: with 4 thrusters, 0
    // gives 1 to 4 and 3 gives 3 to 3. If a question fails partway, the thrusters already done
    // keep their new values.
    const int k1 = ksel == 0 ? 1 : ksel;
    const int k2 = ksel == 0 ? nthr_ : ksel;
    for (int k = k1; k <= k2; ++k)
        if (const int ist = edit_one(isel, k); ist < 0) return ist;
    return 0;
}

}  // namespace

void MODTHR(int mxthr, int& nthr, std::span<float> ttpx1, std::span<float> ttpx2, std::span<float> tforce,
            std::span<float> tdir, std::span<float> ftmax, std::span<int> ithrty, std::span<int> ithrdp, int& atasw,
            const std::array<plat::Text<8>, 2>& typnam, std::span<float> rwork, std::span<const int> units,
            float raddeg, int& istat) {
    istat = 0;
    const int iprt = print_unit(units);
    // Never beyond the arrays handed in.
    const std::size_t room = std::min({ttpx1.size(), ttpx2.size(), tforce.size(), tdir.size(), ftmax.size(),
                                       ithrty.size(), ithrdp.size()});
    // The order matters: MXTHR is cut to the shortest table first, then NTHR to MXTHR. With tables
    // of 12 and MXTHR 20 the limit becomes 12, and an NTHR of 15 is changed to 12 for the caller
    // as well.
    mxthr = std::clamp(mxthr, 0, static_cast<int>(room));
    nthr = std::clamp(nthr, 0, mxthr);
    static const std::vector<std::string> kOpts = {"NUMBER OF THRUSTERS",
                                                   "FORCE FROM EACH THRUSTER",
                                                   "CAPACITY OF THRUSTERS",
                                                   "TYPE OF THRUSTER and DIRECTION OF THRUST",
                                                   "COORDINATES OF THRUSTERS",
                                                   "ATA THRUSTER"};
    ThrusterEditor ed(mxthr, nthr, ttpx1, ttpx2, tforce, tdir, ftmax, ithrty, ithrdp, atasw, typnam, rwork, raddeg);
    for (;;) {
        wr(2, 0, {heading("SYSTEM.MODIFY.THRUSTER SYSTEM")});
        int isel = 0;
        if ((istat = menu("MODIFY THRUSTER SYSTEM", kOpts, dialogue::MENU_RETURN, isel)) < 0) return;
        if (isel == 0) return;
        if (isel < 1 || isel > 6) isel = 1;

        // Tested on every pass, because item 1 may have emptied the list since the menu was last
        // shown.
        if (isel >= 2 && nthr < 1) {
            fio::write(iprt, "(/5X,A//)", "* No thrusters exists");
            // The item chosen cannot be done: a batch run ends at its choice.
            dialogue::refuse_answer("MODIFY THRUSTER SYSTEM");
            if ((istat = pause(1)) < 0) return;
            continue;
        }
        if (isel == 6 && atasw < 0) {
            fio::write(iprt, "(/5X,A/)", "* ATA system has NOT been defined");
            dialogue::refuse_answer("MODIFY THRUSTER SYSTEM");
            if ((istat = pause(1)) < 0) return;
            continue;
        }
        // Both calls return negative when a question failed, which ends the dialogue, and zero or
        // more when the menu should come up again. The status is kept apart from ISTAT so that
        // ISTAT carries nothing but the menu's status or a failure.
        const int ist = isel == 1 ? ed.number_item() : ed.edit_item(isel);
        if (ist < 0) {
            istat = ist;
            return;
        }
    }
}

void MODATA(std::span<float, 9> atastf, std::span<float, 9> atadmp, std::span<float, 3> atagrf,
            std::span<float, 2> atavrf, std::span<float, 3> atafst, std::span<int, 3> dpmask, int& hdprio, int& atasw,
            std::span<const int> units, float raddeg, int& istat) {
    istat = 0;
    const int iprt = print_unit(units);
    static const std::vector<std::string> kOpts = {"STIFFNESS MATRIX",          "DAMPING MATRIX",
                                                   "GLOBAL REFERENCE POSITION", "REFERENCE POSITION IN VESSEL",
                                                   "STATIC FORCE",              "CONTROL MASK",
                                                   "HEADING PRIORITY"};
    // Asks for one stored value in display units. SCALE is the number of stored units per
    // displayed unit: with 1000 a stored 2500000 N is offered as 2500 kN. A stored value outside
    // the limits is offered as 0, and after a failure V keeps its old value.
    auto askr = [&](std::string_view name, float lo, float hi, float& v, float scale) {
        float x = within(v / scale, lo, hi, 0.0f);
        const int ist = ask(name, lo, hi, x);
        if (ist >= 0) v = x * scale;
        return ist;
    };
    // BASE carries "i i" as a placeholder and COL0 is the column, counted from 1, where it starts:
    // 17 after "Damping element ", 19 after "Stiffness element ". Changing the wording means
    // changing the number too.
    auto matrix = [&](std::span<float, 9> m, std::string base, int col0, std::initializer_list<std::string_view> text) {
        wr(1, 1, text);
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) {
                // A fresh copy for each element, so that its indices go into the untouched
                // placeholder; element (3,1) is asked as "Damping element 3 1".
                std::string p = base;
                plat::set_sub(p, static_cast<std::size_t>(col0), static_cast<std::size_t>(col0 + 2),
                              std::to_string(i) + " " + std::to_string(j));
                // Element (i, j) of a matrix stored by columns.
                float& e = m[static_cast<std::size_t>((j - 1) * 3 + (i - 1))];
                // The questions run along the rows while storage runs down the columns: (1,2) is
                // element 3 and (3,1) is element 2. Each answer is stored at once, so elements
                // before a failed question keep their new values.
                const int ist = askr(p, -1.0e8f, 1.0e8f, e, KN);
                if (ist < 0) return ist;
            }
        return 0;
    };
    for (;;) {
        wr(2, 0, {heading("SYSTEM.MODIFY.DP SYSTEM")});
        int isel = 0;
        if ((istat = menu("MODIFY ATA SYSTEM", kOpts, dialogue::MENU_RETURN, isel)) < 0) return;
        if (isel == 0) {
            // Happens on Return even if no item was edited. A negative switch thus becomes 1,
            // after which MODTHR accepts its ATA item.
            atasw = 1;
            return;
        }
        int ist = 0;
        switch (isel) {
            case 2:
                ist = matrix(atadmp, "Damping element i i", 17,
                             {"Units for damping matrix (kNs/m) (kNs/rad) (kNms/rad)",
                              "Diagonal elements are normally positive",
                              "Elment (3,1) mult. with Surge velocity gives Yaw moment"});
                break;
            case 3:
                ist = askr("X-coord. global ref. pos.", -5000.0f, 5000.0f, atagrf[0], 1.0f);
                if (ist >= 0) ist = askr("Y-coord. global ref. pos.", -5000.0f, 5000.0f, atagrf[1], 1.0f);
                // The scale is radians per degree here, the inverse of RADDEG, because askr
                // divides by it for display: a stored 3.14159 is offered as 180.
                if (ist >= 0) ist = askr("Heading (deg) global ref. pos.", -360.0f, 360.0f, atagrf[2], 1.0f / raddeg);
                break;
            case 4:
                ist = askr("X-coord. : Ref. pos. on vessel", -1000.0f, 1000.0f, atavrf[0], 1.0f);
                if (ist >= 0) ist = askr("Y-coord. : Ref. pos. on vessel", -1000.0f, 1000.0f, atavrf[1], 1.0f);
                break;
            case 5:
                ist = askr("Surge force (kN)", -900000.0f, 900000.0f, atafst[0], KN);
                if (ist >= 0) ist = askr("Sway force (kN)", -900000.0f, 900000.0f, atafst[1], KN);
                if (ist >= 0) ist = askr("Yaw moment (kNm)", -900000.0f, 900000.0f, atafst[2], KN);
                break;
            case 6: {
                fio::write(iprt, "*", " Present control mask: ", dpmask[0], dpmask[1], dpmask[2]);
                const std::vector<std::string> names = {"Control surge ? (0=no, 1=yes)", "Control sway ? (0=no, 1=yes)",
                                                        "Control yaw ? (0=no, 1=yes)"};
                // Lower and upper limit in turn for each of the three digits, so a further
                // question needs another pair as well as another name.
                const float range[6] = {0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f};
                // The answers go to a copy, clamped so that the defaults lie within the limits.
                // DPMASK is written when the whole group has been answered; after a failure the
                // line printed below shows the old mask.
                int m[3] = {std::clamp(dpmask[0], 0, 1), std::clamp(dpmask[1], 0, 1), std::clamp(dpmask[2], 0, 1)};
                dialogue::PARIN(ASKW.ifile, ASKW.iresu, ASKW.iaux,
                                "Control mask for surge, sway and yaw (three binary digits)", names, range, m, ist);
                if (ist >= 0)
                    for (int k = 0; k < 3; ++k) dpmask[static_cast<std::size_t>(k)] = std::clamp(m[k], 0, 1);
                fio::write(iprt, "*", " New control mask:     ", dpmask[0], dpmask[1], dpmask[2]);
                break;
            }
            case 7: {
                int h = std::clamp(hdprio, 0, 1);
                ist = ask("Heading priority ? (0=no, 1=yes)", 0.0f, 1.0f, h);
                if (ist >= 0) hdprio = h;
                break;
            }
            // Takes item 1, the stiffness matrix, and would also take any number not listed above.
            default:
                ist = matrix(atastf, "Stiffness element i i", 19,
                             {"Units for stiffness matrix (kN/m) (kN/rad) (kNm/rad)",
                              "Diagonal elements are normally positive",
                              "Elment (3,1) mult. with diff. in Surge position gives Yaw moment"});
                break;
        }
        if (ist < 0) {
            istat = ist;
            return;
        }
    }
}

}  // namespace sysdef
