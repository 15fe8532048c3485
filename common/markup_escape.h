// Texts put into HTML pages: the markup characters as character references.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// & < > " ' as &amp; &lt; &gt; &quot; &#39;.
std::string Html_Escape(std::string_view text);

// The bytes of a page written for Shift_JIS: its Shift_JIS form when every
// character has one, else the UTF-8 text itself with the first of each
// `charset_marks` text (what its head says of Shift_JIS, as the page maker
// wrote it before any text of the user) replaced by "charset=UTF-8", so that
// no character becomes "?".  *utf8 tells which was written.
std::string Page_Bytes(std::string_view page, std::initializer_list<std::string_view> charset_marks,
                       bool* utf8 = nullptr);
