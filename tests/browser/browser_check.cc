// The pages Tabrix writes, seen in a real browser. Each test runs one scenario script of
// scenarios/ through tabrix-host with the add-in, on a fresh copy of the fixture web web/ in
// build/browser/<scenario>/, then screenshots the saved pages with a headless browser and checks
// the pixels where web/layout.css puts the cells, or compares the text of the tree the browser
// read from them. The screenshots and the pages stay there to be looked at.
//
// A browser that cannot start is reported as such, with its own words; a drawing that differs
// names the scenario, the place, the colour wanted and the colour seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "browser/child_process.h"
#include "browser/headless_browser.h"
#include "platform/page/document.h"
#include "platform/page/page_encoding.h"
#include "platform/page/page_file.h"
#include "platform/page/selector.h"
#include "platform/page/table.h"
#include "platform/rt/cp1252.h"
#include "platform/rt/error.h"
#include "platform/win/surface.h"

namespace tabrix::browser {
namespace {

namespace fs = std::filesystem;
using win::Colour;
using win::Rgb;

const fs::path kSourceDir = TABRIX_BROWSER_SOURCE;  // tests/browser
const fs::path kOutDir = TABRIX_BROWSER_OUT;        // build/browser
const fs::path kHost = TABRIX_HOST;
const fs::path kAddinDir = TABRIX_ADDIN_DIR;

// --- Colours --------------------------------------------------------------------------------

std::string HtmlColour(Colour c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", win::RedOf(c), win::GreenOf(c),
                  win::BlueOf(c));
    return text;
}

// "#RRGGBB" (either case) as a colour; anything else gives nothing.
std::optional<Colour> ParseHtmlColour(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') {
        return std::nullopt;
    }
    int channel[3];
    for (int i = 0; i < 3; ++i) {
        const std::string pair = text.substr(1 + 2 * i, 2);
        if (!std::isxdigit(static_cast<unsigned char>(pair[0])) ||
            !std::isxdigit(static_cast<unsigned char>(pair[1]))) {
            return std::nullopt;
        }
        channel[i] = static_cast<int>(std::strtol(pair.c_str(), nullptr, 16));
    }
    return Rgb(channel[0], channel[1], channel[2]);
}

// --- Where things stand: the numbers of web/layout.css ----------------------------------------

constexpr int kCellWidth = 40;
constexpr int kCellHeight = 30;

// A table of the layout: its top-left corner, the width of its own border and of its cells'
// borders (the border spacing is 0).
struct Grid {
    int left;
    int top;
    int border;
    int cellBorder;

    int CellX(int column) const {
        return left + border + column * (kCellWidth + 2 * cellBorder) + cellBorder + kCellWidth / 2;
    }
    int CellY(int row) const {
        return top + border + row * (kCellHeight + 2 * cellBorder) + cellBorder + kCellHeight / 2;
    }
};

constexpr Grid kInsertedTable{20, 60, 4, 1};  // border 4 from the dialog: cells get 1
constexpr Grid kGradRows{20, 60, 0, 0};       // #grad
constexpr Grid kGradColumns{200, 60, 0, 0};   // #gradcols
constexpr Grid kChecker{20, 60, 0, 0};        // #checker
constexpr Grid kStars{20, 60, 0, 0};          // #stars
constexpr Grid kOdd{20, 60, 0, 0};            // #odd

// The flat pictures of the fixture web, written before each scenario.
struct Picture {
    const char* path;
    int width;
    int height;
    Colour colour;
};
const Picture kPictures[] = {
    {"images/star.png", kCellWidth, kCellHeight, Rgb(0xC0, 0x20, 0x20)},
    {"icons/star.png", kCellWidth, kCellHeight, Rgb(0x20, 0xA0, 0x40)},
    {"images/back.png", 8, 8, Rgb(0x30, 0x30, 0xA0)},
    // Names a URL would read as an escape, a fragment and a query.
    {"images/a#1.png", kCellWidth, kCellHeight, Rgb(0xE0, 0x80, 0x00)},
    {"images/50%.png", kCellWidth, kCellHeight, Rgb(0x80, 0x00, 0xC0)},
    {"images/why?.png", 8, 8, Rgb(0x00, 0x80, 0x80)},
};

// --- The browser starts at all --------------------------------------------------------------

