// Equation numbering, band width and the assembly of element matrices, element
// load vectors and nodal loads into the banded system (upper band by rows:
// BANDK(i, jc) holds K(i, i+jc-1), leading dimension ld).
#include <algorithm>
#include <array>

#include "linestatics/cablefe/cablefe.hpp"

namespace linestatics::fe {

namespace {
// Turns nodal freedom states into equation numbers, then uses those numbers to scatter element and
// nodal quantities into the global system. EQNUMB has to run first, because the band width and the
// assembly routines read its IEQDOF, where only positive entries are equations. ELDOFS or ELDOFP
// gathers an element's entries into LM, which ELBAND, ADDEK and ADDER consume. Assembly adds to
// what BANDK and R already hold, and all numbering is 1-based, shifted only on array access.
inline std::size_t u(int i) { return static_cast<std::size_t>(i - 1); }
}  // namespace

// Free freedoms (0) are numbered consecutively, fixed ones (1) get 0, and negative codes are
// copied through: {1, 0, 0, -2} gives {0, 1, 2, -2} with NEQ = 2.
void EQNUMB(std::span<const int> IDOFST, int n, std::span<int> IEQDOF, int& NEQ, int& NNEG, int& NFIX) {
    NEQ = 0;
    NNEG = 0;
    NFIX = 0;
    int m = 0;
    for (int i = 1; i <= n; ++i) {
        const int s = IDOFST[u(i)];
        if (s == 0) {
            IEQDOF[u(i)] = ++m;
        } else if (s == 1) {
            IEQDOF[u(i)] = 0;
            ++NFIX;
        } else if (s < 0) {
            IEQDOF[u(i)] = s;
            ++NNEG;
        }
    }
    NEQ = m;
}

int ELBAND(std::span<const int> LM, int n) {
    if (n < 1) return 0;
    int ib = 0;
    bool any = false;
    for (int i = 1; i <= n; ++i) {
        if (LM[u(i)] <= 0) continue;
        for (int j = 1; j <= n; ++j) {
            // Column j needs no test for a constrained freedom: its b is at most 0, while j = i
            // already gives 1. LM {0, 4, 9} yields 9 - 4 + 1 = 6.
            const int b = LM[u(j)] - LM[u(i)] + 1;
            if (!any || b > ib) ib = b;
            any = true;
        }
    }
    return any && ib > 0 ? ib : 0;
}

void ELDOFS(std::span<const int> IEQDOF, std::span<const int> NODES, int nne, int nde, std::span<int> LM) {
    const int ndpn = nde / nne;
    for (int k = 1; k <= nne; ++k)
        for (int l = 1; l <= ndpn; ++l) LM[u((k - 1) * ndpn + l)] = IEQDOF[u((NODES[u(k)] - 1) * ndpn + l)];
}

// Unlike ELDOFS, takes each node's first freedom from IPNT, so nodes need not be spaced evenly in
// IEQDOF.
void ELDOFP(std::span<const int> IEQDOF, std::span<const int> IPNT, std::span<const int> NODES, int nne, int nde,
            std::span<int> LM) {
    const int ndpn = nde / nne;
    for (int k = 1; k <= nne; ++k)
        for (int l = 1; l <= ndpn; ++l) LM[u((k - 1) * ndpn + l)] = IEQDOF[u(IPNT[u(NODES[u(k)])] + l - 1)];
}

void BANDWD(std::span<const int> NOD, int nel, std::span<const int> IEQDOF, int nne, int nde, int& NBW) {
    NBW = 0;
    // Scratch for one element, which limits nde to 30.
    std::array<int, 30> lm{};
    for (int e = 1; e <= nel; ++e) {
        ELDOFS(IEQDOF, NOD.subspan(u((e - 1) * nne + 1), static_cast<std::size_t>(nne)), nne, nde, lm);
        NBW = std::max(NBW, ELBAND(lm, nde));
    }
}

void ADDEK(std::span<const int> LM, int n, int ld, std::span<const double> EK, std::span<double> BANDK) {
    for (int i = 1; i <= n; ++i) {
        const int li = LM[u(i)];
        if (li <= 0) continue;
        for (int j = 1; j <= n; ++j) {
            const int jc = LM[u(j)] - li + 1;
            // Skips both the lower triangle and constrained columns, as either gives jc <= 0.
            // Equations 2 and 4 with ld = 10 give jc = 3, the 22nd entry of BANDK.
            if (jc > 0) BANDK[u(li + (jc - 1) * ld)] += EK[u(i + (j - 1) * n)];
        }
    }
}

void ADDER(std::span<const int> LM, int n, std::span<const double> RE, std::span<double> R) {
    for (int i = 1; i <= n; ++i)
        if (LM[u(i)] > 0) R[u(LM[u(i)])] += RE[u(i)];
}

void ADDEKR(std::span<const int> LM, int n, int ld, std::span<const double> EK, std::span<double> BANDK,
            std::span<const double> RE, std::span<double> R) {
    ADDEK(LM, n, ld, EK, BANDK);
    ADDER(LM, n, RE, R);
}

void ADDNLD(std::span<const int> IEQDOF, std::span<const int> IDOF, std::span<const double> F, int n,
            std::span<double> R) {
    for (int i = 1; i <= n; ++i) {
        const int e = IEQDOF[u(IDOF[u(i)])];
        // Loads on constrained freedoms are dropped; repeated entries for one freedom add up.
        if (e > 0) R[u(e)] += F[u(i)];
    }
}

void ASMEK(std::span<const int> IEQDOF, std::span<const int> NODES, int nne, int nde, int ld,
           std::span<const double> EK, std::span<double> BANDK) {
    std::array<int, 30> lm{};
    ELDOFS(IEQDOF, NODES, nne, nde, lm);
    ADDEK(lm, nde, ld, EK, BANDK);
}

void ASMER(std::span<const int> IEQDOF, std::span<const int> NODES, int nne, int nde, std::span<const double> RE,
           std::span<double> R) {
    const int ndpn = nde / nne;
    for (int k = 1; k <= nne; ++k)
        for (int l = 1; l <= ndpn; ++l) {
            const int e = IEQDOF[u((NODES[u(k)] - 1) * ndpn + l)];
            if (e > 0) R[u(e)] += RE[u((k - 1) * ndpn + l)];
        }
}

}  // namespace linestatics::fe
