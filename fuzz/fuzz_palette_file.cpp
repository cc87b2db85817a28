// ".axp" palette files as the colour box loads them: the whole records of any bytes applied to
// the custom cells, and the colour arithmetic every loaded number goes through.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "colour/model/MobrinLibColor.h"
#include "colour/model/palette_file.h"
#include "fuzz_scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<PaletteFileRecord> records = DecodePaletteFile(bytes);
    if (records.size() != std::min(size / kPaletteRecordSize, kPaletteRecords)) {
        std::abort();
    }
    for (const PaletteFileRecord& record : records) {
        (void)MobrinLibColor::HLSToRGB(record.HLS);
        (void)MobrinLibColor::RGBToHLS(record.Color & 0xFFFFFF);
    }

    const std::filesystem::path file = fuzzing::Scratch().Path() / "fuzz.axp";
    fuzzing::PutFile(file, bytes);
    std::vector<PaletteCell> cells(kPaletteRecords);
    const std::size_t applied = LoadPaletteFile(file, cells);
    if (applied != records.size()) {
        std::abort();
    }
    // Saved and loaded again, the cells keep what was loaded.
    SavePaletteFile(file, cells);
    std::vector<PaletteCell> again(kPaletteRecords);
    LoadPaletteFile(file, again);
    for (std::size_t i = 0; i < applied; ++i) {
        if (again[i].Color != cells[i].Color || !(again[i].HLS == cells[i].HLS)) {
            std::abort();
        }
    }
    return 0;
}
