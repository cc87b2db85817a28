// The colour box's palette panel: pointer rules, hover ticks, More Colors, the palette combo,
// palette files through their dialogs, and what the panel looks like.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "colour/dialog/MBColorBox.h"
#include "colour/model/MobrinLibColor.h"
#include "colour/model/palette_file.h"
#include "platform/win/answers.h"
#include "platform/win/dialog_observer.h"
#include "platform/win/driver.h"
#include "platform/win/system_colours.h"
#include "support/colour_box_test_support.h"

namespace {

using colour_box_test::ColorBoxTest;
using colour_box_test::Html;
using Names = std::vector<std::string>;
namespace win = tabrix::win;
namespace fs = std::filesystem;

// Each helper queues one answer, used by the next dialog the box shows: a colour, a file path, or
// a cancel.
void AnswerColour(std::int32_t colour) {
    win::QueueAnswer(win::Answer{win::AnswerKind::kColor, "", colour});
}
void AnswerFile(const fs::path& path) {
    win::QueueAnswer(win::Answer{win::AnswerKind::kFile, path.string(), 0});
}
void AnswerCancel() {
    win::QueueAnswer(win::Answer{win::AnswerKind::kCancel, "", 0});
}

// Pointer rules.

TEST_F(ColorBoxTest, PressAndReleaseOnACellRaisesChangeClickClick) {
    MBColorBox& box = Load();
    // One click gives three events: Change as Orange becomes active, then two Clicks. A second
    // click on the same cell gives only one, so one Click comes from the selection changing.
    const auto [x, y] = MainAt(2);
    ClickAt(x, y);
    EXPECT_EQ(TakeLog(), (Names{"Change", "Click", "Click"}));
    EXPECT_EQ(box.ActiveText(), "Orange");
    EXPECT_EQ(box.Text(), "Orange");
    EXPECT_EQ(box.HTMLColor(), "#FF8000");
    EXPECT_EQ(box.Model().ShadeBase.Name, "Orange");  // a main cell of another hue re-bases
    ClickAt(x, y);                                    // the same cell again: only the panel's click
    EXPECT_EQ(TakeLog(), Names{"Click"});
}

TEST_F(ColorBoxTest, DraggingOffThePanelKeepsTheSelectionAndTheLastActiveCell) {
    MBColorBox& box = Load();
    ClickAt(MainAt(0).first, MainAt(0).second);
    TakeLog();
    Move(MainAt(1).first, MainAt(1).second);
    Down(MainAt(1).first, MainAt(1).second);
    // The third argument is the held button. Each cell entered while pressed becomes active and
    // raises Change: cells 1, 9 and 10 give three.
    Move(MainAt(9).first, MainAt(9).second, 1);    // dragged over Jade
    Move(MainAt(10).first, MainAt(10).second, 1);  // and Beryl
    Move(200, 40, 1);
    // Released off the panel, so the selection stays on Red from the first click while Beryl stays
    // active.
    Up(200, 40);
    EXPECT_EQ(TakeLog(), (Names{"Change", "Change", "Change"}));
    EXPECT_EQ(box.ActiveText(), "Beryl");
    EXPECT_EQ(box.Text(), "Red");
    EXPECT_EQ(box.HTMLColor(), "#00FF40");
    box.picPopup.Click();  // off the cells: no Click
    EXPECT_EQ(TakeLog(), Names{});
    // Pixel (60, 10) of the box's own surface lies in the active-colour bar.
    EXPECT_EQ(box.window().surface().Pixel(60, 10), Html(0x00FF40));  // the bar
}

TEST_F(ColorBoxTest, TheRightButtonSelectsLikeTheLeftButDoesNotDrag) {
    MBColorBox& box = Load();
    // Button 2 selects on a click. Moving with it held below does not change the active cell.
    ClickAt(MainAt(21).first, MainAt(21).second, 2);
    EXPECT_EQ(box.ActiveText(), "Blue");
    EXPECT_EQ(box.Text(), "Blue");
    Down(MainAt(21).first, MainAt(21).second, 2);
    Move(MainAt(22).first, MainAt(22).second, 2);
    EXPECT_EQ(box.ActiveText(), "Blue");
}

TEST_F(ColorBoxTest, PressesBetweenCellsOrOutsideDoNothing) {
    MBColorBox& box = Load();
    // Points between cells, on the gap column, and outside the panel: none raises an event or sets
    // a colour.
    for (auto [x, y] : {std::pair{19, 13}, std::pair{57, 40}, std::pair{-3, 5}}) {
        Move(x, y);
        Down(x, y);
        Up(x, y);
        box.picPopup.Click();
        box.picPopup.DblClick();
    }
    EXPECT_EQ(TakeLog(), Names{});
    EXPECT_EQ(box.ActiveColor(), 0);
}

TEST_F(ColorBoxTest, DoubleClickOnACellRaisesDblClick) {
    MBColorBox& box = Load();
    ClickAt(MainAt(4).first, MainAt(4).second);
    TakeLog();
    // Only after a cell has been pressed does the panel's DblClick reach the host.
    box.picPopup.DblClick();
    EXPECT_EQ(TakeLog(), Names{"DblClick"});
}

TEST_F(ColorBoxTest, PressingACustomCellMarksItsSlotButNotTheWhiteOrAShade) {
    MBColorBox& box = Load();
    Down(MainAt(5).first, MainAt(5).second);
    // The Normal palette is shown, so no custom slot is marked.
    EXPECT_EQ(box.EditCustomSlot(), -1);  // not in the Custom palette
    box.SetPal("Custom");
    Down(MainAt(5).first, MainAt(5).second);
    EXPECT_EQ(box.EditCustomSlot(), 5);
    // The white cell (31), a shade cell and a gap all leave slot 5 marked, as does switching back
    // to Normal.
    Down(MainAt(31).first, MainAt(31).second);
    Down(ShadeAt(3).first, ShadeAt(3).second);
    Down(19, 13);
    EXPECT_EQ(box.EditCustomSlot(), 5);
    box.SetPal("Normal");
    EXPECT_EQ(box.EditCustomSlot(), 5);
}

// Hover ticks.

TEST_F(ColorBoxTest, RestingOnAMainCellForATickShowsItsShades) {
    MBColorBox& box = Load();
    Move(MainAt(8).first, MainAt(8).second);
    // One tick sees the move and only notes it. The shade base changes on the next tick with no
    // move in between.
    box.tmrHover_OnTimer();  // the mouse moved since the last tick
    EXPECT_NE(box.Model().ShadeBase.Name, "Turquoise");
    box.tmrHover_OnTimer();  // it rested a whole tick
    EXPECT_EQ(box.Model().ShadeBase.Name, "Turquoise");
    EXPECT_EQ(box.Model().ShadeCells[0].Name, "Faint Turquoise");
    // Shade cell 0 is drawn at (62, 10) on the panel's surface.
    EXPECT_EQ(box.picPopup.surface().Pixel(62, 10), box.Model().ShadeCells[0].Color);
    // Shade cells never re-base the shades and raise no events.
    Move(ShadeAt(5).first, ShadeAt(5).second);  // a shade cell changes nothing
    box.tmrHover_OnTimer();
    box.tmrHover_OnTimer();
    EXPECT_EQ(box.Model().ShadeBase.Name, "Turquoise");
    EXPECT_EQ(TakeLog(), Names{});
}

TEST_F(ColorBoxTest, TheHoverLoopRunsWhileTheBoxHasTheFocus) {
    MBColorBox& box = Load();
    host.Show();
    const auto picPopup = "ColorBox.picPopup";
    // Each Then queues a step for the driver to play while the press below is still inside the
    // box's loop.
    Then([&] { win::MouseControl(picPopup, win::MouseAction::kUp, 57, 40); });
    Then([&] { win::MouseControl(picPopup, win::MouseAction::kMove, 25, 25); });
    // The hover timer's interval is 400 ms, so 800 ms covers two ticks.
    Then([] { win::Wait(800); });  // two ticks: the first sees the move, the second the rest
    Then([&] {
        EXPECT_TRUE(box.tmrHover->Enabled());
        EXPECT_EQ(box.Model().ShadeBase.Name, "Jade");
    });
    Then([] { win::ClickControl("Other"); });  // the focus leaves: the loop ends
    // A press between the cells brings the focus to the box, whose hover loop runs inside.
    win::MouseControl(picPopup, win::MouseAction::kDown, 57, 40);
    EXPECT_FALSE(box.tmrHover->Enabled());
    EXPECT_EQ(box.Model().ShadeBase.Name, "Jade");
    // An empty queue shows every queued step ran before the press returned.
    EXPECT_EQ(input_->size(), 0u);
    EXPECT_EQ(TakeLog(), Names{});
}

// More Colors.

TEST_F(ColorBoxTest, MoreColorsInTheCustomPaletteRewritesTheSlotLastPressed) {
    MBColorBox& box = Load();
    box.SetPal("Custom");
    // Pressing custom cell 5 marks it as the slot More Colors will rewrite.
    Down(MainAt(5).first, MainAt(5).second);
    TakeLog();
    AnswerColour(Html(0x336699));
    box.MorePal.Click();
    EXPECT_EQ(TakeLog(), Names{"Change"});
    EXPECT_EQ(box.Model().CustomCells[5].Color, Html(0x336699));
    EXPECT_EQ(box.Model().CustomCells[5].HLS, (MobrinLibColor::HLSColor{140, 120, 96}));
    // The custom hue list takes the new colour's hue, 140, at the same slot.
    EXPECT_EQ(box.CustomPal()->at(5), 140);
    EXPECT_EQ(box.Model().MainCells[5].Color, Html(0x336699));
    EXPECT_EQ(box.ActiveColor(), Html(0x336699));
    EXPECT_EQ(box.SelectedColor(), Html(0x336699));
    EXPECT_EQ(box.DropPal.Text(), "Custom");
    EXPECT_EQ(box.PalType(), "Custom");
}

TEST_F(ColorBoxTest, MoreColorsInTheNormalPaletteLeavesTheCustomPalette) {
    MBColorBox& box = Load();
    ClickAt(MainAt(2).first, MainAt(2).second);  // Orange, a hue cell
    TakeLog();
    TakeNotified();
    const auto custom = box.Model().CustomCells;
    AnswerColour(Html(0x336699));
    box.MorePal.Click();
    EXPECT_EQ(TakeLog(), Names{"Change"});
    // Outside the Custom palette the answer changes no slot. It sets the selected and active
    // colours.
    EXPECT_EQ(box.Model().CustomCells, custom);
    EXPECT_EQ(box.SelectedColor(), Html(0x336699));
    EXPECT_EQ(box.ActiveColor(), Html(0x336699));
    EXPECT_EQ(box.Text(), "Orange");                      // the names stay
    EXPECT_EQ(box.Model().ShadeCells[3].Name, "Orange");  // hue shades of the new hue
    EXPECT_EQ(box.Model().ShadeCells[3].HLS, (MobrinLibColor::HLSColor{140, 240, 120}));
    // Only ActiveColor is notified here, though the selected colour changed as well.
    EXPECT_EQ(TakeNotified(), Names{"ActiveColor"});

    // After a grey cell such as White, the same answer gives grey shades instead of hue shades.
    ClickAt(MainAt(31).first, MainAt(31).second);  // White, a grey cell
    AnswerColour(Html(0x336699));
    box.MorePal.Click();
    EXPECT_FALSE(box.Model().ShadeCells[3].IsHue);  // grey shades
    EXPECT_EQ(box.Model().ShadeCells[3].Name, "Titanium");
}

TEST_F(ColorBoxTest, CancellingMoreColorsChangesNothing) {
    MBColorBox& box = Load();
    box.SetPal("Custom");
    ClickAt(MainAt(5).first, MainAt(5).second);
    TakeLog();
    TakeNotified();
    const auto custom = box.Model().CustomCells;
    const std::int32_t active = box.ActiveColor();
    AnswerCancel();
    box.MorePal.Click();
    EXPECT_EQ(TakeLog(), Names{});
    EXPECT_EQ(TakeNotified(), Names{});
    EXPECT_EQ(box.Model().CustomCells, custom);
    EXPECT_EQ(box.ActiveColor(), active);
    // The cancel answer was used up, so the dialog really was shown.
    EXPECT_EQ(win::PendingAnswers(), 0u);
}

TEST_F(ColorBoxTest, MoreColorsWithAShortHueListEndsWithoutChange) {
    MBColorBox& box = Load();
    box.SetPal("Custom");
    Down(MainAt(5).first, MainAt(5).second);
    // With only two hues in the list, slot 5 has no entry. The answer then changes nothing and
    // raises no Change.
    box.CustomPal() = std::vector<std::int32_t>{0, 12};
    TakeLog();
    const std::int32_t active = box.ActiveColor();
    AnswerColour(Html(0x336699));
    box.MorePal.Click();
    EXPECT_EQ(TakeLog(), Names{});
    EXPECT_EQ(box.ActiveColor(), active);
}

// The palette combo and palette files.

TEST_F(ColorBoxTest, SaveCustomWritesTheFileAndShowsTheCustomPalette) {
    MBColorBox& box = Load();
    box.AddHTMLToCustom("#123456", 31);
    // No extension is given: the file is written as "pal.axp".
    AnswerFile(folder / "pal");
    // Combo entry 3 is "Save Custom". The Custom palette is shown whether or not the save
    // succeeds.
    box.DropPal.SetListIndex(3);
    EXPECT_EQ(box.DropPal.Text(), "Custom");
    EXPECT_EQ(box.PalType(), "Custom");
    EXPECT_EQ(box.Model().MainCells[0].Name, "Custom");
    ASSERT_TRUE(fs::exists(folder / "pal.axp"));
    // 512 bytes for the 32 custom slots, 16 bytes each.
    EXPECT_EQ(fs::file_size(folder / "pal.axp"), 512u);
    const auto& shown = win::ShownLog();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().kind, win::ShownKind::kSaveDialog);
    EXPECT_EQ(shown.back().title, "Save Palette As...");
    EXPECT_EQ(shown.back().detail, "*.axp");
}

