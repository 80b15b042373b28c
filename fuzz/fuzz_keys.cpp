// Fuzz harness of the command-line keys and the argument file: the first
// part of the input is the command line (its lines are the words of argv),
// the second the argument file that /ARGFILE names, the third a list of
// names to ask for.  Every stored value is then asked for in each form.
#include <string>
#include <vector>

#include "harness.hpp"
#include "shell/keys.hpp"

namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return out;
}

void ask(std::string_view name) {
    std::string value(40, ' ');
    int st = 0;
    shell::cmdarg_value(name, value, st);
    (void)shell::arg_text(name);
    (void)shell::arg_int(name);
    (void)shell::arg_real(name);
    (void)shell::arg_flag(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Scratch scratch;
    const std::vector<std::string> part = fuzz::split_parts(data, size, 3);
    fuzz::write_input("ARGS.TXT", part[1]);
    try {
        shell::reset_arguments();
        std::vector<std::string> words = lines_of(part[0]);
        words.insert(words.begin(), "dorvak");
        words.push_back("/ARGFILE=ARGS.TXT");
        std::vector<const char*> argv;
        for (const auto& w : words) argv.push_back(w.c_str());
        const std::string line =
            shell::entry_argument_text("DORVAK", " " + shell::join_command_line(static_cast<int>(argv.size()), argv.data()));
        (void)shell::parse_arguments(line);
        shell::read_argument_file("DORVAK");
        for (int k = 0; k < shell::NKEYS; ++k) ask(shell::key_name(k));
        for (const auto& a : shell::stored_args()) ask(a.name);
        for (const auto& n : lines_of(part[2])) ask(n);
        double x = 0.0;
        int i = 0;
        for (const auto& n : lines_of(part[2])) {
            (void)shell::real_value(n, x);
            (void)shell::integer_value(n, i);
        }
    } catch (const fuzz::ExpectedExit&) {
    }
    return 0;
}
