// A file system that fails chosen steps: every step goes to the real files (or another file
// system) except those picked to fail, which throw rt::Error(kErrPathFileAccess) instead.
//
// A test puts it in place of the process's files (ScopedFiles) or hands it to a store, runs an
// operation once to count its steps, then once for each step failing, and checks after each run
// that nothing was lost.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rt/error.h"
#include "platform/rt/file_system.h"

namespace tabrix::test {

enum class FileOp {
    Read,
    Write,
    Rename,
    RemoveFile,
    CreateFolder,
    RemoveFolder,
    List,
    Kind,
    Link,
    Lock,
    Sync
};

class FaultyFileSystem final : public rt::FileSystem {
  public:
    struct Call {
        FileOp Op;
        std::filesystem::path Path;
        bool Failed;
    };

    explicit FaultyFileSystem(rt::FileSystem& inner = rt::RealFiles()) : inner_(inner) {}

    // Fails the n-th call from now on (1-based), counting only calls of `op` when given.
    void FailCall(int n, std::optional<FileOp> op = std::nullopt) {
        Reset();
        failAt_ = n;
        failOp_ = op;
    }
    // Fails the n-th call and every later one (of `op` when given): a disk that went away.
    void FailFrom(int n, std::optional<FileOp> op = std::nullopt) {
        FailCall(n, op);
        sticky_ = true;
    }
    // Ends the process with _exit(kCutShortStatus) just before the n-th call from now on: a
    // change cut short by a kill, which runs none of the code's own clean-up. For a forked child
    // (CutShortAt in crash_loop.h).
    void ExitAt(int n) {
        Reset();
        exitAt_ = n;
    }
    static constexpr int kCutShortStatus = 77;
    // A failing step fails as the system's error `error` would (ENOSPC: a full disk); 0: an
    // injected fault of its own (kErrPathFileAccess).
    void FailAs(int error) { error_ = error; }
    // A failing step fails as an allocation that found no memory would: std::bad_alloc.
    void FailForNoMemory() { noMemory_ = true; }
    // No more failures; the count starts again and the log is emptied.
    void Reset() {
        log_.clear();
        failAt_ = 0;
        sticky_ = false;
        failOp_.reset();
        counted_ = 0;
        exitAt_ = 0;
    }

    // The calls since the last Reset or FailCall/FailFrom, in order.
    const std::vector<Call>& Log() const { return log_; }
    int Calls() const { return static_cast<int>(log_.size()); }
    // The first call that failed since then, if any did.
    std::optional<Call> FirstFailure() const {
        for (const Call& call : log_) {
            if (call.Failed) {
                return call;
            }
        }
        return std::nullopt;
    }
    bool Fired() const { return FirstFailure().has_value(); }

    std::string Read(const std::filesystem::path& file, std::size_t limit) override {
        Check(FileOp::Read, file);
        return inner_.Read(file, limit);
    }
    std::filesystem::path WriteScratch(const std::filesystem::path& folder, std::string_view bytes,
                                       unsigned mode, bool exactMode,
                                       const std::optional<rt::FileOwner>& owner) override {
        Check(FileOp::Write, folder);
        return inner_.WriteScratch(folder, bytes, mode, exactMode, owner);
    }
    void WriteNew(const std::filesystem::path& file, std::string_view bytes,
                  unsigned mode) override {
        Check(FileOp::Write, file);
        inner_.WriteNew(file, bytes, mode);
    }
    void Sync(const std::filesystem::path& file) override {
        Check(FileOp::Sync, file);
        inner_.Sync(file);
    }
    void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        Check(FileOp::Rename, to);
        inner_.Rename(from, to);
    }
    void MoveNew(const std::filesystem::path& from, const std::filesystem::path& to) override {
        Check(FileOp::Rename, to);
        inner_.MoveNew(from, to);
    }
    void RemoveFile(const std::filesystem::path& file) override {
        Check(FileOp::RemoveFile, file);
        inner_.RemoveFile(file);
    }
    void CreateFolder(const std::filesystem::path& folder) override {
        Check(FileOp::CreateFolder, folder);
        inner_.CreateFolder(folder);
    }
    void RemoveFolder(const std::filesystem::path& folder) override {
        Check(FileOp::RemoveFolder, folder);
        inner_.RemoveFolder(folder);
    }
    std::vector<std::string> ListFiles(const std::filesystem::path& folder) override {
        Check(FileOp::List, folder);
        return inner_.ListFiles(folder);
    }
    std::vector<std::string> ListFolders(const std::filesystem::path& folder) override {
        Check(FileOp::List, folder);
        return inner_.ListFolders(folder);
    }
    rt::FileInfo Look(const std::filesystem::path& path) override {
        Check(FileOp::Kind, path);
        return inner_.Look(path);
    }
    std::filesystem::path LinkTarget(const std::filesystem::path& link) override {
        Check(FileOp::Link, link);
        return inner_.LinkTarget(link);
    }
    std::unique_ptr<rt::FileLock> Lock(const std::filesystem::path& lockFile,
                                       std::chrono::milliseconds wait, unsigned mode) override {
        Check(FileOp::Lock, lockFile);
        return inner_.Lock(lockFile, wait, mode);
    }

  private:
    // Logs the call and throws when it is to fail.
    void Check(FileOp op, const std::filesystem::path& path) {
        if (exitAt_ > 0 && static_cast<int>(log_.size()) + 1 == exitAt_) {
            ::_exit(kCutShortStatus);
        }
        bool fails = false;
        if (failAt_ > 0 && (!failOp_ || *failOp_ == op)) {
            ++counted_;
            fails = counted_ == failAt_ || (sticky_ && counted_ > failAt_);
        }
        log_.push_back(Call{op, path, fails});
        if (fails) {
            if (noMemory_) {
                throw std::bad_alloc();
            }
            if (error_ != 0) {
                throw rt::FileError(error_, path);
            }
            throw rt::Error(rt::kErrPathFileAccess, "Injected fault: " + path.string());
        }
    }

    rt::FileSystem& inner_;
    std::vector<Call> log_;
    int failAt_ = 0;  // 0: none
    int exitAt_ = 0;  // 0: never
    bool sticky_ = false;
    std::optional<FileOp> failOp_;
    int counted_ = 0;
    int error_ = 0;
    bool noMemory_ = false;
};

// The scratch files a replacement left anywhere under `root`.
inline std::vector<std::filesystem::path> ScratchFilesUnder(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> left;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (rt::IsScratchName(name)) {
            left.push_back(it->path());
        }
    }
    return left;
}

// Puts a file system in place of the process's files for a scope.
class ScopedFiles {
  public:
    explicit ScopedFiles(rt::FileSystem& files) { rt::UseFiles(&files); }
    ~ScopedFiles() { rt::UseFiles(nullptr); }
    ScopedFiles(const ScopedFiles&) = delete;
    ScopedFiles& operator=(const ScopedFiles&) = delete;
};

}  // namespace tabrix::test
