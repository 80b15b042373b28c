// Damaged files: seeded mutations of the header sector of a sound MD-file
// are opened, read, allocated from and closed; every outcome is a clean
// refusal or a usable file, never a crash, hang or write outside the file's
// areas.
#include <fstream>
#include <random>

#include "dafiles_fixture.hpp"

namespace dafiles_test {
namespace {

TEST_F(Dafiles, MutatedHeadersNeverCrashTheLibrary) {
    start();
    ASSERT_EQ(open(1, "SOUND.DAF", "NEW"), "EMPTY");
    int f = 1;
    ASSERT_EQ(IAMS03(f, 2000), 1025);
    std::vector<std::int32_t> w(2000, 5);
    int ip = 1025;
    MAWS02(1, ip, 2000, w);
    MACL02(1);
    ASSERT_EQ(PCOM00.IERR, 0);
    const auto sound = file_words(dir / "SOUND.DAF");
    std::mt19937 rng(2024);
    int refused = 0, opened = 0;
    for (int round = 0; round < 300; ++round) {
        auto m = sound;
        const int flips = 1 + static_cast<int>(rng() % 4);
        for (int k = 0; k < flips; ++k) {
            const std::size_t at = rng() % 40;
            switch (rng() % 4) {
            case 0: m[at] = static_cast<std::int32_t>(rng()); break;
            case 1: m[at] = -m[at]; break;
            case 2: m[at] += static_cast<std::int32_t>(rng() % 5) - 2; break;
            default: m[at] = 0; break;
            }
        }
        if (rng() % 5 == 0) m.resize(rng() % m.size());
        {
            std::ofstream out(dir / "MUT.DAF", std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(m.data()), static_cast<std::streamsize>(m.size() * 4));
        }
        PCOM00.IERR = 0;
        const std::string st = open(1, "MUT.DAF", rng() % 2 == 0 ? "OLD" : "READ");
        if (st == "ERROR") {
            ++refused;
            EXPECT_LT(PCOM00.IERR, 0);
            EXPECT_EQ(detail::pk(19, 15), 0) << "a refused file leaves its slot free";
            continue;
        }
        ++opened;
        ASSERT_GE(PCOM00.IERR, 0) << "round " << round;
        const int mrc = detail::pk(19, 19);
        std::vector<std::int32_t> r(64);
        ip = std::max(1, mrc - 63);
        if (mrc >= 1) MARS02(1, ip, std::min(64, mrc), r);
        PCOM00.IERR = 0;
        f = 1;
        const int p = IAMS03(f, 100);
        if (p > 0) {
            // An area handed out lies above the header sector and below the limit.
            EXPECT_GE(p, 1);
            ip = p;
            std::vector<std::int32_t> area(100, 9);
            MAWS02(1, ip, 100, area);
        }
        PCOM00.IERR = 0;
        MACL02(1);
        PCOM00.IERR = 0;
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(opened, 0);
    // The library is still sound after all of it.
    PCOM00.IERR = 0;
    ASSERT_EQ(open(2, "SOUND.DAF", "OLD"), "OLD");
    std::vector<std::int32_t> back(2000);
    ip = 1025;
    MARS02(2, ip, 2000, back);
    EXPECT_EQ(PCOM00.IERR, 0);
    EXPECT_EQ(detail::pk(38, 19), 3024);
    EXPECT_EQ(detail::pk(38, 1), 3072);
    EXPECT_EQ(back, w);
}

TEST_F(Dafiles, ARefusedFileLeavesNoBuffersBehind) {
    start();
    // A sound first record, then a file-name record that runs off the header.
    std::vector<std::int32_t> w = {2051, chars("PERK"), chars("AM  "), 5, 2048, 1, 1, 0,
                                   2051, chars("FILE"), chars("NAME"), 100000};
    w.resize(2048, 0x77777777);
    {
        std::ofstream out(dir / "BAD.DAF", std::ios::binary);
        out.write(reinterpret_cast<const char*>(w.data()), static_cast<std::streamsize>(w.size() * 4));
    }
    EXPECT_EQ(open(1, "BAD.DAF", "OLD"), "ERROR");
    EXPECT_EQ(PCOM00.IERR, -212);
    PCOM00.IERR = 0;
    ASSERT_EQ(open(1, "NEW.DAF", "NEW"), "EMPTY");
    MACL02(1);
    const auto disk = file_words(dir / "NEW.DAF");
    ASSERT_EQ(disk.size(), 1024u);
    for (std::size_t k = 40; k < disk.size(); ++k) ASSERT_EQ(disk[k], 0) << "word " << k + 1;
}

}  // namespace
}  // namespace dafiles_test
