// The frame's host and user texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "frame/banner.hpp"
#include "frame/hosttext.hpp"
#include "platform/ftext.hpp"
#include "platform/os.hpp"
#include "shell/hostsvc.hpp"

namespace test_hostsvc_frame {

namespace {

// Expected value for a caller's fixed-length text: a longer source loses its tail and a shorter
// one is filled with blanks, so "/some/where" (11 characters) at 20 ends in nine blanks.
std::string padded(std::string_view s, std::size_t n) {
    std::string r(s.substr(0, std::min(n, s.size())));
    r.resize(n, ' ');
    return r;
}

TEST(HostText, CachedTextsCutOrPadded) {
    std::string host;
    int len = 80;
    shell::computer_name(host, len);
    std::string t(80, '?');
    frame::CMPNAM(t);
    EXPECT_EQ(t, padded(host, 80));
    std::string t3(3, '?');
    frame::CMPNAM(t3);
    EXPECT_EQ(t3, padded(host, 3));
    // An empty text brings no length of its own, so it comes back with the fact's full 80
    // characters rather than cut to nothing.
    std::string empty;
    frame::CMPNAM(empty);
    EXPECT_EQ(empty.size(), 80u);

    std::string user;
    len = 20;
    shell::user_name(user, len);
    std::string u;
    frame::USRNAM(u);
    EXPECT_EQ(u, padded(user, 20));

    std::string cpu(10, '?');
    frame::CPUTYP(cpu);
    EXPECT_EQ(cpu, padded(std::to_string(plat::os::processor_type()), 10));
    std::string os(80, '?');
    frame::OSVERS(os);
    EXPECT_FALSE(plat::is_blank(os));
    std::string acc(20, '?');
    frame::ACCNAM(acc);
    EXPECT_EQ(acc, std::string(20, ' '));
}

TEST(HostText, EnvironmentValues) {
    setenv("DVK_FRAME_VAR", "/some/where", 1);
    std::string v(20, '?');
    // The blanks after the name must be dropped before the lookup, or the variable set above would
    // not be found.
    frame::ENVVAL("DVK_FRAME_VAR   ", v);
    EXPECT_EQ(v, padded("/some/where", 20));
    std::string cut(5, '?');
    frame::ENVVAL("DVK_FRAME_VAR", cut);
    EXPECT_EQ(cut, "/some");
    unsetenv("DVK_FRAME_UNSET");
    // v still holds the previous path, so the blanks prove that an unset variable overwrites the
    // caller's text.
    frame::ENVVAL("DVK_FRAME_UNSET", v);
    EXPECT_EQ(v, std::string(20, ' '));
    const std::string long_name(80, 'B');
    setenv(long_name.c_str(), "x", 1);
    frame::ENVVAL(long_name, v);
    EXPECT_EQ(v, std::string(20, ' '));
}

TEST(HostText, HostIdentifierFallsBackToYearAndMonth) {
    // A zero adapter number selects the first six digits of the date, "20240605" giving 202406;
    // any other number is used without its sign.
    EXPECT_EQ(frame::hostno_from(0, "20240605"), 202406);
    EXPECT_EQ(frame::hostno_from(-0x3C2B5E4D, "20240605"), 0x3C2B5E4D);
    EXPECT_EQ(frame::hostno_from(7, "20240605"), 7);
    EXPECT_EQ(frame::hostno_from(0, "19990101"), 199901);
    int adapter = 0;
    shell::adapter_hostid(adapter);
    std::string today(8, ' ');
    frame::TODAY(today);
    // Starting at -1 shows that HOSTNO stores a result, since an untouched id would fail both
    // checks.
    int id = -1;
    frame::HOSTNO(id);
    EXPECT_EQ(id, frame::hostno_from(adapter, today));
    EXPECT_GT(id, 0);
}

}  // namespace

}  // namespace test_hostsvc_frame
