// What every fuzz harness shares: the bytes written as a file in a scratch
// folder of the process, and the orderly ends of the program (PGEXIT and the
// other exits through plat::os::exit_process) turned into an exception the
// harness catches, so a reader that ends the run on purpose is an expected
// outcome and not a crash.  The link option --wrap of the harness targets
// routes exit_process here (fuzz/CMakeLists.txt).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

/// Thrown in place of ending the process; CODE is the exit code asked for.
struct ExpectedExit {
    int code;
};

/// Makes (once) and enters the scratch folder of this process for the life
/// of the object, and goes back to the folder it came from (the fuzzer's
/// corpus paths are relative to that).
class Scratch {
public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

private:
    std::string old_;
};

/// Writes the bytes as the file NAME in the present folder (the scratch folder).
void write_input(const std::string& name, const std::uint8_t* data, std::size_t size);
/// Writes TEXT as the file NAME in the present folder, making its folders.
void write_input(const std::string& name, const std::string& text);

/// The input cut into N parts at the lines "%%" (a harness that feeds
/// several files takes one part each); missing parts are empty, and the
/// last part keeps any further separators.
std::vector<std::string> split_parts(const std::uint8_t* data, std::size_t size, int n);

}  // namespace fuzz

/// The entry point every harness defines (libFuzzer's, or the replay main's).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
