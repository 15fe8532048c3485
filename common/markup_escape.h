// Texts put into HTML pages: the markup characters as character references.
#pragma once

#include <string>
#include <string_view>

// & < > " ' as &amp; &lt; &gt; &quot; &#39;.
std::string Html_Escape(std::string_view text);
