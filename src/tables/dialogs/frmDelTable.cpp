/*
 * Runs the Remove Table dialog. The option clicked last sets RemoveMode. Remove Table looks for a
 * table at the cursor only when it is pressed, then hands that table and the mode to RemoveTable,
 * or shows "No Table Found!". Either button unloads the dialog.
 */
#include "tables/dialogs/frmDelTable.h"

#include "platform/rt/error.h"
#include "platform/win/message_box.h"
#include "tables/page/remove_table.h"
#include "tables/page/table_finder.h"

namespace win = tabrix::win;

frmDelTable::frmDelTable() : Form("frmDelTable") {
    // Each option gets a Click handler that captures its own index, so a click records which
    // option it was.
    Option1.Bind([this](win::OptionButton& b, std::int16_t i) {
        b.Click = [this, i] { Option1_Click(i); };
    });
    Command1.Click = [this] { Command1_Click(); };
    Command7.Click = [this] { Command7_Click(); };
}

void frmDelTable::Design() {
    SetCaption(" Remove Table");
    SetClientSize(3330, 2400);
    SetBorderStyle(win::FormBorder::kFixedToolWindow);
    SetControlBox(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(win::StartPosition::kCenterScreen);

    // On screen the options stand in the order 0, 2, 1, 3; their tab order follows the indexes.
    struct OptionDesign {
        std::int16_t index;
        const char* caption;
        std::int32_t top;
    };
    // Each index is the mode value that RemoveTable receives through RemoveMode. The tops place
    // the options on screen.
    static constexpr OptionDesign kOptions[] = {
        {0, "Delete All", 360},
        {1, "Maintain Content with Paragraph Breaks", 1080},
        {2, "Maintain Content with No Breaks", 720},
        {3, "Maintain Content with HR Breaks", 1440},
    };
    for (const OptionDesign& o : kOptions) {
        win::OptionButton& option = Option1.Add(o.index);
        option.SetCaption(o.caption);
        option.Move(240, o.top, 2895, 255);
        option.SetTabIndex(o.index);
    }
    Command7.SetStyle(1);
    Command7.SetCaption("Cancel...");
    Command7.Move(240, 1920, 1335, 375);
    Command7.SetTabIndex(4);
    Command1.SetStyle(1);
    Command1.SetCaption("Remove Table");
    Command1.Move(1755, 1920, 1335, 375);
    Command1.SetTabIndex(5);
}

void frmDelTable::Option1_Click(std::int16_t Index) {
    RemoveMode = Index;
}

void frmDelTable::Command1_Click() {
    // The table is looked up at the click, not at load, so it is whichever table holds the cursor
    // at that moment.
    const tabrix::tables::TableAtCursor found = tabrix::tables::FindTableAtCursor();
    if (found.TableFound) {
        tabrix::tables::RemoveTable(found.Table, RemoveMode);
    } else {
        tabrix::rt::Step(
            [] { win::MsgBox("No Table Found!", win::MsgBoxStyle::Exclamation, "Tabrix"); });
    }
    // Unloads whether a table was removed or the warning was shown.
    Unload();
}

void frmDelTable::Command7_Click() {
    Unload();
}
