// A direct-access result file written through the toolkit for the tests:
// its groups, the reads that check it, and the results directory that another
// program would give it.
#pragma once

#include <algorithm>
#include <map>

#include "ifile_fixture.hpp"

namespace ifile_test {

namespace direct_detail {

// Builds a small result file of three groups through the toolkit, reads it back, and can turn the
// closed file's words into those of a file with a results directory. write_file returns the
// descriptors and record lengths that check_reads and add_directory work from, so it runs first,
// and the file must be closed before add_directory loads it. check_reads needs the file as current
// input, either straight after write_file or after reopening and selecting a set. Addresses are
// 1-based words: address a is element a - 1 of a word vector.
inline std::int32_t bswap(std::int32_t w) {
    const auto u = static_cast<std::uint32_t>(w);
    return static_cast<std::int32_t>((u >> 24) | ((u >> 8) & 0xff00U) | ((u << 8) & 0xff0000U) | (u << 24));
}

// POS is the 1-based address of the item's length word, so w[pos] is already the word after it:
// for pos = 1 the name comes from w[1] and w[2].
inline std::string item_name(const std::vector<std::int32_t>& w, int pos) {
    std::string s(8, ' ');
    std::memcpy(s.data(), &w[static_cast<std::size_t>(pos)], 4);
    std::memcpy(s.data() + 4, &w[static_cast<std::size_t>(pos + 1)], 4);
    return s;
}

// The length word 2051 is 8 * 256 + 3: eight characters in an item of three words, itself
// included. NAME8 must hold eight characters, padded with blanks, because eight are copied
// whatever its length.
inline void put_name(std::vector<std::int32_t>& w, int pos, const char* name8) {
    w[static_cast<std::size_t>(pos - 1)] = 2051;
    std::memcpy(&w[static_cast<std::size_t>(pos)], name8, 4);
    std::memcpy(&w[static_cast<std::size_t>(pos + 1)], name8 + 4, 4);
}

inline void write_words(const fs::path& p, const std::vector<std::int32_t>& w) {
    std::string s(w.size() * 4, '\0');
    std::memcpy(s.data(), w.data(), s.size());
    testsupport::write_file(p, s);
}

/// The W1MOTION record (i, j) of the tests: its own length, the references,
/// then values that tell the record from all others.
inline std::vector<float> motion(int i, int j, int len) {
    // LEN must be at least 3, as the first three words are set unconditionally. motion(3, 2, 7)
    // starts 7, 3, 2 and goes on with 3002.004, 3002.005 and so on.
    std::vector<float> r(static_cast<std::size_t>(len));
    r[0] = static_cast<float>(len);
    r[1] = static_cast<float>(i);
    r[2] = static_cast<float>(j);
    for (int k = 4; k <= len; ++k) r[static_cast<std::size_t>(k - 1)] = static_cast<float>(i * 1000 + j) + 0.001f * k;
    return r;
}

const std::string kTitle = "Direct-access result file of the toolkit tests";

struct Written {
    // Copies taken when write_file ends; a table that moves to a new header later leaves its IPHED
    // here out of date.
    std::map<std::string, Desc> groups;
    std::vector<std::pair<std::array<int, 2>, int>> motions;  // (i, j), length
};

}  // namespace direct_detail

using namespace direct_detail;

class Direct : public Toolkit {
protected:
    /// Writes RES.ZVN: W1MOTION (two references, table 3 x 4 extended to 4 x 4
    /// by a record), WDRESREF (one reference), TEXT (a temporary table).
    Written write_file() {
        Written out;
        std::string st = "NEW";
        OPEN73(1, "", "RES", ".ZVN", st);
        EXPECT_EQ(plat::trim(st), "EMPTY") << printed();
        int ierr = 0;
        const std::array<int, 3> m34{3, 4, 0}, d5{5, 0, 0};
        PTAB73("W1MOTION", m34, 2, ierr);
        EXPECT_EQ(ierr, 0) << printed();
        PTAB73("WDRESREF", d5, 1, ierr);
        EXPECT_EQ(ierr, 0);
        // (3, 2) is written before (2, 3) so that writing order and table order differ, and (4, 2)
        // lies outside the 3 x 4 table, which makes PRES73 enlarge it and return 7305.
        for (auto [i, j, len] : std::vector<std::array<int, 3>>{{1, 1, 12}, {1, 4, 30}, {3, 2, 7}, {2, 3, 1500}, {4, 2, 9}}) {
            auto r = motion(i, j, len);
            int nwmax = len;
            PRES73("W1MOTION", len, r, nwmax, ierr);
            EXPECT_EQ(ierr, i == 4 ? 7305 : 0) << i << "," << j << printed();
            out.motions.push_back({{i, j}, len});
        }
        for (int k : {2, 5}) {
            std::vector<float> r{6.f, static_cast<float>(k), 9.81f, 1025.f, 0.5f * k, -1.f};
            int nwmax = 6;
            PRES73("WDRESREF", 6, r, nwmax, ierr);
            EXPECT_EQ(ierr, 0);
        }
        std::vector<float> t(5, 0.f);
        t[3] = 1.f;
        t[4] = 72.f;
        std::string line = plat::pad(kTitle, 72);
        std::vector<std::int32_t> w(19);
        int n = 0, m = 0;
        dafiles::TXPK01(line, n, w, m, 1);
        for (int k = 0; k < m; ++k) t.push_back(detail::w2f(w[static_cast<std::size_t>(k)]));
        // The length is known only after packing: 5 leading words and 19 packed ones make 24.
        t[0] = static_cast<float>(t.size());
        int nwmax = static_cast<int>(t.size());
        PRES73("TEXT", nwmax, t, nwmax, ierr);
        EXPECT_EQ(ierr, 0);
        int md = 1;
        // The first pair names the input and the second the output, so MD 1 serves as both and
        // check_reads can follow without a reopening.
        DRES73(md, "PERKAM", md, "PERKAM", 0, ierr);
        EXPECT_EQ(ierr, 0) << printed();
        // Descriptors are taken after the last record, since the enlargement for (4, 2) would make
        // an earlier copy of W1MOTION wrong.
        for (const char* g : {"W1MOTION", "WDRESREF", "TEXT"}) {
            int ind = 0, nref = 0, irec = 0, s = 0;
            DGIN73(g, ind, nref, irec, s);
            EXPECT_GT(ind, 0) << g;
            if (ind > 0) out.groups[g] = detail::desc(ind);
        }
        return out;
    }

