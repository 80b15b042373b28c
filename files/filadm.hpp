// The application's numbered files: every text and data file that the user
// names (report file, system input file, environment file, response file and
// its identification file, external print file) is known by a file number,
// and FILADM asks for its name, opens it with the status and form of its
// number, closes, rewinds and backspaces it, and reports every failure in
// one way.  With it: READLN (the next significant line of an input file),
// GRTC (wait for return after a screen output) and GETFR (the dialogue's
// file and result switches).
//
//     std::string name = plat::pad("REPORT.DAT", 72);
//     int iftyp = 1, nrec = 0, ierr = 0;
//     files::FILADM(files::FILADM_OPEN, files::FILE_REPORT, 20, 1, name, iftyp, nrec, 6, ierr);
//     if (ierr < 0) ...                                  // reported already
//     files::FILADM(files::FILADM_CLOSE, files::FILE_REPORT, 20, 0, name, iftyp, nrec, 6, ierr);
//
// A file that is written from its start replaces an older file of the same
// name only after keeping it as "<name>.bak".  Appending to the report file
// or the external print file positions at the true end of the file (for the
// external print file: at its first line "END").  Both are decided at the
// open, after the append question, on the file as it is then: a file that
// another run made while the question waited is kept or appended to too.  A name that is in use in
// the run (the input file, the listing, a macro file being replayed, the
// response file, a plot file), and for a file that is written a name that is
// not an ordinary file (a directory, /dev/null, a FIFO, a symbolic link), is
// refused before anything is done to it, by the frame's checked open: error
// 4, whose report says why; a file replaced on its own unit is closed first,
// so that it is kept as ".bak".  The data files opened here for reading (the
// external read file, the environment file) count as in use for the rest of
// the run (frame::note_input_file), so no writer replaces them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace files {

/// Routine options of FILADM.
inline constexpr int FILADM_OPEN = 1;
inline constexpr int FILADM_CLOSE = 2;
inline constexpr int FILADM_REWIND = 3;
inline constexpr int FILADM_BACKSPACE = 4;
inline constexpr int FILADM_ASK = 5;   ///< the questions only; nothing is opened

/// File numbers.
inline constexpr int FILE_EXTERNAL_READ = 3;   ///< existing file only, OLD FORMATTED
inline constexpr int FILE_REPORT = 4;          ///< FORMATTED, with the append question
inline constexpr int FILE_RESPONSE_ID = 5;     ///< FORMATTED
inline constexpr int FILE_SCRATCH = 6;         ///< nameless SCRATCH UNFORMATTED
inline constexpr int FILE_ENVIRONMENT = 7;     ///< OLD FORMATTED, unless already open on the unit
inline constexpr int FILE_RESPONSE = 8;        ///< type 0 direct access, 1 FORMATTED; kept open
inline constexpr int FILE_EXTERNAL_PRINT = 9;  ///< FORMATTED, with the append question

/// Error statuses of FILADM (IERR).
inline constexpr int FILADM_ERR_PARAMETERS = -1;   ///< file 8 with a type other than 0 or 1
inline constexpr int FILADM_ERR_FILE_NUMBER = -2;  ///< IFIL outside 3 to 9 (options 1 and 5)
inline constexpr int FILADM_ERR_OPTION = -3;       ///< IOP outside 1 to 5
inline constexpr int FILADM_ERR_OPEN = -10;        ///< open, rewind or backspace failed
inline constexpr int FILADM_ERR_NOT_FOUND = -11;   ///< file 3 does not exist
inline constexpr int FILADM_ERR_DIALOGUE = -1;     ///< the name or append question failed in batch mode

/// Administration of numbered file IFIL on unit LFU.
///   IOP 1 open (after the name question when IQUEST is 1), 2 close, 3 rewind,
///   4 backspace, 5 ask only (name question; for files 4 and 9 the append
///   question).
///   IQUEST 1 asks "<question of the file number>" with NAME as present value
///   and returns the answer, blank-compressed, in NAME, which grows to hold
///   it (dialogue::FILEIN: the present value is shown in 70 characters and
///   kept whole by an empty answer or "/"; an answer takes the whole answer
///   line); any other value uses NAME as it is.  The working name holds
///   frame::MAX_FILE_NAME (255) characters: a longer answer is refused with
///   the limit, as is a name with a control character, and asked again (a
///   batch run ends at it); no file is ever opened under a name cut short.
///   A failed open is reported with the reason in words: what the frame
///   refused, or the system's reason (a folder that does not exist).
///   A close after which the file's writes are found to have failed says so
///   by the file's name and the system's reason (frame::report_write_failures;
///   a batch run ends there).
///   IFTYP: type of file 8 (0 direct access, 1 formatted); set to 1 for file 7.
///   NREC: record length of file 8 type 0 in 4-byte words (in), or of the file
///   already open on the unit (out).
/// Errors are reported on MSGUNIT (DVKERR "FILADM" with the parameter list)
/// followed by a pause; IERR is then set to the status above.  IERR is also
/// set to 0 when an append scan ended at the end of the file, and is left as
/// the caller set it otherwise.
void FILADM(int iop, int ifil, int lfu, int iquest, std::string& name, int& iftyp, int& nrec, int msgunit,
            int& ierr);

/// The name question of a file to be written, and its open.  ASK puts the
/// writer's own question QUESTION (NAME its present value; the answer comes
/// back in NAME) and returns the dialogue status.  A name with a control
/// character, or longer than frame::MAX_FILE_NAME (an ASK that reads an
/// item gives it room for a whole answer line, dialogue::WHOLE_LINE), is refused
/// (dialogue::refuse_file_name, refuse_long_file_name) and asked again.  The answer is opened NEW on LFU
/// through the frame's checked open (an existing ordinary file kept as
/// ".bak").  A name that is refused (open in this run, not an ordinary file)
/// or cannot be opened is reported on MSGUNIT under ROUTINE's error banner
/// with the reason (the system's, when the system refused the open; broken
/// into lines the listing does not cut), and the question is asked again; in a batch run
/// (@BATCH) it is not asked again: the run ends there as at an answer that
/// QUESTION (ASK's question) refuses (dialogue::refuse_answer), and without
/// the main program's end the result is -1.
/// Returns 0 with the file open, or the negative status of a failed question.
[[nodiscard]] int open_asked_file(int lfu, std::string& name, std::string_view question, std::string_view routine,
                                  int msgunit, const std::function<int(std::string&)>& ask);

/// The 20-character description of file number IFIL used in error reports
/// ("Report file", ...); blanks for a number without one.
std::string filadm_description(int ifil);

/// Reads records of UNIT into LINE until one is significant: blank records
/// and, after blank compression of the first 80 characters, lines beginning
/// with an apostrophe are skipped.  LINE (its own length; an empty LINE gets
/// 80 characters) receives the compressed line.  STATUS 0 a line, -1 end of
/// file, minus the error number on a read error.
void READLN(int unit, std::string& line, int& status);

/// The pause after a screen output: only while the dialogue's WAIT switch is
/// on and its BATCH switch is off.  IPROMPT 1 writes " Press <return> to
/// continue     :" on OUTUNIT and reports an answer that was not blank as
/// ignored.  One answer line is read from INUNIT.
void GRTC(int inunit, int outunit, int iprompt);

/// IFILE, IRESU := words 3 and 4 of the dialogue parameter block.
void GETFR(int& ifile, int& iresu);

}  // namespace files
