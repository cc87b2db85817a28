/*
 * Opens a target through a replaceable process-wide handler, falling back to a detached xdg-open
 * started by a double fork.
 */
#include "platform/win/shell.h"

#include <sys/wait.h>
#include <unistd.h>

#include <utility>

namespace tabrix::win {
namespace {

constexpr std::int32_t kStarted = 42;
constexpr std::int32_t kFileNotFound = 2;

// Returns kStarted (above 32) once the launching child has been reaped, and kFileNotFound only
// when the first fork fails; a failing execvp ends just the grandchild with 127.
std::int32_t StartDesktopHandler(const std::string& target) {
    char program[] = "xdg-open";
    std::string argument = target;
    char* argv[] = {program, argument.data(), nullptr};
    const pid_t child = fork();
    if (child < 0) {
        return kFileNotFound;
    }
    if (child == 0) {
        // The grandchild runs the handler; the child exits at once so nobody waits on it.
        if (fork() == 0) {
            execvp(program, argv);
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return kStarted;
}

ShellOpenHandler& CurrentHandler() {
    // Function-local static, empty until SetShellOpenHandler installs one.
    static ShellOpenHandler handler;
    return handler;
}

}  // namespace

std::int32_t ShellOpen(const std::string& target) {
    const auto& handler = CurrentHandler();
    return handler ? handler(target) : StartDesktopHandler(target);
}

ShellOpenHandler SetShellOpenHandler(ShellOpenHandler handler) {
    return std::exchange(CurrentHandler(), std::move(handler));
}

}  // namespace tabrix::win
