// One loop for every test that shows an operation losing nothing when a file step fails.
//
// For n = 1, 2, ... the n-th file step of the operation fails (with FaultMode::FromThenOn every
// later step fails too: a disk that went away), after the test has put its files back as they
// were. Each run must really have failed at its n-th step; the test's check then looks at what
// the operation reported and what it left. The loop ends with the first run that no fault
// reaches: the operation has no n-th step. A loop whose first run meets no fault, or that never
// ends, fails: an injector that does not fire or a step never reached cannot pass unseen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/rt/error.h"
#include "support/faulty_file_system.h"

namespace tabrix::test {

enum class FaultMode {
    Once,        // only the n-th step fails
    FromThenOn,  // the n-th step and every later one fail
};

struct FaultLoop {
    FaultLoop(FaultyFileSystem& files, std::filesystem::path root, FaultMode mode = FaultMode::Once,
              std::optional<FileOp> only = std::nullopt)
        : Files(files), Root(std::move(root)), Mode(mode), Only(only) {}

    FaultyFileSystem& Files;
    // Steps are named with their paths relative to this folder.
    std::filesystem::path Root;
    FaultMode Mode;
    // Count (and fail) only steps of this kind.
    std::optional<FileOp> Only;
    // More steps than any operation of the stores makes: a loop past it never ends.
    int MaxSteps = 200;
};

// One run of the operation with its n-th step failing.
struct FaultRun {
    int Step = 0;
    FaultyFileSystem::Call Failed{};
    // What the operation reported: false when it returned false or threw an rt::Error.
    bool Succeeded = false;
    // The rt::Error it threw, if it threw one.
    std::optional<std::string> Error;
};

inline const char* FileOpName(FileOp op) {
    switch (op) {
        case FileOp::Read:
            return "read";
        case FileOp::Write:
            return "write a scratch file in";
        case FileOp::Rename:
            return "rename";
        case FileOp::RemoveFile:
            return "remove";
        case FileOp::CreateFolder:
            return "create folder";
        case FileOp::RemoveFolder:
            return "remove folder";
        case FileOp::List:
            return "list";
        case FileOp::Kind:
            return "look at";
        case FileOp::Link:
            return "read the link";
        case FileOp::Lock:
            return "lock";
        case FileOp::Sync:
            return "sync";
    }
    return "?";
}

// "write TableFavs/x.gmv": the step as a person reads it.
inline std::string DescribeStep(const FaultyFileSystem::Call& call,
                                const std::filesystem::path& root) {
    std::filesystem::path path = call.Path;
    if (!root.empty()) {
        const std::filesystem::path relative = call.Path.lexically_relative(root);
        if (!relative.empty() && *relative.begin() != "..") {
            path = relative;
        }
    }
    return std::string(FileOpName(call.Op)) + " " + path.generic_string();
}

// Runs `operation` with each of its steps failing in turn: `restore` puts the files back before
// each run, `check` looks at each failed run. `operation` returns whether it reports success; an
// rt::Error it throws is its failure. Returns the number of steps the operation makes.
inline int ForEachFailingStep(const FaultLoop& loop, const std::function<void()>& restore,
                              const std::function<bool()>& operation,
                              const std::function<void(const FaultRun&)>& check) {
    for (int n = 1;; ++n) {
        if (n > loop.MaxSteps) {
            ADD_FAILURE() << "step " << n << " still fails: the operation never runs without a "
                          << "fault, or the injector fails steps it was not asked to";
            return n - 1;
        }
        restore();
        if (loop.Mode == FaultMode::Once) {
            loop.Files.FailCall(n, loop.Only);
        } else {
            loop.Files.FailFrom(n, loop.Only);
        }
        FaultRun run;
        run.Step = n;
        try {
            run.Succeeded = operation();
        } catch (const tabrix::rt::Error& error) {
            run.Error = error.what();
        }
        const std::optional<FaultyFileSystem::Call> failed = loop.Files.FirstFailure();
        if (!failed) {
            // The operation has no n-th step: every step has been failed once.
            EXPECT_GT(n, 1) << "no step of the operation failed: the injector did not fire or "
                            << "the operation made no file step";
            EXPECT_FALSE(run.Error.has_value()) << "a run without a fault failed: " << *run.Error;
            int made = 0;
            for (const FaultyFileSystem::Call& call : loop.Files.Log()) {
                made += !loop.Only || call.Op == *loop.Only ? 1 : 0;
            }
            EXPECT_EQ(made, n - 1) << "the injector let step " << n << " of the run pass";
            loop.Files.Reset();
            return n - 1;
        }
        run.Failed = *failed;
        SCOPED_TRACE(testing::Message()
                     << (loop.Mode == FaultMode::Once ? "step " : "from step ") << n << " ("
                     << DescribeStep(run.Failed, loop.Root) << ") failing"
                     << (run.Error ? ", error: " + *run.Error : std::string()));
        // The step that failed is the n-th one of the kind counted.
        int counted = 0;
        for (const FaultyFileSystem::Call& call : loop.Files.Log()) {
            if (!loop.Only || call.Op == *loop.Only) {
                ++counted;
            }
            if (call.Failed) {
                break;
            }
        }
        EXPECT_EQ(counted, n) << "the injector failed another step than the one asked for";
        check(run);
        if (testing::Test::HasFatalFailure()) {
            loop.Files.Reset();
            return n;
        }
    }
}

}  // namespace tabrix::test
