// The environment file reader of a long-term simulation: each call reads the
// next record of the environment file and makes it the present environment.
//
// The layout is fixed by the file's first significant line:
//   - "POSITION": directional wave spectra, each record a "Year" line, a
//     "Wind dir" line, a "fr / dir" line of directions and the frequency rows;
//   - "STORM": forecasts of position, times, current, wind and a spectrum of
//     36 directions by 36 frequencies;
//   - otherwise a time-series table whose records are keyword records (five
//     times, then the answers of the environment dialogue) or numeric records
//     (twelve numbers: five times, wind speed and direction, significant wave
//     height, peak period, wave direction, current speed and direction).
// Directions in the file are in degrees, frequencies in Hz and densities per
// Hz; the reader stores radians, rad/s and densities per rad/s.
//
// The end of the file ends the run with exit code 0: it is the normal end of
// a long-term simulation.  A malformed file (a record that cannot be read, a
// text where a number belongs, a value beyond the range of reals, a record
// cut short by the end of the file, a wind, current or wave value outside
// the range the environment dialogue accepts for it) ends it with
// EXIT_ENVIRONMENT_FILE, and so does a file that holds no record at all.
#pragma once

#include "platform/farray.hpp"

namespace sysdef {

/// Exit code of a run ended by a malformed environment file, or by one
/// without a record.
inline constexpr int EXIT_ENVIRONMENT_FILE = 8;

/// Reads the next record of the environment file (a formatted file) open on
/// LFU and applies it: current, wind, wave
/// parameters or the tabulated wave spectrum, and the long-term store.
/// EXTVALID (word 10 of SYSSTA) is cleared when a numeric, POSITION or STORM
/// record has been applied and handed to the environment dialogue for a
/// keyword record.  Ends the program at the end of the file (exit code 0;
/// EXIT_ENVIRONMENT_FILE when the file held no record), after a read failure
/// and at a refused value (EXIT_ENVIRONMENT_FILE): a numeric record's value
/// outside its question's range, or an answer of a keyword record that the
/// environment dialogue refuses (the record's earlier answers are undone).
void REAENV(int lfu, int& extvalid);

/// The reader's state that lasts from one call to the next.
struct ReaenvState {
    bool first = true;        ///< the layout is not yet decided
    bool position = false;    ///< POSITION layout
    bool storm = false;       ///< STORM layout
    bool eof = false;         ///< a POSITION record met the end of the file
    int ndir = 0;             ///< directions of the spectrum
    int nrec = 0;             ///< records begun (records read in the messages)
    int spectype = 3;         ///< wave spectrum type of the numeric records
    float time[5] = {0, 0, 0, 0, 0};
    float winspd = 0.0f, windir = 0.0f;
    float hs = 0.0f, tp = 0.0f, wavdir = 0.0f;
    float lon = 0.0f, lat = 0.0f;
    float ana[4] = {0, 0, 0, 0};     ///< year, month, day, time of the analysis
    float valid[4] = {0, 0, 0, 0};   ///< year, month, day, time of validity
    float fchours = 0.0f;
    /// The spectrum read: rows 1 (directions) .. 500, columns 0 (frequency) .. 36.
    plat::Array2<float> spec{plat::Bounds{1, 501}, plat::Bounds{0, 36}};
    /// The spectrum handed on: rows 0 .. output frequencies, columns 0 .. directions.
    plat::Array2<float> out{plat::Bounds{0, 1}, plat::Bounds{0, 1}};
};

/// The reader's state (for the presentation of what was read, and tests).
const ReaenvState& reaenv_state();

}  // namespace sysdef
