/*
 * Stores properties as an ordered list of name and value pairs, searched linearly with
 * case-insensitive names. A write replaces an existing entry in place, which keeps first-write
 * order, or appends a new one. The three-argument write erases the entry instead when the value
 * equals the default. Typed reads go through ReadProperty and NumberOf, which maps flag, integer
 * and floating values onto a double, so any numeric kind can be read as any other.
 */
#include "platform/win/property_bag.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/rt/error.h"
#include "platform/rt/number.h"
#include "platform/rt/text.h"

namespace tabrix::win {
namespace {

[[noreturn]] void Mismatch(const std::string& name) {
    throw rt::Error(rt::kErrTypeMismatch,
                    "property \"" + name + "\" holds a value of another type");
}

// True maps to -1 and false to 0. An empty value, text or a font gives no number.
std::optional<double> NumberOf(const PropertyValue& value) {
    if (const auto* b = std::get_if<bool>(&value)) {
        return *b ? -1.0 : 0.0;
    }
    if (const auto* l = std::get_if<std::int32_t>(&value)) {
        return *l;
    }
    if (const auto* d = std::get_if<double>(&value)) {
        return *d;
    }
    return std::nullopt;
}

}  // namespace

// The first match is returned, and the writes keep names unique, so there is at most one.
PropertyValue PropertyBag::ReadProperty(const std::string& name,
                                        const PropertyValue& defaultValue) const {
    for (const auto& [key, value] : entries_) {
        if (rt::EqualsNoCase(key, name)) {
            return value;
        }
    }
    return defaultValue;
}

void PropertyBag::WriteProperty(const std::string& name, const PropertyValue& value) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const auto& e) { return rt::EqualsNoCase(e.first, name); });
    if (it != entries_.end()) {
        // The entry keeps the spelling of the name it was first written with.
        it->second = value;
    } else {
        entries_.emplace_back(name, value);
    }
}

void PropertyBag::WriteProperty(const std::string& name, const PropertyValue& value,
                                const PropertyValue& defaultValue) {
    // Variant equality needs the same alternative as well as an equal value: an int32 1 does not
    // equal a double 1.0, so that entry is kept.
    if (value == defaultValue) {
        std::erase_if(entries_, [&](const auto& e) { return rt::EqualsNoCase(e.first, name); });
        return;
    }
    WriteProperty(name, value);
}

bool PropertyBag::ReadBool(const std::string& name, bool defaultValue) const {
    // The default is wrapped as a flag, so a name that is absent reads as the default.
    const PropertyValue value = ReadProperty(name, defaultValue);
    const auto number = NumberOf(value);
    if (!number) {
        Mismatch(name);
    }
    // Any non-zero number, such as -1 or 0.5, reads as true.
    return *number != 0;
}

std::int32_t PropertyBag::ReadLong(const std::string& name, std::int32_t defaultValue) const {
    const PropertyValue value = ReadProperty(name, defaultValue);
    const auto number = NumberOf(value);
    if (!number) {
        Mismatch(name);
    }
    return rt::ToInt32(*number);
}

std::string PropertyBag::ReadText(const std::string& name, const std::string& defaultValue) const {
    const PropertyValue value = ReadProperty(name, defaultValue);
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    // A number becomes text through NumberToText, so a flag reads as the text of -1 or 0.
    if (const auto number = NumberOf(value)) {
        return rt::NumberToText(*number);
    }
    // An empty value or a font read as text fails with a type mismatch.
    Mismatch(name);
}

bool PropertyBag::Contains(const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return rt::EqualsNoCase(e.first, name); });
}

}  // namespace tabrix::win
