/*
 * Tests the colour selector dialog as a table dialog's colour button uses it. The fixture loads a
 * holder form with one picture-box swatch, queues scripted author actions, and calls
 * AModule::PickColour, which opens ColorSel modally and runs the queued steps while it is open.
 * Each test then checks what the swatch's tooltip text ("#RRGGBB") and back colour (0x00BBGGRR)
 * become after OK (Command2) or Cancel (Command7). Other tests cover how Enter applies typed hex
 * text, what ColorSel::ColourTextsOf takes from a parsed page, and how btDocColors fills the
 * colour box's custom palette. TearDown clears AModule::TargetSwatch before the holder form is
 * destroyed with the fixture.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "addin/shared/AModule.h"
#include "addin/shared/forms.h"
#include "colour/dialog/ColorSel.h"
#include "colour/dialog/colour_pick.h"
#include "platform/page/document.h"
#include "platform/win/driver.h"
#include "platform/win/picture_box.h"
#include "support/shell_fixture.h"

namespace {

namespace win = tabrix::win;

// A table dialog's form holding one colour swatch.
class SwatchForm : public win::Form {
  public:
    SwatchForm() : Form("frmSwatchHolder") {}
    win::PictureBox Swatch{*this, "Swatch"};
};

class ColourSelector : public ShellFixture {
  protected:
    // Base setup runs first, then the add-in connects and the holder form loads, so each test
    // starts with a fresh swatch.
    void SetUp() override {
        ShellFixture::SetUp();
        ConnectAddin();
        holder_.Load();
    }
    void TearDown() override {
        AModule::TargetSwatch = nullptr;
        ShellFixture::TearDown();
    }
    // A colour button of a table dialog; `steps` are the author's actions while the dialog is
    // open.
    void Pick(const std::string& swatchText, std::vector<QueueStep> steps) {
        // The swatch's tooltip text is its colour text, and the dialog starts from it: an empty
        // text shows an empty text box.
        holder_.Swatch.SetToolTipText(swatchText);
        // The steps are queued before the call because the dialog is modal. They run inside
        // PickColour, so the last one has to close the dialog.
        for (auto& step : steps) {
            queue_->Push(std::move(step));
        }
        AModule::PickColour(holder_.Swatch);
    }
    // Reads the dialog's HTMLColor text box, so it only makes sense inside a queued step while the
    // form is open.
    std::string Typed() const { return Forms::Get<ColorSel>().HTMLColor.Text(); }

    SwatchForm holder_;
};

TEST_F(ColourSelector, AnEmptySwatchOpensOnBlackAndOkWritesBlackBack) {
    // Starts as "?" so the check proves the step ran and read an empty text, not that the string
    // was never written.
    std::string shown = "?";
    Pick("", {[&] { shown = Typed(); }, [] { win::ClickControl("Command2"); }});
    EXPECT_EQ(shown, "");
    // OK still writes black back, though the box showed nothing.
    EXPECT_EQ(holder_.Swatch.ToolTipText(), "#000000");
    EXPECT_EQ(holder_.Swatch.BackColor(), 0);
    // OK unloads the dialog form.
    EXPECT_EQ(win::FindLoadedForm("ColorSel"), nullptr);
}

struct TypedCase {
    const char* typed;
    // Equals typed when Enter rejected or ignored the text.
    const char* shown;  // the text box after Enter
};
class TypedColour : public ColourSelector, public testing::WithParamInterface<TypedCase> {};

TEST_P(TypedColour, EnterAppliesAValidTextAndOkWritesItBack) {
    std::string shown;
    Pick("#0000FF", {[&] { win::SetControl("HTMLColor", GetParam().typed); },
                     [&] { win::PressKey("HTMLColor", "Enter"); }, [&] { shown = Typed(); },
                     [] { win::ClickControl("Command2"); }});
    EXPECT_EQ(shown, GetParam().shown);
    // When Enter left the text as typed, OK writes the swatch's own "#0000FF" back. For example,
    // "12#456" stays and the swatch keeps "#0000FF", while "FF00" becomes "#000000" and is
    // written.
    const bool applied = std::string(GetParam().shown) != GetParam().typed;
    EXPECT_EQ(holder_.Swatch.ToolTipText(), applied ? GetParam().shown : "#0000FF");
}

INSTANTIATE_TEST_SUITE_P(Table, TypedColour,
                         testing::Values(TypedCase{"#ff8000", "#FF8000"},
                                         TypedCase{"12#456", "12#456"},   // "#" fails the check
                                         TypedCase{"FF00", "#000000"},    // too short: black
                                         TypedCase{"GG8000", "#008000"},  // G reads as 0
                                         TypedCase{"", ""}));

TEST_F(ColourSelector, OkWritesTheSwatchsOwnColourBackAsTheColourBoxReadsIt) {
    // "#FF8000" becomes back colour 0x000080FF: the red byte FF moves to the low byte.
    Pick("#FF8000", {[] { win::ClickControl("Command2"); }});
    EXPECT_EQ(holder_.Swatch.ToolTipText(), "#FF8000");
    EXPECT_EQ(holder_.Swatch.BackColor(), 0x000080FF);
    // Only digits and upper-case letters are hexadecimal digits to the colour box.
    Pick("#ff8000", {[] { win::ClickControl("Command2"); }});
    // Both red places "ff" read as zero, leaving only the green 80.
    EXPECT_EQ(holder_.Swatch.ToolTipText(), "#008000");
    EXPECT_EQ(holder_.Swatch.BackColor(), 0x00008000);
}

TEST_F(ColourSelector, CancelLeavesTheSwatchAsItWas) {
    // The back colour is set apart from the tooltip text. This shows Cancel restores neither from
    // the other, even after Enter applied red.
    holder_.Swatch.SetBackColor(0x123456);
    Pick("#0000FF",
         {[] { win::SetControl("HTMLColor", "#FF0000"); },
          [] { win::PressKey("HTMLColor", "Enter"); }, [] { win::ClickControl("Command7"); }});
    EXPECT_EQ(holder_.Swatch.ToolTipText(), "#0000FF");
    EXPECT_EQ(holder_.Swatch.BackColor(), 0x123456);
}

// Shows ColorSel directly instead of through PickColour. The step clears TargetSwatch before OK,
// so OK runs with no swatch to write to and must still unload the form.
TEST_F(ColourSelector, OkWithoutATargetSwatchStillCloses) {
    holder_.Swatch.SetToolTipText("#FFFFFF");
    queue_->Push([] {
        AModule::TargetSwatch = nullptr;
        win::ClickControl("Command2");
    });
    AModule::TargetSwatch = &holder_.Swatch;
    Forms::Get<ColorSel>().Show(win::ShowMode::kModal);
    EXPECT_EQ(win::FindLoadedForm("ColorSel"), nullptr);
}

struct TagCase {
    const char* page;
    std::vector<std::string> texts;
};
class PageColourTexts : public testing::TestWithParam<TagCase> {};

// The cases show one text per start tag that holds a "#", taken from that tag's last "#" for up to
// seven characters. A shorter value brings the tag's closing quote and ">" along, and a "#" in
// element text gives nothing. For example, `bgcolor=#FFFFFF bordercolor=#000000` yields only
// "#000000".
TEST_P(PageColourTexts, OneTextPerStartTagFromItsLastHash) {
    const auto doc = tabrix::page::Document::Parse(GetParam().page);
    EXPECT_EQ(ColorSel::ColourTextsOf(*doc), GetParam().texts);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageColourTexts,
    testing::Values(
        TagCase{"<table><tr><td bgcolor=#FFFFFF bordercolor=#000000>x</td></tr></table>",
                {"#000000"}},
        TagCase{"<p><a href=#top>up</a></p>", {"#top\">"}},
        TagCase{"<p style='color:#ab'>x</p>", {"#ab\">"}},
        TagCase{"<p>#FF0000 in text only</p>", {}},
        // Seven characters, not seven bytes: "\xC3\xA9" is one character.
        TagCase{"<p><a href=#ab\xC3\xA9\xC3\xA9>x</a></p>", {"#ab\xC3\xA9\xC3\xA9\">"}},
        TagCase{"<p><a href=#\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9>x</a></p>",
                {"#\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"}},
        TagCase{"<font color=#ff0000><b>x</b></font><i>#1</i>", {"#ff0000"}}));

class DocumentColours : public ColourSelector {
  protected:
    // Collects the page's colours and gives the custom palette's names and colours after it.
    void Collect(const std::string& body) {
        // The page is opened before the dialog so btDocColors has a page to read.
        app_->OpenPage(WritePage("colours.htm", "<html><body>" + body + "</body></html>"));
        // The swatch starts white. Palette type and custom colours are copied while the dialog is
        // still open, then Cancel closes it.
        Pick("#FFFFFF", {[this] {
                             win::ClickControl("btDocColors");
                             const auto& box = *Forms::Get<ColorSel>().ColorBox;
                             palType_ = box.Model().PalType;
                             for (const auto& cell : box.Model().CustomCells) {
                                 // Colours are stored in 0x00BBGGRR order.
                                 custom_.push_back(cell.Color);
                             }
                         },
                         [] { win::ClickControl("Command7"); }});
    }
    std::string palType_;
    std::vector<std::int32_t> custom_;
};

// The two #FFFFFF cells give one slot. The lower-case "#ff0000" still becomes red 0x000000FF here,
// unlike in the colour box's own parse.
TEST_F(DocumentColours, DistinctPageColoursFillTheCustomSlotsInSortedOrder) {
    Collect(
        "<table><tr><td bgcolor=#FFFFFF>a</td><td bgcolor=#FFFFFF>b</td></tr></table>"
        "<font color=#ff0000>c</font>");
    EXPECT_EQ(palType_, "Custom");
    ASSERT_GE(custom_.size(), 2u);
    EXPECT_EQ(custom_[0], 0x000000FF);  // #ff0000 sorts before #FFFFFF ignoring case
    EXPECT_EQ(custom_[1], 0x00FFFFFF);
}

TEST_F(DocumentColours, APageWithoutColoursLeavesThePaletteAlone) {
    Collect("<p>plain</p>");
    EXPECT_NE(palType_, "Custom");
}

// Thirty colours #00001E down to #000001 are written, so only sorting can put #000001..#000018
// into the first 24 slots.
TEST_F(DocumentColours, OnlyTheFirstTwentyFourColoursAreUsed) {
    std::string body;
    std::vector<std::int32_t> expected;
    for (int i = 30; i >= 1; --i) {  // written in reverse, so sorting matters
        char text[8];
        // "%02X" gives two upper-case digits, for example i = 30 gives "#00001E".
        std::snprintf(text, sizeof text, "#0000%02X", i);
        body += std::string("<font color=") + text + ">x</font>";
    }
    for (int i = 1; i <= 24; ++i) {
        expected.push_back(i << 16);  // blue in the high byte of 0x00BBGGRR
    }
    Collect(body);
    // At least 32, since the custom palette keeps all its cells.
    ASSERT_GE(custom_.size(), 32u);
    EXPECT_EQ(std::vector<std::int32_t>(custom_.begin(), custom_.begin() + 24), expected);
    // Slot 24 does not hold the 25th sorted colour, #000019, so the cut falls after 24.
    EXPECT_NE(custom_[24], 25 << 16);
}

}  // namespace
