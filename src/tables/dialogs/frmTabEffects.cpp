/*
 * Sets up and drives the Table Effects dialog. Design lays out four effect options, each paired
 * with a frame placed in the same spot, and Option1_Click shows only the chosen option's frame.
 * Form_Load fills the configuration list. Command2_Click looks up the table at the cursor, runs
 * the apply helper of each option that is set, clears the table and its page, and unloads the
 * form, so Table and page_ are only valid within that call.
 */
#include "tables/dialogs/frmTabEffects.h"

#include <string>

#include "addin/shared/AModule.h"
#include "colour/dialog/colour_pick.h"
#include "colour/dialog/swatch.h"
#include "platform/rt/error.h"
#include "platform/win/message_box.h"
#include "tables/dialogs/fav_config_effect.h"
#include "tables/page/table_effects.h"
#include "tables/page/table_finder.h"

namespace win = tabrix::win;

namespace {

// The \r splits the text into two lines; Command2_Click shows it when no table is found at the
// cursor.
constexpr const char* kNoTableMessage =
    "No Table Has Been Found!\rPlease ensure your cursor is in the table you wish to modify.";

// A colour swatch with its pick button beside it and its label before it, at `top` in a frame.
void DesignSwatch(win::Label& label, const char* caption, win::PictureBox& swatch,
                  win::CommandButton& pick, std::int32_t top) {
    // The first box sits 30 below `top` and the other two at `top`, so a call with top 360 places
    // it at 390 and the others at 360.
    tabrix::colour::DesignSwatch(
        label, caption, swatch, pick,
        {{240, top + 30, 780, 255}, {1080, top, 735, 315}, {1875, top, 315, 315}});
    pick.SetStyle(1);
}

// Index 0 "Rows" starts chosen and index 1 is "Columns"; the gradient and alternate helpers pass
// whether index 0 is set. Frame2 and Frame3 use these options, and Frame4 has none.
void DesignDirections(win::ControlArray<win::OptionButton>& options, win::Frame& frame) {
    win::OptionButton& rows = options.Add(0, &frame);
    rows.SetCaption("Rows");
    rows.Move(2640, 360, 1455, 255);
    rows.SetValue(true);
    win::OptionButton& columns = options.Add(1, &frame);
    columns.SetCaption("Columns");
    columns.Move(2640, 780, 1455, 255);
}

}  // namespace

