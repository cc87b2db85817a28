/*
 * Tests a table-effects dialog by opening a page, placing the caret and driving the dialog's
 * controls, then reading back the table's colour attributes, the messages shown and the files
 * written. The dialog under test, dlg_, is a member of each test's fixture. The pick buttons also
 * set the global AModule::TargetSwatch, which the pick test clears at its end. Colour choices are
 * scripted with Then callbacks that answer the colour selection dialog a click opens. The
 * favourite-effect tests first write tablefav.dat and image folders under the add-in directory, so
 * the dialog has stored configurations to list.
 */
#include "tables/dialogs/frmTabEffects.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "addin/shared/AModule.h"
#include "platform/page/table.h"
#include "platform/win/dialog_observer.h"
#include "platform/win/driver.h"
#include "support/page_dialog_fixture.h"
#include "tables/stores/fav_table_record.h"

namespace {

namespace fs = std::filesystem;
namespace win = tabrix::win;
using tabrix::host::test::ReadFile;
using tabrix::host::test::WriteFile;
using tabrix::page::TraceEvent;

// A 3 x 4 table with a coloured row and a cell with an image, in a DIV.
const char* const kTable =
    "<div><table id=t align=center width=50%><tr bgcolor=#010101><td id=a>1</td><td>2</td>"
    "<td>3</td><td>4</td></tr><tr><td background=c.gif>5</td><td>6</td><td>7</td><td>8</td></tr>"
    "<tr><td>9</td><td>10</td><td>11</td><td>12</td></tr></table></div>";

class frmTabEffectsTest : public tabrix::tables::test::PageDialogTest {
  protected:
    // The dialog is shown modeless, so the test can keep clicking its controls and reading its
    // state after it appears.
    void Open() {
        dlg_.Show(win::ShowMode::kModeless);
        ASSERT_TRUE(dlg_.Visible());
    }
    // Command2 is the "Apply Effect" button here. In the colour selection dialog, Command2 is the
    // OK button.
    void Apply() { win::ClickControl("Command2"); }
    // One text per row of table #t: its cells' colours.
    std::vector<std::string> Colours() const {
        std::vector<std::string> lines;
        for (auto* row : tabrix::page::Table(Find("#t")).rows()) {
            std::string line;
            for (auto* cell : tabrix::page::TableRow(row).cells()) {
                // Cell colours are joined with single spaces. A cell without bgcolor adds an empty
                // text, so that row's line shows gaps.
                line += (line.empty() ? "" : " ") + cell->getAttribute("bgcolor");
            }
            lines.push_back(line);
        }
        return lines;
    }
    // The back colour and the tooltip are set separately. The tests show that the effects take
    // their colour from the tooltip text: AltCol1 is painted with back colour 0 yet yields
    // #A1A1A1.
    static void Paint(win::PictureBox& swatch, win::Colour colour, const std::string& text) {
        swatch.SetBackColor(colour);
        swatch.SetToolTipText(text);
    }

