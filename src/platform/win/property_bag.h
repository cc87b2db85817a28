// The property store of a user control: named values that its container keeps for it.
//
// Names compare without regard to case. Writing a value equal to the default given leaves it
// out (an existing entry of that name goes too), so only values that differ from their defaults
// are kept; a write with no default always keeps the value. Reading a name that is not kept
// gives the default.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/win/font.h"

namespace tabrix::win {

// Empty (no value, "Nothing" for a font), flag, 32-bit integer, floating point, text, font.
using PropertyValue = std::variant<std::monostate, bool, std::int32_t, double, std::string, Font>;

class PropertyBag {
  public:
    PropertyValue ReadProperty(const std::string& name,
                               const PropertyValue& defaultValue = {}) const;
    void WriteProperty(const std::string& name, const PropertyValue& value);
    void WriteProperty(const std::string& name, const PropertyValue& value,
                       const PropertyValue& defaultValue);

    // Typed reads: numbers convert between flag, integer and floating point (a flag reads as
    // -1 or 0); a value of another kind fails with rt::Error(kErrTypeMismatch).
    bool ReadBool(const std::string& name, bool defaultValue) const;
    std::int32_t ReadLong(const std::string& name, std::int32_t defaultValue) const;
    std::string ReadText(const std::string& name, const std::string& defaultValue) const;

    bool Contains(const std::string& name) const;
    // The kept values in the order they were first written.
    const std::vector<std::pair<std::string, PropertyValue>>& Entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }

  private:
    std::vector<std::pair<std::string, PropertyValue>> entries_;
};

}  // namespace tabrix::win
