// Fuzz harness of the settings files and the configuration they lead to:
// the first part of the input is "zorva.ini" (asked for its home directory
// and other keys), the second and third are the configuration files
// "etc/lconfig.cfg" and "etc/z80cnfg" under a home directory that a fixed
// "tambriel.ini" names; the configuration is read and its items asked for.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/status.hpp"
#include "harness.hpp"
#include "platform/fio.hpp"
#include "shell/hostsvc.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Scratch scratch;
    const std::vector<std::string> part = fuzz::split_parts(data, size, 3);
    std::filesystem::remove("tambriel.ini");
    fuzz::write_input("zorva.ini", part[0]);
    try {
        std::string home(80, ' ');
        shell::home_directory(home);
        for (const char* sect : {"Zorva", "General", "zorva", ""})
            for (const char* key : {"ZORVA_HOME", "DATA", "zorva_home", ""}) (void)shell::profile_value(sect, key, "zorva.ini");

        const std::string here = std::filesystem::current_path().string();
        fuzz::write_input("tambriel.ini", "[General]\nTAMBRIEL_HOME=" + here + "\n");
        fuzz::write_input("etc/lconfig.cfg", part[1]);
        fuzz::write_input("etc/z80cnfg", part[2]);
        int status = 0;
        frame::CFGRED(98, "DORVAK", status);
        (void)plat::fio::close(98);
        std::array<std::string, 8> values;
        for (auto& v : values) v.assign(40, ' ');
        for (const char* item : {"MSIZE", "MSIZE-DORVAK", "INSTALLATION", "LETTER-CASE", "LOCAL-ADDRESSES",
                                 "CONFIG-OPTIONS", "PLOT-FORMAT"}) {
            int nval = 0;
            frame::CFGITM("GET", item, values, 8, nval);
        }
        int msize = 0;
        frame::MEMSIZ("DHSBUF", msize);
        for (int i = 1; i <= frame::cfg_line_count(); ++i) (void)frame::cfg_line(i);
    } catch (const fuzz::ExpectedExit&) {
    }
    plat::fio::close_all();
    return 0;
}
