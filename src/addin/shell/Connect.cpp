/*
 * Runs the add-in's connection to the editor. OnConnection keeps the host application, subscribes
 * to its window deactivation, restores the saved position of the legacy command bar and, through
 * AddMenuItem, finds or creates a popup under Tools holding eight buttons. Each button's Click
 * reaches its handler through the table in BindingOf; the page commands first pass PageCheck and
 * then show a dialog, and window deactivation unloads whichever dialogs are loaded.
 * OnDisconnection deletes the popup, saves the bar position and drops the buttons, the
 * subscription and the host application. Most host calls run inside their own Step, so one that
 * fails returns false there and the steps after it still run.
 */
#include "addin/shell/Connect.h"

#include <array>
#include <atomic>

#include "addin/shared/AModule.h"
#include "addin/shared/forms.h"
#include "addin/shell/AboutTools1.h"
#include "platform/host/application.h"
#include "platform/rt/error.h"
#include "platform/rt/number.h"
#include "platform/win/form.h"
#include "platform/win/message_box.h"
#include "platform/win/settings_store.h"
#include "symbols/frmSymbols.h"
#include "tables/dialogs/frmAddFavTable.h"
#include "tables/dialogs/frmDelTable.h"
#include "tables/dialogs/frmInsertFavTab.h"
#include "tables/dialogs/frmInsertTable.h"
#include "tables/dialogs/frmTabEffects.h"

