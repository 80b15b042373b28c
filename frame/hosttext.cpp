// The host texts of a run (computer, user, account, processor, operating
// system, environment values, host number), each asked once and then kept.
#include "frame/hosttext.hpp"

#include <cstdlib>
#include <optional>

#include "frame/banner.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "platform/run.hpp"
#include "shell/hostsvc.hpp"

namespace frame {
namespace {

// A text fact, built at its first use.
struct CachedText {
    bool built = false;
    std::string text;
};

// The facts of the machine, each looked up once in the process.
struct HostFacts {
    CachedText cmpnam, cputyp, osvers, usrnam, accnam;
    std::optional<int> hostno;
};
HostFacts g_host;
const bool g_host_kept = plat::keep_for_process(g_host);

using Query = void (*)(std::string&, int&);

const std::string& cached(CachedText& c, Query q, int room) {
    if (!c.built) {
        std::string buf;
        // len carries the room in and is not read afterwards; pad brings the text to room
        // characters, so later calls get the same kept text.
        int len = room;
        q(buf, len);
        c.text = plat::pad(buf, static_cast<std::size_t>(room));
        c.built = true;
    }
    return c.text;
}

void give(std::string& out, std::string_view fact) {
    // assign keeps the length of its target, so an empty string first has to grow to the length of
    // the fact.
    if (out.empty()) out.assign(fact.size(), ' ');
    plat::assign(out, fact);
}

}  // namespace

void CMPNAM(std::string& text) { give(text, cached(g_host.cmpnam, shell::computer_name, 80)); }
void CPUTYP(std::string& text) { give(text, cached(g_host.cputyp, shell::processor_type, 80)); }
void OSVERS(std::string& text) { give(text, cached(g_host.osvers, shell::os_version_text, 80)); }
void USRNAM(std::string& text) { give(text, cached(g_host.usrnam, shell::user_name, 20)); }
void ACCNAM(std::string& text) { give(text, cached(g_host.accnam, shell::account_name, 80)); }

// Nothing is kept in g_host here: each call asks the shell again.
void ENVVAL(std::string_view name, std::string& value) {
    if (value.empty()) value.assign(255, ' ');
    name = plat::trim(name);
    if (name.size() > 255) name = name.substr(0, 255);
    std::string v;
    int len = 255;
    shell::env_value(name, v, len);
    plat::assign(value, v);
}

int hostno_from(int adapter_id, std::string_view yyyymmdd) {
    // The lowest int has no positive counterpart and negating it would overflow, so it maps to
    // 2147483647; -5 simply becomes 5.
    int id = adapter_id < 0 ? (adapter_id == -2147483647 - 1 ? 2147483647 : -adapter_id) : adapter_id;
    if (id != 0) return id;
    int ym = 0;
    // Padding to 8 lets substr take six characters even from a short date. A failed read leaves
    // the identifier 0.
    if (plat::fio::read_str(plat::pad(yyyymmdd, 8).substr(0, 6), "(I6)", ym) != 0) ym = 0;
    return ym;
}

void HOSTNO(int& id) {
    if (!g_host.hostno) {
        int adapter = 0;
        shell::adapter_hostid(adapter);
        std::string today(8, ' ');
        // The date is fetched only without an adapter identifier, since hostno_from ignores it
        // otherwise. The result is then kept, so the number stays the same if the month changes
        // during the run.
        if (adapter == 0) TODAY(today);
        g_host.hostno = hostno_from(adapter, today);
    }
    id = *g_host.hostno;
}

}  // namespace frame
