// A file system that fails chosen calls: every call goes to the real files (or another file
// system) except those picked to fail, which throw rt::Error(kErrPathFileAccess) instead. A
// failed write or copy is torn: the first half of its bytes reaches the file before the error,
// as a full disk would leave it.
//
// A test runs a store operation once to count its calls, then once for each call failing, and
// checks after each run that nothing was lost.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tables/file_system.h"

namespace tables {

class FaultyFileSystem final : public FileSystem {
  public:
    struct Call {
        FileOp Op;
        std::filesystem::path Path;
        bool Failed;
    };

    explicit FaultyFileSystem(FileSystem& inner = RealFileSystem()) : inner_(inner) {}

    // Fails the n-th call from now on (1-based), counting only calls of `op` when given.
    void FailCall(int n, std::optional<FileOp> op = std::nullopt);
    // Fails the n-th call and every later one (of `op` when given): a disk that went away.
    void FailFrom(int n, std::optional<FileOp> op = std::nullopt);
    // No more failures; the count starts again and the log is emptied.
    void Reset();

    // The calls since the last Reset or FailCall/FailFrom, in order.
    const std::vector<Call>& Log() const { return log_; }
    int Calls() const { return static_cast<int>(log_.size()); }
    // The first call that failed since then, if any did: a test that picked a call to fail can
    // see that the call was made and failed.
    std::optional<Call> FirstFailure() const;
    bool Fired() const { return FirstFailure().has_value(); }

    std::string ReadFile(const std::filesystem::path& file) override;
    void WriteFile(const std::filesystem::path& file, std::string_view bytes) override;
    void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void CopyFile(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void RemoveFile(const std::filesystem::path& file) override;
    void CreateFolder(const std::filesystem::path& folder) override;
    void RemoveFolder(const std::filesystem::path& folder) override;
    std::vector<std::string> ListFiles(const std::filesystem::path& folder) override;
    FileKind Kind(const std::filesystem::path& path) override;

  private:
    // Logs the call and tells whether it is to fail.
    bool Fails(FileOp op, const std::filesystem::path& path);
    [[noreturn]] void Throw(const std::filesystem::path& path) const;

    FileSystem& inner_;
    std::vector<Call> log_;
    int failAt_ = 0;  // 0: none
    bool sticky_ = false;
    std::optional<FileOp> failOp_;
    int counted_ = 0;
};

}  // namespace tables