// Whether the browser can draw a blank page: asked once, before any scenario needs it, so a
// browser that cannot start is told apart from a page drawn wrong.
const Shot& BlankPageShot() {
    static const Shot shot = [] {
        const fs::path dir = kOutDir / "blank";
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir, ec);
        std::ofstream(dir / "blank.htm") << "<!DOCTYPE html><html><body></body></html>\n";
        return HeadlessBrowser::FromEnvironment().Screenshot(dir / "blank.htm", dir / "blank.png");
    }();
    return shot;
}

// --- A scenario: its folder, its run through the host, its screenshots -----------------------

class Scenario {
  public:
    explicit Scenario(std::string name) : name_(std::move(name)), dir_(kOutDir / name_) {}

    const std::string& name() const { return name_; }

    // A fresh folder with the fixture web (and its pictures) and a copy of the add-in folder, so
    // the favourites a script keeps never reach the build's own; then the script runs there.
    ::testing::AssertionResult Run() const {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        fs::create_directories(dir_, ec);
        fs::copy(kSourceDir / "web", dir_ / "web", fs::copy_options::recursive, ec);
        if (!ec) {
            fs::copy(kAddinDir, dir_ / "addin", fs::copy_options::recursive, ec);
        }
        if (ec) {
            return ::testing::AssertionFailure()
                   << name_ << ": cannot lay out " << dir_ << ": " << ec.message();
        }
        try {
            for (const Picture& p : kPictures) {
                fs::create_directories((dir_ / "web" / p.path).parent_path());
                win::Surface(p.width, p.height, p.colour).SavePng((dir_ / "web" / p.path).string());
            }
        } catch (const rt::Error& e) {
            return ::testing::AssertionFailure()
                   << name_ << ": cannot write a picture: " << e.what();
        }
        const fs::path script = kSourceDir / "scenarios" / (name_ + ".tbx");
        const ChildOutcome run =
            RunChild({kHost.string(), "--settings", (dir_ / "settings.ini").string(), "--script",
                      script.string()},
                     dir_, dir_ / "host.out", dir_ / "host.err", std::chrono::seconds(120));
        if (!run.started || run.timedOut || run.status != 0) {
            return ::testing::AssertionFailure()
                   << name_ << ": tabrix-host failed on " << script << " ("
                   << (!run.started   ? run.reason
                       : run.timedOut ? "it did not finish"
                                      : "exit status " + std::to_string(run.status))
                   << "):\n"
                   << LastLines(dir_ / "host.err", 20);
        }
        return ::testing::AssertionSuccess();
    }

    fs::path Page(const std::string& path) const { return dir_ / "web" / path; }

    // The browser's picture of the page at `path` of the web, kept as <path>.png (with "/" as
    // "-") in the scenario's folder.
    ::testing::AssertionResult Shoot(const std::string& path, win::Surface& picture) const {
        std::string file = path;
        std::replace(file.begin(), file.end(), '/', '-');
        const fs::path png = dir_ / (fs::path(file).replace_extension(".png"));
        const Shot shot = HeadlessBrowser::FromEnvironment().Screenshot(Page(path), png);
        if (!shot.taken) {
            return ::testing::AssertionFailure() << name_ << ": " << shot.words;
        }
        try {
            picture = win::Surface::ReadPng(png.string());
        } catch (const rt::Error& e) {
            return ::testing::AssertionFailure() << name_ << ": " << e.what();
        }
        if (picture.width() != HeadlessBrowser::kWidth ||
            picture.height() != HeadlessBrowser::kHeight) {
            return ::testing::AssertionFailure()
                   << name_ << ": the screenshot " << png << " is " << picture.width() << " x "
                   << picture.height() << ", not " << HeadlessBrowser::kWidth << " x "
                   << HeadlessBrowser::kHeight;
        }
        return ::testing::AssertionSuccess();
    }

    // Run, then the browser's picture of the page at `path`; nothing runs when the browser
    // cannot even draw a blank page.
    ::testing::AssertionResult RunAndShoot(const std::string& path, win::Surface& picture) const {
        if (!BlankPageShot().taken) {
            return ::testing::AssertionFailure()
                   << name_ << ": no page was looked at: " << BlankPageShot().words;
        }
        ::testing::AssertionResult ran = Run();
        return ran ? Shoot(path, picture) : ran;
    }

