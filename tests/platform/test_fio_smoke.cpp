/*
 * Checks that a five-column integer edit right-justifies 42 behind blanks.
 */
#include <gtest/gtest.h>
#include "fio.hpp"
using namespace plat;
TEST(FioSmoke, Format) { EXPECT_EQ(fio::format("(I5)", 42), "   42"); }
