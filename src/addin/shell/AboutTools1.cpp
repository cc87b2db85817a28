/*
 * Builds the About dialog's fixed layout in Design and routes its two clicks: Close unloads the
 * form, and a click on the notice label opens kMakerAddress through the shell.
 */
#include "addin/shell/AboutTools1.h"

#include "addin/shared/AModule.h"
#include "platform/rt/error.h"

namespace win = tabrix::win;

AboutTools1::AboutTools1() : Form("AboutTools1") {
    Command1.Click = [this] { Command1_Click(); };
    Label18.Click = [this] { Label18_Click(); };
}

void AboutTools1::Design() {
    SetCaption("About Gridmere From Korvel Media.");
    SetBorderStyle(win::FormBorder::kFixedDialog);
    SetControlBox(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(win::StartPosition::kCenterScreen);
    SetClientSize(4230, 3465);

    // The banner fills the top 1230 units, the same height at which Line1 runs across the dialog,
    // while Image2 covers the whole client area behind everything.
    Image3.Move(0, 0, 4230, 1230);
    Image3.SetPicture("about_banner.png");
    Image2.Move(0, 0, 4230, 3465);
    Image2.SetPicture("about_background.png");
    Line1.X1 = 15;
    Line1.Y1 = 1230;
    Line1.X2 = 4215;
    Line1.Y2 = 1230;

    Label18.Move(120, 1440, 3990, 1095);
    Label18.SetAlignment(win::Alignment::kCenter);
    Label18.SetBackStyle(0);
    Label18.SetCaption(
        "Tabrix is made by Korvel Media. Click here to visit our web page for news, updates "
        "and help.");
    Label1.Move(120, 3060, 1200, 255);
    Label1.SetBackStyle(0);
    Label1.SetCaption("Rev 1.1");

    Command1.Move(2520, 2940, 1575, 375);
    Command1.SetStyle(1);
    Command1.SetCaption("Close");
}

void AboutTools1::Command1_Click() {
    Unload();
}

void AboutTools1::Label18_Click() {
    // If opening the page fails, the failure stays inside Step and does not leave the click
    // handler.
    tabrix::rt::Step([] { AModule::ShellOpen(kMakerAddress); });
}