frmTabEffects::frmTabEffects() : Form("frmTabEffects") {
    // Each button's Click captures its own index `i` by value, so all buttons share Option1_Click
    // and are told apart by that index.
    Option1.Bind([this](win::OptionButton& b, std::int16_t i) {
        b.Click = [this, i] { Option1_Click(i); };
    });
    Command1.Click = [this] { Command1_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    Command5.Click = [this] { Command5_Click(); };
    Command6.Click = [this] { Command6_Click(); };
    Command8.Click = [this] { Command8_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command7.Click = [this] { Command7_Click(); };
}

void frmTabEffects::Design() {
    SetCaption(" Table Effects");
    SetClientSize(4680, 3420);
    SetBorderStyle(win::FormBorder::kFixedToolWindow);
    SetControlBox(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(win::StartPosition::kCenterScreen);

    struct EffectDesign {
        std::int16_t index;
        const char* caption;
        std::int32_t left;
        std::int32_t top;
    };
    // These indices must match the switch in Option1_Click and the tests in Command2_Click. The
    // captions are used exactly as written, trailing space included.
    static constexpr EffectDesign kEffects[] = {
        {0, "Gradient Effect", 2400, 120},
        {1, "From Favorites ", 120, 120},
        {2, "Alternate Color Effect", 120, 420},
        {3, "Checker Board", 2400, 420},
    };
    for (const EffectDesign& e : kEffects) {
        win::OptionButton& option = Option1.Add(e.index);
        option.SetCaption(e.caption);
        option.Move(e.left, e.top, 2175, 255);
    }
    // Index 1 starts chosen, which matches Frame1 being the only visible frame below.
    Option1[1].SetValue(true);

    // All four frames share one rectangle, so only the visible one can be seen. This starting
    // state, with Frame1 shown, matches Option1[1].
    win::Frame* frames[] = {&Frame1, &Frame2, &Frame3, &Frame4};
    for (win::Frame* frame : frames) {
        frame->Move(120, 840, 4440, 1935);
        frame->SetVisible(frame == &Frame1);
    }
    Frame1.SetCaption(" Favorites : ");
    Label1.SetCaption("Favorite Configuration :");
    Label1.Move(240, 720, 2175, 255);
    FavList.SetStyle(win::ComboStyle::kDropdownList);
    FavList.Move(240, 1020, 3960, 315);
    Label6.SetCaption(" Base Color and Border Effects Only");
    Label6.SetAlignment(win::Alignment::kRight);
    Label6.Move(1560, 240, 2760, 255);

    Frame2.SetCaption(" Gradient Effect ");
    DesignSwatch(Label2, "Color 1 :", GradCol1, Command1, 360);
    DesignSwatch(Label3, "Color 2 :", GradCol2, Command4, 780);
    DesignDirections(Option2, Frame2);

    Frame3.SetCaption(" Alternate Color Effect ");
    DesignSwatch(Label4, "Color 1 :", AltCol1, Command5, 360);
    DesignSwatch(Label5, "Color 2 :", AltCol2, Command6, 780);
    DesignDirections(Option3, Frame3);

    Frame4.SetCaption(" Checker Board Effect ");
    DesignSwatch(Label7, "Color 1 :", picChecker1, Command8, 360);
    DesignSwatch(Label8, "Color 2 :", picChecker2, Command3, 780);

    // A left of -6000 puts File1 outside the 4680-wide client area, so it is never seen.
    File1.Move(-6000, 0, 1215, 420);

    Command7.SetStyle(1);
    Command7.SetCaption("Cancel...");
    Command7.Move(120, 2920, 1335, 375);
    Command2.SetStyle(1);
    Command2.SetCaption("Apply Effect");
    Command2.Move(3225, 2920, 1335, 375);
}

void frmTabEffects::Form_Load() {
    LoadFavouriteList();
}

// Maps each option to its frame: 0 to Frame2, 1 to Frame1, 2 to Frame3 and 3 to Frame4. Any other
// index returns early and leaves visibility as it was.
void frmTabEffects::Option1_Click(std::int16_t Index) {
    win::Frame* shown = nullptr;
    switch (Index) {
        case 0:
            shown = &Frame2;
            break;
        case 1:
            shown = &Frame1;
            break;
        case 2:
            shown = &Frame3;
            break;
        case 3:
            shown = &Frame4;
            break;
        default:
            return;
    }
    for (win::Frame* frame : {&Frame1, &Frame2, &Frame3, &Frame4}) {
        frame->SetVisible(frame == shown);
    }
}

void frmTabEffects::Command1_Click() {
    AModule::PickColour(GradCol1);
}
void frmTabEffects::Command4_Click() {
    AModule::PickColour(GradCol2);
}
void frmTabEffects::Command5_Click() {
    AModule::PickColour(AltCol1);
}
void frmTabEffects::Command6_Click() {
    AModule::PickColour(AltCol2);
}
void frmTabEffects::Command8_Click() {
    AModule::PickColour(picChecker1);
}
void frmTabEffects::Command3_Click() {
    AModule::PickColour(picChecker2);
}

// page_ takes ownership of the found page, which keeps the document that Table belongs to alive
// while an effect runs.
void frmTabEffects::FindTableAtCursor() {
    tabrix::tables::TableAtCursor found = tabrix::tables::FindTableAtCursor();
    TableFound = found.TableFound;
    Table = found.Table;
    page_ = std::move(found.Page);
}

void frmTabEffects::Command2_Click() {
    TableFound = false;
    FindTableAtCursor();
    if (TableFound) {
        // Exactly one effect option is chosen; they are tested in this order.
        if (Option1[1].Value()) {
            ApplyFavouriteConfig();
        }
        if (Option1[0].Value()) {
            ApplyGradient();
        }
        if (Option1[2].Value()) {
            ApplyAlternateColors();
        }
        if (Option1[3].Value()) {
            ApplyCheckerBoard();
        }
    } else {
        // The dialog still unloads after this message, so the user has to reopen it once the
        // cursor is in a table.
        tabrix::rt::Step(
            [] { win::MsgBox(kNoTableMessage, win::MsgBoxStyle::Information, "Gridmere"); });
    }
    // Both are cleared together, found or not, because Table belongs to page_ and must not outlive
    // it.
    Table = nullptr;
    page_.reset();
    Unload();
}

void frmTabEffects::Command7_Click() {
    Unload();
}

// The list is filled in store order and the last entry is preselected, so three entries select
// index 2. With no entries, no index is set here.
void frmTabEffects::LoadFavouriteList() {
    FavList.Clear();
    const tabrix::tables::FavConfigStore store(AModule::AddinFolder());
    for (const tabrix::tables::FavConfigEntry& entry : tabrix::tables::EffectConfigList(store)) {
        FavList.AddItem(entry.Name);
    }
    if (FavList.ListCount() > 0) {
        FavList.SetListIndex(FavList.ListCount() - 1);
    }
}

void frmTabEffects::ApplyFavouriteConfig() {
    const std::int32_t selected = FavList.ListIndex();
    // A negative index means no entry is chosen, and the method returns before the table is
    // touched.
    if (selected < 0) {
        tabrix::rt::Step([] {
            win::MsgBox(std::string(tabrix::tables::kNoConfigSelectedMessage),
                        win::MsgBoxStyle::Information, "Tabrix");
        });
        return;
    }
    const std::string name = FavList.List(selected);
    const tabrix::tables::FavConfigStore store(AModule::AddinFolder());
    // The lookup gets both the listed position and the name. If it finds no record, the table is
    // left unchanged.
    const auto record = tabrix::tables::LocateEffectConfig(store, selected, name);
    if (!record) {
        tabrix::rt::Step([] {
            win::MsgBox(std::string(tabrix::tables::kConfigNotLocatedMessage),
                        win::MsgBoxStyle::Exclamation, "Tabrix");
        });
        return;
    }
    // The order is fixed: the table's row and cell colours are cleared, then the configuration's
    // images are imported, then the record is applied.
    tabrix::tables::ClearRowAndCellColours(Table);
    tabrix::tables::ImportConfigImages(store, name);
    tabrix::tables::SetTableFromConfig(Table, *record);
}

void frmTabEffects::ApplyGradient() {
    // The gradient uses the swatches' BackColor values, and Option2[0] being set means the
    // direction is rows.
    tabrix::tables::ApplyGradientTo(Table, GradCol1.BackColor(), GradCol2.BackColor(),
                                    Option2[0].Value());
}

void frmTabEffects::ApplyAlternateColors() {
    // Unlike the gradient, this effect passes the swatches' tooltip texts, and Option3[0] stands
    // for the rows direction.
    tabrix::tables::ApplyAlternateColorsTo(Table, AltCol1.ToolTipText(), AltCol2.ToolTipText(),
                                           Option3[0].Value());
}

void frmTabEffects::ApplyCheckerBoard() {
    // This also passes tooltip texts, and it takes no direction because Frame4 has no direction
    // options.
    tabrix::tables::ApplyCheckerBoardTo(Table, picChecker1.ToolTipText(),
                                        picChecker2.ToolTipText());
}
