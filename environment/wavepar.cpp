// The sea state of the run: wave-spectrum type and parameters, spreading,
// direction and swell, with the change counter and the spectrum table.
#include "environment/wavepar.hpp"

#include <algorithm>
#include <string>

#include "frame/dvkerr.hpp"
#include "platform/fio.hpp"
#include "model/run.hpp"

namespace environment {

namespace {

// The wave parameters of the run and the count of their changes.
struct WaveparState {
    SeaState sea;   // the wave parameters last set
    int count = 0;  // how many times they have been set
};
WaveparState g_wavepar;
const bool g_wavepar_kept = model::keep_for_run(g_wavepar);

// Stands in as storage for a table without data. A WaveTable keeps only a pointer, so this must
// outlive each view that points at it.
const float g_zero = 0.0f;

// Real items differ when they compare unequal; a NaN on either side differs.
bool differs(float a, float b) { return !(a == b); }

}  // namespace

JonswapForm WaveShape::jonswap() const {
    // The forms convert by position, not by meaning: a stored dir2 of 0.5 is read back as alfa
    // 0.5. ochi_hubble() maps the same five pairs the other way, so switching form and back loses
    // nothing; change both mappings together.
    if (const auto* o = std::get_if<OchiHubbleForm>(&form))
        return {.beta = o->lambda1, .gamma = o->hs2, .siga = o->tp2, .sigb = o->lambda2, .alfa = o->dir2};
    return std::get<JonswapForm>(form);
}

OchiHubbleForm WaveShape::ochi_hubble() const {
    if (const auto* j = std::get_if<JonswapForm>(&form))
        return {.lambda1 = j->beta, .hs2 = j->gamma, .tp2 = j->siga, .lambda2 = j->sigb, .dir2 = j->alfa};
    return std::get<OchiHubbleForm>(form);
}

bool differs(const WaveShape& a, const WaveShape& b) {
    // Both sides are read as JONSWAP, so only the numbers count: equal values held in different
    // forms do not differ, and set_wave_parameters then keeps the form already stored.
    const JonswapForm x = a.jonswap(), y = b.jonswap();
    return differs(a.hs, b.hs) || differs(a.period, b.period) || differs(x.beta, y.beta) ||
           differs(x.gamma, y.gamma) || differs(x.siga, y.siga) || differs(x.sigb, y.sigb) || differs(x.alfa, y.alfa);
}

SeaState get_wave_parameters() { return g_wavepar.sea; }

int set_wave_parameters(const WaveItems& it) {
    bool changed = false;
    auto take_int = [&](const std::optional<int>& v, int& stored) {
        if (v && *v != stored) {
            stored = *v;
            changed = true;
        }
    };
    auto take_real = [&](const std::optional<float>& v, float& stored) {
        // An absent item leaves the stored value alone. A NaN given here is a change on every
        // call, even when NaN is already stored.
        if (v && differs(*v, stored)) {
            stored = *v;
            changed = true;
        }
    };
    take_int(it.type, g_wavepar.sea.type);
    if (it.shape && differs(*it.shape, g_wavepar.sea.shape)) {
        g_wavepar.sea.shape = *it.shape;
        changed = true;
    }
    take_int(it.n, g_wavepar.sea.n);
    take_real(it.dir, g_wavepar.sea.dir);
    take_real(it.hss, g_wavepar.sea.hss);
    take_real(it.tps, g_wavepar.sea.tps);
    take_real(it.sigs, g_wavepar.sea.sigs);
    take_real(it.sdir, g_wavepar.sea.sdir);
    // The count rises by one per call that changes something, however many items changed; the
    // result is then -1, and 0 when nothing did.
    if (!changed) return 0;
    ++g_wavepar.count;
    return -1;
}

int set_sea_state(const SeaState& s) {
    return set_wave_parameters(WaveItems{.type = s.type, .shape = s.shape, .n = s.n, .dir = s.dir, .hss = s.hss,
                                         .tps = s.tps, .sigs = s.sigs, .sdir = s.sdir});
}

int get_wave_change_count() { return g_wavepar.count; }
void get_wave_change_count(int& count) { count = g_wavepar.count; }

WaveRecord wave_record() { return {g_wavepar.sea, g_wavepar.count, SPECTAB}; }

// Puts the recorded count back directly instead of going through set_wave_parameters, which would
// add one to it.
void restore_wave_record(const WaveRecord& r) {
    g_wavepar.sea = r.sea;
    g_wavepar.count = r.count;
    SPECTAB = r.table;
}

WaveTable::WaveTable() : base_(&g_zero), nf_(0), nd_(0), ld_(1) {}

WaveTable::WaveTable(const plat::Array2<float>& tab, int nf, int nd) : base_(tab.data()), ld_(tab.extent(1)) {
    // Row 0 holds the directions and column 0 the frequencies, so each extent offers one less than
    // its size: 61 rows allow 60 frequencies, and a request for 100 is cut to 60. The floor of 0
    // keeps the clamp bounds in order for an empty array.
    const int maxf = static_cast<int>(std::max(tab.extent(1) - 1, 0L));
    const int maxd = static_cast<int>(std::max(tab.extent(2) - 1, 0L));
    nf_ = std::clamp(nf, 0, maxf);
    nd_ = std::clamp(nd, 0, maxd);
    if (tab.size() == 0) {  // an empty table: the one zero
        base_ = &g_zero;
        ld_ = 1;
        nf_ = nd_ = 0;
    }
}

void SET_WAVESPECTRUM(const WaveTable& t) {
    const int nf = t.nf(), nd = t.nd();
    std::string msg;
    if (nf < 2) {
        msg = "Less than 2 frequencies in wave spectrum";
    } else if (nd < 1) {
        msg = "Wave spectrum must be given for at least one wave direction";
    } else if (nf > MXWFRQ) {
        msg = plat::fio::format("(A,I0,A,I0)", "Too many (", nf, ") frequencies in wave spectrum. Max is ", MXWFRQ);
    } else if (nd > MXWDIR) {
        msg = plat::fio::format("(A,I0,A,I0)", "Wave spectrum given for too many (", nd, ") directions. Max is ",
                                MXWDIR);
    }
    // A refused table returns before anything is stored, leaving SPECTAB and the spectrum type as
    // they were.
    if (!msg.empty()) {
        msg = plat::pad(msg, 79);
        frame::ERRLST("SET_WAVESPECTRUM", std::span<const std::string>(&msg, 1), 1);
        return;
    }
    // Indices start at 0 to carry the two axes along with the densities.
    for (int j = 0; j <= nd; ++j)
        for (int i = 0; i <= nf; ++i) SPECTAB.tab(i, j) = t(i, j);
    SPECTAB.NF = nf;
    SPECTAB.ND = nd;
    set_wave_parameters(WaveItems{.type = SPEC_NUM});
}

// An empty array gives -1 here, which the view clamps to 0, so it is refused for too few
// frequencies.
void SET_WAVESPECTRUM(const plat::Array2<float>& t) {
    SET_WAVESPECTRUM(WaveTable(t, static_cast<int>(t.extent(1)) - 1, static_cast<int>(t.extent(2)) - 1));
}


}  // namespace environment
