// Small Fortran programs compiled with gfortran at test time: they write the
// records a test expects, byte for byte, and read the test's files back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_support.hpp"

namespace ifile_test {

/// Compiles SOURCE in DIR and runs it there; its standard output.  An empty
/// optional-like result ("<failed>") when gfortran is missing or fails.
inline std::string run_fortran(const std::filesystem::path& dir, const std::string& source) {
    testsupport::write_file(dir / "prog.f90", source);
    const std::string d = dir.string();
    const std::string cc = "cd '" + d + "' && gfortran -O0 -ffree-line-length-none -o prog prog.f90 > compile.log 2>&1";
    if (std::system(cc.c_str()) != 0) return "<failed>" + testsupport::read_file(dir / "compile.log");
    const std::string run = "cd '" + d + "' && ./prog > prog.out 2>&1";
    if (std::system(run.c_str()) != 0) return "<failed>" + testsupport::read_file(dir / "prog.out");
    return testsupport::read_file(dir / "prog.out");
}

}  // namespace ifile_test
