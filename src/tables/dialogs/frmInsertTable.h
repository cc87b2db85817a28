// The Insert Table dialog " Add Table": the author sets up a table (alignment, width, rows,
// columns, spacing, padding, cell alignments, background colour and image, border and its three
// colours) and chooses what becomes of the page's selection; "Insert Table" builds the whole table
// as one string and pastes it over the selection. The row at the top holds the named
// configurations of "tablefav.dat": choosing one loads it, "+" saves the settings under a new
// name, "-" deletes the chosen one.
//
// Shown modal, one instance (Forms::Get<frmInsertTable>()). The HTML, the record layout and the
// store's file rules live in table_html.h, fav_table_record.h and fav_config_store.h; this class
// only wires the controls to them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/command_button.h"
#include "platform/win/control_array.h"
#include "platform/win/file_list_box.h"
#include "platform/win/form.h"
#include "platform/win/frame.h"
#include "platform/win/label.h"
#include "platform/win/list_box.h"
#include "platform/win/option_button.h"
#include "platform/win/picture_box.h"
#include "platform/win/text_box.h"
#include "platform/win/up_down.h"
#include "tables/page/table_html.h"
#include "tables/stores/fav_config_store.h"

class frmInsertTable : public tabrix::win::Form {
  public:
    frmInsertTable();

    // The configuration row.
    tabrix::win::Label Label1{*this, "Label1"};
    tabrix::win::ComboBox FavList{*this, "FavList"};
    tabrix::win::CommandButton Command11{*this, "Command11"};
    tabrix::win::CommandButton Command10{*this, "Command10"};
    // The image field of the configuration last loaded.
    tabrix::win::TextBox savimage{*this, "savimage"};

    tabrix::win::Frame Frame2{*this, "Frame2"};
    tabrix::win::Label Label2{*this, "Label2", &Frame2};
    tabrix::win::ComboBox Combo2{*this, "Combo2", &Frame2};
    tabrix::win::Label Label3{*this, "Label3", &Frame2};
    tabrix::win::TextBox Text7{*this, "Text7", &Frame2};
    tabrix::win::CheckBox chkPerc{*this, "chkPerc", &Frame2};
    tabrix::win::Label Label4{*this, "Label4", &Frame2};
    tabrix::win::TextBox Text1{*this, "Text1", &Frame2};
    tabrix::win::UpDown UpDown1{*this, "UpDown1", &Frame2};
    tabrix::win::Label Label5{*this, "Label5", &Frame2};
    tabrix::win::TextBox Text2{*this, "Text2", &Frame2};
    tabrix::win::UpDown UpDown2{*this, "UpDown2", &Frame2};
    tabrix::win::Label Label6{*this, "Label6", &Frame2};
    tabrix::win::TextBox Text4{*this, "Text4", &Frame2};
    tabrix::win::UpDown UpDown3{*this, "UpDown3", &Frame2};
    tabrix::win::Label Label7{*this, "Label7", &Frame2};
    tabrix::win::TextBox Text3{*this, "Text3", &Frame2};
    tabrix::win::UpDown UpDown4{*this, "UpDown4", &Frame2};
    tabrix::win::Label Label8{*this, "Label8", &Frame2};
    tabrix::win::ComboBox Combo3{*this, "Combo3", &Frame2};
    tabrix::win::Label Label9{*this, "Label9", &Frame2};
    tabrix::win::ComboBox Combo4{*this, "Combo4", &Frame2};

    tabrix::win::Frame Frame3{*this, "Frame3"};
    tabrix::win::Label Label10{*this, "Label10", &Frame3};
    tabrix::win::PictureBox ColBack{*this, "ColBack", &Frame3};
    tabrix::win::CommandButton Command6{*this, "Command6", &Frame3};
    tabrix::win::Label Label11{*this, "Label11", &Frame3};
    tabrix::win::TextBox Text6{*this, "Text6", &Frame3};
    tabrix::win::CommandButton Command8{*this, "Command8", &Frame3};

    tabrix::win::Frame Frame1{*this, "Frame1"};
    tabrix::win::Label Label12{*this, "Label12", &Frame1};
    tabrix::win::TextBox Text5{*this, "Text5", &Frame1};
    tabrix::win::UpDown UpDown5{*this, "UpDown5", &Frame1};
    tabrix::win::Label Label13{*this, "Label13", &Frame1};
    tabrix::win::PictureBox ColBorder1{*this, "ColBorder1", &Frame1};
    tabrix::win::CommandButton Command1{*this, "Command1", &Frame1};
    tabrix::win::Label Label14{*this, "Label14", &Frame1};
    tabrix::win::PictureBox ColBorder2{*this, "ColBorder2", &Frame1};
    tabrix::win::CommandButton Command4{*this, "Command4", &Frame1};
    tabrix::win::Label Label15{*this, "Label15", &Frame1};
    tabrix::win::PictureBox ColBorder3{*this, "ColBorder3", &Frame1};
    tabrix::win::CommandButton Command5{*this, "Command5", &Frame1};

    tabrix::win::Frame Frame4{*this, "Frame4"};
    tabrix::win::ControlArray<tabrix::win::OptionButton> Option1{*this, "Option1"};
    tabrix::win::TextBox Text8{*this, "Text8", &Frame4};
    tabrix::win::TextBox Text9{*this, "Text9", &Frame4};

    // Lies under the frames: the files of a configuration's image folder.
    tabrix::win::FileListBox File1{*this, "File1"};
    tabrix::win::CommandButton Command7{*this, "Command7"};
    tabrix::win::CommandButton Command2{*this, "Command2"};

    // An HTML colour text as a colour value 0x00BBGGRR (the swatches of a loaded configuration).
    std::int32_t WhatLocalRGB(const std::string& ValHex) const;

    // The named configurations.
    void LoadFavouriteList();
    void FavList_Click();
    void Command11_Click();
    void Command10_Click();

    void Text1_Change();
    void Text2_Change();
    void Text3_Change();
    void Text4_Change();
    void Text5_Change();
    void Command1_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command8_Click();
    void Command2_Click();
    void Command7_Click();

  protected:
    void Design() override;
    void Form_Load() override;

  private:
    tabrix::tables::FavConfigStore Store() const;
    // The settings as the controls hold them, and the controls set from stored settings.
    tabrix::tables::TableSettings SettingsFromControls() const;
    void ShowStoredSettings(const tabrix::tables::TableSettings& settings,
                            const std::string& image);
    // The configuration of the chosen list entry, if an entry is chosen.
    const tabrix::tables::FavConfigEntry* ChosenEntry() const;
    void ImportConfigurationImages();

    // The entries FavList shows, each standing for the record it was listed from.
    std::vector<tabrix::tables::FavConfigEntry> entries_;
};
