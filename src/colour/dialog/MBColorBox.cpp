/*
 * Implements the colour box control: a panel that draws a grid of main colour cells and a column
 * of shades from palette_, a combo that switches between the normal and custom palettes or loads
 * and saves a custom one, and a button that opens the common colour dialog. On the panel, pressing
 * or dragging over a cell makes it the active colour and may rebase the shades on its hue,
 * releasing selects it, and a hover timer rebases the shades on a cell the pointer rests on. The
 * active cell is what HTMLColor(), PaintMain and the Change event report; the selected cell is
 * what SelectedColor saves. Properties pass through the property bag in ReadProperties and
 * WriteProperties, each with a default.
 */
#include "colour/dialog/MBColorBox.h"

#include <utility>

#include "addin/shared/AModule.h"
#include "colour/model/MobrinLibColor.h"
#include "colour/model/palette_file.h"
#include "platform/rt/error.h"
#include "platform/rt/number.h"
#include "platform/rt/scope_exit.h"
#include "platform/win/gdi.h"
#include "platform/win/message_box.h"

namespace win = tabrix::win;
namespace rt = tabrix::rt;
using MobrinLibColor::RGBToHLS;

namespace {

// Grey behind both the control and its panel.
constexpr win::Colour kPanelBack = 0x00C0C0C0;
// Property defaults of the control.
constexpr win::Colour kDefaultBackColor = win::kSysWindow;
constexpr win::Colour kDefaultForeColor = win::kSysButtonText;
constexpr std::int32_t kDefaultPalette = 11;

// This order is relied on: list index 0 is the normal palette and index 1 the custom one.
const char* const kPaletteItems[] = {"Normal", "Custom", "Load Custom", "Save Custom"};

// A stored property of the wrong kind reads as its default, as a missing one does.
template <class Read>
auto OrDefault(Read read, decltype(read()) fallback) {
    // Only rt::Error is turned into the fallback; any other exception reaches the caller. The
    // decltype gives the fallback the same type the read returns.
    try {
        return read();
    } catch (const rt::Error&) {
        return fallback;
    }
}

// Shows a common dialog whose Cancel raises an error: false when the author cancelled. Other
// failures (no answer for the dialog) reach the caller.
template <class Show>
bool ShowDialog(Show show) {
    // A cancel raises kErrCancel only when show sets CancelError on the dialog first, as both
    // callers do.
    try {
        show();
        return true;
    } catch (const rt::Error& e) {
        if (e.number() == rt::kErrCancel) {
            return false;
        }
        throw;
    }
}

}  // namespace

MBColorBox::MBColorBox() : UserControl("MBColorBox"), palette_(*this) {
    SetScaleMode(win::ScaleMode::kPixels);
    UserControl::SetBackColor(kPanelBack);

    picPopup.SetScaleMode(win::ScaleMode::kPixels);
    picPopup.SetBorderStyle(0);
    // The panel starts at y 16, just below the strip that PaintMain fills from y 3 to 16, in the
    // control's pixel scale set above.
    picPopup.Move(0, 16, 153, 142);
    picPopup.SetBackColor(kPanelBack);
    picPopup.SetFillStyle(0);
    picPopup.SetTabIndex(0);

    DropPal.SetStyle(win::ComboStyle::kDropdownList);
    DropPal.Move(7, 111, 102, 21);
    for (const char* item : kPaletteItems) {
        DropPal.AddItem(item);
    }
    DropPal.SetTabIndex(1);

    MorePal.Move(111, 112, 21, 19);
    MorePal.SetCaption(">>");
    MorePal.SetToolTipText("More Colors...");
    MorePal.SetTabIndex(2);

    picPopup.Paint = [this] { picPopup_Paint(); };
    picPopup.MouseDown = [this](std::int16_t b, std::int16_t s, float x, float y) {
        picPopup_MouseDown(b, s, x, y);
    };
    picPopup.MouseMove = [this](std::int16_t b, std::int16_t s, float x, float y) {
        picPopup_MouseMove(b, s, x, y);
    };
    picPopup.MouseUp = [this](std::int16_t b, std::int16_t s, float x, float y) {
        picPopup_MouseUp(b, s, x, y);
    };
    picPopup.Click = [this] { picPopup_Click(); };
    picPopup.DblClick = [this] { picPopup_DblClick(); };
    DropPal.Click = [this] { DropPal_Click(); };
    MorePal.Click = [this] { MorePal_Click(); };
}

