// The Table Effects colourings on a table of 500 rows of 500 cells, each against the same
// attribute writes made straight through the page document (the rows and cells walked the same
// way, the colour texts worked out beforehand), in one run, reported as a ratio. The effects
// may cost the typed views, the suppressed errors and the colour arithmetic, but stay under
// twice the bare writes.
#include "tables/page/table_effects.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/page/document.h"
#include "platform/page/selector.h"
#include "platform/page/table.h"
#include "tables/page/colour_effects.h"

namespace {

using tabrix::page::Document;
using tabrix::page::Element;
using tabrix::page::ElementCollection;

// One size serves both ways: 500 rows of 500 cells, 250,000 cells in all, and also the number of
// gradient colours the bare walks index with.
constexpr int kSize = 500;

// Every row starts with a bgcolor and every cell with both bgcolor and background, so the clearing
// steps of the effects and of the bare walks have attributes to remove on the first run.
std::unique_ptr<Document> MakeTablePage() {
    std::string html = "<html><body><table id=t border=1>";
    for (int r = 0; r < kSize; ++r) {
        html += "<tr bgcolor=#EEEEEE>";
        for (int c = 0; c < kSize; ++c) {
            html += "<td bgcolor=#FFFFFF background=c.gif>x</td>";
        }
        html += "</tr>";
    }
    return Document::Parse(html + "</table></body></html>");
}

// Clear and Put are the only attribute writes the bare walks make.
void Clear(Element* e, const char* name) {
    e->removeAttribute(name);
}

void Put(Element* e, const char* name, const std::string& value) {
    e->setAttribute(name, value);
}

// The writes each effect makes, straight through the page document.
void BareGradientRows(Element* table, const std::vector<std::string>& colours) {
    // p counts rows, so colours needs an entry for each row of the table; here GradientColours
    // gives kSize of them.
    std::size_t p = 0;
    for (Element* row : tabrix::page::Table(table).rows()) {
        const ElementCollection cells = tabrix::page::TableRow(row).cells();
        for (Element* cell : cells) {
            // This first pass clears every cell of the row before any cell of it is written; the
            // second pass then clears again and writes.
            Clear(cell, "bgcolor");
        }
        for (Element* cell : cells) {
            Clear(cell, "bgcolor");
            Clear(cell, "background");
            Put(cell, "bgcolor", colours[p]);
        }
        ++p;
    }
}

void BareGradientColumns(Element* table, const std::vector<std::string>& colours) {
    for (Element* row : tabrix::page::Table(table).rows()) {
        // p restarts at each row, so the colours are indexed by column: colours needs an entry for
        // each cell of the widest row.
        std::size_t p = 0;
        for (Element* cell : tabrix::page::TableRow(row).cells()) {
            Clear(cell, "bgcolor");
            Clear(cell, "background");
            Put(cell, "bgcolor", colours[p++]);
        }
    }
}

void BareAlternateRows(Element* table, const std::string& c1, const std::string& c2) {
    // k counts rows across the table: row 0 takes c1, row 1 c2, row 2 c1 again.
    std::size_t k = 0;
    for (Element* row : tabrix::page::Table(table).rows()) {
        Clear(row, "background");
        const ElementCollection cells = tabrix::page::TableRow(row).cells();
        for (Element* cell : cells) {
            Clear(cell, "bgcolor");
            Clear(cell, "background");
        }
        // The colour is chosen once per row, after the clearing pass and before any cell of the
        // row is written.
        const std::string& colour = k++ % 2 == 0 ? c1 : c2;
        for (Element* cell : cells) {
            Put(cell, "bgcolor", colour);
            Clear(cell, "background");
        }
    }
}

void BareAlternateColumns(Element* table, const std::string& c1, const std::string& c2) {
    for (Element* row : tabrix::page::Table(table).rows()) {
        Clear(row, "bgcolor");
        // k restarts in each row, so the first cell of every row takes c1 and all rows show the
        // same column pattern.
        std::size_t k = 0;
        for (Element* cell : tabrix::page::TableRow(row).cells()) {
            Clear(cell, "bgcolor");
            Put(cell, "bgcolor", k++ % 2 == 0 ? c1 : c2);
        }
    }
}

void BareChecker(Element* table, const std::string& c1, const std::string& c2) {
    std::size_t r = 0;
    for (Element* row : tabrix::page::Table(table).rows()) {
        Clear(row, "background");
        const ElementCollection cells = tabrix::page::TableRow(row).cells();
        for (Element* cell : cells) {
            Clear(cell, "bgcolor");
            Clear(cell, "background");
        }
        // Starting k at the row's parity shifts the pattern by one each row: row 0 reads c1, c2,
        // c1…, row 1 reads c2, c1, c2…, giving the checkerboard.
        std::size_t k = r++ % 2;
        for (Element* cell : cells) {
            Put(cell, "bgcolor", k++ % 2 == 0 ? c1 : c2);
            Clear(cell, "background");
        }
    }
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Runs the effect and its bare writes alternately on one page, and reports both and the ratio.
// The machine is shared, so each side counts its fastest run: the one least disturbed.
void Compare(benchmark::State& state, const std::function<void(Element*)>& effect,
             const std::function<void(Element*)>& bare) {
    // Each benchmark builds its own page, so the attributes one benchmark leaves never reach
    // another.
    auto doc = MakeTablePage();
    Element* table = tabrix::page::QuerySelector(*doc, "#t");
    effect(table);  // both start from the attributes the effect leaves
    // Starting far above any real time makes the first run's time replace it through std::min.
    double effectTime = 1e300;
    double bareTime = 1e300;
    // Bare writes run first in each iteration, each side on the table the other has just written,
    // so both meet the same starting attributes.
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        bare(table);
        const auto t1 = std::chrono::steady_clock::now();
        effect(table);
        const auto t2 = std::chrono::steady_clock::now();
        bareTime = std::min(bareTime, Seconds(t1 - t0));
        effectTime = std::min(effectTime, Seconds(t2 - t1));
    }
    state.counters["effect_ms"] = effectTime * 1000;
    state.counters["bare_ms"] = bareTime * 1000;
    // A ratio of fastest runs: an effect at 30 ms against bare writes at 20 ms reports 1.5.
    state.counters["ratio"] = effectTime / bareTime;
}

const std::string kColour1 = "#FF0000";
const std::string kColour2 = "#0000FF";

void BM_GradientRows(benchmark::State& state) {
    // The colours are worked out once, outside the timed calls, with the same endpoints and count
    // as the effect, so the bare side never pays for the colour arithmetic.
    const auto colours = tabrix::tables::GradientColours(0x0000FF, 0xFF0000, kSize);
    Compare(
        state, [](Element* t) { tabrix::tables::ApplyGradientTo(t, 0x0000FF, 0xFF0000, true); },
        [&](Element* t) { BareGradientRows(t, colours); });
}

void BM_GradientColumns(benchmark::State& state) {
    // The same 500 colours, used by column rather than by row.
    const auto colours = tabrix::tables::GradientColours(0x0000FF, 0xFF0000, kSize);
    Compare(
        state, [](Element* t) { tabrix::tables::ApplyGradientTo(t, 0x0000FF, 0xFF0000, false); },
        [&](Element* t) { BareGradientColumns(t, colours); });
}

void BM_AlternateRows(benchmark::State& state) {
    Compare(
        state,
        [](Element* t) { tabrix::tables::ApplyAlternateColorsTo(t, kColour1, kColour2, true); },
        [](Element* t) { BareAlternateRows(t, kColour1, kColour2); });
}

void BM_AlternateColumns(benchmark::State& state) {
    Compare(
        state,
        [](Element* t) { tabrix::tables::ApplyAlternateColorsTo(t, kColour1, kColour2, false); },
        [](Element* t) { BareAlternateColumns(t, kColour1, kColour2); });
}

void BM_CheckerBoard(benchmark::State& state) {
    Compare(
        state, [](Element* t) { tabrix::tables::ApplyCheckerBoardTo(t, kColour1, kColour2); },
        [](Element* t) { BareChecker(t, kColour1, kColour2); });
}

// With ten iterations, each reported figure is the fastest of ten runs of that side.
BENCHMARK(BM_GradientRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_GradientColumns)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_AlternateRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_AlternateColumns)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_CheckerBoard)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
