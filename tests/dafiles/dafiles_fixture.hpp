// A fresh library for every test: state reset, a working directory of the
// test's own, the print unit on a log file that the test can read, and the
// I/O system started the way the interface-file toolkit starts it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dafiles/dafiles.hpp"
#include "dafiles/internal.hpp"
#include "frame/msg.hpp"
#include "platform/fio.hpp"
#include "test_support.hpp"

namespace dafiles_test {

namespace fs = std::filesystem;
using namespace dafiles;

inline constexpr int kLogUnit = 77;

/// The words of a file as this machine reads them.
inline std::vector<std::int32_t> file_words(const fs::path& p) {
    const std::string s = testsupport::read_file(p);
    std::vector<std::int32_t> w(s.size() / 4);
    std::memcpy(w.data(), s.data(), w.size() * 4);
    return w;
}

/// Four characters as one word in storage order.
inline std::int32_t chars(const char* c4) {
    std::int32_t w;
    std::memcpy(&w, c4, 4);
    return w;
}

class Dafiles : public ::testing::Test {
protected:
    fs::path dir;
    fs::path log;

    void SetUp() override {
        MACL02(0);
        (void)plat::fio::close(kLogUnit);
        dafiles::detail::reset_state();
        dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
        fs::current_path(dir);
        log = dir / "perkam.log";
        ASSERT_EQ(plat::fio::open({.unit = kLogUnit, .file = log.string(), .status = "REPLACE"}), 0);
        PCOM00.IW = kLogUnit;
        PCOM00.IPSWAL = PCOM00.IPSWMD = PCOM00.IPSWCD = PCOM00.IPSWSA = -1;
        int nstars = 4, mstaru = 4;
        frame::MESSAG(kLogUnit, nstars, mstaru);
    }
    void TearDown() override {
        MACL02(0);
        (void)plat::fio::close(kLogUnit);
    }

    /// The print unit's text so far.
    std::string printed() {
        (void)plat::fio::flush(kLogUnit);
        return testsupport::read_file(log);
    }

    /// The toolkit's start: NCDA CD-arrays, NMDF reserved MD-file slots.
    void start(int ncda = 30, int nmdf = 3, int nwr = 0) {
        int nsf = 0;
        std::vector<int> none, mnws(static_cast<std::size_t>(nmdf), 1), mmdfu(static_cast<std::size_t>(nmdf), 0);
        std::vector<int> cdu{31, 32};
        OPEN00(ncda, nmdf, nsf, nwr, none, mnws, cdu, mmdfu, none);
        ASSERT_EQ(PCOM00.IERR, 0) << printed();
    }

    /// Opens MD-file IFILE on NAME with STATUS; the state word.
    std::string open(int ifile, const std::string& name, const std::string& status, int iu = 40, int nws = 1) {
        std::string n = name, st = status;
        st.resize(8, ' ');
        MAOP02(ifile, nws, iu, n, st);
        return std::string(plat::trim(st));
    }
};

}  // namespace dafiles_test
