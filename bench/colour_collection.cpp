// Gathering the colours a page uses (the colour selection dialog's page colours) from a page of
// 100,000 elements, against the lower bound: one pass over the page's elements writing each
// start tag, which the collection cannot do without. The ratio of the two times is reported as
// the counter "ratio".
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "colour/dialog/ColorSel.h"
#include "platform/page/collection.h"
#include "platform/page/document.h"
#include "platform/page/serializer.h"

namespace {

// Blocks of twelve elements, a third of them carrying a colour.
std::string ColouredPage(int elements) {
    std::string page = "<html><head><title>Colours</title></head><body>";
    for (int i = 0; page.size() < 64 || i * 12 < elements; ++i) {
        const std::string n = std::to_string(i);
        page += "<TABLE border=1 bgColor=#C0C0C0><TR><TD bgColor=#FF" +
                std::string(n.size() < 4 ? 4 - n.size() : 0, '0') + n.substr(0, 4) +
                ">a</TD><TD>b</TD></TR><TR><TD><FONT color=#0000FF>c</FONT></TD><TD><B>d</B>"
                "</TD></TR></TABLE><P align=left>p <A href=\"#top\">top</A></P>";
    }
    return page + "</body></html>";
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_ColourCollectionAgainstStartTags(benchmark::State& state) {
    const auto doc = tabrix::page::Document::Parse(ColouredPage(100000));
    double collection = 0;
    double pass = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        std::string tag;
        std::size_t bytes = 0;
        for (const tabrix::page::Element* element : doc->all()) {
            tag.clear();
            tabrix::page::SerializeStartTag(*element, tag);
            bytes += tag.size();
        }
        benchmark::DoNotOptimize(bytes);
        pass += Seconds(start);

        start = std::chrono::steady_clock::now();
        const auto texts = ColorSel::ColourTextsOf(*doc);
        collection += Seconds(start);
        found = texts.size();
        benchmark::DoNotOptimize(texts.data());
    }
    state.counters["elements"] = static_cast<double>(doc->all().length());
    state.counters["colours"] = static_cast<double>(found);
    state.counters["ratio"] = pass > 0 ? collection / pass : 0;
}
BENCHMARK(BM_ColourCollectionAgainstStartTags)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
