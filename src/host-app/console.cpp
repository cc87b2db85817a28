/*
 * Reads commands one a line and runs them on the editor through a static table that gives each
 * command name its argument counts, whether it may run while a dialog waits, and the member
 * function that runs it. Run drives the top-level loop: Prompt, ReadLine, RunLine, then the
 * session's idle step. The constructor also installs NextForLoop as the platform's input source,
 * so a modal or timer loop pulls its next line through the same RunLine. Execute checks the split
 * words against the table; a failure is printed at a terminal, while in a script Fatal ends the
 * process with status 1. The prompted_ flag keeps one line from getting two prompts.
 */
#include "host-app/console.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "host-app/dialog_commands.h"
#include "host-app/output.h"
#include "host-app/script_words.h"
#include "platform/page/selector.h"
#include "platform/rt/error.h"
#include "platform/win/answers.h"
#include "platform/win/dialog_observer.h"
#include "platform/win/input_fault.h"
#include "platform/win/message_loop.h"
#include "platform/win/system_colours.h"

namespace tabrix::hostapp {
namespace fs = std::filesystem;

// One row of the command table: the name matched against the first word, the usage and help texts
// printed by HelpText, and the member function Execute calls with all the words, the name
// included.
struct Console::Command {
    const char* name;
    const char* usage;
    const char* help;
    bool whileDialogWaits;           // may run while a modal dialog or a timer loop waits for input
    // Counts exclude the command name itself, so "page open a.htm" has 2 words, inside page's
    // range of 1 to 2.
    std::size_t minWords, maxWords;  // words after the command name
    // Called as (this->*run)(words); each handler may index words up to maxWords without a further
    // size check, since Execute has already enforced the range.
    void (Console::*run)(const Words&);
};

namespace {

// Never returns; the thrown kErrInvalidCall ends the command, and RunLine reports it.
[[noreturn]] void Usage(const char* usage) {
    throw rt::Error(rt::kErrInvalidCall, std::string("usage: ") + usage);
}

// A message as the author sees it. The console cuts what it echoes itself; the platform's
// messages may echo a script's words too, so the whole is kept to a few lines of text.
std::string Readable(std::string_view message) {
    // Cap on the shown length, passed to ShownInput so that a platform message echoing a very long
    // script word does not flood stderr.
    constexpr std::size_t kMessageLength = 300;
    return ShownInput(message, kMessageLength);
}

// Accepts only a whole decimal int32: from_chars rejects a leading blank or '+', and the end check
// rejects a trailing part. So "12" gives 12, while "12x" and "99999999999" (out of range) both
// throw kErrTypeMismatch naming `what`.
std::int32_t ParseInt(const std::string& text, const char* what) {
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        throw rt::Error(rt::kErrTypeMismatch,
                        std::string(what) + " \"" + ShownInput(text) + "\" is no number");
    }
    return value;
}

// A script's colour, read strictly: exactly "#RRGGBB" with hexadecimal digits in either case,
// anything else an error of the script. (The add-in's swatches read colour texts leniently.)
std::int32_t ParseScriptColour(const std::string& text) {
    // Needs exactly seven characters starting with '#', and the six after it must all parse in
    // base 16. So "#1a2B3c" passes, while "#abc", "1a2b3c7" and "#12345g" all throw.
    std::uint32_t rgb = 0;
    if (text.size() == 7 && text[0] == '#') {
        const auto [end, ec] = std::from_chars(text.data() + 1, text.data() + 7, rgb, 16);
        if (ec == std::errc() && end == text.data() + 7) {
            // Red is taken from the top byte by shifting right 16, green from shifting right 8,
            // blue from the value itself.
            return win::Rgb(static_cast<int>(rgb >> 16), static_cast<int>(rgb >> 8),
                            static_cast<int>(rgb));
        }
    }
    throw rt::Error(rt::kErrTypeMismatch,
                    "\"" + ShownInput(text) + "\" is no colour: write #RRGGBB");
}

// Looks the selector up in the active page's document; a selector matching nothing throws
// kErrSubscript, so callers always get a non-null element.
page::Element* Match(host::Application& app, const std::string& selector) {
    auto doc = app.PageDocument();
    page::Element* element = page::QuerySelector(*doc, selector);
    if (element == nullptr) {
        throw rt::Error(rt::kErrSubscript,
                        "no element of the page matches \"" + ShownInput(selector) + "\"");
    }
    return element;
}

// The controls a menu path leads to: it starts at the bar named by its first caption when a
// bar has that name, else at "Menu Bar". `missHint` is added to the message of a caption that
// is not there.
std::shared_ptr<host::CommandBarControls> Walk(host::CommandBars& bars,
                                               const std::vector<std::string>& path,
                                               std::size_t count,
                                               std::shared_ptr<host::CommandBarControl>* last,
                                               const std::string& missHint) {
    // i marks the first caption still to be looked up: 1 when path[0] named a bar, else 0, so a
    // caption that is not a bar is searched inside "Menu Bar".
    std::size_t i = 0;
    std::shared_ptr<host::CommandBarControls> controls;
    std::string where;
    // The bar is looked up twice by name: once to test for it and once to take its controls.
    if (count > 0 && bars.Find(path[0])) {
        controls = bars.Find(path[0])->Controls();
        where = path[0];
        i = 1;
    } else {
        controls = bars.Item("Menu Bar")->Controls();
        where = "Menu Bar";
    }
    // Each caption must be found among the current controls. Every one but the last must be a
    // popup, whose controls become the next level.
    for (; i < count; ++i) {
        auto control = controls->Find(path[i]);
        if (!control) {
            throw rt::Error(rt::kErrInvalidCall, "no menu item \"" + ShownInput(path[i]) +
                                                     "\" in \"" + ShownInput(where) + "\"" +
                                                     missHint);
        }
        where = path[i];
        // With `last` given, the final caption's control is handed back through it and nullptr is
        // returned. When `last` is null, the final caption must also be a popup, and its controls
        // are returned.
        if (last != nullptr && i + 1 == count) {
            *last = control;
            return nullptr;
        }
        if (control->Type() != host::ControlType::Popup) {
            throw rt::Error(rt::kErrInvalidCall,
                            "\"" + ShownInput(path[i]) + "\" is a command, not a menu");
        }
        controls = control->Controls();
    }
    // Reached with `last` non-null only when the loop never ran, e.g. count 1 and path[0] a bar
    // name; `*last` then stays empty, which Menu reports as "is a command bar".
    return controls;
}

}  // namespace

