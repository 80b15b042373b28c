// RMASZVF: body mass, added mass, damping and restoring of one body from the
// W1MATRIX records of the current results interface file.
#include "hydro/rmaszvf.hpp"

#include <cmath>
#include <vector>

#include "hydro/zvf.hpp"
#include "hydro/zvf_read.hpp"
#include "ifile/ifile.hpp"

namespace hydro {

namespace {

constexpr int NBUF = 42;
int nint(float x) { return static_cast<int>(std::lround(x)); }
std::string num(int v, bool at_end = true) { return zvf_num(v, at_end); }

using Matrices = std::array<plat::Array2<float>*, 4>;  // mass, added mass, damping, restoring

// The degrees of freedom N and the matrices' sizes: 0, or 116 with OUT's lines.
int check_call(const Matrices& mats, int n, ZvfLines& out) {
    if (n != 3 && n != 6) {
        out.reading(".", {"The number of degrees of freedom of system must be 3 or 6. Current value is: " + num(n),
                          "Error flag: " + num(116), ""});
        return 116;
    }
    for (auto* m : mats) {
        if (m->extent(1) < n || m->extent(2) < n) {
            out.reading(".", {"The matrices for the mass data are smaller than the degrees of freedom.",
                              "Error flag: " + num(116), ""});
            return 116;
        }
    }
    return 0;
}

// The result case RFREQ of the lowest frequency of heading number 1: the
// first of equal minima (-1 for none).  Returns 0, 1 more frequencies than
// NFMAX or the toolkit's flag, with OUT's lines.
int lowest_frequency_case(int nfmax, ZvfLines& out, int& rfreq) {
    std::vector<int> rc;
    std::vector<float> fv;
    int nf = 0, e = 0;
    gw1ref("HEAD", 1, nfmax, nf, rc, fv, e);
    if (e == 1) {
        out.reading(zvf_type_tail("WDRESREF"),
                    {"Number of frequencies on ZVF file: more than " + num(nfmax, false),
                     "Limit on frequencies array       : " + num(nfmax),
                     "Array is too small to contain all occurencies of frequencies on ZVF file."});
        return 1;
    }
    if (e < 0) {
        out.reading(".", {"Reading frequency record. Zorva error flag: " + num(e)});
        return e;
    }
    rfreq = -1;
    float lowest = 9999999.0f;
    for (int k = 0; k < nf; ++k) {
        if (fv[static_cast<std::size_t>(k)] < lowest) {
            lowest = fv[static_cast<std::size_t>(k)];
            rfreq = rc[static_cast<std::size_t>(k)];
        }
    }
    return 0;
}

// The four matrices of a body, 6 x 6 in the file's freedoms, (i, j) at
// [i - 1][j - 1]: mass, added mass, damping, restoring.
using Full = std::array<std::array<float, 6>, 6>;
using FullSet = std::array<Full, 4>;

// The W1MATRIX records of body RBODY into FULL, scaled to SI units by FL and
// FM; the added mass is the one of result case RFREQ.  Returns 0, 114 (no
// record of the body) or the toolkit's flag, with OUT's lines.
int read_matrices(FullSet& full, int rbody, int rfreq, float fl, float fm, int ibody, ZvfLines& out) {
    const auto factor = [&](int i, int j) {
        const int a = (i >= 4 ? 1 : 0) + (j >= 4 ? 1 : 0);
        return fm * (a == 0 ? 1.0f : (a == 1 ? fl : fl * fl));
    };
    int nrec = 0, nref = 0, e = 0;
    std::array<int, 3> ext{};
    ifile::GNRC73("W1MATRIX", nrec, ext, nref, e);
    if (e != 0) {
        out.put("Error checking  Zorva Hydrodynamic Results File in ", zvf_type_tail("W1MATRIX"),
                {"Hydrodynamic matrix results. Data type empty, not found or contains error.",
                 "Number of data type records: " + num(nrec), "Zorva error flag           : " + num(e)});
        return e;
    }
    bool found = false;
    std::vector<std::vector<float>> records;
    if (const int f = zvf_records("W1MATRIX", NBUF, records); f < 0) {
        out.reading(zvf_type_tail("W1MATRIX"),
                    {"Frequency independent matrices of: Mass of vessel,",
                     "added mass at lowest frequency, viscous damping, hydrostatic restoring.",
                     "Zorva error flag: " + num(f)});
        return f;
    }
    for (const std::vector<float>& rec : records) {
        if (static_cast<int>(rec.size()) < NBUF || nint(rec[2]) != rbody || nint(rec[3]) != rbody) continue;
        found = true;
        Full* target = nullptr;
        switch (nint(rec[5])) {
            case 11: target = &full[0]; break;
            case 12: target = nint(rec[4]) == rfreq && rfreq >= 0 ? &full[1] : nullptr; break;
            case 22: target = &full[2]; break;
            case 31: target = &full[3]; break;
            default: break;
        }
        if (target == nullptr) continue;
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 6; ++j)
                (*target)[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)] =
                    rec[static_cast<std::size_t>(6 + i + 6 * (j - 1) - 1)] * factor(i, j);
    }
    if (!found) {
        out.reading(zvf_type_tail("W1MATRIX"), {"Body is not found among the hydrodynamic matrix records on file.",
                                                "Body identification no.: " + num(ibody, false),
                                                "Internal reference no. : " + num(rbody, false)});
        return 114;
    }
    return 0;
}

