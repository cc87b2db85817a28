/*
 * Builds the colour box's palette cells from fixed tables of hues, saturations and luminances,
 * places them in panel pixels, and answers point and colour lookups over them. BuildPalette fills
 * MainCells from the Normal table or from CustomCells, and InitCustPal fills CustomCells from
 * CustomPal; until InitCustPal runs, CustomCells holds 32 empty cells, so a "Custom" build before
 * it copies empty cells. SelectColor picks a base main cell, rebuilds the 48 shade cells around it
 * with BuildShades, then selects the nearest cell. MainLast and ShadeLast bound every scan, and
 * SetActive and SetSelected report changes through the PaletteSite given at construction.
 */
#include "colour/model/PaletteModel.h"

#include <array>
#include <cstdlib>

#include "colour/model/lenient_colour_text.h"
#include "platform/rt/error.h"
#include "platform/rt/number.h"
#include "platform/win/colour_text.h"
#include "platform/win/system_colours.h"

namespace {

using MobrinLibColor::HLSToRGB;
using MobrinLibColor::RGBToHLS;
namespace rt = tabrix::rt;
namespace win = tabrix::win;

struct NamedHue {
    const char* name;
    std::int32_t hue;
};

// The Normal palette, cells 0 to 30; down each column the hue rises and falls in turn.
constexpr std::array<NamedHue, kMaxCustomHues> kNormalPalette{{
    {"Red", 0},        {"Copper", 12},     {"Orange", 20},   {"Bronze", 25},     {"Gold", 30},
    {"Topaz", 35},     {"Tourmaline", 37}, {"Yellow", 40},   {"Turquoise", 110}, {"Jade", 100},
    {"Beryl", 90},     {"Green", 80},      {"Emerald", 70},  {"Lime", 60},       {"Lemon", 50},
    {"Citrine", 45},   {"Cyan", 120},      {"Aqua", 125},    {"Teal", 130},      {"Azure", 140},
    {"Sapphire", 150}, {"Blue", 160},      {"Indigo", 170},  {"Lavender", 180},  {"Crimson", 230},
    {"Pink", 220},     {"Fuschia", 210},   {"Magenta", 200}, {"Cobalt", 195},    {"Violet", 190},
    {"Amethyst", 185},
}};

// Shades of a hue: one saturation a column, one luminance and name prefix a row.
constexpr std::array<std::int32_t, 6> kShadeSaturations{240, 200, 160, 120, 80, 40};
struct ShadeRow {
    const char* name;  // the prefix of a hue's shade, the whole name of a grey
    std::int32_t luminance;
};
constexpr std::array<ShadeRow, 8> kHueShadeRows{{
    {"Faint ", 225},
    {"Pale ", 210},
    {"Light ", 180},
    {"", 120},
    {"Dense ", 105},
    {"Deep ", 90},
    {"Dark ", 60},
    {"Pitch ", 40},
}};
// Greys: each column 5 darker than the one before; the very last cell is "Black".
constexpr std::array<ShadeRow, 8> kGreyShadeRows{{
    {"White", 240},
    {"Silver", 210},
    {"Chrome", 180},
    {"Titanium", 150},
    {"Grey", 120},
    {"Dark Grey", 90},
    {"Charcoal", 60},
    {"Pitch", 30},
}};
// Grey luminance drops by this much per shade column, so row "Silver" (210) reads 210, 205, 200,
// 195, 190, 185 across columns 0 to 5.
constexpr std::int32_t kGreyColumnStep = 5;

// The 31 palette hues plus the White cell at index 31, laid out as 4 columns of 8.
constexpr std::int32_t kMainCells = 32;

// Color is derived from hls by HLSToRGB, so a cell made here has matching RGB and HLS; every cell
// made here is InUse, which is what sets it apart from the empty cell.
PaletteCell MakeCell(HLSColor hls, std::string name, bool isMain, bool isHue) {
    PaletteCell cell;
    cell.IsMain = isMain;
    cell.HLS = hls;
    cell.Color = HLSToRGB(hls);
    cell.IsHue = isHue;
    cell.Name = std::move(name);
    cell.InUse = true;
    return cell;
}

// Hue 0, saturation 0, luminance 240: a grey (IsHue false), so FindBaseCell treats it as a grey
// base and never as a hue.
PaletteCell WhiteCell() {
    return MakeCell({0, 0, 240}, "White", true, false);
}

// Column-major placement: cell i sits in column i / perColumn and row i % perColumn. With
// perColumn 8, origin (8, 8) and pitch 12, cell 31 is in column 3, row 7: Left 44, Top 92, with
// Right and Bottom 10 further on. Cells past last, or past the vector's end, keep their
// rectangles.
void Layout(std::vector<PaletteCell>& cells, std::int32_t last, std::int32_t perColumn,
            std::int32_t x0, std::int32_t y0, std::int32_t pitch, std::int32_t size) {
    for (std::int32_t i = 0; i <= last && i < static_cast<std::int32_t>(cells.size()); ++i) {
        win::Rect& r = cells[i].CellRect;
        r.Left = x0 + (i / perColumn) * pitch;
        r.Top = y0 + (i % perColumn) * pitch;
        r.Right = r.Left + size;
        r.Bottom = r.Top + size;
    }
}

// Distances in 64 bits: cells loaded from a palette file may hold any 32-bit numbers.
std::int64_t Distance(std::int32_t a, std::int32_t b) {
    return std::llabs(static_cast<std::int64_t>(a) - b);
}

}  // namespace

