// Colour texts as typed into the colour selection dialog and the table dialogs' swatches: the
// colour box's reading and the table dialogs' reading are one rule, and both give a colour
// value of three bytes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "colour/model/PaletteModel.h"
#include "tables/page/table_html.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::int32_t colour = tabrix::colour::PaletteModel::WhatRGB(text);
    if (colour != tabrix::tables::WhatLocalRGB(text) || colour < 0 || colour > 0xFFFFFF) {
        std::abort();
    }
    for (const unsigned char ch : text) {
        if (tabrix::colour::PaletteModel::HexDigit(ch) != tabrix::tables::HexDigitValue(ch)) {
            std::abort();
        }
    }
    // A colour written as the dialogs write it reads back as itself.
    const std::string html = tabrix::colour::PaletteModel::MakeHTML(
        static_cast<std::int16_t>(colour & 0xFF), static_cast<std::int16_t>((colour >> 8) & 0xFF),
        static_cast<std::int16_t>((colour >> 16) & 0xFF));
    if (tabrix::colour::PaletteModel::WhatRGB(html) != colour) {
        std::abort();
    }
    return 0;
}
