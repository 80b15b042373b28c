// Segment data, current look-up and angle routines of the catenary method.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "frame/geom.hpp"
#include "frame/dvkerr.hpp"
#include "frame/numutil.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"

namespace linestatics::cat {

namespace fio = plat::fio;

void CABDAT(const LineWork& L, int ISEG, SegData& S, int& IERR, int IUNIT) {
    IERR = 0;
    if (ISEG < 1 || ISEG > L.nseg) {
        frame::error_banner(IUNIT, frame::Banner::routine_mixed, "CABDAT", {.before = 1, .indent = 1});
        fio::write(IUNIT, "(A,I6)", " IMPOSSIBLE INPUT PARAMETER , ISEG = ", ISEG);
        IERR = -1;
        return;
    }
    const int icrsmt = L.isegd(4, ISEG);
    if (icrsmt < 1 || icrsmt > L.nseg) {
        frame::error_banner(IUNIT, frame::Banner::routine_mixed, "CABDAT", {.before = 1, .indent = 1});
        fio::write(IUNIT, "(A,I6)", " IMPOSSIBLE INPUT PARAMETER , ICRSMT = ", icrsmt);
        IERR = -1;
        return;
    }
    S.iseg = ISEG;
    S.icrsmt = icrsmt;
    S.slgth = L.slen(ISEG);
    for (int k = 1; k <= 4; ++k) S.segdat[static_cast<std::size_t>(k - 1)] = L.segpr(k, icrsmt);
    S.ieltyp = L.isegd(1, ISEG);
    S.iel1 = L.isegd(2, ISEG);
    S.iel2 = L.isegd(3, ISEG);
    S.nsel = S.iel2 - S.iel1 + 1;
    S.ipeaf = L.ieapt(1, ISEG);
    S.iea = L.ieapt(2, ISEG);
    S.ipelo = S.iea < 2 ? S.ipeaf : S.ipeaf + S.iea;
    S.ibuoy = L.isegd(5, ISEG);
    const bool ok = S.slgth > 0.0f && S.iel1 >= 1 && S.iel2 >= 1 && S.ipeaf >= 1 && S.iea >= 1 && S.nsel >= 1 &&
                    S.ipeaf + (S.iea < 2 ? 1 : 2 * S.iea) - 1 <= L.neatab;
    if (!ok) {
        frame::error_banner(IUNIT, frame::Banner::routine_mixed, "CABDAT", {.before = 1, .indent = 1});
        fio::write(IUNIT, "(A)", " ONE OR MORE IMPOSSIBLE SYSTEM DATA");
        fio::write(IUNIT, "(A,I8/A,I8/A,G14.6/4(A,G14.6/),A,I8/A,I8/A,I8/A,I8/A,I8/A,I8/A,I8)", " ISEG      = ",
                   S.iseg, " ICRSMT    = ", S.icrsmt, " SLGTH     = ", S.slgth, " SEGDAT(1) = ", S.segdat[0],
                   " SEGDAT(2) = ", S.segdat[1], " SEGDAT(3) = ", S.segdat[2], " SEGDAT(4) = ", S.segdat[3],
                   " IELTYP    = ", S.ieltyp, " IEL1      = ", S.iel1, " IEL2      = ", S.iel2, " NSEL      = ",
                   S.nsel, " IPEAF     = ", S.ipeaf, " IEA       = ", S.iea, " IPELO     = ", S.ipelo);
        IERR = -1;
    }
}

namespace {

// The speed of the current at level K (0-based) of a table.
float level_speed(std::span<const float> V1TAB, std::span<const float> V2TAB, std::size_t k) {
    return std::sqrt(V1TAB[k] * V1TAB[k] + V2TAB[k] * V2TAB[k]);
}

// The current's speed SP and components V1, V2 at Z, interpolated as LINEEX
// does (the end values outside the N levels), with the levels' interval
// found once for all three and only its two speeds taken.  False where the
// interval's levels lie at one height: LINEEX then says why it has no
// value.
bool interval_lookup(std::span<const float> ZTAB, std::span<const float> V1TAB, std::span<const float> V2TAB, int n,
                     float Z, float& sp, float& V1, float& V2) {
    const int i = frame::BINSRC(ZTAB, n, Z);
    if (i == 0 || i == n) {
        const auto k = static_cast<std::size_t>(i == 0 ? 0 : n - 1);
        sp = level_speed(V1TAB, V2TAB, k);
        V1 = V1TAB[k];
        V2 = V2TAB[k];
        return true;
    }
    const auto k = static_cast<std::size_t>(i - 1);
    const float z1 = ZTAB[k], z2 = ZTAB[k + 1];
    if (!(z2 - z1 != 0.0f)) return false;
    const auto along = [&](float y1, float y2) {
        float a = 0.0f, b = 0.0f;
        int e = 0;
        frame::LINCOF(z1, y1, z2, y2, -1, a, b, e);
        return a * Z + b;
    };
    sp = along(level_speed(V1TAB, V2TAB, k), level_speed(V1TAB, V2TAB, k + 1));
    V1 = along(V1TAB[k], V1TAB[k + 1]);
    V2 = along(V2TAB[k], V2TAB[k + 1]);
    return true;
}

// The direction comes from the components, the magnitude from the speeds.
void scale_to_speed(float sp, float& V1, float& V2) {
    const float vl = std::sqrt(V1 * V1 + V2 * V2);
    if (vl >= 1.0e-10f) {
        V1 = V1 * sp / vl;
        V2 = V2 * sp / vl;
    }
}

}  // namespace

void CURV1V2(std::span<const float> ZTAB, std::span<const float> V1TAB, std::span<const float> V2TAB, int NCUR,
             float Z, float& V1, float& V2, int& IERR, int IUNIT) {
    V1 = 0.0f;
    V2 = 0.0f;
    IERR = 0;
    int n = std::min<int>(NCUR, static_cast<int>(std::min({ZTAB.size(), V1TAB.size(), V2TAB.size()})));
    if (n < 1) return;
    // The current is zero outside the span of the levels (a table of one
    // level spans that level only).
    const float z1 = ZTAB[0], zn = ZTAB[static_cast<std::size_t>(n - 1)];
    const bool rising = n > 1 && ZTAB[1] > ZTAB[0];
    if (rising ? (Z < z1 || Z > zn) : (Z > z1 || Z < zn)) return;
    if (n > MXCURL) {
        fio::write(IUNIT, "(/A/A/A,I8)", " ** Warning from routine CURV1V2 **", " Too many levels of sea current",
                   " NCUR =", NCUR);
        n = MXCURL;
    }
    // Inside the span the end values are the levels' own: the table ends
    // belong to the table.
    float sp = 0.0f;
    if (interval_lookup(ZTAB, V1TAB, V2TAB, n, Z, sp, V1, V2)) {
        scale_to_speed(sp, V1, V2);
        return;
    }
    std::array<float, MXCURL> s{};
    for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) s[k] = level_speed(V1TAB, V2TAB, k);
    int e1 = 0, e2 = 0, e3 = 0;
    frame::LINEEX(ZTAB, s, n, Z, 0.0f, 0.0f, 2, 2, IUNIT, sp, e1);
    frame::LINEEX(ZTAB, V1TAB, n, Z, 0.0f, 0.0f, 2, 2, IUNIT, V1, e2);
    frame::LINEEX(ZTAB, V2TAB, n, Z, 0.0f, 0.0f, 2, 2, IUNIT, V2, e3);
    if (const int e = e1 != 0 ? e1 : e2 != 0 ? e2 : e3; e != 0) {
        V1 = 0.0f;
        V2 = 0.0f;
        frame::error_banner(IUNIT, frame::Banner::routine_mixed, "CURV1V2", {.before = 1, .indent = 1});
        IERR = e;
        return;
    }
    scale_to_speed(sp, V1, V2);
}

bool current_lookup_cannot_fail(std::span<const float> ZTAB, int NCUR) {
    // The look-up interpolates between two levels in turn (LINEEX), which
    // fails only where they are the same; outside the levels it takes none.
    const int n = std::min<int>(NCUR, static_cast<int>(ZTAB.size()));
    for (int k = 1; k < n; ++k)
        if (ZTAB[static_cast<std::size_t>(k)] == ZTAB[static_cast<std::size_t>(k - 1)]) return false;
    return true;
}

int IQUAD(float A) {
    const float a = frame::ANG2PI(A);
    if (a < plat::fm::half_pi_f) return 1;
    if (a < plat::fm::pi_f) return 2;
    if (a < 4.712389f) return 3;
    return 4;
}

void ANGESI(float& A, float& B) {
    if (A * B < 0.0f) {
        if (A < 0.0f) A += plat::fm::two_pi_f;
        else B += plat::fm::two_pi_f;
    }
}

float RADDEG(float A) { return A * static_cast<float>(plat::fm::rad_to_deg); }

}  // namespace linestatics::cat
