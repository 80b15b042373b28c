// RWDCZVF: mean wave-drift coefficients and wave-drift damping of one body
// from the current results interface file, in SI units, global axes and at
// the global origin.
#include "hydro/rwdczvf.hpp"

#include <cmath>
#include <vector>

#include "hydro/zvf.hpp"
#include "hydro/zvf_read.hpp"
#include "ifile/ifile.hpp"
#include "platform/fmath.hpp"

namespace hydro {

namespace {

constexpr int NBUF = 36;

using Vec3 = std::array<float, 3>;
using Mat3 = std::array<std::array<float, 3>, 3>;

Vec3 times(const Mat3& r, const Vec3& v) {
    Vec3 out{};
    for (std::size_t i = 0; i < 3; ++i) out[i] = r[i][0] * v[0] + r[i][1] * v[1] + r[i][2] * v[2];
    return out;
}
Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Force F and moment M of the body (body axes, about its origin) in global
// axes about the global origin: R F and R M + p x (R F).
void transfer(const ZvfBody& b, Vec3& f, Vec3& m) {
    f = times(b.rot, f);
    const Vec3 rm = times(b.rot, m);
    const Vec3 pf = cross(b.origin, f);
    m = {rm[0] + pf[0], rm[1] + pf[1], rm[2] + pf[2]};
}

// J: the velocity (surge, sway, yaw rate) of the global origin in global axes
// to the velocity of the body origin in body axes, in the horizontal plane.
Mat3 kinematics(const ZvfBody& b) {
    const auto& r = b.rot;
    const float px = b.origin[0], py = b.origin[1];
    // Body axes: R^T (u - r py, v + r px); yaw rate unchanged.
    return {{{r[0][0], r[1][0], -r[0][0] * py + r[1][0] * px},
             {r[0][1], r[1][1], -r[0][1] * py + r[1][1] * px},
             {0.0f, 0.0f, 1.0f}}};
}

// The limits of the call: 0, or 116 with OUT's lines.
int check_call(const plat::Array3<float>& cwad, const plat::Array4<float>& wdd, const plat::Array1<float>& fre,
               const plat::Array1<float>& dir, int nfmax, int ndmax, int ndof, ZvfLines& out) {
    const auto num = [](int v, bool at_end = true) { return zvf_num(v, at_end); };
    if (ndof != 3 && ndof != 6) {
        out.reading(".", {"The number of degrees of freedom of system must be 3 or 6. Current value is: " + num(ndof),
                          "Error flag: " + num(116)});
        return 116;
    }
    if (nfmax < 1 || ndmax < 1 || cwad.extent(1) < ndmax || cwad.extent(2) < nfmax || cwad.extent(3) < ndof ||
        wdd.extent(1) < ndmax || wdd.extent(2) < nfmax || wdd.extent(3) < ndof || wdd.extent(4) < 3 ||
        fre.extent(1) < nfmax || dir.extent(1) < ndmax) {
        out.reading(".", {"The arrays for the drift coefficients are smaller than their limits.",
                          "Error flag: " + num(116)});
        return 116;
    }
    return 0;
}

// J^T B J, summed in double precision: the lever arms make terms far larger
// than the result.
std::array<std::array<double, 3>, 3> to_global_origin(const Mat3& b, const Mat3& j) {
    std::array<std::array<double, 3>, 3> bj{}, out3{};
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c)
            for (std::size_t s = 0; s < 3; ++s) bj[r][c] += static_cast<double>(b[r][s]) * j[s][c];
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c)
            for (std::size_t s = 0; s < 3; ++s) out3[r][c] += j[s][r] * bj[s][c];
    return out3;
}

// One call of the reader: the tables it fills and what its steps share.
struct DriftRead {
    plat::Array3<float>& cwad;
    plat::Array4<float>& wdd;
    int& iwdd;
    const int ndof;
    ZvfLines& out;
    ZvfRefs refs{};
    ZvfBody body{};
    float fl = 1.0f, fm = 1.0f;
    float force_factor = 1.0f, moment_factor = 1.0f;
    bool use_h = false, use_m = false;  // W2HDRIFT, W2MDRIFT read
    int fd = 0;                         // the damping group's flag
    std::vector<float> buf = std::vector<float>(NBUF);
    std::vector<std::vector<int>> rcases{};  // each heading's result cases, frequencies ascending

    static std::string num(int v, bool at_end = true) { return zvf_num(v, at_end); }

    void units(std::array<std::string, 4>& msg) {
        zvf_units(fl, fm, msg, 80);
        force_factor = fm / fl;
        moment_factor = fm;
    }

