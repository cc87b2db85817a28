/*
 * Estimates the memory a page needs to open as a fixed multiple of its size, checks that against
 * the process's limit, and words the refusal and out-of-memory messages.
 */
#include "platform/page/page_memory.h"

#include <cstdio>
#include <limits>

#include "platform/rt/error.h"
#include "platform/rt/memory_limit.h"

namespace tabrix::page {

std::uint64_t MemoryToOpen(std::uint64_t pageBytes) {
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
    // Saturates instead of wrapping: any size above max / 64 gives the largest value, while 1000
    // bytes gives 64000.
    return pageBytes > kMost / kMemoryPerPageByte ? kMost : pageBytes * kMemoryPerPageByte;
}

std::string MemoryText(std::uint64_t bytes) {
    // Below 1 MiB in whole KB, below 1 GiB in whole MB, else GB with one decimal: 20480 bytes
    // gives "20 KB", three gibibytes "3.0 GB".
    constexpr double kMegabyte = 1 << 20;
    constexpr double kGigabyte = 1 << 30;
    char text[32];
    if (static_cast<double>(bytes) < kMegabyte) {
        std::snprintf(text, sizeof text, "%.0f KB", static_cast<double>(bytes) / 1024);
    } else if (static_cast<double>(bytes) < kGigabyte) {
        std::snprintf(text, sizeof text, "%.0f MB", static_cast<double>(bytes) / kMegabyte);
    } else {
        std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / kGigabyte);
    }
    return text;
}

namespace {

std::string Needs(const std::string& name, std::uint64_t pageBytes) {
    return "cannot open the page " + name + ": its " + std::to_string(pageBytes) +
           " bytes need about " + MemoryText(MemoryToOpen(pageBytes)) + " of memory to open";
}

}  // namespace

std::uint64_t LargestPageToOpen() {
    const auto limit = rt::MemoryLimit();
    // The division rounds down; a limit of 4 GiB allows pages up to 64 MiB.
    return limit ? *limit / kMemoryPerPageByte : std::numeric_limits<std::uint64_t>::max();
}

void RefuseToOpen(const std::string& name, std::uint64_t pageBytes) {
    const auto limit = rt::MemoryLimit();
    // The clause naming the limit is added only when a limit exists.
    throw rt::Error(rt::kErrOutOfMemory,
                    Needs(name, pageBytes) +
                        (limit ? ", more than the " + MemoryText(*limit) + " the process may use"
                               : std::string()));
}

std::string OutOfMemoryLine(const std::string& name, std::uint64_t pageBytes) {
    return Needs(name, pageBytes) + ", and the memory ran out while it was read";
}

}  // namespace tabrix::page
