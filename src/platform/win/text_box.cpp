/*
 * Handles a text box's author actions: Prepare rejects an action before anything runs, then
 * Perform applies it. Typed keys are edited into a copy of the text and committed through SetText,
 * which raises Change only at run time and only when the text differs.
 */
#include "platform/win/text_box.h"

#include "platform/rt/cp1252.h"
#include "platform/rt/error.h"
#include "platform/win/pointer_input.h"

namespace tabrix::win {

template class StatefulControl<TextBoxState>;

// Lower-case ASCII letters map to upper case, e.g. 'a' (97) to 'A' (65); every other code passes
// unchanged.
std::int16_t KeyCodeOf(std::int16_t keyAscii) {
    if (keyAscii >= 'a' && keyAscii <= 'z') {
        return static_cast<std::int16_t>(keyAscii - 'a' + 'A');
    }
    return keyAscii;
}

void DropLastCharacter(std::string& text) {
    if (text.empty()) {
        return;
    }
    std::size_t cut = text.size() - 1;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) so a whole character goes: for "é" (C3
    // A9) the cut moves from A9 to C3 and both bytes are erased.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    text.erase(cut);
}

void TextBox::SetText(std::string text) {
    if (text == s_.text) {
        return;
    }
    s_.text = std::move(text);
    if (!Designing()) {
        Change();
    }
}

void TextBox::Prepare(const AuthorAction& action) const {
    switch (action.kind) {
        case ActionKind::kSet:
        case ActionKind::kKey:
            // A locked box refuses edits but still takes clicks.
            if (s_.locked) {
                throw rt::Error(rt::kErrInvalidCall, FullName() + " is locked");
            }
            return;
        case ActionKind::kClick:
        case ActionKind::kDblClick:
            return;
        default:
            Refuse(action);
    }
}

void TextBox::Perform(const AuthorAction& action) {
    switch (action.kind) {
        case ActionKind::kSet:
            SetText(action.text);
            return;
        case ActionKind::kKey: {
            const std::int16_t ascii = RaiseKeyEvents(*this, action.key);
            std::string text = s_.text;
            // Backspace; Return adds CR LF only in a multi-line box.
            if (ascii == 8) {
                DropLastCharacter(text);
            } else if (ascii == KeyCodes::Return) {
                if (s_.multiLine) {
                    text += "\r\n";
                }
            } else if (ascii >= 32 && ascii <= 255) {
                // The key is a Windows-1252 byte, stored as UTF-8; maxLength counts decoded
                // characters, and 0 means no limit.
                const std::string typed(1, static_cast<char>(static_cast<unsigned char>(ascii)));
                if (s_.maxLength == 0 ||
                    static_cast<std::int32_t>(rt::DecodeUtf8(text).size()) < s_.maxLength) {
                    text += rt::Cp1252ToUtf8(typed);
                }
            }
            SetText(std::move(text));
            return;
        }
        case ActionKind::kClick:
            Click();
            return;
        case ActionKind::kDblClick:
            DblClick();
            return;
        default:
            Refuse(action);
    }
}

ControlInfo TextBox::Describe() const {
    ControlInfo info = Control::Describe();
    info.value = s_.text;
    return info;
}

}  // namespace tabrix::win
