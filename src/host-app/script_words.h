// The words of one console line, shell-quoted: blanks separate words; '...' keeps everything
// inside as it stands; "..." keeps everything but a backslash, which takes the next character
// as it is; outside quotes a backslash does the same. A line whose first non-blank character
// is "#" is a comment; a "#" anywhere else is an ordinary character ("caret #cell").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tabrix::hostapp {

// True for a blank line or a comment.
bool IsBlankOrComment(std::string_view line);

// The words of a line. An unterminated quote fails with rt::Error kErrInvalidCall.
std::vector<std::string> SplitWords(std::string_view line);

}  // namespace tabrix::hostapp
