// Running a program as a child process: in a folder of its choosing, its output and errors each
// into a file, stopped when it runs too long.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace tabrix::browser {

struct ChildOutcome {
    bool started = false;   // false: the program could not be run at all (see `reason`)
    bool timedOut = false;  // it ran past the time allowed and was killed
    int status = -1;        // its exit status when it ended by itself; 128 + signal if killed
    std::string reason;     // why it could not be run (the system's words)
};

// Runs argv[0] (looked up in PATH when it holds no slash) with the arguments argv[1..] in
// `folder`, standard input from /dev/null, standard output into `out` and standard error into
// `err`, and waits for it at most `limit`.
ChildOutcome RunChild(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                      const std::filesystem::path& out, const std::filesystem::path& err,
                      std::chrono::seconds limit);

// The last `lines` lines of a text file (empty when it cannot be read).
std::string LastLines(const std::filesystem::path& file, int lines);

}  // namespace tabrix::browser
