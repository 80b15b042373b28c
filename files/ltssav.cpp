// The long-term-simulation store: LTS_FLAG, LTS_PICK collecting picked result
// items, and LTS_STORE writing them to the response file.
#include "files/ltssav.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "dialogue/exitcodes.hpp"
#include "dialogue/questions.hpp"
#include "dialogue/vornpar.hpp"
#include "files/filadm.hpp"
#include "frame/dvkerr.hpp"
#include "frame/files.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "model/run.hpp"

namespace files {
namespace {

namespace fio = plat::fio;

// The dialogue's common out-arguments of the store's questions.
struct Dialogue {
    int ifile = 1, iresu = 1;
    std::array<int, 2> iaux{0, 0};
};
Dialogue g_dlg;
const bool g_dlg_kept = model::keep_for_run(g_dlg);

void open_failure(int msgunit, std::string_view name) {
    fio::write(msgunit, "(A)", "");
    frame::error_banner(msgunit, frame::Banner::plain, {}, {.indent = 1}, " in routine LTS_STORE");
    // A long name is broken over lines within the listing's width.
    for (const std::string& l : frame::name_lines(" Opening of file: ", plat::trim(name), " failed"))
        fio::write(msgunit, "(A)", l);
}

// The identification file's name: "ID_" before the response file's own
// name, in the response file's folder ("out/RES.DAT" gives "out/ID_RES.DAT",
// not a name in a folder "ID_out").  It holds the whole response file name
// and "ID_": a file name still.
static_assert(LTS_RESNAME + 3 == frame::MAX_FILE_NAME);
std::string identification_name(std::string_view resname) {
    const std::string_view n = plat::trim_both(resname);
    const std::size_t slash = n.find_last_of("/\\");
    const std::size_t at = slash == std::string_view::npos ? 0 : slash + 1;
    return std::string(n.substr(0, at)) + "ID_" + std::string(n.substr(at));
}

}  // namespace

bool LTS_FLAG() { return LTSSAV.flag; }

void LTS_PICK(std::span<const float> values, std::span<const std::string> texts, int& status) {
    auto& s = LTSSAV;
    if (!s.flag) {
        status = 0;
        return;
    }
    const int nitems = static_cast<int>(std::min(values.size(), texts.size()));
    if (std::min(nitems, LTS_MAXVAL - s.count) <= 0) {
        status = -1;
        return;
    }
    status = 0;
    for (;;) {
        // Only as many items as the store still has room for.  A pick that
        // fills the store ends the menu; its values were stored, so the
        // status stays 0 (-1 is for a store full on entry).
        const int n = std::min(nitems, LTS_MAXVAL - s.count);
        if (n <= 0) {
            dialogue::WRTEXT(1, 0, "The store of saved values is full");
            return;
        }
        int isel = 0, st = 0;
        dialogue::MENU(g_dlg.ifile, g_dlg.iresu, g_dlg.iaux, "PICK ONE ITEM FOR SAVING ; Return = End input", n,
                       texts.first(static_cast<std::size_t>(n)), dialogue::MENU_RETURN, isel, st);
        if (st < 0) {
            status = st;
            return;
        }
        if (isel < 1 || isel > n) return;
        const auto i = static_cast<std::size_t>(isel - 1);
        s.values[static_cast<std::size_t>(s.count)] = values[i];
        s.texts[static_cast<std::size_t>(s.count)] = texts[i];
        ++s.count;
    }
}

int LTS_STORE(int msgunit, int resunit, int idunit) {
    auto& s = LTSSAV;
    auto& d = g_dlg;
    int st = 0;
    if (!s.opened) s.resname = "RES.DAT";

    // The name is asked as one text parameter with room for a whole answer
    // line, so that a longer item is found too long, never cut to a shorter
    // name.  A name with a control character, longer than a response file
    // name, or one that no file can be opened under (a folder, a device, a
    // folder that does not exist or may not be written) is asked again; a
    // batch run ends at it (and fails here when no main program ends it).
    // The default stays the name last used.
    for (;;) {
        std::string name = plat::pad(s.resname.view(), dialogue::WHOLE_LINE);
        dialogue::PARIN(d.ifile, d.iresu, d.iaux, "Response file ", name, st);
        if (st < 0) return st;  // the dialogue failed in batch mode: the store stays as it is
        if (dialogue::refuse_file_name(name, "Response file ") ||
            dialogue::refuse_long_file_name(name, LTS_RESNAME, "Response file ")) {
            if (dialogue::VORNGET(dialogue::vp::IBATCH) > 0) return -1;
            continue;
        }
        if (s.opened) break;
        if (st == 10) name = s.resname.str();
        int iftyp = 1, nrec = 0, ierr = 0;
        FILADM(FILADM_OPEN, FILE_RESPONSE, resunit, 0, name, iftyp, nrec, msgunit, ierr);
        if (ierr >= 0) {
            s.resname = name;
            s.nvpr = 5;
            break;
        }
        open_failure(msgunit, name);
        dialogue::refuse_answer("Response file ");
        if (dialogue::VORNGET(dialogue::vp::IBATCH) > 0) return -1;
    }

    int n = s.nvpr;
    st = 0;
    dialogue::PARIN(d.ifile, d.iresu, d.iaux, "Values per record", 1.0f, 9999.0f, n, st);
    if (st < 0) return st;
    n = std::clamp(n, 1, 9999);
    if (!s.id_written) s.nvpr = n;

    // The values, n to a record; an emptying without values writes one empty record.
    const std::string fmt = "(1X," + std::string(plat::trim_both(fio::format("(I6)", n))) + "G13.5)";
    const int nsaved = s.count;
    fio::write(resunit, fmt, std::span<const float>(s.values.data(), static_cast<std::size_t>(nsaved)));
    std::fill_n(s.values.begin(), nsaved, 0.0f);
    s.count = 0;

    if (!s.opened) {
        s.idname = identification_name(s.resname.view());
        s.opened = true;
    }

    std::string idname = s.idname.str();
    int iftyp = 1, nrec = 0, ierr = 0;
    if (s.id_written) {
        FILADM(FILADM_ASK, FILE_RESPONSE_ID, idunit, 1, idname, iftyp, nrec, msgunit, ierr);
        return ierr < 0 ? ierr : 0;
    }
    // A name that no file can be opened under is asked again, its default
    // the name made from the response file's; FILADM ends a batch run at it.
    for (;;) {
        FILADM(FILADM_OPEN, FILE_RESPONSE_ID, idunit, 1, idname, iftyp, nrec, msgunit, ierr);
        if (ierr >= 0) break;
        open_failure(msgunit, idname);
        if (ierr != FILADM_ERR_OPEN || dialogue::VORNGET(dialogue::vp::IBATCH) > 0) return -1;
        idname = s.idname.str();
        ierr = 0;
    }
    s.idname = idname;
    // Positions above 999 take the blank before the text, so that every
    // text starts in column 8 and no position is lost to asterisks.
    for (int k = 1; k <= nsaved; ++k)
        fio::write(idunit, k <= 999 ? "(2X,I3,2X,A)" : "(2X,I4,1X,A)", k, s.texts[static_cast<std::size_t>(k - 1)]);
    s.id_written = true;
    FILADM(FILADM_CLOSE, FILE_RESPONSE_ID, idunit, 0, idname, iftyp, nrec, msgunit, ierr);
    return 0;
}


}  // namespace files
