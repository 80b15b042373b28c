// The common segment table of computed characteristics: the segment questions
// (MODSEG), and adding (CRESEG) or removing (DELSEG) a characteristic's block.
#include "system/modseg.hpp"

#include <algorithm>
#include <string>

#include "dialogue/exitcodes.hpp"
#include "frame/dvkerr.hpp"
#include "platform/fio.hpp"
#include "system/modsys_util.hpp"

namespace sysdef {

namespace fio = plat::fio;
using namespace dialogue;

namespace {

// Flag numbers count from 1, and a number beyond the span reads as 0. A caller may therefore pass
// a shorter flag list, and the items it leaves out are not asked.
int flag(std::span<const int> f, int k) { return k >= 1 && static_cast<std::size_t>(k) <= f.size() ? f[k - 1] : 0; }

// Writes the banner only. Each caller adds its own detail line and sets ISTAT to -1 itself.
void routine_error(int unit, std::string_view name) {
    frame::error_banner(unit, frame::Banner::routine, name, {.before = 2, .indent = 12});
}

}  // namespace

// DELSEG relies on this test before it moves anything. An IC below 1 or beyond either column is
// refused before the columns are read.
bool segment_block_ok(int ic, std::span<const int> iseg1, std::span<const int> nseg, int nsegus) {
    if (ic < 1 || static_cast<std::size_t>(ic) > iseg1.size() || static_cast<std::size_t>(ic) > nseg.size())
        return false;
    const int n = nseg[ic - 1];
    // An empty block passes whatever its start is, since CRESEG stores start 0 together with count
    // 0.
    if (n == 0) return true;
    const int i1 = iseg1[ic - 1];
    // The last entry is start + count - 1: a block of 3 from entry 4 ends at 6, so NSEGUS must be
    // at least 6. A negative count is refused here too.
    return n > 0 && i1 >= 1 && i1 + n - 1 <= nsegus;
}

// Each accepted answer goes into the table at once. When a later question fails, the items
// answered before it keep their new values and the rest stay as they were.
void MODSEG(int isegc, int ich, std::span<const int> iflag, std::span<const int> rflag, std::span<const int> iseg1,
            int ni, int nr, plat::Array2<int>& segint, plat::Array2<float>& segreal, int mxbuoy, int unit, int& istat) {
    istat = 0;
    // With a block starting at entry 4, segment 2 is entry 4 + 2 - 1 = 5. An ICH outside the
    // column gives 0, which the next test refuses. NSEG is not known here, so the caller keeps
    // ISEGC within the block.
    const int s = ich >= 1 && static_cast<std::size_t>(ich) <= iseg1.size() ? iseg1[ich - 1] + isegc - 1 : 0;
    // This must come before the references below are bound. Integer items up to 5 and real items
    // up to 9 are used, hence the lower limits on NI and NR.
    if (isegc < 1 || s < 1 || !segint.in_bounds(std::min(ni, 5), s) || !segreal.in_bounds(std::min(nr, 29), s) ||
        ni < 5 || nr < 9) {
        routine_error(unit, "MODSEG");
        fio::write(unit, "(9X,A,I3,A,I3)", "SEGMENT OUT OF RANGE:  ICH = ", ich, "  ISEGC = ", isegc);
        istat = -1;
        return;
    }
    wr(2, 1, {"- SEGMENT DATA FOR LINE CHARACTERISTICS " + i3(ich) + " AND FOR SEGMENT " + i3(isegc) + " -",
              std::string(65, '-')});

    // These are references into the table, so assigning to one changes the stored entry. The
    // questions work on a copy V to keep a failed or refused answer out of it.
    int& nel = segint(2, s);
    int& ibuoy = segint(3, s);
    int& nea = segint(4, s);
    int& istrain = segint(5, s);
    auto real = [&](int item) -> float& { return segreal(item, s); };

    if (flag(iflag, 1) == 1) {
        int v = within(nel, 1, 1000, 30);
        if ((istat = ask("Number of elements", 1.0f, 1000.0f, v)) < 0) return;
        // Counts and numbers are kept inside their limits also with the
        // range check off (a batch run ends at such an answer).
        if (v >= 1 && v <= 1000)
            nel = v;
        else
            dialogue::refuse_answer("Number of elements");
    }
    if (flag(iflag, 2) == 1) {
        int v = within(ibuoy, 0, mxbuoy, 0);
        if ((istat = ask("Buoy at end 1 (nearest anchor), =0: No buoy, >0: Buoy number", 0.0f,
                         static_cast<float>(mxbuoy), v)) < 0)
            return;
        if (v >= 0 && v <= mxbuoy)
            ibuoy = v;
        else
            dialogue::refuse_answer("Buoy at end 1 (nearest anchor), =0: No buoy, >0: Buoy number");
    }
    if (flag(rflag, 1) == 1) {
        float v = within(real(1), 1.0e-4f, 1.0e5f, 1000.0f);
        if ((istat = ask("Length of segment (m)", 1.0e-4f, 1.0e5f, v)) < 0) return;
        real(1) = v;
    }
    if (flag(rflag, 2) == 1) {
        float v = within(real(2), 1.0e-4f, 1000.0f, 0.077f);
        if ((istat = ask("Diameter of segment (m)", 1.0e-4f, 1000.0f, v)) < 0) return;
        real(2) = v;
    }
    // Shared by the two places that ask the factor. On false ISTAT already holds the failure, so
    // the caller just returns; ISTRAIN becomes 1 only once an answer is stored.
    auto ask_factor = [&]() {
        float v = within(real(4), 1.0e-4f, 1000.0f, 1.0f);
        if ((istat = ask("Factor for elasticity (2.0 for chain ,1.0 for rope)", 1.0e-4f, 1000.0f, v)) < 0) return false;
        real(4) = v;
        istrain = 1;
        return true;
    };
    if (flag(rflag, 3) == 1) {
        // A value of 0 or less is stored as 1, the case with a single modulus. Anything larger
        // means a stress-strain curve, for which neither modulus nor factor is asked.
        nea = std::max(nea, 1);
        if (nea == 1) {
            float v = real(3) / KN;
            if ((istat = ask("Modulus of elasticity (kN/m2)", 0.001f, 1.0e10f, v)) < 0) return;
            real(3) = v * KN;
            if (flag(rflag, 4) == 1 && !ask_factor()) return;
        } else {
            wr(1, 1, {"Stress - strain curve is used for this segment"});
            // The pause is left out when the weight question follows directly.
            if (flag(rflag, 5) != 1 && (istat = pause()) < 0) return;
        }
    } else if (flag(rflag, 4) == 1) {
        // Reached only when the modulus is not selected; the factor is then asked without looking
        // at NEA.
        if (!ask_factor()) return;
    }
    if (flag(rflag, 5) == 1) {
        float v = real(5) / KN;
        // A stored zero counts as not yet given and is replaced by the default. Negative weights
        // are allowed, for a segment that floats.
        if (v == 0.0f) v = 0.1955f;
        v = within(v, -1.0e5f, 1.0e5f, 0.1955f);
        if ((istat = ask("Weight in water (kN/m)", -1.0e5f, 1.0e5f, v)) < 0) return;
        real(5) = v * KN;
    }
    if (flag(rflag, 6) == 1) {
        // Zero lies inside the range but is no valid ratio, so it is replaced before the range is
        // applied.
        float v = real(6) == 0.0f ? 0.81f : within(real(6), -1000.0f, 1.0f, 0.81f);
        for (;;) {
            if ((istat = ask("Ratio of weight in water to weight in air ", -1000.0f, 1.0f, v)) < 0) return;
            // The range of the question lets zero through, so it is caught here and asked again.
            // The stored ratio is untouched until the loop ends.
            if (v != 0.0f) break;
            wr(1, 1, {"Ratio must be non-zero"});
            // A batch run that must stop on a wrong answer could never get
            // another one: it ends here.
            dialogue::refuse_answer("Ratio of weight in water to weight in air");
        }
        real(6) = v;
    }
    if (flag(rflag, 7) == 1) {
        float v = within(real(7), 0.0f, 100.0f, 0.0f);
        if ((istat = ask("Normal drag coefficient (non-dim.)", 0.0f, 100.0f, v)) < 0) return;
        real(7) = v;
    }
    if (flag(rflag, 8) == 1) {
        float v = within(real(8), 0.0f, 100.0f, 0.0f);
        if ((istat = ask("Longitudinal drag coefficient (non-dim.)", 0.0f, 100.0f, v)) < 0) return;
        real(8) = v;
    }
    if (flag(rflag, 9) == 1) {
        float v = within(real(9) / KN, 0.0f, 1.0e8f, 0.0f);
        if ((istat = ask("Breaking load (kN)", 0.0f, 1.0e8f, v)) < 0) return;
        real(9) = v * KN;
    }
    // Callers see only 0 or a negative status; a positive one from the last question is not passed
    // on.
    if (istat > 0) istat = 0;
}

// Only appends: a block that ICNEW already has is not released, so it must be removed with DELSEG
// first or its entries stay counted in NSEGUS. ISTAT is written only on an error, so the caller
// sets it to 0 beforehand.
void CRESEG(int icnew, int& nnew, std::span<int> iseg1, std::span<int> nseg, int ncha, int& nsegus, int mxseg,
            int unit, int& istat) {
    if (icnew == 0) return;
    const int nmax = static_cast<int>(std::min(iseg1.size(), nseg.size()));
    if (icnew < 0 || icnew > ncha || icnew > nmax) {
        istat = -1;
        routine_error(unit, "CRESEG");
        fio::write(unit, "(9X,A,I3)", "INPUT PARAMETER OUT OF RANGE:  ICNEW = ", icnew);
        return;
    }
    // With NSEGUS inside 0..MXSEG the room left cannot be negative, which the cut of NNEW further
    // down depends on.
    if (nsegus < 0 || nsegus > mxseg) {
        istat = -1;
        routine_error(unit, "CRESEG");
        fio::write(unit, "(9X,A,I3)", "INPUT PARAMETER OUT OF RANGE:  NNSEG = ", nsegus);
        return;
    }
    nnew = std::max(nnew, 0);
    if (nnew == 0) {
        iseg1[icnew - 1] = 0;
        nseg[icnew - 1] = 0;
        return;
    }
    // With 198 of 200 entries in use and 3 wanted, NNEW becomes 2, the block starts at 199 and
    // NSEGUS ends at 200. In a full table NNEW becomes 0 and the start is stored as 0.
    if (nsegus + nnew > mxseg) {
        fio::write(unit, "(5X,A,I3/5X,A,I3,A)", "*** WARNING ***, NOT POSSIBLE TO ALOCATE SPACE FOR ", nnew,
                   "NEW SEGMENTS, ONLY ", mxseg - nsegus, " ARE ACCEPTED");
        nnew = mxseg - nsegus;
    }
    // The start is taken from the old NSEGUS, so this has to precede the increase below.
    iseg1[icnew - 1] = nnew > 0 ? nsegus + 1 : 0;
    nseg[icnew - 1] = nnew;
    nsegus += nnew;
}

// All checks come before the first move, so a refused call leaves table and columns as they were.
// As in CRESEG, ISTAT is not cleared on success.
void DELSEG(int icdel, std::span<int> iseg1, std::span<const int> nseg, int ncha, int& nsegus, int ni, int nr,
            plat::Array2<int>& segint, plat::Array2<float>& segreal, int unit, int& istat) {
    if (icdel == 0) return;
    const int nmax = static_cast<int>(std::min(iseg1.size(), nseg.size()));
    if (ncha < 0 || icdel < 0 || icdel > ncha || icdel > nmax) {
        istat = -1;
        routine_error(unit, "DELSEG");
        fio::write(unit, "(9X,A,I3/9X,A,I3)", "INPUT PARAMETERS OUT OF RANGE:  ICDEL = ", icdel, "NLCHAR = ", ncha);
        return;
    }
    const int n = nseg[icdel - 1];
    const int ntab = static_cast<int>(std::min(segint.extent(2), segreal.extent(2)));
    if (n == 0) return;
    if (!segment_block_ok(icdel, iseg1, nseg, std::min(nsegus, ntab))) {
        istat = -1;
        routine_error(unit, "DELSEG");
        fio::write(unit, "(9X,A,I3,A,I3,A,I3)", "SEGMENT BLOCK OUT OF RANGE:  ISEG1 = ", iseg1[icdel - 1],
                   "  NSEG = ", n, "  NSEGUS = ", nsegus);
        return;
    }
    const int d = iseg1[icdel - 1];
    // E is the first entry after the block. For blocks 1-2, 3-4 and 5-7, removing the second gives
    // D = 3, E = 5 and N = 2.
    const int e = d + n;
    const int nic = std::min(ni, static_cast<int>(segint.extent(1)));
    const int nrc = std::min(nr, static_cast<int>(segreal.extent(1)));
    // Every entry above the removed block moves down by its size, reserved
    // blocks included, so no entry in use is left above NSEGUS.
    for (int s = e; s <= nsegus; ++s) {
        // Going upwards is essential: the target lies N below the source, so each entry is read
        // before it is overwritten. In the example 5, 6 and 7 go to 3, 4 and 5.
        for (int k = 1; k <= nic; ++k) segint(k, s - n) = segint(k, s);
        for (int k = 1; k <= nrc; ++k) segreal(k, s - n) = segreal(k, s);
    }
    const int nc = std::min(ncha, nmax);
    // Empty blocks are skipped because their start has no meaning. In the example the third
    // block's start goes from 5 to 3, matching its moved entries.
    for (int j = 1; j <= nc; ++j)
        if (j != icdel && nseg[j - 1] > 0 && iseg1[j - 1] >= e) iseg1[j - 1] -= n;
    // Lowered last, as the move above needs the old count. Entries beyond the new NSEGUS keep
    // their old contents, which a later CRESEG block can take over.
    nsegus -= n;
}

}  // namespace sysdef
