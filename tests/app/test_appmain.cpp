// The main program's small routines, and what a run leaves in the data
// areas (the main program run in this process).
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <variant>

#include "dialogue/vornpar.hpp"
#include "app/appmain.hpp"
#include "app/branches.hpp"
#include "files/ltssav.hpp"
#include "frame/prtcom.hpp"
#include "model/vessel_dat.hpp"
#include "run_fixture.hpp"
#include "shell/keys.hpp"
#include "shell/registry.hpp"
#include "model/moorsys.hpp"
#include "model/thrdat.hpp"

namespace {

using namespace apptest;

// The day of a date written DD-MMM-YYYY ("05-MAR-2024"); day 0 when it is
// not one.
std::chrono::sys_days day_of(const std::string& text) {
    static const std::string months = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
    const auto m = text.size() == 11 ? months.find(text.substr(3, 3)) : std::string::npos;
    if (m == std::string::npos || m % 3 != 0) return {};
    const std::chrono::year_month_day ymd{std::chrono::year{std::stoi(text.substr(7, 4))},
                                          std::chrono::month{static_cast<unsigned>(m / 3 + 1)},
                                          std::chrono::day{static_cast<unsigned>(std::stoi(text.substr(0, 2)))}};
    return ymd.ok() ? std::chrono::sys_days{ymd} : std::chrono::sys_days{};
}

TEST(Progid, FillsTheIdentificationFields) {
    std::string name(6, ' '), title(160, ' '), version(10, ' '), f4(10, 'x'), f5(80, 'x'), date(11, ' ');
    app::PROGID(name, title, version, f4, f5, date);
    EXPECT_EQ(name, "DORVAK");
    EXPECT_EQ(title.substr(0, 80), plat::pad("Mooring Analysis", 80));
    EXPECT_FALSE(plat::is_blank(title.substr(80)));
    EXPECT_EQ(version, "6.3-06    ");
    EXPECT_EQ(f4, std::string(10, ' '));
    EXPECT_EQ(f5, std::string(80, ' '));
    // The program's build date: the day this test was compiled, or the day
    // before where the build passed midnight between the two.
    const auto built = day_of(date);
    const auto compiled = day_of(app::build_date_text(__DATE__));
    ASSERT_NE(compiled, std::chrono::sys_days{});
    EXPECT_TRUE(built == compiled || built == compiled - std::chrono::days{1}) << date;
    EXPECT_EQ(date[2], '-');
    EXPECT_EQ(date[6], '-');

    std::string t80(80, ' '), n3(3, ' '), e1, e2, e3, e4;
    app::PROGID(n3, t80, e1, e2, e3, e4);
    EXPECT_EQ(n3, "DOR");
    EXPECT_EQ(t80, plat::pad("Mooring Analysis", 80));  // no room for the credit line
    EXPECT_EQ(e1, "6.3-06    ");
    EXPECT_EQ(e4.size(), 11u);
}

TEST(Progid, BuildDateText) {
    const std::pair<const char*, const char*> cases[] = {
        {"Mar 12 2024", "12-MAR-2024"}, {"Jan  2 2025", "02-JAN-2025"}, {"Dec 31 1999", "31-DEC-1999"},
        {"Foo 12 2024", "           "}, {"Mar 12 24", "           "},    {"", "           "},
        {"Mar x2 2024", "           "},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(app::build_date_text(in), out) << in;
}

TEST(Rundat, DateTextAndWords) {
    EXPECT_EQ(app::run_date_text(2024, 3, 5, 7, 9), "05-MAR-2024 07:09");
    EXPECT_EQ(app::run_date_text(1999, 12, 31, 23, 59), "31-DEC-1999 23:59");
    EXPECT_EQ(app::run_date_text(2024, 13, 1, 0, 0), "01-   -2024 00:00");

    std::string text(17, ' ');
    std::array<int, 6> w{};
    app::RUNDAT(text, w);
    EXPECT_EQ(text, app::run_date_text(w[0], w[1], w[2], w[3], w[4]));
    EXPECT_GE(w[0], 2000);
    EXPECT_GE(w[1], 1);
    EXPECT_LE(w[1], 12);
    EXPECT_LE(w[5], 60);
}

TEST(Inicom, ClearsTheAtaDataButNotTheMaskAndPriority) {
    auto& a = model::ATADAT;
    a.atastf(2, 3) = 1.0f;
    a.atadmp(3, 1) = 2.0f;
    a.atagrf = {1.0f, 2.0f, 3.0f};
    a.atavrf = {4.0f, 5.0f};
    a.atafst = {6.0f, 7.0f, 8.0f};
    a.ataswi = 2;
    a.dpmask = {0, 1, 0};
    a.hdprio = 0;
    app::INICOM();
    for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(a.atastf(i, j), 0.0f);
            EXPECT_EQ(a.atadmp(i, j), 0.0f);
        }
    EXPECT_EQ(a.atagrf, (std::array<float, 3>{}));
    EXPECT_EQ(a.atavrf, (std::array<float, 2>{}));
    EXPECT_EQ(a.atafst, (std::array<float, 3>{}));
    EXPECT_EQ(a.ataswi, -1);
    EXPECT_EQ(a.dpmask, (std::array<int, 3>{0, 1, 0}));
    EXPECT_EQ(a.hdprio, 0);
}

TEST(Appini, RegistersTheMainRoutineAndTheIdentification) {
    app::APPINI();
    shell::Routine r;
    int st = 1;
    shell::find_routine("AppMain", r, st);
    EXPECT_EQ(st, 0);
    EXPECT_TRUE(std::holds_alternative<shell::MainRoutine>(r));
    std::string v(20, ' ');
    shell::GETVRS("VERSION_0", "V", v);
    EXPECT_EQ(plat::trim(v), "6.3-06");
    std::string s(40, ' ');
    shell::GETVRS("VERSION_0", "S", s);
    EXPECT_EQ(plat::trim(s), "Mooring Analysis");
}

TEST(Branches, NamesAndCodes) {
    EXPECT_EQ(app::branch_name(1), "SYSTEM");
    EXPECT_EQ(app::branch_name(2), "VESSEL RESPONSE COMPUTATION");
    EXPECT_EQ(app::branch_name(3), "SINGLE LINE COMPUTATIONS");
    EXPECT_EQ(app::branch_name(4), "MOORING SYSTEM COMPUTATION");
    EXPECT_EQ(app::branch_name(5), "");
}

// The main program run in this process on a DORVAK.INP of the test.
class InProcessRun : public WholeRun {
protected:
    void run_main(const std::string& answers) {
        input(answers);
        const fs::path old = fs::current_path();
        fs::current_path(dir_);
        shell::reset_arguments();
        (void)shell::eval_command_line("DORVAK", " -L");
        dialogue::reset_dialogue();
        app::AppMain();
        dialogue::reset_dialogue();
        fs::current_path(old);
    }
};

TEST_F(InProcessRun, AnswersSetTheRunSwitchesAndTheLimits) {
    struct Case {
        const char* answers;
        bool lts;
        bool dof6;
    } cases[] = {
        {"Y\n6\nREPORT.DAT\nN\nrun\n\nTerminate\n", true, true},
        {"N\n4\n3\nREPORT.DAT\nN\nrun\n\nTerminate\n", false, false},
        {"\n5\n6\nREPORT.DAT\nN\nrun\n\nTerminate\n", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers);
        files::LTSSAV.flag = !c.lts;
        model::VESSEL_DAT.DOF6 = !c.dof6;
        model::VESSEL_DAT.mass.allocate(3, 3);
        model::MOORDIM.nlin() = 7;
        model::MOORDIM.mxpoch() = 1;
        model::ATADAT.ataswi = 1;
        run_main(c.answers);
        EXPECT_EQ(files::LTS_FLAG(), c.lts);
        EXPECT_EQ(model::VESSEL_DAT.DOF6, c.dof6);
        EXPECT_FALSE(model::VESSEL_DAT.mass.allocated());
        EXPECT_EQ(model::MOORDIM.nlin(), 0);
        EXPECT_EQ(model::MOORDIM.mxpoch(), 40);
        EXPECT_EQ(model::MOORDIM.mxlev(), 2);
        EXPECT_EQ(model::ATADAT.ataswi, -1);
        EXPECT_EQ(frame::PRTCOM.runid.sub(1, 50), plat::pad("run", 50));
        EXPECT_EQ(dialogue::VORNGET(dialogue::vp::IAUX1), 0);  // reset after the run
        EXPECT_NE(read_file(dir_ / "DORVAK.LIS").find("D O R V A K    T E R M I N A T E D"), std::string::npos);
    }
}

}  // namespace
