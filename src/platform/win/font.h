// A font as the dialogs keep it.
#pragma once

#include <string>

namespace tabrix::win {

struct Font {
    std::string Name = "Sans Serif";
    double Size = 8.25;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace tabrix::win