// Built once on first use and kept for the program's life. Its order is the order HelpText lists
// the commands in, and rows marked true are the only ones Execute lets run while a platform loop
// waits (LoopDepth() > 0).
const std::vector<Console::Command>& Console::Commands() {
    static const std::vector<Command> commands = {
        {"web", "web open DIR",
         "open the web in folder DIR (relative paths of pages are then "
         "taken inside it)",
         false, 2, 2, &Console::Web},
        {"page", "page open PATH | new | save [PATH] | print | close | state N|unreadable",
         "open a page in a new window (or activate the window that holds it), start a new "
         "page, save the active page, print its markup, close its window, or set its window "
         "state (1 lets page commands run; unreadable makes the read fail)",
         false, 1, 2, &Console::Page},
        {"caret", "caret SELECTOR [end]",
         "put the caret at the start (end: the end) of the "
         "first element matching SELECTOR",
         false, 1, 2, &Console::Caret},
        {"select", "select SELECTOR", "select the contents of that element as text", false, 1, 1,
         &Console::Select},
        {"select-node", "select-node SELECTOR",
         "select that element itself (a picture: as a "
         "control, with no text range)",
         false, 1, 1, &Console::SelectNode},
        {"active", "active SELECTOR | active none", "set the page's active element", false, 1, 1,
         &Console::Active},
        {"menu", "menu CAPTION...",
         "run a menu command by its caption path (\"menu Tools Tabrix "
         "'Insert Table'\"); the path starts at the bar of its first caption when there is one, "
         "else at \"Menu Bar\"",
         false, 1, 64, &Console::Menu},
        {"menus", "menus [CAPTION...]", "list the controls under a menu path, or the bars", false,
         0, 64, &Console::Menus},
        {"set", "set CONTROL VALUE",
         "give a text box or editable combo its text, a check box "
         "its value",
         true, 2, 2, &Console::Set},
        {"click", "click CONTROL", "press a button or choose an option button", true, 1, 1,
         &Console::Click},
        {"dblclick", "dblclick CONTROL [X Y]",
         "double-click a control (at a point of a drawn "
         "control)",
         true, 1, 3, &Console::DblClick},
        {"choose", "choose CONTROL ITEM", "select a list or drop-down item by its text", true, 2, 2,
         &Console::Choose},
        {"spin", "spin CONTROL up|down", "step an up-down control", true, 2, 2, &Console::Spin},
        {"key", "key CONTROL KEY", "type Enter, Space or one character into a control", true, 2, 2,
         &Console::Key},
        {"mouse", "mouse CONTROL down|move|up X Y [left|right]",
         "a mouse event at a point of "
         "the control's own pixels",
         true, 4, 5, &Console::Mouse},
        {"close", "close [DIALOG]", "use the close box of a dialog (default: the active one)", true,
         0, 1, &Console::Close},
        {"answer",
         "answer input TEXT | yes | no | ok | cancel | file PATH | color #RRGGBB | "
         "picture PATH",
         "queue the answer for the next box or dialog that asks (first in, "
         "first out)",
         true, 1, 2, &Console::AnswerCmd},
        {"wait", "wait MS", "let MS milliseconds pass (in a script the clock moves only here)",
         true, 1, 1, &Console::WaitCmd},
        {"show", "show", "print the active dialog and its controls' values", true, 0, 0,
         &Console::Show},
        {"trace", "trace on|off", "print page changes, imports and the errors procedures skip",
         true, 1, 1, &Console::TraceCmd},
        {"snapshot", "snapshot CONTROL FILE.png", "save the control's pixels as a PNG", true, 2, 2,
         &Console::Snapshot},
        {"bar", "bar add NAME | bar position NAME [N]",
         "add a command bar (kept with the "
         "settings), or print or set a bar's position (0 to 6)",
         false, 2, 3, &Console::Bar},
        {"deactivate", "deactivate",
         "deactivate the editor's window (the add-in closes its "
         "dialogs)",
         true, 0, 0, &Console::Deactivate},
        {"restart", "restart [crash]",
         "quit and start the editor again; crash: as if it died, "
         "without disconnecting the add-ins",
         false, 0, 1, &Console::Restart},
        {"register", "register ADDIN.so", "record an add-in in the registry and connect it", false,
         1, 1, &Console::Register},
        {"unregister", "unregister ADDIN.so",
         "disconnect an add-in and remove it from the "
         "registry",
         false, 1, 1, &Console::Unregister},
        {"quit", "quit", "end the editor (add-ins are disconnected)", false, 0, 0, &Console::Quit},
        {"help", "help", "list the commands", true, 0, 0, &Console::Help},
    };
    // Execute, WrongUsage and HelpText all scan this same vector linearly by name.
    return commands;
}

