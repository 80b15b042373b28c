// Fuzz harness of the answer step with macro replay: the bytes, cut at form
// feeds, are the answer file DORVAK.INP and the macro files A.MAC and B.MAC
// (@-commands such as "@DO A" reach them).  A batch run then asks a round of
// questions of every kind (yes/no, numbers with ranges, a text, a name, a
// menu, mixed parameters) until the answers end the run or a bound is met.
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/questions.hpp"
#include "dialogue/vornpar.hpp"
#include "harness.hpp"
#include "platform/fio.hpp"

namespace {

namespace dlg = dialogue;

void ask(int q, int& ifile, int& iresu, int (&iaux)[2]) {
    int st = 0;
    switch (q % 6) {
        case 0: {
            int idef = 0, yes = 0;
            dlg::YESNO(ifile, iresu, iaux, "Long-term simulation ? ", idef, yes, st);
            break;
        }
        case 1: {
            float depth = 100.0f;
            dlg::PARIN(ifile, iresu, iaux, "Water depth", 1.0f, 3000.0f, depth, st);
            break;
        }
        case 2: {
            std::string text(20, ' ');
            dlg::TEXTIN(ifile, iresu, iaux, "Run text", 1, 20, text, st);
            break;
        }
        case 3: {
            std::string name(16, ' ');
            dlg::PARIN(ifile, iresu, iaux, "Line name", name, st);
            break;
        }
        case 4: {
            const std::vector<std::string> opts = {"READ SYSTEM", "LINE DATA", "LINE CHARACTERISTICS DATA"};
            int isel = 1;
            dlg::MENU(ifile, iresu, iaux, "SYSTEM", 3, opts, dlg::MENU_RETURN, isel, st);
            break;
        }
        default: {
            const std::vector<std::string> names = {"First", "Second", "Third"};
            const float range[] = {0, 10, 0, 10, 0, 10};
            float values[3] = {1, 1, 1};
            dlg::PARIN(ifile, iresu, iaux, "Three numbers", names, range, values, st);
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Scratch scratch;
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const char* names[3] = {"DORVAK.INP", "A.MAC", "B.MAC"};
    std::size_t from = 0;
    for (int k = 0; k < 3; ++k) {
        const std::size_t cut = k < 2 ? all.find('\f', from) : std::string_view::npos;
        const std::string_view part = from <= all.size() ? all.substr(from, cut == std::string_view::npos ? all.npos : cut - from) : "";
        fuzz::write_input(names[k], reinterpret_cast<const std::uint8_t*>(part.data()), part.size());
        from = cut == std::string_view::npos ? all.size() + 1 : cut + 1;
    }
    dlg::reset_dialogue();
    const int init[2] = {0, 0};
    dlg::VORNINI(0, 1, 1, 1, init, 1, 3, 11, 5, 6);
    if (plat::fio::open({.unit = 6, .file = "DORVAK.LIS", .status = "REPLACE"}) != 0) return 0;
    int ifile = 1, iresu = 1, iaux[2] = {0, 0};
    try {
        for (int q = 0; q < 40; ++q) ask(q, ifile, iresu, iaux);
    } catch (const fuzz::ExpectedExit&) {
        // The answers ended the batch run: an orderly end.
    }
    dlg::reset_dialogue();
    plat::fio::close_all();
    return 0;
}
