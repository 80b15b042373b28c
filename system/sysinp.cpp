// Reading the system input file: records, group identifiers, and DECLIN,
// which decodes one record into typed values with defaults and range checks.
#include "system/sysinp.hpp"

#include <algorithm>
#include <iterator>

#include "dialogue/decode.hpp"
#include "dialogue/questions.hpp"
#include "dialogue/vornpar.hpp"
#include "files/filadm.hpp"
#include "frame/dvkerr.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"

namespace sysdef {

namespace fio = plat::fio;

namespace {
void blank_line(int iunit) { fio::write(iunit, "(A)", ""); }

// Writes the closing block of a failed decoding. INDERR is only printed, so that the caller's
// number shows which read went wrong; the record is cut to its first 78 characters.
void decoding_failed(int iunit, int inderr, std::string_view rec) {
    frame::error_banner(iunit, frame::Banner::plain_mixed, "", {.before = 1, .indent = 2, .after = 1},
                        fio::format("(A,I6,A)", " in decoding. INDERR =", inderr, " ***"));
    frame::report_record(iunit, "      The string looks like this :");
    frame::report_record(iunit, fio::format("(1X,A)", plat::sub(rec, 1, 78)));
}
}  // namespace

// Works in two passes over the same items: the first only checks, the second only stores. A record
// with one bad item therefore leaves all the caller's defaults untouched, instead of mixing new
// values with old ones.
void DECLIN(std::string_view rec, int inderr, int iunit, int n, std::string_view pattern, std::span<const float> range,
            std::span<float> rval, std::span<int> ival, std::span<std::string> cval, int& istat) {
    const auto un = static_cast<std::size_t>(n);
    // Checked before anything is indexed, as the loops below rely on it. RANGE needs two entries
    // per item, lower and upper bound, so 3 items need 6.
    if (n < 1 || n > MXITEM || pattern.size() < un || range.size() < 2 * un || rval.size() < un ||
        ival.size() < un || cval.size() < un) {
        istat = -1;
        decoding_failed(iunit, inderr, rec);
        return;
    }
    const int irck = dialogue::VORNGET(dialogue::vp::IRCK);
    std::string work = plat::pad(rec, LREC);
    int nw = LREC, lw = 0;
    dialogue::VORNBLK(work, nw, lw);

    // A comment, a dialogue command or an empty record holds no data.
    if (work[0] == '\'' || work[0] == '@' || work[0] == ' ') {
        istat = 1;
        return;
    }

    auto items = dialogue::blank_items(MXITEM, LITEM);
    int nit = 0;
    dialogue::VORNITM(work, nw, items, nit, MXITEM);
    // Missing trailing items become "/" and so keep their defaults. With N = 4 and the record "3
    // 5", items 3 and 4 are filled in here; items beyond N are never looked at.
    for (int k = nit; k < n; ++k) plat::assign(items[static_cast<std::size_t>(k)], "/");

    const auto given = [&](std::size_t k) { return plat::trim(items[k]) != "/"; };

    // First pass: every number must decode and, while the range check is on,
    // lie in its range.
    bool failed = false;
    for (std::size_t k = 0; k < un; ++k) {
        // Text items have no range and cannot fail, so they are left to the second pass.
        if (!given(k) || pattern[k] == 'C') continue;
        float r = 0.0f;
        int iv = 0, ierr = 0;
        dialogue::VORNNUM(r, iv, std::string_view(items[k]), LITEM, ierr);
        if (ierr != 0) {
            failed = true;
            // The loop goes on after a failure, so one call reports every item that is out of
            // range, not just the first.
            continue;
        }
        const float lo = range[2 * k], hi = range[2 * k + 1];
        // The bounds themselves are allowed: with 1 to 100, the values 1 and 100 pass and 101
        // fails. Integer items are compared through their real value.
        if (irck != 0 && (r < lo || r > hi)) {
            fio::write(iunit, "(A)", " ** WARNING ** ");
            fio::write(iunit, "(A,I3,A,G15.6,A,G15.6,A)", " Valid range of parameter", static_cast<int>(k + 1), " is (",
                       lo, " ,", hi, " )");
            failed = true;
        }
    }
    // Must stay ahead of the storing pass; this return is what keeps a partly valid record from
    // being stored.
    if (failed) {
        istat = -1;
        decoding_failed(iunit, inderr, rec);
        return;
    }

    // Second pass: store.
    for (std::size_t k = 0; k < un; ++k) {
        if (!given(k)) continue;
        if (pattern[k] == 'C') {
            cval[k] = plat::pad(plat::trim(items[k]), LITEM);
            continue;
        }
        float r = 0.0f;
        int iv = 0, ierr = 0;
        // Decoded again because the first pass keeps no values. The error code needs no test here,
        // as the same item has already decoded without error.
        dialogue::VORNNUM(r, iv, std::string_view(items[k]), LITEM, ierr);
        // A pattern character other than "C" or "I" is stored as a real.
        if (pattern[k] == 'I') ival[k] = iv;
        else rval[k] = r;
    }
    istat = 0;
}

void read_record(int lfu, std::string& line, int& istat) { files::READLN(lfu, line, istat); }

int count_items(std::string_view rec, int n, int maxit) {
    std::string work(rec);
    auto items = dialogue::blank_items(std::max(maxit, 1), LITEM);
    // Keeps the count within the text: for a record of 10 characters and N = 80, only 10 are
    // split.
    int nn = std::min<int>(n, static_cast<int>(work.size()));
    int nit = 0;
    dialogue::VORNITM(work, nn, items, nit, maxit);
    return nit;
}

int match_identifier(int mode, std::string_view rec, int n, std::string_view ident) {
    // The record's words are the pattern, the identifier the text: so the
    // record's words may abbreviate the identifier's, and a record with more
    // words than the identifier does not match.
    const std::string r = plat::pad(rec, static_cast<std::size_t>(std::max(n, 1)));
    // Both texts are padded to at least N characters, so a short identifier such as "LINE DATA"
    // can be compared over 20.
    const std::string id = plat::pad(ident, static_cast<std::size_t>(std::max(n, 1)));
    int n1 = n, n2 = n, match = 0;
    dialogue::VORNIDM(mode, r, n1, id, n2, match);
    return match;
}

bool begins_group(std::string_view rec) {
    const std::string_view t = plat::trim_both(rec);
    // The test for an empty text is needed: without it a blank record, which holds no character
    // other than a hyphen, would pass as a separator.
    if (!t.empty() && t.find_first_not_of('-') == std::string_view::npos) return true;
    // Compared literally, so unlike the identifiers below it must be in capitals and
    // unabbreviated; whatever follows the tenth character is ignored.
    if (plat::sub(t, 1, 10) == "RAO - LINE") return true;
    struct Identifier {
        std::string_view name;
        int n;  // characters compared
    };
    // The length must cover the whole identifier, which is why the two longest names have 34 and
    // 24 instead of 20.
    static constexpr Identifier kGroups[] = {
        {"VESSEL POSITION", 20}, {"LINE DATA", 20},  {"LINE CHARACTERISTICS", 20},
        {"BUOY DATA", 20},       {"END", 20},        {"THRUSTER DATA", 20},
        {"CURVE DATA", 20},      {"AUTOMATIC THRUSTER ASSISTANCE DATA", 34},
        {"DYNAMIC POSITIONING DATA", 24}};
    // Mode 1 splits the record anew for each name, so the result does not depend on which record
    // was split before.
    return std::any_of(std::begin(kGroups), std::end(kGroups),
                       [&](const Identifier& g) { return match_identifier(1, t, g.n, g.name) == 1; });
}

int pause_reader() {
    int ifile = 0, iresu = 0, ist = 0;
    int iaux[2] = {0, 0};
    dialogue::CONTIN(ifile, iresu, iaux, 1, ist);
    return ist;
}

std::string shown(std::string_view rec) { return std::string(plat::trim(rec)); }

// Only writes the message; the caller must itself skip storing the record.
void refuse_number(int iunit, std::string_view what, int value, int lo, int hi, std::string_view rec) {
    blank_line(iunit);
    fio::write(iunit, "(3A,I6,A,I4,A,I4,A)", "  ** ", what, " =", value, " is not given or outside", lo, " to", hi,
               ": record refused");
    fio::write(iunit, "(2A)", "     Record: ", shown(rec));
}

}  // namespace sysdef
