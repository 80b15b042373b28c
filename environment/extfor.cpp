// EXTFOR: the static external forces at the vessel's present state, their
// total and the thrust, printed and offered to the long-term store.
#include "environment/extfor.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dialogue/ask.hpp"
#include "dialogue/questions.hpp"
#include "dialogue/vornpar.hpp"
#include "environment/fmenv.hpp"
#include "environment/fmthru.hpp"
#include "environment/forces.hpp"
#include "frame/dvkerr.hpp"
#include "files/filadm.hpp"
#include "files/ltssav.hpp"
#include "frame/geom.hpp"
#include "frame/pgexit.hpp"
#include "frame/prtcom.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "model/syssta.hpp"

namespace environment {

namespace fio = plat::fio;

namespace {


// The order is shared by three places that must change together: the src array in EXTFOR, the
// records r.origin and r.refp, and the label and dash tables in source(). The first four values
// are also row numbers of those two tables, so TOTAL and THRUST stay after them.
enum Source { WIND = 0, WAVE, CURRENT, FIXED, TOTAL, THRUST };

// ------------------------------------------------------------ report lines

class Report {
public:
    // Keeps a reference to the report, not a copy, so the ExtforReport must outlive this object.
    Report(int unit, const ExtforReport& r) : u_(unit), r_(r) {}

