// Segment-wise computation of one shot: the state at the start node is carried
// through the line segment by segment in the shooting direction.
#include "frame/geom.hpp"
#include "frame/dvkerr.hpp"
#include "linestatics/catenary/catenary.hpp"
#include "platform/fio.hpp"

namespace linestatics::cat {

namespace fio = plat::fio;

// Shoots once along the line: the angle at the start node is advanced segment by segment, each
// solver working on the NodeView from that segment's first node. On failure it returns at once
// with IERR nonzero, and C.strlen keeps its previous value.
void LINCON_D(const LineWork& L, SegCtl& C, int IZPRT, NodeView N, int& IELF, int& ISEGF, int IUNIT, int& IERR) {
    IERR = 0;
    IELF = 0;
    ISEGF = 0;
    // Also used when CABDAT fails, so IERR becomes -1 whatever status CABDAT gave, and ISEGF stays
    // 0.
    auto bad_input = [&]() {
        frame::error_banner(IUNIT, frame::Banner::routine_mixed, "LINCON_D", {.before = 1, .indent = 1});
        fio::write(IUNIT, "(A,I6)", " IMPOSSIBLE INPUT PARAMETER : NMLSEG =", L.nmlseg);
        IERR = -1;
    };
    if (L.nmlseg < 1) {
        bad_input();
        return;
    }
    const int idir = C.idir;
    // Backward shooting starts at the far end node: with nnel = 50 that is node 51.
    const int start = idir == 1 ? 1 : L.nnel + 1;
    float ang = frame::ANGPI(N.A(start));
    N.A(start) = ang;
    float sum = 0.0f;
    for (int j = 1; j <= L.nmlseg; ++j) {
        // Backward shooting visits the segments in reverse: with nmlseg = 3, j = 1 picks isegl(3)
        // and j = 3 picks isegl(1).
        const int iseg = idir == 1 ? L.isegl(j) : L.isegl(L.nmlseg + 1 - j);
        SegData S;
        int ierr = 0;
        CABDAT(L, iseg, S, ierr, IUNIT);
        if (ierr != 0) {
            bad_input();
            return;
        }
        // ipeaf is 1-based. With ipeaf = 5 and iea = 3 the span covers indices 4 to 9; iea below 2
        // gives a single value.
        const std::span<const float> easeg(L.eatab.data() + (S.ipeaf - 1),
                                           static_cast<std::size_t>(S.iea < 2 ? 1 : 2 * S.iea));
        auto segment_failed = [&](int status, bool rigid) {
            ISEGF = iseg;
            // Statuses of -10 and below are printed only when IZPRT is 1: -5 always prints, -12
            // may be silent. IERR and ISEGF are set either way.
            if (status > -10 || IZPRT == 1) {
                if (rigid) {
                    frame::error_banner(IUNIT, frame::Banner::routine_mixed, "LINCON_D", {.before = 1, .indent = 1});
                    fio::write(IUNIT, "(2A,I6)", " ERROR IN EQULIBRIUM CALCULATIONS", " FOR RIGID SEGMENT NO : ", iseg);
                } else {
                    frame::error_banner(IUNIT, frame::Banner::routine_mixed, "LINCON_D", {.before = 1, .indent = 1});
                    fio::write(IUNIT, "(A,I6)", " ERROR IN CATENARY CALCULATIONS FOR SEGMENT NO : ", iseg);
                }
            }
            IERR = status;
        };
        // The buoy sits at node iel1, which forward shooting meets before the segment, so ang must
        // be adjusted before any solver uses it.
        if (S.ibuoy > 0 && idir == 1) {
            float t = N.T(S.iel1);
            ADBUOY(L, S.ibuoy, N.Z(S.iel1), t, ang, IUNIT, ierr);
            if (ierr != 0) {
                segment_failed(ierr, false);
                return;
            }
            N.T(S.iel1) = t;
        }
        const NodeView sv = N.at(S.iel1);
        float aout = ang, sseg = 0.0f;
        if (S.ieltyp == 1) {
            float alfco = ang, dalfa = 0.0f;
            int nit = 0;
            RIGEL2(S, sv, ang, S.slgth, C.alim, C.maxint, L, S.nsel, idir, alfco, aout, nit, dalfa, IZPRT, IUNIT,
                   ierr);
            // Only negative statuses stop the run here; the other solvers stop on any nonzero one.
            if (ierr < 0) {
                IELF = S.nsel;
                segment_failed(ierr, true);
                return;
            }
            for (int k = S.iel1; k <= S.iel2; ++k) N.A(k) = alfco;
            N.A(S.iel2 + 1) = ang;
            sseg = S.slgth;
        } else if (L.ncur < 1 && S.iea < 2) {
            // Taken only with ncur below 1 and iea below 2; every other non-rigid segment goes to
            // CURSEG.
            GRVSEG(S, easeg, ang, idir, C.zwl, sv, aout, sseg, IUNIT, ierr);
            if (ierr != 0) {
                segment_failed(ierr, false);
                return;
            }
        } else {
            int ielf = 0;
            CURSEG(S, easeg, L, ang, C.step(idir, C.irefin), 1, sv, aout, sseg, ielf, IZPRT, IUNIT, ierr);
            if (ierr != 0) {
                IELF = ielf;
                segment_failed(ierr, false);
                return;
            }
        }
        // Going backward, iel1 is reached last, so the buoy changes the outgoing angle instead.
        if (S.ibuoy > 0 && idir == -1) {
            float t = N.T(S.iel1);
            ADBUOY(L, S.ibuoy, N.Z(S.iel1), t, aout, IUNIT, ierr);
            if (ierr != 0) {
                segment_failed(ierr, false);
                return;
            }
            N.T(S.iel1) = t;
        }
        sum += sseg;
        ang = aout;
    }
    C.strlen = sum;
}

}  // namespace linestatics::cat
