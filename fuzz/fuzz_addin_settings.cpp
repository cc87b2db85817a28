// The settings file over a whole start of the editor with the add-in: the editor loads its
// command bars from it, the add-in connects (reading "LegacyMenuPos" and placing its bar) and
// disconnects (writing the bar's position back), whatever bytes the file holds.
//
// The add-in leaves no reference to the editor behind, and what it wrote back is the position
// its bar has, which the next start reads as the same position.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "addin/shared/AModule.h"
#include "addin/shell/Connect.h"
#include "fuzz_finding.h"
#include "fuzz_scratch_folder.h"
#include "platform/host/application.h"
#include "platform/host/command_bars.h"
#include "platform/win/form.h"
#include "platform/win/settings_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace host = tabrix::host;
    namespace win = tabrix::win;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = fuzzing::Scratch().Path() / "settings.ini";
    fuzzing::PutFile(file, bytes);
    win::UseSettingsFile(file);

    std::int32_t position = -1;
    for (int start = 0; start < 2; ++start) {
        const auto app = host::Application::Create(win::Settings());
        auto connect = std::make_unique<Connect>();
        host::CustomArray custom;
        connect->OnConnection(app, host::ext_cm_Startup, nullptr, custom);
        const auto bar = app->CommandBarSet()->Find("Korvel Media");
        if (start == 1 && bar != nullptr && bar->Position() != position) {
            fuzzing::Finding("the bar's position did not come back at the next start");
        }
        position = bar != nullptr ? bar->Position() : -1;
        connect->OnDisconnection(host::ext_dm_HostShutdown, custom);
        connect.reset();
        win::DiscardAllForms();
        if (AModule::HostApp != nullptr) {
            fuzzing::Finding("the add-in keeps the editor after its disconnection");
        }
    }
    return 0;
}
