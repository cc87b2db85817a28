/*
 * Tests the form layer. A Form subclass declares its controls as members built from the form and a
 * name, sets their design values in Design, and handles events through std::function fields such
 * as Click and Change. Within the PlatformTest fixture, a modal Show takes the steps queued with
 * Then as its input. Drivers such as ClickControl, SetControl, SpinControl and PressKey act on the
 * active dialog by control name and throw rt::Error for any request that cannot be carried out.
 * The tests pin down loading and unloading, modal and modeless showing, nested modal loops, event
 * order, focus, option groups, control arrays, file lists and name patterns.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/rt/error.h"
#include "platform/win/command_button.h"
#include "platform/win/control_array.h"
#include "platform/win/file_list_box.h"
#include "platform/win/frame.h"
#include "platform/win/label.h"
#include "platform/win/list_box.h"
#include "platform/win/option_button.h"
#include "platform/win/picture_box.h"
#include "platform/win/text_box.h"
#include "platform/win/up_down.h"
#include "support/win_test_support.h"

namespace tabrix::win {
namespace {

// A dialog with one of most kinds of control, recording its events.
class frmSample : public Form {
  public:
    // The constructor only wires handlers. Clicking Command1 logs the click and unloads the form,
    // which is what ends a modal Show in the tests below.
    frmSample() : Form("frmSample") {
        Command1.Click = [this] {
            Log("Command1_Click");
            Unload();
        };
        Text1.Change = [this] { Log("Text1_Change " + Text1.Text()); };
        Text1.GotFocus = [this] { Log("Text1_GotFocus"); };
        Text1.LostFocus = [this] { Log("Text1_LostFocus"); };
        Command1.GotFocus = [this] { Log("Command1_GotFocus"); };
        FavList.Click = [this] { Log("FavList_Click " + std::to_string(FavList.ListIndex())); };
        // Bind's callback receives each element of the array with its index, so elements loaded
        // later, such as Option1(7), log their own index.
        Option1.Bind([this](OptionButton& b, std::int16_t i) {
            b.Click = [this, i] { Log("Option1_Click " + std::to_string(i)); };
        });
    }

    // Each control takes the form and the name that the drivers and DescribeDialog use to find it.
    Label Label1{*this, "Label1"};
    TextBox Text1{*this, "Text1"};
    UpDown UpDown1{*this, "UpDown1"};
    CommandButton Command1{*this, "Command1"};
    ComboBox FavList{*this, "FavList"};
    Frame Frame2{*this, "Frame2"};
    ControlArray<OptionButton> Option1{*this, "Option1"};
    ControlArray<OptionButton> Option2{*this, "Option2"};

    // Fields of the dialog object: they outlive its window.
    int loads = 0;
    std::vector<std::string> events;
    // Called from Form_Load, so a test can act while the form is loading.
    std::function<void()> on_load;

    void Log(const std::string& e) { events.push_back(e); }

  protected:
    // Design values are applied on each load and raise no events. Text1 is first in tab order, and
    // UpDown1 spins within 1 to 500 through its buddy Text1.
    void Design() override {
        SetCaption(" Sample");
        SetControlBox(false);
        Label1.SetCaption("Rows :");
        Text1.SetText("2");
        Text1.SetTabIndex(0);
        UpDown1.SetBuddy(&Text1);
        UpDown1.SetMin(1);
        UpDown1.SetMax(500);
        UpDown1.SetValue(2);
        Command1.SetCaption("Okay");
        Command1.SetTabIndex(1);
        // A drop-down list takes its text only from its items, so SetControl is refused for it.
        FavList.SetStyle(ComboStyle::kDropdownList);
        Option1.Add(0).SetCaption("A");
        Option1.Add(1).SetCaption("B");
        // Option2 sits in Frame2, which makes it an option group separate from Option1 on the
        // form.
        Option2.Add(0, &Frame2).SetCaption("C");
        Option2.Add(1, &Frame2).SetCaption("D");
    }
    // loads counts every load and, being a plain field, keeps its value across unloads.
    void Form_Load() override {
        ++loads;
        Log("Form_Load");
        if (on_load) {
            on_load();
        }
    }
};

// Each test builds a fresh frmSample inside the PlatformTest fixture.
class FormTest : public PlatformTest {
  protected:
    frmSample form;
};

// The Then step runs inside the modal Show. Its click unloads the form, so Show returns after it,
// with one open and one close recorded.
TEST_F(FormTest, ModalShowReturnsOnlyAfterTheDialogUnloads) {
    bool clicked = false;
    Then([&] {
        EXPECT_TRUE(form.Visible());
        EXPECT_EQ(ActiveDialog(), &form);
        ClickControl("Command1");
        clicked = true;
    });
    form.Show(ShowMode::kModal);
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_EQ(ActiveDialog(), nullptr);
    ASSERT_EQ(ShownLog().size(), 2u);
    EXPECT_EQ(ShownLog()[0].kind, ShownKind::kDialogOpen);
    EXPECT_EQ(ShownLog()[0].title, " Sample");
    EXPECT_EQ(ShownLog()[1].kind, ShownKind::kDialogClose);
}

// With no step queued the modal loop has no input, so Show throws kErrNoInput naming the dialog.
// Afterwards no modal dialog remains and the loop depth is back to 0.
TEST_F(FormTest, ModalLoopWithNoInputLeftFailsNamingTheDialog) {
    try {
        form.Show(ShowMode::kModal);
        FAIL() << "the modal loop returned";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), rt::kErrNoInput);
        EXPECT_NE(std::string(e.what()).find("dialog frmSample"), std::string::npos);
    }
    EXPECT_EQ(ModalDialog(), nullptr);
    EXPECT_EQ(LoopDepth(), 0u);
}

// Unloading from Form_Load means the form is never shown, so ShownLog stays empty and a later Show
// throws kErrObjectUnloaded.
TEST_F(FormTest, FormThatUnloadsItselfInLoadWasNeverVisible) {
    form.on_load = [&] { form.Unload(); };
    form.Load();
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_TRUE(ShownLog().empty());
    // Show of such a form fails after its load unloaded it.
    try {
        form.Show();
        FAIL();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), kErrObjectUnloaded);
    }
}

// Calling Show from Form_Load runs the modal loop there, so Load returns only after the queued
// click closes the dialog.
TEST_F(FormTest, FormShowingItselfModallyInLoadReturnsFromLoadWhenClosed) {
    form.on_load = [&] { form.Show(ShowMode::kModal); };
    Then([] { ClickControl("Command1"); });
    form.Load();
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_EQ(form.events.back(), "Command1_Click");
}

// Traced: Text1 is set to 77, Option1(1) is chosen, an item is added and Option1(5) is loaded.
// After Unload and Load, loads is 2, but Text1 is back to "2", no option is chosen, the list is
// empty and element 5 is gone.
TEST_F(FormTest, FieldsOutliveTheWindowWhileControlsComeBackWithDesignValues) {
    form.Load();
    // Design values come without events.
    EXPECT_EQ(form.events, (std::vector<std::string>{"Form_Load"}));
    form.Text1.SetText("77");
    form.Option1[1].SetValue(true);
    form.FavList.AddItem("One");
    form.Option1.Load(5);
    form.Unload();
    form.Load();
    EXPECT_EQ(form.loads, 2);
    EXPECT_EQ(form.Text1.Text(), "2");
    EXPECT_FALSE(form.Option1[1].Value());
    EXPECT_EQ(form.FavList.ListCount(), 0);
    EXPECT_FALSE(form.Option1.Exists(5));
}

// Setting the text a box already has raises no Change, so "5" set twice gives one event.
TEST_F(FormTest, ChangeFiresOncePerRealChange) {
    form.Load();
    form.events.clear();
    form.Text1.SetText("5");
    form.Text1.SetText("5");
    form.Text1.SetText("6");
    EXPECT_EQ(form.events, (std::vector<std::string>{"Text1_Change 5", "Text1_Change 6"}));
}

// The handler rewrites the text each time, and the recursion ends only because setting "1" over
// "1" raises nothing.
TEST_F(FormTest, ChangeHandlerThatRewritesTheSameTextStops) {
    form.Load();
    int passes = 0;
    form.Text1.Change = [&] {
        ++passes;
        form.Text1.SetText(form.Text1.Text() == "" ? "1" : form.Text1.Text());
    };
    form.Text1.SetText("");
    EXPECT_EQ(passes, 2);  // "" then "1"; writing "1" again raised nothing
    EXPECT_EQ(form.Text1.Text(), "1");
}

// Click is raised by code as well as by the user. A SetListIndex inside Click runs its own Click
// to the end before the outer handler goes on, which gives the order below. Index 4 is past the
// four items, so it throws and leaves the choice at 1.
TEST_F(FormTest, DropDownListClickFiresForCodeChangesAndNests) {
    form.Load();
    for (const char* item : {"Normal", "Custom", "Load Custom", "Save Custom"}) {
        form.FavList.AddItem(item);
    }
    form.events.clear();
    form.FavList.Click = [&] {
        form.Log("Click " + form.FavList.Text());
        if (form.FavList.ListIndex() == 2) {
            form.FavList.SetListIndex(1);  // nested
            form.Log("after nested");
        }
    };
    form.FavList.SetListIndex(0);
    form.FavList.SetListIndex(0);  // no change, no Click
    form.FavList.SetListIndex(2);
    EXPECT_EQ(form.events, (std::vector<std::string>{"Click Normal", "Click Load Custom",
                                                     "Click Custom", "after nested"}));
    EXPECT_EQ(form.FavList.Text(), "Custom");
    EXPECT_THROW(form.FavList.SetListIndex(4), rt::Error);
    EXPECT_EQ(form.FavList.ListIndex(), 1);
}

// Removing item 0 keeps "Two" shown, while removing the chosen item or clearing the list leaves a
// drop-down list showing "". None of these changes raises Click.
TEST_F(FormTest, ADropDownListShowsNothingOnceItsChosenItemIsGone) {
    struct Case {
        const char* name;
        ComboStyle style;
        std::function<void(ComboBox&)> act;
        const char* text;  // shown afterwards
    };
    const Case cases[] = {
        {"ListCleared", ComboStyle::kDropdownList, [](ComboBox& c) { c.Clear(); }, ""},
        {"ChosenRemoved", ComboStyle::kDropdownList, [](ComboBox& c) { c.RemoveItem(1); }, ""},
        {"OtherRemoved", ComboStyle::kDropdownList, [](ComboBox& c) { c.RemoveItem(0); }, "Two"},
        // An editable combo box's text is the author's: clearing the list leaves it.
        {"EditableCleared", ComboStyle::kDropdownCombo, [](ComboBox& c) { c.Clear(); }, "Two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.Load();
        form.FavList.SetStyle(c.style);
        form.FavList.AddItem("One");
        form.FavList.AddItem("Two");
        form.FavList.SetListIndex(1);
        form.events.clear();
        c.act(form.FavList);
        EXPECT_EQ(form.FavList.Text(), c.text);
        EXPECT_EQ(form.FavList.Describe().value, c.text);  // what `show` prints
        EXPECT_TRUE(form.events.empty());                  // no Click
        form.Unload();
    }
}

// Choosing an option clears the other options in the same container only, and a group starts with
// none chosen.
TEST_F(FormTest, OptionGroupsArePerContainerAndMayHaveNoneChosen) {
    form.Load();
    EXPECT_FALSE(form.Option1[0].Value());
    EXPECT_FALSE(form.Option1[1].Value());
    form.Option1[0].SetValue(true);
    form.Option2[1].SetValue(true);
    form.Option1[1].SetValue(true);
    EXPECT_FALSE(form.Option1[0].Value());
    EXPECT_TRUE(form.Option1[1].Value());
    EXPECT_TRUE(form.Option2[1].Value());  // other container, untouched
    form.events.clear();
    form.Option1[1].SetValue(true);  // already chosen: no Click
    EXPECT_TRUE(form.events.empty());
}

// Show gives focus to the lowest TabIndex. A click first moves focus, raising LostFocus and
// GotFocus before Click.
TEST_F(FormTest, ActingGivesFocusFirstWithFocusEvents) {
    form.Show();
    EXPECT_EQ(form.ActiveControl(), &form.Text1);  // first in tab order
    form.events.clear();
    form.Command1.Click = [&] { form.Log("Command1_Click"); };
    ClickControl("Command1");
    EXPECT_EQ(form.events,
              (std::vector<std::string>{"Text1_LostFocus", "Command1_GotFocus", "Command1_Click"}));
}

// Spinning reads Text1, clamps it to 1 to 500, then steps by one: "900" up stays at 500 and "900"
// down gives 499, while "1" down stays at the minimum. " 7 " is read as 7, and "abc" falls back to
// the UpDown value, reset to 2 before each case, giving 3.
TEST_F(FormTest, SpinStepsFromTheBoxTextWithinTheRange) {
    form.Show();
    struct Case {
        std::string typed;
        bool up;
        std::string result;
    } cases[] = {{"2", true, "3"},  {"900", true, "500"}, {"900", false, "499"},
                 {"1", false, "1"}, {"abc", true, "3"},   {" 7 ", true, "8"}};
    for (const auto& c : cases) {
        form.UpDown1.SetValue(2);
        SetControl("Text1", c.typed);
        SpinControl("UpDown1", c.up);
        EXPECT_EQ(form.Text1.Text(), c.result) << c.typed << (c.up ? " up" : " down");
    }
}

// The spin writes 3 into Text1, and that raises Text1's Change.
TEST_F(FormTest, SpinWritingTheBoxRaisesItsChange) {
    form.Show();
    form.events.clear();
    SpinControl("UpDown1", true);
    EXPECT_EQ(form.events, (std::vector<std::string>{"Text1_Change 3"}));
}

// Each bad request throws rt::Error whose message holds the expected text, and none raises an
// event or moves focus. Label1 takes no value, and CloseDialog fails because Design turned the
// control box off. A hidden or disabled text box also refuses SetControl.
TEST_F(FormTest, BadDrivingFailsNamingWhatWasAskedAndChangesNothing) {
    form.Show();
    form.FavList.AddItem("One");
    form.events.clear();
    const struct {
        std::function<void()> act;
        std::string message;
    } cases[] = {
        {[] { ClickControl("Command9"); }, "has no control Command9"},
        {[] { ChooseItem("FavList", "Two"); }, "has no item \"Two\""},
        {[] { SetControl("FavList", "x"); }, "drop-down list"},
        {[] { ClickControl("Option1"); }, "control array"},
        {[] { SetControl("Label1", "x"); }, "cannot take set"},
        {[] { ClickControl("Nope.Command1"); }, "has no control Nope"},
        {[] { CloseDialog(); }, "has no close box"},
        {[] { PressKey("Text1", "Tab"); }, "unknown key"},
    };
    for (const auto& c : cases) {
        try {
            c.act();
            ADD_FAILURE() << c.message;
        } catch (const rt::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(form.events.empty());
    EXPECT_EQ(form.ActiveControl(), &form.Text1);
    form.Text1.SetVisible(false);
    EXPECT_THROW(SetControl("Text1", "x"), rt::Error);
    form.Text1.SetVisible(true);
    form.Text1.SetEnabled(false);
    EXPECT_THROW(SetControl("Text1", "x"), rt::Error);
}

// KeyPress gets the key by reference, and setting it to 0 swallows it. "Enter" adds nothing to a
// text box, so "2" becomes "29é".
TEST_F(FormTest, KeysTypeIntoATextBoxUnlessSwallowed) {
    form.Show();
    form.Text1.KeyPress = [](std::int16_t& k) {
        if (k == 'x') {
            k = 0;
        }
    };
    PressKey("Text1", "9");
    PressKey("Text1", "x");
    PressKey("Text1", "Enter");
    PressKey("Text1", "é");
    EXPECT_EQ(form.Text1.Text(), "29é");
}

class frmOuter : public Form {
  public:
    frmOuter() : Form("frmOuter") {}
    CommandButton Command1{*this, "Command1"};
    void Design() override { SetCaption(" Outer"); }
};

// Step one clicks outer's Command1, whose handler opens the inner dialog, so the remaining steps
// run in the inner loop. Unloading outer there ends its loop only after the inner Show and the
// click have returned, which gives the order checked at the end.
TEST_F(FormTest, NestedModalLoopsUnwindInOrder) {
    frmOuter outer;
    std::vector<std::string> order;
    outer.Command1.Click = [&] {
        order.push_back("inner opens");
        form.Show(ShowMode::kModal);
        order.push_back("inner returned");
    };
    Then([&] {
        ClickControl("Command1");  // opens the inner dialog inside this step
        order.push_back("outer click returned");
    });
    Then([&] {
        // The inner loop takes the input; the outer dialog is behind it.
        EXPECT_EQ(ModalDialog(), &form);
        EXPECT_THROW(ClickControl("frmOuter.Command1"), rt::Error);
        // Unloading the outer dialog from inside the inner loop is safe: its loop ends later.
        outer.Unload();
    });
    Then([&] {
        EXPECT_EQ(ModalDialog(), &form);
        ClickControl("Command1");  // the inner one closes
    });
    outer.Show(ShowMode::kModal);
    EXPECT_EQ(order,
              (std::vector<std::string>{"inner opens", "inner returned", "outer click returned"}));
    EXPECT_FALSE(outer.IsLoaded());
    EXPECT_FALSE(form.IsLoaded());
}

// UnloadAllForms, called from the inner loop, closes the inner dialog first and then the outer
// one, ending both modal loops. The observer is cleared before the checks so it is not left
// writing to this test's local vector.
TEST_F(FormTest, UnloadingEveryDialogEndsNestedModalLoopsInnermostFirst) {
    frmOuter outer;
    std::vector<std::string> closed;
    SetDialogObserver([&](const Shown& s) {
        if (s.kind == ShownKind::kDialogClose) {
            closed.push_back(s.name);
        }
    });
    outer.Command1.Click = [&] { form.Show(ShowMode::kModal); };
    Then([] { ClickControl("Command1"); });
    Then([] { EXPECT_EQ(UnloadAllForms(), 0); });
    outer.Show(ShowMode::kModal);
    SetDialogObserver(nullptr);
    EXPECT_EQ(closed, (std::vector<std::string>{"frmSample", "frmOuter"}));
    EXPECT_EQ(LoopDepth(), 0u);
}

// Hide ends the modal Show without unloading the form, and the controls of a hidden form cannot be
// driven.
TEST_F(FormTest, HidingAModalDialogEndsItsShowAndKeepsItLoaded) {
    Then([&] { form.Hide(); });
    form.Show(ShowMode::kModal);
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_FALSE(form.Visible());
    EXPECT_THROW(ClickControl("frmSample.Command1"), rt::Error);  // not shown
}

// A loaded element copies properties such as the caption from element 0 but starts hidden and
// unchosen. Loading an index twice, or reading one never loaded, throws. Clicking the new element
// clears Option1(0), since both sit directly on the form.
TEST_F(FormTest, LoadedArrayElementCopiesTheFirstAndStartsHidden) {
    form.Load();
    form.Option1[0].SetValue(true);
    OptionButton& copy = form.Option1.Load(7);
    EXPECT_EQ(copy.Caption(), "A");
    EXPECT_FALSE(copy.Visible());
    EXPECT_FALSE(copy.Value());
    EXPECT_EQ(copy.FullName(), "Option1(7)");
    EXPECT_THROW(form.Option1.Load(7), rt::Error);
    EXPECT_THROW(form.Option1[8], rt::Error);
    copy.SetVisible(true);
    form.Show();
    ClickControl("Option1(7)");
    EXPECT_EQ(form.events.back(), "Option1_Click 7");
    EXPECT_FALSE(form.Option1[0].Value());  // one group on the form
}

// A modeless Show returns at once. Showing an already shown form again only brings it forward, so
// each form is opened once, and asking for it modally throws. Unloading a form that is not loaded
// does nothing.
TEST_F(FormTest, ModelessShowReturnsAtOnceAndReshowBringsForward) {
    frmOuter outer;
    outer.Show();
    form.Show();
    EXPECT_EQ(ActiveDialog(), &form);
    outer.Show();
    EXPECT_EQ(ActiveDialog(), &outer);
    EXPECT_EQ(ShownLog().size(), 2u);  // each opened once
    EXPECT_THROW(outer.Show(ShowMode::kModal), rt::Error);
    form.Unload();
    form.Unload();  // not loaded: nothing
    EXPECT_EQ(ActiveDialog(), &outer);
}

// For a missing name, find records a failure and returns an empty ControlInfo, so the checks after
// it fail instead of ending the test. Option values are shown as the text "True".
TEST_F(FormTest, DescribeListsEveryControl) {
    form.Show();
    form.Option1[0].SetValue(true);
    const DialogDescription d = DescribeDialog();
    EXPECT_EQ(d.name, "frmSample");
    EXPECT_EQ(d.caption, " Sample");
    auto find = [&](const std::string& name) {
        for (const auto& c : d.controls) {
            if (c.name == name) {
                return c;
            }
        }
        ADD_FAILURE() << name;
        return ControlInfo{};
    };
    EXPECT_EQ(find("Label1").value, "Rows :");
    EXPECT_EQ(find("Text1").value, "2");
    EXPECT_EQ(find("Text1").kind, "textbox");
    EXPECT_EQ(find("Command1").value, "Okay");
    EXPECT_EQ(find("Option1(0)").value, "True");
    EXPECT_EQ(find("Option1(0)").caption, "A");
    EXPECT_EQ(find("UpDown1").value, "2");
}

// ASymb(0) is a hidden template inside Picture1. Form_Load loads ASymb(65) from it and shows it,
// and Bind gives every element handlers that log its index.
class frmGrid : public Form {
  public:
    frmGrid() : Form("frmGrid") {
        ASymb.Bind([this](Label& l, std::int16_t i) {
            l.MouseMove = [this, i](std::int16_t b, std::int16_t, float x, float y) {
                events.push_back("move " + std::to_string(i) + " " + std::to_string(b) + " " +
                                 std::to_string(int(x)) + "," + std::to_string(int(y)));
            };
            l.DblClick = [this, i] { events.push_back("dblclick " + std::to_string(i)); };
        });
    }
    PictureBox Picture1{*this, "Picture1"};
    ControlArray<Label> ASymb{*this, "ASymb"};
    std::vector<std::string> events;

  protected:
    void Design() override {
        Picture1.Move(120, 600, 3015, 2655);
        ASymb.Add(0, &Picture1).Move(15, 15, 195, 195);
        ASymb[0].SetVisible(false);
    }
    void Form_Load() override { ASymb.Load(65).SetVisible(true); }
};

// Picture1 keeps the twips scale, so a move at pixel (3,4) reports 45,60, fifteen twips a pixel
// here, with button 0. The hidden ASymb(0) cannot be driven.
TEST_F(FormTest, LabelsInATwipsContainerGetMousePositionsInTwips) {
    frmGrid grid;
    grid.Show();
    MouseControl("ASymb(65)", MouseAction::kMove, 3, 4);
    DblClickControl("ASymb(65)");
    EXPECT_EQ(grid.events, (std::vector<std::string>{"move 65 0 45,60", "dblclick 65"}));
    EXPECT_THROW(MouseControl("ASymb(0)", MouseAction::kMove, 1, 1), rt::Error);  // hidden
}

// Deleting the folder before creating it clears anything left from an earlier run, so each test
// starts with exactly these files and one subfolder.
class FileListTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        dir_ = std::filesystem::temp_directory_path() / "tabrix_win_filelist";
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "sub");
        for (const char* name :
             {"b.gif", "A.png", ".hidden", "c", "a.gif", "~tbxhalfdone.tmp", "~tbx.tmp"}) {
            std::ofstream(dir_ / name) << "x";
        }
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        PlatformTest::TearDown();
    }
    std::filesystem::path dir_;
};

class frmFiles : public Form {
  public:
    frmFiles() : Form("frmFiles") {}
    FileListBox File1{*this, "File1"};
};

// Names sort without regard to case, so "a.gif" comes before "A.png". A missing folder throws
// kErrPathNotFound and leaves Path and the six-file list unchanged. Patterns also match without
// regard to case.
TEST_F(FileListTest, ListsEveryFileSortedAndKeepsItsFolderWhenGivenAMissingOne) {
    frmFiles f;
    f.Load();
    f.File1.SetPath(dir_.string());
    std::vector<std::string> names;
    for (int i = 0; i < f.File1.ListCount(); ++i) {
        names.push_back(f.File1.List(i));
    }
    // No file is hidden: a name starting with "." is listed like any other; folders are not,
    // nor is a scratch file (a save in progress, or one a kill cut short).
    EXPECT_EQ(names,
              (std::vector<std::string>{".hidden", "a.gif", "A.png", "b.gif", "c", "~tbx.tmp"}));
    try {
        f.File1.SetPath((dir_ / "missing").string());
        FAIL();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), rt::kErrPathNotFound);
    }
    EXPECT_EQ(f.File1.Path(), dir_.string());
    EXPECT_EQ(f.File1.ListCount(), 6);
    f.File1.SetPattern("*.GIF");
    EXPECT_EQ(f.File1.ListCount(), 2);
    f.File1.SetPattern("*.tmp");
    EXPECT_EQ(f.File1.ListCount(), 1);
}

// "*.*" also matches a name with no dot, and letters match without regard to case. "?" stands for
// exactly one character, and ";" separates alternative masks.
TEST(PatternTest, Masks) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {{"a.gif", "*.*", true},         {"noext", "*.*", true},
                 {"a.GIF", "*.gif", true},       {"a.gifx", "*.gif", false},
                 {"ab.axp", "?b.*", true},       {"x.png", "*.gif;*.png", true},
                 {"x.jpg", "*.gif;*.png", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
    }
}

}  // namespace
}  // namespace tabrix::win
