// The dialog " Insert Favourite Table": lists the favourite tables, shows the description of the
// one chosen, pastes it over the page's selection after importing its pictures into the folder
// of the page, and deletes favourites. Shown modally by its menu command.
#pragma once

#include "platform/win/command_button.h"
#include "platform/win/file_list_box.h"
#include "platform/win/form.h"
#include "platform/win/label.h"
#include "platform/win/list_box.h"

class frmInsertFavTab : public tabrix::win::Form {
  public:
    frmInsertFavTab();

    tabrix::win::Label Label1{*this, "Label1"};
    tabrix::win::ListBox List1{*this, "List1"};
    tabrix::win::Label Label5{*this, "Label5"};
    tabrix::win::CommandButton Command2{*this, "Command2"};
    tabrix::win::CommandButton Command1{*this, "Command1"};
    tabrix::win::CommandButton Command3{*this, "Command3"};
    // Unseen, behind List1: the whole index line of each entry of List1, at the same place.
    tabrix::win::ListBox List2{*this, "List2"};
    // Unseen, behind List1: the files of a favourite's image folder.
    tabrix::win::FileListBox File1{*this, "File1"};

    void LoadFavouriteList();
    void List1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

  protected:
    void Design() override;
    void Form_Load() override;
};