    // The saved page, parsed.
    std::unique_ptr<page::Document> Saved(const std::string& path) const {
        std::ifstream in(Page(path), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        return page::DocumentFromBytes(bytes);
    }

    // The cells' bgcolor texts of the table `id` of the saved page, row by row.
    std::vector<std::vector<std::string>> CellColours(const std::string& path,
                                                      const std::string& id) const {
        std::vector<std::vector<std::string>> colours;
        auto doc = Saved(path);
        page::Element* table = page::QuerySelector(*doc, "#" + id);
        if (table == nullptr) {
            return colours;
        }
        const page::ElementCollection rows = page::Table(table).rows();
        for (int r = 0; r < rows.length(); ++r) {
            const page::ElementCollection cells = page::TableRow(rows.item(r)).cells();
            colours.emplace_back();
            for (int c = 0; c < cells.length(); ++c) {
                colours.back().push_back(page::TableCell(cells.item(c)).bgColor());
            }
        }
        return colours;
    }

  private:
    std::string name_;
    fs::path dir_;
};

// The pixel at (x, y) is `wanted`.
::testing::AssertionResult ColourAt(const Scenario& s, const win::Surface& shot,
                                    const std::string& place, int x, int y, Colour wanted) {
    const Colour seen = shot.Pixel(x, y);
    if (seen == wanted) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << s.name() << ": " << place << " at (" << x << ", " << y << "): wanted "
           << HtmlColour(wanted) << ", seen " << (seen < 0 ? "nothing" : HtmlColour(seen));
}

int CountOf(const win::Surface& shot, Colour colour) {
    int count = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            count += shot.Pixel(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

// --- The checks --------------------------------------------------------------------------------

// Insert Table with a border of 4 in #2040C0 and the background #FFE000, both chosen in the
// colour selector: the border is drawn in its colour on every side and between the cells, every
// cell shows the background.
TEST(PagesInABrowser, InsertedTableShowsItsBorderAndBackground) {
    const Scenario s("insert_table");
    win::Surface shot;
    ASSERT_TRUE(s.RunAndShoot("insert.htm", shot));
    const Colour border = Rgb(0x20, 0x40, 0xC0);
    const Colour back = Rgb(0xFF, 0xE0, 0x00);
    const Grid g = kInsertedTable;
    constexpr int kRows = 3;
    constexpr int kColumns = 4;
    const int right = g.left + 2 * g.border + kColumns * (kCellWidth + 2 * g.cellBorder) - 1;
    const int bottom = g.top + 2 * g.border + kRows * (kCellHeight + 2 * g.cellBorder) - 1;
    const int middleX = (g.left + right) / 2;
    const int middleY = (g.top + bottom) / 2;
    struct Side {
        const char* name;
        int x;
        int y;
    };
    const Side sides[] = {
        {"left border", g.left + 1, middleY},
        {"right border", right - 1, middleY},
        {"top border", middleX, g.top + 1},
        {"bottom border", middleX, bottom - 1},
        {"top-left corner of the border", g.left, g.top},
        {"border between the cells of columns 1 and 2",
         g.left + g.border + kCellWidth + 2 * g.cellBorder - 1, g.CellY(0)},
        {"border between the cells of rows 1 and 2", g.CellX(0),
         g.top + g.border + kCellHeight + 2 * g.cellBorder - 1},
    };
    for (const Side& side : sides) {
        EXPECT_TRUE(ColourAt(s, shot, side.name, side.x, side.y, border));
    }
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const std::string place =
                "cell (row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1) + ")";
            EXPECT_TRUE(ColourAt(s, shot, place, g.CellX(c), g.CellY(r), back));
        }
    }
}

// One run of a gradient, worked out on its own: the colour of position p out of `steps`, each
// channel on the straight line between the two colours.
double GradientChannel(int from, int to, int p, int steps) {
    return from + (to - from) * static_cast<double>(p) / steps;
}

// The effect keeps blue in single precision and rounds halves to even, so a channel it writes
// may stand up to one off the exact value, never more.
bool OnGradient(Colour written, Colour from, Colour to, int p, int steps) {
    auto near = [&](int a, int b, int got) {
        return std::fabs(got - GradientChannel(a, b, p, steps)) <= 1.0;
    };
    return near(win::RedOf(from), win::RedOf(to), win::RedOf(written)) &&
           near(win::GreenOf(from), win::GreenOf(to), win::GreenOf(written)) &&
           near(win::BlueOf(from), win::BlueOf(to), win::BlueOf(written));
}

