// The installation facts of a run, each built once on first use: INSTNF,
// batch mode (BATCHM), the user's account (USRACC) and the letter case (LETCAS).
#include "frame/install.hpp"

#include <optional>
#include <vector>

#include "frame/files.hpp"
#include "frame/hosttext.hpp"
#include "frame/status.hpp"
#include "platform/ftext.hpp"
#include "platform/run.hpp"
#include "shell/keys.hpp"

namespace frame {
namespace {

struct Installation {
    bool built = false;
    std::string inst = std::string(50, ' ');
    std::string cpu = std::string(50, ' ');
    std::string ostxt = std::string(50, ' ');
    int id = 0;
};

// The run mode and the installation facts, each looked up once in the
// process.
struct InstallState {
    std::optional<bool> batch;
    Installation inst;
};
InstallState g_install;
const bool g_install_kept = plat::keep_for_process(g_install);

void give(std::string& out, std::string_view fact) {
    if (out.empty()) out.assign(fact.size(), ' ');
    plat::assign(out, fact);
}

}  // namespace

void USRACC(std::string& user, std::string& account, bool& batch) {
    USRNAM(user);
    std::string acc(80, ' ');
    ACCNAM(acc);
    give(account, acc.substr(0, 20));
    batch = BATCHM();
}

bool LETCAS() {
    std::vector<std::string> v(1, std::string(15, ' '));
    int nval = 0;
    CFGITM("GET", "LETTER-CASE", v, 1, nval);
    return plat::text_eq(v[0], "UPPER");
}

bool BATCHM() {
    if (!g_install.batch) {
        std::string mode(10, ' ');
        int status = 0;
        shell::cmdarg_value("RUN-MODE", mode, status);
        UPCASE(mode);
        g_install.batch = plat::text_eq(mode, "BATCH");
    }
    return *g_install.batch;
}

void INSTNF(std::string& inst, std::string& cpu, std::string& ostxt, int& id, bool& upper) {
    if (!g_install.inst.built) {
        std::vector<std::string> v(1, std::string(50, ' '));
        int nval = 0;
        CFGITM("GET", "INSTALLATION", v, 1, nval);
        g_install.inst.inst = v[0];
        std::string host(80, ' ');
        CMPNAM(host);
        const std::size_t start = plat::len_trim(g_install.inst.inst) + 2;  // after one blank
        if (start <= 50) plat::set_sub(g_install.inst.inst, start, 50, plat::trim(host));
        CPUTYP(g_install.inst.cpu);
        HOSTNO(g_install.inst.id);
        OSVERS(g_install.inst.ostxt);
        g_install.inst.built = true;
    }
    give(inst, g_install.inst.inst);
    give(cpu, g_install.inst.cpu);
    give(ostxt, g_install.inst.ostxt);
    id = g_install.inst.id;
    // The letter case follows the configuration read last, not the one in
    // force when the machine facts were first gathered.
    upper = LETCAS();
}

}  // namespace frame