    void check_reads(const Written& wr) {
        int ierr = 0, nw = 0;
        std::vector<float> r(2000);
        for (const auto& [ij, len] : wr.motions) {
            const std::array<int, 3> ref{ij[0], ij[1], 0};
            GRES73("W1MOTION", nw, ref, 2, r, 2000, ierr);
            ASSERT_EQ(ierr, 0) << ij[0] << "," << ij[1] << printed();
            ASSERT_EQ(nw, len);
            const auto want = motion(ij[0], ij[1], len);
            for (int k = 0; k < len; ++k) ASSERT_EQ(r[static_cast<std::size_t>(k)], want[static_cast<std::size_t>(k)]) << k;
        }
        // (2, 2) lies inside the 4 x 4 table but has no record, giving 7306; (5, 1) lies outside
        // it, giving 7305.
        const std::array<int, 3> empty{2, 2, 0}, outside{5, 1, 0};
        GRES73("W1MOTION", nw, empty, 2, r, 2000, ierr);
        EXPECT_EQ(ierr, 7306);
        GRES73("W1MOTION", nw, outside, 2, r, 2000, ierr);
        EXPECT_EQ(ierr, 7305);
        const std::array<int, 3> big{2, 3, 0};
        // Room for 200 of the 1500 words: the record is cut, NW tells how many were stored, and
        // the first word still gives the full length.
        GRES73("W1MOTION", nw, big, 2, r, 200, ierr);
        EXPECT_EQ(ierr, 7304);
        EXPECT_EQ(nw, 200);
        EXPECT_EQ(r[0], 1500.f);
        int nrec = 0, nref = 0;
        std::array<int, 3> ext{};
        GNRC73("W1MOTION", nrec, ext, nref, ierr);
        EXPECT_EQ(ierr, 0);
        EXPECT_EQ(nrec, 5);
        EXPECT_EQ(ext[0], 4);
        EXPECT_EQ(ext[1], 4);
        GNRC73("WDRESREF", nrec, ext, nref, ierr);
        EXPECT_EQ(nrec, 2);
        EXPECT_EQ(ext[0], 5);
        const std::array<int, 3> d5{5, 0, 0}, d3{3, 0, 0};
        GRES73("WDRESREF", nw, d5, 1, r, 200, ierr);
        EXPECT_EQ(ierr, 0);
        EXPECT_EQ(r[4], 2.5f);
        GRES73("WDRESREF", nw, d3, 1, r, 200, ierr);
        EXPECT_EQ(ierr, 7306);
        // In table order, the second reference running fastest, then the first.
        REWD73("W1MOTION", 0, ierr);
        EXPECT_EQ(ierr, 0);
        std::string name = "W1MOTION";
        std::vector<std::array<int, 2>> seen;
        for (int k = 0; k < 10; ++k) {
            int nwmax = 2000;
            GREC73(name, nw, r, nwmax, ierr);
            if (ierr == 7303) break;
            ASSERT_EQ(ierr, 0) << printed();
            seen.push_back({static_cast<int>(r[1]), static_cast<int>(r[2])});
        }
        EXPECT_EQ(seen, (std::vector<std::array<int, 2>>{{1, 1}, {1, 4}, {2, 3}, {3, 2}, {4, 2}}));
        REWD73("W1MOTION", 2, ierr);
        seen.clear();
        for (int k = 0; k < 10; ++k) {
            int nwmax = 2000;
            GREC73(name, nw, r, nwmax, ierr);
            if (ierr == 7303) break;
            seen.push_back({static_cast<int>(r[1]), static_cast<int>(r[2])});
        }
        // Now the first reference runs fastest: (3, 2) and (4, 2), with second reference 2, come
        // before (2, 3).
        EXPECT_EQ(seen, (std::vector<std::array<int, 2>>{{1, 1}, {3, 2}, {4, 2}, {2, 3}, {1, 4}}));
        REWD73("W1MOTION", 1, ierr);
        std::string title(40, ' ');
        std::vector<std::string> lines(3, std::string(80, ' '));
        int ntitl = 0, nlin = 0;
        const std::array<int, 3> one{1, 0, 0};
        GTXT73("TEXT", one, 0, title, ntitl, 3, lines, nlin, ierr);
        EXPECT_EQ(ierr, 0) << printed();
        ASSERT_EQ(nlin, 1);
        EXPECT_EQ(plat::trim(lines[0]), kTitle);
    }

