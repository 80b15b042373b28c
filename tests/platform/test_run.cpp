// The registry of kept state: reset_run() restores what keep_for_run
// entered, to its start value or through its restore, and leaves what
// keep_for_process named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/run.hpp"

namespace {

int g_count = 3;
const bool g_count_kept = plat::keep_for_run(g_count, 3);

std::vector<std::string> g_names;
const bool g_names_kept = plat::keep_for_run(g_names);

// An area of which one part outlives a run.
struct Connection {
    int handle = 0;      // kept
    int requests = 0;    // counted per run
};
Connection g_connection;
const bool g_connection_kept = plat::keep_for_run(g_connection, [](Connection& c) { c.requests = 0; });

int g_opened = 0;
const bool g_opened_kept = plat::keep_for_process(g_opened);

int g_restores_run = 0;
const bool g_hook_kept = (plat::on_reset([] { ++g_restores_run; }), true);

TEST(RunRegistry, ResetRunRestoresWhatWasKeptForTheRunAndLeavesTheProcessState) {
    g_count = 99;
    g_names = {"a", "b"};
    g_connection = {7, 12};
    g_opened = 5;
    const int before = g_restores_run;

    plat::reset_run();

    EXPECT_EQ(g_count, 3);
    EXPECT_TRUE(g_names.empty());
    EXPECT_EQ(g_connection.handle, 7);
    EXPECT_EQ(g_connection.requests, 0);
    EXPECT_EQ(g_opened, 5);
    EXPECT_EQ(g_restores_run, before + 1);
}

}  // namespace
