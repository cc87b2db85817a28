// The About dialog: the banner, the revision, the maker's notice linking to its web page, and a
// Close button. Everything it shows is fixed; it has no loading code of its own.
#pragma once

#include "platform/win/command_button.h"
#include "platform/win/form.h"
#include "platform/win/frame.h"
#include "platform/win/label.h"

class AboutTools1 : public tabrix::win::Form {
  public:
    // The maker's web page that the notice opens.
    static constexpr const char* kMakerAddress = "https://www.korvelmedia.example/tabrix/";

    AboutTools1();

    tabrix::win::Image Image3{*this, "Image3"};
    tabrix::win::Image Image2{*this, "Image2"};
    tabrix::win::Line Line1{*this, "Line1"};
    tabrix::win::Label Label18{*this, "Label18"};
    tabrix::win::Label Label1{*this, "Label1"};
    tabrix::win::CommandButton Command1{*this, "Command1"};

  protected:
    void Design() override;

  private:
    void Command1_Click();
    void Label18_Click();
};
