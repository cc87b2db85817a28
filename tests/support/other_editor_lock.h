// Another editor's hold of a store's lock, as a test takes it: a descriptor of its own, so the
// lock excludes this process's own taking of it as another process's would (flock locks of two
// open descriptions of one file exclude each other even inside one process).
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

namespace tabrix::test {

class OtherEditorLock {
  public:
    explicit OtherEditorLock(const std::filesystem::path& lockFile)
        : fd_(::open(lockFile.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600)) {}
    ~OtherEditorLock() { Release(); }
    OtherEditorLock(const OtherEditorLock&) = delete;
    OtherEditorLock& operator=(const OtherEditorLock&) = delete;

    bool Take() { return fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }
    void Release() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

  private:
    int fd_;
};

}  // namespace tabrix::test
