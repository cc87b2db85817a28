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
constexpr std::int32_t vbOKOnly = 0;
constexpr std::int32_t vbOKCancel = 1;
constexpr std::int32_t vbAbortRetryIgnore = 2;
constexpr std::int32_t vbYesNoCancel = 3;
constexpr std::int32_t vbYesNo = 4;
constexpr std::int32_t vbRetryCancel = 5;
constexpr std::int32_t vbCritical = 16;
constexpr std::int32_t vbQuestion = 32;
constexpr std::int32_t vbExclamation = 48;
constexpr std::int32_t vbInformation = 64;

// Results.
constexpr std::int32_t vbOK = 1;
constexpr std::int32_t vbCancel = 2;
constexpr std::int32_t vbYes = 6;
constexpr std::int32_t vbNo = 7;

// The title of a box shown without one (the application's title).
const std::string& ApplicationTitle();
void SetApplicationTitle(std::string title);

std::int32_t MsgBox(const std::string& prompt, std::int32_t style = vbOKOnly,
                    const std::optional<std::string>& title = std::nullopt);

std::string InputBox(const std::string& prompt,
                     const std::optional<std::string>& title = std::nullopt,
                     const std::string& default_text = "");

}  // namespace tabrix::win
