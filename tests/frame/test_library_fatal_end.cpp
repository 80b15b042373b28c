// The end after a fatal error of a library below the application: the
// library's own exit code when no application end is entered, the
// application's end when one is, and no second run of it when that end is
// itself interrupted by a fatal error.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "frame/pgexit.hpp"

namespace {

[[noreturn]] void application_end(std::string_view library) {
    std::fprintf(stderr, "ended after the %s\n", std::string(library).c_str());
    frame::PGEXIT(9);
}

// An application end that meets a second fatal error while it closes.
[[noreturn]] void interrupted_end(std::string_view library) {
    std::fprintf(stderr, "closing after the %s\n", std::string(library).c_str());
    frame::library_fatal_end("graphics library", 1);
}

TEST(LibraryFatalEnd, WithoutAnApplicationEndTheLibrarysCodeEndsTheRun) {
    frame::set_library_fatal_end(nullptr);
    EXPECT_EXIT(frame::library_fatal_end("graphics library", 1), ::testing::ExitedWithCode(1), "");
}

TEST(LibraryFatalEnd, TheApplicationsEndEndsTheRunWithItsCode) {
    frame::set_library_fatal_end(&application_end);
    EXPECT_EXIT(frame::library_fatal_end("graphics library", 1), ::testing::ExitedWithCode(9),
                "^ended after the graphics library\n$");
    frame::set_library_fatal_end(nullptr);
}

TEST(LibraryFatalEnd, AFatalErrorInsideTheApplicationsEndEndsAtOnce) {
    frame::set_library_fatal_end(&interrupted_end);
    EXPECT_EXIT(frame::library_fatal_end("graphics library", 1), ::testing::ExitedWithCode(1),
                "^closing after the graphics library\n$");
    frame::set_library_fatal_end(nullptr);
}

// The run's own fatal error found below the main program ends through the
// same application end, handed no library name; without one, with its code.
TEST(LibraryFatalEnd, TheRunsOwnFatalErrorEndsThroughTheApplicationsEnd) {
    frame::set_library_fatal_end(&application_end);
    EXPECT_EXIT(frame::run_fatal_end(7), ::testing::ExitedWithCode(9), "^ended after the \n$");
    frame::set_library_fatal_end(nullptr);
    EXPECT_EXIT(frame::run_fatal_end(7), ::testing::ExitedWithCode(7), "");
}

}  // namespace