    frmTabEffects dlg_;
};

TEST_F(frmTabEffectsTest, OpensOnFavouritesWithWhiteSwatchesAndRows) {
    Open();
    EXPECT_EQ(dlg_.Caption(), " Table Effects");
    // Option1 index 1 is the favourites effect, whose controls sit in Frame1.
    EXPECT_TRUE(dlg_.Option1[1].Value());
    EXPECT_TRUE(dlg_.Frame1.Visible());
    EXPECT_FALSE(dlg_.Frame2.Visible() || dlg_.Frame3.Visible() || dlg_.Frame4.Visible());
    EXPECT_TRUE(dlg_.Option2[0].Value());
    EXPECT_TRUE(dlg_.Option3[0].Value());
    for (win::PictureBox* swatch : {&dlg_.GradCol1, &dlg_.GradCol2, &dlg_.AltCol1, &dlg_.AltCol2,
                                    &dlg_.picChecker1, &dlg_.picChecker2}) {
        EXPECT_EQ(swatch->BackColor(), 0xFFFFFF) << swatch->Name();
        EXPECT_EQ(swatch->ToolTipText(), "#FFFFFF") << swatch->Name();
    }
}

TEST_F(frmTabEffectsTest, EachEffectShowsItsOwnFrame) {
    const struct {
        const char* option;
        // This is a pointer to a member, so each case names a frame of whichever dialog object
        // dlg_ is.
        win::Frame frmTabEffects::*frame;
    } cases[] = {
        {"Option1(0)", &frmTabEffects::Frame2},
        {"Option1(2)", &frmTabEffects::Frame3},
        {"Option1(3)", &frmTabEffects::Frame4},
        {"Option1(1)", &frmTabEffects::Frame1},
    };
    Open();
    for (const auto& c : cases) {
        win::ClickControl(c.option);
        for (win::Frame* frame : {&dlg_.Frame1, &dlg_.Frame2, &dlg_.Frame3, &dlg_.Frame4}) {
            EXPECT_EQ(frame->Visible(), frame == &(dlg_.*c.frame)) << c.option;
        }
    }
    // The last case in the table left Frame1 showing, so an index outside 0..3 must leave it that
    // way.
    dlg_.Option1_Click(7);  // any other index changes nothing
    EXPECT_TRUE(dlg_.Frame1.Visible());
}

// Each pick button opens the colour selection dialog on its own swatch: OK writes the colour
// typed there into that swatch alone, Cancel leaves it.
TEST_F(frmTabEffectsTest, EveryPickButtonChoosesTheColourOfItsOwnSwatch) {
    const struct {
        const char* effect;
        const char* button;
        win::PictureBox frmTabEffects::*swatch;
    } cases[] = {
        {"Option1(0)", "Command1", &frmTabEffects::GradCol1},
        {"Option1(0)", "Command4", &frmTabEffects::GradCol2},
        {"Option1(2)", "Command5", &frmTabEffects::AltCol1},
        {"Option1(2)", "Command6", &frmTabEffects::AltCol2},
        {"Option1(3)", "Command8", &frmTabEffects::picChecker1},
        {"Option1(3)", "Command3", &frmTabEffects::picChecker2},
    };
    Open();
    std::string opened;
    for (const auto& c : cases) {
        win::ClickControl(c.effect);
        // This records the colour text the selection dialog opens with, which comes from the
        // target swatch's tooltip.
        Then([&] { opened = win::FindControl("ColorSel.HTMLColor").Describe().value; });
        Then([] { win::SetControl("HTMLColor", "#102030"); });
        Then([] { win::PressKey("HTMLColor", "Enter"); });
        // The callbacks run in order: type a colour, press Enter, then press OK.
        Then([] { win::ClickControl("Command2"); });
        win::ClickControl(c.button);
        EXPECT_EQ(opened, "#FFFFFF") << c.button;
        // Each pick button points the shared TargetSwatch at its own swatch before the colour
        // dialog writes to it.
        EXPECT_EQ(AModule::TargetSwatch, &(dlg_.*c.swatch)) << c.button;
        std::vector<std::string> texts;
        for (win::PictureBox* swatch : {&dlg_.GradCol1, &dlg_.GradCol2, &dlg_.AltCol1,
                                        &dlg_.AltCol2, &dlg_.picChecker1, &dlg_.picChecker2}) {
            const bool picked = swatch == &(dlg_.*c.swatch);
            EXPECT_EQ(swatch->ToolTipText(), picked ? "#102030" : "#FFFFFF") << c.button;
            // The back colour is stored with the byte order reversed. For example, #102030 becomes
            // 0x302010, while the tooltip keeps the HTML text.
            EXPECT_EQ(swatch->BackColor(), picked ? 0x302010 : 0xFFFFFF) << c.button;
        }
        (dlg_.*c.swatch).SetToolTipText("#FFFFFF");
        (dlg_.*c.swatch).SetBackColor(0xFFFFFF);
    }
    Then([] { win::SetControl("HTMLColor", "#102030"); });
    Then([] { win::PressKey("HTMLColor", "Enter"); });
    // Command7 cancels the colour dialog, so the typed #102030 must not reach picChecker2.
    Then([] { win::ClickControl("Command7"); });
    win::ClickControl("Command3");
    EXPECT_EQ(dlg_.picChecker2.ToolTipText(), "#FFFFFF");
    EXPECT_TRUE(dlg_.Visible());
    // TargetSwatch is global and outlives this fixture. It is cleared so later tests do not see a
    // pointer to a destroyed dialog.
    AModule::TargetSwatch = nullptr;
}

TEST_F(frmTabEffectsTest, NoTableAtTheCursorSaysSoUnderItsOwnTitle) {
    OpenPage(std::string("<p id=p>x</p>") + kTable);
    CaretIn("#p");
    const std::string before = Body();
    Open();
    win::ClickControl("Option1(3)");
    Apply();
    // With the caret in a paragraph and no table above it, Apply shows one message, leaves the
    // page untouched and unloads the dialog.
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "Gridmere|64|No Table Has Been Found!\rPlease ensure your cursor "
                              "is in the table you wish to modify."});
    EXPECT_EQ(Body(), before);
    EXPECT_FALSE(dlg_.IsLoaded());
}

