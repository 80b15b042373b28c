// The shared part of the fuzz harnesses: the scratch folder, the input file,
// and the replacement of the process exit that turns it into ExpectedExit.
#include "harness.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fuzz {

Scratch::Scratch() : old_(std::filesystem::current_path().string()) {
    namespace fs = std::filesystem;
    static const fs::path dir = [] {
        const fs::path d = fs::temp_directory_path() / ("dorvak-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    fs::current_path(dir);
}

Scratch::~Scratch() { std::filesystem::current_path(old_); }

void write_input(const std::string& name, const std::uint8_t* data, std::size_t size) {
    std::ofstream f(name, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void write_input(const std::string& name, const std::string& text) {
    const std::filesystem::path p(name);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::vector<std::string> split_parts(const std::uint8_t* data, std::size_t size, int n) {
    const std::string all(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (static_cast<int>(parts.size()) < n - 1) {
        const std::size_t at = all.find("\n%%\n", from);
        if (at == std::string::npos) break;
        parts.push_back(all.substr(from, at + 1 - from));
        from = at + 4;
    }
    parts.push_back(from <= all.size() ? all.substr(from) : std::string());
    parts.resize(static_cast<std::size_t>(n));
    return parts;
}

}  // namespace fuzz

// Linked with --wrap=_ZN4plat2os12exit_processEi: every call of
// plat::os::exit_process from the libraries lands here.
extern "C" [[noreturn]] void __wrap__ZN4plat2os12exit_processEi(int code) { throw fuzz::ExpectedExit{code}; }
