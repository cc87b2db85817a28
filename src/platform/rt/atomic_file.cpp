/*
 * Writes the bytes to a sibling file named from the process id and a counter, forces it to disk,
 * then renames it over the target. The first errno met is kept, later steps are skipped, and on
 * failure the sibling is unlinked.
 */
#include "platform/rt/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace tabrix::rt {

int ReplaceFileAtomically(
    const std::filesystem::path& file, std::string_view bytes, unsigned mode,
    const std::function<void(const std::filesystem::path& temporary)>& beforeRename) {
    // With getpid this keeps two saves of one file from choosing the same name; O_EXCL still
    // refuses a name that already exists.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temporary = file;
    temporary += ".saving-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          static_cast<mode_t>(mode));
    if (fd < 0) {
        return errno;
    }
    int error = 0;
    std::size_t done = 0;
    while (error == 0 && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A write returning zero would loop forever, so it counts as EIO. Empty bytes skip the
        // loop and still produce an empty file.
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && beforeRename) {
        beforeRename(temporary);
    }
    if (error == 0 && ::rename(temporary.c_str(), file.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
    }
    return error;
}

}  // namespace tabrix::rt
