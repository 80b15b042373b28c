// RWFFWAM: the WAMIT exciting forces, added mass and damping, hydrostatics
// and external matrices of one body, made dimensional for the
// transfer-function pre-calculation.
#include "hydro/rwffwam.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "frame/files.hpp"
#include "hydro/cutline.hpp"
#include "hydro/wamit.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"
#include "platform/ftext.hpp"

namespace hydro {
namespace fio = plat::fio;

namespace {

using cfloat = std::complex<float>;

constexpr int AUXUNIT = 50;  // the stem's other files, one at a time

/// The file name with "\" taken as "/", without blanks around it.
std::string clean_name(std::string_view fname) {
    std::string n(plat::trim_both(fname));
    std::replace(n.begin(), n.end(), '\\', '/');
    return n;
}

/// NAME without the extension of its last component.
std::string stem_of(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot < base ? name : name.substr(0, dot);
}

/// Rotations among the two modes I and J (1..6).
int rotations(int i, int j) { return (i >= 4 ? 1 : 0) + (j >= 4 ? 1 : 0); }

/// One text file read line by line, blank lines skipped, with the messages
/// of a line that cannot be taken.
struct Lines {
    int unit, msgunit;
    std::string file;
    int nline = 0;
    /// 0 with the next non-blank line, IOS_END at the end, or the error.
    int next(std::string& line) {
        for (;;) {
            const int ios = read_cut_line(unit, 200, line);
            if (ios != 0) return ios;
            ++nline;
            if (line.find_first_not_of(" \t\r") != std::string::npos) return 0;
        }
    }
    void bad(std::string_view why) const { bad_at(nline, why); }
    void bad_at(int n, std::string_view why) const {
        fio::write(msgunit, "(5X,A,I6,2A)", "Error reading line", n, " of file ", file);
        if (!why.empty()) fio::write(msgunit, "(5X,A)", why);
    }
};

void refuse(int msgunit, std::string_view text, int& status) {
    fio::write(msgunit, "(5X,A)", text);
    status = -1;
}

bool open_old(int unit, const std::string& file) {
    int ios = 0;
    frame::FILOPN(unit, "", file, "", "READ", "FORMATTED", ios);
    return ios == 0;
}

/// Index of PERIOD in LIST within a relative 1e-5, or -1.
int find_period(const std::vector<float>& list, float period) {
    for (std::size_t k = 0; k < list.size(); ++k)
        if (std::fabs(list[k] - period) <= 1.0e-5f * std::fabs(period)) return static_cast<int>(k);
    return -1;
}

struct ForceLine {
    float period, heading;
    int mode;
    float re, im;
};

/// The force file on IUNIT: its lines, the periods and headings (degrees)
/// in the order of their first appearance.  Every period must hold every
/// heading with the modes of the first block, and each period, heading and
/// mode once: a block missing would leave forces of zero and a block given
/// twice would keep the later one, so either is refused with the line and
/// what was expected.
bool read_forces(Lines& in, std::vector<ForceLine>& lines, std::vector<float>& periods, std::vector<float>& heads,
                 int& status) {
    const auto fail = [&](int n, const std::string& why) {
        in.bad_at(n, why);
        status = -1;
        return false;
    };
    const auto head_index = [&](float h) {
        const auto it = std::find_if(heads.begin(), heads.end(), [&](float x) { return std::fabs(x - h) <= 1.0e-3f; });
        return it == heads.end() ? -1 : static_cast<int>(it - heads.begin());
    };
    std::map<std::array<int, 3>, int> seen;   // (period, heading, mode) -> its line
    std::vector<std::array<int, 2>> range;    // the first and last line of each period
    std::string line;
    for (;;) {
        const int ios = in.next(line);
        if (ios == fio::IOS_END) break;
        ForceLine f{};
        float mod = 0.0f, pha = 0.0f;
        if (ios != 0 || fio::read_str(line, "*", f.period, f.heading, f.mode, mod, pha, f.re, f.im) != 0) {
            in.bad("");
            status = -1;
            return false;
        }
        if (f.mode < 1 || f.mode > 6) {
            in.bad(fio::format("(A,I6,A)", "mode number", f.mode, " is not 1 to 6"));
            status = -1;
            return false;
        }
        if (!(f.period > 0.0f)) continue;  // the limits of zero and infinite period carry no forces
        int p = find_period(periods, f.period);
        if (p < 0) {
            periods.push_back(f.period);
            range.push_back({in.nline, in.nline});
            p = static_cast<int>(periods.size()) - 1;
        }
        range[static_cast<std::size_t>(p)][1] = in.nline;
        int h = head_index(f.heading);
        if (h < 0) {
            heads.push_back(f.heading);
            h = static_cast<int>(heads.size()) - 1;
        }
        const auto [it, fresh] = seen.try_emplace({p, h, f.mode}, in.nline);
        if (!fresh)
            return fail(in.nline, "period " + num(f.period) + " s, heading " + num(f.heading) + " deg, mode " +
                                      std::to_string(f.mode) + " stands in line " + std::to_string(it->second) +
                                      " already; expected: each period, heading and mode once");
        lines.push_back(f);
    }
    if (periods.empty()) return true;
    // The modes of the first block stand in every block, and no others.
    std::vector<int> modes;
    for (int m = 1; m <= 6; ++m)
        if (seen.count({0, 0, m}) != 0) modes.push_back(m);
    for (const auto& [key, n] : seen)
        if (std::find(modes.begin(), modes.end(), key[2]) == modes.end())
            return fail(n, "mode " + std::to_string(key[2]) +
                               " is not a mode of the first block; expected: the same modes in every block");
    for (std::size_t p = 0; p < periods.size(); ++p)
        for (std::size_t h = 0; h < heads.size(); ++h)
            for (const int m : modes) {
                if (seen.count({static_cast<int>(p), static_cast<int>(h), m}) != 0) continue;
                const std::string what = "period " + num(periods[p]) + " s, heading " + num(heads[h]) + " deg, mode " +
                                         std::to_string(m);
                fio::write(in.msgunit, "(5X,4A)", "WAMIT file ", in.file, " NOT read: no line for ", what);
                fio::write(in.msgunit, "(5X,A,I6,A,I6,A)", "expected among the lines", range[p][0], " to", range[p][1],
                           " of that period: every period with every heading and the modes of the first block");
                status = -1;
                return false;
            }
    return true;
}

/// File 1: added mass and damping (non-dimensional) per period in PERIODS;
/// a period of PERIODS not in the file is refused, and so is a pair of modes
/// given twice for one period (the later line would replace the earlier).
/// A pair without a line is 0, as the file leaves out what is 0.
bool read_coefficients(Lines& in, const std::vector<float>& periods, std::vector<std::array<float, 72>>& ab,
                       int& status) {
    std::vector<float> found;
    std::vector<std::array<float, 72>> rows;
    std::map<std::array<int, 3>, int> seen;  // (period, i, j) -> its line
    std::string line;
    for (;;) {
        const int ios = in.next(line);
        if (ios == fio::IOS_END) break;
        float per = 0.0f, a = 0.0f, b = 0.0f;
        int i = 0, j = 0;
        if (ios != 0 || fio::read_str(line, "*", per, i, j, a) != 0) {
            in.bad("");
            status = -1;
            return false;
        }
        if (i < 1 || i > 6 || j < 1 || j > 6) {
            in.bad(fio::format("(A,2I6,A)", "mode numbers", i, j, " are not 1 to 6"));
            status = -1;
            return false;
        }
        if (!(per > 0.0f)) continue;  // zero and infinite period: added mass alone
        if (fio::read_str(line, "*", per, i, j, a, b) != 0) {
            in.bad("no damping coefficient");
            status = -1;
            return false;
        }
        int k = find_period(found, per);
        if (k < 0) {
            found.push_back(per);
            rows.emplace_back();
            rows.back().fill(0.0f);
            k = static_cast<int>(found.size()) - 1;
        }
        if (const auto [it, fresh] = seen.try_emplace({k, i, j}, in.nline); !fresh) {
            in.bad("period " + num(per) + " s, modes " + std::to_string(i) + " " + std::to_string(j) + " stand in line " +
                   std::to_string(it->second) + " already; expected: each period and pair of modes once");
            status = -1;
            return false;
        }
        auto& r = rows[static_cast<std::size_t>(k)];
        r[static_cast<std::size_t>((i - 1) + 6 * (j - 1))] = a;
        r[static_cast<std::size_t>(36 + (i - 1) + 6 * (j - 1))] = b;
    }
    ab.clear();
    for (const float p : periods) {
        const int k = find_period(found, p);
        if (k < 0) {
            refuse(in.msgunit, fio::format("(A,G13.6,2A)", "Period", p, " of the exciting forces is not in file ", in.file),
                   status);
            return false;
        }
        ab.push_back(rows[static_cast<std::size_t>(k)]);
    }
    return true;
}

/// STEM.hst: the non-dimensional restoring matrix C (6 x 6); an entry given
/// twice is refused (the later line would replace the earlier), one without
/// a line is 0.
bool read_restoring(Lines& in, std::array<float, 36>& c, int& status) {
    c.fill(0.0f);
    std::array<int, 36> seen{};  // the line of each entry, 0 while none
    std::string line;
    for (;;) {
        const int ios = in.next(line);
        if (ios == fio::IOS_END) return true;
        int i = 0, j = 0;
        float v = 0.0f;
        if (ios != 0 || fio::read_str(line, "*", i, j, v) != 0 || i < 1 || i > 6 || j < 1 || j > 6) {
            in.bad("");
            status = -1;
            return false;
        }
        const auto e = static_cast<std::size_t>((i - 1) + 6 * (j - 1));
        if (seen[e] != 0) {
            in.bad("entry " + std::to_string(i) + " " + std::to_string(j) + " stands in line " + std::to_string(seen[e]) +
                   " already; expected: each entry once");
            status = -1;
            return false;
        }
        seen[e] = in.nline;
        c[e] = v;
    }
}

/// STEM.frc in its alternative form 2: the external mass (when given),
/// damping and stiffness, dimensional, each 6 x 6.
struct External {
    bool has_mass = false;
    std::array<float, 36> mass{}, damp{}, stif{};
};

bool read_force_control(Lines& in, External& ex, int& status) {
    std::string line;
    const auto fail = [&](std::string_view why) {
        in.bad(why);
        status = -1;
        return false;
    };
    // Title, output options, density, centre of gravity.
    for (int k = 0; k < 4; ++k)
        if (in.next(line) != 0) return fail("the force control file ends early");
    float xg = 0.0f, yg = 0.0f, zg = 0.0f;
    if (fio::read_str(line, "*", xg, yg, zg) != 0) return fail("no centre of gravity");
    for (auto* m : {&ex.mass, &ex.damp, &ex.stif}) {
        if (in.next(line) != 0) return fail("the force control file ends early");
        // The alternative form 1 has three radii of gyration here, form 2 one switch.
        const std::string_view t = plat::trim_both(line);
        if (t.find_first_of(" ,\t") != std::string_view::npos)
            return fail("only the alternative form 2 of the force control file (external matrices) is read");
        int sw = 0;
        if (fio::read_str(line, "*", sw) != 0 || sw < 0 || sw > 1) return fail("a switch of 0 or 1 was expected");
        if (sw == 0) continue;
        if (m == &ex.mass) ex.has_mass = true;
        for (int i = 1; i <= 6; ++i) {
            std::array<float, 6> r{};
            if (in.next(line) != 0 || fio::read_str(line, "*", r[0], r[1], r[2], r[3], r[4], r[5]) != 0)
                return fail("a matrix row of six values was expected");
            for (int j = 1; j <= 6; ++j) (*m)[static_cast<std::size_t>((i - 1) + 6 * (j - 1))] = r[static_cast<std::size_t>(j - 1)];
        }
    }
    return true;
}

/// The smallest step n that keeps both ends of N headings and leaves at most
/// MAXDIR (n divides N - 1); N - 1 always qualifies.
int thinning_step(int n, int maxdir) {
    if (maxdir <= 0 || n <= maxdir) return 1;
    for (int s = 2; s < n - 1; ++s)
        if ((n - 1) % s == 0 && (n - 1) / s + 1 <= maxdir) return s;
    return std::max(n - 1, 1);
}

}  // namespace

void RWFFWAM(std::string_view fname, int iunit, int maxdir, plat::Array3<std::complex<float>>& wff,
             plat::Array1<float>& fre, plat::Array1<float>& dir, int& isympr, plat::Array3<float>& amass,
             plat::Array3<float>& damp, plat::Array2<float>& mass6, plat::Array2<float>& stif, std::string& idtext,
             float& watdep, int msgunit, int& status) {
    status = 0;
    const std::string name = clean_name(fname);
    const std::string stem = stem_of(name);

    // The run log: gravity, length scale, depth and density.
    const std::string outname = stem + ".out";
    if (!open_old(AUXUNIT, outname)) return refuse(msgunit, "Could not open WAMIT file " + outname, status);
    float grav = 0.0f, lscale = 1.0f, depth = -1.0f, rho = 0.0f;
    WAMPAR(AUXUNIT, grav, lscale, depth, rho, msgunit, status);
    (void)fio::close(AUXUNIT);  // read only
    if (status < 0) return;
    if (!(grav > 0.0f) || !(lscale > 0.0f) || !(rho > 0.0f))
        return refuse(msgunit, "WAMIT file " + outname + ": gravity, length scale and density must be positive", status);

    // The exciting forces.
    Lines fin{iunit, msgunit, name};
    std::vector<ForceLine> lines;
    std::vector<float> periods, heads;
    if (!read_forces(fin, lines, periods, heads, status)) return;
    if (periods.empty() || heads.empty()) return refuse(msgunit, "No exciting forces found in file " + name, status);
    std::sort(heads.begin(), heads.end());
    const float hmax = heads.back();
    const auto at = [](float h, float v) { return std::fabs(h - v) <= 1.0e-3f; };
    const bool circle = hmax > 180.0f + 1.0e-3f && hmax <= 360.0f + 1.0e-3f;
    if (!at(heads.front(), 0.0f) || (!at(hmax, 180.0f) && !at(hmax, 90.0f) && !circle) || heads.size() < 2) {
        fio::write(msgunit, "(5X,A,2F9.2,A)", "The wave headings run from", heads.front(), hmax, " deg.");
        return refuse(msgunit,
                      "The exciting forces must be given for headings from 0 to 180 deg, from 0 to 90 deg or "
                      "from 0 deg over the whole circle",
                      status);
    }
    isympr = at(hmax, 180.0f) ? 1 : at(hmax, 90.0f) ? 2 : 0;
    if (circle && !at(hmax, 360.0f)) {
        // The circle is closed: 360 deg carries the forces of 0 deg.
        heads.push_back(360.0f);
        const std::size_t n = lines.size();
        for (std::size_t i = 0; i < n; ++i)
            if (at(lines[i].heading, 0.0f)) {
                ForceLine f = lines[i];
                f.heading = 360.0f;
                lines.push_back(f);
            }
    }
    const int nall = static_cast<int>(heads.size());
    const int step = thinning_step(nall, maxdir);
    std::vector<float> kept;
    for (int j = 0; j < nall; j += step) kept.push_back(heads[static_cast<std::size_t>(j)]);
    if (step > 1)
        fio::write(msgunit, "(5X,I3,A,I3,A,I3)", static_cast<int>(kept.size()), " of the", nall,
                   " wave headings are taken, at a step of", step);
    // Frequencies ascending: periods descending.
    std::sort(periods.begin(), periods.end(), std::greater<float>());

    // Added mass and damping.
    const std::string name1 = stem + ".1";
    if (!open_old(AUXUNIT, name1)) return refuse(msgunit, "Could not open WAMIT file " + name1, status);
    std::vector<std::array<float, 72>> ab;
    {
        Lines in{AUXUNIT, msgunit, name1};
        const bool ok = read_coefficients(in, periods, ab, status);
        (void)fio::close(AUXUNIT);
        if (!ok) return;
    }
    // Hydrostatic restoring.
    const std::string namehst = stem + ".hst";
    if (!open_old(AUXUNIT, namehst)) return refuse(msgunit, "Could not open WAMIT file " + namehst, status);
    std::array<float, 36> c{};
    {
        Lines in{AUXUNIT, msgunit, namehst};
        const bool ok = read_restoring(in, c, status);
        (void)fio::close(AUXUNIT);
        if (!ok) return;
    }
    // External matrices, when the stem has a force control file.
    External ex;
    const std::string namefrc = stem + ".frc";
    if (open_old(AUXUNIT, namefrc)) {
        Lines in{AUXUNIT, msgunit, namefrc};
        const bool ok = read_force_control(in, ex, status);
        (void)fio::close(AUXUNIT);
        if (!ok) return;
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j)
                if ((i < 3 || i > 5 || j < 3 || j > 5) && ex.stif[static_cast<std::size_t>((i - 1) + 6 * (j - 1))] != 0.0f)
                    return refuse(msgunit, "External stiffness outside heave, roll and pitch cannot be taken from " +
                                               namefrc, status);
    }

