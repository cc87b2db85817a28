/*
 * Checks UserControl hosting with TestBox, a control with a panel, a combo and a button, placed on
 * the frmHost dialog through UserControlHolder. The holder makes a new TestBox at each load and
 * fills it from the properties stored in Design. It then runs OnCreated so the form can hook the
 * instance's events, and it drops the instance at unload. Events are recorded in the shared Trace
 * list in the order they run. Input queued with Then is delivered while the box's hover timer loop
 * waits inside EnterFocus.
 */
#include "platform/win/user_control.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/rt/error.h"
#include "platform/win/command_button.h"
#include "platform/win/list_box.h"
#include "platform/win/picture_box.h"
#include "platform/win/text_box.h"
#include "support/win_test_support.h"

namespace tabrix::win {
namespace {

std::vector<std::string>& Trace() {
    // One list serves every test; the fixture clears it in SetUp.
    static std::vector<std::string> trace;
    return trace;
}

// A small colour-box-like control: a panel, a palette combo and a button, a hover timer whose
// loop runs inside EnterFocus, a fixed size and a property store.
class TestBox : public UserControl {
  public:
    TestBox() : UserControl("TestBox") {
        SetScaleMode(ScaleMode::kPixels);
        picPopup.SetScaleMode(ScaleMode::kPixels);
        // The panel sits 16 pixels below the top of the control, which the snapshot test relies
        // on.
        picPopup.Move(0, 16, 153, 142);
        picPopup.SetBorderStyle(0);
        picPopup.SetBackColor(Rgb(192, 192, 192));
        DropPal.SetStyle(ComboStyle::kDropdownList);
        DropPal.Move(7, 111, 102, 21);
        MorePal.SetCaption(">>");
        for (const char* item : {"Normal", "Custom"}) {
            DropPal.AddItem(item);
        }
        DropPal.Click = [this] { Trace().push_back("DropPal_Click " + DropPal.Text()); };
        MorePal.Click = [this] { Trace().push_back("MorePal_Click"); };
        // Records the button and the position cut to whole pixels, such as "move 0 20,10".
        picPopup.MouseMove = [this](std::int16_t b, std::int16_t, float x, float y) {
            Trace().push_back("move " + std::to_string(b) + " " + std::to_string(int(x)) + "," +
                              std::to_string(int(y)));
        };
        // A double click on the panel raises the control's own DblClick event for its container.
        picPopup.DblClick = [this] { DblClick(); };
    }
    ~TestBox() override { Trace().push_back("destroyed"); }

    // Declared first because the two controls after it take its address as their container, and
    // members are built in declaration order.
    PictureBox picPopup{*this, "picPopup"};
    ComboBox DropPal{*this, "DropPal", &picPopup};
    CommandButton MorePal{*this, "MorePal", &picPopup};

    Event<std::int32_t&> Change;
    Event<> DblClick;
    // A non-zero start value, so a fresh instance can be told apart from one the test changed.
    std::int32_t Active = 0x123456;
    std::string Html;
    bool timer_on = false;
    int ticks = 0;

    void SetHtml(const std::string& v) {
        Html = v;
        PropertyChanged("HTMLColor");
        // Change takes the colour by reference, so its handler can replace Active.
        std::int32_t& colour = Active;
        Change(colour);
    }

