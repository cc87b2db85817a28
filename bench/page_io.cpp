// Page I/O against its lower bound: reading and writing a multi-megabyte page (parse into the
// page's tree, then serialise) compared with the parser library's own parse of the same bytes,
// in one run, reported as a ratio. Also the costs that must stay about one pass over a page of
// 100,000 elements: `all` iteration, finding a table from a cell, one paste, one serialisation,
// and the whole job of opening, recolouring and saving a page.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "platform/page/document.h"
#include "platform/page/html_parser.h"
#include "platform/page/page_file.h"
#include "platform/page/table.h"

namespace {

using tabrix::page::Document;
using tabrix::page::Element;

// A page as a site editor writes them: paragraphs with inline formatting, and tables of cells
// holding text, entities, links and pictures. About 10 elements and 400 bytes a block.
std::string MakePage(std::size_t bytes) {
    std::string page =
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
        "<html><head><meta charset=windows-1252><title>Bench</title></head><body>\n";
    for (std::size_t i = 0; page.size() < bytes; ++i) {
        const std::string n = std::to_string(i);
        page += "<P align=center><FONT face=Arial color=#ff0000>Paragraph " + n +
                " with <B>bold</B> and <A href=\"page" + n + ".htm\">a link</A>.</FONT></P>\n";
        page += "<TABLE border=1 cellPadding=2><TR><TD bgColor=#FFFFFF>&nbsp;</TD><TD>Caf\xE9 " +
                n + "</TD></TR>\n<TR><TD><IMG src=\"images/p" + n +
                ".gif\" width=10></TD><TD>x &lt; y</TD></TR></TABLE>\n";
    }
    page += "</body></html>\n";
    return page;
}

const std::string& BigPage() {
    static const std::string page = MakePage(4 << 20);
    return page;
}

// 100,000 elements.
const std::string& ElementPage() {
    static const std::string page = MakePage(4200000);
    return page;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void BM_ParseSerialiseAgainstParserAlone(benchmark::State& state) {
    const std::string text = tabrix::page::DecodeText(BigPage(), "windows-1252");
    double parserAlone = 0;
    double pageIo = 0;
    Document::Parse(text);  // warm the allocator and the parser's pools
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        tabrix::page::html_parser::ParseOnly(text);
        auto t1 = std::chrono::steady_clock::now();
        auto doc = Document::Parse(text);
        std::string out = doc->serialize();
        auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(out.data());
        parserAlone += Seconds(t1 - t0);
        pageIo += Seconds(t2 - t1);
    }
    state.counters["parser_alone_s"] = parserAlone / static_cast<double>(state.iterations());
    state.counters["parse_serialise_s"] = pageIo / static_cast<double>(state.iterations());
    state.counters["ratio"] = pageIo / parserAlone;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseSerialiseAgainstParserAlone)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(8);

// What a user would otherwise script: read the file's bytes, recolour every cell, write the
// bytes back in the page's encoding.
void BM_OpenRecolourSave(benchmark::State& state) {
    for (auto _ : state) {
        auto doc = tabrix::page::DocumentFromBytes(BigPage());
        for (Element* cell : doc->all().tags("TD")) {
            tabrix::page::TableCell(cell).setBgColor("#C0C0C0");
        }
        std::string bytes = tabrix::page::DocumentToBytes(*doc);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_OpenRecolourSave)->Unit(benchmark::kMillisecond)->UseRealTime();

class ElementPageFixture : public benchmark::Fixture {
  public:
    void SetUp(const benchmark::State&) override {
        doc = Document::Parse(tabrix::page::DecodeText(ElementPage(), "windows-1252"));
    }
    void TearDown(const benchmark::State&) override { doc.reset(); }
    std::unique_ptr<Document> doc;
};

BENCHMARK_DEFINE_F(ElementPageFixture, AllIteration)(benchmark::State& state) {
    std::int64_t elements = 0;
    for (auto _ : state) {
        for (Element* e : doc->all()) {
            benchmark::DoNotOptimize(e);
            ++elements;
        }
    }
    state.counters["elements"] = static_cast<double>(doc->all().length());
}
BENCHMARK_REGISTER_F(ElementPageFixture, AllIteration)->Unit(benchmark::kMillisecond);

// After a change: the first sourceIndex rebuilds the order, then the walk from the last cell up
// to its TBODY and the table before it.
BENCHMARK_DEFINE_F(ElementPageFixture, FindTableFromCellAfterAChange)(benchmark::State& state) {
    Element* cell = doc->all().tags("TD").item(doc->all().tags("TD").length() - 1);
    for (auto _ : state) {
        cell->setAttribute("class", "x");
        doc->body()->insertAdjacentHTML("BeforeEnd", "");  // a change of the tree
        Element* e = cell;
        while (e && !e->is("tbody")) {
            e = e->parentElement();
        }
        Element* table = doc->all().item(e->sourceIndex() - 1);
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK_REGISTER_F(ElementPageFixture, FindTableFromCellAfterAChange)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_DEFINE_F(ElementPageFixture, PasteAtTheEnd)(benchmark::State& state) {
    for (auto _ : state) {
        doc->selection().setCaretIn(doc->body(), true);
        doc->selection().createRange().pasteHTML(
            "<TABLE border=1><TR><TD>a</TD><TD>b</TD></TR></TABLE>");
        benchmark::DoNotOptimize(doc->all().length());
    }
}
BENCHMARK_REGISTER_F(ElementPageFixture, PasteAtTheEnd)->Unit(benchmark::kMillisecond);

BENCHMARK_DEFINE_F(ElementPageFixture, Serialise)(benchmark::State& state) {
    for (auto _ : state) {
        std::string out = doc->serialize();
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK_REGISTER_F(ElementPageFixture, Serialise)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