TEST_F(ColorBoxTest, SaveCustomCancelledStillShowsTheCustomPalette) {
    MBColorBox& box = Load();
    AnswerCancel();
    box.DropPal.SetListIndex(3);
    EXPECT_EQ(box.DropPal.Text(), "Custom");
    EXPECT_EQ(box.PalType(), "Custom");
    // Cancelled, so no file is written, yet the palette still switches.
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(ColorBoxTest, AFailedSaveShowsTheColorManagerMessage) {
    MBColorBox& box = Load();
    // The folders in the path do not exist. The save fails without creating them.
    AnswerFile(folder / "no" / "such" / "pal.axp");
    box.DropPal.SetListIndex(3);
    const auto& shown = win::ShownLog();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().kind, win::ShownKind::kMsgBox);
    EXPECT_EQ(shown.back().text,
              "An Error Occured When Attempting To Save The Current Custom Palette");
    EXPECT_EQ(shown.back().style, 16);
    EXPECT_EQ(shown.back().title, "Color Manager");
    EXPECT_FALSE(fs::exists(folder / "no"));
}

TEST_F(ColorBoxTest, LoadCustomAppliesWholeRecordsAndShowsThem) {
    MBColorBox& box = Load();
    std::vector<PaletteCell> cells(32);
    for (PaletteCell& c : cells) {
        c.Color = Html(0x0A0B0C);
        c.HLS = MobrinLibColor::RGBToHLS(c.Color);
    }
    // Only the first 100 bytes: at 16 bytes a record that is 6 whole records and 4 stray bytes. So
    // only main cells 0 to 5 take the file's colour.
    std::ofstream(folder / "short.pal", std::ios::binary)
        << EncodePaletteFile(cells).substr(0, 100);
    const auto before = box.Model().CustomCells;
    AnswerFile(folder / "short.pal");
    // Combo entry 2 loads a file and then shows the Custom palette.
    box.DropPal.SetListIndex(2);
    EXPECT_EQ(box.DropPal.Text(), "Custom");
    for (int i = 0; i < 31; ++i) {
        EXPECT_EQ(box.Model().MainCells[i].Color, i < 6 ? Html(0x0A0B0C) : before[i].Color) << i;
        EXPECT_EQ(box.Model().MainCells[i].Name, "Custom") << i;
    }
    // Loading replaces cell colours, not the hue list.
    EXPECT_EQ(box.CustomPal()->at(0), 0);  // the hue list stays
    const auto& shown = win::ShownLog();
    EXPECT_EQ(shown.back().kind, win::ShownKind::kOpenDialog);
    EXPECT_EQ(shown.back().title, "Load Palette...");
}

