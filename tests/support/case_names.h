// A readable name for a parameterised test's case: the letters and digits of its description
// ("favourite saved again" gives "favouritesavedagain"), as test names allow nothing else.
#pragma once

#include <cctype>
#include <string>

namespace tabrix::test {

inline std::string CaseName(const std::string& description) {
    std::string name;
    for (const char ch : description) {
        if (std::isalnum(static_cast<unsigned char>(ch))) {
            name += ch;
        }
    }
    return name;
}

}  // namespace tabrix::test
