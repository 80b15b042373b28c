// The start banner of the listing (BANNER) and the date and time texts it
// shows (TODAY, ACCDAT, ACCTIM, DATCNV).
#include "frame/banner.hpp"

#include <algorithm>
#include <array>

#include "frame/files.hpp"
#include "frame/hosttext.hpp"
#include "frame/install.hpp"
#include "frame/status.hpp"
#include "platform/fio.hpp"
#include "platform/ftext.hpp"
#include "platform/os.hpp"

namespace frame {
namespace {

namespace fio = plat::fio;

// The page is a fixed grid. LINEWIDTH exceeds CUT, so text may be placed beyond column 79 while
// composing and is only shortened when the lines are copied out.
constexpr int NLINES = 70;
constexpr std::size_t LINEWIDTH = 131;
constexpr std::size_t CUT = 79;  // a written line ends at column 79

// The family name ZORVA in block letters, 10 rows of 10-column letters with
// three blank columns between them.
constexpr std::array<std::array<const char*, 10>, 5> kLetters{{
    {{"**********", "**********", "       ***", "      *** ", "     ***  ", "    ***   ", "   ***    ",
      "  ***     ", "**********", "**********"}},
    {{" ******** ", "**********", "***    ***", "***    ***", "***    ***", "***    ***", "***    ***",
      "***    ***", "**********", " ******** "}},
    {{"********* ", "**********", "***    ***", "***    ***", "********* ", "********  ", "***  ***  ",
      "***   *** ", "***    ***", "***    ***"}},
    {{"***    ***", "***    ***", "***    ***", "***    ***", " ***  *** ", " ***  *** ", "  ******  ",
      "  ******  ", "   ****   ", "    **    "}},
    {{"   ****   ", "  ******  ", " ***  *** ", "***    ***", "***    ***", "**********", "**********",
      "***    ***", "***    ***", "***    ***"}},
}};

// Row r (0 to 9) of all five letters side by side: 5 x 10 + 4 x 3 = 62 columns, so a row put at
// column 7 ends at column 68.
std::string block_row(int r) {
    std::string row;
    for (std::size_t l = 0; l < kLetters.size(); ++l) {
        if (l > 0) row += "   ";
        row += kLetters[l][static_cast<std::size_t>(r)];
    }
    return row;
}

// The banner page: lines and columns numbered from 1.
class Page {
public:
    Page() : lines_(NLINES, std::string(LINEWIDTH, ' ')) {}
    /// Puts TEXT on line L from column C on; columns before 1 and after the
    /// page width are dropped.
    void put(int l, int c, std::string_view text) {
        if (l < 1 || l > NLINES) return;
        std::string& line = lines_[static_cast<std::size_t>(l - 1)];
        for (std::size_t k = 0; k < text.size(); ++k) {
            // The column is signed because C may lie below 1; characters falling outside are
            // skipped one by one and the others keep their columns.
            const long col = c + static_cast<long>(k);
            if (col < 1 || col > static_cast<long>(LINEWIDTH)) continue;
            line[static_cast<std::size_t>(col - 1)] = text[k];
        }
    }
    /// Replaces line L from column C to its end by TEXT.
    void put_rest(int l, int c, std::string_view text) {
        if (l < 1 || l > NLINES) return;
        std::string& line = lines_[static_cast<std::size_t>(l - 1)];
        // Unlike put, this also clears what stood there before. In the facts table it must
        // therefore follow the left column: a version text starts at column 18 and keeps 25
        // characters before the computer entry takes over at column 43.
        plat::set_sub(line, static_cast<std::size_t>(c), LINEWIDTH, text);
    }
    // L is not checked here; the caller must stay within 1 to NLINES.
    const std::string& line(int l) const { return lines_[static_cast<std::size_t>(l - 1)]; }

private:
    std::vector<std::string> lines_;
};

const char kMonths[] = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";

}  // namespace

// Composes the whole page in memory, since later parts overlay earlier ones and move down with
// what precedes them, and only then copies out the lines in use.
std::vector<std::string> banner_lines(std::string_view name, std::string_view title, std::string_view version,
                                      std::string_view field4, std::string_view field5, std::string_view date,
                                      std::string_view style) {
    std::vector<std::string> out;
    if (plat::text_eq(style, "NONE")) return out;

    const int n = static_cast<int>(plat::len_trim(name));
    const std::string_view title1 = title.substr(0, std::min<std::size_t>(title.size(), 80));
    const int t = static_cast<int>(plat::len_trim(title1));
    Page page;

    // block letters
    for (int r = 0; r < 10; ++r) page.put(4 + r, 7, block_row(r));

    // the box with the spaced name and the title
    int left = 40, right = 40;
    // The box is centred near column 40 and sized by the wider of name and title. A 6-letter name
    // gives columns 29 to 50, with its letters from 34 to 44; a 30-character title widens that to
    // 20 to 60, with the text from 25 to 54.
    if (n + 44 > right) {
        right = n + 44;
        left = 35 - n;
    }
    // t - t / 2 is the half rounded up, so an odd title length gets its extra column on the right.
    if (t - t / 2 + 45 > right) {
        right = t - t / 2 + 45;
        left = 35 - t / 2;
    }
    // From 70 title characters on, the computed left edge would be column 0 or less.
    left = std::max(left, 1);
    std::string spaced;
    for (int i = 0; i < n; ++i) {
        spaced += name[static_cast<std::size_t>(i)];
        spaced += ' ';
    }
    page.put(18, std::max(40 - n, 1), spaced);
    page.put(20, std::max(40 - t / 2, 1), title1.substr(0, static_cast<std::size_t>(t)));
    page.put(16, left, std::string(static_cast<std::size_t>(right - left + 1), '*'));
    page.put(22, left, std::string(static_cast<std::size_t>(right - left + 1), '*'));
    for (int l = 16; l <= 22; ++l) {
        page.put(l, left, "*");
        page.put(l, right, "*");
    }

    // second title
    int L = 24;
    if (title.size() > 80) {
        const std::string_view title2 = plat::trim(title.substr(80, 80));
        if (!title2.empty()) {
            const int t2 = static_cast<int>(title2.size());
            page.put(L, std::max(40 - t2 / 2, 1), title2);
            L += 2;
        }
    }

    // the run facts
    std::string user(20, ' '), account(20, ' ');
    bool batch = false;
    USRACC(user, account, batch);
    std::string inst(25, ' '), cpu(25, ' '), ostxt(25, ' ');
    int id = 0;
    bool upper = false;
    INSTNF(inst, cpu, ostxt, id, upper);
    // The lengths matter: DATCNV, called through ACCDAT, writes nothing into a text shorter than
    // 11 characters.
    std::string adate(11, ' '), atime(8, ' ');
    ACCDAT(adate);
    ACCTIM(atime);

    const int F = L + 2;
    page.put(F, 3, "Program id   : " + std::string(version));
    page.put(F + 1, 3, "Release date : " + std::string(date));
    page.put(F + 2, 3, "Access time  : " + adate + " " + atime);
    // A blank user or account leaves its place empty; the lines do not close up, because the right
    // column uses the same five.
    if (!plat::is_blank(user)) page.put(F + 3, 3, "User id      : " + user);
    if (!plat::is_blank(account)) page.put(F + 4, 3, "Account      : " + account);
    page.put_rest(F, 43, "Computer         : " + cpu);
    page.put_rest(F + 1, 43, "Impl. update     : " + std::string(field4));
    page.put_rest(F + 2, 43, "Operating system : " + ostxt);
    page.put_rest(F + 3, 43, "CPU id           : " + fio::format("(I10.10)", id));
    page.put_rest(F + 4, 43, "Installation     : " + inst);

    // notes
    int N = F + 4;
    // N is the last line used so far. Notes are split every 50 characters regardless of words, so
    // 120 characters take lines of 50, 50 and 20.
    if (!plat::is_blank(field5)) {
        N = F + 6;
        page.put(N, 3, "Special notes for this program version :");
        const std::string_view notes = plat::trim(field5);
        for (std::size_t p = 0; p < notes.size(); p += 50) {
            ++N;
            page.put(N, 6, notes.substr(p, 50));
        }
    }

    // local addresses
    std::vector<std::string> addr(5, std::string(50, ' '));
    int naddr = 0;
    // naddr bounds the loop below, so it must not exceed the 5 entries handed in.
    CFGITM("GET", "LOCAL-ADDRESSES", addr, 5, naddr);
    int E = N + 2;
    for (int k = 0; k < naddr; ++k) {
        E = N + 3 + k;
        page.put(E, 6, addr[static_cast<std::size_t>(k)]);
    }

    const int last = std::min(E + 2, NLINES);
    for (int l = 1; l <= last; ++l) {
        // Cutting comes before trimming, so blanks left just before the cut go too.
        std::string text(plat::trim(std::string_view(page.line(l)).substr(0, CUT)));
        if (text.empty()) text = " ";
        if (upper) UPCASE(text);
        out.push_back(std::move(text));
    }
    return out;
}

void BANNER(int unit, std::string_view name, std::string_view title, std::string_view version,
            std::string_view field4, std::string_view field5, std::string_view date, std::string_view style) {
    for (const auto& l : banner_lines(name, title, version, field4, field5, date, style))
        fio::write(unit, "(A)", l);
}

// An empty TEXT is first given its 8 characters; otherwise the caller's length stands. Zero-filled
// fields keep the positions fixed for DATCNV: 5 June 2024 gives "20240605".
void TODAY(std::string& text) {
    if (text.empty()) text.assign(8, ' ');
    const auto now = plat::os::local_now();
    plat::assign(text, fio::format("(I4.4,2I2.2)", now.year, now.month, now.day));
}

void DATCNV(std::string_view d8, std::string& d11) {
    if (d11.size() < 11) return;
    // Padding a short date to 8 characters keeps the substr positions below in range.
    const std::string d = plat::pad(d8, 8);
    int mm = 0;
    // An unreadable month counts as 0 and, like one above 12, becomes three blanks, so day and
    // year keep their columns. Month 06 picks offset 15, "JUN".
    if (fio::read_str(d.substr(4, 2), "(I2)", mm) != 0) mm = 0;
    const std::string month =
        mm >= 1 && mm <= 12 ? std::string(kMonths + 3 * (mm - 1), 3) : std::string("   ");  // no such month
    plat::assign(d11, d.substr(6, 2) + "-" + month + "-" + d.substr(0, 4));
}

// Goes through TODAY and DATCNV; a non-empty TEXT shorter than 11 characters comes back unchanged.
void ACCDAT(std::string& text) {
    if (text.empty()) text.assign(11, ' ');
    std::string d8(8, ' ');
    TODAY(d8);
    DATCNV(d8, text);
}

void ACCTIM(std::string& text) {
    if (text.empty()) text.assign(8, ' ');
    const auto now = plat::os::local_now();
    // Two zero-filled digits per field let the pieces be cut at fixed positions: "090503" becomes
    // "09:05:03".
    const std::string hms = fio::format("(3I2.2)", now.hour, now.minute, now.second);
    plat::assign(text, hms.substr(0, 2) + ":" + hms.substr(2, 2) + ":" + hms.substr(4, 2));
}

}  // namespace frame
