// Shared by the parts of the environment dialogue (not for other callers).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fmath.hpp"

namespace environment::detail {

/// The state of one DEFENV call and its question conventions.
struct EnvDialogue {
    int& ivalid;
    bool fed = false;
    /// A question failed in a batch run (its answers ran out or did not
    /// fit): nothing is asked again, and DEFENV reports the failure.
    bool batch_failed = false;

    /// One real / integer / text question (the dialogue's one-call forms)
    /// with its bounds and present value; a new value (status 0) clears
    /// IVALID.  Returns the status.
    [[nodiscard]] int ask(std::string_view prompt, float lo, float hi, float& value);
    [[nodiscard]] int ask(std::string_view prompt, float lo, float hi, int& value);
    [[nodiscard]] int ask_text(std::string_view prompt, std::string& value);
    /// The same, asked again while the status is negative (in a batch run
    /// a failed question is not asked again).
    [[nodiscard]] int ask_until(std::string_view prompt, float lo, float hi, float& value);
    /// An answer to QUESTION that the dialogue took but the caller refuses,
    /// or (no QUESTION) a question that failed: in a batch run it is not
    /// asked again (true: give the dialogue up), and a refused answer ends
    /// the run there (dialogue::refuse_answer).  A refused answer of a fed
    /// dialogue goes to the feeder as well (dialogue::set_feed_refusal).
    bool refuse_in_batch(std::string_view question = {});
    /// A long-term-simulation group: VALUES (8 slots) with the group's item
    /// TEXTS.  False when the store refused the values (reported; DEFENV
    /// must return at once).
    bool group(std::span<const float> values, const std::vector<std::string>& texts);

private:
    /// Notes the status ST of a question (a new value clears IVALID, a
    /// failure in a batch run sets batch_failed) and returns it.
    int taken(int st);
};

/// The wave and swell dialogues; false when DEFENV must return.
[[nodiscard]] bool wave_dialogue(EnvDialogue& d);
[[nodiscard]] bool swell_dialogue(EnvDialogue& d);
}  // namespace environment::detail
