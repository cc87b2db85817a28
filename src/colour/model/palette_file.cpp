/*
 * Converts the colour box's custom cells to and from the 512-byte palette file and checks file
 * names. SavePaletteFile validates the name with PaletteFileName before it encodes 32 cells and
 * hands the bytes to rt::ReplaceFile. LoadPaletteFile reads at most 512 bytes, decodes the whole
 * records and copies their colour and HLS into the cells in order.
 */
#include "colour/model/palette_file.h"

#include "platform/rt/error.h"
#include "platform/rt/file_system.h"

namespace {

namespace rt = tabrix::rt;
namespace fs = std::filesystem;

// Lowest byte first: -1 writes FF FF FF FF, and 0x01020304 writes 04 03 02 01.
void PutInt32(std::string& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        out += static_cast<char>((bits >> shift) & 0xFF);
    }
}

// Byte at + 3 is read first and shifted up, so the byte at `at` ends lowest. The caller keeps at +
// 3 inside bytes.
std::int32_t GetInt32(std::string_view bytes, std::size_t at) {
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i) {
        bits = (bits << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return static_cast<std::int32_t>(bits);
}

}  // namespace

std::string PaletteFileName(std::string_view chosen) {
    // The part after the last "/" is the file's own name; without one there is nothing to save.
    const std::string_view own = chosen.substr(chosen.find_last_of('/') + 1);
    if (own.empty() || own == "." || own == "..") {
        throw rt::Error(rt::kErrBadFileName,
                        "no palette file name in \"" + std::string(chosen) + "\"");
    }
    std::string name(chosen);
    // "pal" and "pal." both become "pal.axp"; "pal.AXP" becomes "pal.AXP.axp" because the match is
    // exact.
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".axp") == 0) {
        return name;
    }
    if (name.back() == '.') {
        return name + "axp";
    }
    return name + ".axp";
}

std::string EncodePaletteFile(const std::vector<PaletteCell>& cells) {
    std::string bytes;
    bytes.reserve(kPaletteFileSize);
    for (std::size_t i = 0; i < kPaletteRecords; ++i) {
        // Each missing cell writes 16 zero bytes, so the output is always 512 bytes.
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
    // 40 bytes give 2 records and 600 bytes give 32; the rest is left unread.
    for (std::size_t at = 0;
         at + kPaletteRecordSize <= bytes.size() && records.size() < kPaletteRecords;
         at += kPaletteRecordSize) {
        records.push_back(PaletteFileRecord{
            GetInt32(bytes, at),
            {GetInt32(bytes, at + 4), GetInt32(bytes, at + 8), GetInt32(bytes, at + 12)}});
    }
    return records;
}

void SavePaletteFile(const fs::path& file, const std::vector<PaletteCell>& cells) {
    PaletteFileName(file.string());  // a path that names no file fails here
    try {
        rt::ReplaceFile(rt::Files(), file, EncodePaletteFile(cells));
    } catch (const rt::Error& e) {
        // The error number is kept and the message gains the path.
        throw rt::Error(e.number(), "cannot save palette file " + file.string() + ": " + e.what());
    }
}

std::size_t LoadPaletteFile(const fs::path& file, std::vector<PaletteCell>& cells) {
    const std::vector<PaletteFileRecord> records =
        DecodePaletteFile(rt::Files().Read(file, kPaletteFileSize));
    std::size_t applied = 0;
    // At most min(records, cells) cells are set.
    for (; applied < records.size() && applied < cells.size(); ++applied) {
        cells[applied].Color = records[applied].Color;
        cells[applied].HLS = records[applied].HLS;
    }
    return applied;
}
