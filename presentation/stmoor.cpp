// STMOOR: the system file writer, and the file question of the writers that
// replace their file.
#include "presentation/stmoor.hpp"

#include <string>

#include "dialogue/ask.hpp"
#include "dialogue/decode.hpp"
#include "dialogue/exitcodes.hpp"
#include "frame/dvkerr.hpp"
#include "frame/files.hpp"
#include "files/filadm.hpp"
#include "frame/geom.hpp"
#include "frame/pgexit.hpp"
#include "frame/prtcom.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "platform/ftext.hpp"
#include "model/moorsys.hpp"
#include "model/thrdat.hpp"

namespace presentation {

namespace fio = plat::fio;

namespace {

// The formats of the groups. Apart from SS they start with 1X, so column 1 stays blank. A format
// may hold more fields than a call has values: the thruster count goes out through the first field
// of THR alone.
constexpr const char* TEXT = "(1X,A)";
constexpr const char* INTS = "(1X,10(I6,TR1))";
constexpr const char* REALS = "(1X,7(G12.5,TR1))";
constexpr const char* THR = "(1X,I5,2F10.2,F10.0,F10.2,TR1,I3,TR1,F10.0,I6)";
constexpr const char* TABLE = "(1X,F10.2,4F10.1,F10.2,F10.1)";
constexpr const char* SEG = "(1X,4(I6,TR1),G12.5,I3,F11.1,I6)";
constexpr const char* SEGPROP = "(1X,I3,F8.4,TR1,E11.4,TR1,F7.4,TR1,E11.4,TR1,3(F7.4,TR1))";
constexpr const char* SS = "(E18.5,E16.5)";

/// An angle in degrees, first brought into -pi..pi.
float degrees(float a) { return frame::PIPI(a) * plat::fm::rad_to_deg_f; }

/// The description: the default when its first 30 characters are blank.  A
/// control byte typed into it is written in its caret form, as the listing
/// shows the answer: the file is a text that people print and read (and
/// SYSTEM READ reads it back as it stands).
std::string description(const std::string& t, std::string_view def) {
    return plat::len_trim(plat::sub(t, 1, 30)) == 0 ? plat::pad(def, 72) : plat::caret_form(t);
}

void message(int unit, std::string_view text) {
    (void)fio::write(unit, "(/5X,A/)", text);
    (void)dialogue::pause();
}

// Writes to one unit and remembers the first failure. After that put() does nothing, so the group
// writers below need no checks of their own and the caller asks status() once at the end.
class File {
public:
    explicit File(int lfu) : lfu_(lfu) {}
    template <class... A>
    void put(const char* f, const A&... a) {
        if (ios_ == 0) ios_ = fio::write(lfu_, f, a...);
    }
    void separator() { put("*", std::string(78, '-')); }
    void text(std::string_view t) { put(TEXT, t); }
    int status() const { return ios_; }

private:
    int lfu_;
    int ios_ = 0;
};

// Forces go out multiplied by 0.001 and directions in degrees: a tforce of 250000 is written as
// 250. The loop stops at MXTHR, the size of the arrays, whatever nthr says.
void thrusters(File& f, const std::string& desc) {
    auto& t = model::THRDAT;
    f.separator();
    f.text("THRUSTER DATA");
    f.text("'Text describing thruster system");
    f.text(plat::trim(description(desc, "Thruster data")));
    f.text("'Number of thrusters");
    f.put(THR, t.nthr);
    f.text("'ithrus   ttpx1     ttpx2      tforce   tdir   ithrty   ftmax   ithrdp");
    for (int i = 1; i <= std::min(t.nthr, model::MXTHR); ++i)
        f.put(THR, i, t.ttpx1(i), t.ttpx2(i), t.tforce(i) * 0.001f, degrees(t.tdir(i)), t.ithrty(i),
              t.ftmax(i) * 0.001f, t.ithrdp(i));
}

// IL is the line's own number, used directly as a subscript, so the caller must have checked that
// it lies in 1..MXLIN.
void line_group(File& f, int il) {
    auto& m = model::MOORSYS;
    f.separator();
    f.text("LINE DATA");
    f.text("'  iline lichar inilin iwirun intact");
    f.put(INTS, il, m.lichar(il), m.inilin(il), m.iwirun(il), m.intact(il));
    f.text("'  tpx1         tpx2");
    f.put(REALS, m.tpx1(il), m.tpx2(il));
    // inilin tells which pair of values initialises the line, and the heading and the values
    // change with it. Only the tension is scaled by 0.001; xhor and the anchor coordinates go out
    // as held. Any other inilin writes no third block.
    switch (m.inilin(il)) {
        case 1:
            f.text("' alfa         tens         xwinch");
            f.put(REALS, degrees(m.alfa(il)), m.tens(il) * 0.001f, m.xwinch(il));
            break;
        case 2:
            f.text("' alfa         xhor         xwinch");
            f.put(REALS, degrees(m.alfa(il)), m.xhor(il), m.xwinch(il));
            break;
        case 3:
            f.text("' x1ganc       x2ganc       xwinch");
            f.put(REALS, m.x1ganc(il), m.x2ganc(il), m.xwinch(il));
            break;
        default: break;
    }
}

/// The line that holds the table of characteristic IC: the first line of the
/// list that uses it; 0 when none does.
int holder(int ic, int nlin) {
    auto& m = model::MOORSYS;
    for (int k = 1; k <= nlin; ++k) {
        // The list is checked before its entry is used as a subscript: an entry outside 1..MXLIN
        // is passed over and the search goes on.
        const int il = m.iline(k);
        if (il >= 1 && il <= model::MXLIN && m.lichar(il) == ic) return il;
    }
    return 0;
}

// The type linpty decides what follows the common head: 1 writes the table of the characteristic,
// 2 and 3 write its segments, and any other type ends after the head. NLIN must be the clamped
// number of lines, because holder() reads the line list up to it.
void characteristic_group(File& f, int ic, int nlin) {
    auto& m = model::MOORSYS;
    f.separator();
    f.text("LINE CHARACTERISTIC DATA");
    f.text("' lichar");
    f.put(INTS, ic);
    f.text("'linpty  npocha   nvl");
    f.put(INTS, m.linpty(ic), m.npocha(ic), m.nvl(ic));
    if (m.linpty(ic) == 1) {
        f.text("'     xllc    tenslc      txlc      tylc      tzlc    susplc    tenalc");
        // The tables are stored by line and not by characteristic, so a line that uses this one
        // has to be found first. Without such a line the column heading stands alone.
        const int il = holder(ic, nlin);
        if (il == 0) return;
        // A level count of 0 still gives one level, whereas a point count of 0 gives no rows. The
        // upper limits keep the subscripts inside the table.
        const int np = std::clamp(m.npocha(ic), 0, model::MXPOCH), nv = std::clamp(m.nvl(ic), 1, model::MXLEV);
        for (int v = 1; v <= nv; ++v)
            for (int p = 1; p <= np; ++p)
                f.put(TABLE, m.xllc(p, v, il), m.tenslc(p, v, il) / 1000.0f, m.txlc(p, v, il) / 1000.0f,
                      m.tylc(p, v, il) / 1000.0f, m.tzlc(p, v, il) / 1000.0f, m.susplc(p, v, il),
                      m.tenalc(p, v, il) / 1000.0f);
        return;
    }
    if (m.linpty(ic) != 2 && m.linpty(ic) != 3) return;
    // The segments of all characteristics share one set of arrays, and those of this one lie
    // together from iseg1 on. With iseg1 5 and nseg 3 the entries 5, 6 and 7 are written, numbered
    // 1, 2 and 3 in the file.
    const int nseg = m.nseg(ic), first = m.iseg1(ic);
    f.text("' nseg    ibotco icurli");
    f.put(INTS, nseg, m.ibotco(ic), m.icurli(ic));
    f.text("'anbot        tpx3          x3ganc       tmax         fric");
    f.put(REALS, degrees(m.anbot(ic)), m.tpx3(ic), m.x3ganc(ic), m.tmax(ic) * 0.001f, m.fric(ic));
    // Guards the subscript: iseg1 and nseg come from the data, and their sum may point outside the
    // segment arrays.
    auto segment_ok = [&](int s) { return s >= 1 && s <= model::MXSEG; };
    f.text("' iseg    ieltyp  nel   ibuoy  sleng     nea   brkstr   istrain");
    for (int s = 1; s <= nseg; ++s) {
        const int is = first + s - 1;
        if (!segment_ok(is)) break;
        f.put(SEG, s, m.ieltyp(is), m.nel(is), m.ibuoy(is), m.sleng(is), m.nea(is), m.brkstr(is) / 1000.0f,
              m.istrain(is));
    }
    f.text("'iseg  dia     emod      emfact   uwiw       watfac   cdn      cdl");
    // A second pass over the same segments, since the file holds their properties as a block after
    // the first list. It has the same stop as the first pass, so both blocks end at the same
    // segment.
    for (int s = 1; s <= nseg; ++s) {
        const int is = first + s - 1;
        if (!segment_ok(is)) break;
        f.put(SEGPROP, s, m.dia(is), m.emod(is) / 1000.0f, m.emfact(is), m.uwiw(is) / 1000.0f, m.watfac(is),
              m.cdn(is), m.cdl(is));
        // A stress-strain table follows its segment's property line when there are at least two
        // points; with nea 0 or 1 nothing is added. The cap keeps the point subscript within the
        // table.
        const int nea = std::min(m.nea(is), model::MXSTS);
        if (nea > 1) {
            f.text("'    stress            strain");
            for (int p = 1; p <= nea; ++p) f.put(SS, m.stress(p, is) * 0.001f, m.strain(p, is));
        }
    }
}

// Forces, drag values and mass are divided by 1000, while cmh, cmv and the depths zbuoy go out as
// held.
void buoy_group(File& f, int ib) {
    auto& m = model::MOORSYS;
    f.separator();
    f.text("BUOY DATA");
    f.text("'  ibuoy   nfz   ibdty");
    f.put(INTS, ib, m.nfz(ib), m.ibdty(ib));
    f.text("'zbuoy(i)    fbuoy(i)");
    // Limits the points to the size of the buoy table; a count of 0 or less leaves the heading
    // without rows.
    const int nfz = std::clamp(m.nfz(ib), 0, model::MXNFZ);
    for (int p = 1; p <= nfz; ++p) f.put(REALS, m.zbuoy(p, ib), m.fbuoy(p, ib) / 1000.0f);
    f.text("'cdh           cdv          bmass         cmh          cmv");
    f.put(REALS, m.cdh(ib) / 1000.0f, m.cdv(ib) / 1000.0f, m.bmass(ib) / 1000.0f, m.cmh(ib), m.cmv(ib));
}

}  // namespace

int ask_and_open_new(int lfu, std::string& name, std::string_view default_name, int msgunit) {
    // The name is asked with the default restored each time, and opened by
    // the frame's checked open; a refused name is asked again (in a batch
    // run the writer fails instead).
    return files::open_asked_file(lfu, name, "External print file name", "FILE OPEN", msgunit, [&](std::string& answer) {
        // The field is filled to 72 characters, the length given to FILEIN, and trimmed at both
        // ends again before the name is handed back.
        answer = plat::pad(default_name, 72);
        int st = 0;
        // The answer takes the whole line: a long name is never cut.
        dialogue::FILEIN(dialogue::ASKW.ifile, dialogue::ASKW.iresu, dialogue::ASKW.iaux, "External print file name",
                         72, frame::MAX_FILE_NAME, answer, st);
        if (st < 0) {
            // In an interactive run control comes back from here, and the negative status tells
            // the opener that the question failed.
            dialogue::stop_if_batch("the name of a file to be written was not given");
            return st;
        }
        int n = static_cast<int>(answer.size()), l = 0;
        dialogue::VORNBLK(answer, n, l);
        answer = std::string(plat::trim_both(answer));
        return 0;
    });
}

// The order matters: the line check comes before any question, then the file is opened, the
// description asked, the groups written and the unit closed, and only then is success judged. From
// the opening on, every way out closes the unit.
int STMOOR(float x1ves, float x2ves, float x3ves, float head, std::span<const int> iunit, bool moor) {
    const frame::UnitList ul{iunit};
    const int msgunit = ul.screen(), lfu = ul.system_file();
    // A mooring system without lines is no system to read back: nothing is
    // asked or written, and a batch run fails here.
    if (moor && model::MOORDIM.nlin() < 1) {
        const std::string lines[] = {"No line data !", "The mooring system has no lines: no system file is written."};
        frame::DVKERR("STMOOR", std::nullopt, lines, 1, msgunit);
        (void)dialogue::pause();
        return -1;
    }
    std::string name;
    // Whatever negative status the question gave, the caller sees -1.
    if (int st = ask_and_open_new(lfu, name, "new_moor.dvk", msgunit); st < 0) return -1;
    File f(lfu);
    if (!moor) {
        if (model::THRDAT.nthr < 1) {
            message(msgunit, "No thrusters !");
            (void)fio::close(lfu);
            // Nothing to write: a batch run ends, its description unread.
            frame::batch_failure();
            return 0;
        }
        std::string desc(72, ' ');
        int st = 0;
        dialogue::TEXTIN(dialogue::ASKW.ifile, dialogue::ASKW.iresu, dialogue::ASKW.iaux,
                         "Text to be written to file for describing thruster data", 1, 72, desc, st);
        // The file is already open while its description is asked, so a failed answer has to close
        // the unit before leaving.
        if (st < 0) {
            (void)fio::close(lfu);
            return -1;
        }
        thrusters(f, desc);
    } else {
        std::string desc(72, ' ');
        int st = 0;
        dialogue::TEXTIN(dialogue::ASKW.ifile, dialogue::ASKW.iresu, dialogue::ASKW.iaux,
                         "Text describing positioning system to be written to file ", 1, 72, desc, st);
        if (st < 0) {
            (void)fio::close(lfu);
            return -1;
        }
        f.text("VESSEL POSITION");
        f.text("'Text describing positioning system");
        f.text(description(desc, "Mooring system"));
        f.text("'  x1ves        x2ves        x3ves        head");
        // The heading is normalised as well as converted: 3.5 rad is written as -159.46 degrees.
        f.put(REALS, x1ves, x2ves, x3ves, degrees(head));
        auto& d = model::MOORDIM;
        // One clamped count serves both the line groups here and the search for table holders
        // below, so the two look at the same part of the line list.
        const int nlin = std::clamp(d.nlin(), 0, model::MXLIN);
        for (int k = 1; k <= nlin; ++k) {
            const int il = model::MOORSYS.iline(k);
            if (il >= 1 && il <= model::MXLIN) line_group(f, il);
        }
        const int ncha = std::clamp(d.ncha(), 0, model::MXCHA);
        // Missing characteristics are reported but do not stop the writing: the file still gets
        // its lines, buoys and end mark.
        if (ncha < 1) message(msgunit, "No line characteristic data !");
        for (int ic = 1; ic <= ncha; ++ic) characteristic_group(f, ic, nlin);
        const int nbuoy = std::clamp(d.nbuoy(), 0, model::MXBUOY);
        for (int ib = 1; ib <= nbuoy; ++ib) buoy_group(f, ib);
    }
    // The end mark has to come last, because the reader takes the groups up to the first END.
    f.text("'End of data");
    f.text("END");
    // The write status is kept apart from that of the close, since output still held in a buffer
    // may fail only when the unit is closed.
    const int ios = f.status();
    const int cios = fio::close(lfu);
    // A file the system did not take whole is said by its name and the
    // system's reason (a batch run ends there).
    if (frame::report_write_failures() > 0) return -1;
    if (ios != 0 || cios != 0) {
        std::string t(72, ' ');
        // A failed write takes precedence over a failed close, being the earlier cause.
        frame::IOERRT(ios != 0 ? ios : cios, t);
        const std::string lines[] = {"Writing the file " + name + " failed:", std::string(plat::trim(t))};
        frame::DVKERR("STMOOR", std::nullopt, lines, 1, msgunit);
        return -1;
    }
    return 0;
}

}  // namespace presentation
