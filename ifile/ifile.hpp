// The interface-file toolkit ZVFTOOL: results interface files of three kinds,
// ZVF (formatted sequential), ZVU (unformatted sequential, 4-byte record
// markers) and ZVN (direct access on an MD-file of the library in dafiles/).
//
// Every operation works on the current input result file (reading) and the
// current output result file (writing) of the result-file table RFTB73
// (ifile/areas.hpp); DRES73 and OPEN73 choose them, CLOS73 closes them.  A
// ZVN file holds named data groups: each has a header and a pointer table that
// maps 0 to 3 reference values to the address of a record.  A record is an
// array of 32-bit reals RVAL(1..NW) whose first word holds NW; integers
// travel as reals and are taken back by rounding, halves away from zero.
//
// Statuses: the last integer argument; 0 done, positive 7301.. information
// (7301 end of the file's data, 7303 end of a data group, 7304 record cut to
// the caller's array, 7309 no pointer table, ...), negative -7301.. errors,
// each followed by " *** ERROR RETURN FROM <routine>, ERROR FLAG =" on the
// library print unit dafiles::PCOM00.IW.  No routine ends the run.
//
// Typical use (a sequential file read through a scratch ZVN copy):
//
//     int nslot = 10, ierr = 0;  std::array<int, 2> cdu{30, 31};  std::array<int, 1> mdu{32};
//     ifile::ZVFTOL(6, -1, nslot, cdu, 1, mdu, ierr);
//     plat::fio::open({.unit = 21, .file = "SHIP.ZVF", .status = "OLD"});
//     std::string st = "SCRATCH";  ifile::OPEN73(1, " ", " ", "ZVN", st);   // -> "EMPTY"
//     int iu = 21, md = 1;  ifile::DRES73(iu, "FORMATTED", md, "PERKAM", 0, ierr);
//     ifile::MRES73(0, ierr);                       // 7301: copied to the IEND record
//     ifile::DRES73(md, "PERKAM", md, "PERKAM", 0, ierr);  // completes the tables
//     std::array<int, 3> iref{1, 2, 0};  std::vector<float> r(200);  int nw = 0;
//     ifile::GRES73("W1MOTION", nw, iref, 2, r, 200, ierr);
//     ifile::CLOS73(0, ierr);
//
// Arrays are std::span with element 0 standing for RVAL(1).  Names are the
// first 8 characters of the text given (blank-padded).
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "ifile/areas.hpp"