Colour GradientColour(Colour from, Colour to, int p, int steps) {
    auto channel = [&](int a, int b) {
        return static_cast<int>(std::lround(GradientChannel(a, b, p, steps)));
    };
    return Rgb(channel(win::RedOf(from), win::RedOf(to)),
               channel(win::GreenOf(from), win::GreenOf(to)),
               channel(win::BlueOf(from), win::BlueOf(to)));
}

// The gradient down the rows of #grad (8 x 3, #102030 to #F0C080) and across the columns of
// #gradcols (4 x 6, #00FF00 to #FF00FF): each cell's colour written into the page lies on the
// gradient, and the browser draws exactly that colour in the middle of the cell.
TEST(PagesInABrowser, GradientCellsShowTheColoursTheEffectWrote) {
    const Scenario s("gradient");
    win::Surface shot;
    ASSERT_TRUE(s.RunAndShoot("gradient.htm", shot));
    struct Run {
        const char* id;
        Grid grid;
        int rows;
        int columns;
        bool downRows;
        Colour from;
        Colour to;
    };
    const Run runs[] = {
        {"grad", kGradRows, 8, 3, true, Rgb(0x10, 0x20, 0x30), Rgb(0xF0, 0xC0, 0x80)},
        {"gradcols", kGradColumns, 4, 6, false, Rgb(0x00, 0xFF, 0x00), Rgb(0xFF, 0x00, 0xFF)},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.id);
        const auto written = s.CellColours("gradient.htm", run.id);
        ASSERT_EQ(written.size(), static_cast<std::size_t>(run.rows)) << "rows of #" << run.id;
        for (int r = 0; r < run.rows; ++r) {
            ASSERT_EQ(written[r].size(), static_cast<std::size_t>(run.columns))
                << "cells of row " << r + 1 << " of #" << run.id;
            for (int c = 0; c < run.columns; ++c) {
                const std::string place = "#" + std::string(run.id) + " cell (row " +
                                          std::to_string(r + 1) + ", column " +
                                          std::to_string(c + 1) + ")";
                const std::optional<Colour> colour = ParseHtmlColour(written[r][c]);
                if (!colour) {
                    ADD_FAILURE() << s.name() << ": " << place << " has the colour \""
                                  << written[r][c] << "\" in the page, not an HTML colour";
                    continue;
                }
                const int p = run.downRows ? r : c;
                const int steps = (run.downRows ? run.rows : run.columns) - 1;
                EXPECT_TRUE(OnGradient(*colour, run.from, run.to, p, steps))
                    << s.name() << ": " << place << " was given " << written[r][c]
                    << " in the page, wanted "
                    << HtmlColour(GradientColour(run.from, run.to, p, steps))
                    << " (one off per channel at most): step " << p << " of " << steps << " from "
                    << HtmlColour(run.from) << " to " << HtmlColour(run.to);
                EXPECT_TRUE(
                    ColourAt(s, shot, place, run.grid.CellX(c), run.grid.CellY(r), *colour));
            }
        }
    }
}

// The checker board on #checker (4 x 5) in #E02040 and #2060E0: the first cell has colour 1 and
// every neighbour along a row or a column has the other colour.
TEST(PagesInABrowser, CheckerBoardAlternates) {
    const Scenario s("checker");
    win::Surface shot;
    ASSERT_TRUE(s.RunAndShoot("checker.htm", shot));
    const Colour first = Rgb(0xE0, 0x20, 0x40);
    const Colour second = Rgb(0x20, 0x60, 0xE0);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 5; ++c) {
            const std::string place = "#checker cell (row " + std::to_string(r + 1) + ", column " +
                                      std::to_string(c + 1) + ")";
            EXPECT_TRUE(ColourAt(s, shot, place, kChecker.CellX(c), kChecker.CellY(r),
                                 (r + c) % 2 == 0 ? first : second));
        }
    }
}

// The box around every pixel where two pictures differ; empty when none does.
struct Box {
    int left = 0;
    int top = 0;
    int right = -1;  // inclusive
    int bottom = -1;
    bool empty() const { return right < left; }
    std::string text() const {
        return "x " + std::to_string(left) + " to " + std::to_string(right) + ", y " +
               std::to_string(top) + " to " + std::to_string(bottom);
    }
};

