// The installation description, the batch test and the user and account.
// Each fact is built once per run, so each test here starts from a fresh
// process.
#include <gtest/gtest.h>

#include <string>

#include "frame/hosttext.hpp"
#include "frame/install.hpp"
#include "frame/status.hpp"
#include "shell/keys.hpp"
#include "test_status_helpers.hpp"

namespace {

using namespace frametest;

// Asks for the full 80 characters and trims them, so that expected texts can join the bare name to
// an installation value.
std::string host_name() {
    std::string h(80, ' ');
    frame::CMPNAM(h);
    return std::string(plat::trim(h));
}

// Reads the configuration before INSTNF, because the first INSTNF of the process fixes the
// installation text. An empty cfg writes no configuration file. The other facts are checked on the
// way, and only the 50-character installation text is returned.
std::string installation_for(const std::string& test, const std::vector<std::string>& cfg) {
    const fs::path dir = scratch(test);
    InDirectory in(dir);
    if (!cfg.empty()) write_config(dir, cfg);
    int st = 0;
    frame::CFGRED(99, "DORVAK", st);
    std::string inst(50, ' '), cpu(50, ' '), os(50, ' ');
    int id = -1;
    // Starts as true so that the later check proves INSTNF cleared it; no caller passes a
    // LETTER-CASE line.
    bool upper = true;
    frame::INSTNF(inst, cpu, os, id, upper);
    std::string c(80, ' '), o(80, ' ');
    frame::CPUTYP(c);
    frame::OSVERS(o);
    EXPECT_EQ(cpu, c.substr(0, 50));
    EXPECT_EQ(os, o.substr(0, 50));
    int hostno = 0;
    frame::HOSTNO(hostno);
    EXPECT_EQ(id, hostno);
    EXPECT_FALSE(upper);
    return inst;
}

std::string cut50(std::string s) {
    s.resize(50, ' ');
    return s;
}

TEST(Installation, WithoutInstallationLine) {
    // With no value the text still carries the separator, so it starts with a comma and a blank
    // before the computer name.
    EXPECT_EQ(installation_for("InstNone", {}), cut50(", " + host_name()));
}

TEST(Installation, EightCharacterValue) {
    // Only the first word counts as the value, and at eight characters a single blank, not a
    // comma, precedes the computer name.
    EXPECT_EQ(installation_for("InstEight", {"  INSTALLATION ABCDEFGH more words"}), cut50("ABCDEFGH " + host_name()));
}

TEST(Installation, NoRoomForTheComputerName) {
    // The 49 characters leave one place of the 50, which stays blank, so nothing of the computer
    // name appears.
    const std::string v49(49, 'v');
    EXPECT_EQ(installation_for("InstNoRoom", {"  INSTALLATION " + v49}), cut50(v49));
}

TEST(Installation, KeptForTheRunAndCutToTheCallersLength) {
    // This call builds the fact; the SECOND configuration read below must not replace it.
    installation_for("InstKept", {"  INSTALLATION FIRST"});
    const fs::path dir = scratch("InstKept2");
    InDirectory in(dir);
    write_config(dir, {"  INSTALLATION SECOND"});
    int st = 0;
    frame::CFGRED(99, "DORVAK", st);
    std::string inst(5, ' '), cpu, os;
    int id = 0;
    bool upper = false;
    frame::INSTNF(inst, cpu, os, id, upper);
    EXPECT_EQ(inst, "FIRST");
    EXPECT_EQ(cpu.size(), 50u);  // an empty text takes the whole fact
}

TEST(Letcas, UpperOnlyInCapitals) {
    const fs::path dir = scratch("Letcas");
    InDirectory in(dir);
    int st = 0;
    frame::CFGRED(99, "DORVAK", st);
    EXPECT_FALSE(frame::LETCAS());
    // Lower-case "upper" does not count. The later change to true also shows that LETCAS follows
    // each new reading of the configuration, unlike the installation text.
    write_config(dir, {"  LETTER-CASE upper"});
    frame::CFGRED(99, "DORVAK", st);
    EXPECT_FALSE(frame::LETCAS());
    write_config(dir, {"  LETTER-CASE UPPER"});
    frame::CFGRED(99, "DORVAK", st);
    EXPECT_TRUE(frame::LETCAS());
}

TEST(Batchm, RunModeBatchInAnyCase) {
    shell::reset_arguments();
    (void)shell::eval_command_line("DORVAK", " /run-mode=batch");
    EXPECT_TRUE(frame::BATCHM());
    std::string user, account;
    bool batch = false;
    frame::USRACC(user, account, batch);
    EXPECT_TRUE(batch);
    std::string u(20, ' ');
    frame::USRNAM(u);
    // The empty user text takes the whole 20-character fact, so it matches USRNAM with its
    // padding.
    EXPECT_EQ(user, u);
    EXPECT_EQ(account, std::string(20, ' '));
}

TEST(Batchm, AbbreviatedKeyIsNotRecognised) {
    shell::reset_arguments();
    (void)shell::eval_command_line("DORVAK", " /RUN=BATCH");
    // The value is BATCH, so only the shortened key can make this false.
    EXPECT_FALSE(frame::BATCHM());
}

TEST(Batchm, NoRunModeKey) {
    shell::reset_arguments();
    (void)shell::eval_command_line("DORVAK", "");
    EXPECT_FALSE(frame::BATCHM());
}

TEST(Batchm, OtherModeAndKeptForTheRun) {
    // BATCHES begins with BATCH, so a comparison of the leading characters alone would wrongly
    // accept it.
    shell::reset_arguments();
    (void)shell::eval_command_line("DORVAK", " /RUN-MODE=BATCHES");
    EXPECT_FALSE(frame::BATCHM());
    (void)shell::eval_command_line("DORVAK", " /RUN-MODE=BATCH");
    EXPECT_FALSE(frame::BATCHM());  // the answer of the first call stands
}

}  // namespace
