// Lines of a script file or of standard input, read through the file descriptor so that a
// loop waiting on the real clock can wait for a line with a time limit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tabrix::hostapp {

class LineReader {
  public:
    // Reads standard input ("-") or the named file; fails with rt::Error when it cannot open it.
    explicit LineReader(const std::string& name);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    enum class Status { kLine, kTimeout, kEnd };
    // The next line (without its line break). With a time limit, kTimeout when no whole line
    // arrived in time (what arrived so far is kept for the next call).
    Status Next(std::string& line, std::optional<std::uint32_t> timeoutMs = std::nullopt);

    // The name for error messages ("-" for standard input) and the number of the last line.
    const std::string& Name() const { return name_; }
    std::size_t LineNumber() const { return lineNumber_; }
    bool IsTerminal() const;

  private:
    std::string name_;
    int fd_ = -1;
    bool owned_ = false;
    bool ended_ = false;
    std::string buffer_;
    std::size_t lineNumber_ = 0;
};

}  // namespace tabrix::hostapp
