// Opening a file or address with the desktop's default handler.
//
// The request goes to a handler: by default one that starts `xdg-open` with the target as its
// single argument (no shell, so nothing in a name is ever interpreted), detached from the
// caller. The console and tests put their own handler in its place to record the requests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tabrix::win {

// Returns a number above 32 when the handler was started, as the editor's platform does.
using ShellOpenHandler = std::function<std::int32_t(const std::string& target)>;

std::int32_t ShellOpen(const std::string& target);

// Replaces the handler; an empty handler restores the default. Returns the previous one.
ShellOpenHandler SetShellOpenHandler(ShellOpenHandler handler);

}  // namespace tabrix::win
