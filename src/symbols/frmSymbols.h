// The symbol dialog " Dizi Razuzur": a grid of 191 characters. Moving the mouse over one shows it
// enlarged with the HTML it would insert; double-clicking it pastes that HTML over the page's
// selection and closes the dialog.
//
// Shown modeless, one instance (Forms::Get<frmSymbols>()). Each label of the array ASymb stands
// for the character whose code is its index; element 0 is the hidden template the others copy.
#pragma once

#include <cstdint>

#include "platform/win/command_button.h"
#include "platform/win/control_array.h"
#include "platform/win/form.h"
#include "platform/win/label.h"
#include "platform/win/picture_box.h"
#include "platform/win/text_box.h"

class frmSymbols : public tabrix::win::Form {
  public:
    frmSymbols();

    tabrix::win::Label Label1{*this, "Label1"};
    tabrix::win::PictureBox Picture1{*this, "Picture1"};
    tabrix::win::ControlArray<tabrix::win::Label> ASymb{*this, "ASymb"};
    tabrix::win::Label lblPreview{*this, "lblPreview"};
    tabrix::win::TextBox Text1{*this, "Text1"};
    tabrix::win::CommandButton Command3{*this, "Command3"};

    void ASymb_MouseMove(std::int16_t Index, std::int16_t Button, std::int16_t Shift, float X,
                         float Y);
    void ASymb_DblClick(std::int16_t Index);
    void Command3_Click();

  protected:
    void Design() override;
    void Form_Load() override;

  private:
    void LoadEntityTable();
};