MBColorBox::~MBColorBox() = default;

// ---- Life cycle

void MBColorBox::UserControl_Initialize() {
    // A value of -1 in HoverCustom and EditCustom means no custom slot; MorePal_Click edits a slot
    // only when EditCustom holds one.
    palette_.HoverCustom = -1;
    EditCustom = -1;
    palette_.PalType = "Normal";
    tmrHover = std::make_unique<MobrinTimer>();
    // The timer starts disabled; entering focus enables it and leaving focus disables it again.
    tmrHover->Interval(400);
    tmrHover->Enabled(false);
    tmrHover->Name("Hover Timer");
    tmrHover->OnTimer = [this] { tmrHover_OnTimer(); };
    palette_.CellGap = 2;
    palette_.CellSize = 10;
    palette_.MainCols = 4;
    palette_.MainRows = 8;
    TrackShades = true;
    // The custom palette starts as a copy of the normal hues before InitCustPal runs.
    palette_.CustomPal = NormalHues();
    palette_.InitCustPal();
    palette_.BuildPalette();
    palette_.SelectedCell = palette_.FindNearest(0);
    palette_.ActiveCell.InUse = true;
    HoverCell.InUse = true;
    // The shades start from the selected cell.
    palette_.ShadeBase = palette_.SelectedCell;
    DropPal.SetListIndex(0);
    palette_.BuildShades();
}

// Defaults for a new instance: no cell is marked as active or hovered until the author uses the
// panel.
void MBColorBox::UserControl_InitProperties() {
    SetFont(AmbientFont());
    paletteProperty_ = kDefaultPalette;
    popupEnabled_ = true;
    palette_.BuildPalette();
    palette_.BuildShades();
    palette_.SelectedCell = palette_.FindNearest(0);
    palette_.ActiveCell.InUse = false;
    HoverCell.InUse = false;
}

void MBColorBox::UserControl_ReadProperties(win::PropertyBag& PropBag) {
    // Only a stored Font value applies; any other kind, or none at all, leaves the current font.
    const win::PropertyValue font = PropBag.ReadProperty("Font");
    if (const auto* f = std::get_if<win::Font>(&font)) {
        Font(*f);
    }
    UserControl::SetBackColor(OrDefault(
        [&] { return PropBag.ReadLong("BackColor", kDefaultBackColor); }, kDefaultBackColor));
    SetForeColor(OrDefault([&] { return PropBag.ReadLong("ForeColor", kDefaultForeColor); },
                           kDefaultForeColor));
    paletteProperty_ =
        OrDefault([&] { return PropBag.ReadLong("Palette", kDefaultPalette); }, kDefaultPalette);
    palette_.PalType =
        OrDefault([&] { return PropBag.ReadText("PalType", "Normal"); }, std::string("Normal"));
    SetEnabled(OrDefault([&] { return PropBag.ReadBool("Enabled", true); }, true));
    popupEnabled_ = OrDefault([&] { return PropBag.ReadBool("PopupEnabled", true); }, true);
    // A missing HTMLColor reads as #000000.
    palette_.SelectedHTML =
        OrDefault([&] { return PropBag.ReadText("HTMLColor", "#000000"); }, std::string("#000000"));
    const std::int32_t selected =
        OrDefault([&] { return PropBag.ReadLong("SelectedColor", 0); }, 0);

    // The palette is rebuilt once all stored values are read; with TrackShades the shades are
    // based on the cell FindBaseCell gives for the stored colour, and the selection becomes the
    // cell nearest to it.
    palette_.BuildPalette();
    if (TrackShades) {
        palette_.ShadeBase = palette_.FindBaseCell(selected);
        palette_.BuildShades();
    }
    palette_.SelectedCell = palette_.FindNearest(selected);
    palette_.ActiveCell.InUse = false;
    HoverCell.InUse = false;
}

