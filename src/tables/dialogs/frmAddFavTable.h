// The dialog " Add Table To Favourites": stores the table at the cursor, with copies of its
// pictures, as a favourite table, and deletes favourites.
//
// The menu command loads it without showing it (Forms::Get<frmAddFavTable>().Load()); its load
// handler shows it modally when a table is at the cursor, and otherwise says so and unloads
// without ever having been visible.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/page/document.h"
#include "platform/page/element.h"
#include "platform/win/command_button.h"
#include "platform/win/control_array.h"
#include "platform/win/form.h"
#include "platform/win/label.h"
#include "platform/win/list_box.h"
#include "platform/win/option_button.h"
#include "platform/win/text_box.h"

class frmAddFavTable : public tabrix::win::Form {
  public:
    frmAddFavTable();

    tabrix::win::Label Label3{*this, "Label3"};
    tabrix::win::ListBox List1{*this, "List1"};
    tabrix::win::CommandButton Command3{*this, "Command3"};
    tabrix::win::Label Label1{*this, "Label1"};
    tabrix::win::TextBox txtFavName{*this, "txtFavName"};
    tabrix::win::Label Label2{*this, "Label2"};
    tabrix::win::TextBox txtFavDesc{*this, "txtFavDesc"};
    tabrix::win::Label Label4{*this, "Label4"};
    // Option1(1) "Format and HTML", Option1(0) "Format Only".
    tabrix::win::ControlArray<tabrix::win::OptionButton> Option1{*this, "Option1"};
    tabrix::win::Label Label5{*this, "Label5"};
    tabrix::win::CommandButton Command1{*this, "Command1"};
    tabrix::win::CommandButton Command2{*this, "Command2"};

    // The table at the cursor when the dialog loaded.
    bool TableFound = false;
    tabrix::page::Element* Table = nullptr;

    void FindTableAtCursor();
    void LoadFavouriteList();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

  protected:
    void Design() override;
    void Form_Load() override;

  private:
    // The page the table belongs to, held while the dialog works on the table.
    std::shared_ptr<tabrix::page::Document> page_;
    // The whole index line of each entry of List1, at the same position: what "-" deletes.
    std::vector<std::string> listedLines_;
};
