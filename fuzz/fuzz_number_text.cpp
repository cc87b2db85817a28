// Number texts as typed into the number boxes: the leading number of any text, its shortest
// text, the 16- and 32-bit conversions (overflow is the one error), and the rows and columns a
// table is built with. A number's text reads back as the same number to 15 digits.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/rt/error.h"
#include "platform/rt/number.h"
#include "tables/page/table_html.h"
#include "tables/stores/fav_table_record.h"

namespace {

// Runs a conversion that may overflow: that error is an answer, any other is a finding.
template <typename F>
void Converting(F&& f) {
    try {
        f();
    } catch (const tabrix::rt::Error& e) {
        if (e.number() != tabrix::rt::kErrOverflow) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace rt = tabrix::rt;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    double value = 0;
    Converting([&] { value = rt::LeadingNumber(text); });  // "1E999" is too large for a Double
    const std::string written = rt::NumberToText(value);
    if (std::isfinite(value)) {
        const double back = rt::LeadingNumber(written);
        if (std::fabs(back - value) > std::fabs(value) * 1e-14) {
            std::abort();
        }
    }
    Converting([&] { (void)rt::ToInt16(value); });
    Converting([&] { (void)rt::ToInt32(value); });
    (void)rt::RoundHalfEven(value);
    (void)tabrix::tables::FieldNumber(text);

    // The same text in every number box of the Insert Table dialog.
    tabrix::tables::TableSettings settings;
    settings.Rows = settings.Columns = settings.Width = std::string(text);
    settings.CellRow = settings.CellColumn = std::string(text);
    settings.Content = tabrix::tables::SelectedContent::PlaceInCell;
    Converting([&] {
        const tabrix::tables::TableSize table = tabrix::tables::TableSizeOf(settings);
        if (std::abs(table.Rows) <= 40 && std::abs(table.Columns) <= 40) {
            (void)tabrix::tables::BuildTableHtml(settings, "<B>x</B>");
        }
    });
    return 0;
}