TEST_F(frmTabEffectsTest, UnpickedSwatchesColourEveryCellWhite) {
    for (const char* option : {"Option1(0)", "Option1(2)", "Option1(3)"}) {
        OpenPage(kTable);
        CaretIn("#a");
        Open();
        win::ClickControl(option);
        Apply();
        // Each effect also overwrites the first row's own #010101, because it colours cells and
        // clears the row colour.
        EXPECT_EQ(Colours(), std::vector<std::string>(3, "#FFFFFF #FFFFFF #FFFFFF #FFFFFF"))
            << option;
        EXPECT_FALSE(dlg_.IsLoaded());
    }
}

TEST_F(frmTabEffectsTest, OnlyTheEffectChosenAtTheClickRuns) {
    OpenPage(kTable);
    CaretIn("#a");
    Open();
    win::ClickControl("Option1(0)");
    Paint(dlg_.GradCol1, 0x0000FF, "#FF0000");
    win::ClickControl("Option1(3)");
    Paint(dlg_.picChecker1, 0x00FF00, "#00FF00");
    Paint(dlg_.picChecker2, 0xFF0000, "#0000FF");
    Apply();
    // In the checker pattern, a cell gets picChecker1 when its row plus column is even and
    // picChecker2 otherwise. The gradient painted on GradCol1 before switching effects is ignored.
    EXPECT_EQ(Colours(), (std::vector<std::string>{"#00FF00 #0000FF #00FF00 #0000FF",
                                                   "#0000FF #00FF00 #0000FF #00FF00",
                                                   "#00FF00 #0000FF #00FF00 #0000FF"}));
}

TEST_F(frmTabEffectsTest, DirectionsAndColoursComeFromTheDialog) {
    OpenPage(kTable);
    CaretIn("#a");
    Open();
    win::ClickControl("Option1(0)");
    Paint(dlg_.GradCol1, 0x000000, "#000000");
    Paint(dlg_.GradCol2, 0xFFFFFF, "#FFFFFF");
    win::ClickControl("Option2(1)");
    Apply();
    // Option2(1) runs the gradient across the columns. Four cells from 0x00 to 0xFF step by 255/3
    // = 85 = 0x55, giving 00, 55, AA and FF in every row.
    EXPECT_EQ(Colours(), std::vector<std::string>(3, "#000000 #555555 #AAAAAA #FFFFFF"));

    Open();
    win::ClickControl("Option1(2)");
    Paint(dlg_.AltCol1, 0, "#A1A1A1");
    Paint(dlg_.AltCol2, 0, "#B2B2B2");
    win::ClickControl("Option3(1)");
    Apply();
    // Option3(1) alternates by column, so every row repeats the same A1/B2 pair.
    EXPECT_EQ(Colours(), std::vector<std::string>(3, "#A1A1A1 #B2B2B2 #A1A1A1 #B2B2B2"));
    // Find("tr") gives the first row. Its original #010101 is gone after the effect.
    EXPECT_EQ(Find("tr")->getAttribute("bgcolor"), "");
}

