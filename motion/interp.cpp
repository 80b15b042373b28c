// The table interpolation module: the interval search and the weights with
// the extrapolation codes (on the interpolation kernel of platform/interp),
// the failure messages and the trace; the combinations of one- and
// two-argument tables are the templates of the header.
#include "motion/interp.hpp"

#include <algorithm>
#include <vector>

#include "platform/fio.hpp"
#include "platform/interp.hpp"
#include "model/run.hpp"

namespace motion {

namespace fio = plat::fio;

namespace {

const bool g_interp_kept = model::keep_for_run(INTERP_DAT);

constexpr std::string_view kSizes = "Sizes of tabulated arguments and function values do not match.";
constexpr std::string_view kTooFew = "Less than 2 points in table to be interpolated";

// Only the first letter counts, in either case, so "Linear" and "l" both select 'l'. An empty text
// takes the default.
char code(std::string_view text, char dflt) { return text.empty() ? dflt : lower_case(text.substr(0, 1))[0]; }

// A blank first character means no failure, so a message must never begin with a blank.
bool message_set() { return INTERP_DAT.message.view()[0] != ' '; }

void trace_axis(std::string_view l1, std::string_view l2, std::string_view l3, const detail::Axis& ax) {
    fio::write(6, "*", l1, ax.idx);
    fio::write(6, "*", l2, ax.w1);
    fio::write(6, "*", l3, ax.w2);
}

}  // namespace

std::string lower_case(std::string_view text) {
    std::string r(text);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

// Finds for each x the table interval as the 1-based index of its lower node; 0 means below the
// table and n above it. Failure is reported only through the message in INTERP_DAT, with IDX left
// unchanged. Points after the first are searched from the interval of the one before.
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
    // The remembered index is reused only when x falls exactly on that node. The range test comes
    // first because the index may stem from a longer table, or be 0 from a point below one.
    if (s >= 1 && s <= n && x1 == A(s)) {
        j = s;
    } else {
        if (x1 < A(1)) {
            j = 0;
        } else if (x1 > A(n)) {
            j = n;
        } else {
            j = plat::interp::bisect_between(a, 1, n, x1);
        }
        INTERP_DAT.saved = j;
    }
    idx[0] = j;
    for (std::size_t k = 1; k < std::min(x.size(), idx.size()); ++k) {
        j = plat::interp::scan_at_or_above(a, n, x[k], j + 1) - 1;
        idx[k] = j;
    }
}

// Gives each point two weights, w1 for node idx and w2 for node idx + 1. Points below the table
// are expected at the front and points above it at the back, as ascending x gives. Their indices
// are moved to the first or last interval so that idx + 1 stays inside the table: with n = 5,
// indices 0, 2, 5 become 1, 2, 4, and only the middle point is interpolated. The table needs at
// least two nodes.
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
        v2 = plat::interp::upper_weight(x[static_cast<std::size_t>(k - 1)], A(i), A(i + 1));
        // Taking the complement makes the weights add up to 1, so a constant table is reproduced
        // also when extrapolating linearly.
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
        // Here the index is n - 1, so holding the end value puts the full weight on the upper
        // node, the reverse of the lower side.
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

namespace detail {

// Must run before prepare, which takes any message still standing as a failure of its own.
void start_call() { INTERP_DAT.message = std::string_view{}; }

void sizes_failure(std::string& err) { plat::assign(err, kSizes); }

void fail_into(std::string& err) { plat::assign(err, plat::trim(INTERP_DAT.message.view())); }

// Sizes the three arrays to the number of points before the search, since locate_intervals fills
// only as many indices as it is given.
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

// Needs the indices left by prepare and corrects them in place. The first extrapolation code
// applies below the table, the second above it; empty codes hold the end value.
bool weigh(std::span<const float> a, std::span<const float> x, Extrap ext, std::string_view method, Axis& ax) {
    return interpolation_weights(ax.idx, x, a, code(method, 'l'), code(ext[0], 'c'), code(ext[1], 'c'), ax.w1, ax.w2);
}

void trace(const Axis& ax, const Axis& ay) {
    fio::write(6, "*", "");
    trace_axis(" IX = ", " WX1= ", " WX2= ", ax);
    fio::write(6, "*", "");
    trace_axis(" IY = ", " WY1= ", " WY2= ", ay);
    fio::write(6, "*", "");
}

}  // namespace detail

}  // namespace motion
