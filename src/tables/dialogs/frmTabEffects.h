// The Table Effects dialog: recolours the table at the cursor with a stored configuration, a
// gradient, alternating colours or a checker board.
//
// One of the four effect options is always chosen ("From Favorites " when the dialog opens) and
// shows its frame; the others are hidden with their values kept. "Apply Effect" finds the table
// at the cursor at that moment, applies the chosen effect, and the dialog unloads whatever
// happened; "Cancel..." unloads it. Every opening starts from the design values: white swatches,
// both directions on "Rows".
#pragma once

#include <cstdint>
#include <memory>

#include "platform/page/document.h"
#include "platform/page/element.h"
#include "platform/win/command_button.h"
#include "platform/win/control_array.h"
#include "platform/win/file_list_box.h"
#include "platform/win/form.h"
#include "platform/win/frame.h"
#include "platform/win/label.h"
#include "platform/win/list_box.h"
#include "platform/win/option_button.h"
#include "platform/win/picture_box.h"

class frmTabEffects : public tabrix::win::Form {
  public:
    frmTabEffects();

    // The effect: 0 gradient, 1 stored configuration, 2 alternate colours, 3 checker board.
    tabrix::win::ControlArray<tabrix::win::OptionButton> Option1{*this, "Option1"};

    tabrix::win::Frame Frame1{*this, "Frame1"};
    tabrix::win::Label Label1{*this, "Label1", &Frame1};
    tabrix::win::ComboBox FavList{*this, "FavList", &Frame1};
    tabrix::win::Label Label6{*this, "Label6", &Frame1};

    tabrix::win::Frame Frame2{*this, "Frame2"};
    tabrix::win::Label Label2{*this, "Label2", &Frame2};
    tabrix::win::PictureBox GradCol1{*this, "GradCol1", &Frame2};
    tabrix::win::CommandButton Command1{*this, "Command1", &Frame2};
    tabrix::win::Label Label3{*this, "Label3", &Frame2};
    tabrix::win::PictureBox GradCol2{*this, "GradCol2", &Frame2};
    tabrix::win::CommandButton Command4{*this, "Command4", &Frame2};
    tabrix::win::ControlArray<tabrix::win::OptionButton> Option2{*this, "Option2"};

    tabrix::win::Frame Frame3{*this, "Frame3"};
    tabrix::win::Label Label4{*this, "Label4", &Frame3};
    tabrix::win::PictureBox AltCol1{*this, "AltCol1", &Frame3};
    tabrix::win::CommandButton Command5{*this, "Command5", &Frame3};
    tabrix::win::Label Label5{*this, "Label5", &Frame3};
    tabrix::win::PictureBox AltCol2{*this, "AltCol2", &Frame3};
    tabrix::win::CommandButton Command6{*this, "Command6", &Frame3};
    tabrix::win::ControlArray<tabrix::win::OptionButton> Option3{*this, "Option3"};

    tabrix::win::Frame Frame4{*this, "Frame4"};
    tabrix::win::Label Label7{*this, "Label7", &Frame4};
    tabrix::win::PictureBox picChecker1{*this, "picChecker1", &Frame4};
    tabrix::win::CommandButton Command8{*this, "Command8", &Frame4};
    tabrix::win::Label Label8{*this, "Label8", &Frame4};
    tabrix::win::PictureBox picChecker2{*this, "picChecker2", &Frame4};
    tabrix::win::CommandButton Command3{*this, "Command3", &Frame4};

    // Outside the visible area: the files of a configuration's image folder.
    tabrix::win::FileListBox File1{*this, "File1"};

    tabrix::win::CommandButton Command7{*this, "Command7"};
    tabrix::win::CommandButton Command2{*this, "Command2"};

    // The table at the cursor, found afresh by every "Apply Effect" and held only while it runs.
    bool TableFound = false;
    tabrix::page::Element* Table = nullptr;

    void Option1_Click(std::int16_t Index);
    void Command1_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command8_Click();
    void Command3_Click();
    void Command2_Click();
    void Command7_Click();

  protected:
    void Design() override;
    void Form_Load() override;

  private:
    void FindTableAtCursor();
    void LoadFavouriteList();
    void ApplyFavouriteConfig();
    void ApplyGradient();
    void ApplyAlternateColors();
    void ApplyCheckerBoard();

    std::shared_ptr<tabrix::page::Document> page_;  // the page of `Table`
};
