// A folder of the fuzz target's own for file readers that take a path: made once per process
// (libFuzzer's jobs each get theirs) as it starts, and removed when the process ends.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace fuzzing {

class ScratchFolder {
  public:
    // In /dev/shm when it can be written (memory-backed: the stores sync every file they
    // write), else in the temporary folder ($TMPDIR, else /tmp). When neither takes a folder
    // the program says why and ends: no input has run yet, so none is blamed.
    // TABRIX_FUZZ_SHM names another folder in place of /dev/shm, for tests.
    ScratchFolder() {
        const char* memory = std::getenv("TABRIX_FUZZ_SHM");
        const char* temporary = std::getenv("TMPDIR");
        std::string why;
        for (const char* base : {memory != nullptr ? memory : "/dev/shm",
                                 temporary != nullptr && *temporary != 0 ? temporary : "/tmp"}) {
            std::string pattern = (std::filesystem::path(base) / "tabrix-fuzz-XXXXXX").string();
            if (::mkdtemp(pattern.data()) != nullptr) {
                path_ = pattern;
                return;
            }
            why += std::string(why.empty() ? "" : "; ") + base + ": " + std::strerror(errno);
        }
        std::fprintf(stderr, "fuzz: cannot make a scratch folder (%s)\n", why.c_str());
        std::exit(2);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline const ScratchFolder& Scratch() {
    static ScratchFolder folder;
    return folder;
}

// Made as the program starts, before the first input runs.
inline const ScratchFolder& kScratchAtStart = Scratch();

// Writes the bytes as the file, replacing what was there.
inline void PutFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        std::abort();
    }
}

// The whole file as it is now; empty when it cannot be read.
inline std::string ReadBack(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace fuzzing
