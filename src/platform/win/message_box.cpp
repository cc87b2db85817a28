/*
 * Emulates message and input boxes. Each reports what it would show through ReportShown, then
 * takes a scripted answer through TakeAnswer, limited to the kinds its buttons allow, and maps
 * that answer to a result. The title falls back to the application title when none is given.
 */
#include "platform/win/message_box.h"

#include "platform/rt/error.h"
#include "platform/win/answers.h"
#include "platform/win/dialog_observer.h"
#include "platform/win/input_fault.h"

namespace tabrix::win {
namespace {

// A function-local static holds the title until SetApplicationTitle replaces it.
std::string& TitleSlot() {
    // The title the platform gives an application that names none: its project name.
    static std::string title = "GridmereKit1";
    return title;
}

std::string Describe(const std::string& prompt) {
    // Prompts longer than 40 bytes are cut to their first 40 and followed by "...": a 50-byte
    // prompt shows 40 bytes plus the dots.
    constexpr std::size_t kShown = 40;
    std::string text = prompt.size() > kShown ? prompt.substr(0, kShown) + "..." : prompt;
    return "message box \"" + text + "\"";
}

}  // namespace

const std::string& ApplicationTitle() {
    return TitleSlot();
}

void SetApplicationTitle(std::string title) {
    TitleSlot() = std::move(title);
}

std::int32_t MsgBox(const std::string& prompt, std::int32_t style,
                    const std::optional<std::string>& title) {
    const std::string shownTitle = title.value_or(ApplicationTitle());
    ReportShown(Shown{ShownKind::kMsgBox, "", shownTitle, prompt, style, ""});
    const std::string what = Describe(prompt);
    // Only the low three bits pick the button set, so other bits in `style` do not change which
    // answers are accepted.
    switch (style & 7) {
        case MsgBoxStyle::OkOnly:
            // An OK-only box returns Ok whatever TakeAnswerIf yields.
            TakeAnswerIf(AnswerKind::kOk);
            return MsgBoxResult::Ok;
        case MsgBoxStyle::OkCancel:
            return TakeAnswer(what, {AnswerKind::kOk, AnswerKind::kCancel}).kind == AnswerKind::kOk
                       ? MsgBoxResult::Ok
                       : MsgBoxResult::Cancel;
        case MsgBoxStyle::YesNoCancel: {
            const AnswerKind k =
                TakeAnswer(what, {AnswerKind::kYes, AnswerKind::kNo, AnswerKind::kCancel}).kind;
            return k == AnswerKind::kYes  ? MsgBoxResult::Yes
                   : k == AnswerKind::kNo ? MsgBoxResult::No
                                          : MsgBoxResult::Cancel;
        }
        case MsgBoxStyle::YesNo:
            return TakeAnswer(what, {AnswerKind::kYes, AnswerKind::kNo}).kind == AnswerKind::kYes
                       ? MsgBoxResult::Yes
                       : MsgBoxResult::No;
        case MsgBoxStyle::RetryCancel:
            // A retry-or-cancel box accepts only a Cancel answer.
            TakeAnswer(what, {AnswerKind::kCancel});
            return MsgBoxResult::Cancel;
        default: {
            const std::string message = what + " has buttons that no answer can choose (style " +
                                        std::to_string(style) + ")";
            // The fault is noted before throwing, so error-suppressing dialog code cannot hide it
            // from the console.
            NoteInputFault(message);
            throw rt::Error(rt::kErrInvalidCall, message);
        }
    }
}

std::string InputBox(const std::string& prompt, const std::optional<std::string>& title,
                     const std::string& defaultText) {
    const std::string shownTitle = title.value_or(ApplicationTitle());
    ReportShown(Shown{ShownKind::kInputBox, "", shownTitle, prompt, 0, defaultText});
    // Unlike MsgBox, the full prompt is used in the description. Taking an Ok answer gives back
    // the default text, and taking Cancel gives an empty string.
    const Answer answer = TakeAnswer("input box \"" + prompt + "\"",
                                     {AnswerKind::kInput, AnswerKind::kOk, AnswerKind::kCancel});
    switch (answer.kind) {
        case AnswerKind::kInput:
            return answer.text;
        case AnswerKind::kOk:
            return defaultText;
        default:
            return "";
    }
}

}  // namespace tabrix::win
