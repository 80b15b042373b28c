// The result file copy: a formatted file read the way the hydrodynamic import
// reads it (through a scratch direct-access copy, the 22 data types
// registered first), a direct-access file copied to an unformatted one with
// long records in pieces, and several files written at once.
#include <map>
#include <random>
#include <tuple>

#include "ifile_fixture.hpp"

namespace ifile_test {

namespace fio = plat::fio;

namespace {

// Builds a test record whose content can be recomputed from its key alone, so the readers below
// need no stored copy. Elements 1 to 3 are the length and the two reference numbers, and element k
// from 4 on is k/2 + 100i + j: record(2, 1, 1028) has 2 + 201 = 203 as its fourth. These values
// are halves of whole numbers, held exactly in a float, so tests can compare with equality. LEN
// must be at least 3, as the first three elements are stored unconditionally.
std::vector<float> record(int i, int j, int len) {
    std::vector<float> r(static_cast<std::size_t>(len));
    r[0] = static_cast<float>(len);
    r[1] = static_cast<float>(i);
    r[2] = static_cast<float>(j);
    for (int k = 4; k <= len; ++k) r[static_cast<std::size_t>(k - 1)] = static_cast<float>(k) * 0.5f + static_cast<float>(i * 100 + j);
    return r;
}

/// The 22 data types of the hydrodynamic import, as it registers them.
void register_types() {
    static const std::array<std::pair<const char*, int>, 22> types{{
        {"WGLOBDEF", 0}, {"WBODCON", 1},  {"WDRESREF", 1}, {"WFKPOINT", 1}, {"WFLUIDKN", 2}, {"WBODY", 1},
        {"WSECTION", 2}, {"W1SFORCE", 3}, {"W1EXFORC", 2}, {"W1MOTION", 2}, {"W2HDRIFT", 2}, {"W2MDRIFT", 2},
        {"W1MATRIX", 1}, {"WGRESPON", 3}, {"WSCATTER", 2}, {"W2EXFDIF", 2}, {"W2EXFSUM", 2}, {"W1PANPRE", 3},
        {"WSURFACE", 2}, {"GCOORD", 1},   {"GELMNT1", 1},  {"GNODE", 1}}};
    const std::array<int, 3> sizes{10, 10, 10};
    for (const auto& [name, code] : types) {
        int ierr = 0;
        PTAB73(name, sizes, code, ierr);
        // Positive statuses pass; only negative ones fail. A fatal assertion leaves this helper
        // but not the calling test, which therefore checks the group count itself.
        ASSERT_GE(ierr, 0) << name;
    }
}

// Reference numbers and lengths, chosen around the split used in unformatted files: 4 values in
// the header, then pieces of at most 1024. So 1028 fills exactly one piece, 1029 spills one value
// into a second, 3000 needs three, and 5 leaves a single value after the header. The keys ascend,
// so writing order and reference order are the same for the sequential reads.
const std::vector<std::array<int, 3>> kRecords{{1, 1, 40}, {1, 2, 3000}, {2, 1, 1028}, {2, 2, 1029}, {3, 5, 5}};

}  // namespace

using Copy = Toolkit;

TEST_F(Copy, FormattedFileReadThroughAScratchCopyAsTheImportDoes) {
    // The file, written through the toolkit.
    ASSERT_EQ(fio::open({.unit = 21, .file = "SHIP.ZVF", .status = "NEW"}), 0);
    int zero = 0, iu = 21, ierr = 0;
    DRES73(zero, "DEFAULT", iu, "FORMATTED", 0, ierr);
    std::vector<float> g{5.f, 9.81f, 1025.f, 320.f, 0.f};
    int nwmax = 5;
    PRES73("WGLOBDEF", 5, g, nwmax, ierr);
    for (const auto& [i, j, len] : kRecords) {
        auto r = record(i, j, len);
        nwmax = len;
        PRES73("W1MOTION", len, r, nwmax, ierr);
        ASSERT_EQ(ierr, 0);
    }
    // The end record has to be written while unit 21 is still open and selected as output.
    std::vector<float> e{4.f, 0.f, 0.f, 0.f};
    nwmax = 4;
    PRES73("IEND", 4, e, nwmax, ierr);
    ASSERT_EQ(fio::close(21), 0);
    CLOS73(0, ierr);

    // The import's steps.
    ASSERT_EQ(fio::open({.unit = 22, .file = "SHIP.ZVF", .status = "OLD"}), 0);
    std::string st = "SCRATCH";
    OPEN73(1, " ", " ", "ZVN", st);
    ASSERT_EQ(plat::trim(st), "EMPTY");
    int in = 22, md = 1;
    DRES73(in, "FORMATTED", md, "PERKAM", 0, ierr);
    ASSERT_EQ(ierr, 0);
    // Registration comes after the files are selected and before the copy, so the groups exist
    // when the first record arrives.
    register_types();
    EXPECT_EQ(DGRP73.NGROUP, 22);
    MRES73(0, ierr);
    // 7301 goes with the end record of zeros written above. A copy from a direct-access input, as
    // in the next test, ends with the status of its last record instead.
    EXPECT_EQ(ierr, 7301) << printed();
    // The scratch file was only the output of the copy; it has to become the input before records
    // can be fetched from it.
    DRES73(md, "PERKAM", md, "PERKAM", 0, ierr);
    ASSERT_EQ(ierr, 0) << printed();
    std::vector<float> r(4000);
    int nw = 0;
    for (const auto& [i, j, len] : kRecords) {
        const std::array<int, 3> ref{i, j, 0};
        GRES73("W1MOTION", nw, ref, 2, r, 4000, ierr);
        ASSERT_EQ(ierr, 0) << i << "," << j << printed();
        ASSERT_EQ(nw, len);
        const auto want = record(i, j, len);
        for (int k = 0; k < len; ++k) ASSERT_EQ(r[static_cast<std::size_t>(k)], want[static_cast<std::size_t>(k)]) << k;
    }
    int nrec = 0, nref = 0;
    std::array<int, 3> ext{};
    // WGLOBDEF is registered with code 0 and has no reference numbers to look it up by, so it is
    // counted, rewound and read sequentially.
    GNRC73("WGLOBDEF", nrec, ext, nref, ierr);
    EXPECT_EQ(nrec, 1);
    REWD73("WGLOBDEF", 0, ierr);
    std::string name = "WGLOBDEF";
    nwmax = 16;
    GREC73(name, nw, r, nwmax, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(r[1], 9.81f);
    EXPECT_EQ(r[2], 1025.f);
    CLOS73(0, ierr);
    EXPECT_EQ(ierr, 0);
}

TEST_F(Copy, DirectFileToUnformattedFileInPieces) {
    std::string st = "NEW";
    OPEN73(1, "", "SRC", ".ZVN", st);
    int ierr = 0;
    for (const auto& [i, j, len] : kRecords) {
        auto r = record(i, j, len);
        int nwmax = len;
        PRES73("W1MOTION", len, r, nwmax, ierr);
        ASSERT_EQ(ierr, 0);
    }
    int md = 1;
    DRES73(md, "PERKAM", md, "PERKAM", 0, ierr);
    ASSERT_EQ(fio::open({.unit = 21, .file = "OUT.ZVU", .status = "NEW", .form = "UNFORMATTED"}), 0);
    int iu = 21;
    DRES73(md, "PERKAM", iu, "UNFORMATTED", 0, ierr);
    ASSERT_EQ(ierr, 0);
    MRES73(0, ierr);
    EXPECT_EQ(ierr, 0) << printed();
    ASSERT_EQ(fio::close(21), 0);
    // The records of the file, as the runtime reads them: their sizes.
    ASSERT_EQ(fio::open({.unit = 23, .file = "OUT.ZVU", .status = "OLD", .form = "UNFORMATTED"}), 0);
    std::vector<int> sizes;
    std::string bytes = testsupport::read_file(dir / "OUT.ZVU");
    // Each record is framed by a 4-byte length before and after its data, so the step is n + 8:
    // the first record has 24 bytes and the next length is at offset 32. The sizes are bytes, at 4
    // per value: 36 values give 144, and 948 give 3792.
    for (std::size_t p = 0; p + 4 <= bytes.size();) {
        std::int32_t n = 0;
        std::memcpy(&n, bytes.data() + p, 4);
        sizes.push_back(n);
        p += 8 + static_cast<std::size_t>(n);
    }
    // IRECSIZE, the definition (a header record alone), the records: 40 ->
    // header + 36; 3000 -> header + 1024 + 1024 + 948; 1028 -> header + 1024;
    // 1029 -> header + 1024 + 1; 5 -> header + 1; IEND.
    EXPECT_EQ(sizes, (std::vector<int>{24, 24, 24, 144, 24, 4096, 4096, 3792, 24, 4096, 24, 4096, 4, 24, 4, 24}));
    // Read back with the reader: the last record is the end of a superelement.
    int zero = 0, in = 23;
    DRES73(in, "UNFORMATTED", zero, "DEFAULT", 0, ierr);
    std::string name(8, ' ');
    std::vector<float> r(4000);
    int nw = 0;
    for (const auto& [i, j, len] : kRecords) {
        int nwmax = 4000;
        GREC73(name, nw, r, nwmax, ierr);
        ASSERT_EQ(ierr, 7309) << printed();  // a predefined name, no data group here
        ASSERT_EQ(nw, len);
        const auto want = record(i, j, len);
        for (int k = 0; k < len; ++k) ASSERT_EQ(r[static_cast<std::size_t>(k)], want[static_cast<std::size_t>(k)]);
    }
    int nwmax = 4000;
    GREC73(name, nw, r, nwmax, ierr);
    EXPECT_EQ(ierr, 7302);
}

// Selecting one file as both input and output is accepted, and other tests rely on it to read back
// what they wrote; it is the copy that refuses the pair.
TEST_F(Copy, SameFileRefused) {
    std::string st = "SCRATCH";
    OPEN73(1, " ", " ", "ZVN", st);
    int md = 1, ierr = 0;
    DRES73(md, "PERKAM", md, "PERKAM", 0, ierr);
    MRES73(0, ierr);
    EXPECT_EQ(ierr, -7308);
}

TEST_F(Copy, ManyFilesWrittenAtOnceLoseNothing) {
    reset(10, 3);
    for (int f = 1; f <= 3; ++f) {
        std::string st = "NEW";
        OPEN73(f, "", "F" + std::to_string(f), ".ZVN", st);
        ASSERT_EQ(plat::trim(st), "EMPTY");
    }
    // The fixed seed makes every run write the same sequence. There are 3 x 15 x 20 = 900 possible
    // keys for 1500 draws, so repeats are certain and are skipped, leaving one expected length per
    // key.
    std::mt19937 rng(12345);
    std::map<std::tuple<int, int, int>, int> lengths;
    int ierr = 0;
    for (int n = 0; n < 1500; ++n) {
        int f = 1 + static_cast<int>(rng() % 3);
        int i = 1 + static_cast<int>(rng() % 15), j = 1 + static_cast<int>(rng() % 20);
        if (lengths.count({f, i, j})) continue;
        // Lengths run from 4 to 703: the fourth element is overwritten below, and the read buffer
        // holds 800.
        int len = 4 + static_cast<int>(rng() % 700);
        int zero = 0;
        // The output changes from record to record, so writes to the three files are interleaved.
        DRES73(zero, "DEFAULT", f, "PERKAM", 0, ierr);
        auto r = record(i, j, len);
        // Files 1 and 3 use the same group name and key range; the file number in the record
        // exposes one that landed in the wrong file.
        r[3] = static_cast<float>(f);
        int nwmax = len;
        PRES73(f == 2 ? "W1MOTION" : "W1VELOCI", len, r, nwmax, ierr);
        ASSERT_EQ(ierr, 0) << printed();
        lengths[{f, i, j}] = len;
    }
    for (int f = 1; f <= 3; ++f) {
        // Output first, then the same file as input: its tables are completed.
        int ff = f, zero = 0;
        DRES73(zero, "DEFAULT", ff, "PERKAM", 0, ierr);
        DRES73(ff, "PERKAM", ff, "PERKAM", 0, ierr);
        ASSERT_EQ(ierr, 0) << printed();
    }
    std::vector<float> r(800);
    // The map is ordered by file, then by reference numbers, so records are fetched in a different
    // order from the random one in which they were written.
    for (const auto& [key, len] : lengths) {
        auto [f, i, j] = key;
        int ff = f, zero = 0;
        DRES73(ff, "PERKAM", zero, "DEFAULT", 0, ierr);
        const std::array<int, 3> ref{i, j, 0};
        int nw = 0;
        GRES73(f == 2 ? "W1MOTION" : "W1VELOCI", nw, ref, 2, r, 800, ierr);
        ASSERT_EQ(ierr, 0) << f << " " << i << " " << j;
        ASSERT_EQ(nw, len);
        auto want = record(i, j, len);
        want[3] = static_cast<float>(f);
        for (int k = 0; k < len; ++k) ASSERT_EQ(r[static_cast<std::size_t>(k)], want[static_cast<std::size_t>(k)]);
    }
}

}  // namespace ifile_test

namespace ifile_test {

TEST_F(Copy, DoublePrecisionGroupToFormattedFileIn24Columns) {
    std::string st = "NEW";
    OPEN73(1, "", "SRC", ".ZVN", st);
    int ierr = 0;
    const std::array<int, 3> five{5, 0, 0};
    // Code 201 makes this group's records go out in 24-column fields, whereas WDRESREF below keeps
    // 16 columns.
    PTAB73("WPREC2", five, 201, ierr);
    ASSERT_EQ(ierr, 0);
    // 0.1, 1/3 and -2.5e-9 have no exact binary form, so they test the decimal round trip. Six
    // values also need a continuation line, four and then two.
    std::vector<float> a{6.f, 2.f, 0.1f, 1.0f / 3.0f, -2.5e-9f, 7.f};
    int nwmax = 6;
    PRES73("WPREC2", 6, a, nwmax, ierr);
    ASSERT_EQ(ierr, 0) << printed();
    std::vector<float> b{5.f, 1.f, 9.81f, 1025.f, 0.f};
    nwmax = 5;
    PRES73("WDRESREF", 5, b, nwmax, ierr);
    int md = 1;
    DRES73(md, "PERKAM", md, "PERKAM", 0, ierr);
    ASSERT_EQ(fio::open({.unit = 21, .file = "OUT.ZVF", .status = "NEW"}), 0);
    int iu = 21;
    DRES73(md, "PERKAM", iu, "FORMATTED", 0, ierr);
    MRES73(0, ierr);
    EXPECT_EQ(ierr, 0) << printed();
    ASSERT_EQ(fio::close(21), 0);
    const auto lines = testsupport::lines_of(testsupport::read_file(dir / "OUT.ZVF"));
    // The definition carries size 2, the highest reference written, not the registered 5. A FORMAT
    // record precedes each change of column width, and WDRESREF gets no definition record.
    const std::vector<std::string> want{
        fio::format("(A8,1P,4E16.8)", "WPREC2  ", std::vector<float>{-4.f, 201.f, 2.f, 24.16f}),  // the used size
        fio::format("(A8,4(8X,F8.2))", "FORMAT24", std::vector<float>{2.f, 24.16f}),
        fio::format("(A8,1P,4E24.16)", "WPREC2  ", std::vector<float>{6.f, 2.f, 0.1f, 1.0f / 3.0f}),
        fio::format("(8X,1P,4E24.16)", std::vector<float>{-2.5e-9f, 7.f}),
        fio::format("(A8,4(8X,F8.2))", "FORMAT16", std::vector<float>{2.f, 16.8f}),
        fio::format("(A8,1P,4E16.8)", "WDRESREF", std::vector<float>{5.f, 1.f, 9.81f, 1025.f}),
        fio::format("(8X,1P,4E16.8)", std::vector<float>{0.f}),
        fio::format("(A8,4(8X,F8.2))", "IEND    ", std::vector<float>{1.f, 0.f, 0.f, 0.f})};
    EXPECT_EQ(lines, want);
    // 8 columns for the name and 4 x 24 for the values.
    EXPECT_EQ(lines.at(2).size(), 104U);
    // Read back: the 24-column record arrives whole, bit for bit.
    CLOS73(0, ierr);
    ASSERT_EQ(fio::open({.unit = 22, .file = "OUT.ZVF", .status = "OLD"}), 0);
    int in = 22, zero = 0;
    DRES73(in, "FORMATTED", zero, "DEFAULT", 0, ierr);
    std::string name(8, ' ');
    std::vector<float> r(50);
    int nw = 0;
    nwmax = 50;
    GREC73(name, nw, r, nwmax, ierr);
    // The definition record is answered by a status of its own and no values. The FORMAT lines are
    // never handed out: the next call already returns the six data values.
    EXPECT_EQ(ierr, 7354);
    EXPECT_EQ(nw, 0);
    nwmax = 50;
    GREC73(name, nw, r, nwmax, ierr);
    ASSERT_EQ(nw, 6);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(fw(r[static_cast<std::size_t>(k)]), fw(a[static_cast<std::size_t>(k)])) << k;
    nwmax = 50;
    GREC73(name, nw, r, nwmax, ierr);
    EXPECT_EQ(name, "WDRESREF");
    EXPECT_EQ(r[2], 9.81f);
    nwmax = 50;
    GREC73(name, nw, r, nwmax, ierr);
    EXPECT_EQ(ierr, 7302);
}

}  // namespace ifile_test
