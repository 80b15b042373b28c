// The vector plot-file driver and its records, read back by a gfortran
// program: the header, the end triple, padding and filler records, pen and
// frame triples, pending moves, dots, dashes, markers, stroked text, the
// continuation of a file on the same unit and triples across records.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <sstream>

#include "drivers/vplot.hpp"
#include "feed.hpp"
#include "platform/fio.hpp"

using namespace drvtest;
using drivers::VPFBUF;
using drivers::VPFSTA;

namespace {

using Records = std::vector<std::vector<float>>;

struct VpfTest : ::testing::Test {
    fs::path dir;
    void SetUp() override
    {
        if (std::string(GFORTRAN_EXECUTABLE).empty()) GTEST_SKIP() << "gfortran not found";
        dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        VPFBUF = drivers::VpfbufArea{};
        const char* prog =
            "program rd\n"
            "  character(len=64) :: name\n"
            "  real :: r(200)\n"
            "  integer :: ios, n\n"
            "  call get_command_argument(1, name)\n"
            "  open(10, file=trim(name), form='unformatted', access='sequential', status='old')\n"
            "  n = 0\n"
            "  do\n"
            "    read(10, iostat=ios) r\n"
            "    if (ios /= 0) exit\n"
            "    n = n + 1\n"
            "    write(*, '(A)') 'REC'\n"
            "    write(*, '(5G16.8)') r\n"
            "  end do\n"
            "  write(*, '(A,I0,A,I0)') 'END ', n, ' ', ios\n"
            "end program rd\n";
        testsupport::write_file("rd.f90", prog);
        std::string out;
        ASSERT_EQ(run(std::string(GFORTRAN_EXECUTABLE) + " -o rd rd.f90", &out), 0) << out;
    }
    /// The records of FILE as gfortran reads them.
    Records read_back(const std::string& file, int unit)
    {
        (void)plat::fio::close(unit);
        std::string out;
        EXPECT_EQ(run("./rd " + file, &out), 0) << out;
        Records recs;
        std::istringstream in(out);
        std::string tok;
        while (in >> tok) {
            if (tok == "REC") {
                recs.emplace_back();
            } else if (tok == "END") {
                int n = 0, ios = 0;
                in >> n >> ios;
                EXPECT_EQ(n, static_cast<int>(recs.size()));
                EXPECT_LT(ios, 0) << "the file ends cleanly";
                break;
            } else {
                recs.back().push_back(std::stof(tok));
            }
        }
        for (auto& r : recs) EXPECT_EQ(r.size(), 200u);
        return recs;
    }
    /// The triples of the data records (before the end triple).
    static std::vector<std::array<float, 3>> triples(const Records& recs)
    {
        std::vector<float> w;
        for (auto& r : recs) w.insert(w.end(), r.begin(), r.end());
        std::vector<std::array<float, 3>> t;
        for (std::size_t i = 0; i + 2 < w.size(); i += 3) {
            t.push_back({w[i], w[i + 1], w[i + 2]});
            if (w[i + 2] == 999.0f) break;
        }
        return t;
    }
};

TEST_F(VpfTest, HeaderEndPaddingAndFillers)
{
    Feed f(drivers::VPFDRV);
    f.open(13, {});
    f.clear(255);
    f.entry(3);
    const auto recs = read_back("fort.13", 13);
    ASSERT_EQ(recs.size(), 3u);
    const std::vector<float> head = {0, 13, 6, 0, 0, 999};
    EXPECT_EQ(std::vector<float>(recs[0].begin(), recs[0].begin() + 6), head);
    for (std::size_t i = 6; i < 200; ++i) EXPECT_EQ(recs[0][i], 0.0f);
    for (int r = 1; r <= 2; ++r)
        for (std::size_t i = 0; i < 200; ++i) EXPECT_EQ(recs[static_cast<std::size_t>(r)][i], -static_cast<float>(i + 1));
}

TEST_F(VpfTest, UnitsFromVariantAndOption)
{
    {
        Feed f(drivers::VPFDRV);
        f.open(13, {}, 10);   // device 1013
        EXPECT_EQ(VPFBUF.IUT, 10);
        f.entry(3);
        (void)plat::fio::close(10);
    }
    {
        VPFBUF = drivers::VpfbufArea{};
        Feed f(drivers::VPFDRV);
        f.open(13, {20});
        EXPECT_EQ(VPFBUF.IUT, 20);
        f.entry(3);
        (void)plat::fio::close(20);
    }
}

// A plot file handed over as option 1 with option 3: the records go into
// that file, which gfortran reads as an unformatted sequential file; no
// numbered unit is touched, and the next file handed over begins with its
// own header.
TEST_F(VpfTest, AHandedOverPlotFileTakesTheRecordsAndNothingElse)
{
    const std::vector<std::string> names = {"first.vpf", "second.vpf"};
    for (std::size_t n = 0; n < names.size(); ++n) {
        const int fd = ::open(names[n].c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        Feed f(drivers::VPFDRV);
        f.open(13, {fd, 0, 1, 4, 0});
        EXPECT_EQ(VPFBUF.IUT, 13);
        f.picture(1);
        f.move(0.0f, 0.0f);
        for (int i = 1; i <= 70 + static_cast<int>(n); ++i) f.draw(0.01f * static_cast<float>(i), 0.25f);
        f.picture(0);
        f.clear(255);
        f.entry(3);
        ASSERT_EQ(::close(fd), 0);
    }
    for (std::size_t n = 0; n < names.size(); ++n) {
        SCOPED_TRACE(names[n]);
        const auto recs = read_back(names[n], 13);
        // header, pen, move, 70 (71) draws and the end: 74 (75) triples in two
        // records, then the two fillers
        ASSERT_EQ(recs.size(), 4u);
        const auto t = triples(recs);
        ASSERT_EQ(t.size(), 74u + n);
        EXPECT_EQ(t.front(), (std::array<float, 3>{0, 13, 6}));
        EXPECT_EQ(t[1], (std::array<float, 3>{1, 0, 12}));
        EXPECT_EQ(t.back(), (std::array<float, 3>{0, 0, 999}));
        for (int r = 2; r <= 3; ++r)
            for (std::size_t i = 0; i < 200; ++i) EXPECT_EQ(recs[static_cast<std::size_t>(r)][i], -static_cast<float>(i + 1));
    }
    for (const auto& e : fs::directory_iterator("."))
        EXPECT_NE(e.path().filename().string().rfind("fort.", 0), 0u) << e.path();
}

TEST_F(VpfTest, PensMovesDotsDashesAndMarkers)
{
    Feed f(drivers::VPFDRV);
    f.open(13, {});
    f.picture(1);
    f.move(0.1f, 0.1f);
    f.move(0.2f, 0.2f);          // two moves: one move written
    f.draw(0.3f, 0.2f);          // (8,0,...) pen, move (16,16), draw (24,16)
    f.colour(3);
    f.colour(3);                 // same pen: nothing
    f.colour(9);                 // above 7: pen 1
    f.linetype(2);
    f.move(0.5f, 0.5f);
    f.draw(0.6f, 0.5f);          // a dot at (48, 40)
    f.linetype(4);
    f.move(0.0f, 0.25f);
    f.draw(0.0125f, 0.25f);      // dash 0.25 then gap 0.25 then into the next dash: length 1
    f.clear(0);
    f.linetype(1);
    f.marker_size(0.05f);        // half width 2
    f.move(0.5f, 0.5f);
    f.marker(8);
    f.draw(0.55f, 0.5f);
    f.picture(0);
    f.clear(255);
    f.entry(3);
    const auto t = triples(read_back("fort.13", 13));
    // The pen triple goes with the first move; pens 3 then 9 (= 1) leave pen 1.
    std::vector<std::array<float, 3>> want = {{0, 13, 6}, {1, 0, 12}, {16, 16, 3}, {24, 16, 2}, {1, 0, 12}, {48, 40, 3}, {48, 40, 2},
                                              // dashes: move to the start, dash end, gap end, the end inside a dash
                                              {0, 20, 3}, {0.25f, 20, 2}, {0.5f, 20, 3}, {0.75f, 20, 2}, {1, 20, 3}, {1, 20, 2},
                                              // new frame before the next line point, then the marker strokes
                                              {0, 0, 16}, {40, 38, 3}, {40, 42, 2}, {38, 40, 3}, {42, 40, 2}, {38, 38, 3},
                                              {42, 42, 2}, {38, 42, 3}, {42, 38, 2}, {40, 40, 3}, {44, 40, 2}, {0, 0, 999}};
    ASSERT_EQ(t.size(), want.size()) << "triples";
    for (std::size_t i = 0; i < t.size(); ++i)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(t[i][static_cast<std::size_t>(k)], want[i][static_cast<std::size_t>(k)], 1e-4f) << i << "," << k;
}

TEST_F(VpfTest, TriplesCrossRecordsAndAFileContinues)
{
    Feed f(drivers::VPFDRV);
    f.open(13, {});
    f.picture(1);
    f.move(0.0f, 0.0f);
    for (int i = 1; i <= 80; ++i) f.draw(0.01f * static_cast<float>(i), 0.0f);
    f.picture(0);
    f.clear(255);
    f.entry(3);
    // A second run on the same unit continues the file over the second filler.
    f.open(13, {});
    f.picture(1);
    f.move(0.0f, 0.5f);
    f.draw(0.5f, 0.5f);
    f.picture(0);
    f.entry(3);
    const auto recs = read_back("fort.13", 13);
    // Run 1: header + pen + move + 80 draws + end = 84 triples: 2 records, then a filler;
    // run 2: 4 triples (no header) in the record after it, then two fillers.
    ASSERT_EQ(recs.size(), 6u);
    // The 67th triple straddles records 1 and 2.
    const auto t = triples(recs);
    ASSERT_GE(t.size(), 67u);
    EXPECT_EQ(t[66][2], 2.0f);
    EXPECT_NEAR(t[66][0], 0.8f * 64.0f, 1e-3f);
    for (std::size_t i = 0; i < 200; ++i) EXPECT_EQ(recs[2][i], -static_cast<float>(i + 1));
    const std::vector<float> run2 = {1, 0, 12, 0, 40, 3, 40, 40, 2, 0, 0, 999};
    EXPECT_EQ(std::vector<float>(recs[3].begin(), recs[3].begin() + 12), run2);
}

TEST_F(VpfTest, DeviceTextIsStrokedInsideItsBox)
{
    Feed f(drivers::VPFDRV);
    f.open(13, {});
    f.picture(1);
    f.spacing(0.7f, 0.5f);
    f.text(0.25f, 0.25f, 0.05f, 0.0f, "HE");
    f.move(0.0f, 0.0f);
    f.point(9, 0.0f, 0.1f);
    f.point(5, 0.0f, 0.0f);
    f.order(7 + 16 + 256 * 2, {'A' * 256 + 'B'});   // no base line: nothing
    f.picture(0);
    f.entry(3);
    const auto t = triples(read_back("fort.13", 13));
    int draws = 0;
    for (auto& p : t) {
        if (p[2] == 2.0f || p[2] == 3.0f) {
            ++draws;
            EXPECT_GE(p[0], 20.0f - 1e-3f);
            EXPECT_LE(p[0], 20.0f + 2.0f * 0.05f * 80.0f * 0.7f + 1e-3f);
            EXPECT_GE(p[1], 20.0f - 0.5f);
            EXPECT_LE(p[1], 20.0f + 0.05f * 80.0f * 0.5f + 1e-3f);
        }
    }
    EXPECT_GT(draws, 4);
}

TEST_F(VpfTest, TheStandardPageGivesOnlyKnownCodesInsideThePlot)
{
    Feed f(drivers::VPFDRV);
    f.open(13, {});
    test_page(f);
    f.clear(0);
    test_page(f, false);
    f.clear(255);
    f.entry(3);
    const auto t = triples(read_back("fort.13", 13));
    ASSERT_GT(t.size(), 100u);
    EXPECT_EQ(t.back()[2], 999.0f);
    int frames = 0;
    for (auto& p : t) {
        const float c = p[2];
        EXPECT_TRUE(c == 2 || c == 3 || c == 6 || c == 12 || c == 16 || c == 999) << c;
        if (c == 2 || c == 3) {
            EXPECT_GE(p[0], 0.0f);
            EXPECT_LE(p[0], 160.0f);
            EXPECT_GE(p[1], 0.0f);
            EXPECT_LE(p[1], 80.0f);
        }
        frames += c == 16;
    }
    EXPECT_EQ(frames, 1);
}

}  // namespace
