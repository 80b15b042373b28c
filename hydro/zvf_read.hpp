// The steps the readers of a results interface file (RWFMZVF, RWDCZVF,
// RMASZVF) take alike: the file's units into the message lines, the first
// global-data record, the identification text with its report, and the
// sorted heading and frequency lists.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "hydro/zvf.hpp"
#include "platform/farray.hpp"

namespace hydro {

/// The units of the current result file (gwunit with unit lines cut to
/// LINELEN) reported in MSG (gwumsg); FL and FM as gwunit gives them.
void zvf_units(float& fl, float& fm, std::array<std::string, 4>& msg, int linelen);

/// OUT's lines for the WGLOBDEF record: NW values found, flag FLAG.
void zvf_globdef_lines(ZvfLines& out, int nw, int flag);

/// The first WGLOBDEF record into BUF (at most its size): NW its words, E the
/// read flag.  Returns 1 with OUT's lines when the group has no record (BUF,
/// NW and E then as the count left them), else 0.
[[nodiscard]] int zvf_globdef(ZvfLines& out, std::vector<float>& buf, int& nw, int& e);

/// The identification text (zvf_text) into TXT and LTXT.  Returns 0, or the
/// toolkit's negative flag with OUT's line.
[[nodiscard]] int zvf_read_text(ZvfLines& out, std::string& txt, int& ltxt);

/// DIR(1..nh) the headings of REFS ascending, FRE(1..nf) its frequencies.
void zvf_store_lists(const ZvfRefs& refs, plat::Array1<float>& fre, plat::Array1<float>& dir);

}  // namespace hydro
