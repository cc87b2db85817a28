/*
 * Reads and writes the palette file with POSIX calls: the same 512-byte little-endian encoding, a
 * reader that accepts only regular files and takes at most 512 bytes, and saves through a
 * tables::FileSystem by way of a scratch path unique per process and per call. Errors from open,
 * fstat and read become rt::Error through Fail. The name is only completed here, never refused, so
 * "" becomes ".axp".
 */
#include "colour/palette_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/rt/error.h"
#include "tables/file_system.h"

namespace {

namespace rt = tabrix::rt;
namespace fs = std::filesystem;

void PutInt32(std::string& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        out += static_cast<char>((bits >> shift) & 0xFF);
    }
}

std::int32_t GetInt32(std::string_view bytes, std::size_t at) {
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i) {
        bits = (bits << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return static_cast<std::int32_t>(bits);
}

// ENOENT maps to not-found; EACCES, EPERM and EROFS map to permission; every other errno, EISDIR
// and EINVAL included, maps to path/file access. The message carries strerror's text.
[[noreturn]] void Fail(const char* doing, const fs::path& file, int error) {
    int number = rt::kErrPathFileAccess;
    if (error == ENOENT) {
        number = rt::kErrFileNotFound;
    } else if (error == EACCES || error == EPERM || error == EROFS) {
        number = rt::kErrPermission;
    }
    throw rt::Error(number, std::string("cannot ") + doing + " palette file " + file.string() +
                                ": " + std::strerror(error));
}

// The bytes of a regular file, at most `limit` of them; never creates, never blocks on a pipe.
std::string ReadFileStart(const fs::path& file, std::size_t limit) {
    // O_NONBLOCK keeps an open of a FIFO from waiting for a writer, O_NOCTTY keeps a terminal from
    // becoming the controlling one, and O_CLOEXEC keeps the descriptor out of programs started
    // later.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        Fail("read", file, errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // A directory reports EISDIR and any other non-regular kind reports EINVAL. If fstat
        // itself fails, st stays zeroed, so EINVAL is reported then too.
        const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        Fail("read", file, error);
    }
    // The buffer is sized to limit up front and trimmed to what was read, so a 100-byte file
    // yields 100 bytes.
    std::string bytes(limit, '\0');
    std::size_t done = 0;
    while (done < limit) {
        const ssize_t n = ::read(fd, bytes.data() + done, limit - done);
        // A read interrupted by a signal is retried, not reported.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            Fail("read", file, error);
        }
        // End of file before the limit stops the loop, so a short file is not an error.
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(done);
    return bytes;
}

}  // namespace

std::string PaletteFileName(std::string_view chosen) {
    std::string name(chosen);
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".axp") == 0) {
        return name;
    }
    // The empty check guards back().
    if (!name.empty() && name.back() == '.') {
        return name + "axp";
    }
    return name + ".axp";
}

std::string EncodePaletteFile(const std::vector<PaletteCell>& cells) {
    std::string bytes;
    bytes.reserve(kPaletteFileSize);
    for (std::size_t i = 0; i < kPaletteRecords; ++i) {
        const PaletteCell cell = i < cells.size() ? cells[i] : PaletteCell{};
        PutInt32(bytes, cell.Color);
        PutInt32(bytes, cell.HLS.H);
        PutInt32(bytes, cell.HLS.S);
        PutInt32(bytes, cell.HLS.L);
    }
    return bytes;
}

std::vector<PaletteFileRecord> DecodePaletteFile(std::string_view bytes) {
    std::vector<PaletteFileRecord> records;
    for (std::size_t at = 0;
         at + kPaletteRecordSize <= bytes.size() && records.size() < kPaletteRecords;
         at += kPaletteRecordSize) {
        records.push_back(PaletteFileRecord{
            GetInt32(bytes, at),
            {GetInt32(bytes, at + 4), GetInt32(bytes, at + 8), GetInt32(bytes, at + 12)}});
    }
    return records;
}

void SavePaletteFile(tables::FileSystem& files, const fs::path& file,
                     const std::vector<PaletteCell>& cells) {
    // The atomic counter keeps two saves in one process apart, and the pid keeps processes apart;
    // saving "pal.axp" first uses "pal.axp.saving-<pid>-1".
    static std::atomic<unsigned> counter{0};
    fs::path scratch = file;
    scratch += ".saving-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    try {
        tables::ReplaceFile(files, file, scratch, EncodePaletteFile(cells));
    } catch (const rt::Error& e) {
        // The error number is kept and the message gains the palette path.
        throw rt::Error(e.number(), "cannot save palette file " + file.string() + ": " + e.what());
    }
}

void SavePaletteFile(const fs::path& file, const std::vector<PaletteCell>& cells) {
    // The same save, performed on tables::RealFileSystem.
    SavePaletteFile(tables::RealFileSystem(), file, cells);
}

std::size_t LoadPaletteFile(const fs::path& file, std::vector<PaletteCell>& cells) {
    const std::vector<PaletteFileRecord> records =
        DecodePaletteFile(ReadFileStart(file, kPaletteFileSize));
    std::size_t applied = 0;
    for (; applied < records.size() && applied < cells.size(); ++applied) {
        cells[applied].Color = records[applied].Color;
        cells[applied].HLS = records[applied].HLS;
    }
    return applied;
}
