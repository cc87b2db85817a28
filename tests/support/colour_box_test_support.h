// A dialog holding one colour box, as the colour selection dialog holds it, with a log of the
// box's events in order.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "colour/dialog/MBColorBox.h"
#include "platform/win/command_button.h"
#include "platform/win/form.h"
#include "platform/win/property_bag.h"
#include "platform/win/user_control.h"
#include "support/win_test_support.h"

namespace colour_box_test {

namespace win = tabrix::win;

class frmBoxHost : public win::Form {
  public:
    frmBoxHost() : Form("frmBoxHost") {
        ColorBox.OnCreated = [this](MBColorBox& box) {
            box.Click = [this] { log.push_back("Click"); };
            box.DblClick = [this] { log.push_back("DblClick"); };
            box.Popup = [this] { log.push_back("Popup"); };
            box.Change = [this](std::int32_t& NewActiveColor) {
                log.push_back("Change");
                if (onChange) {
                    onChange(NewActiveColor);
                }
            };
        };
    }

    win::CommandButton Other{*this, "Other"};
    win::UserControlHolder<MBColorBox> ColorBox{*this, "ColorBox"};

    // The properties stored with the dialog; none by default.
    win::PropertyBag stored;
    std::vector<std::string> log;
    std::function<void(std::int32_t&)> onChange;

  protected:
    void Design() override {
        SetCaption(" Host");
        SetClientSize(4000, 3000);
        Other.SetCaption("Other");
        Other.Move(2400, 120, 1200, 375);
        Other.SetTabIndex(0);
        ColorBox.Move(120, 120, MBColorBox::kWidthTwips, MBColorBox::kHeightTwips);
        ColorBox.SetTabIndex(1);
        ColorBox.StoredProperties() = stored;
    }
};

// The colour value of HTML colour text digits 0xRRGGBB.
constexpr std::int32_t Html(std::uint32_t rrggbb) {
    return static_cast<std::int32_t>(((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) |
                                     ((rrggbb & 0xFF) << 16));
}

class ColorBoxTest : public win::PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        folder = std::filesystem::path(testing::TempDir()) /
                 ("colour_box_" + std::to_string(::getpid()) + "_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        PlatformTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    // Loads the dialog (without showing it, so nothing takes the focus).
    MBColorBox& Load() {
        host.Load();
        host.log.clear();
        Box().ClearChangedProperties();
        return Box();
    }
    MBColorBox& Box() { return *host.ColorBox; }
    std::vector<std::string> TakeLog() { return std::exchange(host.log, {}); }
    std::vector<std::string> TakeNotified() {
        std::vector<std::string> names = Box().ChangedProperties();
        Box().ClearChangedProperties();
        return names;
    }
    // The author's pointer on the panel, in its pixels.
    void Move(int x, int y, std::int16_t button = 0) { Box().picPopup.MouseMove(button, 0, x, y); }
    void Down(int x, int y, std::int16_t button = 1) { Box().picPopup.MouseDown(button, 0, x, y); }
    void Up(int x, int y, std::int16_t button = 1) { Box().picPopup.MouseUp(button, 0, x, y); }
    // A full click on the panel as the platform delivers it: move, down, up, click.
    void ClickAt(int x, int y, std::int16_t button = 1) {
        Move(x, y);
        Down(x, y, button);
        Up(x, y, button);
        Box().picPopup.Click();
    }
    // The middle of main cell i, or of shade cell i.
    static std::pair<int, int> MainAt(int i) { return {13 + (i / 8) * 12, 13 + (i % 8) * 12}; }
    static std::pair<int, int> ShadeAt(int i) { return {65 + (i / 8) * 12, 13 + (i % 8) * 12}; }

    frmBoxHost host;
    std::filesystem::path folder;
};

}  // namespace colour_box_test
