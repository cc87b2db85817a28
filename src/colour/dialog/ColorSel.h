// The colour selection dialog through which the table dialogs choose every colour. It edits
// the swatch that AModule::TargetSwatch names: OK (or a double-click in the colour box) writes
// the colour box's active colour back into it, as its background colour and as its HTML colour
// text; Cancel leaves it alone. The author can type a colour, pick one from the palettes, or
// gather the colours the page already uses into the custom palette.
#pragma once

#include <string>
#include <vector>

#include "colour/dialog/MBColorBox.h"
#include "platform/win/command_button.h"
#include "platform/win/form.h"
#include "platform/win/label.h"
#include "platform/win/list_box.h"
#include "platform/win/text_box.h"
#include "platform/win/user_control.h"

namespace tabrix::page {
class Document;
}

class ColorSel : public tabrix::win::Form {
  public:
    ColorSel();

    // In tab order: the text box has the focus when the dialog opens.
    tabrix::win::TextBox HTMLColor{*this, "HTMLColor"};
    tabrix::win::CommandButton btDocColors{*this, "btDocColors"};
    tabrix::win::Label Label20{*this, "Label20"};
    tabrix::win::ListBox ColorList{*this, "ColorList"};
    tabrix::win::CommandButton Command7{*this, "Command7"};
    tabrix::win::CommandButton Command2{*this, "Command2"};
    tabrix::win::UserControlHolder<MBColorBox> ColorBox{*this, "ColorBox"};

    // The colour texts that the start tags of the page's elements carry: from the last "#" of
    // each start tag, seven characters (fewer at its end); at most one per element.
    static std::vector<std::string> ColourTextsOf(const tabrix::page::Document& document);

  protected:
    void Design() override;

  private:
    void Command2_Click();
    void Command7_Click();
    void ColorBox_DblClick();
    void ColorBox_Change();
    void HTMLColor_KeyPress(std::int16_t& KeyAscii);
    void btDocColors_Click();
};
