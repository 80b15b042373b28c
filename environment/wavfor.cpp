// WAVFOR: the slow-drift wave-force cross spectra of the present sea state.
#include "environment/wavfor.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "model/curdat.hpp"
#include "environment/wafor.hpp"
#include "environment/wavspc.hpp"
#include "frame/dvkerr.hpp"
#include "frame/geom.hpp"
#include "frame/numutil.hpp"
#include "model/vessel_dat.hpp"
#include "platform/fio.hpp"

namespace environment {

namespace {

constexpr char kName[] = "WAVFOR";

void fail(int number, const std::string& text, int iunit, int& istat) {
    frame::DVKERR(kName, number, text, 1, iunit);
    istat = -1;
}

// One direction column of the sea as a table of its own, for WAFOR.
struct Column {
    plat::Array2<float> tab;
    Column(const WaveTable& sea, int j) : tab(plat::Bounds{0, sea.nf()}, plat::Bounds{0, 1}) {
        tab(0, 0) = 0.0f;
        tab(0, 1) = sea.dir(j);
        for (int i = 1; i <= sea.nf(); ++i) {
            tab(i, 0) = sea.freq(i);
            tab(i, 1) = sea.dens(i, j);
        }
    }
    WaveTable view() const { return WaveTable(tab, static_cast<int>(tab.extent(1)) - 1, 1); }
};

// The frequency step of the sea, DW; false when the frequencies are not
// evenly spaced.
bool even_step(const WaveTable& sea, float& dw) {
    const int nfw = sea.nf();
    dw = (sea.freq(nfw) - sea.freq(1)) / static_cast<float>(nfw - 1);
    for (int i = 2; i <= nfw; ++i)
        if (std::fabs(sea.freq(i) - sea.freq(i - 1) - dw) > 0.001f * std::fabs(dw)) return false;
    return true;
}

// One evaluation: the sea, the drift-coefficient table as far as its grids
// reach, and the coefficients on the sea's grids.
struct SlowDrift {
    const WaveTable& sea;
    const model::VesselDatArea& vd;
    float heading;
    int n;         // components of the spectra
    int nfw, nd;   // the sea's frequencies and directions
    int ncd, nfd;  // the coefficients' directions and frequencies
    int nc;        // the coefficients' components
    float dw;      // the sea's frequency step
    int nbar = 2 * nfw;
    bool damping = vd.wdd_present >= 1 && vd.wddc.allocated() && vd.wddc.extent(1) >= nfd &&
                   vd.wddc.extent(2) >= ncd && vd.wddc.extent(3) >= nc && vd.wddc.extent(4) >= 2;
    float uc = 0.0f, vc = 0.0f;  // current velocity in vessel axes
    std::vector<float> dbar{}, dcol{}, var{};
    std::vector<double> p{};

    // Coefficient of component m, direction column j, mean-frequency point k.
    float& D(int k, int j, int m) {
        return dbar[static_cast<std::size_t>(k - 1) +
                    static_cast<std::size_t>(nbar) * (static_cast<std::size_t>(j - 1) +
                                                      static_cast<std::size_t>(nd) * static_cast<std::size_t>(m - 1))];
    }
    // Coefficient of component m at drift frequency k, for the present column.
    float& C(int k, int m) {
        return dcol[static_cast<std::size_t>(k - 1) + static_cast<std::size_t>(nfd) * static_cast<std::size_t>(m - 1)];
    }

