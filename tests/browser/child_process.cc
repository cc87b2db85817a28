/*
 * Starts a program in a forked child and waits for it, and reads the tail of a text file. RunChild
 * builds every string the child needs before fork, so the child only makes system calls. The child
 * reports a failed setup or exec by writing errno into a close-on-exec pipe. The parent then polls
 * with WNOHANG until the child exits or the deadline passes.
 */
#include "browser/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <fstream>
#include <thread>

namespace tabrix::browser {

namespace {

// In the child, between fork and exec: only async-signal-safe calls. A failure is written as
// the errno value into `report`, which the exec closes on success.
[[noreturn]] void ExecChild(char* const* argv, const char* folder, const char* out, const char* err,
                            int report) {
    setpgid(0, 0);  // a group of its own, so a timeout kills the browser's helpers too
    int in = open("/dev/null", O_RDONLY);
    int o = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = open(err, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in >= 0 && o >= 0 && e >= 0 && dup2(in, 0) >= 0 && dup2(o, 1) >= 0 && dup2(e, 2) >= 0 &&
        chdir(folder) == 0) {
        execvp(argv[0], argv);
    }
    // Holds the errno of whichever call failed first, whether one of the opens, a dup2, chdir or
    // execvp.
    int code = errno;
    ssize_t written = write(report, &code, sizeof code);
    (void)written;
    _exit(127);
}

}  // namespace

ChildOutcome RunChild(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                      const std::filesystem::path& out, const std::filesystem::path& err,
                      std::chrono::seconds limit) {
    ChildOutcome outcome;
    std::vector<char*> args;
    for (const std::string& a : argv) {
        // The const_cast only matches execvp's signature; the pointers stay valid while the
        // caller's argv lives.
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    const std::string folderText = folder.string();
    const std::string outText = out.string();
    const std::string errText = err.string();

    int report[2];
    // Close-on-exec means a successful exec closes the child's write end, so the parent's read
    // sees end of file instead of a code.
    if (pipe2(report, O_CLOEXEC) != 0) {
        outcome.reason = std::strerror(errno);
        return outcome;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        outcome.reason = std::strerror(errno);
        close(report[0]);
        close(report[1]);
        return outcome;
    }
    if (pid == 0) {
        close(report[0]);
        ExecChild(args.data(), folderText.c_str(), outText.c_str(), errText.c_str(), report[1]);
    }
    // The parent must drop its own write end, or the read below would never see end of file.
    close(report[1]);
    int code = 0;
    const ssize_t got = read(report[0], &code, sizeof code);
    close(report[0]);
    if (got == static_cast<ssize_t>(sizeof code)) {
        // Reaps the child, which has already called _exit(127).
        waitpid(pid, nullptr, 0);
        outcome.reason = argv[0] + ": " + std::strerror(code);
        return outcome;
    }
    outcome.started = true;

    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            break;
        }
        // An interrupted wait is retried on the next pass.
        if (done < 0 && errno != EINTR) {
            outcome.reason = std::strerror(errno);
            return outcome;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            outcome.timedOut = true;
            // The negative pid signals the whole process group made by setpgid, helpers included.
            kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (WIFEXITED(status)) {
        outcome.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        // A child killed with SIGKILL (9), for example after a timeout, reports 137.
        outcome.status = 128 + WTERMSIG(status);
    }
    return outcome;
}

std::string LastLines(const std::filesystem::path& file, int lines) {
    std::ifstream in(file);
    std::deque<std::string> kept;
    std::string line;
    while (std::getline(in, line)) {
        kept.push_back(line);
        if (static_cast<int>(kept.size()) > lines) {
            kept.pop_front();
        }
    }
    std::string text;
    for (const std::string& l : kept) {
        text += l + "\n";
    }
    return text;
}

}  // namespace tabrix::browser