// Whether the body's axes are the global axes at the global origin.
bool global_axes(const ZvfBody& b) {
    for (std::size_t r = 0; r < 3; ++r) {
        if (b.origin[r] != 0.0f) return false;
        for (std::size_t c = 0; c < 3; ++c)
            if (b.rot[r][c] != (r == c ? 1.0f : 0.0f)) return false;
    }
    return true;
}

// The matrices of a body with axes of its own, moved to the global axes and
// origin as its motions are.  T takes a motion of the global origin in global
// axes (translation u, rotation w) to the motion of the body origin p in body
// axes: R^T (u + w x p) and R^T w.  A force (f, m) at the body origin in body
// axes is then T^T (f, m) = (R f, R m + p x R f) at the global origin, so a
// matrix K of force over motion becomes T^T K T: mass, added mass and damping
// as a rigid body's, and the hydrostatic restoring too, which for a floating
// body in equilibrium (weight equal to buoyancy) is a linear map of small
// displacements to forces: its waterplane moments move with the lever arm,
// its buoyancy and weight moments do not depend on the point.  Summed in
// double precision: the lever arms make terms far larger than the result.
void to_global_origin(const ZvfBody& b, FullSet& full) {
    std::array<std::array<double, 6>, 6> t{};
    const auto& r = b.rot;
    const auto& p = b.origin;
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) {
            t[i][j] = r[j][i];          // R^T
            t[i + 3][j + 3] = r[j][i];  // R^T
        }
    // R^T (w x p) = -R^T S(p) w, S(p) w = p x w: column j of -R^T S(p) is
    // -R^T (p x e_j).
    for (std::size_t j = 0; j < 3; ++j) {
        std::array<double, 3> e{};
        e[j] = 1.0;
        const std::array<double, 3> pxe{p[1] * e[2] - p[2] * e[1], p[2] * e[0] - p[0] * e[2], p[0] * e[1] - p[1] * e[0]};
        for (std::size_t i = 0; i < 3; ++i) t[i][j + 3] = -(r[0][i] * pxe[0] + r[1][i] * pxe[1] + r[2][i] * pxe[2]);
    }
    for (Full& k : full) {
        std::array<std::array<double, 6>, 6> kt{};
        for (std::size_t i = 0; i < 6; ++i)
            for (std::size_t j = 0; j < 6; ++j)
                for (std::size_t q = 0; q < 6; ++q) kt[i][j] += static_cast<double>(k[i][q]) * t[q][j];
        for (std::size_t i = 0; i < 6; ++i)
            for (std::size_t j = 0; j < 6; ++j) {
                double v = 0.0;
                for (std::size_t q = 0; q < 6; ++q) v += t[q][i] * kt[q][j];
                k[i][j] = static_cast<float>(v);
            }
    }
}

}  // namespace

void RMASZVF(plat::Array2<float>& smass, plat::Array2<float>& added, plat::Array2<float>& damping,
             plat::Array2<float>& restoring, int ibody, int nfmax, int n, int& ltxt, std::string& txt,
             std::array<std::string, 4>& msg, int& ierr) {
    ZvfLines out{"RMASZVF", msg};
    ierr = 0;
    for (auto& l : msg) l.assign(80, ' ');
    const Matrices mats{&smass, &added, &damping, &restoring};
    for (auto* m : mats)
        if (m->allocated()) m->fill(0.0f);
    if ((ierr = check_call(mats, n, out)) != 0) return;

    float fl = 1.0f, fm = 1.0f;
    zvf_units(fl, fm, msg, 80);
    int rfreq = -1;
    ZvfBody body;
    if ((ierr = zvf_body(ibody, fl, out, body)) != 0) return;
    if ((ierr = lowest_frequency_case(nfmax, out, rfreq)) != 0) return;
    FullSet full{};
    if ((ierr = read_matrices(full, body.ref, rfreq, fl, fm, ibody, out)) != 0) return;
    if (!global_axes(body)) to_global_origin(body, full);
    // N = 3 takes the freedoms 1, 2 and 6 of the six.
    const std::array<int, 6> map6{1, 2, 3, 4, 5, 6}, map3{1, 2, 6, 0, 0, 0};
    const auto& map = n == 6 ? map6 : map3;
    for (std::size_t m = 0; m < mats.size(); ++m)
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                (*mats[m])(i, j) = full[m][static_cast<std::size_t>(map[static_cast<std::size_t>(i - 1)] - 1)]
                                       [static_cast<std::size_t>(map[static_cast<std::size_t>(j - 1)] - 1)];

    std::string t;
    if ((ierr = zvf_read_text(out, t, ltxt)) != 0) return;
    txt = t.substr(0, 72);
}

}  // namespace hydro