TEST_F(frmTabEffectsTest, CancelChangesNothingAndTheNextOpeningStartsAfresh) {
    OpenPage(kTable);
    CaretIn("#a");
    const std::string before = Body();
    Open();
    win::ClickControl("Option1(2)");
    win::ClickControl("Option3(1)");
    Paint(dlg_.AltCol1, 0x123456, "#563412");
    // Cancel unloads the dialog and leaves the body as it was, even after an effect, a direction
    // and a colour were chosen.
    win::ClickControl("Command7");
    EXPECT_FALSE(dlg_.IsLoaded());
    EXPECT_EQ(Body(), before);

    Open();
    // The next opening starts again on favourites, the first alternation direction and white
    // swatches.
    EXPECT_TRUE(dlg_.Option1[1].Value());
    EXPECT_TRUE(dlg_.Option3[0].Value());
    EXPECT_EQ(dlg_.AltCol1.ToolTipText(), "#FFFFFF");
    EXPECT_EQ(dlg_.AltCol1.BackColor(), 0xFFFFFF);
}

// ---- stored configurations

tabrix::tables::FavTableRecord Config(const std::string& name, const std::string& colour,
                                      std::optional<std::string> image = std::nullopt) {
    // This builds a record whose width, row, column and alignment values differ from kTable. The
    // favourite test can then show that applying a configuration leaves these properties alone.
    tabrix::tables::FavTableRecord r;
    r.Name = name;
    r.TableAlign = "left";
    r.WidthPercent = -1;
    r.Width = 80;
    r.Rows = 9;
    r.Columns = 9;
    r.CellSpacing = 3;
    r.CellPadding = 4;
    r.CellVAlign = "top";
    r.CellHAlign = "right";
    r.BgColor = colour;
    r.BgImage = std::move(image);
    r.Border = 2;
    r.BorderColor = "#B00001";
    r.BorderColorLight = "#B00002";
    r.BorderColorDark = "#B00003";
    return r;
}

class FavouriteEffectTest : public frmTabEffectsTest {
  protected:
    // The records are encoded back to back into tablefav.dat, so their order in the vector is
    // their order in the file.
    void Store(const std::vector<tabrix::tables::FavTableRecord>& records) {
        std::string bytes;
        for (const auto& r : records) {
            bytes += tabrix::tables::EncodeFavTableRecord(r);
        }
        WriteFile(addin() / "tablefav.dat", bytes);
    }
    std::vector<std::string> Listed() const {
        std::vector<std::string> names;
        for (int i = 0; i < dlg_.FavList.ListCount(); ++i) {
            names.push_back(dlg_.FavList.List(i));
        }
        return names;
    }
    std::string TableAttr(const char* name) const { return Find("#t")->getAttribute(name); }
};

TEST_F(FavouriteEffectTest, WithoutTheFileTheListIsEmptyAndApplyingAsksForAnItem) {
    OpenPage(kTable);
    CaretIn("#a");
    const std::string before = Body();
    Open();
    // With no tablefav.dat, the list is empty and nothing is selected.
    EXPECT_EQ(dlg_.FavList.ListCount(), 0);
    Apply();
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "Tabrix|64|An item must be selected before the configuration can "
                              "be set.."});
    EXPECT_EQ(Body(), before);
    EXPECT_FALSE(dlg_.IsLoaded());
}

TEST_F(FavouriteEffectTest, BlankAndDeletedConfigurationsAreNotListed) {
    // The blank name "   " and the image text containing GMDELETED mark records that must be left
    // out of the list.
    Store({Config("Blue", "#0000FF"), Config("   ", "#999999"),
           Config("Gone", "#888888", "x GMDELETED"), Config("Red", "#FF0000"),
           Config("Green", "#00FF00")});
    OpenPage(kTable);
    CaretIn("#a");
    Open();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Blue", "Red", "Green"}));
    // After loading, the last listed entry is selected, which is index 2 here.
    EXPECT_EQ(dlg_.FavList.ListIndex(), 2);
    win::ChooseItem("FavList", "Red");
    Apply();
    EXPECT_EQ(TableAttr("bgcolor"), "#FF0000");
}