    // Which drift groups hold the coefficients.  Returns 0 or the flag of
    // the group wanted.
    int choose_groups() {
        int nh = 0, nm = 0, fh = 0, fmd = 0, nref = 0;
        std::array<int, 3> ext{};
        ifile::GNRC73("W2HDRIFT", nh, ext, nref, fh);
        ifile::GNRC73("W2MDRIFT", nm, ext, nref, fmd);
        if (fh != 0 && fmd != 0) {
            out.checking(".", {"Mean drift force coefficients. Data types W2HDRFT, W2MDRFT.",
                               "Data types not found or contain errors. Number of degrees of freedom: " +
                                   num(ndof, false),
                               "Zorva error flags (W2HDRFT, W2MDRFT): " + num(fh, false) + ", " + num(fmd, false)});
            return fh;
        }
        if (ndof == 3) {
            const bool h = nh >= 1;
            const int f = h ? fh : fmd;
            if (f != 0) {
                out.checking(".", {std::string("Mean drift force coefficients. Data type ") +
                                       (h ? "W2HDRFT" : "W2MDRFT") + " is not found or contains error.",
                                   "Number of degrees of freedom: " + num(ndof),
                                   "Zorva error flag            : " + num(f)});
                return f;
            }
            use_h = h;
            use_m = !h;
        } else {
            use_m = nm >= 1 && fmd == 0;
            use_h = nh >= 1 && fh == 0;
        }
        return 0;
    }

    // The drift record of TYPE for RCASE into BUF.  Returns 0, or the
    // toolkit's negative flag or 114 with OUT's lines.
    int drift_record(std::string_view type, int rcase, int& nw) {
        int e = 0;
        const std::array<int, 3> ref{body.ref, rcase, 0};
        ifile::GRES73(type, nw, ref, 2, buf, NBUF, e);
        if (e == 0 && nw >= 4) return 0;
        // An unreadable or missing record: its coefficients are unknown.
        out.reading(zvf_type_tail(type), {"Mean drift force coefficients. Internal body reference no.: " +
                                              num(body.ref, false),
                                          "Internal frequency result case reference no.              : " + num(rcase),
                                          "Zorva error flag                                          : " + num(e)});
        return e < 0 ? e : 114;
    }

    // The coefficients of heading K, frequency I (result case RCASE), in
    // global axes about the global origin.
    int one_case(int k, int i, int rcase) {
        Vec3 f{}, m{};
        int nw = 0;
        if (use_m) {
            if (const int e = drift_record("W2MDRIFT", rcase, nw); e != 0) return e;
            for (std::size_t c = 0; c < 3; ++c) {
                f[c] = (nw >= 4 + static_cast<int>(c) ? buf[3 + c] : 0.0f) * force_factor;
                m[c] = (nw >= 7 + static_cast<int>(c) ? buf[6 + c] : 0.0f) * moment_factor;
            }
        }
        if (use_h) {
            if (const int e = drift_record("W2HDRIFT", rcase, nw); e != 0) return e;
            f[0] = buf[3] * force_factor;
            f[1] = nw >= 5 ? buf[4] * force_factor : 0.0f;
            m[2] = nw >= 6 ? buf[5] * moment_factor : 0.0f;
            if (!use_m) f[2] = m[0] = m[1] = 0.0f;
        }
        Vec3 fg = f, mg = m;
        transfer(body, fg, mg);
        if (ndof == 6) {
            for (int c = 0; c < 3; ++c) {
                cwad(k, i, c + 1) = fg[static_cast<std::size_t>(c)];
                cwad(k, i, c + 4) = mg[static_cast<std::size_t>(c)];
            }
        } else {
            cwad(k, i, 1) = fg[0];
            cwad(k, i, 2) = fg[1];
            cwad(k, i, 3) = mg[2];
        }
        return 0;
    }

    // Each heading, its frequencies ascending.
    int coefficients(int nfmax) {
        rcases.assign(static_cast<std::size_t>(refs.nh), {});
        for (int k = 1; k <= refs.nh; ++k) {
            auto& rc = rcases[static_cast<std::size_t>(k - 1)];
            if (const int e = zvf_heading(refs, k, nfmax, out, rc); e != 0) return e;
            for (int i = 1; i <= refs.nf; ++i)
                if (const int e = one_case(k, i, rc[static_cast<std::size_t>(i - 1)]); e != 0) return e;
        }
        return 0;
    }

    // Gravity for the damping factor: G kept where the record gives none.
    int gravity(float& g) {
        int nw = 0, e = 0;
        if (zvf_globdef(out, buf, nw, e) != 0) return 1;
        if (e >= 0 && nw >= 2 && buf[1] != 0.0f) g = buf[1];
        return 0;
    }

    // Whether the file holds damping records: IWDD 1 it does, 0 not (no
    // group, or a group without records);
    // returns 0, or the flag with IWDD -1 and OUT's lines.
    int damping_group() {
        int nd = 0, nref = 0;
        std::array<int, 3> ext{};
        ifile::GNRC73("W2WDDMAT", nd, ext, nref, fd);
        if (fd < 0) {
            iwdd = -1;
            out.reading(".", {"Wave drift damping coefficients, data type W2WDDMAT. Error reading pointer table.",
                              "Number of degrees of freedom: " + num(ndof),
                              "Zorva error flag            : " + num(fd)});
            return fd;
        }
        if (fd == 0 && nd == 0) {
            // The group is defined but holds no record: the file has no
            // damping, and the drift coefficients stand without it.
            iwdd = 0;
            return 0;
        }
        if (fd == 0 && nref != 2) {
            // The damping group is none of the types registered before a copy: a
            // file that holds it without defining it has its records keyed by the
            // body alone, one record standing for every result case.
            iwdd = -1;
            out.reading(zvf_type_tail("W2WDDMAT"),
                        {"Wave drift damping coefficients: data type W2WDDMAT is not defined on the file",
                         "with two reference values (body, result case). Reference values: " + num(nref, false),
                         "Error flag: " + num(117)});
            return 117;
        }
        iwdd = fd > 0 ? 0 : 1;
        return 0;
    }