  protected:
    void UserControl_Initialize() override {
        Trace().push_back("Initialize");
        // Selecting the first item raises DropPal's Click, which is why "DropPal_Click Normal"
        // follows "Initialize" in the trace.
        DropPal.SetListIndex(0);
    }
    void UserControl_InitProperties() override { Trace().push_back("InitProperties"); }
    void UserControl_ReadProperties(PropertyBag& bag) override {
        Trace().push_back("ReadProperties");
        // The lower-case name still finds the stored "BackColor", since property names ignore
        // case.
        SetBackColor(bag.ReadLong("backcolor", static_cast<std::int32_t>(kSysWindow)));
        Html = bag.ReadText("HTMLColor", "#000000");
    }
    void UserControl_WriteProperties(PropertyBag& bag) override {
        bag.WriteProperty("HTMLColor", Html);
        // Written with a default equal to its value, so it is left out of the saved bag.
        bag.WriteProperty("Palette", std::int32_t{11}, std::int32_t{11});
    }
    void UserControl_Resize() override {
        Trace().push_back("Resize");
        // SetHeight and SetWidth each raise Resize again; the flag makes those nested calls return
        // at once, so one load logs three Resize entries.
        if (fixing_) {
            return;
        }
        fixing_ = true;
        SetHeight(2355);
        SetWidth(2085);
        fixing_ = false;
    }
    void UserControl_EnterFocus() override {
        Trace().push_back("EnterFocus");
        // The loop runs until ExitFocus or Terminate clears timer_on, so EnterFocus does not
        // return while the box has focus.
        timer_on = true;
        TimerLoop loop("timer Hover Timer");
        std::uint32_t last = GetTickCount();
        while (timer_on) {
            if (TicksBetween(last, GetTickCount()) >= 400) {
                last = GetTickCount();
                ++ticks;
            }
            DoEvents();
            // Input run by DoEvents, such as focus leaving or the form unloading, ends the loop
            // before it waits for the next tick.
            if (!timer_on) {
                break;
            }
            loop.WaitUntilTick(last + 400);
        }
        Trace().push_back("loop ended");
    }
    void UserControl_ExitFocus() override {
        Trace().push_back("ExitFocus");
        timer_on = false;
    }
    void UserControl_Click() override { Trace().push_back("Click"); }
    void UserControl_KeyDown(std::int16_t& KeyCode, std::int16_t) override {
        Trace().push_back("KeyDown " + std::to_string(KeyCode));
    }
    void UserControl_Terminate() override {
        Trace().push_back("Terminate");
        timer_on = false;
    }

  private:
    bool fixing_ = false;
};

class frmHost : public Form {
  public:
    frmHost() : Form("ColorSel") {
        // Runs for each new instance, so the handlers are hooked again after every load.
        ColorBox.OnCreated = [this](TestBox& box) {
            box.Change = [this](std::int32_t& c) {
                HTMLColor.SetText(ColorBox->Html);
                c = 0x00FF00;  // by reference: changes the box's colour
            };
            // A double click on the panel unloads the whole dialog, even from inside the hover
            // loop.
            box.DblClick = [this] { Unload(); };
        };
        Command2.Click = [this] { Unload(); };
    }
    TextBox HTMLColor{*this, "HTMLColor"};
    CommandButton Command2{*this, "Command2"};
    UserControlHolder<TestBox> ColorBox{*this, "ColorBox"};

  protected:
    void Design() override {
        SetCaption("Color Selector");
        SetControlBox(false);
        SetFont(Font{"Sans Serif", 8.25});
        ColorBox.Move(0, 0, 1000, 1000);
        // These stored properties are what each new instance reads in ReadProperties.
        ColorBox.StoredProperties().WriteProperty("BackColor", std::int32_t{0x00AD7373});
        ColorBox.StoredProperties().WriteProperty("HTMLColor", std::string());
    }
};

class UserControlTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        Trace().clear();
    }
    frmHost form;
};

TEST_F(UserControlTest, FreshInstanceAtEachLoadReadsStoredPropertiesAndFixesItsSize) {
    form.Load();
    // Order at load: Initialize, the click raised there, ReadProperties, then the outer Resize and
    // the two it causes.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Initialize", "DropPal_Click Normal",
                                                 "ReadProperties", "Resize", "Resize", "Resize"}));
    EXPECT_EQ(form.ColorBox->Width(), 2085);
    EXPECT_EQ(form.ColorBox->Height(), 2355);
    EXPECT_EQ(form.ColorBox.Width(), 2085);
    // The assertions pair 2085 with 139 and 2355 with 157, a ratio of 15 in each.
    EXPECT_EQ(form.ColorBox->window().surface().width(), 139);
    EXPECT_EQ(form.ColorBox->window().surface().height(), 157);
    EXPECT_EQ(form.ColorBox->BackColor(), 0x00AD7373);
    EXPECT_EQ(form.ColorBox->AmbientFont().Name, "Sans Serif");
    form.ColorBox->Active = 5;
    TestBox* first = form.ColorBox.get();
    form.Unload();
    EXPECT_EQ(form.ColorBox.get(), nullptr);
    // After unload the holder has no instance, and reaching through it raises rt::Error.
    EXPECT_THROW(form.ColorBox->Active = 1, rt::Error);
    form.Load();
    EXPECT_NE(form.ColorBox.get(), nullptr);
    // The reload made a new instance, so the 5 set before is gone.
    EXPECT_EQ(form.ColorBox->Active, 0x123456);
    (void)first;
}

