/*
 * Implements the up-down control's value changes. Both paths end in Write, which stores the value
 * and, outside design, rewrites the buddy's text. SetValue is the checked path from code. Step is
 * the arrow path, reached through Perform after Prepare has let through only spin actions; it
 * starts from the buddy's typed number when that parses. Change is raised only when the stored
 * value really moves.
 */
#include "platform/win/up_down.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/rt/error.h"
#include "platform/rt/text.h"
#include "platform/win/option_button.h"

namespace tabrix::win {

template class StatefulControl<UpDownState>;
namespace {

// Accepts only an optional sign and digits, with blanks trimmed: " -42 " gives -42, while "", "+"
// and "1.5" give nullopt.
std::optional<std::int64_t> WholeNumber(const std::string& text) {
    const std::string t = rt::Trim(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
        negative = t[i] == '-';
        ++i;
    }
    // At most 12 digits keeps n below 10^12, far inside int64, so the loop cannot overflow; Step
    // clamps the result before any narrowing.
    if (i == t.size() || t.size() - i > 12) {
        return std::nullopt;
    }
    std::int64_t n = 0;
    for (; i < t.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(t[i]))) {
            return std::nullopt;
        }
        n = n * 10 + (t[i] - '0');
    }
    return negative ? -n : n;
}

}  // namespace

void UpDown::Write(std::int32_t value) {
    s_.value = value;
    // Design values of the buddy and of the up-down are each the dialog's own.
    if (s_.buddy != nullptr && !Designing()) {
        s_.buddy->SetText(std::to_string(value));
    }
}

void UpDown::SetValue(std::int32_t value) {
    // Min and Max may come in either order; Min 10 with Max 1 allows 1..10.
    const std::int32_t low = std::min(s_.min, s_.max);
    const std::int32_t high = std::max(s_.min, s_.max);
    if (value < low || value > high) {
        throw rt::Error(kErrInvalidPropertyValue,
                        FullName() + " cannot take the value " + std::to_string(value));
    }
    // Taken before Write, which overwrites s_.value.
    const bool changed = value != s_.value;
    Write(value);
    if (changed && !Designing()) {
        Change();
    }
}

void UpDown::Step(bool up) {
    // Works in int64 so start plus Increment cannot overflow near the int32 limits before the
    // clamp below.
    const std::int64_t low = std::min(s_.min, s_.max);
    const std::int64_t high = std::max(s_.min, s_.max);
    std::int64_t start = s_.value;
    if (s_.buddy != nullptr) {
        if (auto typed = WholeNumber(s_.buddy->Text())) {
            start = *typed;
        }
    }
    // Typed "900" with range 1..500 starts at 500; a step up gives 501, which becomes 500 (or 1
    // with Wrap).
    start = std::clamp(start, low, high);
    // Min above Max turns the arrows round, as the platform's control does.
    const std::int64_t direction = (up == (s_.min <= s_.max)) ? 1 : -1;
    std::int64_t next = start + direction * s_.increment;
    if (next > high) {
        next = s_.wrap ? low : high;
    } else if (next < low) {
        next = s_.wrap ? high : low;
    }
    // Compared with the stored value, not the buddy's text: buddy "900" with Value 500 steps up to
    // 500 without Change, yet Write still rewrites the buddy to "500".
    const bool changed = next != s_.value;
    Write(static_cast<std::int32_t>(next));
    if (changed) {
        Change();
    }
    if (up) {
        UpClick();
    } else {
        DownClick();
    }
}

void UpDown::Prepare(const AuthorAction& action) const {
    if (action.kind != ActionKind::kSpin) {
        Refuse(action);
    }
}

void UpDown::Perform(const AuthorAction& action) {
    Step(action.up);
}

ControlInfo UpDown::Describe() const {
    ControlInfo info = Control::Describe();
    info.value = std::to_string(s_.value);
    return info;
}

}  // namespace tabrix::win
