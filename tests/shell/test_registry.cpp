// The named-routine registry and the version record.
#include <gtest/gtest.h>

#include <string>

#include "shell/registry.hpp"

namespace {

void fill(std::string& t, std::string_view v) {
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = i < v.size() ? v[i] : ' ';
}

void progid(std::string& name, std::string& title, std::string& version, std::string& field4, std::string& field5,
            std::string& date) {
    fill(name, "DORVAK");
    fill(title, "Mooring Analysis");
    fill(version, "6.3-06");
    fill(field4, "");
    fill(field5, "");
    fill(date, "05-JUN-2024");
}

TEST(Registry, FindIgnoresCaseAndReplacesOnSecondRegistration) {
    int calls_a = 0, calls_b = 0;
    int st = -5;
    shell::register_routine(shell::MainRoutine([&] { ++calls_a; }), "AppMain  ", st);
    EXPECT_EQ(st, 0);
    const int size = shell::registry_size();
    shell::register_routine(shell::MainRoutine([&] { ++calls_b; }), "AppMain", st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(shell::registry_size(), size);  // one entry, holding the second routine

    shell::Routine r;
    shell::find_routine("appmain", r, st);
    ASSERT_EQ(st, 0);
    ASSERT_TRUE(std::holds_alternative<shell::MainRoutine>(r));
    std::get<shell::MainRoutine>(r)();
    EXPECT_EQ(calls_a, 0);
    EXPECT_EQ(calls_b, 1);

    shell::find_routine("NoSuchRoutine", r, st);
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(r));

    shell::register_routine(shell::MainRoutine([] {}), "   ", st);
    EXPECT_EQ(st, 1);
    shell::register_routine(shell::MainRoutine([] {}), "", st);
    EXPECT_EQ(st, 1);
}

TEST(Registry, LongNamesCompareOnTheirFirst95Characters) {
    const std::string base(95, 'q');
    int st = 0;
    int which = 0;
    shell::register_routine(shell::MainRoutine([&] { which = 1; }), base + "A", st);
    shell::Routine r;
    shell::find_routine(base + "b", r, st);  // differs only after character 95
    ASSERT_EQ(st, 0);
    std::get<shell::MainRoutine>(r)();
    EXPECT_EQ(which, 1);
    shell::find_routine(std::string(94, 'q') + "x", r, st);
    EXPECT_EQ(st, 1);
}

TEST(Registry, VersionRecordByNumberedName) {
    shell::REGVRS(progid);  // the first: VERSION_0
    // {record name, field code, text length} -> the text returned
    struct Case {
        const char* name;
        const char* code;
        std::size_t width;
        std::string expected;
    };
    const Case cases[] = {
        {"VERSION_0", "V", 20, "6.3-06              "},      // padded to the text given
        {"version_0", "P", 6, "DORVAK"},                    // the name in any case
        {"VERSION_0", "S", 17, "Mooring Analysis "},        // the title
        {"VERSION_0", "Date", 11, "05-JUN-2024"},           // a code is its first letter
        {"VERSION_0", "X", 20, "Error in GETVRS     "},     // an unknown code
        {"VERSION_0", "x", 5, "Error"},                     // ... cut to the text given
    };
    for (const Case& c : cases) {
        std::string t(c.width, '?');
        shell::GETVRS(c.name, c.code, t);
        EXPECT_EQ(t, c.expected) << c.name << " " << c.code;
    }

    // a name that is not registered gives blanks for every code
    for (const char* code : {"P", "S", "V", "I", "R", "D"}) {
        std::string t(12, '?');
        shell::GETVRS("VERSION_99", code, t);
        EXPECT_EQ(t, std::string(12, ' ')) << code;
    }
    // the eleventh registration is VERSION_10
    for (int i = 1; i <= 10; ++i) shell::REGVRS(progid);
    shell::Routine r;
    int st = 0;
    shell::find_routine("VERSION_10", r, st);
    EXPECT_EQ(st, 0);
    EXPECT_TRUE(std::holds_alternative<shell::VersionRoutine>(r));
    shell::find_routine("VERSION_11", r, st);
    EXPECT_EQ(st, 1);
}

}  // namespace
