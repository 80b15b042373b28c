// Fuzz harness of the opening of results interface files for the
// hydrodynamic readers: the bytes are a formatted (ZVF) file opened by
// wzvfin, and every routine the readers share is run on it: the units of
// its WGLOBDEF record (gwunit, gwumsg), the heading and frequency lists of
// WDRESREF (gwrlst) and the references of each (gw1ref), the body
// (zvf_body), the sorted lists and each heading's cases (zvf_references,
// zvf_heading) and the identification text (zvf_text).  A refusal is an
// expected outcome.
#include <array>
#include <string>
#include <vector>

#include "harness.hpp"
#include "hydro/rwfmzvf.hpp"
#include "hydro/zvf.hpp"
#include "zvf_input.hpp"

namespace {

// The list limits: the readers' callers pass their table sizes.
constexpr int NMAX = 50;

void shared_routines() {
    float fl = 1.0f, fm = 1.0f;
    std::array<std::string, 2> untxt;
    std::array<std::string, 4> msg;
    int ierr = 0;
    hydro::gwunit(fl, fm, untxt, ierr, 60);
    hydro::gwumsg(ierr, untxt, msg, 80);

    for (const char* kind : {"HEAD", "FREQ"}) {
        int n = 0;
        std::vector<int> refs;
        std::vector<float> values;
        hydro::gwrlst(kind, NMAX, n, refs, values, ierr);
        if (ierr < 0) continue;
        for (int k = 0; k < std::min(n, NMAX); ++k) {
            int m = 0, e = 0;
            std::vector<int> cases;
            std::vector<float> other;
            hydro::gw1ref(kind, refs[static_cast<std::size_t>(k)], NMAX, m, cases, other, e);
        }
    }

    hydro::ZvfLines out{"FUZZZVF", msg};
    for (const int body : {1, 7}) {
        hydro::ZvfBody b;
        (void)hydro::zvf_body(body, fl, out, b);
    }
    hydro::ZvfRefs refs;
    int nfre = 0, ndir = 0;
    if (hydro::zvf_references(NMAX, NMAX, out, nfre, ndir, refs) == 0) {
        std::vector<int> rcases;
        for (int k = 1; k <= refs.nh; ++k) (void)hydro::zvf_heading(refs, k, NMAX, out, rcases);
    }
    std::string txt;
    int ltxt = 0;
    hydro::zvf_text(txt, ltxt, ierr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Scratch scratch;
    try {
        if (fuzz::open_zvf(data, size) == 0) shared_routines();
    } catch (const fuzz::ExpectedExit&) {
    }
    fuzz::close_zvf();
    return 0;
}
