// Bad input and the limits of the tables: unreadable headers, files that end
// inside a record, unknown line widths, sizes from a file that do not fit,
// text longer than the buffers, and the pointer-table rules.
#include <functional>

#include "frame/dvkerr.hpp"
#include "frame/files.hpp"
#include "ifile/internal.hpp"
#include "ifile_fixture.hpp"

namespace ifile_test {

namespace fio = plat::fio;

using Faults = Toolkit;

namespace {
// Feeds the toolkit damaged, oversized or contradictory input and checks the error flag together
// with the state left behind. Tests of text input build lines with line16 and cont16;
// open_zvf_input writes them to in.zvf and makes the unit the current input. Tests of
// direct-access tables open a scratch file, define tables with PTAB73, store records with PRES73,
// and then look at descriptors, table entries or reads. NWMAX is passed by reference and can come
// back changed, so it is often set again between calls.
void open_zvf_input(const std::string& text, int unit = 24) {
    testsupport::write_file("in.zvf", text);
    ASSERT_EQ(fio::open({.unit = unit, .file = "in.zvf", .status = "OLD"}), 0);
    int iu = unit, zero = 0, ierr = 0;
    DRES73(iu, "FORMATTED", zero, "DEFAULT", 0, ierr);
    ASSERT_EQ(ierr, 0);
}
// First line of a record: the name in 8 columns, then numbers of 16 columns each. V should hold at
// most four values, which is one line's worth.
std::string line16(const std::string& name, std::vector<float> v) {
    return fio::format("(A8,1P,4E16.8)", plat::pad(name, 8), v) + "\n";
}
// Eight blanks stand where the name would be, which makes the line a continuation of the record
// before it.
std::string cont16(std::vector<float> v) { return fio::format("(8X,1P,4E16.8)", v) + "\n"; }
}  // namespace

// The toolkit's error lines on its print unit through the frame's
// reporter, each the record the toolkit has always written.
TEST_F(Faults, ErrorLinesAsTheyStand) {
    struct Case {
        std::function<void()> write;
        const char* record;
    };
    const Case cases[] = {
        {[] { ifile::detail::error_line("MRES73", -3); }, " *** ERROR RETURN FROM MRES73, ERROR FLAG =    -3"},
        {[] {
             ifile::detail::error_heading(frame::Banner::named, "PTAB73", "(A,I6,A)", ", FLAG=", -12,
                                          " Scratch array not available.");
         },
         " *** ERROR PTAB73, FLAG=   -12 Scratch array not available."},
        {[] { ifile::detail::error_heading(frame::Banner::from_open, "PTCL73", "(A,I6)", ", ERROR FLAG=", -1); },
         " *** ERROR FROM PTCL73, ERROR FLAG=    -1"},
        {[] {
             // The format takes both trailing numbers, each right-justified in six columns: -2
             // becomes four blanks and two characters.
             ifile::detail::error_heading(frame::Banner::return_from_unclosed, "PRES73", "(A,2I6)", ", ERROR FLAG =",
                                          -2, -7);
         },
         " *** ERROR RETURN FROM PRES73, ERROR FLAG =    -2    -7"},
    };
    for (const Case& c : cases) {
        // The printed output accumulates over the cases, so only what follows the earlier length
        // is compared.
        const std::size_t from = printed().size();
        c.write();
        EXPECT_EQ(printed().substr(from), std::string(c.record) + "\n");
    }
}

TEST_F(Faults, MdFileThatIsNotOpenDefinesNothing) {
    reset(10, 2);
    int md = 3, zero = 0, ierr = 0;
    DRES73(md, "PERKAM", zero, "DEFAULT", 0, ierr);  // there is no MD-file 3
    EXPECT_EQ(ierr, -7341);
    EXPECT_EQ(RFTB73.in, 0);
    // The refusal shows in ierr: the shared error flag is back at 0, and no table entry is left
    // half defined.
    EXPECT_EQ(dafiles::PCOM00.IERR, 0);
    for (int i = 1; i <= 10; ++i) EXPECT_TRUE(RFTB73.e[static_cast<std::size_t>(i)].empty());
}

TEST_F(Faults, HeaderChainRunningPastTheFileIsAFailure) {
    // PERKAM, then a SCRATCH record whose length leads beyond the written data.
    std::vector<std::int32_t> w(1100, 0);
    w[0] = 2051;
    w[1] = chars("PERK");
    w[2] = chars("AM  ");
    w[3] = 5;
    w[4] = 1100;
    w[5] = 1;
    w[6] = 1;
    w[8] = 2051;
    w[9] = chars("SCRA");
    w[10] = chars("TCH ");
    // This record starts at word 9, so its successor would start at 9 + 3 + 50000 = 50012, past
    // the 1100 words of the file.
    w[11] = 50000;
    std::string bytes(w.size() * 4, '\0');
    std::memcpy(bytes.data(), w.data(), bytes.size());
    testsupport::write_file(dir / "BAD.ZVN", bytes);
    std::string st = "OLD     ";
    OPEN73(1, "", "BAD", ".ZVN", st);
    EXPECT_EQ(plat::trim(st), "ERROR") << printed();
    EXPECT_EQ(RFTB73.in, 0);
    EXPECT_EQ(dafiles::PCOM00.IERR, 0);
}

TEST_F(Faults, EndOfFileInsideContinuationLinesIsAFailure) {
    // The count says 10, but the two lines hold only 8 values before the file ends.
    open_zvf_input(line16("W1MOTION", {10, 1, 2, 3}) + cont16({4, 5, 6, 7}));
    std::string name(8, ' ');
    std::vector<float> r(100);
    int nw = 0, nwmax = 100, ierr = 0;
    GREC73(name, nw, r, nwmax, ierr);
    EXPECT_EQ(ierr, -7326);
    EXPECT_NE(printed().find("ERROR RETURN FROM GREC73"), std::string::npos);
}

TEST_F(Faults, RecordWithoutCountAtTheEndThenEndOfFile) {
    open_zvf_input(line16("GCOORD", {3, 1, 2, 3}) + cont16({4, 5}));
    std::string name(8, ' ');
    std::vector<float> r(100);
    int nw = 0, nwmax = 100, ierr = 0;
    GREC73(name, nw, r, nwmax, ierr);
    // 7309 still delivers the record that the end of the file closes; the end itself is reported
    // by the next call, with -7301.
    EXPECT_EQ(ierr, 7309);
    // One word ahead of the values and two lines of four fields make 9, the two blank fields
    // included. The leading word moves the file's fifth value, 4, to r[5].
    EXPECT_EQ(nw, 9);
    EXPECT_EQ(r[5], 4.f);
    nwmax = 100;
    GREC73(name, nw, r, nwmax, ierr);
    EXPECT_EQ(ierr, -7301);
}

TEST_F(Faults, CountedRecordCutAndContinued) {
    open_zvf_input(line16("W1MOTION", {10, 1, 2, 3}) + cont16({4, 5, 6, 7}) + cont16({8, 9}) +
                   fio::format("(A8,4(8X,F8.2))", "IEND    ", std::vector<float>{0, 0, 0, 0}) + "\n");
    std::string name(8, ' ');
    std::vector<float> r(9);
    int nw = 0, nwmax = 9, ierr = 0;
    GREC73_R(name, nw, r, nwmax, ierr);
    EXPECT_EQ(ierr, 7304);
    // The third line does not fit in 9 words, so 8 values are stored and pend[1] keeps the 2 still
    // to be read.
    EXPECT_EQ(nw, 8);
    EXPECT_EQ(r[7], 7.f);
    EXPECT_EQ(RFTB73.e[static_cast<std::size_t>(RFTB73.in)].pend[1], 2.f);
    int nwg = 0;
    nwmax = 9;
    const std::array<int, 3> none{};
    // Fetches the pending rest, 8 and 9; the next read then meets the IEND line, which gives 7301.
    GREM73_R(name, nwg, none, 0, 9, r, nwmax, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(nwg, 2);
    EXPECT_EQ(r[0], 8.f);
    EXPECT_EQ(r[1], 9.f);
    nwmax = 9;
    GREC73_R(name, nw, r, nwmax, ierr);
    EXPECT_EQ(ierr, 7301);
}

TEST_F(Faults, TextLongerThanTheCallersArrayIsCutNotOverrun) {
    std::string text = line16("TEXT", {0, 0, 40, 72});
    for (int k = 0; k < 40; ++k) text += plat::pad("line " + std::to_string(k), 72) + "\n";
    open_zvf_input(text);
    std::string name(8, ' ');
    std::vector<float> r(50, -1.f);
    int nw = 0, nwmax = 50, ierr = 0;
    GREC73_R(name, nw, r, nwmax, ierr);
    EXPECT_EQ(ierr, 7304);
    EXPECT_EQ(nwmax, 43);  // header and two lines of 19 words
    EXPECT_EQ(RFTB73.e[static_cast<std::size_t>(RFTB73.in)].pend[3], 3.f);
    // A type-41 text record with lines of 80 characters is refused.
    CLOS73(0, ierr);
    open_zvf_input(line16("TDNODE", {4, 1, 180, 0}) + "        " + std::string(80, 'x') + "\n", 25);
    nwmax = 50;
    GREC73(name, nw, r, nwmax, ierr);
    EXPECT_EQ(ierr, -7326);
}

TEST_F(Faults, DefinitionRecordsThatDoNotFit) {
    std::string st = "SCRATCH ";
    OPEN73(1, " ", " ", "ZVN", st);
    ASSERT_EQ(plat::trim(st), "EMPTY");
    // 50000 x 50000 is 2.5e9 and 3000 x 3000 x 3000 is 2.7e10, both above the largest 32-bit
    // integer, 2147483647.
    open_zvf_input(line16("WBIG", {-100000, 2, 3, 4}) + line16("W2BIG", {-4, 2, 50000, 50000}) +
                   line16("W3BIG", {-5, 3, 3000, 3000}) + cont16({3000}));
    int md = 1, iu = 24, ierr = 0;
    DRES73(iu, "FORMATTED", md, "PERKAM", 0, ierr);
    std::string name(8, ' ');
    std::vector<float> r(100);
    int nw = 0, nwmax = 100;
    GREC73(name, nw, r, nwmax, ierr);
    EXPECT_EQ(ierr, -7326);  // 100000 definition values
    nwmax = 100;
    // A refused record is still consumed, so each call meets the next definition.
    GREC73(name, nw, r, nwmax, ierr);
    EXPECT_EQ(ierr, -7335);  // 50000 x 50000
    nwmax = 100;
    GREC73(name, nw, r, nwmax, ierr);
    EXPECT_EQ(ierr, -7335);  // 3000 x 3000 x 3000
    int ind = 0, nref = 0, irec = 0, s = 0;
    DGOU73("W2BIG", ind, nref, irec, s);
    ASSERT_GT(ind, 0);
    EXPECT_EQ(detail::desc(ind).NWALL, 0);
    EXPECT_EQ(dafiles::PCOM00.IERR, 0);
    // A type code of more than three digits.
    CLOS73(0, ierr);
    // 2.0e9 still fits a 32-bit integer, so it is the code's size that is refused, not its
    // conversion.
    open_zvf_input(line16("WCODE", {-4, 2.0e9f, 3, 4}), 26);
    std::string st2 = "SCRATCH ";
    OPEN73(1, " ", " ", "ZVN", st2);
    iu = 26;
    DRES73(iu, "FORMATTED", md, "PERKAM", 0, ierr);
    nwmax = 100;
    GREC73(name, nw, r, nwmax, ierr);
    EXPECT_EQ(ierr, -7326);
    const std::array<int, 3> sz{2, 2, 0};
    PTAB73("WCODE", sz, 99999, ierr);
    EXPECT_EQ(ierr, -7312);
}

TEST_F(Faults, UnknownLineWidthWritesNothingAndFails) {
    ASSERT_EQ(fio::open({.unit = 21, .file = "out.zvf", .status = "NEW"}), 0);
    int zero = 0, iu = 21, ierr = 0;
    DRES73(zero, "DEFAULT", iu, "FORMATTED", 0, ierr);
    // Has to follow DRES73, which makes this file the current output that RFTB73.out points to.
    RFTB73.e[static_cast<std::size_t>(RFTB73.out)].width = 20;
    std::vector<float> r{6, 1, 2, 3, 4, 5};
    int nwmax = 6;
    PRES73("W1MOTION", 6, r, nwmax, ierr);
    EXPECT_EQ(ierr, -7316);
    int iref[3] = {1, 0, 0};
    PREM73("W1MOTION", 6, iref, 1, 5, r, nwmax, ierr);
    EXPECT_EQ(ierr, -7316);
    ASSERT_EQ(fio::close(21), 0);
    EXPECT_EQ(testsupport::read_file(dir / "out.zvf"), "");
}

TEST_F(Faults, PointerTableRules) {
    std::string st = "SCRATCH ";
    OPEN73(1, " ", " ", "ZVN", st);
    int ierr = 0;
    const std::array<int, 3> s10{10, 10, 0}, s5{5, 10, 0}, s12{12, 10, 0};
    PTAB73("W1MOTION", s10, 2, ierr);
    EXPECT_EQ(ierr, 0);
    PTAB73("W1MOTION", s10, 2, ierr);
    EXPECT_EQ(ierr, 7310);
    std::vector<float> r{8, 3, 4, 1, 1, 1, 1, 1};
    int nwmax = 8;
    PRES73("W1MOTION", 8, r, nwmax, ierr);
    EXPECT_EQ(ierr, 0);
    PRES73("W1MOTION", 8, r, nwmax, ierr);
    EXPECT_EQ(ierr, 7307);  // the same references again
    // The references are now (7, 4), so the first size cannot go below 7: a request for 5 gives
    // 7333, while 12 enlarges the table and gives 7310.
    r[1] = 7;  // used size 7 from now on
    PRES73("W1MOTION", 8, r, nwmax, ierr);
    PTAB73("W1MOTION", s5, 2, ierr);
    EXPECT_EQ(ierr, 7333);
    PTAB73("W1MOTION", s12, 2, ierr);
    EXPECT_EQ(ierr, 7310);
    int ind = 0, nref = 0, irec = 0, s = 0;
    DGOU73("W1MOTION", ind, nref, irec, s);
    const Desc d = detail::desc(ind);
    EXPECT_EQ(d.NWALL, 12);
    // Entry (i, j) is at IPTAB + NWALL2 * (i - 1) + j; with a second size of 10, (3, 4) is at
    // IPTAB + 24.
    EXPECT_EQ(detail::read_int(1, d.IPTAB + 10 * 2 + 4) > 0, true);  // (3, 4) carried over
    std::vector<float> back(20);
    int nw = 0;
    int md = 1;
    DRES73(md, "PERKAM", md, "PERKAM", 0, ierr);
    const std::array<int, 3> r34{3, 4, 0}, r74{7, 4, 0};
    GRES73("W1MOTION", nw, r34, 2, back, 20, ierr);
    EXPECT_EQ(ierr, 0);
    GRES73("W1MOTION", nw, r74, 2, back, 20, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(back[1], 7.f);
    // A temporary two-reference table completed to the references met.
    std::vector<float> a{5, 3, 7, 0, 1}, b{5, 1, 2, 0, 2};
    nwmax = 5;
    PRES73("AMDMASS2", 5, a, nwmax, ierr);
    EXPECT_EQ(ierr, 0);
    DGOU73("AMDMASS2", ind, nref, irec, s);
    ASSERT_GT(ind, 0);
    // An unknown name gets one reference value; ask for two with PTAB73 first.
    (void)b;
    // Sizes beyond the integers are refused before anything is written.
    const std::array<int, 3> huge{50000, 50000, 0};
    PTAB73("W1VELOCI", huge, 2, ierr);
    EXPECT_EQ(ierr, -7335);
    // The 201st data group.
    int last = 0;
    // The groups made above count too, so the loop starts from NGROUP and gives each new group a
    // name of its own; number 201 fails and the count stays at 200.
    for (int k = DGRP73.NGROUP + 1; k <= 201; ++k) {
        const std::array<int, 3> one{1, 0, 0};
        PTAB73("G" + std::to_string(k), one, 1, last);
        if (last < 0) break;
    }
    EXPECT_EQ(last, -7334);
    EXPECT_EQ(DGRP73.NGROUP, 200);
}

TEST_F(Faults, TemporaryTwoReferenceTableCompleted) {
    std::string st = "SCRATCH ";
    OPEN73(1, " ", " ", "ZVN", st);
    int ierr = 0;
    // Zero sizes ask for a temporary table: NWALL is -1 while records come in, and PTCL73 fixes
    // the sizes from the references met.
    const std::array<int, 3> temp{0, 0, 0};
    PTAB73("WTEMP", temp, 2, ierr);
    EXPECT_EQ(ierr, 0);
    // B and C share the references (1, 2) and differ in the last word, which later tells which one
    // was kept.
    std::vector<float> a{5, 3, 7, 0, 1}, b{5, 1, 2, 0, 2}, c{5, 1, 2, 0, 3};
    int nwmax = 5;
    for (auto* r : {&a, &b, &c}) {
        nwmax = 5;
        PRES73("WTEMP", 5, *r, nwmax, ierr);
        EXPECT_EQ(ierr, 0);
    }
    int ind = 0, nref = 0, irec = 0, s = 0;
    DGOU73("WTEMP", ind, nref, irec, s);
    EXPECT_EQ(detail::desc(ind).NWALL, -1);
    PTCL73("WTEMP", ierr);
    EXPECT_EQ(ierr, 7307);  // (1, 2) twice: the second is left out
    const Desc d = detail::desc(ind);
    EXPECT_EQ(d.NWALL, 3);
    EXPECT_EQ(d.NWALL2, 7);
    EXPECT_EQ(d.IATAB, 0);
    // With a second size of 7, (3, 7) is entry 7 * 2 + 7 = 21 and (1, 2) is entry 2.
    const int p37 = detail::read_int(1, d.IPTAB + 21), p12 = detail::read_int(1, d.IPTAB + 2);
    EXPECT_GT(p37, 0);
    EXPECT_GT(p12, 0);
    EXPECT_EQ(detail::w2f(detail::read_word(1, p37 + 4)), 1.f);
    // The value 2 is B's, so the first of the two records keeps the entry.
    EXPECT_EQ(detail::w2f(detail::read_word(1, p12 + 4)), 2.f);
    for (int k = 1; k <= 21; ++k)
        if (k != 21 && k != 2) {
            EXPECT_EQ(detail::read_int(1, d.IPTAB + k), 0) << k;
        }
}

TEST_F(Faults, ChainedRecordsLinked) {
    std::string st = "SCRATCH ";
    OPEN73(1, " ", " ", "ZVN", st);
    int ierr = 0;
    const std::array<int, 3> s{4, 4, 0};
    PTAB73("BNLOAD", s, 52, ierr);  // kind 5, two references
    EXPECT_EQ(ierr, 0);
    // Both records have references 2 and 3, here in words 2 and 6, and differ in word 7. This kind
    // links them instead of answering the second with 7307, as W1MOTION does.
    std::vector<float> a{7, 2, 0, 0, 0, 3, 11}, b{7, 2, 0, 0, 0, 3, 22};
    int nwmax = 7;
    PRES73("BNLOAD", 7, a, nwmax, ierr);
    EXPECT_EQ(ierr, 0);
    PRES73("BNLOAD", 7, b, nwmax, ierr);
    EXPECT_EQ(ierr, 0);
    int md = 1;
    DRES73(md, "PERKAM", md, "PERKAM", 0, ierr);
    std::vector<float> r(20);
    int nw = 0;
    const std::array<int, 3> k23{2, 3, 0};
    GRES73("BNLOAD", nw, k23, 2, r, 20, ierr);
    // 7351 comes with the first record of the chain; the sequential read below returns it again
    // and then gives 7352 with the second.
    EXPECT_EQ(ierr, 7351);
    EXPECT_EQ(r[6], 11.f);
    int nrec = 0, nref = 0;
    std::array<int, 3> ext{};
    GNRC73("BNLOAD", nrec, ext, nref, ierr);
    EXPECT_EQ(nrec, 2);
    REWD73("BNLOAD", 0, ierr);
    std::string name = "BNLOAD";
    nwmax = 20;
    GREC73(name, nw, r, nwmax, ierr);
    EXPECT_EQ(ierr, 7351);
    EXPECT_EQ(r[6], 11.f);
    nwmax = 20;
    GREC73(name, nw, r, nwmax, ierr);
    EXPECT_EQ(ierr, 7352);
    EXPECT_EQ(r[6], 22.f);
    nwmax = 20;
    GREC73(name, nw, r, nwmax, ierr);
    EXPECT_EQ(ierr, 7303);
}

}  // namespace ifile_test

namespace ifile_test {

TEST_F(Faults, ScratchFileNeverTakesAnExistingFile) {
    std::string tmp(80, ' ');
    frame::TMPNAM(tmp);
    std::string prefix(plat::trim(tmp));
    for (char& c : prefix)
        if (c == '\\') c = '/';
    // Occupies the name formed from the prefix TMPNAM has just returned, so that OPEN73 would hit
    // this file if it took that name unchecked.
    const std::string taken = prefix + "ZVN";
    testsupport::write_file(taken, "KEEP");
    reset(10, 2);
    std::string st = "SCRATCH ";
    OPEN73(1, " ", " ", "ZVN", st);
    ASSERT_EQ(plat::trim(st), "EMPTY") << printed();
    std::string st2 = "SCRATCH ";
    OPEN73(2, " ", " ", "ZVN", st2);
    ASSERT_EQ(plat::trim(st2), "EMPTY") << printed();
    // Both scratch files work, and the file that was there is untouched.
    for (int f : {1, 2}) {
        int zero = 0, ff = f, ierr = 0;
        DRES73(zero, "DEFAULT", ff, "PERKAM", 0, ierr);
        std::vector<float> r{5.f, 1.f, static_cast<float>(f), 3.f, 4.f};
        int nwmax = 5;
        PRES73("WDRESREF", 5, r, nwmax, ierr);
        ASSERT_EQ(ierr, 0);
    }
    // The contents are compared, not just the presence: a scratch open that truncated the file
    // would leave it empty.
    EXPECT_EQ(testsupport::read_file(taken), "KEEP");
}

}  // namespace ifile_test
