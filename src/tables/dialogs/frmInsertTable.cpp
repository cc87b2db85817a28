/*
 * Runs the Add Table dialog, which builds a new table from its controls and pastes it over the
 * page's selection, and keeps named favourite configurations of those controls.
 * SettingsFromControls gathers every control into one TableSettings, which saving, building and
 * the centre-cell step all read. Choosing an entry in FavList loads its stored record back into
 * the controls through ShowStoredSettings. savimage remembers the background image text that came
 * from the loaded configuration, so Insert Table can tell that configuration's picture from one
 * typed or picked by the author. entries_ mirrors FavList position for position.
 */
#include "tables/dialogs/frmInsertTable.h"

#include <memory>
#include <optional>

#include "addin/shared/AModule.h"
#include "colour/dialog/colour_pick.h"
#include "colour/dialog/swatch.h"
#include "platform/host/site_web.h"
#include "platform/page/document.h"
#include "platform/page/selection.h"
#include "platform/page/text_range.h"
#include "platform/page/url.h"
#include "platform/rt/error.h"
#include "platform/rt/number.h"
#include "platform/win/message_box.h"
#include "platform/win/message_loop.h"
#include "tables/dialogs/picked_picture.h"
#include "tables/dialogs/settings_record.h"
#include "tables/dialogs/store_messages.h"
#include "tables/stores/fav_table_record.h"

namespace win = tabrix::win;
using tabrix::rt::Require;
using tabrix::rt::Step;

namespace {

constexpr const char* kSavePrompt = "Name to Save As for Table Favourite?";

// A number box's text replaced by the shortest decimal text of its leading number; for the rows
// and columns a number of 0 becomes 1. Writing the text raises Change again, which finds the text
// already normal and writes nothing. A number too large for the platform's numbers is left as
// typed, so the box never fails while the author types.
void NormaliseNumberBox(win::TextBox& box, bool atLeastOne) {
    // For example, "007abc" becomes "7". Writing "7" raises Change again, which turns "7" into "7"
    // and writes the same text.
    std::string text;
    // If the parse or the conversion fails, the function returns and the typed text is left
    // untouched.
    if (!Step([&] { text = tabrix::rt::NumberToText(tabrix::rt::LeadingNumber(box.Text())); })) {
        return;
    }
    // For Rows and Columns, "0" becomes "1". For spacing, padding and border, "0" stays.
    if (atLeastOne && tabrix::rt::LeadingNumber(text) == 0) {
        text = "1";
    }
    box.SetText(text);
}

void DesignSpin(win::UpDown& spin, win::TextBox& box, std::int32_t min, std::int32_t max,
                std::int32_t value) {
    // The box gets the spin's starting value, so the two agree before the author touches either.
    spin.SetBuddy(&box);
    spin.SetMin(min);
    spin.SetMax(max);
    spin.SetValue(value);
    box.SetText(std::to_string(value));
}

void DesignCombo(win::ComboBox& combo, std::initializer_list<const char*> items) {
    for (const char* item : items) {
        combo.AddItem(item);
    }
    // Every combo starts showing "Default", the first item of each list it is given.
    combo.SetText("Default");
}

std::string WebLocation() {
    // Empty when there is no host, no open web, or the lookup fails inside the Step. Callers treat
    // empty as "no open web".
    std::string location;
    Step([&] { location = Require(Require(AModule::HostApp)->OpenWeb())->WebLocation(); });
    return location;
}

// The web file a background image text names, looked up in the open web's top folder by its
// name or URL, with the local path it can be copied from.
std::optional<tabrix::tables::WebImage> FindInOpenWeb(std::string_view imageText) {
    // No Step here: a failure in these calls is left to the caller, Store().Save, which is handed
    // this function.
    auto web = Require(Require(AModule::HostApp)->OpenWeb());
    auto file = Require(Require(Require(web->TopFolder())->FolderFiles())->Item(imageText));
    // Returns the web file's name together with the local path converted from its URL.
    return tabrix::tables::WebImage{file->Name(), AModule::UrlToLocalPath(file->URL())};
}

}  // namespace

