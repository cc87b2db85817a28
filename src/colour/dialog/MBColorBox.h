// The colour box: a fixed-size user control with a palette panel of named colours and their
// shades, a bar showing the active colour, a palette combo and a More Colors button.
//
// It keeps two colours apart: the active colour (the cell last pressed or dragged over, or the
// colour last set through HTMLColor or chosen with More Colors), shown in the bar and handed back
// to the container; and the selected colour (the cell on which a button was last released, or
// the cell nearest to a colour set through SelectedColor), which decides the shades shown and is
// what the control persists.
//
// The cells and their rules are the palette model's (PaletteModel.h); this class is the control
// around it: its properties, events and persistence, the painting of the panel, the mouse and
// hover rules, More Colors, the palette combo and the palette files.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "colour/dialog/MobrinTimer.h"
#include "colour/model/PaletteModel.h"
#include "platform/win/command_button.h"
#include "platform/win/common_dialog.h"
#include "platform/win/event.h"
#include "platform/win/font.h"
#include "platform/win/list_box.h"
#include "platform/win/picture_box.h"
#include "platform/win/property_bag.h"
#include "platform/win/user_control.h"

class MBColorBox : public tabrix::win::UserControl, private tabrix::colour::PaletteSite {
  public:
    MBColorBox();
    ~MBColorBox() override;

    // Size: 2085 x 2355 twips (139 x 157 pixels), kept by FixSize.
    static constexpr std::int32_t kWidthTwips = 2085;
    static constexpr std::int32_t kHeightTwips = 2355;

    // Constituent controls.
    tabrix::win::PictureBox picPopup{*this, "picPopup"};
    tabrix::win::ComboBox DropPal{*this, "DropPal", &picPopup};
    tabrix::win::CommandButton MorePal{*this, "MorePal", &picPopup};
    tabrix::win::CommonDialog MColors;
    std::unique_ptr<MobrinTimer> tmrHover;

    // The public interface, in the control's order.

    // The hue list of the custom palette (indices 0 to 30); a public variable.
    HueArray& CustomPal() { return palette_.CustomPal; }
    std::int32_t ActiveColor() const { return palette_.ActiveCell.Color; }
    // Puts the colour of `HexVal` into custom slot `APos` (0 to 31; anything else fails with
    // rt::Error before anything changes) and rebuilds the palette; repaints in the Custom one.
    void AddHTMLToCustom(const std::string& HexVal, std::int32_t APos);
    std::string ActiveText() const { return palette_.ActiveCell.Name; }
    tabrix::win::Colour BackColor() const { return UserControl::BackColor(); }
    void BackColor(tabrix::win::Colour NewBackColor);
    // "Normal": the Normal hues, and the Normal palette shown. "Custom": a copy of CustomPal,
    // and the custom palette shown. "Windows": the Normal hues. Anything else: an empty value.
    HueArray SetPal(const std::string& Which);
    bool Enabled() const { return UserControl::Enabled(); }
    void Enabled(bool NewEnabled);
    tabrix::win::Font Font() const { return GetFont(); }
    // Nothing (an empty value) is ignored.
    void Font(const std::optional<tabrix::win::Font>& NewFont);
    tabrix::win::Colour ForeColor() const { return UserControl::ForeColor(); }
    void ForeColor(tabrix::win::Colour NewForeColor);
    std::int32_t SaveCustPal();
    std::int32_t LoadCustPal();
    static std::int32_t WhatRGB(const std::string& ValHex) {
        return tabrix::colour::PaletteModel::WhatRGB(ValHex);
    }
    void PaintMain() override;
    const std::string& PalType() const { return palette_.PalType; }
    // Only stores the name.
    void PalType(const std::string& PalName) { palette_.PalType = PalName; }
    std::int32_t Palette() const { return paletteProperty_; }
    void Palette(std::int32_t NewPalette);
    bool PopupEnabled() const { return popupEnabled_; }
    void PopupEnabled(bool NewPopupEnabled);
    void Refresh();
    std::int32_t SelectedColor() const { return palette_.SelectedCell.Color; }
    void SelectedColor(std::int32_t NewSelectedColor);
    // The ACTIVE colour as HTML colour text.
    std::string HTMLColor() const;
    void HTMLColor(const std::string& HexVal);
    std::string Text() const { return palette_.SelectedCell.Name; }
    void tmrHover_OnTimer();
    // Returns a handle (from the window system) to an object's window.
    std::int32_t hwnd() const { return hWnd(); }

    // Events.
    tabrix::win::Event<> Click;
    tabrix::win::Event<std::int32_t&> Change;  // NewActiveColor, by reference
    tabrix::win::Event<> DblClick;
    tabrix::win::Event<> Popup;

    // The palette model, for those who look at the cells (tests, the console's description).
    const tabrix::colour::PaletteModel& Model() const { return palette_; }
    std::int32_t EditCustomSlot() const { return EditCustom; }

  protected:
    void UserControl_Initialize() override;
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(tabrix::win::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(tabrix::win::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
    void UserControl_Paint() override;
    void UserControl_Click() override;
    void UserControl_DblClick() override;
    void UserControl_KeyDown(std::int16_t& KeyCode, std::int16_t Shift) override;
    void UserControl_EnterFocus() override;
    void UserControl_ExitFocus() override;
    void UserControl_GotFocus() override;
    void UserControl_LostFocus() override;
    void UserControl_Terminate() override;

  private:
    // What the palette model reports to and draws on.
    void PropertyChanged(const std::string& name) override;
    void ChangeEvent(std::int32_t& NewActiveColor) override { Change(NewActiveColor); }
    void ClickEvent() override { Click(); }
    std::int32_t PanelHwnd() override { return picPopup.hWnd(); }
    std::int32_t PanelHdc() override { return picPopup.hDC(); }
    void SetPanelForeColor(std::int32_t color) override { picPopup.SetForeColor(color); }

    void FixSize();
    void picPopup_Paint();
    void DrawMainCells();
    void DrawShadeCells();
    void DrawCells(const std::vector<PaletteCell>& cells, std::int32_t last);
    void picPopup_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void picPopup_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void picPopup_MouseUp(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void picPopup_Click();
    void picPopup_DblClick();
    void MorePal_Click();
    void DropPal_Click();
    // The file dialog of MColors set up for palette files; false when the author cancelled.
    bool ShowPaletteFileDialog(bool save, const std::string& defaultExt,
                               const std::string& fileName, const std::string& title);
    bool InsidePanel(std::int32_t x, std::int32_t y) const;
    // The shade grid follows a pressed or dragged main cell of another hue.
    void RebaseShadesOn(const PaletteCell& hit);

    tabrix::colour::PaletteModel palette_;
    bool popupEnabled_ = false;
    std::int32_t paletteProperty_ = 0;
    PaletteCell HoverCell;
    std::int32_t EditCustom = 0;
    bool Moved = false;
    bool TrackShades = false;
    bool OverCell = false;
    bool fixing_ = false;  // FixSize's re-entry guard
};
