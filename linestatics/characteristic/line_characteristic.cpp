// The store of every line's tabulated static characteristic, and the look-ups
// of a line's statics from a fairlead tension or from a horizontal distance.
#include "linestatics/characteristic/line_characteristic.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "frame/dvkerr.hpp"
#include "linestatics/characteristic/xlzlten.hpp"
#include "linestatics/fairgl.hpp"
#include "platform/fio.hpp"
#include "model/moorsys.hpp"
#include "model/run.hpp"

namespace linestatics {

namespace fio = plat::fio;
using model::MOORSYS;

namespace {

// Holds the code and text of the latest failure. The functions below change it only through
// failure(), and a successful call leaves it as it was, so judge a call by its return value and
// not by this state.
LineCharacteristicState g_state;
const bool g_state_kept = model::keep_for_run(g_state);

// Stores the code and the text, cut to 80 characters, before handing the same cut text to the
// error list, so the stored state and the report agree.
void failure(std::string_view report_name, const std::string& message, int code) {
    g_state.ierr = code;
    g_state.message = message.substr(0, 80);
    const std::string line = g_state.message;
    frame::ERRLST(report_name, std::span<const std::string>(&line, 1), code);
}

// The range test on il must come first, since it guards the index into lichar. The second half
// ensures that the characteristic number can index the per-characteristic arrays such as npocha,
// nvl and zllc.
bool valid_line(int il) {
    return il >= 1 && il <= model::MXLIN && MOORSYS.lichar(il) >= 1 && MOORSYS.lichar(il) <= model::MXCHA;
}

// The seven per-line tables in the argument order of set_characteristic.
std::array<plat::Array3<float>*, 7> tables() {
    // The order is a contract with the column lists in set_characteristic and get_characteristic,
    // which pair with these tables by index. Anchor tension stands before suspended length here,
    // while CharTable takes them the other way round.
    return {&MOORSYS.xllc, &MOORSYS.tenslc, &MOORSYS.txlc, &MOORSYS.tylc,
            &MOORSYS.tzlc, &MOORSYS.tenalc, &MOORSYS.susplc};
}

// The first point (2 .. N1) of level J at which the column C(i, j) does not
// rise above the point before it, 0 when it ascends strictly over the level.
template <class Column>
int first_not_ascending(const Column& c, int n1, int j) {
    // The negated comparison also stops at equal neighbours and at a NaN, which a plain >= would
    // let pass. Distances 10, 12, 12, 15 give 3. With n1 of 0 or 1 the loop does not run and the
    // level passes.
    for (int i = 2; i <= n1; ++i)
        if (!(c(i - 1, j) < c(i, j))) return i;
    return 0;
}

// A table is interpolated by distance and, inversely, by tension: both must
// ascend strictly along the points of every level, else an interval of no
// width, or a distance below the first point, would yield a state that no
// line has.  The whole table is checked once, where it enters the store.
// XL and TENS are the columns (TENS may be absent).  False after a report
// naming the line, the level and the point.
template <class Xl, class Tens>
bool table_ascends(std::string_view report_name, int il, int n1, int n2, const Xl& xl, const Tens* tens) {
    for (int j = 1; j <= n2; ++j) {
        int at = first_not_ascending(xl, n1, j);
        const char* what = "distances";
        // Tensions are looked at only where the distances of this level passed, so one call
        // reports a single point: the first bad one of the first bad level.
        if (at == 0 && tens != nullptr) {
            at = first_not_ascending(*tens, n1, j);
            what = "tensions";
        }
        if (at != 0) {
            failure(report_name,
                    fio::format("(A,I3,3A,I2,A,I3)", "Line", il, ": ", what, " of its characteristic (level", j,
                                ") do not ascend at point", at),
                    1);
            return false;
        }
    }
    return true;
}

}  // namespace

const LineCharacteristicState& line_characteristic_state() { return g_state; }

// Runs the ascent test on the table already in the store, returning 0 when it passes and -1 after
// a report. It alters no table.
int check_characteristic(int IL) {
    constexpr std::string_view name = "check_characteristic";
    if (!valid_line(IL)) {
        failure(name, fio::format("(A,I6)", "Line number out of range:", IL), 1);
        return -1;
    }
    const int ic = MOORSYS.lichar(IL);
    // The stored counts are clamped to the array dimensions, so a count out of range cannot lead
    // the check outside the tables.
    const int n1 = std::clamp(MOORSYS.npoint(IL), 0, model::MXPOCH), n2 = std::clamp(MOORSYS.nvl(ic), 0, model::MXLEV);
    const auto xl = [IL](int i, int j) { return MOORSYS.xllc(i, j, IL); };
    const auto te = [IL](int i, int j) { return MOORSYS.tenslc(i, j, IL); };
    return table_ascends(name, IL, n1, n2, xl, &te) ? 0 : -1;
}

// Makes every check before the first write, so a rejected table leaves the slot exactly as it was.
// Columns passed as null are skipped and keep their stored values, so a caller replacing a table
// should pass all those that change with it.
int set_characteristic(int IL, const plat::Array1<float>* ZL, const plat::Array2<float>& XL,
                       const plat::Array2<float>* TENS, const plat::Array2<float>* TX, const plat::Array2<float>* TY,
                       const plat::Array2<float>* TZ, const plat::Array2<float>* TENANC,
                       const plat::Array2<float>* SUSP) {
    // A failed store is an error of its own (severity 1): the caller must not
    // go on with the table the slot held before.
    constexpr std::string_view name = "set_characteristic (line_characteristic)";
    if (!valid_line(IL)) {
        failure(name, fio::format("(A,I6)", "Line number out of range:", IL), 1);
        return -1;
    }
    const int ic = MOORSYS.lichar(IL);
    const int n1 = static_cast<int>(std::max<long>(XL.extent(1), 0));
    const int n2 = static_cast<int>(std::max<long>(XL.extent(2), 0));
    // The table holds the characteristic's points, or more where rows were
    // put between the rows of its tension grid.
    if (n1 < MOORSYS.npocha(ic) || n1 > model::MXPOCH) {
        failure(name, fio::format("(A,I3,A)", "Wrong number of XL-points (", n1, ") in line characteristic"), 1);
        return -1;
    }
    // Fewer levels than the characteristic has are accepted; the levels not given keep what the
    // store holds.
    if (n2 > MOORSYS.nvl(ic) || n2 > model::MXLEV) {
        failure(name, fio::format("(A,I3,A)", "Wrong number of ZL-points (", n2, ") in line characteristic"), 1);
        return -1;
    }
    const std::array<const plat::Array2<float>*, 7> cols{&XL, TENS, TX, TY, TZ, TENANC, SUSP};
    for (const auto* c : cols) {
        // Larger columns are fine, as only the first n1 by n2 entries are read. XL is in the list
        // too but passes by construction, since n1 and n2 are its own extents.
        if (c != nullptr && (c->extent(1) < n1 || c->extent(2) < n2)) {
            failure(name, "Columns of the line characteristic smaller than XL", 1);
            return -1;
        }
    }
    if (ZL != nullptr && ZL->extent(1) < n2) {
        failure(name, "Too few level coordinates for the line characteristic", 1);
        return -1;
    }
    // An empty table counts as success and changes nothing, not even the stored row count.
    if (n2 < 1) return 0;
    if (!table_ascends(name, IL, n1, n2, XL, TENS)) return -1;
    // Level coordinates are stored per characteristic, not per line, so writing them here changes
    // them for every line that shares characteristic ic.
    if (ZL != nullptr)
        for (int j = 1; j <= n2; ++j) MOORSYS.zllc(j, ic) = (*ZL)(j);
    const auto tabs = tables();
    for (std::size_t c = 0; c < cols.size(); ++c) {
        if (cols[c] == nullptr) continue;
        for (int j = 1; j <= n2; ++j)
            for (int i = 1; i <= n1; ++i) (*tabs[c])(i, j, IL) = (*cols[c])(i, j);
    }
    MOORSYS.nplc(IL) = n1;
    // The folding distance belongs to the table just replaced. It is cleared so that
    // warn_distance_outside does not explain the new table with it; a caller that has a value for
    // the new table must store it after this call.
    MOORSYS.fldlc(IL) = 0.0f;
    return 0;
}

// Copies as much as each of the caller's arrays has room for, limited by the store's dimensions
// and not by the line's row count. Rows beyond that count can therefore hold leftovers of an
// earlier, longer table. An invalid line returns silently with the arguments unchanged.
void get_characteristic(int IL, plat::Array1<float>* ZL, plat::Array2<float>* XL, plat::Array2<float>* TENS,
                        plat::Array2<float>* TX, plat::Array2<float>* TY, plat::Array2<float>* TZ,
                        plat::Array2<float>* TENANC, plat::Array2<float>* SUSP) {
    if (!valid_line(IL)) return;
    const int ic = MOORSYS.lichar(IL);
    if (ZL != nullptr)
        for (int j = 1; j <= std::min<int>(static_cast<int>(ZL->extent(1)), model::MXLEV); ++j)
            (*ZL)(j) = MOORSYS.zllc(j, ic);
    const std::array<plat::Array2<float>*, 7> cols{XL, TENS, TX, TY, TZ, TENANC, SUSP};
    const auto tabs = tables();
    for (std::size_t c = 0; c < cols.size(); ++c) {
        plat::Array2<float>* a = cols[c];
        if (a == nullptr) continue;
        const int n1 = std::min<int>(static_cast<int>(a->extent(1)), model::MXPOCH);
        const int n2 = std::min<int>(static_cast<int>(a->extent(2)), model::MXLEV);
        for (int j = 1; j <= n2; ++j)
            for (int i = 1; i <= n1; ++i) (*a)(i, j) = (*tabs[c])(i, j, IL);
    }
}

int copy_characteristic(int ILTO, int ILFROM) {
    constexpr std::string_view name = "copy_characteristic (line_characteristic)";
    if (!valid_line(ILTO) || !valid_line(ILFROM)) {
        failure(name, fio::format("(A,I6,A,I6)", "Line number out of range:", ILFROM, " or", ILTO), 1);
        return -1;
    }
    const int icf = MOORSYS.lichar(ILFROM), ict = MOORSYS.lichar(ILTO);
    const int np = MOORSYS.npoint(ILFROM), nv = MOORSYS.nvl(icf);
    // The tension grids and level counts must agree, but the row count itself may exceed the grid.
    // With npocha 20 on both sides, a source table of 26 rows is copied whole and the target then
    // has 26 rows.
    if (MOORSYS.npocha(icf) != MOORSYS.npocha(ict) || nv != MOORSYS.nvl(ict) || np < 0 || np > model::MXPOCH || nv < 0 ||
        nv > model::MXLEV) {
        failure(name,
                fio::format("(A,I3,A,I3,A)", "Lines", ILFROM, " and", ILTO,
                            " have different numbers of points in their characteristics"),
                1);
        return -1;
    }
    std::array<float, model::MXLEV> z{};
    for (int j = 1; j <= nv; ++j) z[static_cast<std::size_t>(j - 1)] = MOORSYS.zllc(j, icf);
    // This writes to the target's characteristic, so other lines using it get these level
    // coordinates as well.
    for (int j = 1; j <= nv; ++j) MOORSYS.zllc(j, ict) = z[static_cast<std::size_t>(j - 1)];
    for (plat::Array3<float>* t : tables())
        for (int j = 1; j <= nv; ++j)
            for (int i = 1; i <= np; ++i) (*t)(i, j, ILTO) = (*t)(i, j, ILFROM);
    // Row count and folding distance travel with the table; otherwise the target would be read
    // with the wrong number of rows or warned about with another table's folding distance.
    MOORSYS.nplc(ILTO) = MOORSYS.nplc(ILFROM);
    MOORSYS.fldlc(ILTO) = MOORSYS.fldlc(ILFROM);
    return 0;
}

namespace {

// Picks the single mode that covers all requested results, testing the most demanding first.
// Asking for suspended length alone gives 3, force alone 1, the first value with force 2, and the
// first value alone 0.
int lookup_mode(bool first_present, bool force, bool tenanc, bool susp) {
    if (tenanc || susp) return 3;
    if (!first_present) return 1;
    if (force) return 2;
    return 0;
}

// Interpolates in slot IL with ABS as abscissa and ORD in the tension's place.
bool lookup(std::string_view report_name, int IL, float x, float zl, const plat::Array3<float>& abs,
            const plat::Array3<float>& ord, int mode, float& first, std::array<float, 3>& f, float& tenanc,
            float& susp) {
    if (!valid_line(IL)) {
        frame::ERRSET();
        failure(report_name, fio::format("(A,I6)", "Line number out of range:", IL), 2);
        return false;
    }
    const int ic = MOORSYS.lichar(IL);
    int ipos = 0, istat = 0;
    // The entries are positional: ord fills the tension slot and abs the distance slot. Swapping
    // these two columns is all that turns a look-up by distance into one by tension.
    const CharTable table{column(ord, IL),
                          column(MOORSYS.txlc, IL),
                          column(MOORSYS.tylc, IL),
                          column(MOORSYS.tzlc, IL),
                          column(MOORSYS.susplc, IL),
                          column(MOORSYS.tenalc, IL),
                          column(abs, IL),
                          MOORSYS.npoint(IL),
                          levels(MOORSYS.zllc, ic),
                          MOORSYS.nvl(ic)};
    CharValues r;
    // The position flag ipos is not passed on, so a look-up outside the table is not reported from
    // here. distance_outside_characteristic answers that question for distances.
    XLZLTEN(mode, x, zl, table, r, ipos, istat, 6);
    // The tension slot carries whatever ord held, so this is a tension in a look-up by distance
    // and a distance in a look-up by tension.
    first = r.tens;
    f = {r.tx, r.ty, r.tz};
    susp = r.susp;
    tenanc = r.tenanc;
    // The results are filled in before the status is tested, so they mean something only when true
    // is returned. Both callers pass locals and copy them out after success.
    if (istat < 0) {
        frame::ERRSET();
        failure(report_name, "Error returned from XLZLTEN", 2);
        return false;
    }
    return true;
}

}  // namespace

// Every result is optional, and null pointers are skipped. On failure nothing is written, so the
// caller's variables keep their earlier values.
void GET_LINESTATIC_FROM_DISTANCE(int IL, float XL, float ZL, float* TENS, std::array<float, 3>* FORCE,
                                  float* TENANC, float* SUSP) {
    const int mode = lookup_mode(TENS != nullptr, FORCE != nullptr, TENANC != nullptr, SUSP != nullptr);
    float t = 0.0f, ta = 0.0f, s = 0.0f;
    std::array<float, 3> f{};
    if (!lookup("GET_LINESTATIC_FROM_DISTANCE(LINE_CHARACTERISTIC)", IL, XL, ZL, MOORSYS.xllc, MOORSYS.tenslc, mode,
                t, f, ta, s))
        return;
    if (TENS != nullptr) *TENS = t;
    if (FORCE != nullptr) *FORCE = f;
    if (SUSP != nullptr) *SUSP = s;
    if (TENANC != nullptr) *TENANC = ta;
}

// False also covers an invalid line, a table of fewer than three rows and a failed look-up, so it
// does not prove that the distance lies inside the table.
bool distance_outside_characteristic(int IL, float XL, float ZL) {
    if (!valid_line(IL)) return false;
    const int ic = MOORSYS.lichar(IL);
    if (MOORSYS.npoint(IL) < 3) return false;
    const CharTable table{column(MOORSYS.tenslc, IL), column(MOORSYS.txlc, IL),   column(MOORSYS.tylc, IL),
                          column(MOORSYS.tzlc, IL),   column(MOORSYS.susplc, IL), column(MOORSYS.tenalc, IL),
                          column(MOORSYS.xllc, IL),   MOORSYS.npoint(IL),         levels(MOORSYS.zllc, ic),
                          MOORSYS.nvl(ic)};
    CharValues r;
    int ipos = 0, istat = 0;
    XLZLTEN(0, XL, ZL, table, r, ipos, istat, 6);
    return istat >= 0 && ipos != 0;
}

void warn_distance_outside(std::string_view name, int number, int IL, float D, int IUNIT) {
    if (!valid_line(IL)) return;
    // The lower bound of 1 keeps the index valid when the line has no rows yet.
    const int np = std::clamp(MOORSYS.npoint(IL), 1, model::MXPOCH);
    const float first = MOORSYS.xllc(1, 1, IL);
    std::vector<std::string> lines{
        fio::format("(A,I3,A,I6,A)", "Line", IL, ": Horizontal distance (", static_cast<int>(D),
                    " m ) to anchor outside tabulated range"),
        fio::format("(A,I6,A,I6,A)", "[", static_cast<int>(first), ",", static_cast<int>(MOORSYS.xllc(np, 1, IL)),
                    "]")};
    // Why a distance below the table has no row: the element method solved
    // the line there folded back past its anchor by the current.
    const float folded = MOORSYS.fldlc(IL);
    // Folding explains only distances short of the first row, not those beyond the last, and a
    // stored 0 means that no folded solution was found.
    if (D < first && folded > 0.0f)
        lines.push_back(fio::format("(A,I6,A)", "Below the table the current folds the line back past its anchor (at",
                                    static_cast<int>(folded), " m)"));
    frame::DVKERR(name, number, lines, 3, IUNIT);
}

// Works like the look-up by distance with the tension and distance tables exchanged. It depends on
// tensions that ascend strictly within each level, which is why table_ascends checks them too.
void GET_LINESTATICS_FROM_TENSION(int IL, float T, float ZL, float* XL, std::array<float, 3>* FORCE, float* TENANC,
                                  float* SUSP) {
    const int mode = lookup_mode(XL != nullptr, FORCE != nullptr, TENANC != nullptr, SUSP != nullptr);
    float x = 0.0f, ta = 0.0f, s = 0.0f;
    std::array<float, 3> f{};
    if (!lookup("GET_LINESTATICS_FROM_TENSION (LINE_CHARACTERISTIC)", IL, T, ZL, MOORSYS.tenslc, MOORSYS.xllc, mode,
                x, f, ta, s))
        return;
    if (XL != nullptr) *XL = x;
    if (FORCE != nullptr) *FORCE = f;
    if (SUSP != nullptr) *SUSP = s;
    if (TENANC != nullptr) *TENANC = ta;
}

// IL indexes the tables without a check here, so it must already be a valid line. Horizontal
// coordinates of fairlead and anchor are kept per line, vertical ones per characteristic, hence
// the two different indices.
void FAIRGL_LINE(int IL, std::span<const float> POS, float& XHOR, float& DIR, float& ZL, int& ISTAT) {
    using model::MOORSYS;
    const int ic = MOORSYS.lichar(IL);
    const std::array<float, 3> fl{MOORSYS.tpx1(IL), MOORSYS.tpx2(IL), MOORSYS.tpx3(ic)};
    const std::array<float, 3> anc{MOORSYS.x1ganc(IL), MOORSYS.x2ganc(IL), MOORSYS.x3ganc(ic)};
    FAIRGL(fl, POS, model::MOORING_PTRS.zref, anc, XHOR, DIR, ZL, ISTAT);
}

}  // namespace linestatics
