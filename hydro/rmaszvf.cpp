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

// The internal reference RBODY of body IBODY from WBODCON, with its WBODY
// record read.  Returns 0, 113 or the toolkit's flag, with OUT's lines.
int find_body(int ibody, ZvfLines& out, int& rbody) {
    std::vector<float> buf(NBUF);
    int nrec = 0, nref = 0, e = 0;
    std::array<int, 3> ext{};
    ifile::GNRC73("WBODCON", nrec, ext, nref, e);
    if (e != 0) {
        out.checking(zvf_type_tail("WBODCON"), {"Body reference number. Data type empty, not found or contains error.",
                                                "Number of data type records: " + num(nrec),
                                                "Zorva error flag           : " + num(e)});
        return e;
    }
    const auto body_lines = [&](std::string_view type, int ref, int nw, int flag) {
        out.reading(zvf_type_tail(type), {"Body identification number: " + num(ibody, false) +
                                              ". Internal reference number: " + num(ref, false),
                                          "Number of values found on record   : " + num(nw),
                                          "Zorva error flag                   : " + num(flag)});
    };
    rbody = -1;
    std::vector<std::vector<float>> records;
    if (const int f = zvf_records("WBODCON", NBUF, records); f < 0) {
        body_lines("WBODCON", 0, 0, f);
        return f;
    }
    for (const std::vector<float>& rec : records) {
        if (rec.size() >= 3 && nint(rec[2]) == ibody) {
            rbody = nint(rec[1]);
            break;
        }
    }
    if (rbody < 0) {
        out.reading(zvf_type_tail("WBODCON"),
                    {"Body identification number " + num(ibody, false) + " is not found on ZVF file"});
        return 113;
    }
    const std::array<int, 3> ref{rbody, 0, 0};
    int nw = 0;
    ifile::GRES73("WBODY", nw, ref, 1, buf, NBUF, e);
    if (e < 0) {
        body_lines("WBODY", rbody, nw, e);
        return e;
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

// The W1MATRIX records of body RBODY into MATS, scaled to SI units by FL and
// FM; the added mass is the one of result case RFREQ.  Returns 0, 114 (no
// record of the body) or the toolkit's flag, with OUT's lines.
int read_matrices(const Matrices& mats, int n, int rbody, int rfreq, float fl, float fm, int ibody, ZvfLines& out) {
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
    const std::array<int, 6> map6{1, 2, 3, 4, 5, 6}, map3{1, 2, 6, 0, 0, 0};
    const auto& map = n == 6 ? map6 : map3;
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
        plat::Array2<float>* target = nullptr;
        switch (nint(rec[5])) {
            case 11: target = mats[0]; break;
            case 12: target = nint(rec[4]) == rfreq && rfreq >= 0 ? mats[1] : nullptr; break;
            case 22: target = mats[2]; break;
            case 31: target = mats[3]; break;
            default: break;
        }
        if (target == nullptr) continue;
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                const int fi = map[static_cast<std::size_t>(i - 1)], fj = map[static_cast<std::size_t>(j - 1)];
                (*target)(i, j) = rec[static_cast<std::size_t>(6 + fi + 6 * (fj - 1) - 1)] * factor(fi, fj);
            }
    }
    if (!found) {
        out.reading(zvf_type_tail("W1MATRIX"), {"Body is not found among the hydrodynamic matrix records on file.",
                                                "Body identification no.: " + num(ibody, false),
                                                "Internal reference no. : " + num(rbody, false)});
        return 114;
    }
    return 0;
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
    int rbody = -1, rfreq = -1;
    if ((ierr = find_body(ibody, out, rbody)) != 0) return;
    if ((ierr = lowest_frequency_case(nfmax, out, rfreq)) != 0) return;
    if ((ierr = read_matrices(mats, n, rbody, rfreq, fl, fm, ibody, out)) != 0) return;

    std::string t;
    if ((ierr = zvf_read_text(out, t, ltxt)) != 0) return;
    txt = t.substr(0, 72);
}

}  // namespace hydro
