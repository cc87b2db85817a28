/*
 * Formats the console's output. EscapeText keeps an event on one line, ShownInput makes script
 * input short and readable for messages, ProcedureName reduces a compiler signature to a name, and
 * PrintEvent writes "[tag] text" to stdout and flushes each line. Only PrintEvent's text is
 * escaped, so callers escape variable parts of a tag themselves.
 */
#include "host-app/output.h"

#include <cstdio>
#include <iostream>
#include <set>
#include <vector>

#include "platform/rt/cp1252.h"

namespace tabrix::hostapp {

// Only backslash, CR and LF change; a tab or other control character passes as it is.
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
    // The limit counts decoded characters, not bytes: with length 2, "abc" gives "ab...", and "ab"
    // is returned whole with no "...".
    for (std::size_t at = 0; at < text.size();) {
        if (characters == length) {
            out += "...";
            break;
        }
        const std::size_t from = at;
        const char32_t c = rt::NextUtf8(text, at);
        // A replacement character covering one byte marks a byte of no UTF-8 sequence; a U+FFFD
        // encoded in the text spans three bytes and is kept.
        const bool malformed = c == 0xFFFD && at - from == 1;
        // C0 controls, DEL and the C1 range are shown byte by byte: a tab gives "\x09", U+0085
        // gives "\xC2\x85".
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

std::string ProcedureName(std::string_view signature) {
    // A template's arguments, written after the signature, are no part of the name.
    if (const std::size_t with = signature.find(" [with "); with != std::string_view::npos) {
        signature = signature.substr(0, with);
    }
    // The words of the signature outside parentheses and template brackets (a return type may
    // hold blanks inside its own); the name is the last of them that is no qualifier.
    std::vector<std::string> words(1);
    int parentheses = 0;
    int angles = 0;
    for (const char c : signature) {
        if (c == '(') {
            ++parentheses;
        } else if (c == ')') {
            // An unmatched ")" is ignored instead of driving the count negative.
            parentheses = parentheses > 0 ? parentheses - 1 : 0;
        } else if (parentheses == 0) {
            if (c == '<') {
                ++angles;
            } else if (c == '>') {
                angles = angles > 0 ? angles - 1 : 0;
            }
            // Text inside parentheses is never appended, and blanks inside template brackets do
            // not split: "void f() const" gives "void", "f", "const", and the header's lambda
            // "...::<lambda(int)>" gives "<lambda>".
            if (c == ' ' && angles == 0) {
                words.emplace_back();
            } else {
                words.back() += c;
            }
        }
    }
    static const std::set<std::string, std::less<>> kQualifiers = {
        "", "const", "volatile", "noexcept", "&", "&&", "override", "final"};
    // Empty words, from doubled or trailing blanks, go with the qualifiers.
    while (!words.empty() && kQualifiers.count(words.back()) > 0) {
        words.pop_back();
    }
    // When every word is a qualifier or empty, the signature, cut at " [with ", is returned whole.
    return words.empty() ? std::string(signature) : words.back();
}

void PrintEvent(std::string_view tag, std::string_view text) {
    // std::endl flushes, keeping this output in order with other writers.
    std::cout << '[' << tag << "] " << EscapeText(text) << std::endl;
}

void PrintEvent(std::string_view tag) {
    std::cout << '[' << tag << ']' << std::endl;
}

}  // namespace tabrix::hostapp
