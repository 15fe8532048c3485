/*
 * Turns the answer of a Yes/No/Cancel box into a code page; whatever is neither Yes nor No comes
 * back as nothing.
 */
#include "common/ui/code_page_box.h"

#include "common/ui/message_box.h"
#include "common/ui/wait_cursor.h"

std::optional<Code_Page> Ask_Code_Page_By_Box(const Code_Page_Sample& sample) {
    Override_Cursor arrow(Qt::ArrowCursor);
    const Box_Answer a = MsgBox(Code_Page_Question_Text(sample), Box_Buttons::Yes_No_Cancel, Box_Icon::Question);
    arrow.End();
    if (a == Box_Answer::Yes) return Code_Page::Shift_JIS;
    if (a == Box_Answer::No) return Code_Page::UTF8;
    return std::nullopt;
}
