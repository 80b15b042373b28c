// The installation facts of a run, each built once on first use: INSTNF,
// batch mode (BATCHM), the user's account (USRACC) and the letter case (LETCAS).
#include "frame/install.hpp"

#include <optional>
#include <vector>

#include "frame/files.hpp"
#include "frame/hosttext.hpp"
#include "frame/status.hpp"
#include "platform/ftext.hpp"
#include "shell/keys.hpp"

namespace frame {
namespace {

std::optional<bool> g_batch;

struct Installation {
    bool built = false;
    std::string inst = std::string(50, ' ');
    std::string cpu = std::string(50, ' ');
    std::string ostxt = std::string(50, ' ');
    int id = 0;
};
Installation g_inst;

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
    if (!g_batch) {
        std::string mode(10, ' ');
        int status = 0;
        shell::cmdarg_value("RUN-MODE", mode, status);
        UPCASE(mode);
        g_batch = plat::text_eq(mode, "BATCH");
    }
    return *g_batch;
}

void INSTNF(std::string& inst, std::string& cpu, std::string& ostxt, int& id, bool& upper) {
    if (!g_inst.built) {
        std::vector<std::string> v(1, std::string(50, ' '));
        int nval = 0;
        CFGITM("GET", "INSTALLATION", v, 1, nval);
        g_inst.inst = v[0];
        std::string host(80, ' ');
        CMPNAM(host);
        const std::size_t start = plat::len_trim(g_inst.inst) + 2;  // after one blank
        if (start <= 50) plat::set_sub(g_inst.inst, start, 50, plat::trim(host));
        CPUTYP(g_inst.cpu);
        HOSTNO(g_inst.id);
        OSVERS(g_inst.ostxt);
        g_inst.built = true;
    }
    give(inst, g_inst.inst);
    give(cpu, g_inst.cpu);
    give(ostxt, g_inst.ostxt);
    id = g_inst.id;
    // The letter case follows the configuration read last, not the one in
    // force when the machine facts were first gathered.
    upper = LETCAS();
}

}  // namespace frame