TEST_F(ColorBoxTest, LoadingAMissingFileTellsTheAuthorAndCreatesNothing) {
    MBColorBox& box = Load();
    const auto before = box.Model().CustomCells;
    AnswerFile(folder / "missing.axp");
    box.DropPal.SetListIndex(2);
    EXPECT_EQ(box.Model().CustomCells, before);
    // Nothing is created in the folder when the file is missing.
    EXPECT_TRUE(fs::is_empty(folder));
    const auto& shown = win::ShownLog();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().kind, win::ShownKind::kMsgBox);
    EXPECT_EQ(shown.back().style, 0);
    EXPECT_EQ(shown.back().title, "GridmereKit1");
    // The combo has already switched to Custom, although nothing was loaded.
    EXPECT_EQ(box.PalType(), "Custom");
}

TEST_F(ColorBoxTest, SavedPaletteLoadsBackIntoAnotherBox) {
    MBColorBox& box = Load();
    box.AddHTMLToCustom("#336699", 0);
    box.AddHTMLToCustom("#FEDCBA", 31);
    AnswerFile(folder / "round.axp");
    box.DropPal.SetListIndex(3);
    const auto saved = box.Model().CustomCells;
    host.Unload();
    // A fresh box after unloading, so any match must come from the file, not from memory.
    MBColorBox& other = Load();
    AnswerFile(folder / "round.axp");
    other.DropPal.SetListIndex(2);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(other.Model().CustomCells[i].Color, saved[i].Color) << i;
        EXPECT_EQ(other.Model().CustomCells[i].HLS, saved[i].HLS) << i;
    }
}

