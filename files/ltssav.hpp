// The long-term-simulation store: in a long-term simulation every result
// table offers its items for saving (LTS_PICK); the picked values collect in
// memory and are emptied into the response file by LTS_STORE, which at its
// first emptying also writes the identification file that tells what each
// position of a record holds.
//
//     if (files::LTS_FLAG()) {
//         std::vector<float> v = {fx, fy, mz};
//         std::vector<std::string> t = {"Static force surge", "Static force sway", "Static moment yaw"};
//         int st = 0;
//         files::LTS_PICK(v, t, st);                 // st -1: the store is full
//     }
//     files::LTS_STORE(6, 16, 17);                   // RES.DAT and ID_RES.DAT
//
// Response file: one record per n values, " " followed by n fields G13.5
// (n asked at each emptying).  Identification file: per value of the first
// emptying "  " + position (I3) + "  " + item text (64 characters); a
// position above 999 takes four digits and one blank, so every text starts
// in column 8.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>

#include "platform/ftext.hpp"
#include "model/run.hpp"

namespace files {

/// Room of the store.
inline constexpr int LTS_MAXVAL = 2000;

/// The longest response file name: its identification file's name, "ID_"
/// before it, must still be a file name (at most 255 characters).  A longer
/// name is refused with this limit, never cut.
inline constexpr std::size_t LTS_RESNAME = 252;

/// LTSSAV, the long-term-simulation store.
struct LtssavArea {
    bool flag = false;                                   ///< long-term simulation on
    int count = 0;                                       ///< values saved since the last emptying
    std::array<float, LTS_MAXVAL> values{};              ///< saved values, in the order picked
    std::array<plat::Text<64>, LTS_MAXVAL> texts{};      ///< their item texts
    plat::Text<LTS_RESNAME> resname;                     ///< response file name ("RES.DAT" at the first emptying)
    plat::Text<LTS_RESNAME + 3> idname;                  ///< "ID_" before the response file's own name, in its folder
    int nvpr = 5;                                        ///< values per record (default of the question)
    bool opened = false;                                 ///< the first emptying is done: the response file is open
    bool id_written = false;                             ///< the identification file has been written
};
inline LtssavArea LTSSAV;
inline const bool LTSSAV_kept = model::keep_for_run(LTSSAV);

/// True while the long-term simulation is on.
bool LTS_FLAG();

/// Offers the items (VALUES(i), TEXTS(i); as many as the shorter of the two
/// holds) for saving: a menu "PICK ONE ITEM FOR SAVING ; Return = End input"
/// shown again after each pick until Return.  Only as many items are offered
/// as the store has room for.  STATUS 0; -1 when the store is on but full
/// (at entry: no menu; or once a pick has filled it: the menu ends with the
/// line " The store of saved values is full"); a negative dialogue status
/// when the menu failed in batch mode.  With the flag off nothing happens.
void LTS_PICK(std::span<const float> values, std::span<const std::string> texts, int& status);

/// Empties the store into the response file on RESUNIT (asked at the first
/// emptying, default "RES.DAT", kept open afterwards; the name is one item
/// of the answer, as a parameter is (no blank or comma; an apostrophe after
/// it starts a comment), taken whole up to LTS_RESNAME characters, and a
/// longer one is refused with that limit and asked again, as is a name with
/// a control character; a batch run ends at it), in records of the number of values asked,
/// and at the first emptying writes the identification file on IDUNIT
/// (default: "ID_" before the response file's own name, in its folder).  Errors go to MSGUNIT.  Returns 0; -1
/// when the response or identification file could not be opened (its name
/// refused or the open failed: nothing written, the store keeps its values
/// for a later try); a negative dialogue status when a question failed in
/// batch mode.
[[nodiscard]] int LTS_STORE(int msgunit, int resunit, int idunit);

}  // namespace files