// Index i of the result is the hue of main cell i of the Normal palette.
std::vector<std::int32_t> NormalHues() {
    std::vector<std::int32_t> hues;
    hues.reserve(kNormalPalette.size());
    for (const NamedHue& h : kNormalPalette) {
        hues.push_back(h.hue);
    }
    return hues;
}

namespace tabrix::colour {

// Nothing is InUse or laid out until a builder runs: 32 empty main and custom cells and one empty
// shade cell.
PaletteModel::PaletteModel(PaletteSite& site)
    : MainCells(kMainCells), ShadeCells(1), CustomCells(kMainCells), site_(site) {}

void PaletteModel::SetLayoutConstants() {
    CellGap = 2;
    CellSize = 10;
    MainCols = 4;
    MainRows = 8;
}

// Every use of CustomPal goes through here. An empty value or more than 31 hues throws before any
// cell is touched, which keeps later copies within cells 0 to 30 and leaves cell 31 as it is.
const std::vector<std::int32_t>& PaletteModel::CheckedCustomPal() const {
    if (!CustomPal) {
        throw rt::Error(rt::kErrTypeMismatch, "CustomPal holds no array of hues");
    }
    if (CustomPal->size() > kMaxCustomHues) {
        throw rt::Error(rt::kErrSubscript, "CustomPal holds " + std::to_string(CustomPal->size()) +
                                               " hues; a custom palette has at most 31");
    }
    return *CustomPal;
}

// A perColumn below 1 would divide by zero in Layout, so it is refused first.
void PaletteModel::LayoutMainCells(std::int32_t perColumn, std::int32_t x0, std::int32_t y0) {
    if (perColumn < 1) {
        throw rt::Error(rt::kErrInvalidCall, "a column holds at least one cell");
    }
    Layout(MainCells, MainLast, perColumn, x0, y0, CellSize + CellGap, CellSize);
}

void PaletteModel::LayoutShadeCells(std::int32_t perColumn, std::int32_t x0, std::int32_t y0) {
    if (perColumn < 1) {
        throw rt::Error(rt::kErrInvalidCall, "a column holds at least one cell");
    }
    Layout(ShadeCells, ShadeLast, perColumn, x0, y0, CellSize + CellGap, CellSize);
}

void PaletteModel::BuildPalette() {
    if (PalType.empty()) {
        PalType = "Normal";
    }
    if (PalType == "Custom") {
        // The check runs before any copy, so a bad CustomPal throws with MainCells unchanged. Only
        // the first hues.size() cells are copied, and MainLast, ShadeLast and the shade cells keep
        // their values.
        const std::vector<std::int32_t>& hues = CheckedCustomPal();
        for (std::size_t i = 0; i < hues.size(); ++i) {
            MainCells[i] = CustomCells[i];
        }
    } else {
        // "Normal", and any other name, which keeps its name and shows the Normal cells.
        SetLayoutConstants();
        MainLast = kMainCells - 1;
        ShadeLast = 0;
        // Fresh empty cells drop any custom cells copied earlier. The shade grid shrinks to one
        // empty cell, matching ShadeLast 0.
        MainCells.assign(kMainCells, PaletteCell{});
        ShadeCells.assign(1, PaletteCell{});
        for (std::size_t i = 0; i < kNormalPalette.size(); ++i) {
            MainCells[i] =
                MakeCell({kNormalPalette[i].hue, 240, 120}, kNormalPalette[i].name, true, true);
        }
        MainCells[kMainCells - 1] = WhiteCell();
    }
    // Both branches end here, placing cells 0 to MainLast 8 to a column from (8, 8), so copied
    // custom cells get their rectangles as well.
    LayoutMainCells(MainRows, 8, 8);
}

void PaletteModel::InitCustPal() {
    const std::vector<std::int32_t>& hues = CheckedCustomPal();
    // Cells past the hues stay White. With 3 hues, cells 0 to 2 become "Custom" hue cells at
    // saturation 240 and luminance 120, and cells 3 to 31 stay White.
    std::vector<PaletteCell> cells(kMainCells, WhiteCell());
    for (std::size_t i = 0; i < hues.size(); ++i) {
        cells[i] = MakeCell({hues[i], 240, 120}, "Custom", true, true);
    }
    CustomCells = std::move(cells);
    SetLayoutConstants();
}

void PaletteModel::BuildShades() {
    const PaletteCell base = ShadeBase;
    ShadeCols = static_cast<std::int32_t>(kShadeSaturations.size());
    ShadeRows = static_cast<std::int32_t>(kHueShadeRows.size());
    // 6 columns by 8 rows make 48 cells, so ShadeLast is 47.
    ShadeLast = ShadeCols * ShadeRows - 1;
    ShadeCells.assign(ShadeLast + 1, PaletteCell{});
    std::int32_t k = 0;
    // k counts down each column in turn (k = c * 8 + r), the same order Layout uses with ShadeRows
    // cells a column, so name row r lands on panel row r.
    for (std::int32_t c = 0; c < ShadeCols; ++c) {
        for (std::int32_t r = 0; r < ShadeRows; ++r) {
            std::string name;
            HLSColor hls{base.HLS.H, 0, 0};
            // For a "Red" base, column 1, row 1 gives "Pale Red" at saturation 200 and luminance
            // 210; the hue stays the base's.
            if (base.IsHue) {
                name = kHueShadeRows[r].name + base.Name;
                hls.S = kShadeSaturations[c];
                hls.L = kHueShadeRows[r].luminance;
            } else if (k == ShadeLast) {
                name = "Black";
                hls.L = 0;
            } else {
                name = kGreyShadeRows[r].name;
                hls.L = kGreyShadeRows[r].luminance - kGreyColumnStep * c;
            }
            ShadeCells[k] = MakeCell(hls, std::move(name), false, base.IsHue);
            ++k;
        }
    }
    // The shade grid starts at x = 12 * 4 + 8 + 2 + 2 = 60, right of the main grid, whose last
    // column ends at 54.
    LayoutShadeCells(ShadeRows, (CellSize + CellGap) * MainCols + 8 + 2 + CellGap, 8);
}

PaletteCell PaletteModel::HitTest(std::int32_t X, std::int32_t Y) {
    const win::Point point{X, Y};
    win::Rect client;
    // A failed client-rect query, or a point outside the panel's client area, finds no cell and
    // leaves HoverCustom as it was.
    if (!win::GetClientRect(site_.PanelHwnd(), &client) || !win::PtInRect(&client, point)) {
        return PaletteCell{};
    }
    for (std::int32_t i = 0; i <= MainLast; ++i) {
        if (win::PtInRect(&MainCells[i].CellRect, point)) {
            // Cell 31 is the fixed White cell, so hovering it never counts as hovering a custom
            // cell.
            HoverCustom = i == kMainCells - 1 ? -1 : i;
            return MainCells[i];
        }
    }
    for (std::int32_t i = 0; i <= ShadeLast; ++i) {
        if (win::PtInRect(&ShadeCells[i].CellRect, point)) {
            HoverCustom = -1;
            return ShadeCells[i];
        }
    }
    return PaletteCell{};
}

PaletteCell PaletteModel::FindNearest(std::int32_t color) const {
    const HLSColor hls = RGBToHLS(color);
    // Only a cell closer than 720 can be found, and the strict < keeps the first of equal
    // distances. With the Normal palette, H 10, S 240, L 120 is 10 from Red and 2 from Copper, so
    // Copper wins.
    std::int64_t best = 720;
    const PaletteCell* found = nullptr;
    const auto scan = [&](const std::vector<PaletteCell>& cells, std::int32_t last) {
        for (std::int32_t i = 0; i <= last; ++i) {
            const HLSColor& c = cells[i].HLS;
            const std::int64_t d =
                Distance(c.L, hls.L) + Distance(c.H, hls.H) + Distance(c.S, hls.S);
            if (d < best) {
                best = d;
                found = &cells[i];
            }
        }
    };
    scan(MainCells, MainLast);
    // An exact main match skips the shade scan, so a main cell wins over an equal shade cell.
    if (best != 0) {
        scan(ShadeCells, ShadeLast);
    }
    return found ? *found : PaletteCell{};
}

PaletteCell PaletteModel::FindBaseCell(std::int32_t color) const {
    const HLSColor hls = RGBToHLS(color);
    // Greys are matched on luminance among non-hue cells; colours are matched on hue among hue
    // cells.
    const bool grey = hls.S == 0;
    // With the Normal palette White is the only grey cell. Black (L 0) is exactly 240 away, which
    // is not below 240, so it yields the empty cell, and BuildShades then makes greys from that
    // cell.
    std::int64_t best = 240;
    const PaletteCell* found = nullptr;
    for (std::int32_t i = 0; i <= MainLast; ++i) {
        const PaletteCell& cell = MainCells[i];
        if (cell.IsHue == grey) {
            continue;
        }
        // Hue distance does not wrap: H 239 is 239 from Red at 0, so Crimson at 230, only 9 away,
        // wins.
        const std::int64_t d = grey ? Distance(cell.HLS.L, hls.L) : Distance(cell.HLS.H, hls.H);
        if (d < best) {
            best = d;
            found = &cell;
        }
    }
    return found ? *found : PaletteCell{};
}

void PaletteModel::SelectColor(std::int32_t color) {
    // Shades must be rebuilt around the new base before FindNearest scans them, so the selection
    // can land on one of the fresh shade cells.
    ShadeBase = FindBaseCell(color);
    BuildShades();
    SetSelected(FindNearest(color));
}

void PaletteModel::SetActive(PaletteCell cell) {
    // Only Color is compared, so a different cell of the same colour, such as one with another
    // name, is not taken and nothing is reported.
    if (cell.Color == ActiveCell.Color) {
        return;
    }
    ActiveCell = std::move(cell);
    site_.PropertyChanged("ActiveColor");
    site_.PropertyChanged("ActiveText");
    // The handler gets ActiveCell.Color by reference and may change the stored colour; PaintMain
    // runs after it, so the repaint shows the result.
    site_.ChangeEvent(ActiveCell.Color);
    site_.PaintMain();
}

void PaletteModel::SetSelected(PaletteCell cell) {
    const bool changed = cell.Color != SelectedCell.Color;
    if (changed) {
        SelectedCell = std::move(cell);
        const std::int32_t c = SelectedCell.Color;
        // Recomputed only on a colour change, from the red, green and blue channels of the
        // 0x00BBGGRR value.
        SelectedHTML = MakeHTML(static_cast<std::int16_t>(MobrinLibColor::RedOf(c)),
                                static_cast<std::int16_t>(MobrinLibColor::GreenOf(c)),
                                static_cast<std::int16_t>(MobrinLibColor::BlueOf(c)));
    } else if (SelectedCell.Color == ActiveCell.Color) {
        return;
    }
    if (changed) {
        site_.PropertyChanged("SelectedColor");
        site_.PropertyChanged("Text");
        site_.ClickEvent();
    }
    // Reached on a change, or on an unchanged selection whose colour differs from the active one;
    // that case repaints without notifying.
    site_.PaintMain();
}

void PaletteModel::DrawCellFrame(const PaletteCell& cell, bool Show, bool Sunken) {
    if (!cell.InUse) {
        return;
    }
    // When the frame is not shown, both sides use the button face, which paints over a frame drawn
    // earlier.
    win::Colour a = win::kSysButtonFace;
    win::Colour b = win::kSysButtonFace;
    if (Show) {
        a = Sunken ? win::kSysButtonShadow : win::kSysHighlight3D;
        b = Sunken ? win::kSysHighlight3D : win::kSysButtonShadow;
    }
    const win::Rect& r = cell.CellRect;
    const std::int32_t hdc = site_.PanelHdc();
    site_.SetPanelForeColor(a);
    // Colour a strokes the left and top edges and b the right and bottom. A raised frame puts the
    // highlight top-left, and a sunken one swaps the two colours.
    win::MoveToEx(hdc, r.Left, r.Bottom, nullptr);
    win::LineTo(hdc, r.Left, r.Top);
    win::LineTo(hdc, r.Right, r.Top);
    site_.SetPanelForeColor(b);
    win::LineTo(hdc, r.Right, r.Bottom);
    // LineTo stops short of its end point, so the last stroke runs to Left - 1 to cover the
    // bottom-left corner pixel.
    win::LineTo(hdc, r.Left - 1, r.Bottom);
}

std::string PaletteModel::MakeHTML(std::int16_t R, std::int16_t G, std::int16_t B) {
    return win::HtmlColourText(R, G, B);
}

// The same rule reads the table dialogs' colour texts: one implementation serves both.
std::int32_t PaletteModel::WhatRGB(std::string_view ValHex) {
    return tabrix::colour::LenientColourValue(ValHex);
}

// Lower-case "a" to "f" give 0 here, as with every character outside "0"-"9" and "A"-"F".
std::int32_t PaletteModel::HexDigit(char32_t digit) {
    return tabrix::colour::LenientHexDigit(digit);
}

}  // namespace tabrix::colour