// What the panel looks like.

class ColorBoxPicture : public ColorBoxTest {
  protected:
    win::Surface Snapshot() {
        // Redraws first so the snapshot shows the current state. The PNG passes through the test
        // folder and is read back.
        Box().Refresh();
        const fs::path png = folder / "box.png";
        win::SnapshotControl("frmBoxHost.ColorBox", png.string());
        return win::Surface::ReadPng(png.string());
    }
};

TEST_F(ColorBoxPicture, EveryMainCellShowsItsNormalColour) {
    Load();
    host.Show();
    const win::Surface image = Snapshot();
    ASSERT_EQ(image.width(), 139);
    ASSERT_EQ(image.height(), 157);
    const std::uint32_t normal[32] = {
        0xFF0000, 0xFF4D00, 0xFF8000, 0xFFA000, 0xFFC000, 0xFFE000, 0xFFED00, 0xFFFF00,
        0x00FFC0, 0x00FF80, 0x00FF40, 0x00FF00, 0x40FF00, 0x80FF00, 0xC0FF00, 0xE0FF00,
        0x00FFFF, 0x00E0FF, 0x00C0FF, 0x0080FF, 0x0040FF, 0x0000FF, 0x4000FF, 0x8000FF,
        0xFF0040, 0xFF0080, 0xFF00C0, 0xFF00FF, 0xE000FF, 0xC000FF, 0xA000FF, 0xFFFFFF};
    for (int i = 0; i < 32; ++i) {
        // Main cells stand in columns of 8 at a 12-pixel pitch, starting at x 8 and y 24 (the
        // panel's top 16 plus 8). Cell 10 is at left 20, top 48.
        const int left = 8 + (i / 8) * 12;
        const int top = 16 + 8 + (i % 8) * 12;
        // Only the 9 × 9 interior holds the cell's colour. The corner pixel checked below is the
        // cell's frame in the button-face colour.
        for (int y = top + 1; y < top + 10; ++y) {
            for (int x = left + 1; x < left + 10; ++x) {
                ASSERT_EQ(image.Pixel(x, y), Html(normal[i])) << i << " at " << x << "," << y;
            }
        }
        EXPECT_EQ(image.Pixel(left, top), win::ResolveColour(win::kSysButtonFace)) << i;
    }
}

