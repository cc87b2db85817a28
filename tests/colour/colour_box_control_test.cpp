// The colour box as a control: creation, properties, persistence, size, its own surface.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "colour/dialog/MBColorBox.h"
#include "platform/rt/error.h"
#include "support/colour_box_test_support.h"

namespace {

using colour_box_test::ColorBoxTest;
using colour_box_test::Html;
using Names = std::vector<std::string>;
namespace win = tabrix::win;

TEST_F(ColorBoxTest, ANewInstanceStartsOnTheNormalPaletteWithBlackSelected) {
    MBColorBox& box = Load();
    EXPECT_EQ(box.PalType(), "Normal");
    EXPECT_EQ(box.DropPal.Text(), "Normal");
    EXPECT_EQ(box.Palette(), 11);
    EXPECT_TRUE(box.PopupEnabled());
    EXPECT_EQ(box.SelectedColor(), 0);
    EXPECT_EQ(box.Text(), "Black");  // the nearest cell: the grey shades of the black base
    EXPECT_EQ(box.ActiveColor(), 0);
    EXPECT_EQ(box.HTMLColor(), "#000000");
    EXPECT_EQ(box.ActiveText(), "");
    EXPECT_EQ(box.tmrHover->Interval(), 400);
    EXPECT_FALSE(box.tmrHover->Enabled());
    EXPECT_EQ(box.tmrHover->Name(), "Hover Timer");
    EXPECT_EQ(box.EditCustomSlot(), -1);
    EXPECT_EQ(box.Model().HoverCustom, -1);
    // Width and Height use a different unit from the surface's pixels: 139 × 15 = 2085 and 157 ×
    // 15 = 2355.
    EXPECT_EQ(box.Width(), 2085);
    EXPECT_EQ(box.Height(), 2355);
    EXPECT_EQ(box.window().surface().width(), 139);
    EXPECT_EQ(box.window().surface().height(), 157);
}

TEST_F(ColorBoxTest, ConstituentsStandWhereTheDesignPutsThem) {
    MBColorBox& box = Load();
    // Holds the control by reference, so each row checks the live constituent. The message streams
    // its name.
    struct Place {
        const win::Control& control;
        int left, top, width, height;
    } places[] = {{box.picPopup, 0, 16, 153, 142},
                  {box.DropPal, 7, 111, 102, 21},
                  {box.MorePal, 111, 112, 21, 19}};
    for (const Place& p : places) {
        EXPECT_EQ(p.control.Left(), p.left) << p.control.Name();
        EXPECT_EQ(p.control.Top(), p.top) << p.control.Name();
        EXPECT_EQ(p.control.PixelWidth(), p.width) << p.control.Name();
        EXPECT_EQ(p.control.PixelHeight(), p.height) << p.control.Name();
    }
    EXPECT_EQ(box.picPopup.surface().width(), 153);  // no border: the whole panel is client area
    EXPECT_EQ(box.picPopup.surface().height(), 142);
    EXPECT_EQ(box.MorePal.Caption(), ">>");
    EXPECT_EQ(box.MorePal.ToolTipText(), "More Colors...");
    EXPECT_EQ(box.DropPal.ListCount(), 4);
    EXPECT_EQ(box.DropPal.List(3), "Save Custom");
    // The dotted path runs from the host form through the box to its panel and must resolve to the
    // very same object.
    EXPECT_EQ(&tabrix::win::FindControl("frmBoxHost.ColorBox.picPopup"), &box.picPopup);
}

TEST_F(ColorBoxTest, AnyResizeLeavesTheFixedSize) {
    MBColorBox& box = Load();
    // Both a Move to 3000 × 1000 and SetWidth(15) below snap back to 2085 × 2355, as seen from the
    // box and from the host.
    host.ColorBox.Move(0, 0, 3000, 1000);
    EXPECT_EQ(box.Width(), 2085);
    EXPECT_EQ(box.Height(), 2355);
    EXPECT_EQ(host.ColorBox.Width(), 2085);
    EXPECT_EQ(host.ColorBox.Height(), 2355);
    box.SetWidth(15);
    EXPECT_EQ(box.Width(), 2085);
}

TEST_F(ColorBoxTest, HTMLColorSetsBothColoursWithoutEvents) {
    // Stored before Load, so the box starts from "#123456". The checks at the end show that this
    // persisted text, not the new colour, is what is saved.
    host.stored.WriteProperty("HTMLColor", std::string("#123456"));
    MBColorBox& box = Load();
    box.HTMLColor("#FF0000");
    // "#FF0000" reads as 255, with red in the low byte.
    EXPECT_EQ(box.ActiveColor(), 255);
    EXPECT_EQ(box.SelectedColor(), 255);
    EXPECT_EQ(box.ActiveText(), "Custom");
    EXPECT_EQ(box.Text(), "Custom");
    EXPECT_EQ(box.HTMLColor(), "#FF0000");
    // No events are raised, yet two property changes are notified.
    EXPECT_EQ(TakeLog(), Names{});
    EXPECT_EQ(TakeNotified(), (Names{"HTMLColor", "SelectedColor"}));
    EXPECT_EQ(box.Model().ShadeCells[3].Name, "Custom");  // the shades of the new colour
    const win::PropertyBag saved = host.ColorBox.SaveProperties();
    EXPECT_EQ(saved.ReadText("HTMLColor", ""), "#123456");  // the persisted text stays
}

struct HtmlText {
    const char* given;
    const char* reads;
};
class HTMLColorText : public ColorBoxTest, public testing::WithParamInterface<HtmlText> {};

TEST_P(HTMLColorText, ReadsBackInUpperCase) {
    MBColorBox& box = Load();
    box.HTMLColor(GetParam().given);
    EXPECT_EQ(box.HTMLColor(), GetParam().reads);
    EXPECT_EQ(box.SelectedColor(), box.ActiveColor());
}

// Rows: a text shorter than six digits and an empty text both read as black. The "#" may be left
// out, and mixed digits and capitals come back unchanged.
INSTANTIATE_TEST_SUITE_P(Table, HTMLColorText,
                         testing::Values(HtmlText{"#12", "#000000"}, HtmlText{"", "#000000"},
                                         HtmlText{"336699", "#336699"},
                                         HtmlText{"#ff8000", "#008000"},
                                         HtmlText{"#0A00FF", "#0A00FF"}));

TEST_F(ColorBoxTest, SelectedColorSelectsTheNearestCellAndClicks) {
    MBColorBox& box = Load();
    // Light Red is one of the cells, so the stored colour is exactly the one given, and one Click
    // is raised.
    box.SelectedColor(Html(0xFF8080));
    EXPECT_EQ(box.Text(), "Light Red");
    EXPECT_EQ(box.SelectedColor(), Html(0xFF8080));
    EXPECT_EQ(TakeLog(), Names{"Click"});
    box.SelectedColor(Html(0xFE0101));  // no cell holds it: the nearest one is "Red"
    // The stored value is the cell's colour, not the one passed in.
    EXPECT_EQ(box.SelectedColor(), Html(0xFF0000));
    EXPECT_EQ(box.Text(), "Red");
    // Drains the log and the notifications so the next check sees only what the repeated
    // assignment does.
    TakeLog();
    TakeNotified();
    box.SelectedColor(Html(0xFF0000));  // the same colour: nothing at all
    EXPECT_EQ(TakeLog(), Names{});
    EXPECT_EQ(TakeNotified(), Names{});
}

TEST_F(ColorBoxTest, SetPalKnowsNormalCustomAndWindowsExactly) {
    MBColorBox& box = Load();
    // The 31 hues of the Normal palette's main cells, in cell order.
    const std::vector<std::int32_t> normal{0,   12,  20,  25,  30,  35,  37,  40,  110, 100, 90,
                                           80,  70,  60,  50,  45,  120, 125, 130, 140, 150, 160,
                                           170, 180, 230, 220, 210, 200, 195, 190, 185};
    // The name must match exactly. "normal" in lower case returns nothing and changes nothing.
    EXPECT_EQ(box.SetPal("normal"), std::nullopt);
    EXPECT_EQ(box.PalType(), "Normal");
    // "Windows" only reads out the Normal hue list; the palette type stays as it was.
    EXPECT_EQ(box.SetPal("Windows"), normal);
    EXPECT_EQ(box.PalType(), "Normal");
    // CustomPal gives the live list, so this edit shows in what SetPal("Custom") returns.
    box.CustomPal()->at(0) = 160;
    EXPECT_EQ(box.SetPal("Custom")->at(0), 160);
    EXPECT_EQ(box.PalType(), "Custom");
    EXPECT_EQ(box.DropPal.ListIndex(), 1);
    EXPECT_EQ(box.Model().MainCells[0].Name, "Custom");  // the combo's Click showed it
    // Reading the Windows list leaves the Custom palette shown. Only SetPal("Normal") switches
    // back and selects combo entry 0.
    EXPECT_EQ(box.SetPal("Windows"), normal);
    EXPECT_EQ(box.PalType(), "Custom");
    EXPECT_EQ(box.SetPal("Normal"), normal);
    EXPECT_EQ(box.DropPal.ListIndex(), 0);
    EXPECT_EQ(box.Model().MainCells[0].Name, "Red");
}

TEST_F(ColorBoxTest, FontNothingIsIgnored) {
    MBColorBox& box = Load();
    const win::Font before = box.Font();
    // No Font value is ignored outright: no notification, and the font compares equal to before.
    box.Font(std::nullopt);
    EXPECT_EQ(TakeNotified(), Names{});
    EXPECT_EQ(box.Font(), before);
    win::Font bigger;
    bigger.Size = 12;
    box.Font(bigger);
    EXPECT_EQ(TakeNotified(), Names{"Font"});
    EXPECT_EQ(box.Font().Size, 12);
    EXPECT_EQ(box.Width(), 2085);
}

TEST_F(ColorBoxTest, SettersNotifyTheirProperty) {
    MBColorBox& box = Load();
    box.BackColor(Html(0x7373AD));
    box.ForeColor(Html(0x102030));
    box.Enabled(false);
    box.PopupEnabled(false);
    box.Palette(3);
    box.PalType("Windows");  // only stored
    // Notifications come in call order, one per setter. The PalType setter stores its text but
    // notifies nothing.
    EXPECT_EQ(TakeNotified(),
              (Names{"BackColor", "ForeColor", "Enabled", "PopupEnabled", "Palette"}));
    EXPECT_EQ(box.PalType(), "Windows");
    EXPECT_EQ(box.Palette(), 3);
    EXPECT_EQ(box.BackColor(), Html(0x7373AD));
}

TEST_F(ColorBoxTest, PaletteRebuildsAndForgetsTheActiveCell) {
    MBColorBox& box = Load();
    // Main cell 2 is Orange. Clicking it makes it both the active and the shade base before the
    // palette number changes.
    ClickAt(MainAt(2).first, MainAt(2).second);
    EXPECT_EQ(box.ActiveText(), "Orange");
    box.Palette(5);
    EXPECT_EQ(box.Text(), "Orange");
    EXPECT_EQ(box.Model().ShadeBase.Name, "Orange");
    // After the rebuild no cell is marked active, though the active colour and its name survive.
    EXPECT_FALSE(box.Model().ActiveCell.InUse);
    EXPECT_EQ(box.ActiveText(), "Orange");  // colour and name stay
}

TEST_F(ColorBoxTest, AddHTMLToCustomRewritesOneSlot) {
    MBColorBox& box = Load();
    // Slot 4 changes in the stored custom cells only. The Normal main cells stay on screen until
    // SetPal("Custom").
    box.AddHTMLToCustom("#336699", 4);
    EXPECT_EQ(box.Model().CustomCells[4].Color, Html(0x336699));
    EXPECT_EQ(box.Model().CustomCells[4].HLS, (MobrinLibColor::HLSColor{140, 120, 96}));
    EXPECT_EQ(box.Model().CustomCells[4].Name, "Custom");
    EXPECT_EQ(box.Model().MainCells[4].Name, "Gold");  // the Normal palette is shown
    box.SetPal("Custom");
    // A text without "#" is accepted, and with the Custom palette shown the main cell updates at
    // once, leaving slot 4 as it was.
    box.AddHTMLToCustom("00FF00", 5);
    EXPECT_EQ(box.Model().MainCells[5].Color, Html(0x00FF00));
    EXPECT_EQ(box.Model().MainCells[4].Color, Html(0x336699));
    EXPECT_EQ(TakeLog(), Names{});
    const auto before = box.Model().CustomCells;
    // Slots run from 0 to 31. Both neighbours outside that range throw and leave every cell
    // untouched.
    for (std::int32_t bad : {-1, 32}) {
        EXPECT_THROW(box.AddHTMLToCustom("#FFFFFF", bad), tabrix::rt::Error);
    }
    EXPECT_EQ(box.Model().CustomCells, before);
}

TEST_F(ColorBoxTest, AChangeHandlerThatAssignsItsArgumentChangesTheActiveColour) {
    MBColorBox& box = Load();
    // The handler gets the colour by reference. Whatever it assigns becomes the active colour,
    // which HTMLColor then reports.
    host.onChange = [](std::int32_t& c) { c = Html(0x123456); };
    Down(MainAt(3).first, MainAt(3).second);
    EXPECT_EQ(box.ActiveColor(), Html(0x123456));
    EXPECT_EQ(box.HTMLColor(), "#123456");
}

struct SurfaceInput {
    const char* what;
    bool popupEnabled;
    // A value of 1 means Shift is held.
    std::int16_t key;  // 0: a click
    std::int16_t shift;
    int popups;
};
class OwnSurface : public ColorBoxTest, public testing::WithParamInterface<SurfaceInput> {};

TEST_P(OwnSurface, ClickOrSpaceRaisesPopupOnlyWhenPopupIsDisabled) {
    MBColorBox& box = Load();
    box.PopupEnabled(GetParam().popupEnabled);
    if (GetParam().key == 0) {
        box.RaiseClick();
    } else {
        std::int16_t code = GetParam().key;
        box.RaiseKeyDown(code, GetParam().shift);
    }
    // Names(n, "Popup") expects exactly n Popup events: zero or one.
    EXPECT_EQ(TakeLog(), Names(GetParam().popups, "Popup"));
}

// A Popup is raised only with PopupEnabled false, and only by a click or an unshifted space (32).
// Enter (13) and Shift+Space raise nothing.
INSTANTIATE_TEST_SUITE_P(Table, OwnSurface,
                         testing::Values(SurfaceInput{"click", true, 0, 0, 0},
                                         SurfaceInput{"click", false, 0, 0, 1},
                                         SurfaceInput{"space", true, 32, 0, 0},
                                         SurfaceInput{"space", false, 32, 0, 1},
                                         SurfaceInput{"shift space", false, 32, 1, 0},
                                         SurfaceInput{"enter", false, 13, 0, 0}));

TEST_F(ColorBoxTest, DoubleClickOnTheOwnSurfaceRaisesDblClick) {
    MBColorBox& box = Load();
    box.RaiseDblClick();
    EXPECT_EQ(TakeLog(), Names{"DblClick"});
}

// Persistence.

TEST_F(ColorBoxTest, OnlyHTMLColorStoredLoadsDefaultsAndWritesItBack) {
    host.stored.WriteProperty("htmlcolor", std::string(""));  // names ignore case
    // An empty stored text still counts as present, so every other property takes its default.
    MBColorBox& box = Load();
    EXPECT_EQ(box.PalType(), "Normal");
    EXPECT_EQ(box.Palette(), 11);
    EXPECT_TRUE(box.PopupEnabled());
    EXPECT_TRUE(box.Enabled());
    EXPECT_EQ(box.BackColor(), win::kSysWindow);
    EXPECT_EQ(box.ForeColor(), win::kSysButtonText);
    EXPECT_EQ(box.SelectedColor(), 0);
    EXPECT_EQ(box.Text(), "Black");
    EXPECT_EQ(box.ActiveColor(), 0);
    EXPECT_EQ(box.HTMLColor(), "#000000");
    EXPECT_EQ(box.ActiveText(), "");
    const win::PropertyBag saved = host.ColorBox.SaveProperties();
    EXPECT_TRUE(saved.Contains("HTMLColor"));
    // Reads "" rather than the fallback "x", which shows the entry was written back.
    EXPECT_EQ(saved.ReadText("HTMLColor", "x"), "");
    for (const char* name : {"SelectedColor", "BackColor", "ForeColor", "Enabled", "Palette",
                             "PopupEnabled", "PalType"}) {
        // Properties still at their defaults are left out of the saved bag.
        EXPECT_FALSE(saved.Contains(name)) << name;
    }
}

TEST_F(ColorBoxTest, PropertiesWrittenInTheirOrderAndReadBack) {
    MBColorBox& box = Load();
    box.BackColor(Html(0x7373AD));
    box.ForeColor(Html(0x010203));
    box.Enabled(false);
    box.Palette(7);
    box.PopupEnabled(false);
    box.PalType("Custom");
    // Main cell 19 holds #0080FF, which becomes the selected colour saved below.
    ClickAt(MainAt(19).first, MainAt(19).second);  // Azure selected
    const win::PropertyBag saved = host.ColorBox.SaveProperties();
    Names order;
    for (const auto& [name, value] : saved.Entries()) {
        order.push_back(name);
    }
    // The bag keeps write order: Font first, HTMLColor after PopupEnabled, PalType last.
    EXPECT_EQ(order, (Names{"Font", "SelectedColor", "BackColor", "ForeColor", "Enabled", "Palette",
                            "PopupEnabled", "HTMLColor", "PalType"}));

    host.Unload();
    // The box is unloaded and loaded again from what it saved, so each setting above must survive
    // the round trip.
    host.stored = saved;
    MBColorBox& again = Load();
    EXPECT_EQ(again.BackColor(), Html(0x7373AD));
    EXPECT_EQ(again.ForeColor(), Html(0x010203));
    EXPECT_FALSE(again.Enabled());
    EXPECT_EQ(again.Palette(), 7);
    EXPECT_FALSE(again.PopupEnabled());
    EXPECT_EQ(again.PalType(), "Custom");
    EXPECT_EQ(again.SelectedColor(), Html(0x0080FF));
    EXPECT_EQ(again.Model().ShadeBase.Name, "Custom");  // the custom cell of that hue
    EXPECT_EQ(again.ActiveColor(), 0);                  // the active colour is not restored
    // After the reload, the HTMLColor text written is the selected colour's.
    EXPECT_EQ(host.ColorBox.SaveProperties().ReadText("HTMLColor", ""), "#0080FF");
}

TEST_F(ColorBoxTest, AStoredValueOfTheWrongKindReadsAsItsDefault) {
    // A text where a number or a boolean belongs reads as the default (11 and true). A number
    // stored for SelectedColor loads normally.
    host.stored.WriteProperty("Palette", std::string("eleven"));
    host.stored.WriteProperty("PopupEnabled", std::string("yes"));
    host.stored.WriteProperty("SelectedColor", Html(0x00FF00));
    MBColorBox& box = Load();
    EXPECT_EQ(box.Palette(), 11);
    EXPECT_TRUE(box.PopupEnabled());
    EXPECT_EQ(box.Text(), "Green");
}

TEST_F(ColorBoxTest, AnUnknownStoredPaletteNameIsKeptAndShowsTheNormalCells) {
    host.stored.WriteProperty("PalType", std::string("Windows"));
    MBColorBox& box = Load();
    EXPECT_EQ(box.PalType(), "Windows");
    EXPECT_EQ(box.Model().MainCells[0].Name, "Red");
    // A refresh does not replace the unknown name. It is saved back unchanged.
    box.Refresh();
    EXPECT_EQ(host.ColorBox.SaveProperties().ReadText("PalType", ""), "Windows");
}

}  // namespace