// Change handlers are wired only on the five number boxes with spins. Text7, Text8 and Text9 are
// taken as typed.
frmInsertTable::frmInsertTable() : Form("frmInsertTable") {
    FavList.Click = [this] { FavList_Click(); };
    Command11.Click = [this] { Command11_Click(); };
    Command10.Click = [this] { Command10_Click(); };
    Text1.Change = [this] { Text1_Change(); };
    Text2.Change = [this] { Text2_Change(); };
    Text3.Change = [this] { Text3_Change(); };
    Text4.Change = [this] { Text4_Change(); };
    Text5.Change = [this] { Text5_Change(); };
    Command1.Click = [this] { Command1_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    Command5.Click = [this] { Command5_Click(); };
    Command6.Click = [this] { Command6_Click(); };
    Command8.Click = [this] { Command8_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command7.Click = [this] { Command7_Click(); };
}

void frmInsertTable::Design() {
    SetCaption(" Add Table");
    SetBorderStyle(win::FormBorder::kFixedToolWindow);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(win::StartPosition::kCenterScreen);
    SetClientSize(4695, 7785);

    Label1.SetCaption("Favourite Configurations:");
    Label1.Move(120, 150, 1935, 255);
    // A dropdown list lets the author pick only the listed configurations and type nothing.
    FavList.SetStyle(win::ComboStyle::kDropdownList);
    FavList.Move(2040, 120, 1695, 315);
    FavList.SetTabIndex(0);
    Command11.SetCaption("+");
    Command11.Move(3780, 120, 375, 315);
    Command11.SetTabIndex(1);
    Command10.SetCaption("-");
    Command10.Move(4200, 120, 375, 315);
    Command10.SetTabIndex(2);
    // savimage is never shown. It only records the image text of the loaded configuration.
    savimage.SetVisible(false);
    savimage.Move(120, 7320, 615, 285);

    Frame2.SetCaption(" Table ");
    Frame2.Move(120, 540, 4455, 2655);
    Label2.SetCaption("Table Alignment :");
    Label2.Move(120, 300, 1455, 255);
    Combo2.Move(1680, 240, 2655, 315);
    DesignCombo(Combo2, {"Default", "Left", "Right", "Center", "Justify"});
    Combo2.SetTabIndex(3);
    Label3.SetCaption("Width :");
    Label3.Move(120, 660, 1455, 255);
    Text7.SetText("800");
    Text7.Move(1680, 600, 855, 315);
    Text7.SetTabIndex(4);
    chkPerc.SetCaption("%");
    chkPerc.Move(2640, 630, 615, 255);
    chkPerc.SetTabIndex(5);
    Label4.SetCaption("Rows :");
    Label4.Move(120, 1020, 1455, 255);
    Text1.Move(1680, 960, 615, 315);
    Text1.SetTabIndex(6);
    UpDown1.Move(2295, 960, 255, 315);
    // Rows and columns spin from 1 to 500 and start at 2. Spacing and padding run from 0 to 100,
    // and the border from 0 to 20.
    DesignSpin(UpDown1, Text1, 1, 500, 2);
    Label5.SetCaption("Columns :");
    Label5.Move(120, 1380, 1455, 255);
    Text2.Move(1680, 1320, 615, 315);
    Text2.SetTabIndex(7);
    UpDown2.Move(2295, 1320, 255, 315);
    DesignSpin(UpDown2, Text2, 1, 500, 2);
    Label6.SetCaption("Cell Spacing :");
    Label6.Move(2640, 1020, 1095, 255);
    Text4.Move(3720, 960, 375, 315);
    Text4.SetTabIndex(8);
    UpDown3.Move(4095, 960, 255, 315);
    DesignSpin(UpDown3, Text4, 0, 100, 0);
    Label7.SetCaption("Cell Padding :");
    Label7.Move(2640, 1380, 1095, 255);
    Text3.Move(3720, 1320, 375, 315);
    Text3.SetTabIndex(9);
    UpDown4.Move(4095, 1320, 255, 315);
    DesignSpin(UpDown4, Text3, 0, 100, 0);
    Label8.SetCaption("Cell V Alignment :");
    Label8.Move(120, 1860, 1455, 255);
    Combo3.Move(1680, 1800, 2655, 315);
    DesignCombo(Combo3, {"Default", "Top", "Middle", "Baseline", "Bottom"});
    Combo3.SetTabIndex(10);
    Label9.SetCaption("Cell H Alignment :");
    Label9.Move(120, 2220, 1455, 255);
    Combo4.Move(1680, 2160, 2655, 315);
    DesignCombo(Combo4, {"Default", "Left", "Right", "Center", "Justify"});
    Combo4.SetTabIndex(11);

    Frame3.SetCaption(" Background ");
    Frame3.Move(120, 3300, 4455, 1095);
    // Places the label, the swatch and the "..." button by the three rectangles given, inside the
    // Background frame.
    tabrix::colour::DesignSwatch(
        Label10, "Color : ", ColBack, Command6,
        {{120, 300, 855, 255}, {1080, 240, 375, 315}, {1500, 240, 375, 315}});
    Command6.SetCaption("...");
    Command6.SetTabIndex(12);
    Label11.SetCaption("Image :");
    Label11.Move(120, 660, 855, 255);
    Text6.Move(1080, 600, 2775, 315);
    Text6.SetTabIndex(13);
    Command8.SetCaption("...");
    Command8.Move(3960, 600, 375, 315);
    Command8.SetTabIndex(14);

    Frame1.SetCaption(" Borders ");
    Frame1.Move(120, 4500, 4455, 1455);
    Label12.SetCaption("Border Size :");
    Label12.Move(120, 300, 1095, 255);
    Text5.Move(1320, 240, 375, 315);
    Text5.SetTabIndex(15);
    UpDown5.Move(1695, 240, 255, 315);
    DesignSpin(UpDown5, Text5, 0, 20, 0);
    struct SwatchDesign {
        win::Label& label;
        const char* caption;
        win::PictureBox& swatch;
        win::CommandButton& button;
        std::int32_t left;
        std::int32_t top;
    };
    const SwatchDesign swatches[] = {
        {Label13, "Border Color :", ColBorder1, Command1, 120, 600},
        {Label14, "Light Border :", ColBorder2, Command4, 120, 960},
        {Label15, "Dark Border :", ColBorder3, Command5, 2280, 960},
    };
    // Tab indexes continue from 16: the border buttons take 16 to 18, the content options 19 to
    // 21, and then Text8, Text9, Cancel and Insert Table take 22 to 25.
    std::int16_t tab = 16;
    for (const SwatchDesign& d : swatches) {
        // The label sits 60 twips below its row's top, the swatch at left+1200 and the button at
        // left+1620.
        tabrix::colour::DesignSwatch(d.label, d.caption, d.swatch, d.button,
                                     {{d.left, d.top + 60, 1095, 255},
                                      {d.left + 1200, d.top, 375, 315},
                                      {d.left + 1620, d.top, 375, 315}});
        d.button.SetCaption("...");
        d.button.SetTabIndex(tab++);
    }

    Frame4.SetCaption(" Selected Content ");
    Frame4.Move(120, 6060, 4455, 1095);
    const char* const options[] = {"Overwrite", "Center In Table", "Place In Cell at"};
    for (std::int16_t i = 0; i < 3; ++i) {
        // Each option is placed inside Frame4, so its coordinates are relative to that frame.
        win::OptionButton& option = Option1.Add(i, &Frame4);
        option.SetCaption(options[i]);
        // Option 0 sits at (120, 300), option 1 at (2280, 300) and option 2 at (120, 660), beside
        // Text8 and Text9.
        option.Move(i == 1 ? 2280 : 120, i == 2 ? 660 : 300, 1935, 255);
        option.SetTabIndex(tab++);
    }
    // "Overwrite" is the default content choice.
    Option1[0].SetValue(true);
    Text8.SetText("1");
    Text8.SetAlignment(win::Alignment::kCenter);
    Text8.Move(2040, 630, 375, 315);
    Text8.SetTabIndex(tab++);
    Text9.SetText("1");
    Text9.SetAlignment(win::Alignment::kCenter);
    Text9.Move(2460, 630, 375, 315);
    Text9.SetTabIndex(tab++);

    File1.Move(360, 3600, 1215, 1035);
    // File1 takes no tab stop. It only lists a configuration's image files for importing.
    File1.SetTabStop(false);
    Command7.SetStyle(1);
    Command7.SetCaption("Cancel...");
    Command7.Move(1080, 7260, 1575, 375);
    Command7.SetTabIndex(tab++);
    Command2.SetStyle(1);
    Command2.SetCaption("Insert Table");
    Command2.Move(2880, 7260, 1575, 375);
    Command2.SetTabIndex(tab++);
}

void frmInsertTable::Form_Load() {
    // Loading the list also chooses its last entry, which loads that configuration into the
    // controls.
    Step([&] { LoadFavouriteList(); });
    // The image folder of a configuration is pointed at only when "Insert Table" imports it.
    Step([&] { File1.SetPath(AModule::AddinFolder().string()); });
}

std::int32_t frmInsertTable::WhatLocalRGB(const std::string& ValHex) const {
    return tabrix::tables::WhatLocalRGB(ValHex);
}

tabrix::tables::FavConfigStore frmInsertTable::Store() const {
    // A new store object on the add-in folder for every action, so each one reads the file as it
    // is at that moment.
    return tabrix::tables::FavConfigStore(AModule::AddinFolder());
}

tabrix::tables::TableSettings frmInsertTable::SettingsFromControls() const {
    tabrix::tables::TableSettings s;
    s.TableAlign = Combo2.Text();
    s.Width = Text7.Text();
    // Only the checked state 1 counts as a percentage width.
    s.WidthPercent = chkPerc.Value() == 1;
    s.Rows = Text1.Text();
    s.Columns = Text2.Text();
    s.CellSpacing = Text4.Text();
    s.CellPadding = Text3.Text();
    s.CellVAlign = Combo3.Text();
    s.CellHAlign = Combo4.Text();
    // Colours are taken from each swatch's tooltip text.
    s.BgColor = ColBack.ToolTipText();
    s.BgImage = Text6.Text();
    s.Border = Text5.Text();
    s.BorderColor = ColBorder1.ToolTipText();
    s.BorderColorLight = ColBorder2.ToolTipText();
    s.BorderColorDark = ColBorder3.ToolTipText();
    // Overwrite applies unless an option is set. Option indexes 0 to 2 are cast straight to
    // SelectedContent, and the last set option wins.
    s.Content = tabrix::tables::SelectedContent::Overwrite;
    for (std::int16_t i = 0; i < 3; ++i) {
        if (Option1.Exists(i) && Option1[i].Value()) {
            s.Content = static_cast<tabrix::tables::SelectedContent>(i);
        }
    }
    // Text8 holds the cell's column and Text9 its row.
    s.CellColumn = Text8.Text();
    s.CellRow = Text9.Text();
    return s;
}

void frmInsertTable::ShowStoredSettings(const tabrix::tables::TableSettings& s,
                                        const std::string& image) {
    // In the order a configuration has always been loaded; each number box normalises itself as
    // its text is written.
    Combo2.SetText(s.TableAlign);
    Text7.SetText(s.Width);
    chkPerc.SetValue(s.WidthPercent ? 1 : 0);
    Text1.SetText(s.Rows);
    Text2.SetText(s.Columns);
    Text4.SetText(s.CellSpacing);
    Text3.SetText(s.CellPadding);
    Combo3.SetText(s.CellVAlign);
    Combo4.SetText(s.CellHAlign);
    // Text6 and savimage get the same text. That marks the background image as the configuration's
    // until the author changes Text6.
    Text6.SetText(image);
    savimage.SetText(image);
    tabrix::colour::ShowSwatchColour(ColBack, s.BgColor);
    Text5.SetText(s.Border);
    tabrix::colour::ShowSwatchColour(ColBorder1, s.BorderColor);
    tabrix::colour::ShowSwatchColour(ColBorder2, s.BorderColorLight);
    tabrix::colour::ShowSwatchColour(ColBorder3, s.BorderColorDark);
}

const tabrix::tables::FavConfigEntry* frmInsertTable::ChosenEntry() const {
    const std::int32_t index = FavList.ListIndex();
    // nullptr when nothing is chosen, or when FavList's index falls outside entries_.
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) {
        return nullptr;
    }
    return &entries_[static_cast<std::size_t>(index)];
}

void frmInsertTable::LoadFavouriteList() {
    FavList.Clear();
    // entries_ is replaced together with FavList, so their positions match.
    entries_ = Store().List();
    for (const tabrix::tables::FavConfigEntry& entry : entries_) {
        FavList.AddItem(entry.Name);
    }
    // The last entry is chosen, so after a save the dialog shows the new configuration.
    if (!entries_.empty()) {
        // Choosing the entry loads it (FavList_Click).
        FavList.SetListIndex(static_cast<int>(entries_.size()) - 1);
    }
}

void frmInsertTable::FavList_Click() {
    const tabrix::tables::FavConfigEntry* entry = ChosenEntry();
    if (entry == nullptr) {
        return;
    }
    // An entry whose record can no longer be loaded leaves every control unchanged.
    const std::optional<tabrix::tables::FavTableRecord> record = Store().Load(*entry);
    if (!record) {
        return;
    }
    // The record is merged into the current control values, not into blank settings.
    tabrix::tables::TableSettings settings = SettingsFromControls();
    tabrix::tables::LoadRecordIntoSettings(*record, settings);
    ShowStoredSettings(settings, record->BgImage.value_or(""));
}

void frmInsertTable::Command11_Click() {
    const std::string name =
        win::InputBox(kSavePrompt, std::string(tabrix::tables::kMessageTitle), "");
    const std::string title(tabrix::tables::kMessageTitle);
    // A duplicate is checked against entries_, the list as last loaded, not against the file.
    // Every outcome other than Accepted shows its message and saves nothing.
    switch (tabrix::tables::FavConfigStore::CheckNewName(name, entries_)) {
        case tabrix::tables::NewNameCheck::NoName:
            win::MsgBox(std::string(tabrix::tables::kNoNameMessage), win::MsgBoxStyle::Exclamation,
                        title);
            return;
        case tabrix::tables::NewNameCheck::Invalid:
            win::MsgBox(std::string(tabrix::tables::kInvalidNameMessage),
                        win::MsgBoxStyle::Information, title);
            return;
        case tabrix::tables::NewNameCheck::Duplicate:
            win::MsgBox(std::string(tabrix::tables::kDuplicateNameMessage),
                        win::MsgBoxStyle::Exclamation, title);
            return;
        case tabrix::tables::NewNameCheck::Accepted:
            break;
    }
    const tabrix::tables::StoreResult saved =
        Store().Save(tabrix::tables::RecordFromSettings(SettingsFromControls(), name), Text6.Text(),
                     FindInOpenWeb);
    if (!saved) {
        tabrix::tables::ShowStoreFailure(tabrix::tables::StoreItem::Configuration,
                                         tabrix::tables::StoreAction::Save, name, saved.Reason);
    }
    // The new configuration is the last entry: the dialog shows it as the file keeps it.
    Step([&] { LoadFavouriteList(); });
}

void frmInsertTable::Command10_Click() {
    const std::string title(tabrix::tables::kMessageTitle);
    if (ChosenEntry() == nullptr) {
        win::MsgBox(std::string(tabrix::tables::kSelectBeforeDeletingMessage),
                    win::MsgBoxStyle::Information, title);
        return;
    }
    if (win::MsgBox(std::string(tabrix::tables::kConfirmDeletingMessage),
                    win::MsgBoxStyle::Question | win::MsgBoxStyle::YesNo,
                    title) != win::MsgBoxResult::Yes) {
        return;
    }
    // DoEvents lets pending messages run after the question. The entry is therefore looked up
    // again, because the list may have changed or the form may have been unloaded in the meantime.
    win::DoEvents();
    const tabrix::tables::FavConfigEntry* entry = ChosenEntry();
    if (entry == nullptr) {
        return;
    }
    // The name is copied before Delete, which works by name alone.
    const std::string name = entry->Name;
    const tabrix::tables::StoreResult deleted = Store().Delete(name);
    if (!deleted) {
        tabrix::tables::ShowStoreFailure(tabrix::tables::StoreItem::Configuration,
                                         tabrix::tables::StoreAction::Delete, name, deleted.Reason);
    }
    // The list is reloaded only while the form is still loaded.
    if (IsLoaded()) {
        Step([&] { LoadFavouriteList(); });
    }
}

void frmInsertTable::Text1_Change() {
    // Rows and Columns may not be 0.
    NormaliseNumberBox(Text1, true);
}
void frmInsertTable::Text2_Change() {
    NormaliseNumberBox(Text2, true);
}
void frmInsertTable::Text3_Change() {
    NormaliseNumberBox(Text3, false);
}
void frmInsertTable::Text4_Change() {
    NormaliseNumberBox(Text4, false);
}
void frmInsertTable::Text5_Change() {
    NormaliseNumberBox(Text5, false);
}

void frmInsertTable::Command1_Click() {
    AModule::PickColour(ColBorder1);
}
void frmInsertTable::Command4_Click() {
    AModule::PickColour(ColBorder2);
}
void frmInsertTable::Command5_Click() {
    AModule::PickColour(ColBorder3);
}
void frmInsertTable::Command6_Click() {
    AModule::PickColour(ColBack);
}

void frmInsertTable::Command8_Click() {
    // An empty source means no picture was picked, and Text6 stays as it was.
    const std::string source = AModule::PickPictureSrc();
    if (source.empty()) {
        return;
    }
    // savimage stays: a picture picked here is never imported from a configuration's folder.
    Text6.SetText(tabrix::tables::BackgroundImageText(source, WebLocation()));
}

void frmInsertTable::ImportConfigurationImages() {
    // For example, with savimage "bg.gif", Text6 "bg.gif" imports the folder, while Text6
    // "other.gif" returns here.
    if (savimage.Text().empty() || Text6.Text() != savimage.Text()) {
        return;  // the background image is no longer the loaded configuration's
    }
    const tabrix::tables::FavConfigEntry* entry = ChosenEntry();
    if (entry == nullptr) {
        return;
    }
    // Only a name that may name a folder reaches one, and a folder that is not there leaves the
    // file list where it was: nothing outside the configuration's own folder is ever imported.
    const std::optional<std::filesystem::path> folder = Store().ImageFolder(entry->Name);
    if (!folder || !Step([&] { File1.SetPath(folder->string()); })) {
        return;
    }
    // The file list has already moved to the folder. Without an open web, nothing is imported.
    if (WebLocation().empty()) {
        return;
    }
    const std::shared_ptr<tabrix::host::SiteFolder> target = AModule::GetPageFolder();
    if (!target) {
        return;
    }
    for (std::int32_t i = 0; i < File1.ListCount(); ++i) {
        // A file the editor does not take is passed over; the next one is tried.
        Step([&] {
            Require(target->FolderFiles())->ImportFile((*folder / File1.List(i)).string(), 0);
        });
    }
}

void frmInsertTable::Command2_Click() {
    const tabrix::tables::TableSettings before = SettingsFromControls();
    // "Center In Table" writes the centre cell into Text9 and Text8 before the settings are read
    // again below, so the build uses it.
    if (before.Content == tabrix::tables::SelectedContent::CenterInTable) {
        Step([&] {
            const tabrix::tables::CellTexts centre =
                tabrix::tables::CentreCell(Text1.Text(), Text2.Text());
            Text9.SetText(centre.Row);
            Text8.SetText(centre.Column);
        });
    }

    std::shared_ptr<tabrix::page::Document> document;
    std::optional<tabrix::page::TextRange> range;
    std::string selectionHtml;
    // Each page call is its own Step. The selection's HTML is captured before anything is pasted,
    // so it can be placed into the new table.
    Step([&] { document = Require(AModule::HostApp)->PageDocument(); });
    Step([&] { range.emplace(Require(document)->selection().createRange()); });
    Step([&] { selectionHtml = Require(range)->htmlText(); });
    Step([&] { Require(range)->select(); });

    // Rows or columns beyond what a table can have build nothing: nothing is imported or pasted
    // and the page stays as it was.
    tabrix::tables::TableSettings settings = SettingsFromControls();
    // The loaded configuration's picture is imported into the page's folder under its file name,
    // which the table then refers to; a picture the author typed or picked goes in as it stands.
    if (!savimage.Text().empty() && Text6.Text() == savimage.Text()) {
        // The configuration's picture is referred to by file name once it has been imported into
        // the page's folder.
        settings.BgImage = tabrix::page::FileNameAsReference(settings.BgImage);
    }
    // TableSizeOf is called only as a test. If it fails, the import, the build and the paste are
    // all skipped.
    if (Step([&] { (void)tabrix::tables::TableSizeOf(settings); })) {
        Step([&] { ImportConfigurationImages(); });
        std::string html;
        // The paste happens only when the build succeeded, so a failed build leaves the selection
        // as it was.
        if (Step([&] { html = tabrix::tables::BuildTableHtml(settings, selectionHtml); })) {
            Step([&] { Require(range)->pasteHTML(html); });
        }
    }
    // The dialog unloads after Insert Table whatever happened.
    Step([&] { Unload(); });
}

void frmInsertTable::Command7_Click() {
    Unload();
}