Box Difference(const win::Surface& a, const win::Surface& b) {
    Box box{a.width(), a.height(), -1, -1};
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.Pixel(x, y) != b.Pixel(x, y)) {
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                       std::max(box.bottom, y)};
            }
        }
    }
    if (box.right < 0) {
        return Box{};
    }
    return box;
}

// The right end of what is drawn (not white) on the page.
int InkRight(const win::Surface& shot) {
    int right = -1;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.Pixel(x, y) != Rgb(0xFF, 0xFF, 0xFF)) {
                right = std::max(right, x);
            }
        }
    }
    return right;
}

// "Dizi Razuzur" puts the e with acute accent after "ab" (40 pixels high): the page with it
// differs from the page without it right after "ab", over the width of one character at most
// (a named entity shown as text would be eight), and nowhere else.
TEST(PagesInABrowser, InsertedSymbolIsDrawnWhereItStands) {
    const Scenario s("symbol");
    ASSERT_TRUE(s.Run());
    win::Surface without;
    win::Surface with;
    ASSERT_TRUE(s.Shoot("symbol-without.htm", without));
    ASSERT_TRUE(s.Shoot("symbol.htm", with));
    const int textEnd = InkRight(without);
    ASSERT_GT(textEnd, 0) << s.name() << ": the page without the symbol shows nothing";
    const Box changed = Difference(without, with);
    ASSERT_FALSE(changed.empty()) << s.name()
                                  << ": the symbol is not drawn: the page with it looks the same "
                                     "as without it (after \"ab\", which ends at x "
                                  << textEnd << ")";
    EXPECT_GE(changed.left, textEnd - 1) << s.name() << ": wanted the change after \"ab\" (from x "
                                         << textEnd << "), seen a change at " << changed.text();
    EXPECT_LE(changed.right - changed.left + 1, 40)
        << s.name() << ": wanted one character of at most 40 pixels after \"ab\", seen a change at "
        << changed.text();
    EXPECT_LE(changed.bottom, 20 + 48)
        << s.name() << ": wanted the change within the line (y 20 to 68), seen " << changed.text();
}

// The favourite "Stars", kept from a page of the web's top folder and inserted into
// shop/list.htm: its two pictures and the table's background picture, imported beside that
// page, are drawn whole in their cells.
TEST(PagesInABrowser, FavouriteTableShowsItsImportedPictures) {
    const Scenario s("favourite");
    win::Surface shot;
    ASSERT_TRUE(s.RunAndShoot("shop/list.htm", shot));
    struct Shown {
        const char* what;
        int column;
        Colour colour;
    };
    const Shown shown[] = {
        {"the picture images/star.png", 0, kPictures[0].colour},
        {"the picture icons/star.png", 1, kPictures[1].colour},
        {"the table's background picture images/back.png", 2, kPictures[2].colour},
    };
    for (const Shown& p : shown) {
        EXPECT_TRUE(ColourAt(s, shot,
                             std::string(p.what) + " in cell " + std::to_string(p.column + 1),
                             kStars.CellX(p.column), kStars.CellY(0), p.colour));
        EXPECT_GE(CountOf(shot, p.colour), kCellWidth * kCellHeight)
            << s.name() << ": " << p.what << " is not shown whole: wanted "
            << kCellWidth * kCellHeight << " pixels of " << HtmlColour(p.colour) << ", seen "
            << CountOf(shot, p.colour);
    }
}

// --- Text as the browser read it --------------------------------------------------------------

// The text of the element `id` in the tree the browser read from `page` (its own work in
// `work`).
::testing::AssertionResult TextInBrowser(const fs::path& page, const fs::path& work,
                                         const std::string& id, std::string& text) {
    const Dump dump = HeadlessBrowser::FromEnvironment().DumpTree(page, work);
    if (!dump.taken) {
        return ::testing::AssertionFailure() << page << ": " << dump.words;
    }
    // The tree comes out as UTF-8 whatever the page declared: the mark makes it read so.
    const auto doc = page::DocumentFromBytes("\xEF\xBB\xBF" + dump.html);
    page::Element* element = page::QuerySelector(*doc, "#" + id);
    if (element == nullptr) {
        return ::testing::AssertionFailure()
               << page << ": the browser read no element #" << id << " from it";
    }
    text = element->textContent();
    return ::testing::AssertionSuccess();
}

