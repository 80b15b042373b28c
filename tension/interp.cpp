// Linear interpolation in tables of one to three variables and the search
// from the top of a table.
#include "tension/interp.hpp"

#include <algorithm>
#include <cstddef>

#include "files/filadm.hpp"
#include "frame/dvkerr.hpp"
#include "platform/fio.hpp"
#include "platform/interp.hpp"

namespace tension {

namespace fio = plat::fio;

namespace {

// Interpolation is built in layers: POL3 calls POL2 on two neighbouring planes, POL2 calls POL1 on
// two neighbouring columns, and each blends its pair along its own last argument. An error is
// reported where it is found, and the layers above return at once with IERR set and Y unwritten.
// NWFUNC stands apart and searches one table backwards. Indices are 1-based throughout.
float at(std::span<const float> t, int i) { return t[static_cast<std::size_t>(i - 1)]; }

// The error of an empty dimension: its line, then the continue prompt
// (which does not wait in batch mode).
void empty_dimension(int iuin, int iuout, const char* who, const char* what, int n, int& ierr) {
    frame::error_banner(iuout, frame::Banner::in, who, {.indent = 10}, fio::format("(A,I4)", what, n));
    files::GRTC(iuin, iuout, 1);
    ierr = -1;
}

// J for X in XTAB(1..N), N >= 2: one less than the first argument above X,
// at least 1; N - 1 when none is above X.
int interval(float x, std::span<const float> xtab, int n) {
    // For the table 1, 2, 4, 8 the argument 3 gives K = 3 and J = 2. The argument 0.5 gives K = 1,
    // raised to J = 1, and 9 gives J = 3, so J + 1 stays inside the table.
    const int k = plat::interp::scan_above(xtab, n, x, 1, plat::interp::OnNaN::end);
    return k > n ? n - 1 : std::max(k - 1, 1);
}

// Y at X between (XTAB(J), YA) and (XTAB(J+1), YB).
float along(float x, std::span<const float> xtab, int j, float ya, float yb) {
    return plat::interp::value(plat::interp::Form::fraction, x, at(xtab, j), at(xtab, j + 1), ya, yb);
}

// Two equal arguments bound the interval: no line passes through them.
void equal_arguments(int iuin, int iuout, const char* who, float x, int& ierr) {
    frame::error_banner(iuout, frame::Banner::in, who, {.indent = 10},
                        fio::format("(A,1PE12.5)", " EQUAL ARGUMENTS IN TABLE AT", x));
    files::GRTC(iuin, iuout, 1);
    ierr = -1;
}

}  // namespace

void POL1(int IUIN, int IUOUT, float X, std::span<const float> XTAB, int NX, std::span<const float> YTAB, float& Y,
          int& IERR) {
    IERR = 0;
    if (NX < 1) {
        empty_dimension(IUIN, IUOUT, "POL1", " NX1=", NX, IERR);
        return;
    }
    if (NX == 1) {
        Y = at(YTAB, 1);
        return;
    }
    const int j = interval(X, XTAB, NX);
    const float dx = at(XTAB, j + 1) - at(XTAB, j);
    // Just the interval in use is checked; equal arguments elsewhere in the table do not disturb
    // this look-up.
    if (dx == 0.0f) {
        equal_arguments(IUIN, IUOUT, "POL1", at(XTAB, j), IERR);
        return;
    }
    Y = along(X, XTAB, j, at(YTAB, j), at(YTAB, j + 1));
}

void POL2(int IUIN, int IUOUT, float X1, float X2, std::span<const float> XTAB1, int NX1, int NDIM1,
          std::span<const float> XTAB2, int NX2, std::span<const float> TABLE, float& Y, int& IERR) {
    IERR = 0;
    if (NX2 < 1) {
        empty_dimension(IUIN, IUOUT, "POL2", " NX2=", NX2, IERR);
        return;
    }
    // A single entry must bypass the search, which could return 0 for N = 1.
    const int j2 = NX2 == 1 ? 1 : interval(X2, XTAB2, NX2);
    // The stride is the declared dimension NDIM1, not the filled length NX1: with NDIM1 = 8,
    // column 3 starts at offset 16.
    auto col = [&](int j) { return TABLE.subspan(static_cast<std::size_t>((j - 1) * NDIM1)); };
    float ya = 0.0f;
    POL1(IUIN, IUOUT, X1, XTAB1, NX1, col(j2), ya, IERR);
    if (IERR != 0) return;
    if (NX2 == 1) {
        Y = ya;
        return;
    }
    float yb = 0.0f;
    POL1(IUIN, IUOUT, X1, XTAB1, NX1, col(j2 + 1), yb, IERR);
    if (IERR != 0) return;
    const float dx = at(XTAB2, j2 + 1) - at(XTAB2, j2);
    if (dx == 0.0f) {
        equal_arguments(IUIN, IUOUT, "POL2", at(XTAB2, j2), IERR);
        return;
    }
    Y = along(X2, XTAB2, j2, ya, yb);
}

void POL3(int IUIN, int IUOUT, float X1, float X2, float X3, std::span<const float> XTAB1, int NX1, int NDIM1,
          std::span<const float> XTAB2, int NX2, int NDIM2, std::span<const float> XTAB3, int NX3,
          std::span<const float> TABLE, float& Y, int& IERR) {
    IERR = 0;
    if (NX3 < 1) {
        empty_dimension(IUIN, IUOUT, "POL3", " NX3=", NX3, IERR);
        return;
    }
    const int j3 = NX3 == 1 ? 1 : interval(X3, XTAB3, NX3);
    // With NDIM1 = 8 and NDIM2 = 6, plane 2 starts at offset 48.
    auto plane = [&](int j) { return TABLE.subspan(static_cast<std::size_t>((j - 1) * NDIM1 * NDIM2)); };
    float ya = 0.0f;
    POL2(IUIN, IUOUT, X1, X2, XTAB1, NX1, NDIM1, XTAB2, NX2, plane(j3), ya, IERR);
    if (IERR != 0) return;
    if (NX3 == 1) {
        Y = ya;
        return;
    }
    float yb = 0.0f;
    POL2(IUIN, IUOUT, X1, X2, XTAB1, NX1, NDIM1, XTAB2, NX2, plane(j3 + 1), yb, IERR);
    if (IERR != 0) return;
    const float dx = at(XTAB3, j3 + 1) - at(XTAB3, j3);
    if (dx == 0.0f) {
        equal_arguments(IUIN, IUOUT, "POL3", at(XTAB3, j3), IERR);
        return;
    }
    Y = along(X3, XTAB3, j3, ya, yb);
}

int NWFUNC(int NNW, std::span<const float> TAB, float EPS, int IUNIT, int& IERR) {
    IERR = 0;
    if (NNW < 1) {
        frame::error_banner(IUNIT, frame::Banner::routine_wide, "NWFUNC", {.before = 1, .indent = 7, .after = 1});
        fio::write(IUNIT, "(7X,A,I20,7X,A,I20,7X,A,1PE12.5,7X,A,I5)", "NWFUNC = ", 0, "NNW    = ", NNW, "EPS    = ", EPS,
                   "IERR=", IERR);
        IERR = -1;
        return 0;
    }
    // The comparison is strict, so a value equal to EPS is passed over. A result of 1 can mean
    // either that the first value exceeds EPS or that none does.
    for (int i = NNW; i >= 1; --i)
        if (at(TAB, i) > EPS) return i;
    return 1;
}

}  // namespace tension