namespace {

using tabrix::rt::Require;
using tabrix::rt::Step;
namespace host = tabrix::host;
namespace win = tabrix::win;

// Where the legacy bar's position is kept between sessions: saved as text on disconnection and
// read back on connection.
constexpr const char* kSettingApp = "Korvel Media Tabrix";
constexpr const char* kSettingSection = "System";
constexpr const char* kSettingKey = "LegacyMenuPos";
constexpr const char* kLegacyBar = "Korvel Media";
constexpr const char* kPopupCaption = "Tabrix";

// Number of Connect objects alive: the constructor adds one and the destructor takes it away
// again.
std::atomic<int> live{0};

// "Menu Bar" > "Tools", then the popup "Tabrix" in it; each lookup fails when it misses.
std::shared_ptr<host::CommandBarControl> ToolsMenu() {
    // Require makes an empty HostApp an error, so before connection or after disconnection this
    // throws instead of reaching the command bars.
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
        // The cast gives null when the object is no host::Application; the throw then ends this
        // Step, HostApp keeps its old value, and the later Require calls fail in their own steps.
        auto app = std::dynamic_pointer_cast<host::Application>(Application);
        if (!app) {
            throw tabrix::rt::Error(tabrix::rt::kErrTypeMismatch, "Type mismatch");
        }
        AModule::HostApp = std::move(app);
    });
    Step([&] {
        // The subscription is kept in EdApplic; resetting it on disconnection ends the calls into
        // this object.
        EdApplic = Require(AModule::HostApp)
                       ->WindowDeactivate.Subscribe([this](const std::shared_ptr<host::PageView>&) {
                           EdApplic_WindowDeactivate();
                       });
    });
    Step([&] {
        auto bar = Require(AModule::HostApp)->CommandBarSet()->Item(kLegacyBar);
        const std::string text = win::GetSetting(kSettingApp, kSettingSection, kSettingKey, "");
        // An empty setting, as on a first run, leaves the bar where the editor put it; otherwise
        // the number at the start of the saved text becomes its position.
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
    // Added last and so shown first: the popup reads this item, then Insert Table, Remove Table,
    // Table Effects and so on, with the help item at the bottom.
    AddMenuItem("Dizi Razuzur", 3540, 4);
}

// Finds or creates the popup, then the button with this caption inside it, and binds the button's
// Click by index. A failed lookup leads to creation; a failed creation leaves the pointer empty,
// so each later step that needs it fails and no binding is made.
void Connect::AddMenuItem(const std::string& caption, std::int16_t faceId, std::int16_t index) {
    std::shared_ptr<host::CommandBarControl> tools;
    std::shared_ptr<host::CommandBarControl> popup;
    std::shared_ptr<host::CommandBarControl> button;
    Step([&] { tools = ToolsMenu(); });
    // A popup or button left from an earlier run of the editor is reused as it stands.
    if (!Step([&] { popup = Require(tools)->Controls()->Item(kPopupCaption); })) {
        // Position 1 puts the new popup at the top of Tools; only a newly made popup is given its
        // caption and shown.
        Step([&] {
            popup = Require(tools)->Controls()->Add(host::ControlType::Popup, std::nullopt,
                                                    std::nullopt, 1, false);
        });
        Step([&] { Require(popup)->SetBeginGroup(false); });
        Step([&] { Require(popup)->SetCaption(kPopupCaption); });
        Step([&] { Require(popup)->SetVisible(true); });
    }
    // Buttons are found by caption, so a second item with the same caption would reuse the first
    // one's button.
    if (!Step([&] { button = Require(popup)->Controls()->Item(caption); })) {
        Step([&] {
            button = Require(popup)->Controls()->Add(host::ControlType::Button, std::nullopt,
                                                     std::nullopt, 1, false);
        });
        Step([&] { Require(button)->SetBeginGroup(false); });
        Step([&] { Require(button)->SetStyle(host::ButtonStyle::IconAndCaption); });
        Step([&] { Require(button)->SetCaption(caption); });
        Step([&] { Require(button)->SetVisible(true); });
        Step([&] { Require(button)->SetFaceId(faceId); });
    }
    const Binding* binding = BindingOf(index);
    // An index with no entry, or a button that could neither be found nor made, leaves the item
    // unbound.
    if (binding == nullptr || !button) {
        return;
    }
    ButtonMember& member = this->*binding->member;
    member.button = button;
    member.click =
        button->Click.Subscribe([this, handler = binding->handler](host::CommandBarControl&,
                                                                   bool&) { (this->*handler)(); });
}

// Returns a pointer into the static table, which stays valid for the life of the program; nullptr
// when no entry has this index.
const Connect::Binding* Connect::BindingOf(std::int16_t index) {
    // The index a button is added with selects the member it is bound to and its handler.
    static constexpr Binding kBindings[] = {
        {1, &Connect::m_cbbMenu, &Connect::m_cbbMenu_Click},
        {2, &Connect::m_cbbMenu2, &Connect::m_cbbMenu2_Click},
        {3, &Connect::m_cbbMenu3, &Connect::m_cbbMenu3_Click},
        {4, &Connect::m_cbbMenu4, &Connect::m_cbbMenu4_Click},
        {5, &Connect::m_cbbMenu5, &Connect::m_cbbMenu5_Click},
        {6, &Connect::m_cbbMenu6, &Connect::m_cbbMenu6_Click},
        {-1, &Connect::m_cbbAbout, &Connect::m_cbbAbout_Click},
        {-3, &Connect::m_cbbHelp, &Connect::m_cbbHelp_Click},
    };
    for (const Binding& binding : kBindings) {
        if (binding.index == index) {
            return &binding;
        }
    }
    return nullptr;
}

bool Connect::PageCheck() {
    bool open = false;
    Step([&] {
        // open stays false when there is no current view, when its ViewState is anything but 1, or
        // when a call here throws; in each case the message is shown.
        auto view = Require(AModule::HostApp)->CurrentPageView();
        open = view && view->ViewState() == 1;
    });
    if (!open) {
        Step([] {
            win::MsgBox("You must have a page open/saved.", win::MsgBoxStyle::Information,
                        "Tabrix");
        });
    }
    return open;
}

void Connect::m_cbbMenu_Click() {
    if (PageCheck()) {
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
    Step([] { AModule::ShellOpen(AModule::AddinFolder().string() + "/Help/index.htm"); });
}

void Connect::EdApplic_WindowDeactivate() {
    // Each form is looked up by name and unloaded only when it is loaded; every unload has its own
    // Step, so one that fails does not keep the rest loaded.
    static constexpr std::array kOrder = {"ColorSel",        "AboutTools1",    "frmInsertTable",
                                          "frmTabEffects",   "frmAddFavTable", "frmDelTable",
                                          "frmInsertFavTab", "frmSymbols"};
    for (const char* name : kOrder) {
        Step([name] {
            if (win::Form* form = win::FindLoadedForm(name)) {
                form->Unload();
            }
        });
    }
}

void Connect::OnDisconnection(host::ext_DisconnectMode, host::CustomArray&) {
    // Deleting the popup runs first, while HostApp is still set; if it fails, the bar position is
    // still saved.
    Step([] { ToolsMenu()->Controls()->Item(kPopupCaption)->Delete(); });
    Step([] {
        auto bar = Require(AModule::HostApp)->CommandBarSet()->Item(kLegacyBar);
        // If the conversion fails, this Step ends and the saved setting keeps its earlier value.
        const std::int16_t position = tabrix::rt::ToInt16(bar->Position());
        win::SaveSetting(kSettingApp, kSettingSection, kSettingKey, std::to_string(position));
    });
    m_cbbMenu.Release();
    m_cbbMenu2.Release();
    m_cbbMenu3.Release();
    m_cbbMenu4.Release();
    m_cbbMenu5.Release();
    m_cbbMenu6.Release();
    EdApplic.Reset();
    // HostApp is dropped last, after every step that needs it.
    AModule::HostApp.reset();
}

void Connect::OnAddInsUpdate(host::CustomArray&) {}
void Connect::OnStartupComplete(host::CustomArray&) {}
void Connect::OnBeginShutdown(host::CustomArray&) {}
