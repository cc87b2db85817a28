// The console: reads commands, one a line, from a script or from a person at a terminal, and
// runs them on the editor. While a dialog waits (a modal loop, a timer loop), the lines that
// follow are that loop's input.
//
// In a script, an error stops the run: "FILE:LINE: message" on stderr, exit status 1. At the
// terminal an error is shown and the console goes on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host-app/host_session.h"
#include "host-app/line_reader.h"
#include "platform/win/input_source.h"

namespace tabrix::hostapp {

class Console {
  public:
    Console(HostSession& session, LineReader& reader, bool interactive);

    // Runs to the end of the input or `quit`; the exit status.
    int Run();

    // Every command with its usage and what it does, for --help and `help`.
    static std::string HelpText();

  private:
    using Words = std::vector<std::string>;
    struct Command;
    static const std::vector<Command>& Commands();
    // The command's words do not fit it: its usage from the table, as an error.
    [[noreturn]] static void WrongUsage(const Words& w);

    // The next line from the reader; a line too long is reported here (an error of the script,
    // or shown at the terminal), and a script that cannot be read ends the run.
    LineReader::Status ReadLine(std::string& line, std::optional<std::uint32_t> timeout);
    void RunLine(const std::string& line);
    void Execute(const Words& words);
    win::InputStatus NextForLoop(const std::string& what, std::optional<std::uint32_t> timeout);
    [[noreturn]] void Fatal(const std::string& message) const;
    void Prompt(const std::string& where);
    void Finish();

    // Commands.
    void Web(const Words& w);
    void Page(const Words& w);
    void Caret(const Words& w);
    void Select(const Words& w);
    void SelectNode(const Words& w);
    void Active(const Words& w);
    void Menu(const Words& w);
    void Menus(const Words& w);
    std::string MenuMissHint() const;
    void Set(const Words& w);
    void Click(const Words& w);
    void DblClick(const Words& w);
    void Choose(const Words& w);
    void Spin(const Words& w);
    void Key(const Words& w);
    void Mouse(const Words& w);
    void Close(const Words& w);
    void AnswerCmd(const Words& w);
    void WaitCmd(const Words& w);
    void Show(const Words& w);
    void TraceCmd(const Words& w);
    void Snapshot(const Words& w);
    void Bar(const Words& w);
    void Deactivate(const Words& w);
    void Restart(const Words& w);
    void Register(const Words& w);
    void Unregister(const Words& w);
    void Quit(const Words& w);
    void Help(const Words& w);

    HostSession& session_;
    LineReader& reader_;
    bool interactive_;
    bool quit_ = false;
    bool prompted_ = false;
};

}  // namespace tabrix::hostapp
