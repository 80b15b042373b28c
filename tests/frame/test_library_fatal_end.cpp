// The end after a fatal error of a library below the application: the
// library's own exit code when no application end is entered, the
// application's end when one is, and no second run of it when that end is
// itself interrupted by a fatal error.  The end after a display that such a
// library lost goes the same ways, and names the display.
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

[[noreturn]] void application_end_after_lost_display(std::string_view display) {
    std::fprintf(stderr, "lost %s\n", std::string(display).c_str());
    frame::PGEXIT(10);
}

// An application end that loses the display while it closes.
[[noreturn]] void end_losing_the_display(std::string_view library) {
    std::fprintf(stderr, "closing after the %s\n", std::string(library).c_str());
    frame::display_lost_end(":7", 1);
}

TEST(DisplayLostEnd, WithoutAnApplicationEndTheLibrarysCodeEndsTheRunNamingTheDisplay) {
    frame::set_display_lost_end(nullptr);
    EXPECT_EXIT(frame::display_lost_end(":7", 1), ::testing::ExitedWithCode(1), "^The display \":7\" was lost\n$");
}

TEST(DisplayLostEnd, TheApplicationsEndEndsTheRunWithItsCode) {
    frame::set_display_lost_end(&application_end_after_lost_display);
    EXPECT_EXIT(frame::display_lost_end("host:12.0", 1), ::testing::ExitedWithCode(10), "^lost host:12.0\n$");
    frame::set_display_lost_end(nullptr);
}

TEST(DisplayLostEnd, ADisplayLostWhileTheApplicationEndsAFatalErrorEndsAtOnce) {
    frame::set_display_lost_end(&application_end_after_lost_display);
    frame::set_library_fatal_end(&end_losing_the_display);
    EXPECT_EXIT(frame::library_fatal_end("graphics library", 9), ::testing::ExitedWithCode(1),
                "^closing after the graphics library\nThe display \":7\" was lost\n$");
    frame::set_library_fatal_end(nullptr);
    frame::set_display_lost_end(nullptr);
}

}  // namespace
