/*
 * Wraps another FileSystem and makes chosen calls fail for tests. Every override first asks Fails,
 * which logs the call and counts it against the armed failure; the override then either throws or
 * passes the call to the inner file system. FailCall or FailFrom must arm a failure before the
 * operation under test runs, and each of them also clears the log and the count. Failed writes and
 * copies leave half their bytes before throwing.
 */
#include "tables/faulty_file_system.h"

#include "platform/rt/error.h"

namespace tables {

void FaultyFileSystem::FailCall(int n, std::optional<FileOp> op) {
    Reset();
    // A failAt_ above zero arms a failure. For example, FailCall(2, FileOp::Write) leaves reads
    // uncounted and fails the second write only.
    failAt_ = n;
    failOp_ = op;
}

void FaultyFileSystem::FailFrom(int n, std::optional<FileOp> op) {
    FailCall(n, op);
    // Sticky: with FailFrom(2), every counted call from the second one on fails.
    sticky_ = true;
}

void FaultyFileSystem::Reset() {
    log_.clear();
    failAt_ = 0;
    sticky_ = false;
    failOp_.reset();
    counted_ = 0;
}

std::optional<FaultyFileSystem::Call> FaultyFileSystem::FirstFailure() const {
    for (const Call& call : log_) {
        if (call.Failed) {
            return call;
        }
    }
    return std::nullopt;
}

bool FaultyFileSystem::Fails(FileOp op, const std::filesystem::path& path) {
    bool fails = false;
    // Calls are logged even when nothing is armed, but they are counted only while armed and only
    // when they are of the chosen kind.
    if (failAt_ > 0 && (!failOp_ || *failOp_ == op)) {
        ++counted_;
        fails = counted_ == failAt_ || (sticky_ && counted_ > failAt_);
    }
    log_.push_back(Call{op, path, fails});
    return fails;
}

void FaultyFileSystem::Throw(const std::filesystem::path& path) const {
    throw tabrix::rt::Error(tabrix::rt::kErrPathFileAccess, "Injected fault: " + path.string());
}

std::string FaultyFileSystem::ReadFile(const std::filesystem::path& file) {
    if (Fails(FileOp::Read, file)) {
        Throw(file);
    }
    return inner_.ReadFile(file);
}

void FaultyFileSystem::WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    if (Fails(FileOp::Write, file)) {
        // The half write goes straight to the inner file system, so it is neither logged nor
        // counted. It runs under Step so that its own failure does not replace the injected error;
        // 5 bytes leave 2.
        tabrix::rt::Step([&] { inner_.WriteFile(file, bytes.substr(0, bytes.size() / 2)); });
        Throw(file);
    }
    inner_.WriteFile(file, bytes);
}

void FaultyFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (Fails(FileOp::Rename, from)) {
        Throw(from);
    }
    inner_.Rename(from, to);
}

void FaultyFileSystem::CopyFile(const std::filesystem::path& from,
                                const std::filesystem::path& to) {
    // Copies are logged under the target path, while renames are logged under the source path.
    if (Fails(FileOp::Copy, to)) {
        // A copy is a read and a write: it fails torn, as a full disk leaves it.
        tabrix::rt::Step([&] {
            const std::string bytes = inner_.ReadFile(from);
            inner_.WriteFile(to, std::string_view(bytes).substr(0, bytes.size() / 2));
        });
        Throw(to);
    }
    inner_.CopyFile(from, to);
}

void FaultyFileSystem::RemoveFile(const std::filesystem::path& file) {
    if (Fails(FileOp::RemoveFile, file)) {
        Throw(file);
    }
    inner_.RemoveFile(file);
}

void FaultyFileSystem::CreateFolder(const std::filesystem::path& folder) {
    if (Fails(FileOp::CreateFolder, folder)) {
        Throw(folder);
    }
    inner_.CreateFolder(folder);
}

void FaultyFileSystem::RemoveFolder(const std::filesystem::path& folder) {
    if (Fails(FileOp::RemoveFolder, folder)) {
        Throw(folder);
    }
    inner_.RemoveFolder(folder);
}

std::vector<std::string> FaultyFileSystem::ListFiles(const std::filesystem::path& folder) {
    if (Fails(FileOp::List, folder)) {
        Throw(folder);
    }
    return inner_.ListFiles(folder);
}

FileKind FaultyFileSystem::Kind(const std::filesystem::path& path) {
    if (Fails(FileOp::Kind, path)) {
        Throw(path);
    }
    return inner_.Kind(path);
}

}  // namespace tables
