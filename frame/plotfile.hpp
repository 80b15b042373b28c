// Operating-system services of the graphics library and its plot-file
// drivers: plot-file bytes and plotter reply lines through file handles, a
// wait, the date and time texts of picture files, and word storage reached
// through integer addresses.
//
// Texts cross this layer as arrays of 4-byte words holding one character
// each: on output the low byte of each word is the character, on input each
// character is stored in its own word as a signed byte value.
//
//     std::vector<std::int32_t> name = frame::words_of_text("plot.ps");
//     int h = frame::plotfile_open(name, static_cast<int>(name.size()));
//     auto w = frame::words_of_text("%!PS-Adobe-3.0\n");
//     frame::plotfile_write(h, w, static_cast<int>(w.size()));   // writes of at most 80 bytes
//     frame::plotfile_close(h);
//
// Handles.  A handle is the operating system's file descriptor.  For
// plotfile_write handle 0 means standard output; for plotfile_readline handle
// 1 means standard input.  Any other value is used unchanged.
//
// Addresses.  The storage manager of the graphics library keeps the addresses
// of its areas in 32-bit integer words and moves words through them.  On a
// 64-bit machine a pointer does not fit in such a word, so this layer hands
// out addresses of its own: every area it knows is placed in a private 32-bit
// address space, and the address is the area's start there (never 0, never
// negative, areas separated by unused gaps).  Two kinds of area exist:
//   - blocks from mem_alloc, owned by this layer (zero-filled word storage)
//     until mem_free returns them;
//   - variables registered by loc_address: the caller's storage, which must
//     outlive every use of its address.  The same storage registered again
//     gets the same address.
// An address plus 4 x (word offset - 1) is resolved to the area that holds
// it, so address arithmetic inside an area works as with machine addresses.
// based_move refuses (status -1, nothing moved) a move that does not lie
// wholly inside one known area, instead of touching unknown memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace frame {

/// Writes the low bytes of the first N words of CHARS to HANDLE (0: standard
/// output) in writes of at most 80 bytes; returns N (nothing written for N < 1).
/// A failed write of a plot file (from plotfile_open) is kept and reported
/// when the file is closed.
int plotfile_write(int handle, std::span<const std::int32_t> chars, int n);

/// Reads one line from HANDLE (1: standard input) in reads of up to 80 bytes,
/// up to a line feed (not stored) or the end of the file.  At most MAXN
/// characters are stored in BUF, one per word; the rest of the line is read
/// and dropped.  Returns the number stored.  Bytes read past the line feed
/// are kept for the next call on the handle (given back to the file when it
/// can seek, else held here), so no byte of the stream is lost.
int plotfile_readline(int handle, std::span<std::int32_t> buf, int maxn);

/// Opens a new file (permission 0644) named by the low bytes of the first
/// min(LEN, 79) words of NAME, up to a NUL, for reading and writing; returns
/// the handle or -1.  A name with another control character (a tab, an
/// escape) before its NUL is refused.  An existing file of the name is kept
/// as ".bak" as the new one takes its name (os::create_replacing); a name
/// that is open in this run or is not an ordinary file is refused (-1) and
/// left as it is (frame::prepare_new_file).
[[nodiscard]] int plotfile_open(std::span<const std::int32_t> name, int len);

/// Why the last plotfile_open, of the file NAME, gave -1, in the words of
/// open_failure_lines ("The file dvk021.ps is a directory, not an ordinary
/// file." / "It is neither replaced nor renamed."); none when it opened
/// its file or was of another name.
std::vector<std::string> plotfile_open_failure_lines(std::string_view name);

/// Writes the N bytes at BYTES to HANDLE as they stand (binary records of a
/// plot file); returns 0, or -1 when not all of them could be written (kept
/// for the close as with plotfile_write).
[[nodiscard]] int plotfile_write_bytes(int handle, const void* bytes, std::size_t n);

/// Moves the position of HANDLE back by N bytes (a step back over the last
/// record written); 0, or -1 when the handle cannot seek or N reaches before
/// the start of the file (the position then stays).
[[nodiscard]] int plotfile_step_back(int handle, long n);

/// Closes HANDLE; 0, or -1 when it is not open.  The standard handles 0, 1
/// and 2 stay open for the process: closing them returns 0 and does nothing.
/// A plot file of plotfile_open whose writes or close failed (a full disk, a
/// file-size limit) gives -1 after frame::report_write_failure has said so by
/// the file's name and the system's reason (a batch run ends there).
[[nodiscard]] int plotfile_close(int handle);

/// The milliseconds that wait_msec(MS) waits: 1000 for 0; MS taken as
/// unsigned and limited to 10000 otherwise (so a negative MS gives 10000).
int wait_msec_duration(int ms);
/// Suspends the calling thread for wait_msec_duration(MS) milliseconds.
void wait_msec(int ms);

/// Date and time texts of the present moment, one character per word: MODE 3
/// "Www Mmm dd yyyy" (LEN 15), MODE 4 "hh:mm:ss" (LEN 8), MODE 5 the whole
/// clock text "Www Mmm dd hh:mm:ss yyyy" (LEN 24); any other MODE gives LEN 0
/// and leaves TEXT unchanged.  At most TEXT.size() words are written.
void date_time_text(int mode, std::span<std::int32_t> text, int& len);
/// The same from the given 24-character clock text.
void date_time_text(std::string_view clock, int mode, std::span<std::int32_t> text, int& len);

/// The address of the caller's storage X (see Addresses above).
std::int32_t loc_address(std::span<std::int32_t> x);
std::int32_t loc_address(std::span<float> x);
std::int32_t loc_address(std::int32_t& x);
std::int32_t loc_address(float& x);

/// Moves N words between BUF and the storage at BASE + 4 x (OFFSET - 1): into
/// storage for DIR non-zero, out of it for DIR 0.  Returns 0, or -1 when the
/// words do not lie inside one known area or BUF holds fewer than N words
/// (nothing is moved).  N of 0 or below moves nothing.
[[nodiscard]] int based_move(std::int32_t base, int offset, std::span<std::int32_t> buf, int n, int dir);

/// A zero-filled block of NBYTES bytes owned by this layer; ADDR its address,
/// 0 when NBYTES < 1 or no block can be had.
void mem_alloc(int nbytes, std::int32_t& addr);
/// Returns the block at ADDR (from mem_alloc); any other value does nothing.
void mem_free(std::int32_t addr);

/// One word per character of TEXT (the character's byte value).
std::vector<std::int32_t> words_of_text(std::string_view text);
/// The characters in the low bytes of the first N words.
std::string text_of_words(std::span<const std::int32_t> words, int n);

}  // namespace frame
