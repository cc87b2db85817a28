// tabrix-host script lines as the console reads and runs them, with the add-in loaded: its menu
// items open its dialogs, and the lines that follow are their input. Every line of the input is
// split into its shell-quoted words (an unterminated quote is the one error, and a line's words
// hold no more characters than the line). Then the lines run as at a terminal (an error is
// printed and the next line runs) on a fresh editor over a private web, after "page open
// index.htm"; the input may bring that page itself: every line after a line "--page--" is the
// page's bytes.
//
// Everything happens inside the target's own folder: the web, the settings file and a copy of
// the add-in's folder with its library, which the add-in reads and writes as its own. Lines that
// could reach beyond it are left out: a word that names a path outside it (after "%XX" is
// decoded, "\" read as "/" and a "file:" dropped), a ".." anywhere in a path, the add-in's
// library itself, and the commands web, register and unregister. "@ROOT" in a line stands for
// the folder, so that absolute paths and "file:" URLs inside it can be written.
//
// Each input starts afresh: a new editor on a new settings file in which the add-in is
// registered, a new web and add-in folder, and the add-in's own state as a fresh load of its
// library finds it. The library is loaded once for the whole process and never unloaded:
// libFuzzer keeps the coverage counters of every instrumented library and reads them after each
// input, so code that went away would crash it. The add-in's DllResetState does what unloading
// would: it drops its dialog objects and its references to the editor; it must succeed after
// every input, since an editor that ended leaves no add-in object alive.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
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

#include "fuzz_finding.h"
#include "fuzz_scratch_folder.h"
#include "host-app/console.h"
#include "host-app/host_session.h"
#include "host-app/line_reader.h"
#include "host-app/script_words.h"
#include "platform/host/addin_interface.h"
#include "platform/rt/error.h"
#include "platform/win/answers.h"
#include "platform/win/clock.h"
#include "platform/win/input_fault.h"
#include "platform/win/settings_store.h"
#include "platform/win/shell.h"

#ifndef TABRIX_ADDIN_DIR
#error "TABRIX_ADDIN_DIR names the built add-in's folder"
#endif
#ifndef TABRIX_ADDIN_LIBRARY
#error "TABRIX_ADDIN_LIBRARY names the add-in's library file"
#endif

namespace {

namespace fs = std::filesystem;
namespace hostapp = tabrix::hostapp;

constexpr std::string_view kPage =
    "<html><head><title>Fuzz</title></head><body>\n"
    "<P id=intro align=center>Intro <B>bold</B> <A href=\"about.htm\">about</A></P>\n"
    "<TABLE id=outer border=1 bgColor=#FFFFFF background=\"images/tile.gif\">"
    "<TR><TD class=c>a</TD><TD bgColor=red>b</TD></TR>\n"
    "<TR><TD><TABLE id=inner><TR><TD>n</TD></TR></TABLE></TD>"
    "<TD><IMG src=\"logo.gif\" width=10></TD></TR></TABLE>\n"
    "<UL><LI>one<LI>two</UL><DIV><SPAN>s</SPAN></DIV></body></html>\n";

constexpr std::string_view kPageMark = "--page--";
constexpr std::string_view kRootMark = "@ROOT";

// The commands that reach beyond the target's folder.
bool MayRunCommand(const std::string& command) {
    static const std::set<std::string> kLeftOut = {"web", "register", "unregister"};
    return kLeftOut.count(command) == 0;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "%XX" decoded until none is left (a reader may decode more than once).
std::string Decoded(std::string text) {
    for (int round = 0; round < 8; ++round) {
        std::string out;
        bool changed = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                HexValue(text[i + 2]) >= 0) {
                out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
                i += 2;
                changed = true;
            } else {
                out += text[i];
            }
        }
        text = std::move(out);
        if (!changed) {
            break;
        }
    }
    return text;
}

bool StartsWithNoCase(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) {
        return false;
    }
    for (std::size_t i = 0; i < start.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != start[i]) {
            return false;
        }
    }
    return true;
}

