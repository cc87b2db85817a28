/*
 * Splits a console line into words with shell-like quoting in one pass. A word starts at any
 * non-blank character, and quotes and backslashes change only what is appended, so pieces with no
 * blank between them join: a"b c"d is the one word "ab cd". An unterminated quote throws
 * rt::Error.
 */
#include "host-app/script_words.h"

#include "platform/rt/error.h"

namespace tabrix::hostapp {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

// The first non-blank character decides; an empty or all-blank line counts as blank.
bool IsBlankOrComment(std::string_view line) {
    for (char c : line) {
        if (!IsBlank(c)) {
            return c == '#';
        }
    }
    return true;
}

std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (IsBlank(c)) {
            if (inWord) {
                words.push_back(std::move(word));
                word.clear();
                inWord = false;
            }
            continue;
        }
        inWord = true;
        // inWord is set first, so '' on its own yields one empty word.
        if (c == '\'') {
            // Single quotes take no escapes: the text up to the next ' is kept as it stands.
            const std::size_t close = line.find('\'', i + 1);
            if (close == std::string_view::npos) {
                throw rt::Error(rt::kErrInvalidCall, "unterminated ' quote");
            }
            word.append(line.substr(i + 1, close - i - 1));
            i = close;
        } else if (c == '"') {
            for (++i;; ++i) {
                if (i >= line.size()) {
                    throw rt::Error(rt::kErrInvalidCall, "unterminated \" quote");
                }
                if (line[i] == '"') {
                    break;
                }
                // A backslash as the line's last character is kept, and the quote then fails as
                // unterminated.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    ++i;
                }
                word += line[i];
            }
        } else if (c == '\\' && i + 1 < line.size()) {
            word += line[++i];
        } else {
            word += c;
        }
    }
    if (inWord) {
        words.push_back(std::move(word));
    }
    return words;
}

}  // namespace tabrix::hostapp
