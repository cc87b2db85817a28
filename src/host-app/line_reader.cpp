/*
 * Reads a script line by line from a raw descriptor into one growing buffer with three cursors:
 * start_ marks where the next line begins, scanned_ how far the buffer is known to hold no line
 * break, and searched_ how many bytes the search has looked at. Next searches only from where the
 * last search stopped and calls Fill for more bytes when no whole line is there. With a time limit
 * it polls first, so it can return kTimeout and keep what was read. A line over the limit is
 * counted and refused; if its end has not arrived yet, the reader drops bytes until the next
 * break.
 */
#include "host-app/line_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/rt/error.h"

namespace tabrix::hostapp {

namespace {

// Always throws: the folder check passes EISDIR and read failures pass their errno; only a failed
// open in the constructor uses kErrFileNotFound instead.
[[noreturn]] void CannotRead(const std::string& name, int error) {
    throw rt::Error(rt::kErrPathFileAccess,
                    "cannot read the script " + name + ": " + std::strerror(error));
}

}  // namespace

LineReader::LineReader(const std::string& name, std::size_t lineLimit)
    : name_(name), lineLimit_(lineLimit) {
    // Standard input is never closed by this reader, since owned_ stays false.
    if (name == "-") {
        fd_ = STDIN_FILENO;
    } else {
        fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) {
            throw rt::Error(rt::kErrFileNotFound,
                            "cannot read the script " + name + ": " + std::strerror(errno));
        }
        owned_ = true;
    }
    // A folder opens, and only its first read would fail: say so before anything runs.
    struct stat info {};
    // When fstat itself fails the check is skipped and reading goes ahead.
    if (::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
        // A constructor that throws gets no destructor call, so an opened descriptor is closed
        // here.
        if (owned_) {
            ::close(fd_);
        }
        CannotRead(name, EISDIR);
    }
}

LineReader::~LineReader() {
    if (owned_) {
        ::close(fd_);
    }
}

bool LineReader::IsTerminal() const {
    return ::isatty(fd_) == 1;
}

bool LineReader::Fill() {
    // What was taken goes before the buffer grows: each byte is moved at most once a read.
    if (start_ > 0) {
        // erase shifts the buffer left, so scanned_ shifts with it: start_ 10 and scanned_ 25
        // become 0 and 15.
        buffer_.erase(0, start_);
        scanned_ -= start_;
        start_ = 0;
    }
    // One read per call; it returns after the first result that is not an EINTR interruption.
    char chunk[65536];
    while (true) {
        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            CannotRead(name_, errno);
        }
        if (n == 0) {
            return false;
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
        return true;
    }
}

LineReader::Status LineReader::Next(std::string& line, std::optional<std::uint32_t> timeoutMs) {
    while (true) {
        // Both cursors are equal after a line is taken; after Fill's erase, scanned_ can be ahead,
        // and the search skips bytes already known to hold no break.
        const std::size_t from = std::max(start_, scanned_);
        const std::size_t eol = buffer_.find('\n', from);
        // With buffer "ab\ncd" and from 0 the break is at 2 and 3 bytes are counted; a later
        // search from 3 finds none and counts the remaining 2.
        searched_ += (eol == std::string::npos ? buffer_.size() : eol + 1) - from;
        if (skipping_) {
            // The rest of a refused line: dropped as it comes.
            if (eol == std::string::npos) {
                // Bytes are dropped by moving start_ past them; the next Fill erases them.
                start_ = scanned_ = buffer_.size();
            } else {
                start_ = scanned_ = eol + 1;
                skipping_ = false;
                continue;
            }
        } else if (eol != std::string::npos || (ended_ && start_ < buffer_.size())) {
            const std::size_t cut = eol == std::string::npos ? buffer_.size() : eol;
            ++lineNumber_;
            // The line number rises before the check, so a refused line counts: with limit 4,
            // "abcde\n" gives kTooLong and the next call starts after the break.
            if (cut - start_ > lineLimit_) {
                start_ = scanned_ = eol == std::string::npos ? cut : cut + 1;
                return Status::kTooLong;
            }
            line.assign(buffer_, start_, cut - start_);
            // A CRLF line ending loses its CR as well.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            start_ = scanned_ = eol == std::string::npos ? cut : cut + 1;
            return Status::kLine;
        } else {
            scanned_ = buffer_.size();
            // With limit 4 and 5 bytes held but no break yet, the line is refused now and
            // skipping_ drops its rest.
            if (scanned_ - start_ > lineLimit_) {
                // Refused before its end is seen: nothing more of it is kept.
                ++lineNumber_;
                skipping_ = true;
                start_ = scanned_;
                return Status::kTooLong;
            }
        }
        // Reached after the loop's cases fall through: with the input ended and nothing left to
        // return, the end is reported.
        if (ended_) {
            return Status::kEnd;
        }
        // The time limit applies to each wait, not to the call as a whole; a poll error falls
        // through to Fill, which reads and reports it.
        if (timeoutMs) {
            pollfd p{fd_, POLLIN, 0};
            const int ready = ::poll(&p, 1, static_cast<int>(*timeoutMs));
            if (ready == 0) {
                return Status::kTimeout;
            }
        }
        // A zero-byte read marks the end; the next round still returns a last unterminated line
        // before kEnd.
        if (!Fill()) {
            ended_ = true;
        }
    }
}

}  // namespace tabrix::hostapp
