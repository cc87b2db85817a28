#include "host-app/line_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/rt/error.h"

namespace tabrix::hostapp {

LineReader::LineReader(const std::string& name) : name_(name) {
    if (name == "-") {
        fd_ = STDIN_FILENO;
        return;
    }
    fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        throw rt::Error(rt::kErrFileNotFound,
                        "cannot read the script " + name + ": " + std::strerror(errno));
    }
    owned_ = true;
}

LineReader::~LineReader() {
    if (owned_) {
        ::close(fd_);
    }
}

bool LineReader::IsTerminal() const {
    return ::isatty(fd_) == 1;
}

LineReader::Status LineReader::Next(std::string& line, std::optional<std::uint32_t> timeoutMs) {
    while (true) {
        const std::size_t eol = buffer_.find('\n');
        if (eol != std::string::npos || (ended_ && !buffer_.empty())) {
            const std::size_t cut = eol == std::string::npos ? buffer_.size() : eol;
            line = buffer_.substr(0, cut);
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            buffer_.erase(0, eol == std::string::npos ? cut : cut + 1);
            ++lineNumber_;
            return Status::kLine;
        }
        if (ended_) {
            return Status::kEnd;
        }
        if (timeoutMs) {
            pollfd p{fd_, POLLIN, 0};
            const int ready = ::poll(&p, 1, static_cast<int>(*timeoutMs));
            if (ready == 0) {
                return Status::kTimeout;
            }
        }
        char chunk[4096];
        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ended_ = true;
        } else {
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
}

}  // namespace tabrix::hostapp
