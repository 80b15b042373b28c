// A fresh toolkit for every test: library and toolkit state reset, a working
// directory of the test's own, the print unit on a log file, and the toolkit
// started the way the hydrodynamic import starts it (10 slots, one MD-file).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dafiles/dafiles.hpp"
#include "dafiles/internal.hpp"
#include "frame/msg.hpp"
#include "ifile/ifile.hpp"
#include "ifile/internal.hpp"
#include "platform/fio.hpp"
#include "test_support.hpp"

namespace ifile_test {

namespace fs = std::filesystem;
using namespace ifile;

inline constexpr int kLogUnit = 77;

/// The words of a file as this machine reads them.
inline std::vector<std::int32_t> file_words(const fs::path& p) {
    const std::string s = testsupport::read_file(p);
    std::vector<std::int32_t> w(s.size() / 4);
    std::memcpy(w.data(), s.data(), w.size() * 4);
    return w;
}
inline std::int32_t chars(const char* c4) {
    std::int32_t w;
    std::memcpy(&w, c4, 4);
    return w;
}
inline std::int32_t fw(float f) {
    std::int32_t w;
    std::memcpy(&w, &f, 4);
    return w;
}

class Toolkit : public ::testing::Test {
protected:
    fs::path dir;
    fs::path log;

    void SetUp() override { reset(); }
    void TearDown() override {
        dafiles::MACL02(0);
        plat::fio::close_all();
    }

    void reset(int nslot = 10, int nmd = 1) {
        using namespace dafiles;
        MACL02(0);
        plat::fio::close_all();
        dafiles::detail::reset_state();
        ifile::detail::reset_state();
        dir = testsupport::fresh_test_dir(TEST_SCRATCH_DIR);
        fs::current_path(dir);
        setenv("TMPDIR", dir.c_str(), 1);
        log = dir / "toolkit.log";
        ASSERT_EQ(plat::fio::open({.unit = kLogUnit, .file = log.string(), .status = "REPLACE"}), 0);
        int nstars = 4, mstaru = 4;
        frame::MESSAG(kLogUnit, nstars, mstaru);
        IOPS00(1);  // a new start in the same process
        std::array<int, 2> cdu{30, 31};
        std::vector<int> mdu(static_cast<std::size_t>(nmd));
        for (int i = 0; i < nmd; ++i) mdu[static_cast<std::size_t>(i)] = 32 + i;
        int ierr = 0;
        ZVFTOL(kLogUnit, -1, nslot, cdu, nmd, mdu, ierr);
        IOPS00(0);
        ASSERT_EQ(ierr, 0) << printed();
    }

    std::string printed() {
        (void)plat::fio::flush(kLogUnit);
        return testsupport::read_file(log);
    }
};

}  // namespace ifile_test