void MBColorBox::UserControl_WriteProperties(win::PropertyBag& PropBag) {
    PropBag.WriteProperty("Font", GetFont(), win::PropertyValue{});
    // SelectedColor comes from the selected cell, not from the active cell that HTMLColor()
    // reports; the HTMLColor entry, taken from SelectedHTML, is the one written without a default.
    PropBag.WriteProperty("SelectedColor", palette_.SelectedCell.Color, std::int32_t{0});
    PropBag.WriteProperty("BackColor", UserControl::BackColor(), kDefaultBackColor);
    PropBag.WriteProperty("ForeColor", UserControl::ForeColor(), kDefaultForeColor);
    PropBag.WriteProperty("Enabled", UserControl::Enabled(), true);
    PropBag.WriteProperty("Palette", paletteProperty_, kDefaultPalette);
    PropBag.WriteProperty("PopupEnabled", popupEnabled_, true);
    PropBag.WriteProperty("HTMLColor", palette_.SelectedHTML);
    PropBag.WriteProperty("PalType", palette_.PalType, std::string("Normal"));
}

void MBColorBox::UserControl_Resize() {
    rt::Step([this] { FixSize(); });
}

void MBColorBox::FixSize() {
    // A Resize raised by these setters comes back here and returns at once while fixing_ is set,
    // and ScopeExit clears the flag even when a setter throws.
    if (fixing_) {
        return;
    }
    fixing_ = true;
    const rt::ScopeExit release([this] { fixing_ = false; });
    SetHeight(kHeightTwips);
    SetWidth(kWidthTwips);
}

void MBColorBox::UserControl_Terminate() {
    // After this the focus handlers find tmrHover empty and leave the timer alone.
    tmrHover.reset();
}

// ---- Properties and methods

void MBColorBox::PropertyChanged(const std::string& name) {
    UserControl::PropertyChanged(name);
}

void MBColorBox::AddHTMLToCustom(const std::string& HexVal, std::int32_t APos) {
    // APos must index CustomCells; the slot keeps both the RGB colour and its HLS form, and the
    // panel is laid out and repainted only while the custom palette is showing.
    if (APos < 0 || APos >= static_cast<std::int32_t>(palette_.CustomCells.size())) {
        throw rt::Error(rt::kErrSubscript,
                        "custom slot " + std::to_string(APos) + " is not one of 0 to 31");
    }
    const std::int32_t c = tabrix::colour::PaletteModel::WhatRGB(HexVal);
    PaletteCell& slot = palette_.CustomCells[APos];
    slot.Color = c;
    slot.HLS = RGBToHLS(c);
    palette_.BuildPalette();
    if (palette_.PalType == "Custom") {
        palette_.LayoutMainCells(palette_.MainRows, 8, 8);
        picPopup_Paint();
    }
}

void MBColorBox::BackColor(win::Colour NewBackColor) {
    UserControl::SetBackColor(NewBackColor);
    PropertyChanged("BackColor");
    PaintMain();
}

// Returns the hues of the named palette: Normal and Custom also switch PalType and the combo,
// Windows gives the normal hues and changes nothing, and any other name gives no array.
HueArray MBColorBox::SetPal(const std::string& Which) {
    if (Which == "Normal") {
        HueArray hues = NormalHues();
        palette_.PalType = "Normal";
        DropPal.SetListIndex(0);
        return hues;
    }
    if (Which == "Custom") {
        HueArray copy = palette_.CustomPal;
        palette_.PalType = "Custom";
        DropPal.SetListIndex(1);
        return copy;
    }
    if (Which == "Windows") {
        return NormalHues();
    }
    return std::nullopt;
}

