// The routine registry: routines registered and found by name (case-blind,
// trimmed), and the program's version record kept through it (REGVRS, GETVRS).
#include "shell/registry.hpp"

#include <algorithm>
#include <cctype>
#include <new>
#include <vector>

#include "platform/run.hpp"

namespace shell {
namespace {

// Keeps one process-wide list of routines under case-blind names and serves version texts from it.
// Registering and finding both cut trailing blanks from the name and go through the same lookup,
// so a name registered again replaces its routine instead of adding an entry. REGVRS files version
// routines under numbered names, and GETVRS finds one by name, calls it and copies out one field.
struct Entry {
    std::string name;
    int kind = 1;  // always a routine
    Routine routine;
};

// The registered routines and the version records: filled at the program's
// start, they live as long as the process.
struct RegistryState {
    std::vector<Entry> entries;  // registration order is kept; entries are never removed
    int version_counter = 0;
};
RegistryState g_registry;
const bool g_registry_kept = plat::keep_for_process(g_registry);

std::string_view trim_right(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Only the first 95 characters count: two longer names that differ only after that share one
// entry.
std::string upper95(std::string_view s) {
    std::string r(s.substr(0, std::min<std::size_t>(s.size(), 95)));
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// The pointer goes into the vector, so it holds only until the next push_back. Building the folded
// key may allocate, which is why callers keep this call inside their try.
Entry* lookup(std::string_view name) {
    const std::string q = upper95(name);
    for (auto& e : g_registry.entries) {
        if (e.name == name) return &e;
        if (upper95(e.name) == q) return &e;
    }
    return nullptr;
}

}  // namespace

void register_routine(Routine routine, std::string_view name, int& status) {
    name = trim_right(name);
    if (name.empty()) {
        status = 1;
        return;
    }
    try {
        if (Entry* e = lookup(name)) {
            // The entry keeps its place and the spelling of its first registration.
            e->routine = std::move(routine);
        } else {
            g_registry.entries.push_back(Entry{std::string(name), 1, std::move(routine)});
        }
        status = 0;
    } catch (const std::bad_alloc&) {
        status = -99;
    }
}

void find_routine(std::string_view name, Routine& routine, int& status) {
    name = trim_right(name);
    try {
        if (const Entry* e = lookup(name)) {
            routine = e->routine;
            status = 0;
        } else {
            // Clears whatever the caller's variable held, so a failed search leaves no earlier
            // routine in it.
            routine = std::monostate{};
            status = 1;
        }
    } catch (const std::bad_alloc&) {
        routine = std::monostate{};
        status = -99;
    }
}

void REGVRS(VersionRoutine routine) {
    const std::string name = "VERSION_" + std::to_string(g_registry.version_counter);
    int status = 0;
    register_routine(Routine(std::move(routine)), name, status);
    // Advances only on success, so a failed registration leaves its number for the next call:
    // VERSION_0, then VERSION_1.
    if (status == 0) ++g_registry.version_counter;
}

void GETVRS(std::string_view name, std::string_view code, std::string& text) {
    // Blank from the start, so an unknown name or a routine of another kind yields blanks for a
    // valid code, not the error text.
    std::string p(20, ' '), s(255, ' '), v(20, ' '), i(20, ' '), r(100, ' '), d(20, ' ');
    Routine routine;
    int status = 0;
    find_routine(name, routine, status);
    if (status == 0) {
        if (auto* f = std::get_if<VersionRoutine>(&routine); f && *f) {
            (*f)(p, s, v, i, r, d);
        }
    }
    // Only the first character counts, and in upper case: "p" selects no field.
    const char c = code.empty() ? ' ' : code.front();
    const std::string* field = nullptr;
    switch (c) {
        case 'P': field = &p; break;
        case 'S': field = &s; break;
        case 'V': field = &v; break;
        case 'I': field = &i; break;
        case 'R': field = &r; break;
        case 'D': field = &d; break;
        default: break;
    }
    const std::string_view src = field ? std::string_view(*field) : std::string_view("Error in GETVRS");
    // The caller's length of text is kept: with 5 characters an unknown code gives "Error", with
    // 20 the message is followed by 4 blanks.
    const std::size_t n = std::min(src.size(), text.size());
    std::copy_n(src.begin(), n, text.begin());
    std::fill(text.begin() + static_cast<std::ptrdiff_t>(n), text.end(), ' ');
}

int registry_size() { return static_cast<int>(g_registry.entries.size()); }

}  // namespace shell
