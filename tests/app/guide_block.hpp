// The blocks of the guides that tests make from runs of the program: the
// text between two marks of a guide (marks included) is compared byte for
// byte with what the test made; with the test's environment variable set,
// the guide gets the test's block there instead, so that a guide follows a
// change of the program that was meant.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/test_support.hpp"

namespace apptest {

/// The text of GUIDE from the mark BEGIN to the end of the mark END is
/// BLOCK; with the environment variable WRITE set, the guide gets BLOCK
/// there instead and the test is skipped with a note saying so.
inline void compare_or_write(const std::filesystem::path& guide, const std::string& begin, const std::string& end,
                             const std::string& block, const char* write) {
    const std::string text = testsupport::read_file(guide);
    const std::size_t b = text.find(begin), e = text.find(end, b == std::string::npos ? 0 : b);
    ASSERT_NE(b, std::string::npos) << guide << " lacks the mark: " << begin;
    ASSERT_NE(e, std::string::npos) << guide << " lacks the mark: " << end;
    ASSERT_LT(b, e);
    const std::string held = text.substr(b, e + end.size() - b);
    if (std::getenv(write) != nullptr) {
        testsupport::write_file(guide, text.substr(0, b) + block + text.substr(e + end.size()));
        GTEST_SKIP() << "wrote the block into " << guide;
    }
    EXPECT_EQ(held, block) << guide << " says other than the program does; run this test with " << write
                           << "=1 to write the block afresh";
}

}  // namespace apptest
