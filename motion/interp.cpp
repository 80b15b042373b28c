// The table interpolation module: interval search, weights with the
// extrapolation codes, and the combinations of one- and two-argument tables
// of real or complex values, with or without components.
#include "motion/interp.hpp"

#include <algorithm>
#include <vector>

#include "platform/fio.hpp"
#include "model/run.hpp"

namespace motion {

namespace fio = plat::fio;

namespace {

const bool g_interp_kept = model::keep_for_run(INTERP_DAT);

constexpr std::string_view kSizes = "Sizes of tabulated arguments and function values do not match.";
constexpr std::string_view kTooFew = "Less than 2 points in table to be interpolated";

char code(std::string_view text, char dflt) { return text.empty() ? dflt : lower_case(text.substr(0, 1))[0]; }

bool message_set() { return INTERP_DAT.message.view()[0] != ' '; }

void fail_into(std::string& err) { plat::assign(err, plat::trim(INTERP_DAT.message.view())); }

// Search and weights of one argument; false after the message went into ERR.
struct Axis {
    std::vector<int> idx;
    std::vector<float> w1, w2;
};
bool prepare(std::span<const float> a, std::span<const float> x, Axis& ax) {
    ax.idx.assign(x.size(), 0);
    ax.w1.assign(x.size(), 0.0f);
    ax.w2.assign(x.size(), 0.0f);
    if (a.size() < 2) {
        INTERP_DAT.message = kTooFew;
        return false;
    }
    locate_intervals(x, a, ax.idx);
    return !message_set();
}
bool weigh(std::span<const float> a, std::span<const float> x, Extrap ext, std::string_view meth, Axis& ax) {
    return interpolation_weights(ax.idx, x, a, code(meth, 'l'), code(ext[0], 'c'), code(ext[1], 'c'), ax.w1, ax.w2);
}

// One argument with M components: V(i, c) read through GET, R(k, c) written through SET.
template <class T, class Get, class Set>
void core1(std::span<const float> a, long nvals, std::span<const float> x, int m, Get get, Set set, std::string& err,
           Extrap ext, std::string_view meth) {
    INTERP_DAT.message = std::string_view{};
    if (nvals != static_cast<long>(a.size())) return plat::assign(err, kSizes);
    if (x.empty()) return;
    Axis ax;
    if (!prepare(a, x, ax) || !weigh(a, x, ext, meth, ax)) return fail_into(err);
    for (std::size_t k = 0; k < x.size(); ++k) {
        const int i = ax.idx[k];
        for (int c = 1; c <= m; ++c) set(static_cast<int>(k) + 1, c, ax.w1[k] * get(i, c) + ax.w2[k] * get(i + 1, c));
    }
}

void trace_axis(std::string_view l1, std::string_view l2, std::string_view l3, const Axis& ax) {
    fio::write(6, "*", l1, ax.idx);
    fio::write(6, "*", l2, ax.w1);
    fio::write(6, "*", l3, ax.w2);
}

template <class T, class Get, class Set>
void core2(std::span<const float> a, std::span<const float> b, long nx, long ny, std::span<const float> x,
           std::span<const float> y, int kc, Get get, Set set, std::string& err, Extrap extx, Extrap exty,
           std::string_view methx, std::string_view methy, bool trace) {
    INTERP_DAT.message = std::string_view{};
    if (nx != static_cast<long>(a.size()) || ny != static_cast<long>(b.size())) return plat::assign(err, kSizes);
    if (x.empty() || y.empty()) return;
    Axis ax, ay;
    if (!prepare(a, x, ax) || !prepare(b, y, ay)) return fail_into(err);
    if (!weigh(a, x, extx, methx, ax) || !weigh(b, y, exty, methy, ay)) return fail_into(err);
    for (std::size_t p = 0; p < x.size(); ++p) {
        const int i = ax.idx[p];
        const float u1 = ax.w1[p], u2 = ax.w2[p];
        for (std::size_t q = 0; q < y.size(); ++q) {
            const int j = ay.idx[q];
            const float t1 = ay.w1[q], t2 = ay.w2[q];
            for (int c = 1; c <= kc; ++c) {
                const T v = u1 * (t1 * get(i, j, c) + t2 * get(i, j + 1, c)) +
                            u2 * (t1 * get(i + 1, j, c) + t2 * get(i + 1, j + 1, c));
                set(static_cast<int>(p) + 1, static_cast<int>(q) + 1, c, v);
            }
        }
    }
    if (trace) {
        fio::write(6, "*", "");
        trace_axis(" IX = ", " WX1= ", " WX2= ", ax);
        fio::write(6, "*", "");
        trace_axis(" IY = ", " WY1= ", " WY2= ", ay);
        fio::write(6, "*", "");
    }
}

std::span<const float> one(const float& x) { return std::span<const float>(&x, 1); }

}  // namespace

std::string lower_case(std::string_view text) {
    std::string r(text);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

void locate_intervals(std::span<const float> x, std::span<const float> a, std::span<int> idx) {
    const int n = static_cast<int>(a.size());
    if (n < 2) {
        INTERP_DAT.message = kTooFew;
        return;
    }
    if (x.empty() || idx.empty()) return;
    const auto A = [&](int i) { return a[static_cast<std::size_t>(i - 1)]; };
    const float x1 = x[0];
    int j;
    const int s = INTERP_DAT.saved;
    if (s >= 1 && s <= n && x1 == A(s)) {
        j = s;
    } else {
        if (x1 < A(1)) {
            j = 0;
        } else if (x1 > A(n)) {
            j = n;
        } else {
            int lo = 1, hi = n;
            while (lo < hi - 1) {
                const int mid = (lo + hi) / 2;
                if (A(mid) <= x1) lo = mid;
                else hi = mid;
            }
            j = lo;
        }
        INTERP_DAT.saved = j;
    }
    idx[0] = j;
    for (std::size_t k = 1; k < std::min(x.size(), idx.size()); ++k) {
        while (j < n && A(j + 1) < x[k]) ++j;
        idx[k] = j;
    }
}

bool interpolation_weights(std::span<int> idx, std::span<const float> x, std::span<const float> a, char method,
                           char lo, char hi, std::span<float> w1, std::span<float> w2) {
    const int n = static_cast<int>(a.size());
    const int np = static_cast<int>(std::min({idx.size(), x.size(), w1.size(), w2.size()}));
    const auto A = [&](int i) { return a[static_cast<std::size_t>(i - 1)]; };
    int l = 0;
    while (l < np && idx[static_cast<std::size_t>(l)] <= 0) idx[static_cast<std::size_t>(l++)] = 1;
    int h = np + 1;
    while (h - 1 >= 1 && idx[static_cast<std::size_t>(h - 2)] >= n) idx[static_cast<std::size_t>(h-- - 2)] = n - 1;
    const auto fail = [](std::string_view m) {
        INTERP_DAT.message = m;
        return false;
    };
    const auto at = [&](int k, int i, float& v1, float& v2) {
        v2 = (x[static_cast<std::size_t>(k - 1)] - A(i)) / (A(i + 1) - A(i));
        v1 = 1.0f - v2;
    };
    for (int k = 1; k <= l; ++k) {
        float& v1 = w1[static_cast<std::size_t>(k - 1)];
        float& v2 = w2[static_cast<std::size_t>(k - 1)];
        if (lo == 'c') v1 = 1.0f, v2 = 0.0f;
        else if (lo == 'z') v1 = 0.0f, v2 = 0.0f;
        else if (lo == 'l') at(k, 1, v1, v2);
        else return fail("Unavailable method of extrapolation");
    }
    for (int k = h; k <= np; ++k) {
        float& v1 = w1[static_cast<std::size_t>(k - 1)];
        float& v2 = w2[static_cast<std::size_t>(k - 1)];
        if (hi == 'c') v1 = 0.0f, v2 = 1.0f;
        else if (hi == 'z') v1 = 0.0f, v2 = 0.0f;
        else if (hi == 'l') at(k, n - 1, v1, v2);
        else return fail("Unavailable method of extrapolation");
    }
    for (int k = l + 1; k <= h - 1; ++k) {
        if (method != 'l') return fail("Only linear interpolation available");
        at(k, idx[static_cast<std::size_t>(k - 1)], w1[static_cast<std::size_t>(k - 1)],
           w2[static_cast<std::size_t>(k - 1)]);
    }
    return true;
}

// ------------------------------------------------------------ one argument

void interpolate_1d(std::span<const float> a, std::span<const float> v, std::span<const float> x, std::span<float> r,
                    std::string& err, Extrap ext, std::string_view method) {
    core1<float>(a, static_cast<long>(v.size()), x, 1, [&](int i, int) { return v[static_cast<std::size_t>(i - 1)]; },
                 [&](int k, int, float val) { r[static_cast<std::size_t>(k - 1)] = val; }, err, ext, method);
}
void interpolate_1d(std::span<const float> a, std::span<const cfloat_t> v, std::span<const float> x,
                    std::span<cfloat_t> r, std::string& err, Extrap ext, std::string_view method) {
    core1<cfloat_t>(a, static_cast<long>(v.size()), x, 1,
                    [&](int i, int) { return v[static_cast<std::size_t>(i - 1)]; },
                    [&](int k, int, cfloat_t val) { r[static_cast<std::size_t>(k - 1)] = val; }, err, ext, method);
}
void interpolate_1d(std::span<const float> a, const plat::Array2<float>& v, std::span<const float> x,
                    plat::Array2<float>& r, std::string& err, Extrap ext, std::string_view method) {
    core1<float>(a, v.extent(1), x, static_cast<int>(r.extent(2)), [&](int i, int c) { return v(i, c); },
                 [&](int k, int c, float val) { r(k, c) = val; }, err, ext, method);
}
void interpolate_1d(std::span<const float> a, const plat::Array2<cfloat_t>& v, std::span<const float> x,
                    plat::Array2<cfloat_t>& r, std::string& err, Extrap ext, std::string_view method) {
    core1<cfloat_t>(a, v.extent(1), x, static_cast<int>(r.extent(2)), [&](int i, int c) { return v(i, c); },
                    [&](int k, int c, cfloat_t val) { r(k, c) = val; }, err, ext, method);
}
void interpolate_1d(std::span<const float> a, std::span<const float> v, float x, float& r, std::string& err,
                    Extrap ext, std::string_view method) {
    interpolate_1d(a, v, one(x), std::span<float>(&r, 1), err, ext, method);
}
void interpolate_1d(std::span<const float> a, std::span<const cfloat_t> v, float x, cfloat_t& r, std::string& err,
                    Extrap ext, std::string_view method) {
    interpolate_1d(a, v, one(x), std::span<cfloat_t>(&r, 1), err, ext, method);
}
void interpolate_1d(std::span<const float> a, const plat::Array2<float>& v, float x, std::span<float> r,
                    std::string& err, Extrap ext, std::string_view method) {
    core1<float>(a, v.extent(1), one(x), static_cast<int>(r.size()), [&](int i, int c) { return v(i, c); },
                 [&](int, int c, float val) { r[static_cast<std::size_t>(c - 1)] = val; }, err, ext, method);
}
void interpolate_1d(std::span<const float> a, const plat::Array2<cfloat_t>& v, float x, std::span<cfloat_t> r,
                    std::string& err, Extrap ext, std::string_view method) {
    core1<cfloat_t>(a, v.extent(1), one(x), static_cast<int>(r.size()), [&](int i, int c) { return v(i, c); },
                    [&](int, int c, cfloat_t val) { r[static_cast<std::size_t>(c - 1)] = val; }, err, ext, method);
}

// ------------------------------------------------------------ two arguments

void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array2<float>& f, std::span<const float> x, std::span<const float> y,
                    plat::Array2<float>& r, std::string& err, Extrap extx, Extrap exty, std::string_view methx, std::string_view methy) {
    core2<float>(a, b, f.extent(1), f.extent(2), x, y, 1, [&](int i, int j, int) { return f(i, j); },
               [&](int p, int q, int c, float v) { (void)c; r(p, q) = v; }, err, extx, exty, methx, methy, true);
}

void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array2<float>& f, float x, float y,
                    float& r, std::string& err, Extrap extx, Extrap exty, std::string_view methx, std::string_view methy) {
    core2<float>(a, b, f.extent(1), f.extent(2), one(x), one(y), 1, [&](int i, int j, int) { return f(i, j); },
               [&](int p, int q, int c, float v) { (void)p; (void)q; (void)c; r = v; }, err, extx, exty, methx, methy, true);
}

