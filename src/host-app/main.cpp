// tabrix-host: the editor host, run from a script or at a terminal.
#include <unistd.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "host-app/console.h"
#include "host-app/host_session.h"
#include "host-app/line_reader.h"
#include "host-app/output.h"
#include "platform/win/clock.h"
#include "platform/win/dialog_observer.h"
#include "platform/win/settings_store.h"
#include "platform/win/shell.h"

namespace {

using namespace tabrix;

// Everything the platform shows the author becomes one output line.
void PrintShown(const win::Shown& s) {
    // Kinds other than these four print nothing.
    switch (s.kind) {
        case win::ShownKind::kDialogOpen:
            hostapp::PrintEvent("dialog open " + s.name, s.title);
            break;
        case win::ShownKind::kDialogClose:
            hostapp::PrintEvent("dialog close " + s.name);
            break;
        case win::ShownKind::kMsgBox:
            // The tag is printed as given, so the title is escaped here; PrintEvent escapes only
            // the text.
            hostapp::PrintEvent(
                "msgbox " + std::to_string(s.style) + " " + hostapp::EscapeText(s.title), s.text);
            break;
        case win::ShownKind::kInputBox:
            hostapp::PrintEvent("inputbox " + hostapp::EscapeText(s.title), s.text);
            break;
        default:
            break;  // the common dialogs show nothing of their own on the console
    }
}

int Usage(const std::string& problem) {
    std::cerr << "tabrix-host: " << problem << "\n"
              << "usage: tabrix-host [--settings FILE] [--script FILE|-] (--help explains)\n";
    // Exit status 2 marks a usage error, apart from a failed run's 1.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::string> settings;
    std::optional<std::string> script;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << hostapp::Console::HelpText();
            return 0;
        }
        // An option given as the last argument has no value and falls through to Usage; an option
        // given twice keeps its last value.
        if ((arg == "--settings" || arg == "--script") && i + 1 < argc) {
            (arg == "--settings" ? settings : script) = argv[++i];
        } else {
            return Usage("unexpected argument \"" + hostapp::ShownInput(arg) + "\"");
        }
    }
    if (settings) {
        // Set before the session is created, as HostSession reads the process-wide settings store.
        win::UseSettingsFile(*settings);
    }

    try {
        // Without --script, a terminal gets the prompt; anything else on stdin is a script.
        const bool interactive = !script && ::isatty(STDIN_FILENO) == 1;
        hostapp::LineReader reader(script.value_or("-"));
        if (!interactive) {
            // A scripted run replaces the clock with a win::VirtualClock before the session
            // starts.
            win::SetClock(std::make_shared<win::VirtualClock>());
        }
        win::SetDialogObserver(PrintShown);
        win::SetShellOpenHandler([](const std::string& target) {
            hostapp::PrintEvent("shell open", target);
            // Every shell open request is reported and answered with the fixed result 42.
            return std::int32_t{42};
        });

        hostapp::HostSession session;
        session.Start();
        hostapp::Console console(session, reader, interactive);
        return console.Run();
    } catch (const std::exception& e) {
        std::cerr << "tabrix-host: " << e.what() << std::endl;
        return 1;
    }
}