std::string Console::HelpText() {
    std::ostringstream out;
    out << "Usage: tabrix-host [--settings FILE] [--script FILE|-]\n\n"
           "Runs the editor host: the add-ins registered in the settings are connected at "
           "start-up,\nthen commands are read one a line from the script (\"-\": standard "
           "input) or, without\n--script, from the terminal. --settings names the settings "
           "file (default\n$XDG_CONFIG_HOME/tabrix/settings.ini).\n\n"
           "Words are shell-quoted; a line whose first non-blank character is # is a comment.\n"
           "A line longer than "
        << (LineReader::kLineLimit >> 20)
        << " MB is refused (line too long).\n"
           "While a dialog waits, the lines that follow are its input: dialog commands,\n"
           "answers, show, snapshot, trace, wait and deactivate. In a script the clock stands\n"
           "still except for wait; an error prints FILE:LINE: message and exits with status 1;\n"
           "answers still queued at the end are an error.\n\nCommands:\n";
    // Each command's usage and help come from the same table Execute uses, so the listing cannot
    // drift from what is accepted.
    for (const Command& c : Commands()) {
        out << "  " << c.usage << "\n      " << c.help << "\n";
    }
    out << "\nOutput lines: [msgbox STYLE TITLE] TEXT, [inputbox TITLE] PROMPT, [dialog open "
           "NAME] CAPTION,\n[dialog close NAME], [shell open] PATH, [control TYPE FACEID] "
           "CAPTION, [bar NAME] POSITION,\n[paste] HTML, [outerHTML TAG INDEX] HTML, [attr TAG "
           "INDEX NAME] VALUE, [import] SOURCE -> FOLDER;\nin them \\\\, \\r and \\n stand for "
           "a backslash, a CR and a LF.\n";
    return out.str();
}