    /// Gives the closed file RES.ZVN a results record (reference IREF) and a
    /// "PTAB" directory of its three groups, as another program writes them;
    /// returns the words.  TEXTWORD marks the words that hold characters.
    std::vector<std::int32_t> add_directory(const Written& wr, int iref, std::vector<bool>& textword) {
        auto w = file_words(dir / "RES.ZVN");
        textword.assign(w.size() + 20, false);
        // The header chain, up to its IDENT record.
        int pos = 1, ident = 0;
        for (int guard = 0; guard < 20; ++guard) {
            const int m = w[static_cast<std::size_t>(pos - 1)] % 256;
            const std::string nm = item_name(w, pos);
            for (int k = 1; k < m; ++k) textword[static_cast<std::size_t>(pos - 1 + k)] = true;
            // The count word follows the item, so the next record is M + NREC words on: with 3 and
            // 5 the chain goes from word 1 to word 9.
            const int nrec = w[static_cast<std::size_t>(pos - 1 + m)];
            if (nm == "FILENAME") {
                // This record holds a second text item right after its count word; its characters
                // must be marked too, or a caller that swaps the unmarked words would scramble
                // them.
                const int p2 = pos + m + 1;
                const int m2 = w[static_cast<std::size_t>(p2 - 1)] % 256;
                for (int k = 1; k < m2; ++k) textword[static_cast<std::size_t>(p2 - 1 + k)] = true;
            }
            if (nm == "IDENT   ") {
                ident = pos;
                break;
            }
            pos += m + nrec;
        }
        EXPECT_GT(ident, 0);
        // The directory at the end of the file.
        const int d = static_cast<int>(w.size()) + 1;
        // Twelve words: three for the name, five of header, a zero and three group addresses. The
        // table address D + 8 in the header points to the zero, and the entries follow it.
        w.resize(w.size() + 12, 0);
        textword.resize(w.size(), false);
        put_name(w, d, "PTAB    ");
        textword[static_cast<std::size_t>(d)] = textword[static_cast<std::size_t>(d + 1)] = true;
        const int g1 = wr.groups.at("W1MOTION").IPHED, g2 = wr.groups.at("WDRESREF").IPHED, g3 = wr.groups.at("TEXT").IPHED;
        const std::array<std::int32_t, 8> dir_words{5, 1, d + 8, 3, 3, 0, g1, g2};
        for (int k = 0; k < 8; ++k) w[static_cast<std::size_t>(d + 2 + k)] = dir_words[static_cast<std::size_t>(k)];
        w[static_cast<std::size_t>(d + 10)] = g3;
        // IDENT becomes RESULTS (reference, directory) and IEND follows.
        EXPECT_LT(ident + 12, std::min({g1, g2, g3}));
        // The two records take words IDENT to IDENT + 11, which must stay below the first group
        // header. The name words here were already marked as text when the chain loop reached
        // IDENT.
        put_name(w, ident, "RESULTS ");
        w[static_cast<std::size_t>(ident + 2)] = 5;
        w[static_cast<std::size_t>(ident + 3)] = iref;
        w[static_cast<std::size_t>(ident + 4)] = d;
        put_name(w, ident + 8, "IEND    ");
        textword[static_cast<std::size_t>(ident + 8)] = textword[static_cast<std::size_t>(ident + 9)] = true;
        w[static_cast<std::size_t>(ident + 10)] = 1;
        // The written length in the first record.
        w[4] = static_cast<std::int32_t>(w.size());
        // Names of the group headers and the packed text of the TEXT record.
        for (const auto& [name, desc] : wr.groups) {
            textword[static_cast<std::size_t>(desc.IPHED)] = textword[static_cast<std::size_t>(desc.IPHED + 1)] = true;
            (void)name;
        }
        const Desc& t = wr.groups.at("TEXT");
        const int p = w[static_cast<std::size_t>(t.IPTAB + 1 - 1)];
        // Words 7 to 24 of the record hold the 72 characters; word 6, the length word of the
        // packed item, is a number and stays unmarked.
        for (int k = 7; k <= 24; ++k) textword[static_cast<std::size_t>(p + k - 2)] = true;
        return w;
    }
};

}  // namespace ifile_test
