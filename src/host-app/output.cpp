#include "host-app/output.h"

#include <cstdio>
#include <iostream>

namespace tabrix::hostapp {

std::string EscapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
    return out;
}

void PrintEvent(std::string_view tag, std::string_view text) {
    std::cout << '[' << tag << "] " << EscapeText(text) << std::endl;
}

void PrintEvent(std::string_view tag) {
    std::cout << '[' << tag << ']' << std::endl;
}

}  // namespace tabrix::hostapp
