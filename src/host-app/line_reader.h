// Lines of a script file or of standard input, read through the file descriptor so that a
// loop waiting on the real clock can wait for a line with a time limit.
//
// Reading takes time in proportion to the bytes read, however long a line: the search for a
// line's end goes on where the last one stopped. A line longer than kLineLimit is refused
// rather than held, so a script of one endless line (a device, a runaway generator) ends with a
// word instead of filling memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tabrix::hostapp {

class LineReader {
  public:
    // The longest line read, in bytes: far beyond any command or value a script gives.
    static constexpr std::size_t kLineLimit = std::size_t{16} << 20;

    // Reads standard input ("-") or the named file; fails with rt::Error when it cannot open it
    // or it is a folder.
    explicit LineReader(const std::string& name, std::size_t lineLimit = kLineLimit);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // kTooLong: the next line holds more than the limit. It counts as read, and the reader goes
    // on after its end.
    enum class Status { kLine, kTimeout, kEnd, kTooLong };
    // The next line (without its line break). With a time limit, kTimeout when no whole line
    // arrived in time (what arrived so far is kept for the next call). A read error is thrown
    // (rt::Error, "cannot read the script NAME: REASON"), never taken for the end.
    Status Next(std::string& line, std::optional<std::uint32_t> timeoutMs = std::nullopt);

    // The name for error messages ("-" for standard input) and the number of the last line.
    const std::string& Name() const { return name_; }
    std::size_t LineNumber() const { return lineNumber_; }
    bool IsTerminal() const;
    // How many bytes the search for line ends has looked at so far.
    std::size_t BytesSearched() const { return searched_; }

  private:
    // Reads what is there into the buffer; false at the end of the input.
    bool Fill();

    std::string name_;
    std::size_t lineLimit_;
    int fd_ = -1;
    bool owned_ = false;
    bool ended_ = false;
    bool skipping_ = false;    // inside a line that was refused: its bytes are dropped
    std::string buffer_;       // what was read; the unread part starts at start_
    std::size_t start_ = 0;    // where the next line starts in the buffer
    std::size_t scanned_ = 0;  // up to here the buffer holds no line end
    std::size_t searched_ = 0;
    std::size_t lineNumber_ = 0;
};

}  // namespace tabrix::hostapp