void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array2<float>& f, float x, std::span<const float> y,
                    std::span<float> r, std::string& err, Extrap extx, Extrap exty, std::string_view methx, std::string_view methy) {
    core2<float>(a, b, f.extent(1), f.extent(2), one(x), y, 1, [&](int i, int j, int) { return f(i, j); },
               [&](int p, int q, int c, float v) { (void)p; (void)c; r[static_cast<std::size_t>(q - 1)] = v; }, err, extx, exty, methx, methy, true);
}

void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array2<float>& f, std::span<const float> x, float y,
                    std::span<float> r, std::string& err, Extrap extx, Extrap exty, std::string_view methx, std::string_view methy) {
    core2<float>(a, b, f.extent(1), f.extent(2), x, one(y), 1, [&](int i, int j, int) { return f(i, j); },
               [&](int p, int q, int c, float v) { (void)q; (void)c; r[static_cast<std::size_t>(p - 1)] = v; }, err, extx, exty, methx, methy, true);
}

void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array2<cfloat_t>& f, std::span<const float> x, std::span<const float> y,
                    plat::Array2<cfloat_t>& r, std::string& err, Extrap extx, Extrap exty, std::string_view methx, std::string_view methy) {
    core2<cfloat_t>(a, b, f.extent(1), f.extent(2), x, y, 1, [&](int i, int j, int) { return f(i, j); },
               [&](int p, int q, int c, cfloat_t v) { (void)c; r(p, q) = v; }, err, extx, exty, methx, methy, false);
}