Console::Console(HostSession& session, LineReader& reader, bool interactive)
    : session_(session), reader_(reader), interactive_(interactive) {
    // The callback captures `this`, so the console must outlive every dialog or timer loop that
    // reads its input through this source.
    win::SetInputSource(std::make_shared<win::CallbackSource>(
        [this](const std::string& what, std::optional<std::uint32_t> timeout) {
            return NextForLoop(what, timeout);
        }));
}

void Console::Fatal(const std::string& message) const {
    // stdout is flushed first so that what the script printed comes out before the FILE:LINE:
    // message.
    std::cout.flush();
    std::cerr << reader_.Name() << ":" << reader_.LineNumber() << ": " << Readable(message)
              << std::endl;
    // Straight out: an error inside a dialog's loop must not be taken for the add-in's own
    // failure and skipped. Everything the editor keeps was saved as it changed.
    std::fflush(nullptr);
    ::_exit(1);
}

// The one place lines are read, both for the top-level loop and for a waiting dialog's loop.
LineReader::Status Console::ReadLine(std::string& line, std::optional<std::uint32_t> timeout) {
    LineReader::Status status{};
    try {
        status = reader_.Next(line, timeout);
    } catch (const std::exception& e) {
        // A script that cannot be read is no script: not the error of any line of it. Straight
        // out, as Fatal goes, since a dialog's loop may be waiting for this line.
        std::cout.flush();
        // Unlike Fatal, this message carries no FILE:LINE, since no line was read; it ends the
        // process with status 1 in both modes.
        std::cerr << "tabrix-host: " << e.what() << std::endl;
        std::fflush(nullptr);
        ::_exit(1);
    }
    if (status == LineReader::Status::kTooLong) {
        // Resetting prompted_ lets the next read show a fresh prompt. At a terminal the over-long
        // line is only reported, and the caller skips it.
        prompted_ = false;
        if (!interactive_) {
            Fatal("line too long");
        }
        std::cerr << "error: line too long" << std::endl;
    }
    return status;
}

void Console::Prompt(const std::string& where) {
    // Prints at most once per line awaited: a read that times out leaves prompted_ set, so a loop
    // calling again after an idle step does not repeat the prompt. `where` names the waiting loop,
    // e.g. "tabrix (MyDialog)> ".
    if (interactive_ && !prompted_) {
        std::cout << (where.empty() ? "tabrix> " : "tabrix (" + where + ")> ") << std::flush;
        prompted_ = true;
    }
}