void MBColorBox::Enabled(bool NewEnabled) {
    SetEnabled(NewEnabled);
    PropertyChanged("Enabled");
}

void MBColorBox::Font(const std::optional<win::Font>& NewFont) {
    // No font leaves everything as it is; a new one is followed by FixSize, so the control keeps
    // its fixed size.
    if (!NewFont) {
        return;
    }
    SetFont(*NewFont);
    PropertyChanged("Font");
    FixSize();
    Refresh();
}

void MBColorBox::ForeColor(win::Colour NewForeColor) {
    SetForeColor(NewForeColor);
    PropertyChanged("ForeColor");
    PaintMain();
}

void MBColorBox::Palette(std::int32_t NewPalette) {
    paletteProperty_ = NewPalette;
    palette_.BuildPalette();
    // The same steps as after reading the properties, keyed on the colour currently selected.
    if (TrackShades) {
        palette_.ShadeBase = palette_.FindBaseCell(palette_.SelectedCell.Color);
        palette_.BuildShades();
    }
    palette_.SelectedCell = palette_.FindNearest(palette_.SelectedCell.Color);
    palette_.ActiveCell.InUse = false;
    HoverCell.InUse = false;
    PropertyChanged("Palette");
    PaintMain();
}

void MBColorBox::PopupEnabled(bool NewPopupEnabled) {
    popupEnabled_ = NewPopupEnabled;
    PropertyChanged("PopupEnabled");
}

void MBColorBox::Refresh() {
    picPopup_Paint();
    DrawShadeCells();
    PaintMain();
}

void MBColorBox::SelectedColor(std::int32_t NewSelectedColor) {
    // Setting the colour that is already selected does nothing.
    if (NewSelectedColor == palette_.SelectedCell.Color) {
        return;
    }
    palette_.SelectColor(NewSelectedColor);
}

std::string MBColorBox::HTMLColor() const {
    // Reports the active cell rather than the selected one; its three channels are split out and
    // passed to MakeHTML.
    const std::int32_t c = palette_.ActiveCell.Color;
    return tabrix::colour::PaletteModel::MakeHTML(
        static_cast<std::int16_t>(MobrinLibColor::RedOf(c)),
        static_cast<std::int16_t>(MobrinLibColor::GreenOf(c)),
        static_cast<std::int16_t>(MobrinLibColor::BlueOf(c)));
}

void MBColorBox::HTMLColor(const std::string& HexVal) {
    // Makes one synthetic main hue cell named Custom and puts it everywhere at once: selected,
    // active and shade base. Change is not raised, so ColorSel refreshes its text box itself after
    // this call.
    const std::int32_t c = tabrix::colour::PaletteModel::WhatRGB(HexVal);
    PaletteCell cell;
    cell.IsMain = true;
    cell.Color = c;
    cell.HLS = RGBToHLS(c);
    cell.IsHue = true;
    cell.Name = "Custom";
    cell.InUse = true;
    palette_.SelectedCell = cell;
    palette_.SetSelected(cell);
    palette_.ActiveCell = cell;
    palette_.ShadeBase = cell;
    PaintMain();
    palette_.BuildShades();
    DrawShadeCells();
    PropertyChanged("HTMLColor");
    PropertyChanged("SelectedColor");
}

// ---- Painting

void MBColorBox::PaintMain() {
    // client is filled in the first step and used by the second, which paints a strip of the
    // active colour from (3, 3) to 3 short of the right edge and down to y 16, inside the sunken
    // edge.
    win::Rect client;
    rt::Step([&] {
        win::GetClientRect(hWnd(), &client);
        win::Rect edge = client;
        win::DrawEdge(hDC(), &edge, win::EDGE_SUNKEN, win::BF_RECT);
    });
    rt::Step([&] {
        const win::Colour c = palette_.ActiveCell.Color;
        window().surface().Box(3, 3, client.Right - 3, 16, c, c);
    });
}

