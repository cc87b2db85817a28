// The memory a page takes to open, and the check that it fits before the parser gets it: a
// parse that runs out of memory cannot stop cleanly halfway, so a page that cannot fit is
// refused with a word instead.
#pragma once

#include <cstdint>
#include <string>

namespace tabrix::page {

// The most memory opening a page takes for each byte of its file (its text decoded, the parsing
// library's tree, the page's own tree, all held at once at the peak), with room to spare; how it
// was measured is in docs/PERFORMANCE.md ("Memory to open a page").
constexpr std::uint64_t kMemoryPerPageByte = 64;

// The memory opening a page of `pageBytes` bytes may take.
std::uint64_t MemoryToOpen(std::uint64_t pageBytes);

// The largest page, in bytes, whose opening fits in the process's memory limit; the largest
// number there is when there is no limit.
std::uint64_t LargestPageToOpen();

// Refuses the page `name` of `pageBytes` bytes, larger than LargestPageToOpen, with rt::Error
// "Out of memory": "cannot open the page NAME: its N bytes need about X of memory to open, more
// than the Y the process may use".
[[noreturn]] void RefuseToOpen(const std::string& name, std::uint64_t pageBytes);

// What the process says when it runs out of memory while the page is read anyway.
std::string OutOfMemoryLine(const std::string& name, std::uint64_t pageBytes);

// "20 KB", "512 MB", "4.2 GB": an amount of memory as a person reads it.
std::string MemoryText(std::uint64_t bytes);

}  // namespace tabrix::page