TEST_F(FavouriteEffectTest, ApplyingRightAfterOpeningSetsTheLastConfiguration) {
    Store({Config("Blue", "#0000FF"), Config("Pattern", "#CCCCCC", "bg.gif")});
    WriteFile(addin() / "FavImages" / "Pattern" / "bg.gif", "GIF-stored");
    WriteFile(addin() / "FavImages" / "Pattern" / "more.gif", "GIF-more");
    WriteFile(addin() / "FavImages" / "Pattern" / ".dot.gif", "GIF-dot");
    WriteFile(web() / "more.gif", "GIF-already-there");
    OpenPage(kTable);
    CaretIn("#a");
    Open();
    Apply();
    // Applying without touching the list uses that preselected last entry, Pattern.
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(dlg_.IsLoaded());

    // The eight table properties, in their order, after the rows' and cells' own colours went.
    std::vector<std::string> tableWrites;
    // Only attribute writes on the TABLE element are collected. The writes to rows and cells that
    // cleared their colours are left out.
    for (const auto& e : trace_) {
        if (e.kind == TraceEvent::Kind::kAttribute && e.tagName == "TABLE") {
            tableWrites.push_back(e.name + "=" + e.text);
        }
    }
    EXPECT_EQ(tableWrites, (std::vector<std::string>{
                               "background=bg.gif", "bgColor=#CCCCCC", "border=2",
                               "borderColor=#B00001", "borderColorLight=#B00002",
                               "borderColorDark=#B00003", "cellPadding=4", "cellSpacing=3"}));
    // cellSpacing is the last traced event, so nothing is written to the page after the eight
    // table properties.
    EXPECT_EQ(trace_.back().name, "cellSpacing");
    for (auto* e : tabrix::page::Table(Find("#t")).rows()) {
        EXPECT_FALSE(e->hasAttribute("bgcolor") || e->hasAttribute("background"));
        for (auto* cell : tabrix::page::TableRow(e).cells()) {
            EXPECT_FALSE(cell->hasAttribute("bgcolor") || cell->hasAttribute("background"));
        }
    }
    // What the configuration does not apply stays.
    EXPECT_EQ(TableAttr("align"), "center");
    EXPECT_EQ(TableAttr("width"), "50%");
    // The record asks for 9 rows, yet the table keeps its 3.
    EXPECT_EQ(tabrix::page::Table(Find("#t")).rows().length(), 3);
    // Its images are copied next to the page, whatever their names; a file already there is
    // kept.
    EXPECT_EQ(ReadFile(web() / "bg.gif"), "GIF-stored");
    EXPECT_EQ(ReadFile(web() / ".dot.gif"), "GIF-dot");
    // Every file in FavImages/Pattern is copied, including one whose name starts with a dot.
    // more.gif already existed in the web, so it keeps its old content.
    EXPECT_EQ(ReadFile(web() / "more.gif"), "GIF-already-there");
}

// The stored picture lands next to the page under its own name; the table refers to it with
// "%", "#" and "?" escaped, so that a browser loads that file and nothing else.
TEST_F(FavouriteEffectTest, ThePictureIsReferredToSoThatItResolvesToItsFile) {
    const char* const picture = "a#1 50% why?.gif";
    Store({Config("Pattern", "#CCCCCC", picture)});
    WriteFile(addin() / "FavImages" / "Pattern" / picture, "GIF-stored");
    OpenPage(kTable);
    CaretIn("#a");
    Open();
    Apply();
    // "#" becomes %23, "%" becomes %25 and "?" becomes %3F. Spaces stay as they are. The file
    // itself is saved under the unescaped name.
    EXPECT_EQ(TableAttr("background"), "a%231 50%25 why%3F.gif");
    EXPECT_EQ(ReadFile(web() / picture), "GIF-stored");
}

TEST_F(FavouriteEffectTest, AConfigurationWithoutAnImageRemovesTheTableBackground) {
    Store({Config("Plain", "#ABCDEF")});
    OpenPage("<table id=t background=old.gif><tr><td id=a>x</td></tr></table>");
    CaretIn("#a");
    Open();
    Apply();
    // An empty BgImage removes the existing background attribute rather than leaving old.gif in
    // place.
    EXPECT_FALSE(Find("#t")->hasAttribute("background"));
    EXPECT_EQ(TableAttr("bgcolor"), "#ABCDEF");
}