TEST_F(UserControlTest, ContainerEventsWithByReferenceArgumentAndPropertyChanges) {
    form.Load();
    std::vector<std::string> notified;
    form.ColorBox.OnPropertyChanged = [&](const std::string& n) { notified.push_back(n); };
    form.ColorBox->SetHtml("#FF0000");
    EXPECT_EQ(form.HTMLColor.Text(), "#FF0000");
    // The form's Change handler set the by-reference colour to 0x00FF00.
    EXPECT_EQ(form.ColorBox->Active, 0x00FF00);
    EXPECT_EQ(notified, (std::vector<std::string>{"HTMLColor"}));
    EXPECT_EQ(form.ColorBox->ChangedProperties(), notified);
    const PropertyBag saved = form.ColorBox.SaveProperties();
    // Saved names are found without regard to case.
    EXPECT_TRUE(saved.Contains("htmlcolor"));
    EXPECT_FALSE(saved.Contains("Palette"));  // equal to its default: left out
}

// The same dialog, telling its own unload events.
class frmWatched : public frmHost {
  protected:
    void Form_QueryUnload(std::int16_t&, std::int16_t) override {
        Trace().push_back("Form_QueryUnload");
    }
    void Form_Unload(std::int16_t&) override { Trace().push_back("Form_Unload"); }
};

// Unloading runs the dialog's and its user control's ending events; discarding it, as the end
// of the editor does, takes its windows (the user control's object goes) but runs no event.
TEST_F(UserControlTest, DiscardingADialogEndsItsWindowsWithoutAnyEvent) {
    // The same form is shown and closed twice, once by Unload and once by DiscardAllForms.
    frmWatched watched;
    std::vector<std::string> closed;
    SetDialogObserver([&](const Shown& s) {
        if (s.kind == ShownKind::kDialogClose) {
            closed.push_back(s.name);
        }
    });
    for (const bool discard : {false, true}) {
        SCOPED_TRACE(discard ? "discarded" : "unloaded");
        watched.Show(ShowMode::kModeless);
        ASSERT_NE(watched.ColorBox.get(), nullptr);
        Trace().clear();
        closed.clear();
        if (discard) {
            DiscardAllForms();
            // Discarding destroys the instance but runs neither the form's unload events nor
            // Terminate.
            EXPECT_EQ(Trace(), std::vector<std::string>{"destroyed"});
        } else {
            watched.Unload();
            EXPECT_EQ(Trace(), (std::vector<std::string>{"Form_QueryUnload", "Form_Unload",
                                                         "Terminate", "destroyed"}));
        }
        EXPECT_FALSE(watched.IsLoaded());
        EXPECT_EQ(watched.ColorBox.get(), nullptr);
        EXPECT_EQ(ActiveDialog(), nullptr);
        // Either way, the closing of the dialog named ColorSel is reported once.
        EXPECT_EQ(closed, std::vector<std::string>{"ColorSel"});
    }
    SetDialogObserver(nullptr);
}

TEST_F(UserControlTest, HoverLoopRunsInsideEnterFocusAndEndsWhenFocusLeaves) {
    form.Show(ShowMode::kModeless);
    // The text box holds focus first, so clicking MorePal moves focus into the box and starts the
    // hover loop.
    EXPECT_EQ(form.ActiveControl(), &form.HTMLColor);
    Trace().clear();
    // Each Then is delivered in turn while the loop waits; the Wait(1000) lets the 400-tick timer
    // fire twice.
    Then([] { MouseControl("ColorBox.picPopup", MouseAction::kMove, 20, 10); });
    Then([] { Wait(1000); });
    Then([] { ChooseItem("ColorBox.DropPal", "Custom"); });
    Then([] { ClickControl("HTMLColor"); });  // the focus leaves the box
    // The click reaches MorePal only after EnterFocus has started the loop, so MorePal_Click
    // follows EnterFocus in the trace.
    ClickControl("ColorBox.MorePal");
    EXPECT_EQ(form.ColorBox->ticks, 2);
    EXPECT_EQ(Trace(),
              (std::vector<std::string>{"EnterFocus", "MorePal_Click", "move 0 20,10",
                                        "DropPal_Click Custom", "ExitFocus", "loop ended"}));
    EXPECT_EQ(form.ActiveControl(), &form.HTMLColor);
    EXPECT_EQ(GetTickCount(), 2000u);
}

