// The console's output lines. Everything the author would see is printed on stdout, one event
// a line, in fixed forms that scenario tests and other tools read:
//
//   [msgbox STYLE TITLE] TEXT     [inputbox TITLE] PROMPT     [dialog open NAME] CAPTION
//   [dialog close NAME]           [shell open] PATH           [control TYPE FACEID] CAPTION
//   [bar NAME] POSITION           [paste] HTML                [outerHTML TAG INDEX] HTML
//   [attr TAG INDEX NAME] VALUE   [import] SOURCE -> FOLDER
//   [suppressed] PROCEDURE: NUMBER TEXT   (an error a procedure skipped, under `trace on`)
//
// Inside the variable parts a backslash is written "\\", a CR "\r" and a LF "\n", so that one
// event stays one line.
#pragma once

#include <string>
#include <string_view>

namespace tabrix::hostapp {

std::string EscapeText(std::string_view text);

// A script's words echoed in a message: cut after `length` characters (then "..."), and every
// byte that is no printable character (a control character, a byte of no UTF-8 sequence) shown
// as \xHH, so that a long or binary line gives a message a person can read.
constexpr std::size_t kShownInputLength = 60;
std::string ShownInput(std::string_view text, std::size_t length = kShownInputLength);

// A procedure as a reader names it, from the compiler's full signature: no return type, no
// parameter lists ("virtual void Connect::OnConnection(std::shared_ptr<Object>, ...)" is
// "Connect::OnConnection", a lambda in it "Connect::OnConnection::<lambda>").
std::string ProcedureName(std::string_view signature);

// Prints "[TAG] TEXT" (the tag as given, the text escaped) and flushes, so that the lines of
// the host and those of anything it starts come out in order.
void PrintEvent(std::string_view tag, std::string_view text);
// Prints "[TAG]" alone.
void PrintEvent(std::string_view tag);

}  // namespace tabrix::hostapp