void Console::RunLine(const std::string& line) {
    // A new line is being handled, so the next wait must prompt again.
    prompted_ = false;
    // What the platform showed was printed as it happened; its log need hold no more than
    // one line's worth, however long the run.
    win::ClearShownLog();
    if (IsBlankOrComment(line)) {
        return;
    }
    try {
        // Words are shell-quoted, so "menu Tools 'Insert Table'" becomes three words.
        Execute(SplitWords(line));
        // The add-in runs its dialogs with errors suppressed, which would swallow a box that
        // found no answer; the platform keeps that failure for us.
        if (auto fault = win::TakeInputFault()) {
            throw rt::Error(rt::kErrNoInput, *fault);
        }
    } catch (const std::exception& e) {
        // In a script Fatal never returns, so the terminal-only report below runs only in
        // interactive mode.
        if (!interactive_) {
            Fatal(e.what());
        }
        std::cerr << "error: " << Readable(e.what()) << std::endl;
    }
}

// Handlers call this only with their own name in w[0], so the row is found and its usage thrown;
// the unknown-command throw is a fallback.
void Console::WrongUsage(const Words& w) {
    for (const Command& c : Commands()) {
        if (w[0] == c.name) {
            Usage(c.usage);
        }
    }
    throw rt::Error(rt::kErrInvalidCall, "unknown command \"" + ShownInput(w[0]) + "\"");
}

void Console::Execute(const Words& words) {
    if (words.empty()) {
        return;
    }
    // The first row whose name equals the first word wins; a name in no row falls through to the
    // unknown-command error.
    for (const Command& c : Commands()) {
        if (words[0] != c.name) {
            continue;
        }
        const std::size_t args = words.size() - 1;
        if (args < c.minWords || args > c.maxWords) {
            Usage(c.usage);
        }
        // Commands marked false, such as page or menu, are refused while any platform loop is
        // running, even when the counts fit.
        if (!c.whileDialogWaits && win::LoopDepth() > 0) {
            throw rt::Error(
                rt::kErrInvalidCall,
                "\"" + ShownInput(words[0]) + "\" cannot be used while a dialog waits for input");
        }
        (this->*c.run)(words);
        return;
    }
    throw rt::Error(rt::kErrInvalidCall, "unknown command \"" + ShownInput(words[0]) +
                                             "\" (tabrix-host --help lists them)");
}

// Called by the platform each time a waiting loop wants input; `what` names what waits and is
// shown in the prompt.
win::InputStatus Console::NextForLoop(const std::string& what,
                                      std::optional<std::uint32_t> timeout) {
    while (true) {
        Prompt(what);
        std::string line;
        // Only a terminal gets a timeout. In a script the read blocks, so a loop's timers advance
        // only through the wait command, as the help states.
        const auto status = ReadLine(line, interactive_ ? timeout : std::nullopt);
        if (status == LineReader::Status::kTimeout) {
            // kIdle lets the platform loop run its timers and call again; prompted_ stays set, so
            // no second prompt appears.
            return win::InputStatus::kIdle;
        }
        if (status == LineReader::Status::kEnd) {
            // A loop with no more input can never finish, so running out of lines here is always
            // fatal, even at a terminal.
            Fatal("the input ended while " + what + " waits for input");
        }
        // Blank and comment lines are consumed here without returning, so the loop receives kTaken
        // only for a line that ran a command.
        if (status == LineReader::Status::kTooLong || IsBlankOrComment(line)) {
            prompted_ = false;
            continue;
        }
        // Runs the line nested inside the platform loop; a command such as click may end the
        // dialog, and the loop sees that when this returns.
        RunLine(line);
        return win::InputStatus::kTaken;
    }
}

// Answers still queued at the end are an error only in a script; a terminal session ends without
// that check.
void Console::Finish() {
    if (!interactive_) {
        try {
            win::CheckNoAnswersLeft();
        } catch (const std::exception& e) {
            Fatal(e.what());
        }
    }
    // Runs in both modes after the check, so the editor is stopped however the input ended.
    session_.StopAtExit();
}

