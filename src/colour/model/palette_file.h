// The custom palette file (".axp"): the colour box's 32 custom cells as 32 records of 16 bytes,
// 512 bytes in all, with no header. Record i holds custom cell i's colour value and its H, S and
// L, each a little-endian 32-bit signed integer, exactly as the cell holds them.
//
// Saving replaces the whole file in one step, so a save over a longer file leaves no old tail and
// a failed save leaves the old file (or none) as it was. Loading reads at most 512 bytes of a
// regular file, and applies only whole records: cells past the end of a short file keep what
// they had.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "colour/model/MobrinLibColor.h"
#include "colour/model/PaletteModel.h"

struct PaletteFileRecord {
    std::int32_t Color = 0;
    MobrinLibColor::HLSColor HLS;
    friend bool operator==(const PaletteFileRecord&, const PaletteFileRecord&) = default;
};

constexpr std::size_t kPaletteRecordSize = 16;
constexpr std::size_t kPaletteRecords = 32;
constexpr std::size_t kPaletteFileSize = kPaletteRecordSize * kPaletteRecords;

// The name a palette is saved under: the name as chosen when it ends in ".axp" (exactly, case
// counts); "axp" added to a name ending in "."; ".axp" added to any other. A chosen name that
// names no file (empty, ".", "..", or ending in "/") fails with rt::Error (kErrBadFileName).
std::string PaletteFileName(std::string_view chosen);

// The file's bytes for cells 0 to 31 (a cell missing from a shorter list writes zeros).
std::string EncodePaletteFile(const std::vector<PaletteCell>& cells);
// The whole records of the bytes, at most 32; a partial record at the end is left out.
std::vector<PaletteFileRecord> DecodePaletteFile(std::string_view bytes);

// Writes the 512 bytes of `cells` to `file`, replacing it in one step (it keeps its permission
// bits and links; a read-only file is not replaced). Fails with rt::Error, leaving `file` as it
// was and nothing else behind; a path that names no file ("", "." or one ending in "/") fails
// before anything is written.
void SavePaletteFile(const std::filesystem::path& file, const std::vector<PaletteCell>& cells);

// Sets the colour and HLS of cells 0 onwards from the whole records of `file` (names,
// rectangles and flags stay) and returns how many were set. A missing or unreadable file fails
// with rt::Error before any cell changes; no file is ever created.
std::size_t LoadPaletteFile(const std::filesystem::path& file, std::vector<PaletteCell>& cells);
