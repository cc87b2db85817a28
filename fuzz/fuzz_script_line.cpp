// tabrix-host script lines as the console reads and runs them. Every line of the input is split
// into its shell-quoted words (an unterminated quote is the one error, and a line's words hold
// no more characters than the line). Then the lines run on a fresh editor session over a web of
// the target's own, after "web open" and "page open", the console taking each error as it does
// at a terminal: printed, and on to the next line.
//
// Only what stays inside the target's folder runs: lines naming a path with "/" or a leading ".",
// and the commands that reach beyond a page (web, register, unregister, restart, snapshot, quit),
// are left out. No add-in is registered, so no dialog ever waits for input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_scratch_folder.h"
#include "host-app/console.h"
#include "host-app/host_session.h"
#include "host-app/line_reader.h"
#include "host-app/script_words.h"
#include "platform/rt/error.h"
#include "platform/win/answers.h"
#include "platform/win/clock.h"
#include "platform/win/settings_store.h"

namespace {

namespace fs = std::filesystem;
namespace hostapp = tabrix::hostapp;

constexpr std::string_view kPage =
    "<html><head><title>Fuzz</title></head><body>\n"
    "<P id=intro align=center>Intro <B>bold</B> <A href=\"about.htm\">about</A></P>\n"
    "<TABLE id=outer border=1 bgColor=#FFFFFF><TR><TD class=c>a</TD><TD>b</TD></TR>\n"
    "<TR><TD><TABLE id=inner><TR><TD>n</TD></TR></TABLE></TD>"
    "<TD><IMG src=\"logo.gif\" width=10></TD></TR></TABLE>\n"
    "<UL><LI>one<LI>two</UL><DIV><SPAN>s</SPAN></DIV></body></html>\n";

// The commands that stay inside the page, the session and the answer queue.
bool MayRun(const std::vector<std::string>& words) {
    static const std::set<std::string> kCommands = {
        "page",  "caret",    "select", "select-node", "active",     "menu",  "menus", "set",
        "click", "dblclick", "choose", "spin",        "key",        "mouse", "close", "answer",
        "wait",  "show",     "trace",  "bar",         "deactivate", "help"};
    if (words.empty() || kCommands.count(words[0]) == 0) {
        return false;
    }
    for (const std::string& word : words) {
        if (word.find('/') != std::string::npos || word.rfind('.', 0) == 0 ||
            word.find('\0') != std::string::npos) {
            return false;
        }
    }
    return true;
}

struct Sandbox {
    Sandbox() : root(fuzzing::Scratch().Path()), web(root / "web") {
        tabrix::win::UseSettingsFile(root / "settings.ini");
        tabrix::win::SetClock(std::make_shared<tabrix::win::VirtualClock>());
        // What the console prints is of no interest here; sanitizer reports go to the
        // descriptor itself, not through these streams.
        std::cout.rdbuf(quiet.rdbuf());
        std::cerr.rdbuf(quiet.rdbuf());
    }
    void Reset() {
        fs::remove_all(web);
        fs::remove(root / "settings.ini");
        fs::create_directories(web);
        fuzzing::PutFile(web / "index.htm", kPage);
        fuzzing::PutFile(web / "about.htm", "<p>About</p>");
        fuzzing::PutFile(web / "logo.gif", "GIF89a");
        quiet.str("");
    }
    fs::path root;
    fs::path web;
    std::stringstream quiet;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Sandbox sandbox;
    std::string script = "web open '" + sandbox.web.string() + "'\npage open index.htm\n";

    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (true) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        if (!hostapp::IsBlankOrComment(line)) {
            try {
                const std::vector<std::string> words = hostapp::SplitWords(line);
                std::size_t characters = 0;
                for (const std::string& word : words) {
                    characters += word.size();
                }
                if (characters > line.size()) {
                    std::abort();
                }
                if (MayRun(words) && line.find('\r') == std::string_view::npos) {
                    script.append(line);
                    script += '\n';
                }
            } catch (const tabrix::rt::Error& e) {
                if (e.number() != tabrix::rt::kErrInvalidCall) {
                    std::abort();
                }
            }
        }
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }

    sandbox.Reset();
    const fs::path file = sandbox.root / "script.tbx";
    fuzzing::PutFile(file, script);
    hostapp::LineReader reader(file.string());
    hostapp::HostSession session;
    session.Start();
    hostapp::Console console(session, reader, /*interactive=*/true);
    console.Run();
    tabrix::win::ClearAnswers();
    if (std::getenv("TABRIX_FUZZ_ECHO") != nullptr) {  // what the console said, to look at
        const std::string said = sandbox.quiet.str();
        std::fwrite(said.data(), 1, said.size(), stdout);
    }
    return 0;
}