TEST_F(ColorBoxPicture, TheRedShadeGridMatchesItsTable) {
    MBColorBox& box = Load();
    host.Show();
    // Red has the hue of the black base's greys (0): pressing it alone keeps the grey shades
    Down(MainAt(0).first, MainAt(0).second);
    EXPECT_FALSE(box.Model().ShadeCells[0].IsHue);
    Down(MainAt(2).first, MainAt(2).second);  // Orange, then Red: the shades follow
    // Orange first moves the base away, so pressing Red then re-bases onto red's hue shades.
    Down(MainAt(0).first, MainAt(0).second);
    const win::Surface image = Snapshot();
    // One row a luminance, one column a saturation.
    const std::uint32_t shades[8][6] = {
        {0xFFE0E0, 0xFEE2E2, 0xFBE5E5, 0xF7E9E9, 0xF5EBEB, 0xF3EDED},
        {0xFFC0C0, 0xFBC5C5, 0xF5CBCB, 0xF0D0D0, 0xEBD5D5, 0xE5DBDB},
        {0xFF8080, 0xF58B8B, 0xEB9595, 0xE0A0A0, 0xD5ABAB, 0xCBB5B5},
        {0xFF0000, 0xEB1515, 0xD52B2B, 0xC04040, 0xAB5555, 0x956B6B},
        {0xE00000, 0xCD1313, 0xBB2525, 0xA93737, 0x954B4B, 0x825E5E},
        {0xC00000, 0xB01010, 0xA02020, 0x903030, 0x804040, 0x705050},
        {0x800000, 0x750B0B, 0x6B1515, 0x602020, 0x552B2B, 0x4B3535},
        {0x550000, 0x4E0707, 0x470E0E, 0x401515, 0x391D1D, 0x322323}};
    for (int c = 0; c < 6; ++c) {
        for (int r = 0; r < 8; ++r) {
            // Samples the centre of each shade cell. The shade grid starts at x 60 with the main
            // grid's top and pitch.
            EXPECT_EQ(image.Pixel(60 + c * 12 + 5, 16 + 8 + r * 12 + 5), Html(shades[r][c]))
                << c << r;
        }
    }
    EXPECT_EQ(box.Model().ShadeBase.Name, "Red");
}

