// The dialogue of a whole run as its listing shows it: every question the
// run asked, in order, with the answer it took.  The guides walk through
// answers files (examples/, and the fixtures whose answers they quote) and
// lists of questions made from runs; an answers file written from a guide
// runs as written only where each answer goes to the question the guide
// says.  answers_fit holds an answers file to the run it made: every answer
// taken by one question, in order, and every comment after an answer that
// names a question naming the one that took it.
//
// The questions are read from the listing in the forms the dialogue writes
// them (a yes/no question with its "(Y)" or "(N)", a parameter with its
// offered value in brackets or several values on one line, on one line or
// on two for a long prompt, a text with its "Old" and "New" lines, a menu's
// "Select option"); an answer that is a comment or an @-command is not one
// (the question is asked again).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/test_support.hpp"

namespace apptest {

/// A question as the listing shows it ("menu " and the menu's title for a
/// menu), and the answer it took, as the listing echoes it (with its comment).
struct Question {
    std::string prompt, answer;
    bool text = false;  ///< a text (a file name, the run's title): it takes the whole line
};

/// S without leading and trailing blanks.
inline std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

/// Whether the answers file line LINE is no answer: a comment line (its
/// first non-blank character an apostrophe) or an @-command.
inline bool no_answer(const std::string& line) {
    const std::string t = trimmed(line);
    return line.starts_with("@") || t.starts_with("'");
}

/// Every question of LISTING in the order asked, with the answer it took.
inline std::vector<Question> questions(const std::string& listing) {
    static const std::regex yes_no(R"(^ (\S.{63}) :(?: (.*))?$)");
    static const std::regex default_mark(R"(\((Y|N)\) *$)");
    static const std::regex value(R"(^ (\S.{35}) \( (.*) \) :(?: (.*))?$)");
    static const std::regex value_below(R"(^ {37} \( (.*) \) :(?: (.*))?$)");
    static const std::regex values(R"(^ (\S.{35}) :(?: (.*))?$)");
    static const std::regex values_below(R"(^ {38}:(?: (.*))?$)");
    static const std::regex menu_title(R"(^ I->  (.*?) *$)");
    static const std::regex menu_answer(R"(^ I->  Select option(?: \( *[0-9]+ \))? :(?: (.*))?$)");
    static const std::regex text_rule(R"(^ {9}-+$)");
    static const std::regex text_answer(R"(^ New.. :(?: (.*))?$)");
    std::vector<Question> q;
    std::string menu, text, previous;
    for (const std::string& l : testsupport::lines_of(listing)) {
        std::smatch m;
        if (std::regex_match(l, m, menu_answer)) {
            q.push_back({"menu " + menu, m[1]});
        } else if (std::regex_match(l, m, menu_title)) {
            menu = m[1];
        } else if (std::regex_match(l, text_rule) && previous.size() > 1 && previous[1] != ' ') {
            text = trimmed(previous);
        } else if (!text.empty() && std::regex_match(l, m, text_answer)) {
            q.push_back({text, m[1], true});
        } else if (std::regex_match(l, m, yes_no) && std::regex_search(m[1].str(), default_mark)) {
            q.push_back({trimmed(m[1]), m[2]});
        } else if (std::regex_match(l, m, value)) {
            q.push_back({trimmed(m[1]), m[3]});
        } else if (std::regex_match(l, m, value_below)) {
            q.push_back({trimmed(previous), m[2]});
        } else if (std::regex_match(l, m, values)) {
            q.push_back({trimmed(m[1]), m[2]});
        } else if (std::regex_match(l, m, values_below)) {
            q.push_back({trimmed(previous), m[1]});
        }
        previous = l;
    }
    std::erase_if(q, [](const Question& x) { return no_answer(x.answer); });
    return q;
}

/// The lines of ANSWERS that questions take: every line but the comment
/// lines and the @-commands.
inline std::vector<std::string> answer_lines(const std::string& answers) {
    std::vector<std::string> a;
    for (const std::string& l : testsupport::lines_of(answers))
        if (!no_answer(l)) a.push_back(l);
    return a;
}

/// TEXT with every run of blanks made one blank, without blanks at its ends.
inline std::string one_blank(const std::string& text) {
    std::string s;
    for (const char c : text)
        if (c != ' ' || (!s.empty() && s.back() != ' ')) s += c;
    return trimmed(s);
}

/// Whether the comment COMMENT after an answer names the question PROMPT
/// (runs of blanks count as one): it begins with the question, without
/// its offered "(Y)" or "(N)" ("Results to file ? (the table)" names
/// "Results to file ? (N)"), or its words up to its first colon begin the
/// question ("Wave spectrum: JONSWAP" names "Wave spectrum (PM-1, PM-2,
/// JO, DPS, OH or NUM)").
inline bool names_question(const std::string& prompt, const std::string& comment) {
    static const std::regex mark(R"( *\((Y|N)\) *$)");
    std::string p = one_blank(std::regex_replace(prompt, mark, ""));
    while (!p.empty() && (p.back() == ':' || p.back() == ' ')) p.pop_back();
    const std::string c = one_blank(comment);
    const std::string label = trimmed(c.substr(0, c.find(':')));
    return c.starts_with(p) || (label.size() >= 4 && p.starts_with(label));
}

/// The answers file ANSWERS fits the run whose listing is LISTING: every
/// answer was taken by one question, in order; the comment after an answer
/// to a question (not a menu) names that question (names_question), and
/// the comment after a menu's answer asks nothing (it does not end with a
/// question mark).  WHAT names the file in the failures.
inline void answers_fit(const std::string& what, const std::string& answers, const std::string& listing) {
    SCOPED_TRACE(what);
    const std::vector<Question> asked = questions(listing);
    const std::vector<std::string> given = answer_lines(answers);
    EXPECT_EQ(asked.size(), given.size()) << "answers and questions do not pair";
    for (std::size_t k = 0; k < std::min(asked.size(), given.size()); ++k) {
        const Question& q = asked[k];
        ASSERT_EQ(q.answer, given[k]) << "answer " << k + 1 << " went to: " << q.prompt;
        const std::size_t at = q.answer.find('\'');
        // A text (a file name, the run's title) takes the whole line: no comment.
        if (at == std::string::npos || q.text) continue;
        const std::string comment = trimmed(q.answer.substr(at + 1));
        if (q.prompt.starts_with("menu ")) {
            EXPECT_FALSE(comment.ends_with("?")) << "a menu's answer whose comment asks: " << q.answer << "\n"
                                                 << q.prompt;
        } else {
            EXPECT_TRUE(names_question(q.prompt, comment))
                << "the answer's comment names another question than the one that took it:\n  question: "
                << q.prompt << "\n  answer:   " << q.answer;
        }
    }
}

}  // namespace apptest