int Console::Run() {
    std::string line;
    // quit_ is set by the quit command and checked only here, after the line that set it has
    // finished.
    while (!quit_) {
        Prompt("");
        const auto status = ReadLine(line, std::nullopt);
        if (status == LineReader::Status::kTooLong) {
            prompted_ = false;
            continue;
        }
        // kEnd or any other non-line status ends the loop. At a terminal a newline is printed
        // first so the shell's prompt starts on a line of its own.
        if (status != LineReader::Status::kLine) {
            if (interactive_) {
                std::cout << std::endl;
            }
            break;
        }
        RunLine(line);
        // Between top-level lines the session frees add-in libraries no longer in use; this does
        // not happen between the lines a dialog loop consumes.
        session_.Idle();
    }
    Finish();
    // Always 0 here: a script's errors have already left through _exit(1) in Fatal or ReadLine.
    return 0;
}

// ---- pages and selection

void Console::Web(const Words& w) {
    // The table already enforces exactly two words; this checks the verb.
    if (w[1] != "open") {
        WrongUsage(w);
    }
    session_.App().OpenWebFolder(w[2]);
}

// Each verb also fixes whether a third word is allowed; e.g. "page new x" or "page open" fall to
// WrongUsage. Only save accepts both forms.
void Console::Page(const Words& w) {
    host::Application& app = session_.App();
    const std::string& verb = w[1];
    const bool hasArg = w.size() == 3;
    if (verb == "open" && hasArg) {
        // A relative page path is resolved inside the opened web's folder by PagePath.
        app.OpenPage(session_.PagePath(w[2]));
    } else if (verb == "new" && !hasArg) {
        app.NewPage();
    } else if (verb == "save") {
        app.SavePage(hasArg ? std::optional<fs::path>(session_.PagePath(w[2])) : std::nullopt);
    } else if (verb == "print" && !hasArg) {
        std::cout << app.PageDocument()->serialize() << std::endl;
    } else if (verb == "close" && !hasArg) {
        app.ClosePage();
    } else if (verb == "state" && hasArg) {
        auto view = app.CurrentPageView();
        if (!view) {
            throw rt::Error(rt::kErrObjectRequired, "no page is open");
        }
        if (w[2] == "unreadable") {
            view->SetViewStateUnreadable();
        } else {
            // Any other third word must be an int32 state; per the help, 1 lets page commands run.
            view->SetViewState(ParseInt(w[2], "the state"));
        }
    } else {
        WrongUsage(w);
    }
}

void Console::Caret(const Words& w) {
    // A third word is accepted only as "end", which puts the caret at the element's end instead of
    // its start.
    if (w.size() == 3 && w[2] != "end") {
        WrongUsage(w);
    }
    page::Element* element = Match(session_.App(), w[1]);
    element->ownerDocument().selection().setCaretIn(element, w.size() == 3);
}

void Console::Select(const Words& w) {
    page::Element* element = Match(session_.App(), w[1]);
    element->ownerDocument().selection().selectContents(element);
}

void Console::SelectNode(const Words& w) {
    page::Element* element = Match(session_.App(), w[1]);
    element->ownerDocument().selection().selectControl(element);
}

void Console::Active(const Words& w) {
    // "none" is tested before matching, so it clears the active element and is never used as a
    // selector.
    if (w[1] == "none") {
        session_.App().PageDocument()->setActiveElement(nullptr);
        return;
    }
    page::Element* element = Match(session_.App(), w[1]);
    element->ownerDocument().setActiveElement(element);
}

// ---- menus and bars

// A menu an add-in builds is missing when no add-in is loaded, as in an editor started on
// settings where none was ever registered.
std::string Console::MenuMissHint() const {
    // Throws "the editor is not running" when the session is stopped, so a stopped editor's menu
    // error reports that instead of this hint.
    if (!session_.Addins().Connected().empty()) {
        return "";
    }
    return "; no add-in is loaded: \"register ADDIN.so\" loads one (Tabrix: "
           "register build/addin/libtabrix.so)";
}