    // The damping of heading K, frequency W (row I, result case RCASE) in
    // rows ROW of WDD, with the damping factor DF.
    int damping_case(int k, int i, int rcase, float w, float df, const Mat3& j, const std::array<int, 3>& row) {
        const std::array<float, 3> colf{df * w, df * w, w != 0.0f ? fm / w : 0.0f};
        const std::array<int, 3> ref{body.ref, rcase, 0};
        int nw = 0, e = 0;
        ifile::GRES73("W2WDDMAT", nw, ref, 2, buf, NBUF, e);
        if (e != 0 || nw < 12) {
            iwdd = -1;
            out.reading(zvf_type_tail("W2WDDMAT"),
                        {"Wave drift damping. Internal body reference no.: " + num(body.ref, false),
                         "Internal frequency result case reference no.  : " + num(rcase),
                         "Zorva error flag                              : " + num(e)});
            return e < 0 ? e : 114;
        }
        Mat3 b{};
        for (std::size_t r = 0; r < 3; ++r)
            for (std::size_t c = 0; c < 3; ++c) b[r][c] = buf[3 + 3 * c + r] * colf[c];
        const auto out3 = to_global_origin(b, j);
        for (std::size_t r = 0; r < 3; ++r)
            for (std::size_t c = 0; c < 3; ++c) wdd(k, i, row[r], static_cast<int>(c) + 1) = static_cast<float>(out3[r][c]);
        return 0;
    }

    // The damping of every heading and frequency FRE.
    int damping(const plat::Array1<float>& fre, float df) {
        const Mat3 j = kinematics(body);
        const std::array<int, 3> row = ndof == 6 ? std::array<int, 3>{1, 2, 6} : std::array<int, 3>{1, 2, 3};
        for (int k = 1; k <= refs.nh; ++k)
            for (int i = 1; i <= refs.nf; ++i) {
                const int rcase = rcases[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(i - 1)];
                if (const int e = damping_case(k, i, rcase, fre(i), df, j, row); e != 0) return e;
            }
        return 0;
    }

    // The notes of a read that succeeded: no damping, or six components
    // asked of a file with surge, sway and yaw only.
    void notes() {
        if (iwdd == 0)
            out.note(".", {"Wave drift damping coefficients, data type W2WDDMAT. No record found.",
                           "Number of degrees of freedom: " + num(ndof), "Zorva error flag            : " + num(fd)});
        if (ndof == 6 && !use_m)
            out.note(" for 6 dof run.", {"Data type W2MDRFT is not found. ",
                                         "Mean drift force coefficients available only for components 1, 2 and 6.",
                                         ""});
    }
};

}  // namespace

void RWDCZVF(plat::Array3<float>& cwad, plat::Array4<float>& wdd, int& iwdd, plat::Array1<float>& fre,
             plat::Array1<float>& dir, int ibody, int nfmax, int ndmax, int ndof, int& nfre, int& ndir, int& ltxt,
             std::string& txt, std::array<std::string, 4>& msg, int& ierr) {
    ZvfLines out{"RWDCZVF", msg};
    for (auto& l : msg) l.assign(80, ' ');
    txt.assign(132, ' ');
    ltxt = 4;
    ierr = 0;
    if ((ierr = check_call(cwad, wdd, fre, dir, nfmax, ndmax, ndof, out)) != 0) return;
    cwad.fill(0.0f);
    wdd.fill(0.0f);
    fre.fill(0.0f);
    dir.fill(0.0f);

    DriftRead r{cwad, wdd, iwdd, ndof, out};
    r.units(msg);
    if ((ierr = zvf_references(nfmax, ndmax, out, nfre, ndir, r.refs)) != 0) return;
    if ((ierr = zvf_body(ibody, r.fl, out, r.body)) != 0) return;
    if ((ierr = r.choose_groups()) != 0) return;
    if ((ierr = r.coefficients(nfmax)) != 0) return;
    zvf_store_lists(r.refs, fre, dir);

    float g = plat::fm::gravity_f;
    if ((ierr = r.gravity(g)) != 0) return;
    const float df = r.fm / (g * r.fl * r.fl);
    if ((ierr = r.damping_group()) != 0) return;
    if (iwdd == 1 && (ierr = r.damping(fre, df)) != 0) return;

    if ((ierr = zvf_read_text(out, txt, ltxt)) != 0) return;
    r.notes();
}

}  // namespace hydro
