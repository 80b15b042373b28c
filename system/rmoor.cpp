// RMOOR and its group readers: vessel position, line data, line characteristics
// and buoy data of the system input file, each value checked against its limits.
#include "system/rmoor.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "dialogue/decode.hpp"
#include "dialogue/questions.hpp"
#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "platform/ftext.hpp"
#include "model/moorsys.hpp"
#include "system/modsys.hpp"
#include "system/rechck.hpp"
#include "system/sysinp.hpp"

namespace sysdef {

namespace fio = plat::fio;

namespace {


// Reads the mooring groups of the system input file into MOORSYS and their counts into MOORDIM.
// RMOOR clears the tables, scans for a group identifier and lets REVPOS, RELINE, REMI3 or REBUOY
// take the records after it from the same unit. Each group reader decodes through tables of Field,
// checks the limits and stores forces in newtons. A directly given characteristic needs its line
// read before it. RMOOR carries the running segment count through REMI3, which numbers segments
// across all characteristics. At END it checks references, then stores counts and shares out
// breaking loads; a failure empties the system.
void blank_line(int u) { fio::write(u, "(A)", ""); }

// The limits of the tables: the words of MOORDIM, never beyond the arrays.
int lim_lin() { return std::min(model::MOORDIM.mxlin(), model::MXLIN); }
int lim_cha() { return std::min(model::MOORDIM.mxcha(), model::MXCHA); }
int lim_poch() { return std::min(model::MOORDIM.mxpoch(), model::MXPOCH); }
int lim_seg() { return std::min(model::MOORDIM.mxseg(), model::MXSEG); }
int lim_buoy() { return std::min(model::MOORDIM.mxbuoy(), model::MXBUOY); }
int lim_segc() { return std::min(model::MOORDIM.mxsegc(), model::MXSEGC); }
int lim_sts() { return std::min(model::MOORDIM.mxsts(), model::MXSTS); }
int lim_lev() { return std::min(model::MOORDIM.mxlev(), model::MXLEV); }

/// DECLIN with the defaults already in R and IV; the pattern gives N.
int decode(std::string_view rec, int inderr, int iunit, std::string_view pat, std::span<const float> rng,
           std::span<float> r, std::span<int> iv) {
    // DECLIN also takes an array of text items. It is local and dropped here, so callers get
    // numbers only.
    std::array<std::string, MXITEM> c;
    c.fill(std::string(LITEM, ' '));
    int ist = 0;
    DECLIN(rec, inderr, iunit, static_cast<int>(pat.size()), pat, rng, r, iv, c, ist);
    return ist;
}

/// One item of a record of the system input file: its name, its type ('I'
/// integer, 'R' real), the range the decoder checks it against, and the
/// value it keeps when the record leaves it out.  Each record is a table of
/// these, walked by decode_record, so that a range is read beside its item.
struct Field {
    std::string_view name;
    char type;
    float lower;
    float upper;
    float deflt = 0.0f;
};

/// The values of one decoded record, by item (0-based).
struct Decoded {
    // Both arrays are indexed by the item's place in the record, not by a count per type. In
    // segment_record the length is item 5 and lands in r[4], while the number of pairs is item 6
    // and lands in iv[5].
    std::array<float, MXITEM> r{};
    std::array<int, MXITEM> iv{};
};

/// REC decoded against the first N items of FIELDS (all of them when N is
/// negative): the pattern and ranges taken from the table, every item
/// starting from its default.
/// Returns DECLIN's status (negative on failure).
int decode_record(std::string_view rec, int inderr, int iunit, std::span<const Field> fields, Decoded& out, int n = -1) {
    // N above the table size is cut to it. With N = 2 the fairlead record decodes two items, and
    // the third, the breaking load, keeps its default 0.
    const std::size_t m = n < 0 ? fields.size() : std::min(fields.size(), static_cast<std::size_t>(n));
    // Every item takes its default, also those beyond the N decoded.
    for (std::size_t k = 0; k < fields.size() && k < out.r.size(); ++k) {
        if (fields[k].type == 'I')
            out.iv[k] = static_cast<int>(fields[k].deflt);
        else
            out.r[k] = fields[k].deflt;
    }
    std::string pattern;
    std::vector<float> rng;
    // Each item adds one pattern letter and two range values, lower before upper. The method
    // record with N = 2 gives the pattern II and four range values, starting with 1 and 3.
    for (std::size_t k = 0; k < m; ++k) {
        pattern += fields[k].type;
        rng.push_back(fields[k].lower);
        rng.push_back(fields[k].upper);
    }
    // The spans end at the last decoded item, so the defaults of the items beyond it stay as set
    // above.
    return decode(rec, inderr, iunit, pattern, rng, std::span<float>(out.r.data(), m), std::span<int>(out.iv.data(), m));
}

// Ranges are held as reals for both item types, so integer table sizes are converted here; whole
// numbers up to 16777216 convert exactly.
float limit(int v) { return static_cast<float>(v); }

// The records of the groups.
std::array<Field, 4> vessel_position_record() {
    return {{{"X1VES", 'R', -10000, 10000}, {"X2VES", 'R', -10000, 10000}, {"X3VES", 'R', -10000, 10000},
             {"X6VES", 'R', -10000, 10000}}};
}
// The record is built on each call, not held as a constant, because its upper limits are words of
// MOORDIM that are known only at run time.
std::array<Field, 5> line_record() {
    auto& d = model::MOORDIM;
    return {{{"Line number", 'I', 1, limit(d.mxlin())},
             {"Line characteristic number", 'I', 1, limit(d.mxcha())},
             {"Initialisation mode INILIN", 'I', 1, 3},
             {"Winch may be run IWIRUN", 'I', 0, 1},
             {"Line intact INTACT", 'I', 0, 1}}};
}
// The breaking load may be left out. Its default 0 is what read_table and RMOOR take to mean that
// no load was given with the line.
constexpr Field kFairleadRecord[] = {
    {"Fairlead X (m)", 'R', -1e6f, 1e6f}, {"Fairlead Y (m)", 'R', -1e6f, 1e6f}, {"Breaking load (kN)", 'R', -1e12f, 1e12f}};
// The third line record, by the initialisation mode.
constexpr Field kTensionRecord[] = {{"Line angle (deg)", 'R', -360, 360, 0.0f},
                                    {"Tension at fairlead (kN)", 'R', -1e12f, 1e12f, 800.0f},
                                    {"Run length of winch (m)", 'R', -1e6f, 1e6f, 0.0f}};
constexpr Field kDistanceRecord[] = {{"Line angle (deg)", 'R', -360, 360, 0.0f},
                                     {"Horizontal distance between line ends (m)", 'R', -1e12f, 1e12f, 881.8f},
                                     {"Run length of winch (m)", 'R', -1e6f, 1e6f, 0.0f}};
constexpr Field kAnchorRecord[] = {{"Anchor X (m)", 'R', -1e9f, 1e9f, 0.0f},
                                   {"Anchor Y (m)", 'R', -1e9f, 1e9f, 881.8f},
                                   {"Run length of winch (m)", 'R', -1e9f, 1e9f, 0.0f}};
std::array<Field, 1> characteristic_number_record() {
    return {{{"Line characteristic number", 'I', 1, limit(model::MOORDIM.mxcha())}}};
}
std::array<Field, 3> method_record() {
    return {{{"Method LINPTY", 'I', 1, 3, 0.0f},
             {"Number of points NPOCHA", 'I', 1, limit(model::MOORDIM.mxpoch()), 20.0f},
             {"Number of levels NVL", 'I', 1, 2, 1.0f}}};
}
// The upper limit shrinks as segments are used up. With MXSEG 200, MXSEGC 10 and 195 segments
// taken, this characteristic may have 5.
std::array<Field, 3> segments_record(int nsegus) {
    auto& d = model::MOORDIM;
    return {{{"Number of segments NSEG", 'I', 1, limit(std::min(d.mxseg() - nsegus, d.mxsegc())), 1.0f},
             {"Bottom contact IBOTCO", 'I', 0, 1, 0.0f},
             {"Current on the line ICURLI", 'I', 0, 1, 0.0f}}};
}
constexpr Field kBottomRecord[] = {{"Bottom angle (deg)", 'R', -360, 360, 0.0f},
                                   {"Fairlead Z (m)", 'R', -10000, 10000, 0.0f},
                                   {"Anchor Z (m)", 'R', -1e6f, 1e6f, 100.0f},
                                   {"Largest tension in the table (kN)", 'R', -1e9f, 1e9f, 6000.0f},
                                   {"Friction coefficient", 'R', -1000, 1000, 1.0f}};
// The first five items are required by read_segments. Those left out after them become 1
// stress-strain pair, a breaking load of 0 and switch 2.
std::array<Field, 8> segment_record() {
    auto& d = model::MOORDIM;
    return {{{"Segment number", 'I', 1, limit(d.mxsegc())},
             {"Segment type IELTYP", 'I', 0, 1},
             {"Number of elements NEL", 'I', 1, 1000},
             {"Buoy number IBUOY", 'I', 0, limit(d.mxbuoy())},
             {"Segment length (m)", 'R', 0, 100000},
             {"Number of stress-strain pairs NEA", 'I', 1, limit(d.mxsts()), 1.0f},
             {"Breaking load (kN)", 'R', -1.5f, 1e9f},
             {"Stress-strain switch ISTRAIN", 'I', 1, 2, 2.0f}}};
}
// The range of the weight ratio includes 0, which read_segments refuses with its own message after
// decoding.
std::array<Field, 8> segment_data_record() {
    return {{{"Segment number", 'I', 1, limit(model::MOORDIM.mxsegc())},
             {"Diameter (m)", 'R', 1e-12f, 1e12f},
             {"Modulus of elasticity (kN/m2)", 'R', 1e-12f, 1e30f},
             {"Factor for elasticity", 'R', 0.1f, 10, 1.0f},
             {"Weight in water (kN/m)", 'R', -1e12f, 1e12f},
             {"Ratio of weight in water to weight in air", 'R', -1000, 1, 0.81f},
             {"Normal drag coefficient", 'R', 0, 100},
             {"Longitudinal drag coefficient", 'R', 0, 100}}};
}
// A stress-strain pair; the strain's default lies outside its range and
// marks a record that gives the stress alone.
constexpr float kNoStrain = -11.0f;
constexpr Field kStressStrainRecord[] = {{"Stress (kN/m2)", 'R', -1e30f, 1e30f, 0.0f},
                                         {"Strain", 'R', -10, 10, kNoStrain}};
// A row of a directly given characteristic, in its five- and seven-item forms.
constexpr Field kTableRow5[] = {{"Horizontal distance (m)", 'R', -1e12f, 1e12f},
                                {"Total tension (kN)", 'R', -1e12f, 1e12f},
                                {"Horizontal tension (kN)", 'R', -1e12f, 1e12f},
                                {"Suspended length (m)", 'R', -1e12f, 1e12f},
                                {"Tension at anchor (kN)", 'R', -1e12f, 1e12f}};
// The seven-item form puts transverse and vertical tension in places 4 and 5, which moves
// suspended length and anchor tension to places 6 and 7. read_table must pick its indices by the
// form.
constexpr Field kTableRow7[] = {{"Horizontal distance (m)", 'R', -1e12f, 1e12f},
                                {"Total tension (kN)", 'R', -1e12f, 1e12f},
                                {"Horizontal tension (kN)", 'R', -1e12f, 1e12f},
                                {"Transverse tension (kN)", 'R', -1e12f, 1e12f},
                                {"Vertical tension (kN)", 'R', -1e12f, 1e12f},
                                {"Suspended length (m)", 'R', -1e12f, 1e12f},
                                {"Tension at anchor (kN)", 'R', -1e12f, 1e12f}};
std::array<Field, 3> buoy_record() {
    return {{{"Buoy number", 'I', 1, limit(model::MOORDIM.mxbuoy())},
             {"Number of force points NFZ", 'I', 1, 7},
             {"Buoy type IBDTY", 'I', 1, 1, 1.0f}}};
}
constexpr Field kBuoyForceRecord[] = {{"Vertical position (m)", 'R', -1e6f, 1e6f}, {"Buoyancy force (kN)", 'R', -1e6f, 1e6f}};

/// True when V lies in LO..HI; otherwise the refusal message.
bool in_limits(int iunit, std::string_view what, int v, int lo, int hi, std::string_view rec) {
    // Both ends are allowed. The callers use this after decoding because the decoder's ranges come
    // from the words of MOORDIM alone, while the limits given here are also held to the array
    // sizes.
    if (v >= lo && v <= hi) return true;
    refuse_number(iunit, what, v, lo, hi, rec);
    return false;
}

// Sets the integer tables and then the real ones to zero. Later code relies on this: a zero
// breaking load means none given, and a zero characteristic number matches no characteristic. IERR
// is written only on failure, so the caller must set it beforehand.
void clear_moorsys(int iwunit, int& ierr) {
    auto& m = model::MOORSYS;
    const auto is = [](auto& a) { return std::span<int>(a.data(), a.size()); };
    const auto rs = [](auto& a) { return std::span<float>(a.data(), a.size()); };
    int e = 0;
    model::CISET(is(m.iline), model::MOORDIM.mxlin(), 0, iwunit, e);
    // Each length is the number of rows times the number of items per row, taken from MOORDIM.
    // Once E is negative the remaining tables are left alone.
    if (e >= 0) model::CISET(is(m.linint), model::MOORDIM.mxlin() * model::MOORDIM.nlinti(), 0, iwunit, e);
    if (e >= 0) model::CISET(is(m.chaint), model::MOORDIM.mxcha() * model::MOORDIM.nchati(), 0, iwunit, e);
    if (e >= 0) model::CISET(is(m.segint), model::MOORDIM.nsegti() * model::MOORDIM.mxseg(), 0, iwunit, e);
    if (e >= 0) model::CISET(is(m.buoint), model::MOORDIM.nbuoti() * model::MOORDIM.mxbuoy(), 0, iwunit, e);
    if (e >= 0) model::CRSET(rs(m.linrea), model::MOORDIM.mxlin() * model::MOORDIM.nlinre(), 0.0f, iwunit, e);
    if (e >= 0) model::CRSET(rs(m.charea), model::MOORDIM.mxcha() * model::MOORDIM.nchare(), 0.0f, iwunit, e);
    // These seven tables share one shape, points by levels by a third index, so one length serves
    // them all.
    for (auto* t : {&m.xllc, &m.tenslc, &m.txlc, &m.tylc, &m.tzlc, &m.susplc, &m.tenalc})
        if (e >= 0) model::CRSET(rs(*t), model::MOORDIM.mxpoch() * model::MOORDIM.mxlev() * model::MOORDIM.mxcha(), 0.0f, iwunit, e);
    if (e >= 0) model::CRSET(rs(m.segrea), model::MOORDIM.nsegre() * model::MOORDIM.mxseg(), 0.0f, iwunit, e);
    if (e >= 0) model::CRSET(rs(m.buorea), model::MOORDIM.nbuore() * model::MOORDIM.mxbuoy(), 0.0f, iwunit, e);
    if (e < 0) ierr = -1;
}

}  // namespace

// ---------------------------------------------------------------- REVPOS

void REVPOS(int lfu, int iwunit, float& x1ves, float& x2ves, float& x3ves, float& head, std::string& text, int& ierr) {
    Decoded d;
    std::string desc(LTXT, ' ');
    std::string rec(LREC, ' ');
    int ist = 0;
    read_record(lfu, desc, ist);
    // Each step runs only when the one before gave status 0, so the single test below covers both
    // reads and the decoding.
    if (ist == 0) read_record(lfu, rec, ist);
    if (ist == 0) ist = decode_record(rec, 1, iwunit, vessel_position_record(), d);
    const auto& r = d.r;
    if (ist < 0) {
        ierr = -1;
        blank_line(iwunit);
        fio::write(iwunit, "(5X,A)", "Error in reading VESSEL POSITION DATA");
        fio::write(iwunit, "(5X,A,G10.6,A)", "X1VES = ", r[0], " (m)");
        fio::write(iwunit, "(5X,A,G10.6,A)", "X2VES = ", r[1], " (m)");
        fio::write(iwunit, "(5X,A,G10.6,A)", "X3VES = ", r[2], " (m)");
        fio::write(iwunit, "(5X,A,G10.6,A)", "X6VES  = ", r[3], " (deg)");
        blank_line(iwunit);
        (void)pause_reader();
        return;
    }
    // The caller's text and position are written only after everything has succeeded; a failed
    // call leaves them as they were.
    plat::assign(text, desc);
    x1ves = r[0];
    x2ves = r[1];
    x3ves = r[2];
    head = frame::DEGRAD(r[3]);
}

// ---------------------------------------------------------------- RELINE

void RELINE(int lfu, int iwunit, int k, int& ierr) {
    auto& m = model::MOORSYS;
    // Used as "return fail()" at every error exit. Values stored from earlier records of the group
    // are not taken back here; RMOOR clears all the tables when it sees the negative IERR.
    const auto fail = [&] {
        ierr = -1;
        blank_line(iwunit);
        fio::write(iwunit, "(A)", "  Error in reading LINE DATA");
        fio::write(iwunit, "(A,I6)", "  IGROUP =", k);
        blank_line(iwunit);
        (void)pause_reader();
    };
    std::string rec(LREC, ' ');
    int ist = 0;

    // Record 1: line number, characteristic, initialisation, winch, intact.
    read_record(lfu, rec, ist);
    if (ist != 0) return fail();
    const auto f1 = line_record();
    Decoded d1;
    if (decode_record(rec, 1, iwunit, f1, d1) < 0) return fail();
    const auto& iv = d1.iv;
    const int il = iv[0], ic = iv[1], ini = iv[2];
    // K is checked as well because it becomes the index into ILINE below. All four checks come
    // before the first store, so no number outside the tables is used as an index.
    if (!in_limits(iwunit, "Number of LINE DATA groups", k, 1, lim_lin(), rec) ||
        !in_limits(iwunit, f1[0].name, il, 1, lim_lin(), rec) || !in_limits(iwunit, f1[1].name, ic, 1, lim_cha(), rec) ||
        !in_limits(iwunit, f1[2].name, ini, 1, 3, rec))
        return fail();
    for (int j = 1; j < k; ++j) {
        if (m.iline(j) == il) {
            blank_line(iwunit);
            fio::write(iwunit, "(5X,A,I4,A)", "LINE NUMBER = ", il, " GIVEN MORE THAN ONCE");
            return fail();
        }
    }
    m.iline(k) = il;
    m.lichar(il) = ic;
    m.inilin(il) = ini;
    m.iwirun(il) = iv[3];
    m.intact(il) = iv[4];
    m.iniflg(il) = 1;
    // Zero until read_table finds that this line takes a directly given table, when it becomes 1.
    m.lcflag(il) = 0;

    // Record 2: fairlead position and an optional breaking load.
    read_record(lfu, rec, ist);
    if (ist != 0) return fail();
    // The count decides how many items are decoded: two give the position alone, three add the
    // breaking load.
    const int nit = count_items(rec, LREC, 3);
    if (nit < 2) return fail();
    {
        Decoded d2;
        if (decode_record(rec, 2, iwunit, kFairleadRecord, d2, nit) < 0) return fail();
        const auto& r2 = d2.r;
        m.tpx1(il) = r2[0];
        m.tpx2(il) = r2[1];
        // This is a warning and not an error: the load is kept, and RMOOR gives it to the segments
        // of the line's characteristic if they have none.
        if (nit == 3) {
            blank_line(iwunit);
            fio::write(iwunit, "(A)", "  * WARNING *");
            fio::write(iwunit, "(A,I4)", "  Breaking load is given for line", il);
            fio::write(iwunit, "(2A)", "  Breaking load should be given with line", "  characteristic data");
            (void)pause_reader();
        }
        // With two items this stores 0, the mark for a load not given.
        m.brklin(il) = r2[2] * 1000.0f;
    }

    // Record 3, by the initialisation mode.
    read_record(lfu, rec, ist);
    if (ist != 0) return fail();
    // The initialisation mode decides what the third record holds.
    Decoded d3;
    // A reference, so it shows whatever the chosen branch below decodes into d3.
    const auto& r3 = d3.r;
    switch (ini) {
        case 1:
            if (decode_record(rec, 3, iwunit, kTensionRecord, d3) < 0) return fail();
            // The file gives degrees and the table holds radians: 90 degrees divided by about
            // 57.2958 gives about 1.5708.
            m.alfa(il) = r3[0] / plat::fm::rad_to_deg_f;
            m.tens(il) = r3[1] * 1000.0f;
            break;
        case 2:
            if (decode_record(rec, 4, iwunit, kDistanceRecord, d3) < 0) return fail();
            m.alfa(il) = r3[0] / plat::fm::rad_to_deg_f;
            m.xhor(il) = r3[1];
            break;
        // INI was held to 1..3 above, so this branch is mode 3, the anchor given by its
        // coordinates.
        default:
            if (decode_record(rec, 5, iwunit, kAnchorRecord, d3) < 0) return fail();
            m.x1ganc(il) = r3[0];
            m.x2ganc(il) = r3[1];
            break;
    }
    // The winch run length is the third item in all three record tables, so it can be stored once
    // after the switch. A new mode must keep it in that place.
    m.xwinch(il) = r3[2];
}

// ---------------------------------------------------------------- REMI3

namespace {

/// The segments of a computed characteristic IC (records 3 onward).
bool read_segments(int lfu, int iwunit, int k, int ic, int linpty, int& nsegus, int& mxelem) {
    auto& m = model::MOORSYS;
    std::string rec(LREC, ' ');
    int ist = 0;

    // Record 3: segments, bottom contact, current.
    read_record(lfu, rec, ist);
    if (ist != 0) return false;
    // The smaller of the free places in the segment tables and the most one characteristic may
    // have, both held to the array sizes.
    const int room = std::min(lim_seg() - nsegus, lim_segc());
    {
        const auto f3 = segments_record(nsegus);
        Decoded d3;
        if (decode_record(rec, 3, iwunit, f3, d3) < 0) return false;
        const auto& iv = d3.iv;
        if (!in_limits(iwunit, f3[0].name, iv[0], 1, room, rec)) return false;
        m.nseg(ic) = iv[0];
        // The segments of a characteristic lie side by side. With 4 segments taken and 3 new ones,
        // ISEG1 is 5, the count becomes 7, and the places are 5, 6 and 7. The first place must be
        // set before the count is raised.
        m.iseg1(ic) = nsegus + 1;
        nsegus += iv[0];
        m.ibotco(ic) = iv[1];
        m.icurli(ic) = iv[2];
    }
    const int nseg = m.nseg(ic), iseg1 = m.iseg1(ic);

    // Record 4: bottom angle, fairlead and anchor heights, largest tension, friction.
    read_record(lfu, rec, ist);
    if (ist != 0) return false;
    {
        Decoded d4;
        if (decode_record(rec, 4, iwunit, kBottomRecord, d4) < 0) return false;
        const auto& r = d4.r;
        m.anbot(ic) = r[0] * plat::fm::deg_to_rad_f;
        m.tpx3(ic) = r[1];
        m.x3ganc(ic) = r[2];
        m.tmax(ic) = r[3] * 1000.0f;
        m.fric(ic) = r[4];
    }

    // First record of each segment: type, elements, buoy, length, pairs,
    // breaking load, stress-strain switch.
    int nelt = 0;
    // The file lists the first records of all segments before any second record, hence two loops.
    // J counts within the characteristic and S is the place in the common tables: with ISEG1 5,
    // segment 2 is stored at 6.
    for (int j = 1; j <= nseg; ++j) {
        const int s = iseg1 + j - 1;
        read_record(lfu, rec, ist);
        if (ist != 0) return false;
        const int nit = count_items(rec, LREC, MXITEM);
        if (nit < 5 || nit > 8) {
            blank_line(iwunit);
            fio::write(iwunit, "(A,I3,A,I3)", "  Segment", j, ": 5 to 8 items are needed, items read:", nit);
            return false;
        }
        const auto fs = segment_record();
        Decoded ds;
        if (decode_record(rec, 6, iwunit, fs, ds, nit) < 0) return false;
        const auto& r = ds.r;
        const auto& iv = ds.iv;
        // The place S was worked out from J and not from the number read, so the segments must
        // come in the order 1, 2, 3 without gaps.
        if (iv[0] != j) {
            blank_line(iwunit);
            fio::write(iwunit, "(A,I4,A,I4)", "  Segment number", iv[0], " read where expected", j);
            return false;
        }
        // The number of pairs must fit the stress-strain tables, because the second loop stores
        // that many for the segment. Buoy number 0 is allowed.
        if (!in_limits(iwunit, fs[2].name, iv[2], 1, 1000, rec) || !in_limits(iwunit, fs[3].name, iv[3], 0, lim_buoy(), rec) ||
            !in_limits(iwunit, fs[5].name, iv[5], 1, lim_sts(), rec))
            return false;
        m.ieltyp(s) = iv[1];
        m.nel(s) = iv[2];
        m.ibuoy(s) = iv[3];
        m.nea(s) = iv[5];
        m.sleng(s) = r[4];
        // A load left out is stored as 0, which lets RMOOR fill it from a load given with the
        // line.
        m.brkstr(s) = r[6] * 1000.0f;
        m.istrain(s) = iv[7];
        nelt += iv[2];
        if (nit == 6) {
            blank_line(iwunit);
            fio::write(iwunit, "(A)", "  * WARNING *");
            fio::write(iwunit, "(A)", "    Breaking load is not given for");
            fio::write(iwunit, "(A,I4,A,I3)", "    line characteristic", k, " segment number", j);
            (void)pause_reader();
        }
        // Method 3 accepts one pair at most. Refusing here, before the second records, means no
        // pair records are read for it.
        if (linpty == 3 && iv[5] > 1) {
            blank_line(iwunit);
            fio::write(iwunit, "(2A)", " ERROR: Stress-strain characteristic not allowed when ",
                       "finite elements method is used.");
            fio::write(iwunit, "(A,I1,A,I3,A)", "        (LINPTY = ", 3, ".  NEA =", iv[5], ").");
            return false;
        }
    }
    m.nelt(ic) = nelt;
    // MXELEM is carried over all characteristics. Totals of 40, 90 and 60 elements leave 90, which
    // RMOOR puts into MOORDIM.
    mxelem = std::max(mxelem, nelt);

    // Second record of each segment: diameter, elasticity, weight, drag;
    // then the stress-strain pairs.
    for (int j = 1; j <= nseg; ++j) {
        const int s = iseg1 + j - 1;
        read_record(lfu, rec, ist);
        if (ist != 0) return false;
        Decoded dd;
        if (decode_record(rec, 7, iwunit, segment_data_record(), dd) < 0) return false;
        const auto& r = dd.r;
        const auto& iv = dd.iv;
        if (iv[0] != j) {
            blank_line(iwunit);
            fio::write(iwunit, "(A,I4,A,I4)", "  Segment number", iv[0], " read where expected", j);
            return false;
        }
        m.dia(s) = r[1];
        m.emod(s) = r[2] * 1000.0f;
        m.emfact(s) = r[3];
        m.uwiw(s) = r[4] * 1000.0f;
        // Zero lies inside the decoder's range, so it has to be refused here.
        if (r[5] == 0.0f) {
            fio::write(iwunit, "(5X,2A)", "WATFAC is equal to zero, must be less ", "than or greater than zero");
            return false;
        }
        m.watfac(s) = r[5];
        m.cdn(s) = r[6];
        m.cdl(s) = r[7];
        const int nea = m.nea(s);
        // With a count of 1 no pair records follow in the file, and the next record already
        // belongs to the next segment or group. A count of 3 means three more records.
        if (nea != 1) {
            float previous = 0.0f;
            for (int p = 1; p <= nea; ++p) {
                read_record(lfu, rec, ist);
                if (ist != 0) return false;
                Decoded dp;
                if (decode_record(rec, 8, iwunit, kStressStrainRecord, dp) < 0) return false;
                const auto& rp = dp.r;
                // The limit is -10.5, halfway between the lowest strain allowed, -10, and the
                // default of -11. A strain that was read is never below it, while one left out
                // always is.
                if (rp[1] < kNoStrain + 0.5f) {
                    blank_line(iwunit);
                    fio::write(iwunit, "(A)", "  Single stress specified.");
                    fio::write(iwunit, "(A)", "  Both stress and strain must be given.");
                    return false;
                }
                const float stress = rp[0] * 1000.0f;
                // The stresses must rise strictly, so 100 followed by 100 is refused. The first
                // has nothing to be compared with and may be zero or negative.
                if (p > 1 && stress <= previous) {
                    blank_line(iwunit);
                    fio::write(iwunit, "(A)", "  The stress values must be given in increasing order");
                    return false;
                }
                previous = stress;
                m.stress(p, s) = stress;
                m.strain(p, s) = rp[1];
            }
        }
    }
    // Marks a characteristic read as segments; read_table stores 0 here instead. It is set last,
    // when all records have been read.
    m.icompu(ic) = 1;
    return true;
}

/// The directly given table of characteristic IC.  Returns 0, -1 after a
/// failure already reported, -2 after a failure still to be reported.
int read_table(int lfu, int iwunit, int k, int ic, int& nsegus) {
    auto& m = model::MOORSYS;
    int ll = 0;
    // The table is stored under a line number and not under the characteristic number, so a line
    // must be found first. The lowest line number that uses IC is taken. Lines not read hold 0 and
    // cannot match, since IC is at least 1.
    for (int l = 1; l <= lim_lin(); ++l) {
        if (m.lichar(l) == ic) {
            ll = l;
            break;
        }
    }
    if (ll == 0) {
        blank_line(iwunit);
        fio::write(iwunit, "(A,I3)", " No line number associated with characteristic number ", ic);
        fio::write(iwunit, "(A)", " (LINE DATA must be given before CHARACTERISTIC DATA)");
        (void)pause_reader();
        // No failure is returned, and the table's records are left unread. RMOOR goes on scanning
        // from there, and those that match no identifier are counted as skipped.
        return 0;
    }
    // The table takes one entry of the segment tables.
    if (nsegus >= lim_seg()) {
        blank_line(iwunit);
        fio::write(iwunit, "(A,I4,A,I4)", "  ** The segment tables are full (", lim_seg(),
                   " entries): no room for characteristic", ic);
        // The message above gives the cause, and the -2 makes REMI3 add its general one and set
        // IERR.
        return -2;
    }
    // Local copies, since NVL of the characteristic is changed further down. The file gives all
    // points of level 1 and then those of level 2, so 20 points at 2 levels take 40 records.
    const int npocha = m.npocha(ic), nvl = m.nvl(ic);
    std::string rec(LREC, ' ');
    int ist = 0, nit = 0;
    for (int v = 1; v <= nvl; ++v) {
        for (int i = 1; i <= npocha; ++i) {
            read_record(lfu, rec, ist);
            if (ist != 0) return -2;
            // The first record settles the form for the whole table; later records are decoded by
            // the same form without being counted again.
            if (v == 1 && i == 1) {
                nit = count_items(rec, LREC, MXITEM);
                if (nit != 5 && nit != 7) {
                    blank_line(iwunit);
                    fio::write(iwunit, "(A,I3,A)", "  Mooring line characteristic", k, ":");
                    fio::write(iwunit, "(3A)", "  Number of items on each line on file must be 5 or 7.",
                               "  Line read:", shown(rec));
                    // The message is complete, so -1 tells REMI3 to set IERR without reporting
                    // again.
                    return -1;
                }
            }
            Decoded dt;
            if (decode_record(rec, i, iwunit, nit == 7 ? std::span<const Field>(kTableRow7) : kTableRow5, dt) < 0)
                return -2;
            const auto& r = dt.r;
            m.xllc(i, v, ll) = r[0];
            // Tensions go from kN to N, so 800 becomes 800000, while distances and lengths stay in
            // metres.
            m.tenslc(i, v, ll) = r[1] * 1000.0f;
            m.txlc(i, v, ll) = r[2] * 1000.0f;
            if (nit == 7) {
                m.tylc(i, v, ll) = r[3] * 1000.0f;
                m.tzlc(i, v, ll) = r[4] * 1000.0f;
                m.susplc(i, v, ll) = r[5];
                m.tenalc(i, v, ll) = r[6] * 1000.0f;
            } else {
                // The five-item form has no transverse or vertical tension, so both become 0, and
                // suspended length and anchor tension are taken from places 4 and 5.
                m.tylc(i, v, ll) = 0.0f;
                m.tzlc(i, v, ll) = 0.0f;
                m.susplc(i, v, ll) = r[3];
                m.tenalc(i, v, ll) = r[4] * 1000.0f;
            }
        }
    }
    // The characteristic is entered as one segment, so that its breaking load has a place in the
    // segment tables and last_segment can find it like any other. The check for a free place above
    // must stay ahead of this.
    nsegus += 1;
    m.nseg(ic) = 1;
    m.iseg1(ic) = nsegus;

    float brk = m.brklin(ll);
    if (brk == 0.0f) {
        const std::string lines[] = {fio::format("(A,I4)", " Break load not given for line", ll),
                                     " Break load set equal to highest tension occurring in characteristic"};
        frame::DVKERR("REMI3", std::nullopt, lines, 3, iwunit);
        (void)pause_reader();
        // Compares the tension at the last point of each level. If two levels end at 3000 and 3500
        // kN, the load becomes 3.5 million N.
        for (int v = 1; v <= nvl; ++v) brk = std::max(brk, m.tenslc(npocha, v, ll));
    }
    m.brkstr(nsegus) = brk;
    // The line gets the same load as the segment, so RMOOR later finds a segment load and does not
    // replace it.
    m.brklin(ll) = brk;
    m.nvl(ic) = 1;
    m.icompu(ic) = 0;
    m.lcflag(ll) = 1;
    // The number of points is kept by line as well, matching the tables above, which are indexed
    // by the line number.
    m.nplc(ll) = npocha;
    m.fldlc(ll) = 0.0f;
    return 0;
}

}  // namespace

// Reads the number and the method, then passes on to read_segments or read_table according to the
// method. NSEGUS and MXELEM run on from one call to the next, so the caller must start them at 0
// and leave them alone between calls.
void REMI3(int lfu, int iwunit, int k, int& nsegus, int& mxelem, int& ierr) {
    auto& m = model::MOORSYS;
    const auto fail = [&] {
        ierr = -1;
        blank_line(iwunit);
        fio::write(iwunit, "(A)", "  Error in reading LINE CHARACTERISTIC DATA");
        fio::write(iwunit, "(A,I6)", "  ILCHAR =", k);
        blank_line(iwunit);
        (void)pause_reader();
    };
    std::string rec(LREC, ' ');
    int ist = 0;
    // A number out of order is remembered instead of ending the call, so the rest of the group is
    // still read and checked; the last line then turns it into IERR -1.
    bool number_fault = false;

    // Record 1: the characteristic number.
    read_record(lfu, rec, ist);
    if (ist != 0) return fail();
    int ic = 0;
    const auto f1 = characteristic_number_record();
    {
        Decoded d1;
        if (decode_record(rec, 1, iwunit, f1, d1) < 0) return fail();
        ic = d1.iv[0];
    }
    if (!in_limits(iwunit, f1[0].name, ic, 1, lim_cha(), rec)) return fail();
    // K is the count of characteristic groups so far. RMOOR uses the final count as the highest
    // number, which holds only if the groups are numbered 1, 2, 3 in the order of the file.
    if (ic != k) {
        fio::write(iwunit, "(2A)", " Error in reading LINE CHARACTERISTIC DATA. The", " characteristics must be");
        fio::write(iwunit, "(A)", " given in increasing number starting with 1");
        fio::write(iwunit, "(A,I3,A,I3)", " Expected number =", k, "  Read number =", ic);
        (void)pause_reader();
        number_fault = true;
    }

    // Record 2: method, points, levels.
    read_record(lfu, rec, ist);
    if (ist != 0) return fail();
    {
        // A blank record counts as one item, so the method is still put to the decoder. A record
        // with the method alone gives 20 points and 1 level from the defaults.
        const int nit = std::max(count_items(rec, LREC, 3), 1);
        const auto f2 = method_record();
        Decoded d2;
        if (decode_record(rec, 2, iwunit, f2, d2, nit) < 0) return fail();
        const auto& iv = d2.iv;
        if (!in_limits(iwunit, f2[1].name, iv[1], 1, lim_poch(), rec) || !in_limits(iwunit, f2[2].name, iv[2], 1, lim_lev(), rec))
            return fail();
        m.linpty(ic) = iv[0];
        m.npocha(ic) = iv[1];
        m.nvl(ic) = iv[2];
    }

    // Methods 2 and 3 are described by segments; otherwise the characteristic is read as a table.
    if (m.linpty(ic) == 2 || m.linpty(ic) == 3) {
        if (!read_segments(lfu, iwunit, k, ic, m.linpty(ic), nsegus, mxelem)) return fail();
    } else {
        const int st = read_table(lfu, iwunit, k, ic, nsegus);
        if (st == -2) return fail();
        if (st == -1) {
            ierr = -1;
            return;
        }
    }
    if (number_fault) ierr = -1;
}

// ---------------------------------------------------------------- REBUOY

void REBUOY(int lfu, int iwunit, int k, int& ierr) {
    auto& m = model::MOORSYS;
    std::string rec(LREC, ' ');
    const auto fail = [&] {
        ierr = -1;
        blank_line(iwunit);
        fio::write(iwunit, "(A)", "  Error reading BUOY DATA");
        fio::write(iwunit, "(A,I6)", "  IGROUP =", k);
        // Shows the last record read, since REC is shared by all the reads of this group.
        fio::write(iwunit, "(1X,A)", shown(rec));
        (void)pause_reader();
    };
    int ist = 0;
    bool number_fault = false;

    read_record(lfu, rec, ist);
    if (ist != 0) return fail();
    const auto fb = buoy_record();
    Decoded db;
    if (decode_record(rec, 1, iwunit, fb, db) < 0) return fail();
    const auto& iv = db.iv;
    const int ib = iv[0], nfz = iv[1];
    if (!in_limits(iwunit, fb[0].name, ib, 1, lim_buoy(), rec)) return fail();
    // As with the characteristics, buoy numbers must follow the order of the groups, so that the
    // count RMOOR keeps is also the highest number.
    if (ib != k) {
        fio::write(iwunit, "(A)", " Error in reading BUOY DATA. The buoys must be given");
        fio::write(iwunit, "(A)", " in increasing number and start with 1");
        fio::write(iwunit, "(A,I3,A,I3)", " Expected buoy number =", k, "  Read number =", ib);
        (void)pause_reader();
        number_fault = true;
    }
    // Each force point takes two reals, position and force, and five more hold drag, mass and
    // added mass: 7 points need 2 * 7 + 5 = 19. The check stands before any store, so a buoy
    // cannot run over its row.
    if (2 * nfz + 5 > model::NBUORE) {
        ierr = -1;
        blank_line(iwunit);
        fio::write(iwunit, "(A)", "  Error in reading BUOY DATA");
        fio::write(iwunit, "(A,I4)", "  Too many points in force characteristic:", nfz);
        fio::write(iwunit, "(A,I4)", "  Maximum is", model::MXNFZ);
        (void)pause_reader();
        return;
    }
    if (!in_limits(iwunit, fb[1].name, nfz, 1, model::MXNFZ, rec)) return fail();
    m.nfz(ib) = nfz;
    m.ibdty(ib) = iv[2];

    // One record per point, with the height kept in metres and the force turned from kN to N.
    for (int i = 1; i <= nfz; ++i) {
        read_record(lfu, rec, ist);
        if (ist != 0) return fail();
        Decoded dz;
        if (decode_record(rec, i + 1, iwunit, kBuoyForceRecord, dz) < 0) return fail();
        const auto& rz = dz.r;
        m.zbuoy(i, ib) = rz[0];
        m.fbuoy(i, ib) = rz[1] * 1000.0f;
    }

    // Drag, mass and added mass: 2 or 5 plain numbers.
    read_record(lfu, rec, ist);
    if (ist != 0) return fail();
    // This record has no Field table: it is split into texts, and the number of items decides
    // whether it is accepted.
    auto items = dialogue::blank_items(MXITEM, 40);
    int nit = 0, nn = LREC;
    dialogue::VORNITM(rec, nn, items, nit, MXITEM);
    if (nit != 2 && nit != 5) return fail();
    // Starts at zero, so a record with two items gives the drag values and leaves mass and added
    // mass at 0.
    std::array<float, 5> v{};
    for (int q = 0; q < nit; ++q) {
        // Each text is converted by itself, so an item that is not a number fails the whole group.
        if (fio::read_str(plat::trim(items[static_cast<std::size_t>(q)]), "*", v[static_cast<std::size_t>(q)]) != 0)
            return fail();
    }
    m.cdh(ib) = v[0] * 1000.0f;
    m.cdv(ib) = v[1] * 1000.0f;
    m.bmass(ib) = v[2] * 1000.0f;
    // The last two values are stored as read, while the three before them are multiplied by 1000.
    m.cmh(ib) = v[3];
    m.cmv(ib) = v[4];
    if (number_fault) ierr = -1;
}

// ---------------------------------------------------------------- breaking loads

int last_segment(int ic) {
    // Returns 0 when there is nothing to use: a number outside the table, a characteristic without
    // segments, or a range that runs past the segments in use. First 5 with 3 segments gives 7. It
    // reads NSEGUS from MOORDIM, so that count must be stored before a call.
    if (ic < 1 || ic > lim_cha()) return 0;
    auto& m = model::MOORSYS;
    const int first = m.iseg1(ic), n = m.nseg(ic);
    if (first < 1 || n < 1) return 0;
    const int last = first + n - 1;
    if (last > std::min(model::MOORDIM.nsegus(), lim_seg())) return 0;
    return last;
}

// ---------------------------------------------------------------- RMOOR

void RMOOR(int lfu, int iwunit, float& x1ves, float& x2ves, float& x3ves, float& head, std::string& text, int& ierr) {
    static constexpr std::array<std::string_view, 5> ident = {"VESSEL POSITION", "LINE DATA", "LINE CHARACTERISTICS",
                                                               "BUOY DATA", "END"};
    // These are the places of the names in IDENT and of the counters in COUNT; the three must keep
    // the same order.
    constexpr int VPOS = 0, LDAT = 1, LCHA = 2, BUOY = 3, END = 4;
    auto& m = model::MOORSYS;
    ierr = 0;
    // The tables must be empty before the first group, because a line or characteristic left from
    // an earlier read would be found by the searches below.
    clear_moorsys(iwunit, ierr);
    if (ierr < 0) return;
    // The value -1 marks a mandatory group not yet seen. Buoys start at 0, so a file without them
    // passes the check at END.
    std::array<int, 5> count{-1, -1, -1, 0, -1};
    int nskip = 0, nsegus = 0, mxelem = 0;
    std::string rec(LREC, ' ');

    for (;;) {
        int ist = 0;
        read_record(lfu, rec, ist);
        if (ist != 0) {
            blank_line(iwunit);
            fio::write(iwunit, "(A)", " A line containing \"END\" should mark end of input data");
            blank_line(iwunit);
            (void)pause_reader();
            ierr = ist;
            break;
        }
        int nmatch = 0, which = -1;
        // All five names are tried without stopping at the first match, so that a record fitting
        // two of them is noticed. WHICH holds the last match and is used only when there is
        // exactly one.
        for (int g = 0; g < 5; ++g) {
            if (match_identifier(g == 0 ? 1 : 2, rec, 20, ident[static_cast<std::size_t>(g)]) == 1) {
                ++nmatch;
                which = g;
            }
        }
        if (nmatch == 0) {
            // Records between groups that fit no name are passed over and counted; the number is
            // reported after the loop.
            ++nskip;
            continue;
        }
        if (nmatch > 1) {
            ierr = -1;
            blank_line(iwunit);
            fio::write(iwunit, "(A)", " Identifier is not unique.  Text read from file :");
            fio::write(iwunit, "(1X,A)", shown(rec));
            blank_line(iwunit);
            (void)pause_reader();
            break;
        }
        auto& c = count[static_cast<std::size_t>(which)];
        if (which == END) {
            // The closing record: the mandatory groups must have been read.
            c = 1;
            for (std::size_t g = 0; g < count.size(); ++g) {
                // The loop goes on after a missing group, so one run names all of them. END itself
                // was set to 1 just above and passes.
                if (count[g] >= 0) continue;
                ierr = -1;
                blank_line(iwunit);
                fio::write(iwunit, "(2A)", " The following mandatory data group has not ", "been read");
                fio::write(iwunit, "(1X,A)", ident[g]);
                (void)pause_reader();
                count[g] = 0;
            }
            if (ierr >= 0) {
                int st = 0;
                // The references can be checked only now, since a buoy may come after the
                // characteristic that uses it. The long form is called because the counts are
                // still local: MOORDIM receives them after the loop.
                RECHCK(iwunit, std::span<const int>(m.iline.data(), m.iline.size()), std::max(count[LDAT], 0),
                       model::MXLIN, std::max(count[LCHA], 0), nsegus, std::max(count[BUOY], 0),
                       std::span<const int>(m.linint.data(), m.linint.size()), model::NSEGTI,
                       std::span<const int>(m.segint.data(), m.segint.size()), st);
                if (st < 0) ierr = st;
            }
            break;
        }
        // Lifts the -1 of a group not yet seen to 0 before counting: -1 gives 1, and 1 gives 2.
        // The result is the group's running number, passed on as K.
        c = std::max(c, 0) + 1;
        switch (which) {
            case VPOS:
                // The vessel position is the one data group that may not be repeated; the others
                // come once for each line, characteristic or buoy.
                if (c > 1) {
                    ierr = -1;
                    blank_line(iwunit);
                    fio::write(iwunit, "(2A)", " The following data group identifier has been given ", "more than once");
                    fio::write(iwunit, "(1X,A)", shown(rec));
                    blank_line(iwunit);
                    (void)pause_reader();
                } else {
                    REVPOS(lfu, iwunit, x1ves, x2ves, x3ves, head, text, ierr);
                }
                break;
            case LDAT: RELINE(lfu, iwunit, c, ierr); break;
            case LCHA: REMI3(lfu, iwunit, c, nsegus, mxelem, ierr); break;
            default: REBUOY(lfu, iwunit, c, ierr); break;
        }
        // The first failing group ends the reading, because the place in the file may then be in
        // the middle of a record set.
        if (ierr < 0) break;
    }

    if (nskip != 0) {
        dialogue::WRTEXT(1, 0, fio::format("(1X,I3,A)", nskip, " lines on the file are not mooring data  - skipped"));
        nskip = 0;
    }

    // A failed read leaves an empty mooring system: a group that failed half
    // way would otherwise leave counts that promise lines, characteristics or
    // buoys that were never stored.
    if (ierr < 0) {
        // A status of its own, so that clearing does not change the IERR that is returned.
        int e = 0;
        clear_moorsys(iwunit, e);
        auto& d = model::MOORDIM;
        d.nlin() = d.ncha() = d.nsegus() = d.nbuoy() = d.mxelem() = 0;
        return;
    }

    // The counts of the groups read; lines beyond the tables were never stored.
    model::MOORDIM.nlin() = std::clamp(count[LDAT], 0, lim_lin());
    // Valid as the highest number too, since REMI3 refuses characteristics that are not numbered
    // in sequence.
    model::MOORDIM.ncha() = std::clamp(count[LCHA], 0, lim_cha());
    model::MOORDIM.nbuoy() = std::clamp(count[BUOY], 0, lim_buoy());
    // These counts must be in place before the loop below, where last_segment compares with
    // NSEGUS.
    model::MOORDIM.nsegus() = std::max(nsegus, 0);
    model::MOORDIM.mxelem() = std::max(mxelem, 0);

    // Breaking loads: a load given with a line goes to the segments of its
    // characteristic when none of them has one; then every line takes the
    // load of the last segment of its characteristic.
    const int nl = model::MOORDIM.nlin();
    for (int k = 1; k <= nl; ++k) {
        const int il = m.iline(k);
        if (il < 1 || il > lim_lin() || m.brklin(il) == 0.0f) continue;
        const int last = last_segment(m.lichar(il));
        if (last == 0) continue;
        const int first = m.iseg1(m.lichar(il));
        // Starting from 0 makes negative loads count as none. Segment loads 0 and 0 with a line
        // load of 5 million N both become 5 million; loads 0 and 4 million stay as they are.
        float largest = 0.0f;
        for (int s = first; s <= last; ++s) largest = std::max(largest, m.brkstr(s));
        if (largest == 0.0f)
            for (int s = first; s <= last; ++s) m.brkstr(s) = m.brklin(il);
    }
    // Must follow the loop above, so that the refresh works from segment loads already filled from
    // the lines.
    refresh_breaking_loads(model::MOORDIM.nlin(), model::MOORDIM.ncha(), model::MOORDIM.nsegus());
}

}  // namespace sysdef
