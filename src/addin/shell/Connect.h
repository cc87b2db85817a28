// The add-in object the editor creates at start-up: it keeps the editor application, builds the
// "Tabrix" popup at the top of the Tools menu, opens the dialogs from its buttons, unloads them
// when the editor's window is deactivated, and removes its menu again on disconnection.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/host/addin_interface.h"
#include "platform/host/command_bars.h"
#include "platform/host/event_source.h"

class Connect : public tabrix::host::IDTExtensibility2 {
  public:
    static constexpr const char* kProgId = "GridmereKit1.Connect";

    Connect();
    ~Connect() override;

    void OnConnection(std::shared_ptr<tabrix::host::Object> Application,
                      tabrix::host::ext_ConnectMode ConnectMode,
                      std::shared_ptr<tabrix::host::Object> AddInInst,
                      tabrix::host::CustomArray& custom) override;
    void OnDisconnection(tabrix::host::ext_DisconnectMode RemoveMode,
                         tabrix::host::CustomArray& custom) override;
    void OnAddInsUpdate(tabrix::host::CustomArray& custom) override;
    void OnStartupComplete(tabrix::host::CustomArray& custom) override;
    void OnBeginShutdown(tabrix::host::CustomArray& custom) override;

    // How many Connect objects are alive (the library may unload only when none is).
    static int LiveObjects();

  private:
    // A member bound to a command-bar button: the button, and its Click reaching this object.
    struct ButtonMember {
        std::shared_ptr<tabrix::host::CommandBarControl> button;
        tabrix::host::Subscription click;
        void Release() {
            click.Reset();
            button.reset();
        }
    };

    void AddMenuItem(const std::string& caption, std::int16_t faceId, std::int16_t index);
    // A button's member and Click handler, chosen by the index it is added with; none for an
    // index that binds nothing.
    struct Binding {
        std::int16_t index;
        ButtonMember Connect::*member;
        void (Connect::*handler)();
    };
    static const Binding* BindingOf(std::int16_t index);

    // True when a page window is open with the state that lets the page commands run; else
    // tells the author and gives false.
    bool PageCheck();

    void m_cbbMenu_Click();
    void m_cbbMenu2_Click();
    void m_cbbMenu3_Click();
    void m_cbbMenu4_Click();
    void m_cbbMenu5_Click();
    void m_cbbMenu6_Click();
    void m_cbbAbout_Click();
    void m_cbbHelp_Click();
    void EdApplic_WindowDeactivate();

    ButtonMember m_cbbMenu, m_cbbMenu2, m_cbbMenu3, m_cbbMenu4, m_cbbMenu5, m_cbbMenu6;
    ButtonMember m_cbbAbout, m_cbbHelp;
    tabrix::host::Subscription EdApplic;
};