namespace ifile {

// ---- Start, identity, unit table -------------------------------------------

/// Starts the toolkit and the library's I/O system once per run: banner
/// through the message module, unit table (NSLOT slots, 10 becomes 30), MD-file
/// units MMDFU(1..NMD), OPEN00.  IWLIB -1 silences the library's start.  IERR
/// 0, -1 (NMD above 99) or the library's flag.
void ZVFTOL(int iprint, int iwlib, int& nslot, std::span<const int> mcdfu, int nmd, std::span<const int> mmdfu,
            int& ierr);
/// "ZVFTOOLD", "Zorva Interface File Toolkit", "8.3-07", blank, blank, the
/// build date DD-MMM-YYYY; each cut or blank-padded to the caller's length.
void TKID73(std::string& code, std::string& title, std::string& version, std::string& spare1, std::string& spare2,
            std::string& bdate);
/// Takes the lowest free slot for OWNER/DESCR: ISTAT 0, or -1 when none.
void UTAK73(std::string_view owner, std::string_view descr, int& islot, int& istat);
/// Frees slot ISLOT (-1: every taken slot).  ISTAT 0, 1 (was not taken), -1
/// (outside 1..99), -2 (internal, refused).
void UREL73(int islot, int& istat);
/// Finds a taken slot of OWNER whose description begins with DESCR (blank
/// matches all); DESCR returns the full description.  ISTAT 0 or 1.
void UFND73(std::string_view owner, std::string& descr, int& islot, int& istat);

// ---- Result files ------------------------------------------------------------

/// Defines the current input and output result files.  CK "FORMATTED",
/// "UNFORMATTED", "PERKAM", "DEFAULT" (unchanged), "CURRENT" (unit returned),
/// anything else drops it; a negative unit forgets a matching entry.  IERR 0,
/// 7341 (input MD-file holds no results record), 7399 (table full), -7341
/// (the input MD-file is not open or its header could not be read; nothing is
/// defined), or a negative status of the completion of temporary pointer
/// tables.  Defining as input the MD-file that is the current output completes
/// its temporary pointer tables first: a file written in this run is read
/// after DRES73(md, "PERKAM", md, "PERKAM", ...) with md already the output.
void DRES73(int& iuin, std::string_view ckin, int& iuout, std::string_view ckout, int iprint, int& ierr);
/// Opens MD-file IFILE on DIR+NAME+EXT with STATUS ("OLD", "READ", "NEW",
/// "SCRATCH", ...) and makes it the current input ("OLD"/"READ", STATUS then
/// "RESULTS") or output.  STATUS "ERROR" on failure; a STATUS shorter than
/// 8 characters is lengthened to 8 so that the state word fits.
void OPEN73(int ifile, std::string_view dir, std::string_view name, std::string_view ext, std::string& status);
/// Gives back unused record areas, releases every data group, closes the
/// current MD-files and a current formatted unit.  IERR 0, -7311, -7349.
void CLOS73(int iopt, int& ierr);

// ---- Data groups, layout --------------------------------------------------------

/// Look-up for reading: input file's groups, then the output file's, then
/// RTAB73.  IERR 0 found (IND > 0), 7309 predefined only, 7331 unknown.
void DGIN73(std::string_view idgr, int& ind, int& nref, int& irec, int& ierr);
/// Look-up for writing (output file's groups, RTAB73, another file's group).
void DGOU73(std::string_view idgr, int& ind, int& nref, int& irec, int& ierr);
/// Writes or updates the header and table area of group IND on the output file.
void PHED73(std::string_view idgr, int ind, int nref, int& ierr);
/// Record space: IFILE 0 gives back unused area rests; else NWR words for a
/// record of first reference IREF1 (0 words: reserve areas).  IPT the address.
void CHNK73(std::string_view idgr, int iref1, int nref, int ifile, int& ipt, int nwr, int& ierr);
/// Declares (or enlarges) data group IDGR with sizes ITAB and type code NTAB
/// in the output file; writes a definition record into a sequential one.
/// IERR 0, 7310 existed, 7333 reduction ignored, negative errors.
void PTAB73(std::string_view idgr, std::span<const int> itab, int ntab, int& ierr);
/// Completes the temporary pointer table of IDGR onto the output file.
void PTCL73(std::string_view idgr, int& ierr);

// ---- Selection -------------------------------------------------------------------

/// Selects the set of results IREF (0 first, returned) of the current input
/// ZVN file and restores its data groups from its "PTAB" directory.
void CSEL73(int& iref, int& ierr);
/// Releases the data groups of the current files (hierarchy groups kept).
void RSEL73(int& ierr);
/// The split mode: OPER "PUT" stores MODE; "GET" tells whether it includes KIND.
bool SPLT03(std::string_view oper, std::string_view kind, int& mode);
/// Gives the current output ZVN file a results directory: temporary tables
/// completed, a "PTAB" data group whose entry i is the header address of the
/// file's i-th data group, and a "RESULTS" record (set IREF, the directory's
/// header) in place of the header chain's "IDENT" record, or the one written
/// before renewed.  Call it after the last group is created; the file is then
/// opened "OLD" and selected by CSEL73.  IERR 0, -7308 (output not ZVN),
/// -7336 (IREF below 1), -7337 (no place in the header), library failures.
void PDIR73(int iref, int& ierr);

// ---- Record access on ZVN files ----------------------------------------------------

/// Number of records NREC and used extents IREF(1..3) of group IDGR.
void GNRC73(std::string_view idgr, int& nrec, std::span<int> iref, int& nref, int& ierr);
/// The record of IDGR for the reference values IREF(1..NIREF), at most NWMAX words.
void GRES73(std::string_view idgr, int& nw, std::span<const int> iref, int niref, std::span<float> rval, int nwmax,
            int& ierr);
/// Starts IDGR again from its first record; ISEQ not 0 sets the stepping order.
void REWD73(std::string_view idgr, int iseq, int& ierr);
/// Reads a text record and decodes it into a title and at most MAXL lines.
void GTXT73(std::string_view idgr, std::span<const int> iref, int niref, std::string& tname, int& ntitl, int maxl,
            std::span<std::string> lines, int& nlin, int& ierr);

// ---- Sequential reading, writing, copy ------------------------------------------------

/// The next record: of data group IDGR on a ZVN file, of the file on a ZVF/ZVU
/// file (IDGR then receives the record's name).  NWMAX may be lowered on cuts.
void GREC73(std::string& idgr, int& nw, std::span<float> rval, int& nwmax, int& ierr);
/// The copy's twin of GREC73.
void GREC73_R(std::string& idgr, int& nw, std::span<float> rval, int& nwmax, int& ierr);
/// A record from element IPOS on (ZVN, by reference values) or the rest of a
/// sequential record that GREC73_R cut.
void GREM73_R(std::string_view idgr, int& nwg, std::span<const int> iref, int nref, int ipos, std::span<float> rval,
              int& nwmax, int& ierr);
/// Writes one record (NW words of RVAL, at most NWMAX) into the output file.
void PRES73(std::string_view name, int nw, std::span<float> rval, int& nwmax, int& ierr);
/// Writes a further piece, word IPREC on, of a record.
void PREM73(std::string_view name, int nw, std::span<const int> iref, int niref, int iprec, std::span<float> rval,
            int& nwmax, int& ierr);
/// Copies the current input result file into the current output one.
void MRES73(int iopt, int& ierr);

}  // namespace ifile
