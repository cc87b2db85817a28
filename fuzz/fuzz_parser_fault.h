// A fault of the HTML parser library that the page reader builds on, and that checks of page
// text must step around until the reader is mended: "<" in text followed by a character that
// starts no tag (a blank, a digit, a zero byte, the end of the page ...) can come out as an
// element named after the text before it ("<p>a b<" gives an element "a b<"), and the text after
// it is lost. Every tag the tokenizer reads starts with a letter and holds no blank, so such an
// element shows the fault; and so does an attribute with no name, which no tag can hold either
// (written out it reads back as another attribute).
#pragma once

#include <cstdint>

#include "platform/page/collection.h"
#include "platform/page/document.h"
#include "platform/page/element.h"

namespace fuzzing {

inline bool NoTagCouldMake(const std::string& name) {
    if (name.empty() ||
        !((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'))) {
        return true;
    }
    for (const char c : name) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '/' || c == '>' ||
            c == '\0') {
            return true;
        }
    }
    return false;
}

// A script whose text holds "<!--" can hold "<script" and "</script" in ways that the page's
// written form does not give back: read again, the script runs on past where it ended (a fault
// of the page writer, left to its owner). True when the page has such a script.
inline bool HasEscapedScript(const tabrix::page::Document& doc) {
    const auto scripts = doc.all().tags("SCRIPT");
    for (std::int32_t i = 0; i < scripts.length(); ++i) {
        if (scripts.item(i)->textContent().find("<!--") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// True when the parser library's fault shows in the page.
inline bool ShowsParserFault(const tabrix::page::Document& doc) {
    const auto all = doc.all();
    for (std::int32_t i = 0; i < all.length(); ++i) {
        if (NoTagCouldMake(all.item(i)->localName())) {
            return true;
        }
        for (const auto& attribute : all.item(i)->attributes()) {
            if (attribute.name.empty()) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace fuzzing
