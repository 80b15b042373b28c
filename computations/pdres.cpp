// RESTORING FORCE/MOMENT: the restoring curve of the mooring system, its
// table, the curve files, the plots and the mooring stiffness matrix.
#include "computations/pdres.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "computations/fmmoor.hpp"
#include "dialogue/ask.hpp"
#include "dialogue/questions.hpp"
#include "environment/fmthru.hpp"
#include "frame/dvkerr.hpp"
#include "frame/files.hpp"
#include "frame/geom.hpp"
#include "frame/pgexit.hpp"
#include "frame/prtcom.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "presentation/curveplots.hpp"
#include "model/moorsys.hpp"
#include "model/run.hpp"
#include "model/thrdat.hpp"

namespace computations {

namespace fio = plat::fio;
namespace fm = plat::fm;

namespace {


// The one curve of the module. PDRES fills it in place, so a dialogue or calculation that stops
// halfway leaves it partly new and partly from the curve before.
RestoringCurve g_curve;
// The flag is there to make the call at static initialisation, after g_curve above it has been
// constructed.
const bool g_curve_kept = model::keep_for_run(g_curve);

// It is 67 characters wide, which equals the width of a row in both table formats after their 9
// leading blanks.
const std::string kDash = " " + std::string(65, '-') + " ";

// The mooring force at STATE with the tension of every line; false after a
// failure of the geometry or of a line's look-up, reported under NAME.
bool mooring_force(std::span<const float> state, std::span<float> force, std::span<float> tens, int unit,
                   std::string_view name) {
    // The error state is cleared first, so that ERRGET below can only tell of errors raised by
    // this call. FMMOOR may show a failure by its status or by that error state, and both are
    // tested.
    frame::ERRCLR();
    int ist = 0;
    FMMOOR(state, force, unit, ist, tens);
    if (ist >= 0 && !frame::ERRGET()) return true;
    frame::DVKERR(name, std::nullopt, "Error in routine FMMOOR", 2, unit);
    return false;
}

void line(int u, std::string_view text) { fio::write(u, "(9X,A)", text); }

// Writes one record and remembers the first failure.
template <class... A>
void put(int u, int& ios, std::string_view fmt, const A&... a) {
    // Later records are still attempted after a failure, but ios keeps the first bad status. The
    // caller must set ios to 0 before the first record of a file.
    const int s = fio::write(u, fmt, a...);
    if (ios == 0) ios = s;
}

void open_warning(int iprint, std::string_view name) {
    fio::write(iprint, "(A)", "");
    fio::write(iprint, "(A)", " *** WARNING ***");
    fio::write(iprint, "(A,A12)", " Unsuccessful attempt to open file", name);
}

void write_warning(int iprint, std::string_view name, int ios) {
    std::string t(72, ' ');
    frame::IOERRT(ios, t);
    fio::write(iprint, "(A)", "");
    fio::write(iprint, "(A)", " *** WARNING ***");
    fio::write(iprint, "(A,A12)", " Unsuccessful attempt to write file", name);
    fio::write(iprint, "(1X,A)", t);
}

// Opens NAME (an existing file kept as .bak); false after the warning.
bool open_curve_file(int unit, std::string_view name, int iprint) {
    int ios = 0;
    // The trim matters for names held with a trailing blank, such as "restor.npl " below.
    frame::FILOPN(unit, "", plat::trim(name), "", "NEW", "FORMATTED", ios);
    if (ios == 0) return true;
    open_warning(iprint, name);
    // A name that must not be written (open in this run, not an ordinary
    // file), or an old file that could not be kept as ".bak", is said in
    // words.
    if (frame::refused_open(ios))
        for (const std::string& l : frame::open_failure_lines(ios, plat::trim(name))) fio::write(iprint, "(1X,A)", l);
    return false;
}

// Closes the file; true when all went well.  A file the system did not take
// whole (a full disk, a file-size limit) is said by its name and the
// system's reason, and a batch run ends there; any other failure of a write
// is a warning.
bool close_curve_file(int unit, std::string_view name, int iprint, int ios) {
    // The file is closed before the outcome is judged, because buffered data may fail to reach the
    // disk only at that moment.
    const int cs = fio::close(unit);
    if (frame::report_write_failures() > 0) return false;
    // An earlier write error takes precedence over the status of the close, since it is nearer to
    // the cause.
    if (ios == 0) ios = cs;
    if (ios == 0) return true;
    write_warning(iprint, name, ios);
    return false;
}

}  // namespace

// The reference stays valid for the whole run, but what it refers to changes with the next call of
// PDRES.
const RestoringCurve& restoring_curve() { return g_curve; }

// Both layouts read the same six words of a point: offset or rotation, two force values, yaw
// moment, largest tension and its line number. The second force value is a transverse force in N
// for an offset but a direction in degrees for a rotation, so only the former is divided by 1000.
void print_restoring_table(const RestoringCurve& c, int u) {
    for (int k = 0; k < 4; ++k) fio::write(u, "(A)", "");
    if (c.rotation) {
        line(u, "* RESTORING MOMENT *");
        line(u, std::string(20, '-'));
    } else {
        line(u, "* RESTORING FORCE *");
        line(u, std::string(19, '-'));
    }
    // The thrust is overwritten at each point of the trace, so the one printed belongs to the last
    // point. Without thrusters c.thrust may still hold values from an earlier curve, which is why
    // it is guarded here.
    if (c.thrusters != 0) {
        fio::write(u, "(9X,A,F9.1,A,F7.1,A,A,G10.4,A)", "Thrust", c.thrust[0] / 1000.0f, " kN in",
                   c.thrust[1] * fm::rad_to_deg_f, " deg. rel. vessel. ", "Moment =", c.thrust[2] / 1000.0f, " kNm");
    }
    fio::write(u, "(A)", "");
    if (!c.rotation) {
        fio::write(u, "(9X,A,F6.0,A,A)", "Offset in Direction", c.direction, " deg. rel. ", "North");
        line(u, kDash);
        line(u, "  Offset    Force in    Force in       Moment    Maximum    Line   ");
        line(u, "            given       transverse               Tension   number  ");
        line(u, "            direction   direction               " + std::string(19, ' '));
        line(u, "   (m)        (kN)        (kN)          (kNm)     (kN)             ");
        line(u, kDash);
        for (const auto& r : c.res) {
            fio::write(u, "(9X,1X,F7.1,2X,F11.1,2X,F11.1,2X,G10.4,2X,F8.1,2X,I5,4X)", r[0], r[1] / 1000.0f,
                       r[2] / 1000.0f, r[3] / 1000.0f, r[4] / 1000.0f, static_cast<int>(r[5]));
        }
    } else {
        line(u, kDash);
        line(u, "  Rotation   Force   in Direction    Moment      Max.       Line   ");
        line(u, "                       rel. North               Tension    number  ");
        line(u, "    (deg)     (kN)        (deg)       (kNm)       (kN)             ");
        line(u, kDash);
        for (const auto& r : c.res) {
            fio::write(u, "(9X,1X,F8.1,3X,F9.1,2X,F10.1,2X,G10.4,1X,F10.1,2X,I5,4X)", r[0], r[1] / 1000.0f, r[2],
                       r[3] / 1000.0f, r[4] / 1000.0f, static_cast<int>(r[5]));
        }
    }
    line(u, kDash);
}

// Both files go through the same unit, so the first must be closed before the second is opened. If
// the first cannot be opened, written or closed, the second is not tried. The result is 0 when
// both were written and -1 otherwise.
int write_restoring_files(const RestoringCurve& c, std::span<const int> ILINE, int UNIT, int IPRINT) {
    const std::string rname = "restor.npl ", tname = "ten_res.npl";
    if (!open_curve_file(UNIT, rname, IPRINT)) return -1;
    int ios = 0;
    if (c.rotation) {
        put(UNIT, ios, "(A)", " Restoring moment");
    } else {
        put(UNIT, ios, "(A,F7.1,A)", " Restoring force in", c.direction, " deg.");
    }
    // The 6 is the number of columns and must match the six headings that follow in either branch.
    put(UNIT, ios, "(2X,2I5)", 6, 1);
    if (c.rotation) {
        for (const char* h : {" Rotation (deg)", " Force (kN)", " Force dir. (deg)", " Moment (kNm)",
                              " Max. tens. (kN)", " Line number"})
            put(UNIT, ios, "(A28)", plat::pad(h, 28));
    } else {
        put(UNIT, ios, "(A28)", plat::pad(" Offset (m)", 28));
        put(UNIT, ios, "(A,F7.1,A)", " Force (kN) in", c.direction, " deg.");
        for (const char* h : {" Force in transv. dir. (kN)", " Moment (kNm)", " Max. tens. (kN)", " Line number"})
            put(UNIT, ios, "(A28)", plat::pad(h, 28));
    }
    put(UNIT, ios, "(I5)", NRES);
    for (const auto& r : c.res) {
        if (c.rotation) {
            put(UNIT, ios, "(F9.2,F11.1,F12.1,G12.4,F12.1,I5)", r[0], r[1] / 1000.0f, r[2], r[3] / 1000.0f,
                r[4] / 1000.0f, static_cast<int>(r[5]));
        } else {
            put(UNIT, ios, "(F8.2,2F13.1,G12.4,F10.1,I5)", r[0], r[1] / 1000.0f, r[2] / 1000.0f, r[3] / 1000.0f,
                r[4] / 1000.0f, static_cast<int>(r[5]));
        }
    }
    if (!close_curve_file(UNIT, rname, IPRINT, ios)) return -1;
    fio::write(IPRINT, "(A)", "");
    fio::write(IPRINT, "(A,A)", " *** Restoring force has been written to file : ", rname);
    fio::write(IPRINT, "(A)", "");

    if (!open_curve_file(UNIT, tname, IPRINT)) return -1;
    ios = 0;
    const int n = static_cast<int>(ILINE.size());
    if (c.rotation) {
        put(UNIT, ios, "(A)", " Line tens. as a function of rot. about z-axis");
    } else {
        put(UNIT, ios, "(A,F7.1,A)", " Line tens. as a function of offset in", c.direction, " deg.");
    }
    // One column for the offset or rotation, plus one for each line; the headings below follow
    // that order.
    put(UNIT, ios, "(2X,2I5)", n + 1, 1);
    put(UNIT, ios, "(A28)", plat::pad(c.rotation ? " Rotation (deg)" : " Offset (m)", 28));
    for (int k = 0; k < n; ++k) put(UNIT, ios, "(A,I3,A)", " Tension in line", ILINE[static_cast<std::size_t>(k)], " (kN)");
    put(UNIT, ios, "(I5)", NRES);
    std::vector<float> row(static_cast<std::size_t>(n + 1));
    for (int i = 0; i < NRES; ++i) {
        row[0] = c.res[static_cast<std::size_t>(i)][0];
        for (int k = 0; k < n; ++k)
            row[static_cast<std::size_t>(k + 1)] = c.tension[static_cast<std::size_t>(k * NRES + i)] / 1000.0f;
        put(UNIT, ios, "(10G13.5)", row);
    }
    if (!close_curve_file(UNIT, tname, IPRINT, ios)) return -1;
    fio::write(IPRINT, "(A)", "");
    fio::write(IPRINT, "(A,A)", " *** Line tensions have been written to file : ", tname);
    fio::write(IPRINT, "(A)", "");
    return 0;
}

// Finds the matrix by central differences: each of the six coordinates is moved half a step up and
// half a step down, and the change of the mooring force is divided by the full step. The first
// index of K is the displacement and the second the force component. After a failure ISTAT is -1
// and only the columns finished before it are filled.
void MOORING_STIFFNESS(std::span<const float, 6> POS, std::array<std::array<float, 6>, 6>& K, int IUNIT, int& ISTAT) {
    ISTAT = 0;
    for (auto& col : K) col.fill(0.0f);
    // Two degrees in radians. As half the step goes each way, the angles move by 1 degree and the
    // coordinates by 1 m to either side.
    const float d_ang = 2.0f / fm::rad_to_deg_f;
    const std::array<float, 6> delta{2.0f, 2.0f, 2.0f, d_ang, d_ang, d_ang};
    // The position is turned into vessel axes, so that steps in the first three coordinates run
    // along the vessel's own axes and not along north and east.
    const frame::Vec3 body = frame::ROTRP3(frame::ROTG2V(frame::Vec3{POS[0], POS[1], POS[2]}, POS[5]), POS[3], POS[4]);
    const std::array<float, 6> p{body[0], body[1], body[2], POS[3], POS[4], POS[5]};
    std::array<float, model::MXLIN> tens{};

    // The mooring force at body position Q, in the vessel axes of the present position.
    auto force_at = [&](const std::array<float, 6>& q, std::array<float, 6>& h) {
        const frame::Vec3 g = frame::TRPV2G(frame::Vec3{q[0], q[1], q[2]}, q[3], q[4], q[5]);
        const std::array<float, 6> r{g[0], g[1], g[2], q[3], q[4], q[5]};
        std::array<float, 6> f{};
        if (!mooring_force(r, f, tens, IUNIT, "PDRES")) return false;
        // FMMOOR gives the force in the axes of the displaced vessel. It is turned to global axes
        // with the displaced angles q, then into the axes of the present position p. Both sides of
        // a difference are thus in the same axes; otherwise an angular step would add the mere
        // turning of the axes to the stiffness.
        const frame::Vec3 gf = frame::TRPV2G(frame::Vec3{f[0], f[1], f[2]}, q[3], q[4], q[5]);
        const frame::Vec3 gm = frame::TRPV2G(frame::Vec3{f[3], f[4], f[5]}, q[3], q[4], q[5]);
        const frame::Vec3 hf = frame::ROTRP3(frame::ROTG2V(gf, p[5]), p[3], p[4]);
        const frame::Vec3 hm = frame::ROTRP3(frame::ROTG2V(gm, p[5]), p[3], p[4]);
        h = {hf[0], hf[1], hf[2], hm[0], hm[1], hm[2]};
        return true;
    };
    for (std::size_t j = 0; j < 6; ++j) {
        // Each column starts afresh from p, so a step in one coordinate never carries over into
        // the next.
        std::array<float, 6> q = p, hp{}, hm{};
        q[j] = p[j] + delta[j] / 2.0f;
        if (!force_at(q, hp)) {
            ISTAT = -1;
            return;
        }
        q[j] = p[j] - delta[j] / 2.0f;
        if (!force_at(q, hm)) {
            ISTAT = -1;
            return;
        }
        // The order is minus side less plus side, so that a restoring force gives a positive
        // stiffness. With -500 N at +1 m and 500 N at -1 m the result is (500 + 500) / 2 = 500
        // N/m.
        for (std::size_t i = 0; i < 6; ++i) K[j][i] = (hm[i] - hp[i]) / delta[j];
    }
}

void PLTRES(std::span<const int> IUNIT, std::string& TEXT, bool ROTATION, int ITHR, float DIRECTION, float X1,
            float X2, float HEAD, std::span<const float> XRES, std::span<const float> FRES, std::span<const float> MRES,
            std::span<const float> TRES, bool SCREEN) {
    presentation::PLTRES(IUNIT, TEXT, ROTATION ? 1 : 0, ITHR, DIRECTION, X1, X2, HEAD, XRES, FRES, MRES, TRES, SCREEN);
}

namespace {

// The dialogue: thrusters, rotation or offset, and the largest value.  False
// when it stops.
bool ask_restoring_curve(RestoringCurve& c, float& maxval) {
    // Answers go straight into the curve passed in, so a stop halfway leaves the earlier ones
    // there. Without thrusters in the model the first question is left out and c.thrusters keeps
    // the value set by the caller. maxval serves as degrees or metres, and its incoming value is
    // the default for both.
    int ist = 0, ians = 0;
    if (model::THRDAT.nthr > 0) {
        int idef = 1;
        ist = dialogue::yesno("Include forces from thrusters ? ", idef, ians);
        if (ist < 0) return false;
        c.thrusters = ians;
    }
    int idef = 0;
    ist = dialogue::yesno("Do you want rotation about vertical axis ? ", idef, ians);
    if (ist < 0) return false;
    c.rotation = ians == 1;
    if (c.rotation) {
        // A negative rotation is accepted and turns the vessel the other way: -20 gives steps of
        // -2 degrees. An offset cannot be negative, as its direction is asked separately.
        ist = dialogue::ask("Maximum rotation (deg)", -360.0f, 360.0f, maxval);
        if (ist < 0) return false;
    } else {
        ist = dialogue::ask("Global offset direction (deg)", -180.0f, 360.0f, c.direction);
        if (ist < 0) return false;
        ist = dialogue::ask("Maximum offset (m)", 0.0f, 1000.0f, maxval);
        if (ist < 0) return false;
    }
    return true;
}

/// The vessel's state while the curve is traced: position, velocity (zero)
/// and the forces at the present point.
struct CurveState {
    // Chooses the layout of the vectors below: six values when set, otherwise X, Y and heading
    // with the matching two forces and yaw moment.
    bool dof6 = false;
    std::vector<float> pos, vel, fmoor, fthr, ftot;
};

// The largest line tension at point I, and every line's tension kept for the curve files.
void record_tensions(RestoringCurve& c, std::array<float, 6>& r, int i, const std::vector<int>& ilist,
                     const std::array<float, model::MXLIN>& tens) {
    // Two kinds of index meet here: tens is read by line number, while c.tension is filled by
    // position in ilist.
    const int nlin = static_cast<int>(ilist.size());
    float tmax = 0.0f;
    r[4] = 0.0f;
    r[5] = 0.0f;
    for (int k = 0; k < nlin; ++k) {
        const int il = ilist[static_cast<std::size_t>(k)];
        const float t = il >= 1 && il <= model::MXLIN ? tens[static_cast<std::size_t>(il - 1)] : 0.0f;
        c.tension[static_cast<std::size_t>(k * NRES + i)] = t;
        if (t > tmax) {
            tmax = t;
            r[4] = t;
            r[5] = static_cast<float>(il);
        }
    }
}

// The total force in the global system: its X and Y, with the yaw moment in R[3].
void global_force(const CurveState& s, std::array<float, 6>& r, float& fx, float& fy) {
    // With six degrees of freedom the moment vector has to be turned as well, and its vertical
    // component is kept. With three, the vessel only turns about the vertical axis, so the yaw
    // moment is the same in both systems.
    if (s.dof6) {
        const auto& pos = s.pos;
        const auto& ftot = s.ftot;
        const frame::Vec3 g = frame::TRPV2G(frame::Vec3{ftot[0], ftot[1], ftot[2]}, pos[3], pos[4], pos[5]);
        const frame::Vec3 m = frame::TRPV2G(frame::Vec3{ftot[3], ftot[4], ftot[5]}, pos[3], pos[4], pos[5]);
        fx = g[0];
        fy = g[1];
        r[3] = m[2];
    } else {
        const frame::Vec2 g = frame::ROTV2G(frame::Vec2{s.ftot[0], s.ftot[1]}, s.pos[2]);
        fx = g[0];
        fy = g[1];
        r[3] = s.ftot[2];
    }
}

// The 11 points of the curve, from the position in S on.  False after a
// failure of the mooring or thruster force.
bool trace_restoring_curve(RestoringCurve& c, CurveState& s, float maxval, const std::vector<int>& ilist, int imsg) {
    // The position in S is moved along as the curve is traced and ends one step beyond the last
    // point, so it must not be used afterwards as the present position.
    const std::size_t ndof = s.pos.size();
    c.tension.assign(static_cast<std::size_t>(static_cast<int>(ilist.size()) * NRES), 0.0f);
    std::array<float, model::MXLIN> tens{};
    // Ten steps join the 11 points, so both ends are included: a largest value of 25 gives 0, 2.5,
    // 5 and so on up to 25.
    const float step = maxval / 10.0f;
    const float d = c.direction / fm::rad_to_deg_f, co = std::cos(d), si = std::sin(d);
    const float step_rad = step / fm::rad_to_deg_f;
    // The heading is the last coordinate in either layout, element 2 or 5, and the yaw moment has
    // the same place among the forces.
    const std::size_t ih = ndof - 1;
    for (int i = 0; i < NRES; ++i) {
        auto& r = c.res[static_cast<std::size_t>(i)];
        r[0] = static_cast<float>(i) * step;
        // The forces are taken before the vessel is moved, so the first point is the starting
        // position itself.
        if (!mooring_force(s.pos, s.fmoor, tens, imsg, "PDRES")) return false;
        record_tensions(c, r, i, ilist, tens);
        if (c.thrusters != 0) {
            int tst = 0;
            environment::FMTHRU(s.pos, s.vel, s.fthr, imsg, tst);
            if (tst < 0) return false;
            // Magnitude, direction and yaw moment of the thrust, in vessel axes. Each point
            // replaces the values of the one before.
            c.thrust = {std::sqrt(s.fthr[0] * s.fthr[0] + s.fthr[1] * s.fthr[1]),
                        frame::DIRANG(s.fthr[1], s.fthr[0]), s.fthr[ih]};
        }
        // When thrusters are left out, s.fthr keeps the zeros it was created with and the sum is
        // the mooring force alone.
        for (std::size_t k = 0; k < ndof; ++k) s.ftot[k] = s.fmoor[k] + s.fthr[k];
        float fx = 0.0f, fy = 0.0f;
        global_force(s, r, fx, fy);
        if (c.rotation) {
            r[1] = std::sqrt(fx * fx + fy * fy);
            r[2] = frame::DIRANG(fy, fx) * fm::rad_to_deg_f;
            s.pos[ih] += step_rad;
        } else {
            // Projects the global force on the offset direction and on the axis 90 degrees further
            // round. For a direction of 90 degrees, r[1] is fy and r[2] is -fx. A force that pulls
            // the vessel back gives a negative r[1].
            r[1] = co * fx + si * fy;
            r[2] = co * fy - si * fx;
            s.pos[0] += co * step;
            s.pos[1] += si * step;
        }
    }
    return true;
}

// The plots of the curve, on the screen and to a file on request.  False
// when the dialogue stops.
bool offer_restoring_plots(const RestoringCurve& c, std::span<const float, 6> POS) {
    // The plot routine wants separate arrays, so the columns are copied out. The second force
    // value, r[2], is not plotted.
    std::array<float, NRES> xres{}, fres{}, mres{}, tres{};
    for (std::size_t i = 0; i < NRES; ++i) {
        xres[i] = c.res[i][0];
        fres[i] = c.res[i][1];
        mres[i] = c.res[i][3];
        tres[i] = c.res[i][4];
    }
    std::string text(80, ' ');
    // The screen is offered first, then the file. A negative status at either question returns
    // false, and PDRES then leaves out the stiffness matrix as well.
    for (const bool screen : {true, false}) {
        int ians = 0;
        const int ist = dialogue::yesno(screen ? "Plot on screen ?" : "Plot to file ?", 0, ians);
        if (ist < 0) return false;
        if (ians == 1)
            PLTRES(frame::UNITNO.unit_list(), text, c.rotation, c.thrusters, c.direction, POS[0], POS[1], POS[5], xres,
                   fres, mres, tres, screen);
    }
    return true;
}

void print_stiffness(int u, bool closing, std::span<const float, 6> POS, const std::array<std::array<float, 6>, 6>& k) {
    fio::write(u, "*", " ");
    if (closing) {
        fio::write(u, "*", " ***** Mooring stiffness at position", POS[0], POS[1], POS[2], POS[3], POS[4],
                   POS[5], " *****");
    } else {
        fio::write(u, "*", " ***** Mooring stiffness at position", POS[0], POS[1], POS[2], POS[3], POS[4],
                   POS[5]);
    }
    fio::write(u, "*", " ");
    // The indices are swapped in printing: a row holds one force component, and the displacements
    // run across it.
    for (std::size_t i = 0; i < 6; ++i)
        fio::write(u, "(6E13.5)", k[0][i], k[1][i], k[2][i], k[3][i], k[4][i], k[5][i]);
    fio::write(u, "*", " ");
}

// The stiffness matrix, at a raised result level.
void offer_stiffness(std::span<const float, 6> POS, int iprint, int ireport, int imsg) {
    // The question is asked only at result level 4 or higher; otherwise nothing is read from the
    // input for it.
    if (dialogue::ASKW.iresu <= 3) return;
    int ians = 0;
    int ist = dialogue::yesno("Compute stiffness matrix of mooring system? ", 0, ians);
    if (ist < 0 || ians != 1) return;
    std::array<std::array<float, 6>, 6> k{};
    int kst = 0;
    MOORING_STIFFNESS(POS, k, imsg, kst);
    if (kst < 0) {
        // No matrix: a batch run ends here, its "Print to file?" answer unread.
        frame::batch_failure();
        return;
    }
    print_stiffness(iprint, true, POS, k);
    ist = dialogue::yesno("Print to file? ", 0, ians);
    if (ist >= 0 && ians == 1) print_stiffness(ireport, false, POS, k);
}

}  // namespace

// The order of questions is fixed, as a batch run reads its answers in sequence: curve, results to
// file, plots, stiffness matrix. The curve is traced from a copy of the position, so POS still
// holds the present one for the plots and the matrix.
void PDRES(bool DOF6, std::span<const float, 6> POS) {
    const int iprint = frame::UNITNO.screen_unit(), ireport = frame::UNITNO.report_unit();
    const int icurve = frame::UNITNO.curve_file_unit(), imsg = frame::UNITNO.menu_message_unit();
    const std::size_t ndof = DOF6 ? 6 : 3;
    CurveState s{DOF6, std::vector<float>(ndof), std::vector<float>(ndof, 0.0f), std::vector<float>(ndof, 0.0f),
                 std::vector<float>(ndof, 0.0f), std::vector<float>(ndof, 0.0f)};
    if (DOF6) {
        std::copy(POS.begin(), POS.end(), s.pos.begin());
    } else {
        // With three degrees of freedom the heading is taken from the sixth word of POS; the
        // height and the other two angles are dropped.
        s.pos = {POS[0], POS[1], POS[5]};
    }
    RestoringCurve& c = g_curve;
    // The shared curve still holds the choices of the call before. The thruster question may be
    // skipped, and the direction is offered as a default, so each is reset first.
    c.thrusters = 0;
    c.rotation = false;
    c.direction = 0.0f;

    float maxval = 10.0f;
    if (!ask_restoring_curve(c, maxval)) return;

    const int nlin = std::clamp(model::MOORING_PTRS.nlin, 0, model::MXLIN);
    std::vector<int> ilist(static_cast<std::size_t>(nlin));
    // Turns positions 1 to nlin into line numbers. This order is used for the stored tensions and
    // again for the columns of the tension file, so the same list must go to both.
    for (int k = 1; k <= nlin; ++k) ilist[static_cast<std::size_t>(k - 1)] = model::MOORSYS.iline(k);
    if (!trace_restoring_curve(c, s, maxval, ilist, imsg)) {
        // No curve: a batch run ends here, before the menu would read the
        // answers meant for the table's and the plots' questions.
        frame::batch_failure();
        return;
    }

    // The table, and once more in the report file with the curve files on the way.
    print_restoring_table(c, iprint);
    int ians = 0;
    const int ist = dialogue::yesno("Results to file ?", 0, ians);
    if (ist >= 0 && ians == 1) {
        // The curve files need file level 5 or higher. Their result is dropped on purpose: if they
        // fail, the table is still printed to the report.
        if (dialogue::ASKW.ifile >= 5) (void)write_restoring_files(c, ilist, icurve, iprint);
        print_restoring_table(c, ireport);
    }

    if (!offer_restoring_plots(c, POS)) return;
    offer_stiffness(POS, iprint, ireport, imsg);
}

}  // namespace computations
