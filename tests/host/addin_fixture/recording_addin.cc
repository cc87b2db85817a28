// A test add-in that writes every call it receives, one line each, to the file named by the
// environment variable TABRIX_RECORDER_LOG.
//
// Classes: "Recorder.Connect" behaves; "Recorder.Throws" fails in OnConnection. With
// TABRIX_RECORDER_MENU set, "Recorder.Connect" also puts a button "Recorder" first in
// "Menu Bar" > "Tools" (not temporary) and logs its clicks, so tests can see its menu survive
// a restart of the editor. A click shows the modal dialog frmRecorder: a text box and an
// "Okay" button that reports the text in a message box and pastes it into the page. The
// application's WindowDeactivate unloads the dialog.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/host/addin_interface.h"
#include "platform/host/addin_registry.h"
#include "platform/host/application.h"
#include "platform/rt/error.h"
#include "platform/win/command_button.h"
#include "platform/win/form.h"
#include "platform/win/message_box.h"
#include "platform/win/text_box.h"

namespace {

using namespace tabrix::host;

int liveObjects = 0;

void Log(const std::string& line) {
    if (const char* file = std::getenv("TABRIX_RECORDER_LOG")) {
        std::ofstream(file, std::ios::app) << line << '\n';
    }
}

class frmRecorder : public tabrix::win::Form {
  public:
    frmRecorder() : Form("frmRecorder") {
        Command1.Click = [this] { Command1_Click(); };
    }
    tabrix::win::TextBox Text1{*this, "Text1"};
    tabrix::win::CommandButton Command1{*this, "Command1"};

  protected:
    void Design() override {
        SetCaption(" Recorder");
        Text1.SetText("typed");
        Command1.SetCaption("Okay");
    }

  private:
    void Command1_Click() {
        tabrix::win::MsgBox("You typed " + Text1.Text(), tabrix::win::MsgBoxStyle::Information,
                            "Recorder");
        // The text goes into the open page, if any, in bold, over the selection.
        tabrix::rt::Step([&] {
            auto range = RunningApplication()->PageDocument()->selection().createRange();
            range.select();
            range.pasteHTML("<b>" + Text1.Text() + "</b>");
        });
        Unload();
    }
};

class Recorder : public IDTExtensibility2 {
  public:
    explicit Recorder(bool throws) : throws_(throws) { ++liveObjects; }
    ~Recorder() override {
        --liveObjects;
        Log("destroyed");
    }

    void OnConnection(std::shared_ptr<Object> Application, ext_ConnectMode ConnectMode,
                      std::shared_ptr<Object> AddInInst, CustomArray&) override {
        auto app = std::dynamic_pointer_cast<tabrix::host::Application>(Application);
        auto addin = std::dynamic_pointer_cast<AddIn>(AddInInst);
        Log("OnConnection mode=" + std::to_string(ConnectMode) + " app=" + (app ? "yes" : "no") +
            " addin=" + (addin ? addin->ProgId() : "none"));
        if (throws_) {
            throw std::runtime_error("refused to connect");
        }
        if (app && std::getenv("TABRIX_RECORDER_MENU")) {
            auto tools = app->CommandBarSet()->Item("Menu Bar")->Controls()->Item("Tools");
            button_ = tools->Controls()->Find("Recorder");
            if (!button_) {
                button_ = tools->Controls()->Add(ControlType::Button, {}, {}, 1, false);
                button_->SetCaption("Recorder");
                button_->SetFaceId(59);
            }
            deactivate_ = app->WindowDeactivate.Subscribe([this](const auto&) {
                Log("WindowDeactivate");
                form_.Unload();
            });
            click_ = button_->Click.Subscribe([this](CommandBarControl& c, bool&) {
                Log("Click " + c.Caption());
                form_.Show(tabrix::win::ShowMode::kModal);
            });
        }
    }
    void OnDisconnection(ext_DisconnectMode RemoveMode, CustomArray&) override {
        Log("OnDisconnection mode=" + std::to_string(RemoveMode));
        if (button_) {
            tabrix::rt::Step([&] { button_->Delete(); });
        }
        click_.Reset();
        deactivate_.Reset();
        button_.reset();
    }
    void OnAddInsUpdate(CustomArray&) override { Log("OnAddInsUpdate"); }
    void OnStartupComplete(CustomArray&) override { Log("OnStartupComplete"); }
    void OnBeginShutdown(CustomArray&) override { Log("OnBeginShutdown"); }

  private:
    bool throws_;
    frmRecorder form_;
    std::shared_ptr<CommandBarControl> button_;
    Subscription click_;
    Subscription deactivate_;
};

}  // namespace

extern "C" std::int32_t DllGetClassObject(const char* progId, IDTExtensibility2** object) {
    const std::string id = progId != nullptr ? progId : "";
    Log("DllGetClassObject " + id);
    if (id != "Recorder.Connect" && id != "Recorder.Throws") {
        return kClassNotAvailable;
    }
    *object = new Recorder(id == "Recorder.Throws");
    return kS_OK;
}

extern "C" std::int32_t DllCanUnloadNow() {
    Log("DllCanUnloadNow live=" + std::to_string(liveObjects));
    return liveObjects == 0 ? kS_OK : kS_FALSE;
}

extern "C" std::int32_t DllRegisterServer() {
    Log("DllRegisterServer");
    RegisterAddin({"Recorder.Connect", "Recorder", "Records the editor's calls", kLoadAtStartup,
                   ModulePathOf(reinterpret_cast<const void*>(&DllRegisterServer))});
    return kS_OK;
}

extern "C" std::int32_t DllUnregisterServer() {
    Log("DllUnregisterServer");
    UnregisterAddin("Recorder.Connect");
    return kS_OK;
}