void MBColorBox::UserControl_Paint() {
    picPopup_Paint();
    DrawShadeCells();
    PaintMain();
}

void MBColorBox::picPopup_Paint() {
    win::Rect r;
    win::GetClientRect(picPopup.hWnd(), &r);
    DrawMainCells();
    // With gap 2, size 10 and four columns, the separator sits at x 8 + 12 * 4 + 1 = 57 from the
    // panel's left, running from 8 below its top to 38 above its bottom.
    const std::int32_t x =
        r.Left + 8 + (palette_.CellGap + palette_.CellSize) * palette_.MainCols + 1;
    win::Rect separator{x, r.Top + 8, x, r.Bottom - 38};
    win::DrawEdge(picPopup.hDC(), &separator, win::EDGE_ETCHED, win::BF_LEFT);
    DrawShadeCells();
}

void MBColorBox::DrawMainCells() {
    DrawCells(palette_.MainCells, palette_.MainLast);
}

void MBColorBox::DrawShadeCells() {
    DrawCells(palette_.ShadeCells, palette_.ShadeLast);
}

// Every cell of a grid, in use or not: its square outlined in the button face, filled with its
// colour, straight onto the panel.
void MBColorBox::DrawCells(const std::vector<PaletteCell>& cells, std::int32_t last) {
    // last is inclusive, so cells must hold at least last + 1 entries.
    for (std::int32_t i = 0; i <= last; ++i) {
        const win::Rect& r = cells[i].CellRect;
        picPopup.SetFillColor(cells[i].Color);
        picPopup.Box(r.Left, r.Top, r.Right, r.Bottom, win::kSysButtonFace);
    }
}

// ---- The panel's mouse

bool MBColorBox::InsidePanel(std::int32_t x, std::int32_t y) const {
    win::Rect client;
    win::GetClientRect(picPopup.hWnd(), &client);
    // Coordinates are in the panel's own client space, as its mouse events give them.
    return win::PtInRect(&client, win::Point{x, y});
}

void MBColorBox::RebaseShadesOn(const PaletteCell& hit) {
    // Only a main cell of another hue moves the shades, and only while TrackShades is set.
    if (hit.IsMain && hit.HLS.H != palette_.ShadeBase.HLS.H && TrackShades) {
        palette_.ShadeBase = hit;
        palette_.BuildShades();
        DrawShadeCells();
    }
}

void MBColorBox::picPopup_MouseDown(std::int16_t, std::int16_t, float X, float Y) {
    const std::int32_t x = rt::ToInt32(X);
    const std::int32_t y = rt::ToInt32(Y);
    if (!InsidePanel(x, y)) {
        return;
    }
    // The old hover frame is cleared before the hit test, so the frame moves to the new cell
    // rather than multiplying.
    palette_.DrawCellFrame(HoverCell, false, false);
    const PaletteCell hit = palette_.HitTest(x, y);
    // A hovered custom slot, when there is one, becomes the slot that More Colors replaces.
    if (palette_.PalType == "Custom" && palette_.HoverCustom != -1) {
        EditCustom = palette_.HoverCustom;
    }
    if (hit.InUse) {
        HoverCell = hit;
        palette_.SetActive(hit);
        RebaseShadesOn(hit);
        palette_.DrawCellFrame(HoverCell, true, true);
    }
}

void MBColorBox::picPopup_MouseMove(std::int16_t Button, std::int16_t, float X, float Y) {
    // The lowest bit of Button is the primary button; while it is held, moving over a cell makes
    // that cell active, just as a press does.
    const bool down = (Button & 1) != 0;
    palette_.DrawCellFrame(HoverCell, false, false);
    const PaletteCell hit = palette_.HitTest(rt::ToInt32(X), rt::ToInt32(Y));
    if (hit.InUse) {
        HoverCell = hit;
        OverCell = true;
        if (down) {
            palette_.SetActive(hit);
            RebaseShadesOn(hit);
        }
        palette_.DrawCellFrame(HoverCell, true, down);
    } else {
        OverCell = false;
    }
    // Moved tells the hover timer that the pointer moved since its last tick.
    Moved = true;
}

