// Results interface files (ZVF formatted, ZVU unformatted, ZVN direct access)
// as sources of hydrodynamic data: opening through the interface-file toolkit
// and the small routines every reader of such a file shares.
//
// wzvfin opens the chosen file and makes it the toolkit's current input and
// output result file: a ZVN file directly, a ZVF or ZVU file through a
// scratch direct-access copy (the readers fetch records by reference
// numbers).  The first call starts the message module and the toolkit; later
// calls close the result files of the previous call first.  Failures are
// issued through the message module at severity 2; IERR 0 or -1.  The kind
// arrives upper-cased: a file whose extension differs only in case (ship.zvf
// for kind ZVF) is the file meant.
//
// The readers then use:
//   gwunit  the file's length and mass units from gravity and water density of
//           its first WGLOBDEF record, read for every file (the units belong
//           to the file, not to the run);
//   gwumsg  the unit report as message lines;
//   gwrlst  the distinct heading or frequency index numbers of WDRESREF;
//   gw1ref  the result references of one heading (with their frequencies) or
//           of one frequency (with their headings).
//
// WDRESREF record words (1-based): 2 result reference, 3 must be 1, 4 the
// number of variables, then triples (kind 1 heading / 2 frequency, index
// number, value).  Values travel as reals; whole numbers are rounded.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace hydro {

/// Registers the 22 hydrodynamic data group types with the toolkit (sizes 10,
/// 10, 10 and their numbers of reference values).  IERR 0 or the first
/// negative flag of the registration, after which no further type is
/// registered.
void wzvfdf(int& ierr);

/// Opens DIRNAM+FILNME+"."+FTYPE (FTYPE upper case ZVF, ZVU or ZVN).
/// IUNIT: units 1 and 2 for the direct-access library, 3 for the toolkit's
/// direct-access file, 4 for the sequential file; on success IUNIT(4) becomes
/// the direct-access file number 1.  IERR 0 or -1.
void wzvfin(int iw, std::array<int, 4>& iunit, std::string_view dirnam, std::string_view filnme,
            std::string_view ftype, int& ierr);
/// The opening proper, called by wzvfin.  IDAF out: 1.
void wzvfcr(std::string_view dirnam, std::string_view filnme, std::string_view ftype, int& iunit4, int& idaf,
            int& ierr);

/// Units of the current result file.  FL metres and FM kilogrammes per file
/// unit (1.0 unless both units were recognised); UNTXT the two report lines,
/// cut to LINELEN.  IERR 0 recognised, 1 no WGLOBDEF record, -1 gravity or
/// density not positive, -2 a unit not recognised, another negative value
/// the toolkit's read error; a positive flag of the record read is passed on
/// with the factors found.
void gwunit(float& fl, float& fm, std::array<std::string, 2>& untxt, int& ierr, int linelen = 80);
/// Message lines 1 to 2, 3 or 4 for the flag of gwunit (others unchanged),
/// each blank-padded or cut to MSGLEN.
void gwumsg(int ierr, const std::array<std::string, 2>& untxt, std::array<std::string, 4>& msg, int msglen = 80);

/// Distinct index numbers of KIND ("HEAD" or "FREQ") in WDRESREF, in the
/// order of first appearance, with the value of the first appearance; at
/// most NMAX stored (IREFS and VALUES are resized to NMAX), N counts all.
/// IERR 0, 1 more than NMAX, a toolkit flag otherwise.
void gwrlst(std::string_view kind, int nmax, int& n, std::vector<int>& irefs, std::vector<float>& values, int& ierr);
/// The result references of the heading (KIND "HEAD") or frequency ("FREQ")
/// with index number IREF, in record order, with the value of the other
/// variable.  N set on a normal end.  IERR 0, 1 more than NMAX match, -1 a
/// match whose other variable is not of the other kind, a toolkit flag.
void gw1ref(std::string_view kind, int iref, int nmax, int& n, std::vector<int>& ircref, std::vector<float>& values,
            int& ierr);

/// The flag of a group whose reference numbers run far beyond its records
/// (past 64 times their count plus 100000): such a file is refused as
/// damaged, since a walk over its millions of empty numbers would take
/// minutes.  Negative like the toolkit's read flags.
inline constexpr int ZVF_SPARSE = -7390;

/// The records of the one-reference group TYPE of the current result file,
/// in the order of their reference numbers, each cut to NWMAX words, read in
/// one pass over the group: the reference numbers of a file may lie far
/// apart (up to the toolkit's table limit), and the pass steps over the
/// missing ones inside the toolkit instead of asking for each number.
/// Returns 0 (also for a group without records or table), ZVF_SPARSE or the
/// toolkit's negative flag.
[[nodiscard]] int zvf_records(std::string_view type, int nwmax, std::vector<std::vector<float>>& records);

/// The ZVF message line: TEXT blank-padded or cut to 80 characters.
std::string zvf_line(std::string_view text);

/// A number as the readers' message lines write it: left-justified in a
/// field of 8 columns (AT_END) or without blanks (inside a line).
std::string zvf_num(int n, bool at_end = true);
/// ". Data type " and the 8-character name of the data group.
std::string zvf_type_tail(std::string_view type);

/// The report lines of an interface-file reader: line 1 from a lead, the
/// routine's name and a tail, lines 2 to 4 as given (at most 4 in all).
struct ZvfLines {
    std::string_view routine;
    std::array<std::string, 4>& msg;
    void put(std::string_view lead, std::string_view tail, std::initializer_list<std::string> rest);
    void reading(std::string_view tail, std::initializer_list<std::string> rest) {
        put("Error reading Zorva Hydrodynamic Results File in ", tail, rest);
    }
    void checking(std::string_view tail, std::initializer_list<std::string> rest) {
        put("Error checking Zorva Hydrodynamic Results File in ", tail, rest);
    }
    void note(std::string_view tail, std::initializer_list<std::string> rest) {
        put("Reading Zorva Hydrodynamic Results File in ", tail, rest);
    }
};

/// The body of a reader: its internal reference number, the rotation R and
/// the origin p (metres) of its WBODY matrix (identity and 0 without one).
struct ZvfBody {
    int ref = -1;
    std::array<std::array<float, 3>, 3> rot{{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}};
    std::array<float, 3> origin{};
};
/// Finds body IBODY in WBODCON and reads its WBODY matrix (origin times FL).
/// Returns 0, 113 (not on the file) or the toolkit's flag, with OUT's lines.
[[nodiscard]] int zvf_body(int ibody, float fl, ZvfLines& out, ZvfBody& body);

/// The headings and frequencies of WDRESREF: NH headings with their index
/// numbers and values, the order P (1-based) that sorts them, and the NF
/// frequencies of the file ascending.
struct ZvfRefs {
    int nh = 0, nf = 0;
    std::vector<int> hrefs, p;
    std::vector<float> hvals, fsorted;
};
/// Lists the references with the limits NFMAX and NDMAX; NFRE and NDIR get
/// the counts as far as they were found.  Returns 0, 1 (more than a limit,
/// or none of either) or the toolkit's flag, with OUT's lines.
[[nodiscard]] int zvf_references(int nfmax, int ndmax, ZvfLines& out, int& nfre, int& ndir, ZvfRefs& refs);
/// The result references of the K-th heading in ascending order, sorted by
/// frequency (RCASES(i) belongs to REFS.fsorted(i)).  Returns 0, 115 (its
/// frequencies are not the file's) or gw1ref's flag, with OUT's lines.
[[nodiscard]] int zvf_heading(const ZvfRefs& refs, int k, int nfmax, ZvfLines& out, std::vector<int>& rcases);

}  // namespace hydro
