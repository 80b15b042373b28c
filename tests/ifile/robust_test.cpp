// Damaged result files: seeded mutants of a formatted, an unformatted and a
// direct-access file are read and copied; every run ends with a status, and
// the sanitizers of the test build watch every access.
#include <random>

#include "direct_fixture.hpp"

namespace ifile_test {

namespace fio = plat::fio;

namespace {

/// A sequential file of the tests: counted, long, uncounted, text records.
void write_sequential(bool formatted, const std::string& file) {
    // A failed ASSERT returns only from this helper, which therefore has to return void; the
    // calling test goes on with whatever file is there.
    ASSERT_EQ(fio::open({.unit = 21, .file = file, .status = "REPLACE", .form = formatted ? "FORMATTED" : "UNFORMATTED"}), 0);
    int zero = 0, iu = 21, ierr = 0;
    DRES73(zero, "DEFAULT", iu, formatted ? "FORMATTED" : "UNFORMATTED", 0, ierr);
    std::vector<float> r;
    int nwmax = 0;
    if (!formatted) {
        // The record size goes in ahead of the first long record: of the 1500 values below, 4
        // stand in the header and the other 1496 follow as 1024 and 472. The formatted file is
        // written without one.
        r = {2.f, 1024.f, 0.f, 0.f};
        nwmax = 4;
        PRES73("IRECSIZE", 4, r, nwmax, ierr);
    }
    const std::array<int, 3> s{3, 4, 0};
    PTAB73("WFLUIDKN", s, 2, ierr);
    for (auto [i, j, len] : std::vector<std::array<int, 3>>{{1, 1, 30}, {2, 3, 1500}}) {
        r = motion(i, j, len);
        nwmax = len;
        PRES73("W1MOTION", len, r, nwmax, ierr);
    }
    r = {9.f, 4.f, 1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f};
    nwmax = 9;
    PRES73("GCOORD", 9, r, nwmax, ierr);
    std::vector<float> t(5, 0.f);
    t[3] = 1.f;
    std::string line = plat::pad("text line", 72);
    std::vector<std::int32_t> w(19);
    int n = 0, m = 0;
    dafiles::TXPK01(line, n, w, m, 1);
    for (int k = 0; k < m; ++k) t.push_back(detail::w2f(w[static_cast<std::size_t>(k)]));
    // The count covers the five leading values and the packed words, so it can be set only once
    // the line has been appended.
    t[0] = static_cast<float>(t.size());
    nwmax = static_cast<int>(t.size());
    PRES73("TEXT", nwmax, t, nwmax, ierr);
    r = {0.f, 0.f, 0.f, 0.f};
    nwmax = 4;
    PRES73("IEND", 4, r, nwmax, ierr);
    ASSERT_EQ(fio::close(21), 0);
    CLOS73(0, ierr);
}

// One mutant in four is cut to between 0 and size-1 bytes; the others keep their length and have
// one to four bytes overwritten. Text mutants draw on characters that occur in numbers, names and
// line ends, so a newline can split a line in two. A drawn byte may equal the old one, which
// leaves the file unchanged at that place.
std::string mutate(std::string s, std::mt19937& rng, bool text) {
    const int kind = static_cast<int>(rng() % 4);
    // An empty string must leave here, as the remainders below would divide by zero.
    if (s.empty()) return s;
    if (kind == 0) return s.substr(0, rng() % s.size());
    const int n = 1 + static_cast<int>(rng() % 4);
    static const std::string chars = "0123456789-+E. ZAT\n";
    for (int k = 0; k < n; ++k) {
        const std::size_t p = rng() % s.size();
        s[p] = text ? chars[rng() % chars.size()] : static_cast<char>(rng() % 256);
    }
    return s;
}

}  // namespace

class Robust : public Direct {};

TEST_F(Robust, DamagedSequentialFilesCopiedEndWithAStatus) {
    for (bool formatted : {true, false}) {
        write_sequential(formatted, "base.seq");
        const std::string base = testsupport::read_file(dir / "base.seq");
        // Fixed seeds and plain remainders give the same mutants on every run. The generator runs
        // on through the loop, so mutant 40 is reached only by producing the 40 before it.
        std::mt19937 rng(formatted ? 11 : 12);
        for (int seed = 0; seed < 150; ++seed) {
            testsupport::write_file(dir / "bad.seq", mutate(base, rng, formatted));
            ASSERT_EQ(fio::open({.unit = 22, .file = "bad.seq", .status = "OLD", .form = formatted ? "FORMATTED" : "UNFORMATTED"}), 0);
            ASSERT_EQ(fio::open({.unit = 23, .file = "copy.seq", .status = "REPLACE", .form = formatted ? "UNFORMATTED" : "FORMATTED"}), 0);
            int in = 22, out = 23, ierr = 0;
            DRES73(in, formatted ? "FORMATTED" : "UNFORMATTED", out, formatted ? "UNFORMATTED" : "FORMATTED", 0, ierr);
            ASSERT_EQ(ierr, 0);
            MRES73(0, ierr);
            // A damaged file may still copy cleanly, so 0 passes, as does a code from 7301 to 7399
            // with either sign: -7304 is accepted, 7300 is not.
            EXPECT_TRUE(ierr == 0 || (std::abs(ierr) >= 7301 && std::abs(ierr) <= 7399)) << ierr << " mutant " << seed;
            // Both entries are forgotten for the next mutant.
            int gi = -22, go = -23;
            DRES73(gi, formatted ? "FORMATTED" : "UNFORMATTED", go, formatted ? "UNFORMATTED" : "FORMATTED", 0, ierr);
            int zero = 0;
            DRES73(zero, "NONE", zero, "NONE", 0, ierr);
            (void)fio::close(22);
            (void)fio::close(23);
            // SetUp resets the toolkit once per test, not per mutant, so an error left in this
            // shared field would reach the next round.
            dafiles::PCOM00.IERR = 0;
        }
    }
}

TEST_F(Robust, DamagedDirectAccessFilesSelectedAndReadEndWithAStatus) {
    const Written wr = write_file();
    int ierr = 0;
    CLOS73(0, ierr);
    std::vector<bool> textword;
    const auto good = add_directory(wr, 2, textword);
    std::mt19937 rng(7);
    for (int seed = 0; seed < 150; ++seed) {
        // Each mutant starts from the intact words, so damage does not add up from round to round.
        auto w = good;
        const int n = 1 + static_cast<int>(rng() % 6);
        for (int k = 0; k < n; ++k) {
            // Most damage where the structure is: the header chain, the group
            // headers and tables, the directory.
            const int region = static_cast<int>(rng() % 3);
            std::size_t p = 0;
            // The three regions are the first 40 words, 30 words from the W1MOTION header on
            // (IPHED counts from 1, the vector from 0) and the last 12 words.
            if (region == 0) p = rng() % 40;
            else if (region == 1) p = static_cast<std::size_t>(wr.groups.at("W1MOTION").IPHED - 1) + rng() % 30;
            else p = w.size() - 1 - rng() % 12;
            const std::int32_t vals[] = {0, -1, 1, 7, 100000, 2147483647, static_cast<std::int32_t>(rng())};
            w[p] = vals[rng() % 7];
        }
        write_words(dir / "RES.ZVN", w);
        std::string st = "OLD     ";
        OPEN73(1, "", "RES", ".ZVN", st);
        // A mutant refused at opening has its status already; the others are selected and read.
        if (plat::trim(st) != "ERROR") {
            int iref = 0;
            CSEL73(iref, ierr);
            std::vector<float> r(2000);
            for (const char* g : {"W1MOTION", "WDRESREF", "TEXT"}) {
                int nrec = 0, nref = 0;
                std::array<int, 3> ext{};
                GNRC73(g, nrec, ext, nref, ierr);
                REWD73(g, 0, ierr);
                std::string name = g;
                // The limit ends the loop even if damaged links lead the reader round in a circle.
                for (int k = 0; k < 40; ++k) {
                    int nw = 0, nwmax = 2000;
                    GREC73(name, nw, r, nwmax, ierr);
                    if (ierr == 7303 || ierr < 0 || ierr == 7309 || ierr == 7321) break;
                    EXPECT_LE(nw, 2000);
                }
                const std::array<int, 3> ref{1, 1, 0};
                int nw = 0;
                // The number of reference values is what GNRC73 left in nref, so a damaged group
                // header can reach this call too.
                GRES73(g, nw, ref, nref, r, 2000, ierr);
            }
        }
        CLOS73(0, ierr);
        dafiles::PCOM00.IERR = 0;
    }
}

}  // namespace ifile_test