TEST_F(UserControlTest, UnloadingFromInsideTheHoverLoopEndsItAndDestroysTheBoxAfterwards) {
    form.Show(ShowMode::kModeless);
    Trace().clear();
    // A double click on the panel unloads the dialog while the hover loop runs.
    Then([] { DblClickControl("ColorBox.picPopup", std::make_pair(30, 30)); });
    Then([&] {
        // Still on the stack: the instance is not destroyed yet.
        EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "destroyed"), 0);
    });
    // Clicking the panel gives the box focus and starts the hover loop that the queued double
    // click then ends.
    ClickControl("ColorBox.picPopup");
    EXPECT_FALSE(form.IsLoaded());
    // The instance is destroyed last, once EnterFocus has returned.
    EXPECT_EQ(Trace().back(), "destroyed");
    EXPECT_NE(std::find(Trace().begin(), Trace().end(), "Terminate"), Trace().end());
}

TEST_F(UserControlTest, ActingOnTheControlItselfUsesItsOwnSurface) {
    form.Show(ShowMode::kModeless);
    Trace().clear();
    // Space arrives in KeyDown as key code 32.
    Then([] { PressKey("ColorBox", "Space"); });
    Then([] { ClickControl("HTMLColor"); });
    // A click on the control's own surface, not on a child, gives it focus and raises its Click.
    ClickControl("ColorBox");
    EXPECT_EQ(Trace(), (std::vector<std::string>{"EnterFocus", "Click", "KeyDown 32", "ExitFocus",
                                                 "loop ended"}));
}

TEST_F(UserControlTest, HoverLoopWithoutInputFailsNamingTheTimer) {
    form.Show(ShowMode::kModeless);
    try {
        // With no input queued, the hover loop's wait fails and the error carries the loop's name.
        ClickControl("ColorBox.MorePal");
        FAIL();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), rt::kErrNoInput);
        EXPECT_NE(std::string(e.what()).find("timer Hover Timer"), std::string::npos);
    }
}

TEST_F(UserControlTest, SnapshotComposesTheControlSurfaceAndItsPanel) {
    form.Show(ShowMode::kModeless);
    DoEvents();
    Surface& own = form.ColorBox->window().surface();
    // A red pixel on the control's own surface, outside the panel.
    own.SetPixel(3, 3, Rgb(255, 0, 0));
    // A filled blue box on the panel from 8 to 18, which appears 16 pixels lower in the snapshot.
    form.ColorBox->picPopup.Box(8, 8, 18, 18, Rgb(0, 0, 255), true);
    const std::string path =
        (std::filesystem::temp_directory_path() / "tabrix_win_snapshot.png").string();
    SnapshotControl("ColorBox", path);
    const Surface image = Surface::ReadPng(path);
    std::filesystem::remove(path);
    EXPECT_EQ(image.width(), 139);
    EXPECT_EQ(image.height(), 157);
    EXPECT_EQ(image.Pixel(3, 3), Rgb(255, 0, 0));
    EXPECT_EQ(image.Pixel(8, 16 + 8), Rgb(0, 0, 255));
    // Just past the box, the panel's own back colour shows.
    EXPECT_EQ(image.Pixel(19, 16 + 19), Rgb(192, 192, 192));
    // Row 15 is above the panel, so it shows the control's back colour from the stored properties.
    EXPECT_EQ(image.Pixel(3, 15), 0x00AD7373);
    // Snapshotting the text box raises rt::Error.
    EXPECT_THROW(SnapshotControl("HTMLColor", path), rt::Error);
}

TEST(PropertyBagTest, NamesIgnoreCaseAndDefaultsAreLeftOut) {
    PropertyBag bag;
    bag.WriteProperty("BackColor", std::int32_t{5}, std::int32_t{5});
    EXPECT_FALSE(bag.Contains("BackColor"));
    bag.WriteProperty("BackColor", std::int32_t{7}, std::int32_t{5});
    EXPECT_EQ(bag.ReadLong("BACKCOLOR", 0), 7);
    // Writing a value equal to its default removes the value stored before.
    bag.WriteProperty("backcolor", std::int32_t{5}, std::int32_t{5});  // back to default: gone
    EXPECT_FALSE(bag.Contains("BackColor"));
    EXPECT_EQ(bag.ReadLong("BackColor", 9), 9);
    bag.WriteProperty("PopupEnabled", false);
    EXPECT_FALSE(bag.ReadBool("popupenabled", true));
    bag.WriteProperty("Font", Font{"Arial", 10});
    // A Font value cannot be read as a long; ReadProperty returns the stored variant as it is.
    EXPECT_THROW(bag.ReadLong("Font", 0), rt::Error);
    EXPECT_EQ(std::get<Font>(bag.ReadProperty("font")).Name, "Arial");
}

}  // namespace
}  // namespace tabrix::win
