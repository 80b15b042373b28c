// gfortran as the oracle of printed layouts: a small program of the given
// statements writes on unit 6 (file "OUT.DAT"); its text is compared with
// what the program printed for the same formats and values.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/test_support.hpp"

namespace testsupport {

/// The file that gfortran writes for BODY (statements writing on unit 6),
/// "" when gfortran is not there (the caller skips).
inline std::string gfortran_output(const std::filesystem::path& dir, const std::string& body) {
    const std::string fc = GFORTRAN_EXECUTABLE;
    if (fc.empty() || fc.find("NOTFOUND") != std::string::npos || !std::filesystem::exists(fc)) return {};
    const auto ora = dir / "oracle";
    std::filesystem::create_directories(ora);
    {
        std::ofstream src(ora / "p.f90");
        src << "program p\n  implicit none\n  open(6, file='OUT.DAT', status='REPLACE')\n" << body
            << "  close(6)\nend program p\n";
    }
    const std::string q = "'";
    const std::string cmd = "cd " + q + ora.string() + q + " && " + q + fc + q +
                            " -O0 -ffree-line-length-none -o p p.f90 2>compile.log && ./p";
    if (std::system(cmd.c_str()) != 0) return "<gfortran failed>";
    return testsupport::read_file(ora / "OUT.DAT");
}

/// A REAL literal of X that gfortran reads back as the same float.
inline std::string real_lit(float x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9e", static_cast<double>(x));
    return std::string(buf);
}

}  // namespace testsupport
