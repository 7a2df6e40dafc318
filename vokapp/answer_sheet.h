// Every answer of one run: the role, the personal answers, eleven role answers
// whose meaning depends on the role, and ten essay lines. One sheet exists for
// the whole run; it starts empty and is never cleared, so a later pass only
// overwrites what it reaches.
#pragma once

#include "bounded_text.h"

#include <array>

namespace vok {

using Answer = BoundedText<80>;
using Alias = BoundedText<2>;
using EssayLine = BoundedText<76>;

struct AnswerSheet {
    Answer handle;
    Alias alias;
    Answer real_name;
    Answer city;
    Answer province;
    Answer birthday;    // MM/DD/YY
    Answer voice_phone; // (ddd)ddd-dddd
    Answer data_phone;
    Answer in_other_groups; // "Y" or "N"
    Answer other_group_1;   // "N/A" when in_other_groups is "N"
    Answer other_group_2;
    Answer other_group_3;
    Answer is_sysop; // "Y" or "N"
    Answer bbs_name; // these three are "N/A" when is_sysop is "N"
    Answer bbs_phone;
    Answer nup;
    Answer computer;
    Answer modem;

    // 0 until the role menu sets 'A', 'V', 'M', 'C' or 'U'.
    char role_code = 0;
    // Entry k (1 to 11) is role_answer[k - 1]; entries a role does not use stay empty.
    std::array<Answer, 11> role_answer{};
    // Line k (1 to 10) is essay_line[k - 1]; the essay fills lines 1 to 9 only.
    std::array<EssayLine, 10> essay_line{};
};

} // namespace vok
