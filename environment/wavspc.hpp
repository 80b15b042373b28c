// The discretised directional wave spectrum of the present sea state.
//
//     dialogue::UserPort user;                          // the caller's dialogue
//     environment::WaveTable t = environment::WAVSPC(user);
//     if (t.rows() >= 2) for (int i = 1; i <= t.nf(); ++i) use(t.freq(i), t.dens(i, 1));
#pragma once

#include "environment/wavepar.hpp"
#include "frame/dialogue_port.hpp"

namespace environment {

/// The spectrum of the present sea state as a view of SPECTAB: rows 1..NF
/// frequencies, columns 1..ND directions (row and column 0 the headers).
/// Before any sea state has been defined: the 1 x 1 table holding 0.  The
/// table is rebuilt (SPEC) only when the sea state's change count has moved
/// since the last rebuild.  A rebuild reads the file print level through
/// USER (frame::port_words::file_print_level): above 3 SPEC writes the
/// spectrum's parameters, at 5 or more the spectrum is written, both on the
/// report unit.  The view stays valid until the next rebuild.
WaveTable WAVSPC(const frame::DialoguePort& user);

/// The status of the last rebuild: negative when the sea state could not be
/// turned into a spectrum (SPEC's message was written; the table then holds
/// what was formed before the refusal), else 0.
[[nodiscard]] int wave_spectrum_status();

}  // namespace environment
