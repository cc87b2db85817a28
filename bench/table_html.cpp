// Building the HTML of the largest table the spin controls allow (500 x 500), against the lower
// bound: appending the same bytes, row by row, to a string of the right size. The ratio of the
// two times is reported as the counter "ratio" (goal: below 1.5).
#include "tables/page/table_html.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace {

tabrix::tables::TableSettings LargestTable() {
    tabrix::tables::TableSettings s;
    s.Rows = s.Columns = "500";
    s.CellVAlign = "Top";
    s.CellHAlign = "Center";
    s.Content = tabrix::tables::SelectedContent::CenterInTable;
    const auto centre = tabrix::tables::CentreCell(s.Rows, s.Columns);
    s.CellRow = centre.Row;
    s.CellColumn = centre.Column;
    return s;
}

constexpr std::string_view kSelection = "<B>x</B>";

// The table's bytes cut into its rows (the start with the first row, each row up to its
// "</TR>", the end): the pieces the lower bound appends.
std::vector<std::string_view> RowPieces(const std::string& expected) {
    std::vector<std::string_view> pieces;
    std::size_t from = 0;
    for (auto end = expected.find("</TR>"); end != std::string::npos;
         end = expected.find("</TR>", end + 1)) {
        pieces.push_back(std::string_view(expected).substr(from, end + 5 - from));
        from = end + 5;
    }
    pieces.push_back(std::string_view(expected).substr(from));
    return pieces;
}

// The same bytes appended row by row to a string of the right size.
std::string AppendSameBytes(const std::vector<std::string_view>& pieces, std::size_t size) {
    std::string out;
    out.reserve(size);
    for (auto piece : pieces) {
        out.append(piece);
    }
    return out;
}

double SecondsOf(auto&& job, int repeats) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) {
        job();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_BuildTableHtml(benchmark::State& state) {
    const auto settings = LargestTable();
    for (auto _ : state) {
        benchmark::DoNotOptimize(tabrix::tables::BuildTableHtml(settings, kSelection));
    }
}
BENCHMARK(BM_BuildTableHtml)->Unit(benchmark::kMillisecond);

void BM_PlainAppend(benchmark::State& state) {
    const auto expected = tabrix::tables::BuildTableHtml(LargestTable(), kSelection);
    const auto pieces = RowPieces(expected);
    for (auto _ : state) {
        benchmark::DoNotOptimize(AppendSameBytes(pieces, expected.size()));
    }
}
BENCHMARK(BM_PlainAppend)->Unit(benchmark::kMillisecond);

// Both jobs timed in the same run, interleaved, so the ratio does not depend on the machine.
void BM_BuildTableHtmlRatio(benchmark::State& state) {
    const auto settings = LargestTable();
    const auto expected = tabrix::tables::BuildTableHtml(settings, kSelection);
    const auto pieces = RowPieces(expected);
    double build = 0;
    double append = 0;
    for (auto _ : state) {
        build += SecondsOf(
            [&] { benchmark::DoNotOptimize(tabrix::tables::BuildTableHtml(settings, kSelection)); },
            5);
        append += SecondsOf(
            [&] { benchmark::DoNotOptimize(AppendSameBytes(pieces, expected.size())); }, 5);
    }
    state.counters["ratio"] = append > 0 ? build / append : 0;
    state.counters["bytes"] = static_cast<double>(expected.size());
}
BENCHMARK(BM_BuildTableHtmlRatio)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