std::string Hex(std::string_view bytes) {
    std::string out;
    char b[4];
    for (const char c : bytes) {
        std::snprintf(b, sizeof b, "%02X ", static_cast<unsigned char>(c));
        out += b;
    }
    return out;
}

// Pages in the multi-byte encodings, the cent, pound, yen and not signs put into their paragraph
// by "Dizi Razuzur" and saved: the browser reads the paragraph as it was, those four signs at its
// end, not their full-width forms.
TEST(PagesInABrowser, SymbolsInMultiByteEncodingsReadBackAsInserted) {
    const Scenario s("encodings");
    ASSERT_TRUE(BlankPageShot().taken) << "no page was looked at: " << BlankPageShot().words;
    ASSERT_TRUE(s.Run());
    const std::string signs = "\xC2\xA2\xC2\xA3\xC2\xA5\xC2\xAC";
    const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
    const std::string korean = "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4";
    const std::string chinese = "\xE4\xB8\xAD\xE6\x96\x87";
    const std::pair<const char*, std::string> pages[] = {
        {"shift_jis", japanese}, {"euc-jp", japanese}, {"iso-2022-jp", japanese},
        {"euc-kr", korean},      {"gbk", chinese},     {"gb18030", chinese},
        {"big5", chinese},
    };
    for (const auto& [encoding, word] : pages) {
        const std::string path = "enc/" + std::string(encoding) + ".htm";
        std::string text;
        EXPECT_TRUE(TextInBrowser(s.Page(path), s.Page(path + ".browser"), "sym", text));
        std::ifstream in(s.Page(path), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        EXPECT_EQ(text, word + signs) << s.name() << ": " << path << " as saved:\n" << bytes;
    }
}

// Every code of a multi-byte encoding on a line of its own, as a page: the tree the browser reads
// from it holds, on each line it reads without a fault, the text the page reader reads there;
// and the page opened and saved (each character written as the writer writes it) reads in the
// browser as the same text. This covers the codes that stand twice, which the writer writes one
// way only.
std::vector<std::string> CodesOf(std::string_view encoding) {
    std::vector<std::string> codes;
    const auto add = [&](std::initializer_list<unsigned> bytes) {
        std::string code;
        for (const unsigned b : bytes) {
            code += static_cast<char>(b);
        }
        codes.push_back(code);
    };
    if (encoding == "iso-2022-jp") {
        for (unsigned lead = 0x21; lead <= 0x7E; ++lead) {
            for (unsigned trail = 0x21; trail <= 0x7E; ++trail) {
                add({0x1B, '$', 'B', lead, trail, 0x1B, '(', 'B'});
            }
        }
        for (unsigned b = 0x21; b <= 0x7E; ++b) {
            add({0x1B, '(', 'J', b, 0x1B, '(', 'B'});
            add({0x1B, '(', 'I', b, 0x1B, '(', 'B'});
        }
        return codes;
    }
    for (unsigned b = 0x80; b <= 0xFF; ++b) {
        add({b});
    }
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            // The browser stops at the Big5 codes of a letter and its accent: left out.
            const bool stops = encoding == "big5" && lead == 0x88 &&
                               (trail == 0x62 || trail == 0x64 || trail == 0xA3 || trail == 0xA5);
            if (!stops) {
                add({lead, trail});
            }
        }
    }
    if (encoding == "euc-jp") {
        for (unsigned lead = 0xA1; lead <= 0xFE; ++lead) {
            for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
                add({0x8F, lead, trail});
            }
        }
    }
    if (encoding == "gbk" || encoding == "gb18030") {
        for (unsigned pointer = 0; pointer < 39420; ++pointer) {
            add({pointer / 12600 + 0x81, pointer / 1260 % 10 + 0x30, pointer / 10 % 126 + 0x81,
                 pointer % 10 + 0x30});
        }
    }
    return codes;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

