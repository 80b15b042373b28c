// The steps the results-interface-file readers share: units, the global-data
// record, the identification text and the sorted heading and frequency lists.
#include "hydro/zvf_read.hpp"

#include "hydro/rwfmzvf.hpp"
#include "ifile/ifile.hpp"

namespace hydro {

// Steps that the readers call one after another, each working on the toolkit's current input file
// or on lists already sorted. The ones that can fail put their report into the ZvfLines object
// given and return a non-zero value, so the caller only has to stop and pass it on.
void zvf_units(float& fl, float& fm, std::array<std::string, 4>& msg, int linelen) {
    std::array<std::string, 2> untxt;
    int e = 0;
    gwunit(fl, fm, untxt, e, linelen);
    gwumsg(e, untxt, msg, 80);
}

void zvf_globdef_lines(ZvfLines& out, int nw, int flag) {
    out.reading(zvf_type_tail("WGLOBDEF"), {"Reading global hydrodynamic data.",
                                            "Number of values found on record : " + zvf_num(nw),
                                            "Zorva error flag                 : " + zvf_num(flag)});
}

int zvf_globdef(ZvfLines& out, std::vector<float>& buf, int& nw, int& e) {
    int nrec = 0, nref = 0;
    std::array<int, 3> ext{};
    ifile::GNRC73("WGLOBDEF", nrec, ext, nref, e);
    if (nrec < 1) {
        zvf_globdef_lines(out, nrec, 1);
        return 1;
    }
    // Order 0 leaves the stepping order as it is and only puts the group back before its first
    // record, which GREC73 then reads.
    ifile::REWD73("WGLOBDEF", 0, e);
    std::string name = "WGLOBDEF";
    int nwmax = static_cast<int>(buf.size());
    nw = 0;
    ifile::GREC73(name, nw, buf, nwmax, e);
    return 0;
}

int zvf_read_text(ZvfLines& out, std::string& txt, int& ltxt) {
    int e = 0;
    zvf_text(txt, ltxt, e);
    if (e < 0) {
        out.reading(".", {"Reading text record. Zorva error flag: " + zvf_num(e)});
        return e;
    }
    return 0;
}

void zvf_store_lists(const ZvfRefs& refs, plat::Array1<float>& fre, plat::Array1<float>& dir) {
    // refs.p holds 1-based places in hvals: with p = {3, 1, 2}, dir(1) is hvals[2]. The
    // frequencies need no such index.
    for (int k = 1; k <= refs.nh; ++k)
        dir(k) = refs.hvals[static_cast<std::size_t>(refs.p[static_cast<std::size_t>(k - 1)] - 1)];
    for (int i = 1; i <= refs.nf; ++i) fre(i) = refs.fsorted[static_cast<std::size_t>(i - 1)];
}

}  // namespace hydro