void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array2<cfloat_t>& f, float x, float y,
                    cfloat_t& r, std::string& err, Extrap extx, Extrap exty, std::string_view methx, std::string_view methy) {
    core2<cfloat_t>(a, b, f.extent(1), f.extent(2), one(x), one(y), 1, [&](int i, int j, int) { return f(i, j); },
               [&](int p, int q, int c, cfloat_t v) { (void)p; (void)q; (void)c; r = v; }, err, extx, exty, methx, methy, false);
}

void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array2<cfloat_t>& f, float x, std::span<const float> y,
                    std::span<cfloat_t> r, std::string& err, Extrap extx, Extrap exty, std::string_view methx, std::string_view methy) {
    core2<cfloat_t>(a, b, f.extent(1), f.extent(2), one(x), y, 1, [&](int i, int j, int) { return f(i, j); },
               [&](int p, int q, int c, cfloat_t v) { (void)p; (void)c; r[static_cast<std::size_t>(q - 1)] = v; }, err, extx, exty, methx, methy, false);
}

void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array2<cfloat_t>& f, std::span<const float> x, float y,
                    std::span<cfloat_t> r, std::string& err, Extrap extx, Extrap exty, std::string_view methx, std::string_view methy) {
    core2<cfloat_t>(a, b, f.extent(1), f.extent(2), x, one(y), 1, [&](int i, int j, int) { return f(i, j); },
               [&](int p, int q, int c, cfloat_t v) { (void)q; (void)c; r[static_cast<std::size_t>(p - 1)] = v; }, err, extx, exty, methx, methy, false);
}