// True when the word, read as a path or URL any way a reader might, stays inside `root`.
bool StaysInside(const std::string& word, const std::string& root) {
    if (word.find('\0') != std::string::npos) {
        return false;
    }
    std::string path = Decoded(word);
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    if (path.find(TABRIX_ADDIN_LIBRARY) != std::string::npos) {
        return false;
    }
    while (StartsWithNoCase(path, "file:")) {
        path.erase(0, 5);
    }
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (path.compare(start, end - start, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    if (!path.empty() && path[0] == '/') {
        // Absolute: only the folder itself and what lies in it.
        return path.compare(0, root.size(), root) == 0 &&
               (path.size() == root.size() || path[root.size()] == '/');
    }
    return true;
}

struct Sandbox {
    Sandbox()
        : root(fuzzing::Scratch().Path()),
          web(root / "web"),
          addin(root / "addin"),
          library(addin / TABRIX_ADDIN_LIBRARY),
          settings(root / "settings.ini") {
        fs::create_directories(addin);
        fs::copy_file(fs::path(TABRIX_ADDIN_DIR) / TABRIX_ADDIN_LIBRARY, library);
        handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            std::fprintf(stderr, "cannot load the add-in: %s\n", dlerror());
            std::abort();
        }
        registerServer = reinterpret_cast<std::int32_t (*)()>(dlsym(handle, "DllRegisterServer"));
        resetState = reinterpret_cast<std::int32_t (*)()>(dlsym(handle, "DllResetState"));
        if (registerServer == nullptr || resetState == nullptr) {
            std::abort();  // not the add-in's library
        }
        libraryTime = fs::last_write_time(library);
        tabrix::win::UseSettingsFile(settings);
        tabrix::win::SetShellOpenHandler([](const std::string&) { return std::int32_t{42}; });
        // What the console prints is of no interest here, but to look at (TABRIX_FUZZ_ECHO);
        // sanitizer reports go to the descriptor itself, not through these streams.
        if (std::getenv("TABRIX_FUZZ_ECHO") == nullptr) {
            std::cout.rdbuf(quiet.rdbuf());
            std::cerr.rdbuf(quiet.rdbuf());
        }
    }

    // A new web, add-in folder (its library kept) and settings file with the add-in registered.
    void Reset() {
        fs::remove_all(web);
        fs::create_directories(web / "images");
        fs::create_directories(web / "sub");
        fuzzing::PutFile(web / "index.htm", kPage);
        fuzzing::PutFile(web / "about.htm", "<p>About</p>");
        fuzzing::PutFile(web / "sub" / "page.htm", "<p><img src=\"../logo.gif\"></p>");
        fuzzing::PutFile(web / "logo.gif", "GIF89a");
        fuzzing::PutFile(web / "images" / "tile.gif", "GIF89a");
        fuzzing::PutFile(web / "images" / "a b.gif", "GIF89a");

        for (const auto& entry : fs::directory_iterator(addin)) {
            if (entry.path() != library) {
                fs::remove_all(entry.path());
            }
        }
        for (const auto& entry : fs::directory_iterator(TABRIX_ADDIN_DIR)) {
            if (entry.path().filename() != TABRIX_ADDIN_LIBRARY) {
                fs::copy(entry.path(), addin / entry.path().filename(),
                         fs::copy_options::recursive);
            }
        }
        for (const auto& entry : fs::directory_iterator(root)) {
            if (entry.path() != web && entry.path() != addin) {
                fs::remove_all(entry.path());
            }
        }
        if (registerServer() != tabrix::host::kS_OK) {
            fuzzing::Finding("the registration of the add-in failed");
        }
        tabrix::win::SetClock(std::make_shared<tabrix::win::VirtualClock>());
        tabrix::win::ClearAnswers();
        (void)tabrix::win::TakeInputFault();
        quiet.str("");
    }

    // After the editor's end: the add-in must be as a fresh load finds it again, and its
    // library untouched.
    void End() {
        if (resetState() != tabrix::host::kS_OK) {
            fuzzing::Finding("the add-in keeps objects alive after the editor's end");
        }
        std::error_code error;
        if (fs::last_write_time(library, error) != libraryTime || error) {
            fuzzing::Finding("the add-in's library file was changed");
        }
    }

    fs::path root;
    fs::path web;
    fs::path addin;
    fs::path library;
    fs::path settings;
    void* handle = nullptr;
    std::int32_t (*registerServer)() = nullptr;
    std::int32_t (*resetState)() = nullptr;
    fs::file_time_type libraryTime;
    std::stringstream quiet;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Sandbox sandbox;
    const std::string root = sandbox.root.string();
    sandbox.Reset();

    std::string_view rest(reinterpret_cast<const char*>(data), size);
    if (const std::size_t mark = rest.find(std::string("\n") + std::string(kPageMark) + "\n");
        mark != std::string_view::npos) {
        fuzzing::PutFile(sandbox.web / "index.htm", rest.substr(mark + kPageMark.size() + 2));
        rest = rest.substr(0, mark);
    }

    std::string script = "web open '" + sandbox.web.string() + "'\npage open index.htm\n";
    while (true) {
        const std::size_t end = rest.find('\n');
        std::string line(rest.substr(0, end));
        if (!hostapp::IsBlankOrComment(line)) {
            try {
                const std::vector<std::string> words = hostapp::SplitWords(line);
                std::size_t characters = 0;
                for (const std::string& word : words) {
                    characters += word.size();
                }
                if (characters > line.size()) {
                    fuzzing::Finding("a line's words hold more characters than the line");
                }
                for (std::size_t at = line.find(kRootMark); at != std::string::npos;
                     at = line.find(kRootMark, at + root.size())) {
                    line.replace(at, kRootMark.size(), root);
                }
                const std::vector<std::string> run = hostapp::SplitWords(line);
                bool inside = !run.empty() && MayRunCommand(run[0]);
                for (const std::string& word : run) {
                    inside = inside && StaysInside(word, root);
                }
                if (inside && line.find('\r') == std::string::npos) {
                    script += line;
                    script += '\n';
                }
            } catch (const tabrix::rt::Error& e) {
                if (e.number() != tabrix::rt::kErrInvalidCall) {
                    fuzzing::Finding(
                        "splitting a line failed with another error than an unterminated quote");
                }
            }
        }
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    // The end: each dialog still waiting is closed by its close box, or else by the add-in when
    // the editor's window is deactivated; then the editor quits (which a waiting dialog
    // refuses, so the next round comes).
    for (int i = 0; i < 32; ++i) {
        script += "close\ndeactivate\nquit\n";
    }

    const fs::path file = sandbox.root / "script.tbx";
    fuzzing::PutFile(file, script);
    // Relative paths of the lines are taken inside the folder while the editor runs; the fuzzer
    // keeps its own paths relative to where it was started.
    const fs::path started = fs::current_path();
    fs::current_path(sandbox.root);
    {
        hostapp::LineReader reader(file.string());
        hostapp::HostSession session;
        session.Start();
        hostapp::Console console(session, reader, /*interactive=*/true);
        console.Run();
    }
    fs::current_path(started);
    tabrix::win::ClearAnswers();
    sandbox.End();
    return 0;
}
