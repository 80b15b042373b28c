// Segment data, current look-up and angle routines of the catenary method.
#include <cmath>
#include <string>

#include "frame/geom.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "platform/fio.hpp"
#include "platform/fmath.hpp"

namespace linestatics::cat {

namespace fio = plat::fio;

void CABDAT(const LineWork& L, int ISEG, SegData& S, int& IERR, int IUNIT) {
    IERR = 0;
    if (ISEG < 1 || ISEG > L.nseg) {
        fio::write(IUNIT, "(/A/A,I6)", " ** Error in routine CABDAT **", " IMPOSSIBLE INPUT PARAMETER , ISEG = ", ISEG);
        IERR = -1;
        return;
    }
    const int icrsmt = L.isegd(4, ISEG);
    if (icrsmt < 1 || icrsmt > L.nseg) {
        fio::write(IUNIT, "(/A/A,I6)", " ** Error in routine CABDAT **", " IMPOSSIBLE INPUT PARAMETER , ICRSMT = ",
                   icrsmt);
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
        fio::write(IUNIT, "(/A/A)", " ** Error in routine CABDAT **", " ONE OR MORE IMPOSSIBLE SYSTEM DATA");
        fio::write(IUNIT, "(A,I8/A,I8/A,G14.6/4(A,G14.6/),A,I8/A,I8/A,I8/A,I8/A,I8/A,I8/A,I8)", " ISEG      = ",
                   S.iseg, " ICRSMT    = ", S.icrsmt, " SLGTH     = ", S.slgth, " SEGDAT(1) = ", S.segdat[0],
                   " SEGDAT(2) = ", S.segdat[1], " SEGDAT(3) = ", S.segdat[2], " SEGDAT(4) = ", S.segdat[3],
                   " IELTYP    = ", S.ieltyp, " IEL1      = ", S.iel1, " IEL2      = ", S.iel2, " NSEL      = ",
                   S.nsel, " IPEAF     = ", S.ipeaf, " IEA       = ", S.iea, " IPELO     = ", S.ipelo);
        IERR = -1;
    }
}

namespace {
// Linear interpolation in a table ascending or descending in z, for a z inside
// the closed span of the table (the ends included).
float interp_span(std::span<const float> z, std::span<const float> v, int n, float x) {
    const bool rising = z[1] > z[0];
    for (int k = 1; k < n; ++k) {
        const float za = z[static_cast<std::size_t>(k - 1)], zb = z[static_cast<std::size_t>(k)];
        const bool inside = rising ? (x >= za && x <= zb) : (x <= za && x >= zb);
        if (!inside) continue;
        const float va = v[static_cast<std::size_t>(k - 1)], vb = v[static_cast<std::size_t>(k)];
        if (zb == za) return vb;
        return va + (vb - va) * (x - za) / (zb - za);
    }
    return 0.0f;
}
}  // namespace

void CURV1V2(std::span<const float> ZTAB, std::span<const float> V1TAB, std::span<const float> V2TAB, int NCUR,
             float Z, float& V1, float& V2, int& IERR, int IUNIT) {
    V1 = 0.0f;
    V2 = 0.0f;
    IERR = 0;
    if (NCUR < 1) return;
    if (NCUR == 1) {
        V1 = V1TAB[0];
        V2 = V2TAB[0];
        return;
    }
    int n = NCUR;
    if (n > MXCURL) {
        fio::write(IUNIT, "(/A/A/A,I8)", " ** Warning from routine CURV1V2 **", " Too many levels of sea current",
                   " NCUR =", NCUR);
        n = MXCURL;
    }
    n = std::min<int>(n, static_cast<int>(std::min({ZTAB.size(), V1TAB.size(), V2TAB.size()})));
    if (n < 2) return;
    const float z1 = ZTAB[0], zn = ZTAB[static_cast<std::size_t>(n - 1)];
    const bool rising = ZTAB[1] > ZTAB[0];
    // The current is zero outside the range of the given levels.
    if (rising ? (Z < z1 || Z > zn) : (Z > z1 || Z < zn)) return;
    float s[MXCURL];
    for (int k = 0; k < n; ++k) s[k] = std::sqrt(V1TAB[static_cast<std::size_t>(k)] * V1TAB[static_cast<std::size_t>(k)] +
                                                V2TAB[static_cast<std::size_t>(k)] * V2TAB[static_cast<std::size_t>(k)]);
    const float sp = interp_span(ZTAB, std::span<const float>(s, static_cast<std::size_t>(n)), n, Z);
    V1 = interp_span(ZTAB, V1TAB, n, Z);
    V2 = interp_span(ZTAB, V2TAB, n, Z);
    // The direction comes from the components, the magnitude from the speeds.
    const float vl = std::sqrt(V1 * V1 + V2 * V2);
    if (vl >= 1.0e-10f) {
        V1 = V1 * sp / vl;
        V2 = V2 * sp / vl;
    }
}

int IQUAD(float A) {
    const float a = frame::ANG2PI(A);
    if (a < 1.5707964f) return 1;
    if (a < plat::fm::pi_f) return 2;
    if (a < 4.712389f) return 3;
    return 4;
}

void ANGESI(float& A, float& B) {
    if (A * B < 0.0f) {
        if (A < 0.0f) A += 6.2831855f;
        else B += 6.2831855f;
    }
}

float RADDEG(float A) { return A * static_cast<float>(plat::fm::rad_to_deg); }

}  // namespace linestatics::cat