void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array3<float>& f, std::span<const float> x, std::span<const float> y,
                    plat::Array3<float>& r, std::string& err, Extrap extx, Extrap exty, std::string_view methx, std::string_view methy) {
    core2<float>(a, b, f.extent(1), f.extent(2), x, y, static_cast<int>(r.extent(3)), [&](int i, int j, int c) { return f(i, j, c); },
               [&](int p, int q, int c, float v) { r(p, q, c) = v; }, err, extx, exty, methx, methy, false);
}

void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array3<float>& f, float x, float y,
                    std::span<float> r, std::string& err, Extrap extx, Extrap exty, std::string_view methx, std::string_view methy) {
    core2<float>(a, b, f.extent(1), f.extent(2), one(x), one(y), static_cast<int>(r.size()), [&](int i, int j, int c) { return f(i, j, c); },
               [&](int p, int q, int c, float v) { (void)p; (void)q; r[static_cast<std::size_t>(c - 1)] = v; }, err, extx, exty, methx, methy, false);
}

void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array3<float>& f, std::span<const float> x, float y,
                    plat::Array2<float>& r, std::string& err, Extrap extx, Extrap exty, std::string_view methx, std::string_view methy) {
    core2<float>(a, b, f.extent(1), f.extent(2), x, one(y), static_cast<int>(r.extent(2)), [&](int i, int j, int c) { return f(i, j, c); },
               [&](int p, int q, int c, float v) { (void)q; r(p, c) = v; }, err, extx, exty, methx, methy, false);
}

