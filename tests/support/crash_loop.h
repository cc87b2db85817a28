// A change cut short at every step, as a kill would cut it: each run forks a child that makes
// the change through a FaultyFileSystem ending the child with _exit just before its n-th file
// step, so none of the change's own clean-up runs. The parent then looks at what is on disk.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/rt/file_system.h"
#include "support/faulty_file_system.h"

namespace tabrix::test {

enum class CutShort { AtStep, Finished, Failed };

// Runs `change` in a child cut short just before its n-th file step (1-based). Finished: the
// change made fewer steps than n and ran to its end; Failed: the child ended otherwise (a
// crash, an exception), which a test treats as a fault of the change.
inline CutShort CutShortAt(int n, const std::function<void(rt::FileSystem&)>& change) {
    const pid_t child = ::fork();
    if (child == 0) {
        FaultyFileSystem files;
        files.ExitAt(n);
        rt::UseFiles(&files);
        try {
            change(files);
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return CutShort::Failed;
    }
    switch (WEXITSTATUS(status)) {
        case FaultyFileSystem::kCutShortStatus:
            return CutShort::AtStep;
        case 0:
            return CutShort::Finished;
        default:
            return CutShort::Failed;
    }
}

// Cuts `change` short at step 1, 2, ... until a run finishes; after each cut, `reset` has set
// the files up anew before the run and `check` looks at what the cut left (the step is in the
// trace). Fails when the change never ends or a child fails.
inline void CutShortAtEveryStep(const std::function<void()>& reset,
                                const std::function<void(rt::FileSystem&)>& change,
                                const std::function<void(int step)>& check, int maxSteps = 400) {
    for (int n = 1; n <= maxSteps; ++n) {
        reset();
        const CutShort outcome = CutShortAt(n, change);
        SCOPED_TRACE("cut short before file step " + std::to_string(n));
        ASSERT_NE(outcome, CutShort::Failed) << "the change failed or crashed on its own";
        check(n);
        if (outcome == CutShort::Finished) {
            ASSERT_GT(n, 1) << "the change made no file step at all";
            return;
        }
    }
    FAIL() << "the change made more than " << maxSteps << " file steps";
}

}  // namespace tabrix::test
