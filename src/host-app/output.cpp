#include "host-app/output.h"

#include <cstdio>
#include <iostream>

#include "platform/rt/cp1252.h"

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

std::string ShownInput(std::string_view text, std::size_t length) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (characters == length) {
            out += "...";
            break;
        }
        const std::size_t from = at;
        const char32_t c = rt::NextUtf8(text, at);
        const bool malformed = c == 0xFFFD && at - from == 1;
        if (malformed || c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            for (std::size_t i = from; i < at; ++i) {
                const auto byte = static_cast<unsigned char>(text[i]);
                out += "\\x";
                out += kHex[byte >> 4];
                out += kHex[byte & 0xF];
            }
        } else {
            out.append(text, from, at - from);
        }
        ++characters;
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
