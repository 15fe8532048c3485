// The box that asks which reading to take of texts that name no code page
// and read as Shift_JIS and as UTF-8 alike (Code_Page_Question_Text):
// Yes Shift_JIS, No UTF-8, Cancel stops the reading.  The arrow cursor is
// shown over it, as the question comes in the middle of a busy reading.
#pragma once

#include <optional>

#include "common/code_page.h"

std::optional<Code_Page> Ask_Code_Page_By_Box(const Code_Page_Sample& sample);