void Console::Menu(const Words& w) {
    // Drops the command name; the rest is the caption path, 1 to 64 captions by the table.
    const Words path(w.begin() + 1, w.end());
    std::shared_ptr<host::CommandBarControl> control;
    // Passing &control makes Walk stop at the final caption and hand its control back instead of
    // descending into it.
    Walk(*session_.App().CommandBarSet(), path, path.size(), &control, MenuMissHint());
    if (!control) {
        throw rt::Error(rt::kErrInvalidCall,
                        "\"" + ShownInput(path.back()) + "\" is a command bar");
    }
    // A popup at the end of the path is refused, since only a button has a command to execute.
    if (control->Type() != host::ControlType::Button) {
        throw rt::Error(rt::kErrInvalidCall,
                        "\"" + ShownInput(path.back()) + "\" is a menu, not a command");
    }
    control->Execute();
}

void Console::Menus(const Words& w) {
    auto bars = session_.App().CommandBarSet();
    // With no captions, lists every bar with its position instead of any controls.
    if (w.size() == 1) {
        for (const auto& bar : bars->All()) {
            PrintEvent("bar " + bar->Name(), std::to_string(bar->Position()));
        }
        return;
    }
    const Words path(w.begin() + 1, w.end());
    // Walk without `last` descends through every caption, so the path must end at a popup or a
    // bar, and its controls are listed.
    for (const auto& c : Walk(*bars, path, path.size(), nullptr, MenuMissHint())->All()) {
        const bool button = c->Type() == host::ControlType::Button;
        // Buttons print their face id; popups print 0 in that place.
        PrintEvent(std::string("control ") + (button ? "button " : "popup ") +
                       std::to_string(button ? c->FaceId() : 0),
                   c->Caption());
    }
}

void Console::Bar(const Words& w) {
    auto bars = session_.App().CommandBarSet();
    // "bar add" must have exactly a name. "bar position" takes a name and an optional position:
    // with it the position is set, without it printed.
    if (w[1] == "add" && w.size() == 3) {
        bars->Add(w[2]);
    } else if (w[1] == "position") {
        auto bar = bars->Item(w[2]);
        if (w.size() == 4) {
            // The value is parsed but passed on as given; the 0 to 6 range in the help is left to
            // SetPosition.
            bar->SetPosition(ParseInt(w[3], "the position"));
        } else {
            PrintEvent("bar " + bar->Name(), std::to_string(bar->Position()));
        }
    } else {
        WrongUsage(w);
    }
}

// ---- dialogs

void Console::Set(const Words& w) {
    DialogSet(w[1], w[2]);
}
void Console::Click(const Words& w) {
    DialogClick(w[1]);
}

void Console::DblClick(const Words& w) {
    // Three words would mean an X with no Y, so only the bare form or a full X and Y pair is
    // accepted.
    if (w.size() == 3) {
        WrongUsage(w);
    }
    if (w.size() == 4) {
        DialogDoubleClick(w[1], std::make_pair(ParseInt(w[2], "X"), ParseInt(w[3], "Y")));
    } else {
        DialogDoubleClick(w[1], std::nullopt);
    }
}

void Console::Choose(const Words& w) {
    DialogChoose(w[1], w[2]);
}

void Console::Spin(const Words& w) {
    if (w[2] != "up" && w[2] != "down") {
        WrongUsage(w);
    }
    DialogSpin(w[1], w[2] == "up");
}

void Console::Key(const Words& w) {
    DialogKey(w[1], w[2]);
}

