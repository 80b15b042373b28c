// The registry of the run's kept state and its one reset.
#include "platform/run.hpp"

#include <vector>

namespace plat {

namespace {

// The registered restores.  Constant-initialised, so that a registration
// made while another file's variables are initialised finds it ready
// whatever the order of the files.
constinit std::vector<std::function<void()>> g_restores;
const bool g_restores_kept = keep_for_process(g_restores);

}  // namespace

void on_reset(std::function<void()> restore) { g_restores.push_back(std::move(restore)); }

void reset_run() {
    for (const auto& restore : g_restores) restore();
}

}  // namespace plat
