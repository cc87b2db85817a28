// The change trace: an observer that hears every paste, outerHTML write and attribute write
// made on a page, in order, before the change is made. Scenario tests and the console's trace
// mode listen to it; the page only reports.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tabrix::page {

struct TraceEvent {
    enum class Kind : std::uint8_t { kPaste, kOuterHTML, kAttribute };
    Kind kind;
    std::string tagName;            // of the element written to (upper case); "" for a paste
    std::int32_t sourceIndex = -1;  // of that element before the change
    std::string name;               // the attribute or member name as the writer gave it
    std::string text;               // the markup pasted or written, or the attribute value
};

using TraceHook = std::function<void(const TraceEvent&)>;

}  // namespace tabrix::page