void MBColorBox::picPopup_MouseUp(std::int16_t, std::int16_t, float X, float Y) {
    const std::int32_t x = rt::ToInt32(X);
    const std::int32_t y = rt::ToInt32(Y);
    // Released inside the panel, a cell under the pointer becomes the selection; released outside,
    // the current selection is set again.
    if (InsidePanel(x, y)) {
        const PaletteCell hit = palette_.HitTest(x, y);
        if (hit.InUse) {
            palette_.SetSelected(hit);
        }
    } else {
        palette_.SetSelected(palette_.SelectedCell);
    }
}

void MBColorBox::picPopup_Click() {
    // OverCell comes from the last mouse move, so a click between cells raises nothing.
    if (OverCell) {
        Click();
    }
}

void MBColorBox::picPopup_DblClick() {
    if (OverCell) {
        DblClick();
    }
}

// ---- Hover, focus and the control's own surface

void MBColorBox::tmrHover_OnTimer() {
    if (!TrackShades) {
        return;
    }
    // The shades follow the hovered main cell only when the pointer did not move during the whole
    // interval; every tick clears Moved, so a pointer that rests for one interval of 400 rebases
    // them.
    if (!Moved && HoverCell.IsMain) {
        palette_.ShadeBase = HoverCell;
        palette_.BuildShades();
        if (picPopup.Visible()) {
            DrawShadeCells();
        }
    }
    Moved = false;
}

void MBColorBox::UserControl_EnterFocus() {
    UserControl_Paint();
    if (tmrHover) {
        tmrHover->Enabled(true);
    }
}

void MBColorBox::UserControl_ExitFocus() {
    UserControl_Paint();
    if (tmrHover) {
        tmrHover->Enabled(false);
    }
}

void MBColorBox::UserControl_GotFocus() {
    if (tmrHover) {
        tmrHover->Enabled(false);
    }
}

void MBColorBox::UserControl_LostFocus() {
    if (tmrHover) {
        tmrHover->Enabled(false);
    }
}

void MBColorBox::UserControl_Click() {
    if (!popupEnabled_) {
        Popup();
    }
}

void MBColorBox::UserControl_DblClick() {
    DblClick();
}

void MBColorBox::UserControl_KeyDown(std::int16_t& KeyCode, std::int16_t Shift) {
    // Space with no Shift, Ctrl or Alt acts as a click on the control.
    if (KeyCode == win::KeyCodes::Space && Shift == 0) {
        UserControl_Click();
    }
}

// ---- More Colors and the palette combo

