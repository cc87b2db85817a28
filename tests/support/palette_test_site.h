// A colour box stand-in for the palette model's tests: a real 153 x 142 panel window whose pen
// follows its foreground colour, and a log of what the model reported, in order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "colour/model/PaletteModel.h"
#include "platform/win/gdi.h"
#include "platform/win/system_colours.h"

namespace palette_test {

namespace win = tabrix::win;

class TestSite : public tabrix::colour::PaletteSite {
  public:
    TestSite() : panel([this] { return foreColor; }) {
        panel.surface().Resize(153, 142, 0x00C0C0C0);
    }

    void PropertyChanged(const std::string& name) override { log.push_back("notify " + name); }
    void ChangeEvent(std::int32_t& NewActiveColor) override {
        log.push_back("Change");
        if (onChange) {
            onChange(NewActiveColor);
        }
    }
    void ClickEvent() override { log.push_back("Click"); }
    void PaintMain() override { log.push_back("PaintMain"); }
    std::int32_t PanelHwnd() override { return panel.hWnd(); }
    std::int32_t PanelHdc() override { return panel.hDC(); }
    void SetPanelForeColor(std::int32_t color) override { foreColor = color; }

    std::vector<std::string> log;
    std::function<void(std::int32_t&)> onChange;
    win::Colour foreColor = win::kSysButtonText;
    win::Window panel;
};

// The colour value of HTML colour text digits 0xRRGGBB.
constexpr std::int32_t Html(std::uint32_t rrggbb) {
    return static_cast<std::int32_t>(((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) |
                                     ((rrggbb & 0xFF) << 16));
}

// A model set up as the colour box sets it up at creation: the Normal hues as the custom
// palette, the default custom palette, a Normal build.
struct Box {
    Box() : model(site) {
        model.CustomPal = NormalHues();
        model.HoverCustom = -1;
        model.InitCustPal();
        model.BuildPalette();
    }
    TestSite site;
    tabrix::colour::PaletteModel model;
};

}  // namespace palette_test