TEST_F(FavouriteEffectTest, APageOutsideAnyWebGetsNoImagesButTheFileName) {
    Store({Config("Pattern", "#CCCCCC", "bg.gif")});
    WriteFile(addin() / "FavImages" / "Pattern" / "bg.gif", "GIF-stored");
    const fs::path alone = dir_.path() / "alone";
    WriteFile(alone / "p.htm", std::string("<html><body>") + kTable + "</body></html>");
    app_->OpenPage(alone / "p.htm");
    CaretIn("#a");
    Open();
    Apply();
    // Without a web to copy into, the attribute still names the file, but nothing is written
    // beside the page.
    EXPECT_EQ(TableAttr("background"), "bg.gif");
    EXPECT_FALSE(fs::exists(alone / "bg.gif"));
}

TEST_F(FavouriteEffectTest, AStoredNameThatReachesNoImageFolderImportsNothing) {
    // A record written by hand with a name that would lead out of the image folders.
    Store({Config("..", "#CCCCCC", "tablefav.dat")});
    OpenPage(kTable);
    CaretIn("#a");
    Open();
    Apply();
    // The colour is still applied. Only the image import is refused, so the add-in's own
    // tablefav.dat is not copied out.
    EXPECT_EQ(TableAttr("bgcolor"), "#CCCCCC");
    EXPECT_FALSE(fs::exists(web() / "tablefav.dat"));
}

// The dialog stays open while configurations are saved and deleted elsewhere.
struct ChangedStoreCase {
    const char* what;
    // This field describes the file as rewritten after the list was filled.
    std::vector<tabrix::tables::FavTableRecord> now;  // the file when "Apply Effect" is clicked
    const char* colour;                               // the table's colour afterwards; "" for none
    bool message;                                     // the configuration cannot be located
};

class ChangedStoreTest : public FavouriteEffectTest,
                         public testing::WithParamInterface<ChangedStoreCase> {};

TEST_P(ChangedStoreTest, TheEntryAppliesItsOwnConfigurationOrNone) {
    const ChangedStoreCase& c = GetParam();
    Store({Config("Blue", "#0000FF"), Config("Red", "#FF0000"), Config("Green", "#00FF00")});
    OpenPage(kTable);
    CaretIn("#a");
    Open();
    // The entry is chosen by name: Red is at index 1 of the listed entries.
    win::ChooseItem("FavList", "Red");
    // The file is rewritten while the list still shows the old entries. The cases show the entry
    // is found by its name: Red moving to index 0 still works, but a file without Red fails.
    Store(c.now);
    const std::string before = Body();
    Apply();
    if (c.message) {
        EXPECT_EQ(Messages(), std::vector<std::string>{
                                  "Tabrix|48|An unknown error seemed to have occured locating "
                                  "the data for this configuration."});
        // When the configuration cannot be found, one message is shown and the page body stays
        // unchanged.
        EXPECT_EQ(Body(), before);
    } else {
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(TableAttr("bgcolor"), c.colour);
    }
    // The dialog unloads whether or not the configuration was found.
    EXPECT_FALSE(dlg_.IsLoaded());
}

// Each case starts from Blue, Red and Green with Red chosen. Only the file written just before
// Apply differs.
INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedStoreTest,
    testing::Values(ChangedStoreCase{"unchanged",
                                     {Config("Blue", "#0000FF"), Config("Red", "#FF0000"),
                                      Config("Green", "#00FF00")},
                                     "#FF0000",
                                     false},
                    ChangedStoreCase{"an earlier one deleted",
                                     {Config("Red", "#FF0000"), Config("Green", "#00FF00")},
                                     "#FF0000",
                                     false},
                    ChangedStoreCase{"it was deleted and another now stands in its place",
                                     {Config("Blue", "#0000FF"), Config("Green", "#00FF00")},
                                     "",
                                     true},
                    ChangedStoreCase{"the file holds fewer records than the position",
                                     {Config("Blue", "#0000FF")},
                                     "",
                                     true},
                    ChangedStoreCase{"the file is empty", {}, "", true}));

}  // namespace
