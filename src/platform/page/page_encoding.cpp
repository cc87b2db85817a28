#include "platform/page/page_encoding.h"

#include "platform/rt/cp1252.h"

namespace tabrix::page {

namespace {

// Length of the well-formed UTF-8 sequence at s[i], or 0 when there is none.
std::size_t Utf8SequenceAt(std::string_view s, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        return 1;
    }
    std::size_t len = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        lo = b0 == 0xE0 ? 0xA0 : 0x80;
        hi = b0 == 0xED ? 0x9F : 0xBF;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        lo = b0 == 0xF0 ? 0x90 : 0x80;
        hi = b0 == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (i + len > s.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) {
            return 0;
        }
    }
    return len;
}

}  // namespace

std::string RepairUtf8(std::string_view bytes) {
    std::string out;
    std::size_t i = 0;
    std::size_t run = 0;
    while (i < bytes.size()) {
        const std::size_t len = Utf8SequenceAt(bytes, i);
        if (len) {
            i += len;
            continue;
        }
        if (out.empty()) {
            out.reserve(bytes.size() + 16);
        }
        out.append(bytes.data() + run, i - run);
        rt::AppendUtf8(out, rt::Cp1252ToCodePoint(static_cast<unsigned char>(bytes[i])));
        ++i;
        run = i;
    }
    if (run == 0) {
        return std::string(bytes);
    }
    out.append(bytes.data() + run, bytes.size() - run);
    return out;
}

}  // namespace tabrix::page
