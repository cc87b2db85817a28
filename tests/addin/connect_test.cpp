/*
 * Tests connecting the add-in to the host editor through ShellFixture: the popup and its eight
 * buttons under Tools, and reuse of a surviving popup after a crash. It also covers removal on
 * disconnection, resetting the library's state, the page check in front of page commands, the
 * legacy bar position kept in settings, dialog unloading on deactivation, the About and Help
 * commands, and registration. Each test calls ConnectAddin before it touches menus. Disconnect or
 * CrashAndRestart then decide what the next connection finds.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "addin/shared/AModule.h"
#include "addin/shared/forms.h"
#include "addin/shell/AboutTools1.h"
#include "platform/host/addin_interface.h"
#include "platform/win/driver.h"
#include "platform/win/message_box.h"
#include "platform/win/shell.h"
#include "support/shell_fixture.h"
#include "tables/dialogs/frmTabEffects.h"

// The library's exported entry points are called directly, so the tests see their kS_OK or
// kS_FALSE returns.
extern "C" std::int32_t DllRegisterServer();
extern "C" std::int32_t DllUnregisterServer();
extern "C" std::int32_t DllResetState();

namespace {

namespace win = tabrix::win;
namespace host = tabrix::host;

// The captions the popup must hold, top to bottom; the whole list is compared, so an added,
// dropped or reordered button fails the test.
const std::vector<std::string> kMenuOrder = {"Dizi Razuzur",
                                             "Insert Table",
                                             "Remove Table",
                                             "Table Effects",
                                             "Add Table To Favourites",
                                             "Insert Table From Favourites",
                                             "About Tabrix",
                                             "Tabrix Help"};
// The face ids expected for the buttons of kMenuOrder, paired by index, so both vectors must keep
// the same length and order.
const std::vector<std::int32_t> kFaces = {3540, 3724, 2087, 5473, 1836, 3768, 487, 49};

using ConnectTest = ShellFixture;

// Keeps the order in which All() yields the controls, which the tests compare as the order of the
// menu.
std::vector<std::string> CaptionsOf(const host::CommandBarControls& controls) {
    std::vector<std::string> captions;
    for (const auto& c : controls.All()) {
        captions.push_back(c->Caption());
    }
    return captions;
}

TEST_F(ConnectTest, BuildsThePopupFirstInToolsWithTheEightButtonsInOrder) {
    ConnectAddin();
    ASSERT_EQ(AModule::HostApp, app_);
    // Item takes a 1-based index, so Item(1) is the first control of Tools, where the popup must
    // stand.
    const auto popup = Tools()->Controls()->Item(1);
    EXPECT_EQ(popup->Caption(), "Tabrix");
    EXPECT_EQ(popup->Type(), host::ControlType::Popup);
    EXPECT_TRUE(popup->Visible());
    EXPECT_FALSE(popup->Temporary());
    ASSERT_EQ(CaptionsOf(*popup->Controls()), kMenuOrder);
    for (std::size_t i = 0; i < kFaces.size(); ++i) {
        // i + 1 turns the 0-based vector index into the 1-based Item index.
        const auto button = popup->Controls()->Item(static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(button->FaceId(), kFaces[i]) << button->Caption();
        EXPECT_EQ(button->Style(), host::ButtonStyle::IconAndCaption);
        EXPECT_FALSE(button->Temporary());
        EXPECT_FALSE(button->BeginGroup());
    }
}

TEST_F(ConnectTest, ARestartWithoutDisconnectionReusesThePopupAndLeavesButtonsAsTheyAre) {
    ConnectAddin();
    auto popup = Tools()->Controls()->Item("Tabrix");
    // One button gets a changed face and another is deleted before the crash, so the second
    // connection shows whether it keeps, restores or duplicates what survived.
    popup->Controls()->Item("Remove Table")->SetFaceId(1);
    popup->Controls()->Item("Table Effects")->Delete();
    CrashAndRestart();
    ConnectAddin();
    // Counts matching captions over every control, so a second popup cannot hide behind a lookup
    // by name.
    int popups = 0;
    for (const auto& c : Tools()->Controls()->All()) {
        popups += c->Caption() == "Tabrix";
    }
    EXPECT_EQ(popups, 1);
    popup = Tools()->Controls()->Item("Tabrix");
    EXPECT_EQ(popup->Controls()->Item("Remove Table")->FaceId(), 1);
    // The missing button comes back at the top, as a fresh add would put it.
    EXPECT_EQ(popup->Controls()->Item(1)->Caption(), "Table Effects");
    EXPECT_EQ(popup->Controls()->Count(), 8);
    // The reused buttons are bound: a click reaches the add-in.
    ClickMenu("Insert Table");
    EXPECT_EQ(MessagesShown("You must have a page open/saved."), 1);
}

TEST_F(ConnectTest, DisconnectionRemovesThePopupAndReleasesTheEditor) {
    ConnectAddin();
    Disconnect();
    // Find gives nullptr when no control has the caption; a sink count of zero shows the add-in
    // dropped its WindowDeactivate handler.
    EXPECT_EQ(Tools()->Controls()->Find("Tabrix"), nullptr);
    EXPECT_EQ(AModule::HostApp, nullptr);
    EXPECT_EQ(app_->WindowDeactivate.SinkCount(), 0u);
}

// A process that keeps the library loaded resets the add-in instead: its dialogs' own fields
// start again from their first values, but never under a connected add-in or a loaded dialog.
TEST_F(ConnectTest, AResetGivesNewDialogObjectsOnlyOnceNothingOfTheAddinIsAlive) {
    ConnectAddin();
    // A dialog field set to true makes a successful reset visible as that field going back to
    // false.
    Forms::Get<frmTabEffects>().TableFound = true;
    // While connected the reset refuses with kS_FALSE and the field keeps its value.
    EXPECT_EQ(DllResetState(), host::kS_FALSE) << "the add-in is connected";
    EXPECT_TRUE(Forms::Get<frmTabEffects>().TableFound);
    Disconnect();
    Forms::Get<AboutTools1>().Load();
    // Disconnected but with a dialog loaded, the reset still refuses and keeps the field.
    EXPECT_EQ(DllResetState(), host::kS_FALSE) << "a dialog is loaded";
    EXPECT_TRUE(Forms::Get<frmTabEffects>().TableFound);
    Forms::Get<AboutTools1>().Unload();
    // Only with nothing connected and no dialog loaded does the reset succeed, clearing the dialog
    // field and the AModule globals.
    EXPECT_EQ(DllResetState(), host::kS_OK);
    EXPECT_FALSE(Forms::Get<frmTabEffects>().TableFound);
    EXPECT_EQ(AModule::HostApp, nullptr);
    EXPECT_EQ(AModule::TargetSwatch, nullptr);
}

TEST_F(ConnectTest, AnApplicationOfAnotherKindConnectsNothing) {
    connect_ = std::make_unique<Connect>();
    host::CustomArray custom;
    // OnConnection gets a generic host::Object rather than the editor application, and must then
    // set no global and add no popup.
    connect_->OnConnection(std::make_shared<host::Object>(), host::ext_cm_Startup, nullptr, custom);
    EXPECT_EQ(AModule::HostApp, nullptr);
    EXPECT_EQ(Tools()->Controls()->Find("Tabrix"), nullptr);
}

// One case of the page check: whether a page is opened, the view state given to its view (-1 makes
// it unreadable), and whether Remove Table runs without the message.
struct PageState {
    const char* name;
    bool open;
    std::int32_t state;  // -1: unreadable
    bool passes;
};
class PageCheck : public ShellFixture, public testing::WithParamInterface<PageState> {};

// Only an open page whose view state reads 1 passes; states 0 and 2, an unreadable state and no
// page at all each show the message once.
TEST_P(PageCheck, PageCommandsRunOnlyOnANormalPageWindow) {
    ConnectAddin();
    if (GetParam().open) {
        app_->OpenPage(WritePage("a.htm", "<p>x</p>"));
        if (GetParam().state < 0) {
            app_->CurrentPageView()->SetViewStateUnreadable();
        } else {
            app_->CurrentPageView()->SetViewState(GetParam().state);
        }
    }
    ClickMenu("Remove Table");
    EXPECT_EQ(MessagesShown("You must have a page open/saved."), GetParam().passes ? 0 : 1);
    if (!GetParam().passes) {
        // For a failing case, the last box shown must carry this style and title.
        const auto& shown = win::ShownLog().back();
        EXPECT_EQ(shown.style, 64);
        EXPECT_EQ(shown.title, "Tabrix");
    }
}

// The lambda names each instance after its case's name field, so a failure reports which state it
// was.
INSTANTIATE_TEST_SUITE_P(States, PageCheck,
                         testing::Values(PageState{"NoPage", false, 1, false},
                                         PageState{"Normal", true, 1, true},
                                         PageState{"Zero", true, 0, false},
                                         PageState{"Two", true, 2, false},
                                         PageState{"Unreadable", true, -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stored LegacyMenuPos text, or nullptr to store nothing, and the position the bar must have
// after connecting.
struct PositionCase {
    const char* name;
    const char* setting;  // nullptr: absent
    std::int32_t position;
};
class LegacyMenuPos : public ShellFixture, public testing::WithParamInterface<PositionCase> {};

TEST_P(LegacyMenuPos, RestoresTheBarPositionHalvesToEven) {
    // The legacy bar must exist before connecting; only then is the stored position applied to it.
    app_->CommandBarSet()->Add("Korvel Media", host::BarPosition::Floating);
    if (GetParam().setting != nullptr) {
        win::SaveSetting("Korvel Media Tabrix", "System", "LegacyMenuPos", GetParam().setting);
    }
    ConnectAddin();
    EXPECT_EQ(app_->CommandBarSet()->Item("Korvel Media")->Position(), GetParam().position);
}

// A number is rounded halves to even (2.5 gives 2, 3.5 gives 4), and text without a number gives
// 0. An empty, absent or refused value ("99") leaves the bar Floating.
INSTANTIATE_TEST_SUITE_P(
    Texts, LegacyMenuPos,
    testing::Values(PositionCase{"Two", "2", 2}, PositionCase{"TwoAndAHalf", "2.5", 2},
                    PositionCase{"ThreeAndAHalf", "3.5", 4}, PositionCase{"NoNumber", "abc", 0},
                    PositionCase{"Empty", "", host::BarPosition::Floating},
                    PositionCase{"Absent", nullptr, host::BarPosition::Floating},
                    PositionCase{"Refused", "99", host::BarPosition::Floating}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConnectTest, DisconnectionSavesTheBarPositionOnlyWhenTheBarExists) {
    ConnectAddin();
    Disconnect();
    // Without the legacy bar, disconnecting writes no setting at all.
    EXPECT_FALSE(win::Settings().Find("Korvel Media Tabrix", "System", "LegacyMenuPos"));

    app_->CommandBarSet()->Add("Korvel Media", host::BarPosition::Floating);
    ConnectAddin();
    app_->CommandBarSet()->Item("Korvel Media")->SetPosition(host::BarPosition::Bottom);
    Disconnect();
    // With the bar present and moved to Bottom, disconnecting stores its position as the text "3".
    EXPECT_EQ(win::GetSetting("Korvel Media Tabrix", "System", "LegacyMenuPos"), "3");
}

// Dialogs that record the order in which they unload.
std::vector<std::string> unloaded;
class RecordingForm : public win::Form {
  public:
    explicit RecordingForm(std::string name) : Form(std::move(name)) {}

  protected:
    void Form_Unload(std::int16_t&) override { unloaded.push_back(Name()); }
};

TEST_F(ConnectTest, DeactivationUnloadsOpenDialogsColourSelectorFirst) {
    ConnectAddin();
    // Each form takes the name of one of the add-in's dialogs; symbols is never shown and must
    // stay unloaded.
    RecordingForm effects("frmTabEffects");
    RecordingForm colours("ColorSel");
    RecordingForm symbols("frmSymbols");
    unloaded.clear();
    app_->Deactivate();  // nothing open: nothing happens
    EXPECT_TRUE(unloaded.empty());
    effects.Show(win::ShowMode::kModeless);
    colours.Show(win::ShowMode::kModeless);
    app_->Deactivate();
    // Only the shown forms unload, the colour selector first even though it was shown second.
    EXPECT_EQ(unloaded, (std::vector<std::string>{"ColorSel", "frmTabEffects"}));
    EXPECT_FALSE(effects.IsLoaded());
    EXPECT_FALSE(symbols.IsLoaded());
}

TEST_F(ConnectTest, AboutOpensModallyWithoutAPageAndClosesFromItsButton) {
    ConnectAddin();
    bool sawDialog = false;
    // The queued step runs while the modal dialog is up: it checks that About is the active dialog
    // and clicks Command1 to close it, which lets ClickMenu return.
    queue_->Push([&] {
        sawDialog = win::ActiveDialog() != nullptr && win::ActiveDialog()->Name() == "AboutTools1";
        win::ClickControl("Command1");
    });
    ClickMenu("About Tabrix");
    EXPECT_TRUE(sawDialog);
    // Closing with the button also unloads the form.
    EXPECT_EQ(win::FindLoadedForm("AboutTools1"), nullptr);
    EXPECT_EQ(MessagesShown("You must have a page open/saved."), 0);
    bool opened = false;
    // Any dialog-open entry with the expected title counts, wherever it stands in the log.
    for (const auto& shown : win::ShownLog()) {
        opened = opened || (shown.kind == win::ShownKind::kDialogOpen &&
                            shown.title == "About Gridmere From Korvel Media.");
    }
    EXPECT_TRUE(opened);
}

TEST_F(ConnectTest, HelpAndTheMakersNoticeOpenThroughTheShell) {
    ConnectAddin();
    std::vector<std::string> opened;
    // Installs a handler that records each target and returns 42; the previous handler is put back
    // before any ASSERT can end the test.
    auto previous = win::SetShellOpenHandler([&](const std::string& target) {
        opened.push_back(target);
        return 42;
    });
    AModule::SetAddinFolder(root_ / "addin");
    ClickMenu("Tabrix Help");
    // Queued for the About dialog opened next: Label18 opens the maker's notice, then Command1
    // closes the dialog.
    queue_->Push([] { win::ClickControl("Label18"); });
    queue_->Push([] { win::ClickControl("Command1"); });
    ClickMenu("About Tabrix");
    win::SetShellOpenHandler(previous);
    AModule::SetAddinFolder({});
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], (root_ / "addin").string() + "/Help/index.htm");
    EXPECT_EQ(opened[1].rfind("https://", 0), 0u);
}

// What an author's editor finds after registering the add-in: one record under the editor's
// own key, loaded at every start.
TEST_F(ConnectTest, RegistrationRecordsTheAddinUnderTheEditorsKey) {
    // Registration writes the settings file; its raw text must hold a section header that joins
    // the editor's key and the add-in's section with a bar.
    ASSERT_EQ(DllRegisterServer(), host::kS_OK);
    std::stringstream file;
    file << std::ifstream(settingsFile_).rdbuf();
    EXPECT_NE(
        file.str().find("[HKEY_CURRENT_USER\\Software\\PageEditor|Addins\\GridmereKit1.Connect]"),
        std::string::npos)
        << file.str();
    const auto& store = win::Settings();
    const std::string app = "HKEY_CURRENT_USER\\Software\\PageEditor";
    const std::string section = "Addins\\GridmereKit1.Connect";
    EXPECT_EQ(store.Get(app, section, "FriendlyName"), "Korvel Media Tabrix");
    EXPECT_EQ(store.Get(app, section, "Description"), "Tabrix for the page editor");
    // LoadBehavior must be stored as the text "3".
    EXPECT_EQ(store.Get(app, section, "LoadBehavior"), "3");
    // Unregistering must leave that section with no values.
    ASSERT_EQ(DllUnregisterServer(), host::kS_OK);
    EXPECT_TRUE(store.Section(app, section).empty());
}

}  // namespace
