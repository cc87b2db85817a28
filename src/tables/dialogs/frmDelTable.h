// The Remove Table dialog: removes the table at the cursor, or replaces it by the markup of its
// non-empty cells joined by the chosen separator.
#pragma once

#include <cstdint>

#include "platform/win/command_button.h"
#include "platform/win/control_array.h"
#include "platform/win/form.h"
#include "platform/win/option_button.h"

class frmDelTable : public tabrix::win::Form {
  public:
    frmDelTable();

    tabrix::win::ControlArray<tabrix::win::OptionButton> Option1{*this, "Option1"};
    tabrix::win::CommandButton Command7{*this, "Command7"};
    tabrix::win::CommandButton Command1{*this, "Command1"};

    // The index of the option clicked last since the add-in was loaded ("Delete All" before
    // any click). It outlives the window, while the options reopen unselected.
    std::int16_t RemoveMode = 0;

    void Option1_Click(std::int16_t Index);
    void Command1_Click();
    void Command7_Click();

  protected:
    void Design() override;
};
