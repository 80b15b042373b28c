// Host services on Linux: computer, user and account names, processor and
// operating-system texts, environment and profile values, and the host identifier.
#include "shell/hostsvc.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/os.hpp"

namespace shell {
namespace {

namespace os = plat::os;

// Delivers ANSWER into TEXT with LEN in/out as the room and the count.
void deliver(std::string_view answer, std::string& text, int& len) {
    if (len < 0) len = 0;
    if (static_cast<std::size_t>(len) > answer.size()) len = static_cast<int>(answer.size());
    text.assign(answer.substr(0, static_cast<std::size_t>(len)));
}

// The settings file FILE as this process finds it: a name with a directory
// part is used as it stands; a bare name is looked for in the working
// directory, then in the user's home directory.
std::optional<std::string> find_settings_file(std::string_view file) {
    std::string name = os_path(file);
    if (name.empty()) return std::nullopt;
    if (name.find('/') != std::string::npos) {
        if (os::file_exists(name)) return name;
        return std::nullopt;
    }
    if (os::file_exists(name)) return name;
    if (auto home = os::get_env("HOME"); home && !home->empty()) {
        std::string p = *home;
        if (p.back() != '/') p += '/';
        p += name;
        if (os::file_exists(p)) return p;
    }
    return std::nullopt;
}

}  // namespace

std::string os_path(std::string_view name) {
    std::string s(name);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

void computer_name(std::string& text, int& len) {
    auto n = os::computer_name();
    if (n && n->size() > 50) n->resize(50);  // the name is asked with room for 50 characters
    deliver(n && !n->empty() ? std::string_view(*n) : std::string_view(" "), text, len);
}

void user_name(std::string& text, int& len) {
    auto n = os::user_name();
    if (n && n->size() > 256) n->resize(256);
    deliver(n && !n->empty() ? std::string_view(*n) : std::string_view(" "), text, len);
}

void account_name(std::string& text, int& len) {
    text.clear();
    len = 0;
}

void processor_type(std::string& text, int& len) {
    deliver(std::to_string(os::processor_type()), text, len);
}

void os_version_text(std::string& text, int& len) {
    auto v = os::os_version();
    deliver(v ? std::string_view(*v) : std::string_view(" "), text, len);
}

void env_value(std::string_view name, std::string& value, int& valuelen) {
    value.clear();
    if (name.size() > 79) {
        valuelen = 0;
        return;
    }
    auto v = os::get_env(std::string(name));
    if (!v) {
        valuelen = 0;
        return;
    }
    deliver(*v, value, valuelen);
}

int adapter_identifier(const AdapterAddress& a) {
    const std::uint32_t x = (std::uint32_t{a[3]} << 24) | (std::uint32_t{a[2]} << 16) |
                            (std::uint32_t{a[5]} << 8) | std::uint32_t{a[4]};
    return static_cast<int>(x & 0x7FFFFFFFu);
}

int hostid_from_adapters(std::span<const std::optional<AdapterAddress>> adapters) {
    int id = 0;
    int first = 0;
    for (const auto& a : adapters) {
        if (!a) {
            id = 0;
            continue;
        }
        id = adapter_identifier(*a);
        if (first <= 0) first = id;
    }
    if (id > 0) return id;
    if (first > 0) return -first;
    return 0;
}

void adapter_hostid(int& id) {
    std::vector<std::optional<AdapterAddress>> list;
    for (const auto& hw : os::hardware_addresses()) list.emplace_back(hw);
    id = hostid_from_adapters(list);
}

std::optional<std::string> profile_value(std::string_view section, std::string_view key, std::string_view file) {
    auto path = find_settings_file(file);
    if (!path) return std::nullopt;
    std::string v = os::profile_string(*path, section, key, "notfound");
    if (v.size() > 254) v.resize(254);  // room for 255 characters with the ending NUL
    if (v == "notfound") return std::nullopt;
    return v;
}

void home_directory(std::string& value) {
    auto v = profile_value("General", "TAMBRIEL_HOME", "tambriel.ini");
    if (!v) v = profile_value("Zorva", "ZORVA_HOME", "zorva.ini");
    std::fill(value.begin(), value.end(), ' ');
    if (v) std::copy_n(v->begin(), std::min(v->size(), value.size()), value.begin());
}

void process_id(int& pid) { pid = os::process_id() & 0x7FFFFFFF; }

void file_rename(std::string_view oldname, std::string_view newname, int& status) {
    if (oldname.size() >= 256 || newname.size() >= 256) {
        status = -2;
        return;
    }
    const std::string from = os_path(oldname);
    const std::string to = os_path(newname);
    if (from.empty() || !os::file_exists(from)) {
        status = 1;
        return;
    }
    if (os::file_exists(to)) (void)os::remove_file(to);
    status = os::rename_file(from, to) == 0 ? 0 : -1;
}

void process_exit(int code) { os::exit_process(code); }

}  // namespace shell
