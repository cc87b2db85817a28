// The palette model of the colour box: the coloured cells of its palette panel.
//
// It builds the main grid of 32 cells (the Normal palette of named hues, or the custom palette),
// the default custom palette, and the shade grid of 48 cells that shows one base colour in six
// saturations and eight luminances; lays the cells out in panel pixels; finds the cell under a
// point, the cell nearest to a colour and the main cell to base the shades on; keeps the active
// and the selected cell and reports their changes; draws the 3-D frame of a hovered or pressed
// cell; and converts between colour values and HTML colour text ("#RRGGBB").
//
// The colour box holds the model and gives it a PaletteSite: the container's property-change
// notification, the control's Change and Click events, PaintMain, and the palette panel to draw
// on. Text comparisons are exact (case-sensitive).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "colour/model/MobrinLibColor.h"
#include "platform/win/gdi.h"

using MobrinLibColor::HLSColor;

// One cell of the panel. The empty cell (every number 0, no name, every flag False) stands for
// no cell: a lookup that finds nothing returns it, and callers test InUse.
struct PaletteCell {
    bool IsMain = false;         // main grid, custom palette, or a cell made from a colour value
    tabrix::win::Rect CellRect;  // Right = Left + CellSize, Bottom = Top + CellSize
    std::int32_t Color = 0;      // 0x00BBGGRR
    HLSColor HLS;
    bool IsHue = false;  // chromatic, or a shade of a chromatic base
    std::string Name;    // "Red", "Pale Red", "Custom", "Silver" ...
    bool InUse = false;
    friend bool operator==(const PaletteCell&, const PaletteCell&) = default;
};

// The control's hue list: an array of hue numbers, or an empty value (what SetPal gives for a
// palette name it does not know).
using HueArray = std::optional<std::vector<std::int32_t>>;

// The most hues a custom palette holds: cells 0 to 30 of the main grid; cell 31 is "White".
constexpr std::size_t kMaxCustomHues = 31;

// The 31 hues of the Normal palette, in the order of its cells.
std::vector<std::int32_t> NormalHues();

namespace tabrix::colour {

// What the model reports to and draws on: the colour box that holds it.
class PaletteSite {
  public:
    virtual ~PaletteSite() = default;
    // The container's property-change notification.
    virtual void PropertyChanged(const std::string& name) = 0;
    // The control's Change event; the argument refers to the active cell's colour itself, so a
    // handler that assigns to it changes the active colour.
    virtual void ChangeEvent(std::int32_t& NewActiveColor) = 0;
    // The control's Click event.
    virtual void ClickEvent() = 0;
    // Repaints the control's sunken edge and its bar of the active colour.
    virtual void PaintMain() = 0;
    // The palette panel picPopup: its window handle and device context (whose pen follows the
    // panel's foreground colour), and setting that foreground colour.
    virtual std::int32_t PanelHwnd() = 0;
    virtual std::int32_t PanelHdc() = 0;
    virtual void SetPanelForeColor(std::int32_t color) = 0;
};

class PaletteModel {
  public:
    explicit PaletteModel(PaletteSite& site);

    // Layout of MainCells 0 to MainLast (or ShadeCells 0 to ShadeLast), column by column:
    // `perColumn` cells a column from (x0, y0), at a pitch of CellSize + CellGap. Only the
    // rectangles change.
    void LayoutMainCells(std::int32_t perColumn, std::int32_t x0, std::int32_t y0);
    void LayoutShadeCells(std::int32_t perColumn, std::int32_t x0, std::int32_t y0);

    // Builds the main grid of PalType: "Normal" (also for an empty PalType, which becomes
    // "Normal", and for any name it does not know, which it keeps) or "Custom" (the custom cells
    // copied over cells 0 to CustomPal's last index; cell 31 and the shade grid stay). Fails
    // with rt::Error, changing nothing, when CustomPal is not an array of at most 31 hues.
    void BuildPalette();
    // The default custom palette: one "Custom" hue cell per entry of CustomPal, then "White"
    // up to cell 31. Fails like BuildPalette.
    void InitCustPal();
    // The shade grid of ShadeBase: 6 saturations by 8 luminances of its hue, or 6 by 8 greys.
    void BuildShades();

    // The cell under a point of the panel (main cells first, then shade cells), or the empty
    // cell. A hit sets HoverCustom to the main cell's index, or -1 for cell 31 and shade cells.
    PaletteCell HitTest(std::int32_t X, std::int32_t Y);
    // The cell nearest to a colour by |dL| + |dH| + |dS| (hue without wrapping): main cells
    // first, shade cells only when no main cell matches exactly; ties go to the cell met first.
    PaletteCell FindNearest(std::int32_t color) const;
    // The main cell to base shades on: nearest hue among hue cells for a coloured value,
    // nearest luminance among grey cells for a grey; the empty cell when none is nearer than 240.
    PaletteCell FindBaseCell(std::int32_t color) const;
    // Re-bases the shades on a colour and selects the cell nearest to it.
    void SelectColor(std::int32_t color);
    // Makes a cell active when its colour differs from the active one: notifies "ActiveColor"
    // and "ActiveText", raises Change, repaints.
    void SetActive(PaletteCell cell);
    // Makes a cell selected when its colour differs from the selected one (notifies
    // "SelectedColor" and "Text", raises Click), and repaints unless nothing changed and the
    // selected colour is the active one.
    void SetSelected(PaletteCell cell);
    // The 3-D frame around a cell on the panel: raised, sunken, or erased in the button face.
    void DrawCellFrame(const PaletteCell& cell, bool Show, bool Sunken);

    // "#RRGGBB" in upper-case hexadecimal.
    static std::string MakeHTML(std::int16_t R, std::int16_t G, std::int16_t B);
    // HTML colour text, with or without its "#", to a colour value; 0 for fewer than 6
    // characters; any character but 0-9 and A-F counts 0.
    static std::int32_t WhatRGB(std::string_view ValHex);
    // "0" to "9" and "A" to "F" as 0 to 15; every other character 0.
    static std::int32_t HexDigit(char32_t digit);

    // The model's state: fields of the colour box.
    std::vector<PaletteCell> MainCells;
    std::int32_t MainLast = 31;
    std::vector<PaletteCell> ShadeCells;
    std::int32_t ShadeLast = 0;
    std::vector<PaletteCell> CustomCells;
    PaletteCell ShadeBase;
    PaletteCell ActiveCell;
    PaletteCell SelectedCell;
    std::string SelectedHTML;
    std::int32_t HoverCustom = 0;
    std::string PalType;
    HueArray CustomPal;

    // Layout constants; the builders set them again, always to these values.
    std::int32_t CellGap = 2;
    std::int32_t CellSize = 10;
    std::int32_t MainCols = 4;
    std::int32_t MainRows = 8;
    std::int32_t ShadeCols = 6;
    std::int32_t ShadeRows = 8;

  private:
    void SetLayoutConstants();
    const std::vector<std::int32_t>& CheckedCustomPal() const;

    PaletteSite& site_;
};

}  // namespace tabrix::colour
