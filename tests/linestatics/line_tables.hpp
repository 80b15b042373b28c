// Helpers of the tests that hold lines read from a system file, and their
// characteristic tables, against the independent catenary
// (indep_catenary.hpp): the reading of the file into the model's store, a
// line's table by its own method, and the line as the independent
// catenary's pieces.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <functional>
#include <sstream>
#include <cstdio>
#include <string>
#include <vector>

#include "dialogue/vornpar.hpp"
#include "fixture.hpp"
#include "indep_catenary.hpp"
#include "linestatics/cablefe/cablefe.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "linestatics/characteristic/licha.hpp"
#include "linestatics/characteristic/xlzlten.hpp"
#include "model/moorsys.hpp"
#include "platform/fio.hpp"
#include "system/rmoor.hpp"
#include "system/sysinp.hpp"
#include "tests/support/scripted_port.hpp"

namespace lstest {

/// Reads the mooring system of the system file PATH into the model's store
/// (cleared first): "" when it was read, else its status and the reader's
/// listing.
inline std::string read_system_file(const std::string& path) {
    clear_model();
    dialogue::reset_dialogue();
    const int iaux[2] = {0, 0};
    dialogue::VORNINI(0, 1, 1, 1, iaux, 0, 3, 11, 5, 6);
    testing::internal::CaptureStdout();
    int ierr = plat::fio::open({.unit = 10, .file = path, .status = "OLD"});
    if (ierr == 0) {
        float x1 = 0, x2 = 0, x3 = 0, head = 0;
        std::string title(sysdef::LTXT, ' ');
        sysdef::RMOOR(10, 6, x1, x2, x3, head, title, ierr);
        (void)plat::fio::close(10);
    }
    const std::string listing = captured();
    dialogue::reset_dialogue();
    return ierr == 0 ? std::string() : "read status " + std::to_string(ierr) + "\n" + listing;
}

/// A current of SPEED m/s at every depth, OFF degrees off a line's plane:
/// its components in the plane (towards the anchor) and across it, as the
/// system's initialisation sets them.
inline linestatics::LineCurrent current_off(float speed, float off_deg) {
    const float a = -off_deg * 0.017453293f;
    const std::vector<float> z{0.0f}, v1{speed * std::cos(a)}, v2{speed * std::sin(a)};
    return linestatics::LineCurrent::first(1, z, v1, v2);
}

/// Line IL of the example system of tests/app/weak_buoy_run (the README
/// example with a 10 kN buoy at each chain-wire joint, on a seabed falling 5
/// degrees towards the fairleads, friction 1), OFF degrees off a current of
/// SPEED m/s at every depth, with that current in its plane and across it as
/// the system's initialisation sets it.
inline linestatics::LineDefinition weak_buoy_line_in_current(int il, float off_deg, float speed) {
    EXPECT_EQ(read_system_file(std::string(TEST_SOURCE_DIR) + "/../app/weak_buoy_run/INFILE.DAT"), "");
    linestatics::LineDefinition line = linestatics::line_definition(il);
    line.current = current_off(speed, off_deg);
    return line;
}

/// The number of nodes of LINE: one more than its elements.
inline int node_count(const linestatics::LineDefinition& line) {
    int n = 1;
    for (const linestatics::SegmentDefinition& g : line.segments) n += g.nel;
    return n;
}

/// A characteristic table: its columns, LICHA's status and what it printed.
struct Table {
    std::vector<float> xl, te, tx, ty, tz, su, ta, aux;
    int istat = 0;
    std::string printed;
};

/// The table of N rows of LINE by its own method (the catenary's or the
/// element method's).
inline Table tabulate(const linestatics::LineDefinition& line, int n) {
    Table t;
    for (auto* v : {&t.xl, &t.te, &t.tx, &t.ty, &t.tz, &t.su, &t.ta, &t.aux}) v->assign(static_cast<std::size_t>(n), 0.0f);
    const std::array<int, 11> units{5, 6, 10, 20, 6, 15, 16, 17, 14, 72, 6};
    testing::internal::CaptureStdout();
    testsupport::ScriptedPort user;
    if (line.linpty == 3) {
        linestatics::LICON2_reset();
        linestatics::LICHA2(line, line.x3ganc - line.tpx3, t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta, t.aux, 0, user,
                            t.istat);
    } else {
        linestatics::LICHA1(line, 0.0f, 0.0f, t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta, t.aux, 0, units, user,
                            t.istat);
    }
    t.printed = captured();
    return t;
}

/// The table of LINE by its own method as the system's initialisation makes
/// it, with room for the store's 40 rows: as many rows as it holds (its
/// grid's, and the rows put between far rows), or WANT rows; the columns cut
/// to the rows held.
inline Table tabulate_held(const linestatics::LineDefinition& line, int want = 0) {
    Table t;
    for (auto* v : {&t.xl, &t.te, &t.tx, &t.ty, &t.tz, &t.su, &t.ta, &t.aux})
        v->assign(static_cast<std::size_t>(model::MXPOCH), 0.0f);
    const std::array<int, 11> units{5, 6, 10, 20, 6, 15, 16, 17, 14, 72, 6};
    testing::internal::CaptureStdout();
    testsupport::ScriptedPort user;
    int rows = want;
    if (line.linpty == 3) {
        linestatics::LICON2_reset();
        linestatics::LICHA2(line, line.x3ganc - line.tpx3, t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta, t.aux, 0, user,
                            t.istat, 1, &rows);
    } else {
        linestatics::LICHA1(line, 0.0f, 0.0f, t.xl, t.te, t.tx, t.ty, t.tz, t.su, t.ta, t.aux, 0, units, user, t.istat,
                            1, &rows);
    }
    t.printed = captured();
    for (auto* v : {&t.xl, &t.te, &t.tx, &t.ty, &t.tz, &t.su, &t.ta, &t.aux})
        v->resize(static_cast<std::size_t>(std::clamp(rows, 0, model::MXPOCH)));
    return t;
}

/// The line at the horizontal distance X by its own method, in distance
/// mode with the fairlead at DEPTH2 (the line's own depth where none is
/// given), as COMPUTATION OF LINE DATA asks for it (LICON1 from the chord;
/// LICON2 from its straight start, or with ISTART 1 from its last
/// configuration): the status, the span found, the fairlead tension and its
/// components, the anchor's tension, the lengths suspended and on the
/// bottom, the nodes (distance from the fairlead, depth; node 1 the anchor)
/// and what it wrote.
struct ByDistance {
    int ierr = 0;
    float x = 0.0f, ttop = 0.0f, th = 0.0f, ty = 0.0f, tv = 0.0f, anchor = 0.0f, suslen = 0.0f, botlen = 0.0f;
    int ibtel = 0;  ///< the touch-down element
    std::vector<float> nx, nz;
    plat::Array2<float> nodes;   ///< the nodes' three coordinates, as the solve gave them
    std::string printed;
    /// The fairlead tension in the line's plane.
    float in_plane() const { return std::hypot(th, tv); }
};
inline ByDistance by_distance(const linestatics::LineDefinition& line, float X, int istart = 0,
                              std::optional<float> depth2 = {}) {
    const int nn = node_count(line);
    plat::Array2<float> xn(3, nn);
    plat::Array1<float> tn(nn), an(nn), bw(nn);
    ByDistance d;
    d.x = X;
    const float fairlead = depth2.value_or(line.tpx3);
    float at = 0.0f;
    int ib = 0;
    testing::internal::CaptureStdout();
    if (line.linpty == 3) {
        if (istart == 0) linestatics::LICON2_reset();
        linestatics::LICON2({.line = line, .ibcond = 2, .depth2 = fairlead, .xnode = xn, .tnode = tn, .anode = an,
                             .cnode = bw, .xhor = d.x, .ttop = d.ttop, .thtop = d.th, .tytop = d.ty, .tvtop = d.tv,
                             .suslen = d.suslen, .botlen = d.botlen, .tlow = d.anchor, .istart = istart, .atop = at,
                             .ibtel = ib, .iunit = 6, .ierr = d.ierr});
    } else {
        linestatics::LICON1({.line = line, .ibcond = 2, .depth2 = fairlead, .ielmod = 0, .xnode = xn, .tnode = tn,
                             .anode = an, .botwrk = bw, .xhor = d.x, .ttop = d.ttop, .thtop = d.th, .tvtop = d.tv,
                             .suslen = d.suslen, .botlen = d.botlen, .tlow = d.anchor, .idefa = 0, .atop = at,
                             .ibtel = ib, .iunit = 6, .ierr = d.ierr});
    }
    d.printed = captured();
    d.ibtel = ib;
    for (int k = 1; k <= nn; ++k) {
        d.nx.push_back(xn(1, k));
        d.nz.push_back(xn(3, k));
    }
    d.nodes = xn;
    return d;
}

/// How the line at a tension is asked for (by_tension): from the chord, or
/// with IDEFA 1 from the fairlead angle ATOP; the fairlead at DEPTH2 (the
/// line's own depth where none is given); with RESCUE, where the shot from
/// the chord finds nothing, continued to from the rows of the line's
/// characteristic, as the line data at a tension ask for it.
struct TensionAsk {
    int idefa = 0;
    float atop = 0.0f;
    std::optional<float> depth2{};
    bool rescue = false;
};

/// The line at the in-plane fairlead tension T by the catenary method (LICON1
/// with IBCOND 1): the status, the span, the fairlead's forces and angle,
/// the lengths suspended and on the bottom, the anchor's tension, the
/// element holding the touch-down point, the nodes (distance from the
/// fairlead, 0, depth) with their tensions, angles and what the bottom
/// friction cut off, their count, and what it wrote.
struct ByTension {
    int ierr = 0, ibtel = 0, nodes = 0;
    float t = 0.0f, x = 0.0f, th = 0.0f, tv = 0.0f, a = 0.0f, suslen = 0.0f, botlen = 0.0f, anchor = 0.0f;
    plat::Array2<float> xn;
    plat::Array1<float> tn, an, bw;
    std::string printed;
};
inline ByTension by_tension(const linestatics::LineDefinition& line, float T, const TensionAsk& ask = {}) {
    ByTension r;
    r.nodes = node_count(line);
    r.xn = plat::Array2<float>(3, r.nodes);
    r.tn = plat::Array1<float>(r.nodes);
    r.an = plat::Array1<float>(r.nodes);
    r.bw = plat::Array1<float>(r.nodes);
    r.t = T;
    r.a = ask.atop;
    testing::internal::CaptureStdout();
    linestatics::LICON1({.line = line, .ibcond = 1, .depth2 = ask.depth2.value_or(line.tpx3), .ielmod = 0,
                         .xnode = r.xn, .tnode = r.tn, .anode = r.an, .botwrk = r.bw, .xhor = r.x, .ttop = r.t,
                         .thtop = r.th, .tvtop = r.tv, .suslen = r.suslen, .botlen = r.botlen, .tlow = r.anchor,
                         .idefa = ask.idefa, .atop = r.a, .ibtel = r.ibtel, .iunit = 6, .ierr = r.ierr,
                         .rescue = ask.rescue});
    r.printed = captured();
    return r;
}

/// The seabed of LINE as the independent catenary takes it (slope,
/// friction, the anchor's depth).
/// For the system files named in FILES (separated by ':'), each of their
/// line characteristics once, by its first line: BODY(path, il) with the
/// file read afresh before each call.  A file that cannot be read is named
/// with why on standard output and passed over.
inline void each_characteristic(const std::string& files,
                                const std::function<void(const std::string&, int)>& body) {
    std::stringstream list(files);
    std::string path;
    while (std::getline(list, path, ':')) {
        if (const std::string why = read_system_file(path); !why.empty()) {
            std::printf("%s: not read: %s\n", path.c_str(), why.substr(0, why.find('\n')).c_str());
            continue;
        }
        std::vector<int> lines, seen;
        for (int j = 1; j <= model::MOORDIM.nlin(); ++j) {
            const int il = model::MOORSYS.iline(j);
            const int ic = model::MOORSYS.lichar(il);
            if (std::find(seen.begin(), seen.end(), ic) != seen.end()) continue;
            seen.push_back(ic);
            lines.push_back(il);
        }
        for (const int il : lines) {
            read_system_file(path);
            body(path, il);
        }
    }
}

// The three-point look-up (XLZLTEN's own rule) of a one-level table at
// ABSCISSA in the column AB of abscissae, giving the column ORD's value
// (NaN where the look-up refuses it).
inline float look_up(const std::vector<float>& ab, const std::vector<float>& ord, float abscissa) {
    const int n = static_cast<int>(ab.size());
    const float level = 0.0f;
    const linestatics::CharColumn a{ab.data(), n}, o{ord.data(), n};
    const linestatics::CharTable tab{o, o, o, o, o, o, a, n, std::span<const float>(&level, 1), 1};
    linestatics::CharValues r;
    int ipos = 0, ist = 0;
    linestatics::XLZLTEN(0, abscissa, level, tab, r, ipos, ist, 6);
    return ist < 0 ? std::nanf("") : r.tens;
}

inline indep::Seabed seabed(const linestatics::LineDefinition& line) {
    return {static_cast<double>(line.anbot), static_cast<double>(line.fric), static_cast<double>(line.x3ganc)};
}

/// The height of LINE's fairlead above its anchor.
inline double height(const linestatics::LineDefinition& line) {
    return static_cast<double>(line.x3ganc - line.tpx3);
}

inline std::vector<indep::Piece> indep_pieces(const linestatics::LineDefinition& line);

/// The least fairlead tension of the independent catenary's configurations
/// of LINE, over its first span's horizontal force: a scan in steps of 2 %,
/// then a ternary search around the least one found.  On a slope steeper
/// than the friction holds, the line grounded from the anchor slides down
/// unless its tension holds it: a configuration whose anchor takes nothing
/// is then none (the independent catenary cuts the tension there at zero).
inline double least_tension(const linestatics::LineDefinition& line) {
    const std::vector<indep::Piece> p = indep_pieces(line);
    const double wt = indep::detail::weight_scale(p);
    const bool slides = std::tan(line.anbot) > line.fric;
    const auto tension = [&](double h1) {
        indep::Shape s;
        if (!indep::solve_at_force(p, seabed(line), h1, height(line), s) || (slides && !(s.tanchor > 0.0)))
            return std::numeric_limits<double>::infinity();
        return s.tension();
    };
    return least_of(tension, 1e-7 * wt, 0.2 * wt, 1.02);
}

/// LINE as the independent catenary's pieces: its segments from the anchor
/// up (weights in water, and in air above the surface), each buoy's table
/// (depth, force; its end values beyond) as a lift at the height above the
/// anchor.
inline std::vector<indep::Piece> indep_pieces(const linestatics::LineDefinition& line) {
    std::vector<indep::Piece> p;
    for (const linestatics::SegmentDefinition& s : line.segments) {
        indep::Piece q;
        q.length = s.sleng;
        q.w = s.uwiw;
        q.ea = static_cast<double>(s.emod) * s.emfact * std::numbers::pi / 4.0 * s.dia * s.dia;
        q.w_air = static_cast<double>(s.uwiw) / s.watfac;
        if (s.ibuoy > 0) {
            const linestatics::BuoyDefinition& b = line.buoy(s.ibuoy);
            std::vector<double> z, f;
            for (int k = 1; k <= b.nfz; ++k) {
                z.push_back(b.zbuoy(k));
                f.push_back(b.fbuoy(k));
            }
            const double anchor = line.x3ganc;
            q.lift = [z, f, anchor](double height) {
                const double d = anchor - height;
                if (d <= z.front()) return f.front();
                for (std::size_t k = 1; k < z.size(); ++k)
                    if (d <= z[k]) return f[k - 1] + (f[k] - f[k - 1]) * (d - z[k - 1]) / (z[k] - z[k - 1]);
                return f.back();
            };
        }
        p.push_back(q);
    }
    return p;
}

/// The table of LINE as the grid of its own rows (GRID) and as held with
/// the rows put between far rows (HELD): each must tabulate, the held one
/// with three rows at least.
inline void grid_and_held(const linestatics::LineDefinition& line, Table& grid, Table& held) {
    grid = tabulate(line, line.npocha);
    ASSERT_GE(grid.istat, 0) << grid.printed;
    held = tabulate_held(line);
    ASSERT_GE(held.istat, 0) << held.printed;
    ASSERT_GE(held.xl.size(), 3u);
}

/// Each row of the table T lies above the one before, in distance and in
/// tension.
inline void expect_rows_rise(const Table& t) {
    for (std::size_t k = 1; k < t.xl.size(); ++k) {
        EXPECT_LT(t.xl[k - 1], t.xl[k]) << "row " << k + 1;
        EXPECT_LT(t.te[k - 1], t.te[k]) << "row " << k + 1;
    }
}

/// LINE is found by distance at each of DISTANCES, at the independent
/// catenary's tension there to a ten-thousandth.
inline void expect_found_by_distance(const linestatics::LineDefinition& line, const std::vector<float>& distances) {
    for (const float X : distances) {
        const ByDistance d = by_distance(line, X);
        ASSERT_GE(d.ierr, 0) << X << " m\n" << d.printed;
        EXPECT_NEAR(d.x, X, 0.01f);
        indep::Shape s;
        ASSERT_TRUE(indep::solve_at_span(indep_pieces(line), seabed(line), X, height(line), s)) << X << " m";
        EXPECT_NEAR(d.in_plane(), s.tension(), 1e-4 * s.tension()) << X << " m";
    }
}

}  // namespace lstest
