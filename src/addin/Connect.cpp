/*
 * Connects the add-in to the host editor. On connection it keeps the host application, watches for
 * window deactivation, restores a command bar's saved position and builds a "Tabrix" popup under
 * Tools with one button per command. Each button's click goes through HandlerOf by a small index
 * that MemberOf also maps to the field holding the button and its subscription, so the two
 * switches must list the same indexes. Commands that need a page check for one first, then show
 * their dialog through Forms::Get. Disconnection deletes the popup, saves the bar position and
 * drops the references, HostApp last.
 */
#include "addin/Connect.h"

#include <array>
#include <atomic>

#include "addin/AModule.h"
#include "addin/AboutTools1.h"
#include "addin/forms.h"
#include "platform/host/application.h"
#include "platform/rt/error.h"
#include "platform/rt/number.h"
#include "platform/win/form.h"
#include "platform/win/message_box.h"
#include "platform/win/settings_store.h"
#include "symbols/frmSymbols.h"
#include "tables/frmAddFavTable.h"
#include "tables/frmDelTable.h"
#include "tables/frmInsertFavTab.h"
#include "tables/frmInsertTable.h"
#include "tables/frmTabEffects.h"

namespace {

using tabrix::rt::Require;
using tabrix::rt::Step;
namespace host = tabrix::host;
namespace win = tabrix::win;

constexpr const char* kSettingApp = "Korvel Media Tabrix";
constexpr const char* kSettingSection = "System";
constexpr const char* kSettingKey = "LegacyMenuPos";
constexpr const char* kLegacyBar = "Korvel Media";
constexpr const char* kPopupCaption = "Tabrix";

// Count of Connect objects alive, read through LiveObjects.
std::atomic<int> live{0};

// "Menu Bar" > "Tools", then the popup "Tabrix" in it; each lookup fails when it misses.
std::shared_ptr<host::CommandBarControl> ToolsMenu() {
    return Require(AModule::HostApp)->CommandBarSet()->Item("Menu Bar")->Controls()->Item("Tools");
}

}  // namespace

Connect::Connect() {
    ++live;
}
Connect::~Connect() {
    --live;
}
int Connect::LiveObjects() {
    return live;
}

void Connect::OnConnection(std::shared_ptr<host::Object> Application, host::ext_ConnectMode,
                           std::shared_ptr<host::Object>, host::CustomArray&) {
    Step([&] {
        // Anything other than an application object stops this step with a type-mismatch error and
        // leaves HostApp as it was; the later steps then fail on Require.
        auto app = std::dynamic_pointer_cast<host::Application>(Application);
        if (!app) {
            throw tabrix::rt::Error(tabrix::rt::kErrTypeMismatch, "Type mismatch");
        }
        AModule::HostApp = std::move(app);
    });
    Step([&] {
        // FPApplic holds the subscription until OnDisconnection resets it.
        FPApplic = Require(AModule::HostApp)
                       ->WindowDeactivate.Subscribe([this](const std::shared_ptr<host::PageView>&) {
                           FPApplic_WindowDeactivate();
                       });
    });
    Step([&] {
        auto bar = Require(AModule::HostApp)->CommandBarSet()->Item(kLegacyBar);
        // The setting holds the position saved by OnDisconnection. When it is empty the bar keeps
        // its current position; otherwise only the leading number of the text is used.
        const std::string text = win::GetSetting(kSettingApp, kSettingSection, kSettingKey, "");
        if (!text.empty()) {
            bar->SetPosition(tabrix::rt::ToInt32(tabrix::rt::LeadingNumber(text)));
        }
    });
    // Each goes in at the top, so the popup ends in the reverse of this order.
    AddMenuItem("Tabrix Help", 49, -3);
    AddMenuItem("About Tabrix", 487, -1);
    AddMenuItem("Insert Table From Favourites", 3768, 6);
    AddMenuItem("Add Table To Favourites", 1836, 5);
    AddMenuItem("Table Effects", 5473, 2);
    AddMenuItem("Remove Table", 2087, 3);
    AddMenuItem("Insert Table", 3724, 1);
    AddMenuItem("Dizi Razuzur", 3540, 4);
}

void Connect::AddMenuItem(const std::string& caption, std::int16_t faceId, std::int16_t index) {
    std::shared_ptr<host::CommandBarControl> tools;
    std::shared_ptr<host::CommandBarControl> popup;
    std::shared_ptr<host::CommandBarControl> button;
    // When Tools cannot be found, tools stays empty and every later Require fails inside its step.
    // The button then stays empty, and the function returns without subscribing.
    Step([&] { tools = ToolsMenu(); });
    // A popup or button left from an earlier run of the editor is reused as it stands.
    if (!Step([&] { popup = Require(tools)->Controls()->Item(kPopupCaption); })) {
        Step([&] {
            // Added at position 1, the top of the Tools menu, and set up only when newly made.
            popup = Require(tools)->Controls()->Add(host::msoControlPopup, std::nullopt,
                                                    std::nullopt, 1, false);
        });
        Step([&] { Require(popup)->SetBeginGroup(false); });
        Step([&] { Require(popup)->SetCaption(kPopupCaption); });
        Step([&] { Require(popup)->SetVisible(true); });
    }
    if (!Step([&] { button = Require(popup)->Controls()->Item(caption); })) {
        Step([&] {
            button = Require(popup)->Controls()->Add(host::msoControlButton, std::nullopt,
                                                     std::nullopt, 1, false);
        });
        Step([&] { Require(button)->SetBeginGroup(false); });
        Step([&] { Require(button)->SetStyle(host::msoButtonIconAndCaption); });
        Step([&] { Require(button)->SetCaption(caption); });
        Step([&] { Require(button)->SetVisible(true); });
        Step([&] { Require(button)->SetFaceId(faceId); });
    }
    // An index with no field leaves the button on the menu without a click handler.
    ButtonMember* member = MemberOf(index);
    if (member == nullptr || !button) {
        return;
    }
    member->button = button;
    // The member stores the subscription, which keeps the handler connected; the lambda dispatches
    // by index rather than holding the member.
    member->click = Require(button)->Click.Subscribe(
        [this, index](host::CommandBarControl&, bool&) { HandlerOf(index); });
}

