/*
 * Drives the colour dialog around its colour box: typing a colour and pressing Enter sets the box,
 * and the box's Change puts its HTML text back in the text box. OK, or a double-click in the box,
 * writes the box's active colour and HTML text to AModule::TargetSwatch and unloads; Cancel only
 * unloads. The page-colours button collects colour texts from the page's start tags with
 * ColourTextsOf, removes duplicates in the sorted hidden list, and loads them into the box's
 * custom palette.
 */
#include "colour/dialog/ColorSel.h"

#include "addin/shared/AModule.h"
#include "platform/page/document.h"
#include "platform/page/element.h"
#include "platform/page/serializer.h"
#include "platform/rt/cp1252.h"
#include "platform/rt/error.h"
#include "platform/rt/text.h"

namespace win = tabrix::win;
using tabrix::rt::Require;
using tabrix::rt::Step;

namespace {
// The dialog's blue-grey, also the colour box's design-time background.
constexpr win::Colour kDialogBlue = 0x00AD7373;
// At most this many page colours go into the custom palette, in slots 0 to 23.
constexpr std::size_t kPageColourSlots = 24;
}  // namespace

ColorSel::ColorSel() : Form("ColorSel") {
    Command2.Click = [this] { Command2_Click(); };
    Command7.Click = [this] { Command7_Click(); };
    btDocColors.Click = [this] { btDocColors_Click(); };
    HTMLColor.KeyPress = [this](std::int16_t& key) { HTMLColor_KeyPress(key); };
    // The box's own events are wired when the box is created, not here in the constructor.
    ColorBox.OnCreated = [this](MBColorBox& box) {
        box.DblClick = [this] { ColorBox_DblClick(); };
        box.Change = [this](std::int32_t&) { ColorBox_Change(); };
    };
}

void ColorSel::Design() {
    SetCaption("Color Selector");
    SetBorderStyle(win::FormBorder::kFixedToolWindow);
    SetControlBox(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(win::StartPosition::kCenterOwner);
    SetClientSize(3795, 2385);
    SetBackColor(kDialogBlue);

    HTMLColor.Move(2220, 360, 1455, 315);
    HTMLColor.SetToolTipText("HTML Color Value");
    HTMLColor.SetTabIndex(0);
    btDocColors.Move(2220, 780, 1455, 495);
    btDocColors.SetStyle(1);
    btDocColors.SetToolTipText("Get Colors From Document");
    btDocColors.SetTabIndex(1);
    Label20.Move(2220, 120, 1455, 225);
    Label20.SetCaption("HTML Value :");
    Label20.SetForeColor(0x00FFFFFF);
    Label20.SetBackStyle(0);
    ColorList.Move(2220, 1320, 1455, 255);
    ColorList.SetSorted(true);
    ColorList.SetVisible(false);
    Command7.Move(2220, 1500, 1455, 375);
    Command7.SetStyle(1);
    Command7.SetCaption("Cancel...");
    Command7.SetTabIndex(4);
    Command2.Move(2220, 1920, 1455, 375);
    Command2.SetStyle(1);
    Command2.SetCaption("Okay");
    Command2.SetTabIndex(5);
    ColorBox.Move(0, 0, MBColorBox::kWidthTwips, MBColorBox::kHeightTwips);
    ColorBox.SetTabIndex(6);
    auto& stored = ColorBox.StoredProperties();
    stored.WriteProperty("Font", win::Font{"Sans Serif", 8.25});
    stored.WriteProperty("BackColor", static_cast<std::int32_t>(kDialogBlue));
    stored.WriteProperty("HTMLColor", std::string());
}

void ColorSel::Command2_Click() {
    // Two separate steps, so a failing colour still lets the tooltip be set; with no TargetSwatch
    // both fail and the dialog simply unloads.
    Step([this] { Require(AModule::TargetSwatch)->SetBackColor(ColorBox->ActiveColor()); });
    Step([this] { Require(AModule::TargetSwatch)->SetToolTipText(ColorBox->HTMLColor()); });
    Unload();
}

void ColorSel::ColorBox_DblClick() {
    Command2_Click();
}

void ColorSel::Command7_Click() {
    Unload();
}

void ColorSel::ColorBox_Change() {
    HTMLColor.SetText(ColorBox->HTMLColor());
}

void ColorSel::HTMLColor_KeyPress(std::int16_t& KeyAscii) {
    if (KeyAscii != win::KeyCodes::Return) {
        return;
    }
    std::string typed = HTMLColor.Text();
    if (typed.empty()) {
        return;
    }
    // Only the last six characters are kept: "#FF8800" becomes "FF8800", while "ab" stays as
    // typed.
    if (typed.size() > 6) {
        typed = typed.substr(typed.size() - 6);
    }
    if (!AModule::IsAlphaNumeric(typed)) {
        return;
    }
    ColorBox->HTMLColor(tabrix::rt::ToUpper(typed));
    // The text box is refilled from the box, so it shows the box's own form of the colour rather
    // than what was typed.
    HTMLColor.SetText(ColorBox->HTMLColor());
}

std::vector<std::string> ColorSel::ColourTextsOf(const tabrix::page::Document& document) {
    std::vector<std::string> texts;
    std::string tag;
    for (const tabrix::page::Element* element : document.all()) {
        // Only the start tag is read: serialising each element whole would make collecting
        // quadratic in the depth of the page.
        tag.clear();
        tabrix::page::SerializeStartTag(*element, tag);
        const auto close = tag.find('>');
        if (close == std::string::npos) {
            continue;
        }
        // Searching back from the '>' finds the last '#' of the start tag, so an element gives at
        // most one text.
        const auto hash = tag.rfind('#', close);
        if (hash != std::string::npos) {
            // Seven characters, not bytes: a letter outside ASCII is never cut in two. The
            // serialised tag is UTF-8, so a character is a lead byte and its continuation bytes.
            std::size_t end = hash;
            // Worked through, <td bgcolor="#ff0000"> gives #ff0000; near the end of a tag the loop
            // can take the '>' itself, so <a href="#x"> gives #x"> with the closing quote and
            // bracket included.
            for (int characters = 0; characters < 7 && end <= close; ++characters) {
                do {
                    ++end;
                } while (end <= close && (static_cast<unsigned char>(tag[end]) & 0xC0) == 0x80);
            }
            texts.push_back(tag.substr(hash, end - hash));
        }
    }
    return texts;
}

void ColorSel::btDocColors_Click() {
    Step([this] { ColorList.Clear(); });
    Step([this] {
        for (const std::string& text :
             ColourTextsOf(*Require(Require(AModule::HostApp)->PageDocument()))) {
            ColorList.AddItem(text);
        }
    });
    if (ColorList.ListCount() == 0) {
        return;
    }
    // ColorList is sorted, so equal texts sit next to each other and one pass comparing neighbours
    // removes them; i stays put after a removal, so a run of three equal texts becomes one.
    Step([this] {
        int i = 0;
        while (i < ColorList.ListCount() - 1) {
            if (ColorList.List(i) == ColorList.List(i + 1)) {
                ColorList.RemoveItem(i + 1);
            } else {
                ++i;
            }
        }
    });
    for (int i = 0; i < ColorList.ListCount() && i < static_cast<int>(kPageColourSlots); ++i) {
        // Each slot is filled in its own Step, so one text the box refuses does not stop the rest.
        Step([this, i] { ColorBox->AddHTMLToCustom(tabrix::rt::ToUpper(ColorList.List(i)), i); });
    }
    Step([this] { ColorBox->SetPal("Custom"); });
}