    // The work arrays; false when they cannot be had.
    bool allocate() {
        try {
            dbar.assign(static_cast<std::size_t>(nbar) * static_cast<std::size_t>(nd) * static_cast<std::size_t>(nc),
                        0.0f);
            dcol.assign(static_cast<std::size_t>(nfd) * static_cast<std::size_t>(nc), 0.0f);
            var.assign(static_cast<std::size_t>(nd), 0.0f);
            p.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    // Coefficients of column J at the relative wave direction, with the
    // damping correction, into C.
    void at_direction(int j) {
        const std::span<const float> dirs = vd.cwad_dir.span_at(static_cast<std::size_t>(ncd), 1);
        const float beta = frame::ANG2PI(sea.dir(j) - heading);
        int il = 1;
        float w = 1.0f;
        if (ncd > 1) frame::INTIDX(beta, dirs, il, w);
        const int iu = ncd > 1 ? il + 1 : il;
        auto entry = [&](int k, int l, int m) {
            float c = vd.cwad(k, l, m);
            if (damping) c += vd.wddc(k, l, m, 1) * uc + vd.wddc(k, l, m, 2) * vc;
            return c;
        };
        for (int m = 1; m <= nc; ++m)
            for (int k = 1; k <= nfd; ++k) C(k, m) = entry(k, il, m) * w + entry(k, iu, m) * (1.0f - w);
    }

    // Drift/current interaction of column J in surge and sway, signed by the
    // mean drift force of the column.
    void current_interaction(int j, int iunit, int& istat) {
        std::array<float, 6> fm{};
        const std::array<float, 6> rest{};
        const Column col(sea, j);
        WAFOR(std::span<float>(fm.data(), static_cast<std::size_t>(n)),
              std::span<const float>(rest.data(), static_cast<std::size_t>(n)), heading, model::CURDAT.CURSPD,
              model::CURDAT.CURDRN, col.view(), vd.cwad_dir, vd.cwad_fre, vd.cwad, vd.wddc, vd.wdd_present, vd.curwdf,
              vd.icurwd, iunit, istat);
        const float su = uc * fm[0] >= 0.0f ? 1.0f : -1.0f;
        const float sv = vc * fm[1] >= 0.0f ? 1.0f : -1.0f;
        const float gu = 1.0f + vd.curwdf[0] * std::fabs(uc) * su;
        const float gv = 1.0f + vd.curwdf[1] * std::fabs(vc) * sv;
        for (int k = 1; k <= nfd; ++k) {
            if (nc >= 1) C(k, 1) *= gu;
            if (nc >= 2) C(k, 2) *= gv;
        }
    }

    // C of column J onto the mean-frequency grid, constant beyond the drift
    // frequencies.
    void onto_mean_grid(int j) {
        const std::span<const float> fres = vd.cwad_fre.span_at(static_cast<std::size_t>(nfd), 1);
        for (int k = 1; k <= nbar; ++k) {
            const float wbar = sea.freq(1) + static_cast<float>(k - 1) * dw / 2.0f;
            int ik = 1;
            float wk = 1.0f;
            if (nfd > 1) frame::INTIDX(wbar, fres, ik, wk);
            const int ik2 = nfd > 1 ? ik + 1 : ik;
            for (int m = 1; m <= nc; ++m) D(k, j, m) = C(ik, m) * wk + C(ik2, m) * (1.0f - wk);
        }
    }

    // The direction variances into VAR; returns their total.
    float variances() {
        float m0 = 0.0f;
        for (int j = 1; j <= nd; ++j) {
            float s = 0.0f;
            for (int i = 1; i <= nfw; ++i) s += sea.dens(i, j);
            var[static_cast<std::size_t>(j - 1)] = dw * s;
            m0 += var[static_cast<std::size_t>(j - 1)];
        }
        return m0;
    }

    // The cross spectra of column J at the NFO low frequencies, weighted by
    // R, added to SPECTRA.
    void add_column(int j, float r, int nfo, plat::Array3<float>& spectra) {
        for (int l = 0; l < nfo; ++l) {
            std::fill(p.begin(), p.end(), 0.0);
            const int last = nfw - l;
            for (int i = 1; i <= last; ++i) {
                const float wt = (i == 1 || i == last) ? 0.5f : 1.0f;
                const float ss = wt * sea.dens(i, j) * sea.dens(i + l, j);
                const int k = 2 * i + l - 1;
                for (int m = 1; m <= nc; ++m) {
                    const float sm = ss * D(k, j, m);
                    for (int q = m; q <= nc; ++q) p[static_cast<std::size_t>((m - 1) + (q - 1) * n)] += sm * D(k, j, q);
                }
            }
            for (int m = 1; m <= nc; ++m)
                for (int q = m; q <= nc; ++q) {
                    const float v = 8.0f * dw * static_cast<float>(p[static_cast<std::size_t>((m - 1) + (q - 1) * n)]);
                    spectra(l + 1, m, q) += r * v;
                    if (q != m) spectra(l + 1, q, m) += r * v;
                }
        }
    }
};

}  // namespace

void WAVFOR(float heading, std::span<float> omlf, plat::Array3<float>& spectra, int iunit, int& istat,
            const frame::DialoguePort& user) {
    spectra.fill(0.0f);
    const auto& vd = model::VESSEL_DAT;
    if (vd.cwad_present == 0) {
        fail(3, "There are no wave-drift coefficients", iunit, istat);
        return;
    }
    const WaveTable sea = WAVSPC(user);
    const int nfw = sea.nf();
    const int nd = sea.nd();
    const int nfo = static_cast<int>(std::min<long>(static_cast<long>(omlf.size()), spectra.extent(1)));
    const int n = static_cast<int>(std::min(spectra.extent(2), spectra.extent(3)));
    if (nfo < 1 || n < 1) return;
    if (nfw < 2 * nfo) {
        frame::DVKERR(kName, 4,
                      plat::fio::format("(A,I4,A)", "To little space reserved for slowdrift spectra(", nfo,
                                        "). Truncates."),
                      3, iunit);
        istat = -1;
        return;
    }

    // The wave frequencies must be evenly spaced.
    float dw = 0.0f;
    if (!even_step(sea, dw)) {
        fail(1, "Sea spectrum given for non-equidistant frequencies.", iunit, istat);
        return;
    }
    // The LF grid starts at 0 with the wave-frequency step.
    for (int l = 0; l < nfo; ++l) omlf[static_cast<std::size_t>(l)] = static_cast<float>(l) * dw;

    // The drift-coefficient table as far as its grids reach.
    const int ncd = static_cast<int>(std::min<long>(vd.cwad_dir.size(), vd.cwad.extent(2)));
    const int nfd = static_cast<int>(std::min<long>(vd.cwad_fre.size(), vd.cwad.extent(1)));
    const int nc = static_cast<int>(std::min<long>(n, vd.cwad.extent(3)));
    if (ncd < 1 || nfd < 1 || nc < 1) {
        fail(3, "There are no wave-drift coefficients", iunit, istat);
        return;
    }
    SlowDrift sd{sea, vd, heading, n, nfw, nd, ncd, nfd, nc, dw};
    if (!sd.allocate()) {
        fail(5, plat::fio::format("(A,I4)", "Allocation error. STAT=", 1), iunit, istat);
        return;
    }
    const float bc = model::CURDAT.CURDRN - heading;
    sd.uc = model::CURDAT.CURSPD * std::cos(bc);
    sd.vc = model::CURDAT.CURSPD * std::sin(bc);

    for (int j = 1; j <= nd; ++j) {
        sd.at_direction(j);
        if (vd.icurwd == 1) sd.current_interaction(j, iunit, istat);
        sd.onto_mean_grid(j);
    }

    // A sea without energy has no slow drift (and the column weights m0 / Vj would be 0 / 0).
    const float m0 = sd.variances();
    if (!(m0 > 0.0f)) return;
    for (int j = 1; j <= nd; ++j) {
        const float vj = sd.var[static_cast<std::size_t>(j - 1)];
        if (!(vj > 0.0f) || vj < 1.0e-6f * m0) continue;
        sd.add_column(j, m0 / vj, nfo, spectra);
    }
}

}  // namespace environment
