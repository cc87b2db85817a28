/*
 * The symbol dialog form. The constructor binds handlers to each ASymb element as it is loaded,
 * with its index captured, and to the Close button. Design places the controls, with cell 0 hidden
 * inside Picture1 as the template. Form_Load makes sure the entity table exists, loads elements 1
 * to 256 hidden, reads the template's geometry and places and shows the cells that SymbolGrid
 * lists. Hovering previews a character and its HTML; double-clicking pastes that HTML and unloads
 * the form.
 */
#include "symbols/frmSymbols.h"

#include <optional>

#include "addin/shared/AModule.h"
#include "platform/rt/error.h"
#include "platform/win/system_colours.h"
#include "symbols/symbol_entities.h"

namespace win = tabrix::win;
using tabrix::rt::Step;

namespace {

constexpr win::Colour kLightGrey = 0x00E0E0E0;

win::Font SizedFont(double size) {
    win::Font font;
    font.Size = size;
    return font;
}

}  // namespace

frmSymbols::frmSymbols() : Form("frmSymbols") {
    // Runs for each element, so every handler carries the index of its own cell.
    ASymb.Bind([this](win::Label& label, std::int16_t index) {
        label.MouseMove = [this, index](std::int16_t Button, std::int16_t Shift, float X, float Y) {
            ASymb_MouseMove(index, Button, Shift, X, Y);
        };
        label.DblClick = [this, index] { ASymb_DblClick(index); };
    });
    Command3.Click = [this] { Command3_Click(); };
}

void frmSymbols::Design() {
    SetCaption(" Dizi Razuzur");
    SetBorderStyle(win::FormBorder::kFixedToolWindow);
    SetControlBox(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(win::StartPosition::kCenterScreen);
    SetClientSize(3225, 3990);
    SetBackColor(0x00D3B4B4);

    Label1.SetCaption("Double Click Symbol To Insert");
    Label1.SetAlignment(win::Alignment::kCenter);
    Label1.SetBackStyle(0);
    Label1.Move(120, 360, 3015, 255);

    Picture1.SetBackColor(win::kWhite);
    Picture1.SetScaleMode(win::ScaleMode::kTwips);
    Picture1.Move(120, 600, 3015, 2655);

    // Its position and size set the origin and pitch of every cell.
    win::Label& cell = ASymb.Add(0, &Picture1);
    cell.SetCaption("1");
    cell.SetBackColor(win::kWhite);
    cell.SetAlignment(win::Alignment::kCenter);
    cell.Move(15, 15, 195, 195);
    cell.SetVisible(false);

    lblPreview.SetCaption("-");
    lblPreview.SetBackColor(kLightGrey);
    lblPreview.SetBorderStyle(1);
    lblPreview.SetAlignment(win::Alignment::kCenter);
    lblPreview.SetFont(SizedFont(12));
    lblPreview.Move(120, 3480, 495, 375);

    Text1.SetText("&");
    Text1.SetBackColor(kLightGrey);
    Text1.SetAlignment(win::Alignment::kCenter);
    Text1.SetFont(SizedFont(9.75));
    Text1.Move(600, 3480, 855, 375);

    Command3.SetStyle(1);
    Command3.SetCaption("Close");
    Command3.Move(1560, 3480, 1575, 375);
}

void frmSymbols::LoadEntityTable() {
    // The table is built once and then shared by every opening of the dialog.
    (void)tabrix::symbols::SymbolEntities();
}

void frmSymbols::Form_Load() {
    Step([&] { Text1.SetEnabled(false); });
    Step([&] { LoadEntityTable(); });
    // Codes outside the grid (below 32, 127 to 159, and 256) stay loaded but hidden; 256 gets no
    // caption.
    for (std::int16_t code = 1; code <= 256; ++code) {
        Step([&] { ASymb.Load(code).SetVisible(false); });
    }
    // Set only inside the step; when it was not set, no cells are placed.
    std::optional<tabrix::symbols::GridTemplate> cellTemplate;
    Step([&] {
        const win::Label& model = ASymb[0];
        cellTemplate =
            tabrix::symbols::GridTemplate{model.Left(), model.Top(), model.Width(), model.Height()};
    });
    if (!cellTemplate) {
        return;
    }
    for (const tabrix::symbols::SymbolCell& place : tabrix::symbols::SymbolGrid(*cellTemplate)) {
        // Grid codes run from 32 to 255, so they fit in int16.
        const auto code = static_cast<std::int16_t>(place.Code);
        Step([&] { ASymb[code].SetCaption(tabrix::symbols::SymbolCaption(place.Code)); });
        Step([&] { ASymb[code].SetLeft(place.Left); });
        Step([&] { ASymb[code].SetTop(place.Top); });
        Step([&] { ASymb[code].SetVisible(true); });
    }
}

void frmSymbols::ASymb_MouseMove(std::int16_t Index, std::int16_t Button, std::int16_t Shift,
                                 float X, float Y) {
    (void)Button;
    (void)Shift;
    (void)X;
    (void)Y;
    // Index 38 shows the ampersand and the text "&amp;"; index 65 has no named entity and shows
    // "&#65;".
    lblPreview.SetCaption(ASymb[Index].Caption());
    Text1.SetText(tabrix::symbols::InsertionText(Index));
}

void frmSymbols::ASymb_DblClick(std::int16_t Index) {
    // With no page, no selection or a selection that takes no HTML (a selected picture), the
    // failing step and the ones after it insert nothing; the dialog closes all the same.
    AModule::PasteAtSelection(tabrix::symbols::InsertionText(Index));
    // Unloads after the paste, whatever the paste did.
    Step([&] { Unload(); });
}

void frmSymbols::Command3_Click() {
    Unload();
}
