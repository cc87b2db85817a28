// Message box and input box: shown (recorded and told, dialog_observer.h), answered from the
// answer queue (answers.h).
//
// A message box with only an OK button needs no answer (it takes a queued "ok" if that comes
// first); one with other buttons takes "ok", "cancel", "yes" or "no" as its buttons allow. An
// input box takes "input TEXT", "ok" (the default text) or "cancel" (the empty text).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tabrix::win {

// Styles: buttons in the low 3 bits, icon, default button.
namespace MsgBoxStyle {
inline constexpr std::int32_t OkOnly = 0;
inline constexpr std::int32_t OkCancel = 1;
inline constexpr std::int32_t AbortRetryIgnore = 2;
inline constexpr std::int32_t YesNoCancel = 3;
inline constexpr std::int32_t YesNo = 4;
inline constexpr std::int32_t RetryCancel = 5;
inline constexpr std::int32_t Critical = 16;
inline constexpr std::int32_t Question = 32;
inline constexpr std::int32_t Exclamation = 48;
inline constexpr std::int32_t Information = 64;
}  // namespace MsgBoxStyle

// The button a box was closed with.
namespace MsgBoxResult {
inline constexpr std::int32_t Ok = 1;
inline constexpr std::int32_t Cancel = 2;
inline constexpr std::int32_t Yes = 6;
inline constexpr std::int32_t No = 7;
}  // namespace MsgBoxResult

// The title of a box shown without one (the application's title).
const std::string& ApplicationTitle();
void SetApplicationTitle(std::string title);

std::int32_t MsgBox(const std::string& prompt, std::int32_t style = MsgBoxStyle::OkOnly,
                    const std::optional<std::string>& title = std::nullopt);

std::string InputBox(const std::string& prompt,
                     const std::optional<std::string>& title = std::nullopt,
                     const std::string& defaultText = "");

}  // namespace tabrix::win