// Only indexes 1 to 6, -1 and -3 have a field; HandlerOf must accept the same set.
Connect::ButtonMember* Connect::MemberOf(std::int16_t index) {
    switch (index) {
        case 1:
            return &m_cbbMenu;
        case 2:
            return &m_cbbMenu2;
        case 3:
            return &m_cbbMenu3;
        case 4:
            return &m_cbbMenu4;
        case 5:
            return &m_cbbMenu5;
        case 6:
            return &m_cbbMenu6;
        case -1:
            return &m_cbbAbout;
        case -3:
            return &m_cbbHelp;
        default:
            return nullptr;
    }
}

void Connect::HandlerOf(std::int16_t index) {
    switch (index) {
        case 1:
            m_cbbMenu_Click();
            break;
        case 2:
            m_cbbMenu2_Click();
            break;
        case 3:
            m_cbbMenu3_Click();
            break;
        case 4:
            m_cbbMenu4_Click();
            break;
        case 5:
            m_cbbMenu5_Click();
            break;
        case 6:
            m_cbbMenu6_Click();
            break;
        case -1:
            m_cbbAbout_Click();
            break;
        case -3:
            m_cbbHelp_Click();
            break;
        default:
            break;
    }
}

bool Connect::PageCheck() {
    bool open = false;
    Step([&] {
        auto view = Require(AModule::HostApp)->CurrentPageView();
        // No view, or a view in any state other than 1, counts as no page; a failure in this step
        // also leaves open false.
        open = view && view->ViewState() == 1;
    });
    if (!open) {
        // The message has a step of its own, so a failure to show it still returns false.
        Step([] { win::MsgBox("You must have a page open/saved.", win::vbInformation, "Tabrix"); });
    }
    return open;
}

void Connect::m_cbbMenu_Click() {
    if (PageCheck()) {
        // Insert Table and Insert From Favourites are modal, so their clicks return only after the
        // dialog closes; the other dialogs are modeless.
        Step([] { Forms::Get<frmInsertTable>().Show(win::ShowMode::kModal); });
    }
}
void Connect::m_cbbMenu2_Click() {
    if (PageCheck()) {
        Step([] { Forms::Get<frmTabEffects>().Show(win::ShowMode::kModeless); });
    }
}
void Connect::m_cbbMenu3_Click() {
    if (PageCheck()) {
        Step([] { Forms::Get<frmDelTable>().Show(win::ShowMode::kModeless); });
    }
}
void Connect::m_cbbMenu4_Click() {
    if (PageCheck()) {
        Step([] { Forms::Get<frmSymbols>().Show(win::ShowMode::kModeless); });
    }
}
void Connect::m_cbbMenu5_Click() {
    if (PageCheck()) {
        // Loading is enough: the dialog shows itself only when a table is at the cursor.
        Step([] { Forms::Get<frmAddFavTable>().Load(); });
    }
}
void Connect::m_cbbMenu6_Click() {
    if (PageCheck()) {
        Step([] { Forms::Get<frmInsertFavTab>().Show(win::ShowMode::kModal); });
    }
}

void Connect::m_cbbAbout_Click() {
    Step([] { Forms::Get<AboutTools1>().Show(win::ShowMode::kModal); });
}

void Connect::m_cbbHelp_Click() {
    // The help page is looked up beside the add-in library, under its Help folder.
    Step([] { AModule::ShellOpen(AModule::AddinFolder().string() + "/Help/index.htm"); });
}

void Connect::FPApplic_WindowDeactivate() {
    static constexpr std::array kOrder = {"ColorSel",        "AboutTools1",    "frmInsertTable",
                                          "frmTabEffects",   "frmAddFavTable", "frmDelTable",
                                          "frmInsertFavTab", "frmSymbols"};
    // Each form unloads in its own step, so one that fails does not keep the rest loaded; forms
    // that are not loaded are skipped.
    for (const char* name : kOrder) {
        Step([name] {
            if (win::Form* form = win::FindLoadedForm(name)) {
                form->Unload();
            }
        });
    }
}

void Connect::OnDisconnection(host::ext_DisconnectMode, host::CustomArray&) {
    // The popup is found afresh through Tools; a miss anywhere ends only this step.
    Step([] { ToolsMenu()->Controls()->Item(kPopupCaption)->Delete(); });
    Step([] {
        auto bar = Require(AModule::HostApp)->CommandBarSet()->Item(kLegacyBar);
        // Saved as a 16-bit number in text form, which OnConnection reads back through its leading
        // number.
        const std::int16_t position = tabrix::rt::ToInt16(bar->Position());
        win::SaveSetting(kSettingApp, kSettingSection, kSettingKey, std::to_string(position));
    });
    m_cbbMenu.Release();
    m_cbbMenu2.Release();
    m_cbbMenu3.Release();
    m_cbbMenu4.Release();
    m_cbbMenu5.Release();
    m_cbbMenu6.Release();
    FPApplic.Reset();
    // HostApp goes last because the steps above reach the menus and the bar through it.
    AModule::HostApp.reset();
}

void Connect::OnAddInsUpdate(host::CustomArray&) {}
void Connect::OnStartupComplete(host::CustomArray&) {}
void Connect::OnBeginShutdown(host::CustomArray&) {}
