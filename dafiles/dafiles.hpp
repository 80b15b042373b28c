// The direct-access file library PERKAM: word-addressed direct-access files
// (MD-files) behind a hashed pool of sector buffers, growable core data
// arrays (CD-arrays) on two scratch files, allocation accounts that hand out
// and take back areas of MD-files, packed text, and files of the other byte
// order.  The library calls nothing of the application; it stands on the
// frame's file services and the platform's record I/O.
//
// Conventions shared by every routine:
// - Errors go through the flag PCOM00.IERR (dafiles/areas.hpp): 0 none,
//   negative an error code of the failing routine, positive a warning.  The
//   routines of the MD-file, CD-array and allocation levels and the start
//   routines do nothing while IERR is negative.  A failing routine prints
//   " *** ERROR RETURN FROM <name> ***" and "     ERROR FLAG =" with its code
//   on the print unit PCOM00.IW.  The physical level (ICAT00, IOUT00, ...)
//   returns statuses instead and sets IERR only for a full disk (-7).
// - Word addresses of MD-file and CD-array transfers are 1-based; sector
//   addresses and physical transfers use 0-based word offsets.
// - MD-file number IFILE: 1 to NMDF; its node index (INDX) is 19 x IFILE.
//
// Typical use (as the interface-file toolkit does it):
//
//     int nsf = 0, nwr = 0;  std::vector<int> none;
//     std::array<int, 1> mnws{1}, mmdfu{0};  std::array<int, 2> cdu{31, 32};
//     dafiles::OPEN00(30, 1, nsf, nwr, none, mnws, cdu, mmdfu, none);
//     std::string name = "RESULT.ZVN", status = "NEW";  int nws = 1;
//     dafiles::MAOP02(1, nws, 33, name, status);          // status -> "EMPTY"
//     int f = 1;  const int ip = dafiles::IAMS03(f, 100);  // an area of 100 words
//     int ipt = ip;  dafiles::MAWS02(1, ipt, 100, words);
//     ...
//     dafiles::MACL02(0);                                 // every file closed
//
// MACL02(0) is also run at process exit for files still open (registered by
// the first OPEN00), so a run that ends without it leaves no stale header.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dafiles/areas.hpp"

