// Replacing a file's whole content in one step, so that a failure or a crash at any moment
// leaves either the old file or the new one, never a half-written file.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace tabrix::rt {

// Writes `bytes` to a new temporary file beside `file` (with permission bits `mode`), flushes it
// to disk, then renames it over `file`. Returns 0, or the system's error number of the step that
// failed; the temporary file is then removed and `file` is as it was. `beforeRename` runs once
// the temporary file is complete; if it throws (a simulated crash), the exception passes and
// the temporary file is left where it is, as a crash would leave it.
int ReplaceFileAtomically(
    const std::filesystem::path& file, std::string_view bytes, unsigned mode = 0644,
    const std::function<void(const std::filesystem::path& temporary)>& beforeRename = {});

}  // namespace tabrix::rt