TEST(PagesInABrowser, EveryCodeOfAMultiByteEncodingReadsAsTheBrowserReadsIt) {
    ASSERT_TRUE(BlankPageShot().taken) << "no page was looked at: " << BlankPageShot().words;
    const fs::path dir = kOutDir / "codes";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    const char* const encodings[] = {"shift_jis", "euc-jp",  "iso-2022-jp", "euc-kr",
                                     "gbk",       "gb18030", "big5"};
    const std::string replacement = "\xEF\xBF\xBD";
    for (const std::string encoding : encodings) {
        SCOPED_TRACE(encoding);
        const std::vector<std::string> codes = CodesOf(encoding);
        std::string bytes = "<!DOCTYPE html><meta charset=\"" + encoding + "\"><pre id=\"t\">\n";
        for (const std::string& code : codes) {
            bytes += code + '\n';
        }
        bytes += "</pre>\n";
        const fs::path read = dir / (encoding + "-read.htm");
        const fs::path written = dir / (encoding + "-written.htm");
        std::ofstream(read, std::ios::binary) << bytes;
        const auto doc = page::DocumentFromBytes(bytes);
        ASSERT_EQ(doc->encoding(), encoding);
        std::string saved;
        try {
            saved = page::DocumentToBytes(*doc);
        } catch (const rt::Error& e) {
            FAIL() << "the page of every code is not saved: " << e.what();
        }
        std::ofstream(written, std::ios::binary) << saved;
        std::string browserRead;
        std::string browserWritten;
        ASSERT_TRUE(TextInBrowser(read, dir / (encoding + "-read.browser"), "t", browserRead));
        ASSERT_TRUE(
            TextInBrowser(written, dir / (encoding + "-written.browser"), "t", browserWritten));
        const auto ours = Lines(page::QuerySelector(*doc, "#t")->textContent());
        const auto theirs = Lines(browserRead);
        const auto again = Lines(browserWritten);
        ASSERT_EQ(ours.size(), codes.size() + 1);
        ASSERT_EQ(theirs.size(), ours.size()) << "lines the browser read from " << read;
        ASSERT_EQ(again.size(), ours.size()) << "lines the browser read from " << written;
        int compared = 0;
        int readOtherwise = 0;
        int writtenOtherwise = 0;
        std::string examples;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            if (theirs[i].find(replacement) != std::string::npos) {
                continue;  // no character there for the browser: the reader keeps the bytes
            }
            ++compared;
            if (ours[i] != theirs[i]) {
                if (++readOtherwise <= 5) {
                    examples += "\n  " + Hex(codes[i]) + "reads as \"" + ours[i] +
                                "\", in the browser \"" + theirs[i] + "\"";
                }
            }
            if (again[i] != theirs[i]) {
                if (++writtenOtherwise <= 5) {
                    examples += "\n  " + Hex(codes[i]) + "is \"" + theirs[i] +
                                "\" in the browser, written and read again \"" + again[i] + "\"";
                }
            }
        }
        EXPECT_GT(compared, 0) << "the browser read no code of " << read;
        EXPECT_EQ(readOtherwise, 0) << "codes the page reader reads otherwise" << examples;
        EXPECT_EQ(writtenOtherwise, 0)
            << "codes written as bytes the browser reads otherwise" << examples;
    }
}

// The table of odd.htm, whose pictures' names hold "#", "%" and "?", kept as the favourite
// "Odd" and inserted into shop/list.htm, then kept again from there as "Again" and inserted into
// corner/again.htm: each page shows the three pictures, so each favourite kept them and each
// inserted table refers to them so that the browser finds them.
TEST(PagesInABrowser, PicturesWithOddNamesSurviveTwoFavourites) {
    const Scenario s("odd_names");
    ASSERT_TRUE(BlankPageShot().taken) << "no page was looked at: " << BlankPageShot().words;
    ASSERT_TRUE(s.Run());
    struct Shown {
        const char* what;
        int column;
        Colour colour;
    };
    const Shown shown[] = {
        {"the picture images/a#1.png", 0, kPictures[3].colour},
        {"the picture images/50%.png", 1, kPictures[4].colour},
        {"the table's background picture images/why?.png", 2, kPictures[5].colour},
    };
    for (const char* page : {"shop/list.htm", "corner/again.htm"}) {
        SCOPED_TRACE(page);
        win::Surface shot;
        ASSERT_TRUE(s.Shoot(page, shot));
        for (const Shown& p : shown) {
            EXPECT_TRUE(ColourAt(s, shot,
                                 std::string(p.what) + " in cell " + std::to_string(p.column + 1),
                                 kOdd.CellX(p.column), kOdd.CellY(0), p.colour));
        }
    }
}

}  // namespace
}  // namespace tabrix::browser