namespace dafiles {

// ---- Parameters, identity, traces -----------------------------------------

/// IOP 1 sets the named parameter CPAR to IPAR, IOP 2 gets it into IPAR.
/// Unknown names and read-only names are reported on the print unit; LENGT
/// may only be lowered (a higher value is refused with a message).  Never
/// changes IERR.
void IDHS00(std::string_view cpar, int& ipar, int iop);
/// The library's identification, each text blank-padded to its length:
/// "DUREZOR", "General Finite Element Library", "8.4-02", blank, blank and
/// the build date DD-MMM-YYYY.
void LBID00(std::string& code, std::string& title, std::string& version, std::string& f4, std::string& f5,
            std::string& date);
/// TEXT (30 characters) := "PERKAM " + version (7) + "/" + date + "/DP".
void LBVT00(std::string& text);
/// The frame's walkback notice.
void WALK00();
/// One trace line of a buffered transfer from PCOM02 (operation code in
/// PCOM02 word 9); OP is the caller's call site.
void BTRC00(int op);

// ---- Physical files and transfers -----------------------------------------

/// Opens a unit for the packet whose word 1 is INDU: IORG 1 sequential on
/// numbered unit IU, 2 direct access.  ISTAT in: 1 NEW, 2 OLD, 3 UNKNOWN,
/// 5 SCRATCH, 6 READ; out: 0 (OLD/READ without words), 3 (holds words),
/// 4 (empty), 5 (scratch) or 6 (other byte order, read only).  A blank CNAME
/// gives "SCR"/"ZEZ" + IU in four digits; scratch files go under the frame's
/// temporary prefix and are created exclusively (another name is tried when
/// one exists).  The byte order of an old file is told from its first two
/// words.  Result 0, or a negative status (-1..-5 arguments, else the open).
[[nodiscard]] int ICAT00(int indu, int nws, int& mxphys, int iu, std::string_view cname, int& istat, int iorg);
/// Opens a scratch file at the packet IPFREE (IU < 0: sequential on unit
/// -IU); IU returns the unit index.
[[nodiscard]] int ICSC00(int& iu, int nws, int& mxphys);
/// ISTAT 1 and a non-blank name: an existing CNAME becomes CNAME + ".bak".
/// 0 done or nothing to do, -205 the name is refused (open in this run, or
/// not an ordinary file: frame::prepare_new_file), nothing renamed.
[[nodiscard]] int DAOP00(std::string_view cname, int istat);
/// IVAL 0: the swap flag of file number IFN (-2 native, 1 forced, 2 found);
/// otherwise stores IVAL and returns it.
int SWFL00(int ival, int ifn);
int IWAT00(int indu);
[[nodiscard]] int ICHK00(int indu, int indv);
int IRST00(int indu);
int ICLO00(int indu);
void ISTI00();
std::uint64_t ISTG00();
void IOPS00(std::uint64_t w);
std::uint64_t IOPG00();

/// Moves whole sectors between BUF and the direct-access unit |INDU| at the
/// 0-based word address IADDR (a multiple of the unit's sector size).  IOUT00
/// writes for INDU > 0, IINP00 reads for INDU > 0.  Result: words moved, or
/// -1 (bad unit or address), -3 (end of data), -7 (full disk, also IERR),
/// another negative status of the file layer.
[[nodiscard]] int IOUT00(int indu, int nw, std::span<std::int32_t> buf, int iaddr, int inds);
[[nodiscard]] int IINP00(int indu, int nw, std::span<std::int32_t> buf, int iaddr, int inds);

/// Record routines of numbered units (the library itself does not use them).
/// ISQT00: IOP 1 writes IA(1..NW) as one unformatted record on the
/// sequential unit IU, IOP 2 reads the next record into IA(1..NW) (a longer
/// record is read in part).  IREW00 rewinds, IBSP00 backspaces unit IU.
/// IDRT00: record IREC of the direct-access unit IU, written or read as
/// ISQT00.  Result 0, or the I/O status (-1 for a bad IOP, IREC or NW) after
/// the message "Error writing on unit : ", "Error reading on unit:", "Error
/// rewinding unit:" or "Error backspaceing unit:" with the unit.
[[nodiscard]] int ISQT00(int iu, int iop, int nw, std::span<std::int32_t> ia);
[[nodiscard]] int IREW00(int iu);
[[nodiscard]] int IBSP00(int iu);
[[nodiscard]] int IDRT00(int iu, int iop, int irec, int nw, std::span<std::int32_t> ia);

/// " ROUTINE CMSG00 CALLED:" and the first L characters of TEXT.
void CMSG00(std::string_view text, int l);
/// Prints LINE (at most 131 characters, with a warning beyond 132) and blanks it.
void PRLN00(std::string& line);

// ---- Packed text -----------------------------------------------------------

/// IOP 1 packs TEXT (its whole length, at most 80 characters) into IW:
/// IW(1) = N*256 + M, then 4 characters a word; IOP 2 unpacks IW into TEXT
/// (N 0 and a blank text for an item that is not sound).
void TXPK01(std::string& text, int& n, std::span<std::int32_t> iw, int& m, int iop);
/// Puts back the characters of one packed item read from a swapped file
/// IFILE; its length in words, or 0 when the file is not swapped.
int TXSW00(int ifile, std::span<std::int32_t> item);
/// Repairs every packed text item of a record read from a swapped file:
/// from word 6 of "TEXT" and "DATE" records, from word 5 of the text
/// description records (names set by RCSW00_names).
void RCSW00(std::string_view name, int ifile, std::span<std::int32_t> rec, int nw);
/// The record names whose text items start at word 5 (the toolkit's type-41
/// records); the delivered list until set.
void RCSW00_names(std::vector<std::string> names);

// ---- I/O system start ------------------------------------------------------

/// Starts the I/O system: NCDA CD-arrays (0..200), NMDF MD-files (0..25),
/// NSF save files (0..25; negative = restart), NWR buffer size (below 2 keeps
/// the current one; returns the one in force), MNWSR(NSF) save record sizes,
/// MNWS(NMDF) sector selectors, MCDFU(2) Master-/CD-file units, MMDFU(NMDF)
/// MD-file units (0 = reserved packet), MSFU(NSF) save-file units.
/// IERR 0 when started.
void OPEN00(int ncda, int nmdf, int& nsf, int& nwr, std::span<int> mnwsr, std::span<const int> mnws,
            std::span<const int> mcdfu, std::span<const int> mmdfu, std::span<const int> msfu);

// ---- MD-files: open, close, pool, transfers ---------------------------------

/// Opens MD-file IFILE on CNAME with STATUS "NEW", "OLD", "RESTART", "EXTEND",
/// "READ", "SCRATCH", "UNKNOWN", "ANY" or "EMPTY"; NWS 1 default sector,
/// above 1 that sector, below 0 without header or pool.  IU > 0 opens the
/// file's allocation account.  STATUS returns "EMPTY", "ERROR", "RESULTS" or
/// stays.  A refused or unreadable header closes the file again.  A header
/// with an "EXTEND  " record opens the extension file it names in the slot
/// declared beforehand in word 9 of the packet (-19 x slot); STATUS is then
/// "EXTEND" and CNAME the extension's name, and the word transfers (and the
/// element reads) continue past the file's end in the extension from its word
/// NWR+1 on.
void MAOP02(int ifile, int& nws, int iu, std::string& cname, std::string& status);
/// Closes MD-file IFIL (or, with 0, every MD-file and the CD-files): headers
/// and accounts brought up to date, changed buffers written, files closed.
/// Works whatever IERR holds; an error flag set before is kept.
void MACL02(int ifil);
/// Writes back every changed buffer and empties the pool.
void CLOS02();

/// Pool transfers of NW words at 1-based word address IP of the file with
/// node index INDX; IP returns past the words.  Result NW or a negative code.
[[nodiscard]] int IBWT02(int indx, int nw, std::span<const std::int32_t> ia, int& ip);
[[nodiscard]] int IBRD02(int indx, int nw, std::span<std::int32_t> ia, int& ip);
/// Looks up the sector of 0-based offset IADR (see the pool's contract).
[[nodiscard]] int IBTS02(int indx, int iadr, int& nw);
/// Hands out a buffer for file INDX (LAD > 0: that buffer).
[[nodiscard]] int IBGT02(int indx, int iadr, int lad);
/// Checks the hash table and the chains and prints the pool statistics.
void HCHK02();
/// A further 19-word transfer packet for the file INDX (asynchronous
/// transfers, with LMASY): the first free slot of the ten at the top of the
/// control array receives a copy of INDX's packet (word 11 = 0) and is linked
/// first in INDX's chain.  Its index, or 0 when no slot is free.
[[nodiscard]] int IPKT02(int indx);

/// Element and word transfers at pointer IPT (returned past the data; after
/// a direct transfer, the next sector start).  By the packet's sector word:
/// positive through the pool, negative by direct sectors, 0 a core-resident
/// file whose word w is word (core base, packet word 17) + w of the control
/// array (a base that takes the words outside the array is error -8).
void MAWI02(int ifile, int& ipt, int nw, std::span<const std::int32_t> ia);
void MAWT02(int ifile, int& ipt, int nw, std::span<const float> ra);
void MAWS02(int ifile, int& ipt, int nw, std::span<const std::int32_t> ia);
void MARI02(int ifile, int& ipt, int nw, std::span<std::int32_t> ia);
void MARD02(int ifile, int& ipt, int nw, std::span<float> ra);
void MARS02(int ifile, int& ipt, int nw, std::span<std::int32_t> ia);
/// Integer code, element length and elements per sector of an open file.
[[nodiscard]] int MDIP02(int ifile);
[[nodiscard]] int MDPR02(int ifile);
[[nodiscard]] int NWSI02(int ifile);

// ---- CD-arrays --------------------------------------------------------------

/// Moves NW words between IA and CD-array IARR from word IP (reads unless
/// PCOM02 word 1 is 1); IP returns past them.
void NCDR01(int iarr, int& ip, int nw, std::span<std::int32_t> ia);
/// Writes NW words into CD-array IARR from word IP.
void NCDW01(int iarr, int& ip, int nw, std::span<const std::int32_t> ia);
/// Word IP of CD-array IARR (0 on error).
[[nodiscard]] int ICDR00(int iarr, int ip);
/// Writes ICD into NW words of CD-array IARR from IP.
void CDAC01(int iarr, int& ip, int nw, int icd);
/// Page fault of word JJ of CD-array IA (packet index INDI): the offset in
/// the page now current, or -1..-4.
[[nodiscard]] int IWRB01(int ia, int jj, int indi);

// ---- Allocation --------------------------------------------------------------

void ALOP03(int nwr, std::span<const int> iunit, std::span<const int> kmaxs);
void ALRE03(int nwr, std::span<const int> iunit, std::span<const int> kmaxs);
void ALMD03(int ifile, int nwr, int iunit, int kmax, std::string_view status, int& ipt);
void ALDP03(int ifile);
/// An area of NW words of CD-array IARR (a stack); its pointer.
[[nodiscard]] int IACD03(int iarr, int nw);
void RECD03(int iarr, int ip, int nw);
[[nodiscard]] int ICFR03(int iarr, int ip);
/// An area of NW words / real elements / integer elements of MD-file IFILE
/// (negative: that file or a later one of the same layout); its pointer, 0
/// on failure.  IFILE returns the file that gave it.
[[nodiscard]] int IAMS03(int& ifile, int nw);
[[nodiscard]] int IAMD03(int& ifile, int nw);
[[nodiscard]] int IAMI03(int& ifile, int nw);
void REMS03(int ifile, int ip, int nw);
void REMD03(int ifile, int ip, int nw);
void REMI03(int ifile, int ip, int nw);
void FRIN03(int ifile, int a, int b);
void FRMX03(int ifile);
/// Writes IVAL into NW integer elements of IFILE from IP (returned past them).
void MDCI02(int ifile, int& ip, int nw, int ival);

}  // namespace dafiles