    void empty() const { fio::write(u_, "(A)", ""); }
    void text(std::string_view t) const { fio::write(u_, "(9X,A)", t); }
    void title() const {
        empty();
        empty();
        text("*       STATIC EXTERNAL FORCES        *");
        text(std::string(38, '-'));
        empty();
    }
    // 63 characters wide, as a value row is: 18 for the label and three times 10 + 5 for number
    // and unit.
    void separator() const { text(" " + std::string(61, '-') + " "); }
    void header3() const { text(std::string("  Ext. Forces       Surge comp.     Sway comp.   ") + "  Yaw comp.    "); }
    void header_forces() const {
        text(std::string("  Ext. Forces       Surge comp.    Sway comp.   ") + "  Heave comp.  ");
    }
    void header_moments() const {
        text(std::string("  Ext. Forces       Roll comp.     Pitch comp.  ") + "  Yaw comp.    ");
    }
    void total_label() const {
        text(std::string("  Total                                         ") + "               ");
    }
    // A value row: three values of V (indices, 0-based) with their units.
    void values(std::string_view label, const std::array<float, 6>& v, std::array<int, 3> idx,
                std::array<const char*, 3> units) const {
        // The records are in N and Nm and become kN and kNm here, so callers pass them unscaled:
        // 12345 N prints as 12.3 kN. IDX picks the components to print and UNITS must follow the
        // same order.
        fio::write(u_, "(9X,A18,3(F10.1,A5))", label, v[static_cast<std::size_t>(idx[0])] / 1000.0f, units[0],
                   v[static_cast<std::size_t>(idx[1])] / 1000.0f, units[1],
                   v[static_cast<std::size_t>(idx[2])] / 1000.0f, units[2]);
    }
    // A source row: its numbers when any of the tested components exceeds 0.1 in magnitude, else its dashes.
    void source(Source s, bool about_point, std::array<int, 3> idx, std::array<const char*, 3> units) const {
        // Both tables have four rows, so S must be one of WIND, WAVE, CURRENT or FIXED; totals and
        // thrust go through row() instead.
        static const char* labels[4] = {"  Wind            ", "  Wave            ", "  Current         ",
                                        "  Fixed           "};
        static const char* dashes[4] = {"  Wind                  -              -        ",
                                        "  Wave                  -              -        ",
                                        "  Current               -              -        ",
                                        "  Fixed                 -              -        "};
        const auto& v = about_point ? r_.refp[static_cast<std::size_t>(s)] : r_.origin[static_cast<std::size_t>(s)];
        // Records about the reference point have six components in either layout. Those about the
        // origin have r_.n in use, packed at the front, so with three the yaw moment sits at index
        // 2 and is still tested.
        const int ntest = about_point ? 6 : r_.n;
        bool show = false;
        // The test is made before scaling, so the limit is 0.1 N or Nm: a force of 40 N passes and
        // prints as 0.0, not as a dash. It covers all tested components, not just the three of
        // this row, so a source with heave force alone shows numbers in the moment table too.
        for (int k = 0; k < ntest; ++k) show = show || std::fabs(v[static_cast<std::size_t>(k)]) > 0.1f;
        if (show) values(labels[s], v, idx, units);
        else text(std::string(dashes[s]) + "      -        ");
    }
    void sources(bool about_point, std::array<int, 3> idx, std::array<const char*, 3> units) const {
        for (Source s : {WIND, WAVE, CURRENT, FIXED}) source(s, about_point, idx, units);
    }
    // Has no dash form: small totals and thrusts print as numbers. Any source other than TOTAL
    // gets the thruster label.
    void row(Source s, bool about_point, std::array<int, 3> idx, std::array<const char*, 3> units) const {
        const auto& v = about_point ? r_.refp[static_cast<std::size_t>(s)] : r_.origin[static_cast<std::size_t>(s)];
        values(s == TOTAL ? "  Total           " : "  Thrusters       ", v, idx, units);
    }
    // Prints the horizontal resultant of the total about the origin. The angles are kept in
    // radians and turned into degrees here.
    void environmental_resultant() const {
        empty();
        text("Tot. horizontal");
        fio::write(u_, "(9X,A,F10.1,A,A,F6.1,A)", "External Forces  :", r_.fh / 1000.0f, " kN  ",
                   "Dir. rel. vessel : ", r_.thv / plat::fm::deg_to_rad_f, " deg");
        fio::write(u_, "(9X,A,A,F6.1,A)", "-------------------------------  ", "Dir. rel. north  : ", r_.thn / plat::fm::deg_to_rad_f,
                   " deg");
        empty();
    }
    void thrust_resultant() const {
        text("Tot. horizontal");
        // The exact comparison works because EXTFOR sets th to exactly 0 for a thrust of 10 N or
        // less. The direction of so small a thrust means nothing, so dashes take its place.
        if (r_.th != 0.0f) {
            fio::write(u_, "(9X,A,F10.1,A,A,F6.1,A)", "ATA + man. thrust:", r_.th / 1000.0f, " kN  ",
                       "Dir. rel. vessel : ", r_.tthv / plat::fm::deg_to_rad_f, " deg");
            fio::write(u_, "(9X,A,A,F6.1,A)", "-------------------------------  ", "Dir. rel. north  : ",
                       r_.tthn / plat::fm::deg_to_rad_f, " deg");
        } else {
            fio::write(u_, "(9X,A,F10.1,A)", "ATA + man. thrust:", 0.0f, " kN  Dir. rel. vessel :    -    deg");
            text("-------------------------------  Dir. rel. north  :    -    deg");
        }
        empty();
    }
    void point_title() const {
        empty();
        empty();
        text("* STATIC EXTERNAL FORCES AND MOMENT ABOUT  *");
        fio::write(u_, "(9X,A,F7.2,A,F7.2,A,F7.2,A)", "  REFERENCE POINT (", r_.point[0], ",", r_.point[1], ",",
                   r_.point[2], ")");
        text(std::string(44, '-'));
        empty();
    }

private:
    int u_;
    const ExtforReport& r_;
};

// For three components the last one is the yaw moment, hence kNm in the third place.
constexpr std::array<const char*, 3> kForceMoment{" kN  ", " kN  ", " kNm "};
constexpr std::array<const char*, 3> kForces{" kN  ", " kN  ", " kN  "};
constexpr std::array<const char*, 3> kMoments{" kNm ", " kNm ", " kNm "};

// Called when LTS_PICK returns a nonzero status, for either of the two lists.
void report_full_store(int unit) {
    const std::string line = plat::pad(" Number of values to be saved is exceeded", 79);
    frame::DVKERR("EXTFOR", 11, line, 1, unit);
    // The picks' answers would go to the next question: a batch run ends.
    frame::batch_failure();
}

}  // namespace

// Writes the whole report to one unit, so EXTFOR can call it once for the screen and again for the
// report file with the same record. With three components there is one table for each point; with
// six, forces and moments have separate tables. The thrust parts depend on r.thrust.
void print_static_external_forces(int unit, const ExtforReport& r) {
    const Report p(unit, r);
    const bool thr = r.thrust;
    const float dist = std::sqrt(r.point[0] * r.point[0] + r.point[1] * r.point[1] + r.point[2] * r.point[2]);
    // A reference point within 0.001 of the origin would only repeat the first tables, so its
    // section is left out.
    const bool at_point = dist >= 0.001f;
    if (r.n != 6) {
        // The two index sets differ because the records do: about the origin surge, sway and yaw
        // are packed at 0, 1, 2, while about the reference point yaw keeps its six-component place
        // 5. Using O for both would print the empty heave slot as the yaw moment.
        const std::array<int, 3> o{0, 1, 2}, rp{0, 1, 5};
        p.title();
        p.separator();
        p.header3();
        p.separator();
        p.sources(false, o, kForceMoment);
        p.separator();
        p.row(TOTAL, false, o, kForceMoment);
        p.separator();
        p.environmental_resultant();
        if (thr) {
            p.separator();
            p.row(THRUST, false, o, kForceMoment);
            p.separator();
            p.empty();
            p.thrust_resultant();
        }
        if (at_point) {
            p.point_title();
            p.separator();
            p.header3();
            p.separator();
            p.sources(true, rp, kForceMoment);
            p.separator();
            p.row(TOTAL, true, rp, kForceMoment);
            p.separator();
            p.empty();
            if (thr) {
                p.separator();
                p.row(THRUST, true, rp, kForceMoment);
                p.separator();
            }
        }
        return;
    }
    // Six components lie in the same places in both records, so one pair of index sets serves the
    // origin and the reference point.
    const std::array<int, 3> f{0, 1, 2}, m{3, 4, 5};
    p.title();
    p.separator();
    p.header_forces();
    p.separator();
    p.sources(false, f, kForces);
    p.separator();
    p.row(TOTAL, false, f, kForces);
    p.separator();
    p.empty();
    if (thr) {
        p.separator();
        p.total_label();
        p.row(THRUST, false, f, kForces);
        p.separator();
    }
    p.environmental_resultant();
    if (thr) p.thrust_resultant();
    p.empty();
    p.separator();
    p.header_moments();
    p.separator();
    p.sources(false, m, kMoments);
    p.separator();
    p.row(TOTAL, false, m, kMoments);
    p.separator();
    p.empty();
    if (thr) {
        p.separator();
        p.total_label();
        p.row(THRUST, false, m, kMoments);
        p.separator();
    }
    if (!at_point) return;
    p.point_title();
    p.separator();
    p.header_forces();
    p.separator();
    p.sources(true, f, kForces);
    p.row(TOTAL, true, f, kForces);
    p.separator();
    p.empty();
    if (thr) {
        p.separator();
        p.total_label();
        p.row(THRUST, true, f, kForces);
        p.separator();
    }
    p.empty();
    p.separator();
    p.header_moments();
    p.separator();
    p.sources(true, m, kMoments);
    p.separator();
    p.row(TOTAL, true, m, kMoments);
    p.separator();
    p.empty();
    if (thr) {
        p.separator();
        p.total_label();
        p.row(THRUST, true, m, kMoments);
        p.separator();
    }
}

// Gets the environmental forces from FMENV and the thrust from FMTHRU, derives resultants and
// directions, moves the records to the reference point, then prints them and offers two lists to
// the long-term store. TOTAL is filled early, so the caller has it even when nothing is printed.
// STATE needs at least three values, as the heading is read from its third or sixth.
void EXTFOR(std::span<const float> state, std::span<const float, 3> refpnt, std::span<float> total,
            std::span<const int> units) {
    // Entries of TOTAL beyond the size of STATE keep this zero, as does the whole span when the
    // unit list is refused.
    std::fill(total.begin(), total.end(), 0.0f);
    // Must come before UnitList is used. The message goes to the fixed unit 6, since the list that
    // would name the screen unit is the thing at fault.
    if (units.size() < 4) {
        frame::DVKERR("EXTFOR", 1, "The unit list needs at least 4 units", 1, 6);
        return;
    }
    const frame::UnitList ul{units};
    const int msgunit = ul.screen(), repunit = ul.report();
    const std::size_t n = state.size();
    const std::vector<float> zero(n, 0.0f);
    std::vector<float> tot(n), drift(n), wind(n), current(n), fixed(n), thrust(n);
    int istat = 0;
    const dialogue::UserPort user;
    FMENV(tot, drift, wind, current, fixed, state, msgunit, istat, user);
    // The spans may differ in length, so the shorter one limits the copy.
    std::copy_n(tot.begin(), std::min(n, total.size()), total.begin());
    // No force for this state (reported where it failed): a batch run ends
    // here, since its answer to "Result to file ?" would go to the menu.
    if (istat != 0) return frame::batch_failure();
    // Any size other than 6 is treated as three components. The heading is the last component of
    // either layout: state[2] or state[5].
    const int ndof = n == 6 ? 6 : 3;
    const float psi = state[static_cast<std::size_t>(ndof - 1)];

    ExtforReport r;
    r.n = ndof;
    r.fh = std::sqrt(tot[0] * tot[0] + tot[1] * tot[1]);
    r.thv = frame::DIRANG(tot[1], tot[0]);
    // Direction relative to north is heading plus direction relative to the vessel, brought within
    // one turn. The extra turn is needed because fmod keeps the sign of its argument: heading -30
    // and relative 10 degrees give -20 + 360 = 340, not -20, while 350 and 20 give 730, which
    // wraps to 10.
    r.thn = std::fmod(psi + r.thv + plat::fm::two_pi_f, plat::fm::two_pi_f);

    FMTHRU(state, zero, thrust, msgunit, istat);
    // Unlike the check after FMENV, a positive status does not stop the run here. TOTAL has
    // already been handed to the caller at this point.
    if (istat < 0) return frame::batch_failure();
    r.th = std::sqrt(thrust[0] * thrust[0] + thrust[1] * thrust[1]);
    // The limit is in N. At or below it the thrust is made exactly zero, which thrust_resultant()
    // reads as the sign to print dashes.
    if (r.th > 10.0f) {
        r.tthv = frame::DIRANG(thrust[1], thrust[0]);
    } else {
        r.th = 0.0f;
        r.tthv = 0.0f;
    }
    r.tthn = std::fmod(r.tthv + psi + plat::fm::two_pi_f, plat::fm::two_pi_f);

    // Records of six components about the origin, then about the reference point.
    const std::vector<float>* src[6] = {&wind, &drift, &current, &fixed, &tot, &thrust};
    // Three-component arrays are spread to six here, with yaw moved from index 2 to 5, so that
    // FORPNT finds the moment in its proper place. A surge, sway and yaw of 10, 20, 30 becomes 10,
    // 20, 0, 0, 0, 30.
    for (int s = 0; s < 6; ++s) {
        auto& rec = r.origin[static_cast<std::size_t>(s)];
        const auto& a = *src[s];
        if (ndof == 6) {
            std::copy_n(a.begin(), 6, rec.begin());
        } else {
            rec = {a[0], a[1], 0.0f, 0.0f, 0.0f, a[2]};
        }
    }
    std::copy(refpnt.begin(), refpnt.end(), r.point.begin());
    // Fills r.refp from the six-component records, so it must run before the block below packs
    // r.origin again; afterwards the yaw moment would be taken for a heave force.
    for (int s = 0; s < 6; ++s)
        FORPNT(r.origin[static_cast<std::size_t>(s)], 1, r.point, r.refp[static_cast<std::size_t>(s)]);
    // From here on r.origin and r.refp have different layouts when ndof is 3: yaw is at index 2 in
    // the first and at 5 in the second. Later code has to choose its indices accordingly.
    if (ndof == 3) {
        // About the origin the report shows the three-component arrays themselves.
        for (int s = 0; s < 6; ++s) {
            const auto& a = *src[s];
            r.origin[static_cast<std::size_t>(s)] = {a[0], a[1], a[2], 0.0f, 0.0f, 0.0f};
        }
    }
    // Decides whether the thrust is shown, from the system status and not from its size; FMTHRU
    // has been called either way.
    r.thrust = model::SYSSTA(model::SS_THRUSTERS) == 1 || model::SYSSTA(model::SS_ATA) > 0;

    int ifile = 0, iresu = 0;
    files::GETFR(ifile, iresu);
    // Leaves with TOTAL filled, but with nothing printed or stored and the static result not
    // marked valid.
    if (iresu <= 0) return;
    print_static_external_forces(msgunit, r);
    int iaux[2] = {0, 0};
    int iresu2 = iresu, idef = 0, ians = 0, ist = 0;
    dialogue::YESNO(ifile, iresu2, iaux, "Result to file ?", idef, ians, ist);
    if (ians == 1) print_static_external_forces(repunit, r);
    // Set once the report has been shown on the screen, whatever the answer to the file question.
    model::SYSSTA(model::SS_STATIC_VALID) = 1;

    if (!files::LTS_FLAG()) return;
    // List 1: the arrays about the origin; list 2: the records about the reference point.
    std::vector<float> values(24, 0.0f);
    std::vector<std::string> texts;
    // Number of labels offered in both lists: four sources times six or three components. VALUES
    // stays 24 long in either case, with zeros after the twelfth when there are three components.
    const int nitem = ndof == 6 ? 24 : 12;
    if (ndof == 3) {
        const auto& o = r.origin;
        // The last three places differ from the pattern of the first nine: they hold the
        // horizontal resultant in kN, its direction from north in degrees and the total yaw
        // moment. The order must match the labels below one by one.
        values = {o[WIND][0] / 1000.0f, o[WIND][1] / 1000.0f, o[WIND][2] / 1000.0f, o[WAVE][0] / 1000.0f,
                  o[WAVE][1] / 1000.0f, o[WAVE][2] / 1000.0f, o[CURRENT][0] / 1000.0f, o[CURRENT][1] / 1000.0f,
                  o[CURRENT][2] / 1000.0f, r.fh / 1000.0f, r.thn / plat::fm::deg_to_rad_f, o[TOTAL][2] / 1000.0f};
        // The assignment above shrank the vector to 12 values; this restores the length of 24.
        values.resize(24, 0.0f);
        texts = {"Wind force surge, kN", "Wind force sway,  kN", "Wind force yaw,  kNm",
                 "Wave drift surge, kN", "Wave drift sway,  kN", "Wave drift yaw,  kNm",
                 "Current force surge, kN", "Current force sway,  kN", "Current force yaw,  kNm",
                 "Total environmental force,     kN", "Environmental force direction, deg", "Total yaw moment, kNm"};
    } else {
        int k = 0;
        // Runs source by source, six components each, in the order of the labels: current heave
        // lands at 2 * 6 + 2 = 14, where its text stands. Fixed forces and thrust are not offered
        // as items of their own.
        for (Source s : {WIND, WAVE, CURRENT, TOTAL})
            for (int c = 0; c < 6; ++c) values[static_cast<std::size_t>(k++)] = r.origin[s][static_cast<std::size_t>(c)] / 1000.0f;
        texts = {"Wind force surge,  kN", "Wind force sway,   kN", "Wind force heave,  kN", "Wind moment roll,  kNm",
                 "Wind moment pitch, kNm", "Wind moment yaw,   kNm", "Wave drift surge, kN", "Wave drift sway,  kN",
                 "Wave drift heave, kN", "Wave drift roll,  kNm", "Wave drift pitch, kNm", "Wave drift yaw,   kNm",
                 "Current force surge,  kN", "Current force sway,   kN", "Current force heave,  kN",
                 "Current moment roll,  kNm", "Current moment pitch, kNm", "Current moment yaw,   kNm",
                 "Total force surge,  kN", "Total force sway,   kN", "Total force heave,  kN",
                 "Total moment roll,  kNm", "Total moment pitch, kNm", "Total moment yaw,   kNm"};
    }
    for (auto& t : texts) t = plat::pad(t, 64);
    int st = 0;
    files::LTS_PICK(values, std::span<const std::string>(texts.data(), static_cast<std::size_t>(nitem)), st);
    if (st != 0) report_full_store(msgunit);

    std::fill(values.begin(), values.end(), 0.0f);
    {
        int k = 0;
        // Records about the reference point keep six components even when ndof is 3, so yaw is
        // taken from index 5 here, not from 2 as in the first list.
        const std::array<int, 3> c3{0, 1, 5};
        for (Source s : {WIND, WAVE, CURRENT, TOTAL}) {
            if (ndof == 3)
                for (int c : c3) values[static_cast<std::size_t>(k++)] = r.refp[s][static_cast<std::size_t>(c)] / 1000.0f;
            else
                for (int c = 0; c < 6; ++c) values[static_cast<std::size_t>(k++)] = r.refp[s][static_cast<std::size_t>(c)] / 1000.0f;
        }
    }
    // These labels follow the loop above without exception: with three components the last group
    // is total surge, sway and yaw, not the resultant and direction of the first list. For
    // example, current yaw is item 2 * 3 + 2 = 8, counted from 0.
    if (ndof == 3) {
        texts = {"Wind force_RP surge, kN", "Wind force_RP sway,  kN", "Wind force_RP yaw,  kNm",
                 "Wave drift_RP surge, kN", "Wave drift_RP sway,  kN", "Wave drift_RP yaw,  kNm",
                 "Current force_RP surge, kN", "Current force_RP sway,  kN", "Current force_RP yaw,  kNm",
                 "Total force_RP surge,   kN", "Total force_RP sway,   kN", "Total moment_RP yaw,   kNm"};
    } else {
        texts = {"Wind force_RP surge,  kN", "Wind force_RP sway,   kN", "Wind force_RP heave,  kN",
                 "Wind moment_RP roll,  kNm", "Wind moment_RP pitch, kNm", "Wind moment_RP yaw,   kNm",
                 "Wave drift_RP surge, kN", "Wave drift_RP sway,  kN", "Wave drift_RP heave, kN",
                 "Wave drift_RP roll,  kNm", "Wave drift_RP pitch, kNm", "Wave drift_RP yaw,   kNm",
                 "Current force_RP surge,  kN", "Current force_RP sway,   kN", "Current force_RP heave,  kN",
                 "Current moment_RP roll,  kNm", "Current moment_RP pitch, kNm", "Current moment_RP yaw,   kNm",
                 "Total force_RP surge,  kN", "Total force_RP sway,   kN", "Total force_RP heave,  kN",
                 "Total moment_RP roll,  kNm", "Total moment_RP pitch, kNm", "Total moment_RP yaw,   kNm"};
    }
    for (auto& t : texts) t = plat::pad(t, 64);
    // Cleared so that a failure reported for the first list is not reported again for the second.
    st = 0;
    files::LTS_PICK(values, std::span<const std::string>(texts.data(), static_cast<std::size_t>(nitem)), st);
    if (st != 0) report_full_store(msgunit);
}

}  // namespace environment