    // Into the store's layouts.
    const int nf = static_cast<int>(periods.size()), nd = static_cast<int>(kept.size());
    const double L = lscale, rg = static_cast<double>(rho) * grav;
    fre.allocate(nf);
    dir.allocate(nd);
    wff.allocate(nf, nd, 6);
    amass.allocate(6, 6, nf);
    damp.allocate(6, 6, nf);
    wff.fill(cfloat{});
    for (int k = 1; k <= nf; ++k) fre(k) = plat::fm::two_pi_f / periods[static_cast<std::size_t>(k - 1)];
    for (int d = 1; d <= nd; ++d) dir(d) = kept[static_cast<std::size_t>(d - 1)] * plat::fm::deg_to_rad_f;
    for (const ForceLine& f : lines) {
        const int k = find_period(periods, f.period) + 1;
        const auto it = std::find_if(kept.begin(), kept.end(), [&](float h) { return std::fabs(h - f.heading) <= 1.0e-3f; });
        if (it == kept.end()) continue;
        const int d = static_cast<int>(it - kept.begin()) + 1;
        const double scale = rg * std::pow(L, f.mode >= 4 ? 3 : 2);
        wff(k, d, f.mode) = cfloat(static_cast<float>(f.re * scale), static_cast<float>(f.im * scale));
    }
    for (int k = 1; k <= nf; ++k) {
        const double w = fre(k);
        const auto& r = ab[static_cast<std::size_t>(k - 1)];
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j) {
                const auto q = static_cast<std::size_t>((i - 1) + 6 * (j - 1));
                const double s = rho * std::pow(L, 3 + rotations(i, j));
                amass(i, j, k) = static_cast<float>(r[q] * s);
                damp(i, j, k) = static_cast<float>(r[36 + q] * s * w + ex.damp[q]);
            }
    }
    if (!stif.allocated() || stif.extent(1) != 3 || stif.extent(2) != 3) stif.allocate(3, 3);
    for (int r = 1; r <= 3; ++r)
        for (int q = 1; q <= 3; ++q) {
            const auto e = static_cast<std::size_t>((r + 1) + 6 * (q + 1));
            stif(r, q) = static_cast<float>(c[e] * rg * std::pow(L, 2 + rotations(r + 2, q + 2)) + ex.stif[e]);
        }
    mass6.deallocate();
    if (ex.has_mass) {
        mass6.allocate(6, 6);
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j) mass6(i, j) = ex.mass[static_cast<std::size_t>((i - 1) + 6 * (j - 1))];
    }
    watdep = depth < 0.0f ? INFINITE_DEPTH : depth;
    plat::assign(idtext, "WAMIT exciting forces, added mass and damping of " + stem);
}

}  // namespace hydro
