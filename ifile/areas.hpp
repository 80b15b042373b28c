// The interface-file toolkit's shared tables: the unit table of work-array
// slots (UTAB73), the result-file table (RFTB73), the data group table with
// its descriptors and in-core pool (DGRP73), and the constant table of
// predefined record names (RTAB73).
#pragma once

#include <array>
#include <string>

namespace ifile {

/// One slot of the unit table: the CD-array of the same number.
struct UtabSlot {
    int status = -2;               ///< -2 not opened, 0 free, 1 taken, 2 internal
    std::string owner = "      ";  ///< 6 characters
    std::string descr = std::string(50, ' ');
};

/// The unit table and the further start data of the toolkit.
struct Utab73Area {
    std::array<UtabSlot, 100> slot{};  ///< slots 1..99 (index 0 unused)
    int NMD = 0;                       ///< MD-files given to the start
    std::array<int, 100> mdunit{};     ///< their units (1..NMD)
    int lastfound = 0;                 ///< where UFND73's next search begins
    bool started = false;
};
inline Utab73Area UTAB73;

/// One entry of the result-file table.
struct ResultFile {
    std::string kind = std::string(11, ' ');  ///< "FORMATTED", "UNFORMATTED", "PERKAM" or blank
    int unit = 0;       ///< numbered file unit or MD-file number; 0 when free
    int recsize = 0;    ///< record size of ZVU records (0 none)
    bool recsize_told = false;  ///< output ZVU: an IRECSIZE record is in the file
    int selmark = -1;   ///< IREF of the last selection, -1 none
    int dirpos = 0;     ///< position of the selected set's directory
    std::string name = std::string(8, ' ');  ///< last name written / pending header name
    std::array<float, 5> pend{};             ///< pending header values 1..4
    int width = 0;      ///< line width code: up to 16 the 16-column layout, 24 the 24-column one
    bool empty() const;
    bool is(std::string_view k) const;
};

/// The result-file table.
struct Rftb73Area {
    int in = 0;      ///< current input entry (0 none)
    int out = 0;     ///< current output entry (0 none)
    int iprint = 0;  ///< the toolkit print switch
    bool filled = false;
    std::array<ResultFile, 11> e{};  ///< entries 1..10
};
inline Rftb73Area RFTB73;

/// The 18 descriptor words of a data group, in their order.
struct Desc {
    int IATAB = 0, IPTAB = 0, NWTAB = 0, NWALL = 0, IDSEQ = 0, IFTAB = 0, NRTAB = 0, IPSEQ = 0, ISEQOR = 0,
        IPHED = 0, IPDIR = 0, IDSEL = 0, NWTAB2 = 0, NWTAB3 = 0, NWALL2 = 0, NWALL3 = 0, IDSEQ2 = 0, IDSEQ3 = 0;
};

inline constexpr int kMaxGroups = 200;

/// The data group table: entry g (1..200) has descriptor index 18(g-1)+1.
struct Dgrp73Area {
    int NGROUP = 0;
    std::array<std::string, kMaxGroups + 1> DGNAME{};  ///< 8 characters each; blank is free
    std::array<Desc, kMaxGroups + 1> d{};
    int hint_in = 0;    ///< entry found last by DGIN73
    int hint_out = 0;   ///< entry found last by DGOU73
    int ISEQOR = 1;     ///< the default stepping order
    bool setup = false; ///< set up by the first MD-file definition
    int defarr = 0;     ///< the default work array
    int npool = 0;      ///< work arrays of the in-core pool
    std::array<int, 6> pool{};   ///< work-array number, negative while a table uses it
    std::array<int, 6> powner{}; ///< entry number of the owning data group
};
inline Dgrp73Area DGRP73;

/// Entry number of descriptor index IND, and back.
constexpr int entry_of(int ind) { return (ind - 1) / 18 + 1; }
constexpr int ind_of(int g) { return 18 * (g - 1) + 1; }

/// One row of the predefined record names.
struct RtabRow {
    const char* name;
    int code;
};
inline constexpr int kRtabRows = 200;
/// The constant table of predefined record names (ifile/layout.cpp).
extern const std::array<RtabRow, kRtabRows> RTAB73;

}  // namespace ifile