TEST_F(ColorBoxPicture, SeparatorAndActiveBarStandInTheirPlaces) {
    MBColorBox& box = Load();
    host.Show();
    box.HTMLColor("#336699");
    const win::Surface image = Snapshot();
    const win::Colour shadow = win::ResolveColour(win::kSysButtonShadow);
    const win::Colour highlight = win::ResolveColour(win::kSysHighlight3D);
    const win::Colour back = Html(0xC0C0C0);
    // the etched separator: x 57 and 58 of the panel, from y 8 to 38 above its bottom (142)
    for (int y = 8; y < 104; ++y) {
        EXPECT_EQ(image.Pixel(57, 16 + y), shadow) << y;
        EXPECT_EQ(image.Pixel(58, 16 + y), highlight) << y;
    }
    // One pixel above and one below the separator is the plain background.
    EXPECT_EQ(image.Pixel(57, 16 + 7), back);
    EXPECT_EQ(image.Pixel(57, 16 + 104), back);
    // the bar: (3, 3) to (136, 16), its lowest row under the panel
    for (int x = 3; x <= 136; ++x) {
        for (int y = 3; y <= 15; ++y) {
            ASSERT_EQ(image.Pixel(x, y), Html(0x336699)) << x << "," << y;
        }
    }
    EXPECT_EQ(image.Pixel(3, 16), back);  // the panel covers row 16
    // The bar stops one pixel inside each side.
    EXPECT_NE(image.Pixel(2, 8), Html(0x336699));
    EXPECT_NE(image.Pixel(137, 8), Html(0x336699));
    EXPECT_EQ(image.Pixel(0, 0), shadow);  // the sunken edge
}

}  // namespace