void Console::Mouse(const Words& w) {
    // The optional sixth word is the button; without it the empty string means no button.
    const std::string button = w.size() == 6 ? w[5] : "";
    if ((w[2] != "down" && w[2] != "move" && w[2] != "up") ||
        (!button.empty() && button != "left" && button != "right")) {
        WrongUsage(w);
    }
    DialogMouse(w[1], w[2], ParseInt(w[3], "X"), ParseInt(w[4], "Y"), button);
}

void Console::Close(const Words& w) {
    // With no dialog named, nullopt asks the platform to close the active one.
    DialogClose(w.size() == 2 ? std::optional<std::string>(w[1]) : std::nullopt);
}

void Console::Show(const Words&) {
    DialogShow();
}
void Console::Snapshot(const Words& w) {
    DialogSnapshot(w[1], w[2]);
}

// ---- answers, time, trace

void Console::AnswerCmd(const Words& w) {
    using win::AnswerKind;
    // Each kind also fixes whether the text word must be present; e.g. "answer yes please" or
    // "answer input" fall to WrongUsage, which never returns, so a half-built answer is never
    // queued.
    const std::string& kind = w[1];
    const bool hasArg = w.size() == 3;
    win::Answer a;
    if (kind == "input" && hasArg) {
        // Fields in order: kind, text, colour; kinds without text or colour leave the defaults of
        // the default-constructed `a`.
        a = {AnswerKind::kInput, w[2], 0};
    } else if (kind == "yes" && !hasArg) {
        a.kind = AnswerKind::kYes;
    } else if (kind == "no" && !hasArg) {
        a.kind = AnswerKind::kNo;
    } else if (kind == "ok" && !hasArg) {
        a.kind = AnswerKind::kOk;
    } else if (kind == "cancel" && !hasArg) {
        a.kind = AnswerKind::kCancel;
    } else if (kind == "file" && hasArg) {
        a = {AnswerKind::kFile, w[2], 0};
    } else if (kind == "color" && hasArg) {
        a = {AnswerKind::kColor, "", ParseScriptColour(w[2])};
    } else if (kind == "picture" && hasArg) {
        // Resolved through PagePath, so a relative picture path is taken inside the opened web's
        // folder.
        a = {AnswerKind::kPicture, session_.PagePath(w[2]).string(), 0};
    } else {
        WrongUsage(w);
    }
    // Appended to a first-in, first-out queue and consumed by the next box or dialog that asks;
    // Finish checks in a script that none remain.
    win::QueueAnswer(std::move(a));
}

void Console::WaitCmd(const Words& w) {
    const std::int32_t ms = ParseInt(w[1], "the time");
    // Negative times are refused before the cast, so the unsigned value always equals the parsed
    // one.
    if (ms < 0) {
        throw rt::Error(rt::kErrInvalidCall, "a wait cannot go back in time");
    }
    win::Wait(static_cast<std::uint32_t>(ms));
}

void Console::TraceCmd(const Words& w) {
    if (w[1] != "on" && w[1] != "off") {
        WrongUsage(w);
    }
    session_.SetTrace(w[1] == "on");
}

// ---- the editor itself

void Console::Deactivate(const Words&) {
    session_.App().Deactivate();
}

void Console::Restart(const Words& w) {
    // The only accepted extra word is "crash", which makes Stop abandon the add-ins instead of
    // shutting them down.
    if (w.size() == 2 && w[1] != "crash") {
        WrongUsage(w);
    }
    session_.Stop(w.size() == 2);
    // A new editor is created at once, which reconnects the add-ins registered in the settings.
    session_.Start();
}

void Console::Register(const Words& w) {
    session_.RegisterAddin(w[1]);
}
void Console::Unregister(const Words& w) {
    session_.UnregisterAddin(w[1]);
}
void Console::Quit(const Words&) {
    // Takes effect when Run next tests its loop condition; Finish still runs afterwards.
    quit_ = true;
}
void Console::Help(const Words&) {
    // The same text as --help.
    std::cout << HelpText() << std::flush;
}

}  // namespace tabrix::hostapp