void MBColorBox::MorePal_Click() {
    // A cancelled dialog returns with nothing changed.
    if (!ShowDialog([this] {
            MColors.SetCancelError(true);
            MColors.SetFlags(1);
            MColors.ShowColor();
        })) {
        return;
    }
    try {
        // The chosen colour becomes the selected colour, the active colour and the shade base; in
        // the custom palette with a slot remembered, it also replaces that slot's hue and colour
        // and switches the combo to Custom. The palette is then rebuilt, laid out and repainted,
        // and Change reports the new active colour.
        const std::int32_t c = MColors.Color();
        const MobrinLibColor::HLSColor hls = RGBToHLS(c);
        if (palette_.PalType == "Custom" && EditCustom != -1) {
            // A custom palette with no array is raised as a type mismatch and reported below,
            // before any colour has been changed.
            if (!palette_.CustomPal) {
                throw rt::Error(rt::kErrTypeMismatch, "CustomPal holds no array of hues");
            }
            const auto index = static_cast<std::size_t>(EditCustom);
            if (EditCustom < 0 || index >= palette_.CustomPal->size() ||
                index >= palette_.CustomCells.size()) {
                throw rt::Error(rt::kErrSubscript, "Subscript out of range");
            }
            (*palette_.CustomPal)[index] = hls.H;
            PaletteCell& slot = palette_.CustomCells[index];
            slot.HLS = hls;
            slot.Color = c;
            DropPal.SetListIndex(1);
            palette_.PalType = "Custom";
        }
        palette_.SelectedCell.Color = c;
        palette_.SelectedCell.HLS = hls;
        palette_.ActiveCell.Color = c;
        palette_.ActiveCell.HLS = hls;
        palette_.ShadeBase = palette_.SelectedCell;
        palette_.BuildPalette();
        palette_.LayoutMainCells(palette_.MainRows, 8, 8);
        palette_.BuildShades();
        picPopup_Paint();
        DrawShadeCells();
        PaintMain();
        PropertyChanged("ActiveColor");
        Change(palette_.ActiveCell.Color);
    } catch (const rt::Error& e) {
        // Any error ends More Colors where it stands; input that ran out is the caller's.
        if (e.number() == rt::kErrNoInput) {
            throw;
        }
        rt::ReportCaught();
    } catch (...) {
        rt::ReportCaught();
    }
}

void MBColorBox::DropPal_Click() {
    // Load and Save run their file dialog and then switch to the custom palette whether or not the
    // author cancelled; any other item names the palette directly.
    const std::string item = DropPal.Text();
    if (item == "Load Custom") {
        LoadCustPal();
        palette_.PalType = "Custom";
        DropPal.SetListIndex(1);
    } else if (item == "Save Custom") {
        SaveCustPal();
        palette_.PalType = "Custom";
        DropPal.SetListIndex(1);
    } else {
        palette_.PalType = item;
    }
    // Rebuilt and repainted after every choice, so a loaded palette shows at once.
    palette_.BuildPalette();
    picPopup_Paint();
}

// ---- Palette files

bool MBColorBox::ShowPaletteFileDialog(bool save, const std::string& defaultExt,
                                       const std::string& fileName, const std::string& title) {
    // Both file dialogs filter on *.axp and open in the add-in's folder; false means the author
    // cancelled.
    return ShowDialog([&] {
        MColors.SetCancelError(true);
        MColors.SetFilter("*.axp");
        MColors.SetDefaultExt(defaultExt);
        MColors.SetFileName(fileName);
        MColors.SetInitDir(AModule::AddinFolder().string());
        MColors.SetDialogTitle(title);
        if (save) {
            MColors.ShowSave();
        } else {
            MColors.ShowOpen();
        }
    });
}

std::int32_t MBColorBox::SaveCustPal() {
    if (!ShowPaletteFileDialog(true, "axp", "", "Save Palette As...")) {
        return 0;
    }
    try {
        // The chosen name passes through PaletteFileName before saving; any rt::Error is shown as
        // a message, and the result is 0 either way.
        SavePaletteFile(PaletteFileName(MColors.FileName()), palette_.CustomCells);
    } catch (const rt::Error&) {
        win::MsgBox("An Error Occured When Attempting To Save The Current Custom Palette",
                    win::MsgBoxStyle::Critical + win::MsgBoxStyle::OkOnly,
                    std::string("Color Manager"));
    }
    return 0;
}

std::int32_t MBColorBox::LoadCustPal() {
    if (!ShowPaletteFileDialog(false, "*.axp", "*.axp", "Load Palette...")) {
        return 0;
    }
    try {
        // LoadPaletteFile is given CustomCells to fill; a failure is shown with the chosen name,
        // and the result is 0 either way.
        LoadPaletteFile(MColors.FileName(), palette_.CustomCells);
    } catch (const rt::Error&) {
        win::MsgBox("The Custom Palette Could Not Be Loaded From " + MColors.FileName(),
                    win::MsgBoxStyle::OkOnly);
    }
    return 0;
}