void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array3<float>& f, float x, std::span<const float> y,
                    plat::Array2<float>& r, std::string& err, Extrap extx, Extrap exty, std::string_view methx, std::string_view methy) {
    core2<float>(a, b, f.extent(1), f.extent(2), one(x), y, static_cast<int>(r.extent(2)), [&](int i, int j, int c) { return f(i, j, c); },
               [&](int p, int q, int c, float v) { (void)p; r(q, c) = v; }, err, extx, exty, methx, methy, false);
}

void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array3<cfloat_t>& f, std::span<const float> x, std::span<const float> y,
                    plat::Array3<cfloat_t>& r, std::string& err, Extrap extx, Extrap exty, std::string_view methx, std::string_view methy) {
    core2<cfloat_t>(a, b, f.extent(1), f.extent(2), x, y, static_cast<int>(r.extent(3)), [&](int i, int j, int c) { return f(i, j, c); },
               [&](int p, int q, int c, cfloat_t v) { r(p, q, c) = v; }, err, extx, exty, methx, methy, false);
}

void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array3<cfloat_t>& f, float x, float y,
                    std::span<cfloat_t> r, std::string& err, Extrap extx, Extrap exty, std::string_view methx, std::string_view methy) {
    core2<cfloat_t>(a, b, f.extent(1), f.extent(2), one(x), one(y), static_cast<int>(r.size()), [&](int i, int j, int c) { return f(i, j, c); },
               [&](int p, int q, int c, cfloat_t v) { (void)p; (void)q; r[static_cast<std::size_t>(c - 1)] = v; }, err, extx, exty, methx, methy, false);
}

void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array3<cfloat_t>& f, std::span<const float> x, float y,
                    plat::Array2<cfloat_t>& r, std::string& err, Extrap extx, Extrap exty, std::string_view methx, std::string_view methy) {
    core2<cfloat_t>(a, b, f.extent(1), f.extent(2), x, one(y), static_cast<int>(r.extent(2)), [&](int i, int j, int c) { return f(i, j, c); },
               [&](int p, int q, int c, cfloat_t v) { (void)q; r(p, c) = v; }, err, extx, exty, methx, methy, false);
}

void interpolate_2d(std::span<const float> a, std::span<const float> b, const plat::Array3<cfloat_t>& f, float x, std::span<const float> y,
                    plat::Array2<cfloat_t>& r, std::string& err, Extrap extx, Extrap exty, std::string_view methx, std::string_view methy) {
    core2<cfloat_t>(a, b, f.extent(1), f.extent(2), one(x), y, static_cast<int>(r.extent(2)), [&](int i, int j, int c) { return f(i, j, c); },
               [&](int p, int q, int c, cfloat_t v) { (void)p; r(q, c) = v; }, err, extx, exty, methx, methy, false);
}

}  // namespace motion
