// The memory a page takes to open, for each byte of its file: the bound the host checks a page
// against before it parses it (kMemoryPerPageByte). Each page named is repeated to about 8 MB
// (so the host's fixed costs vanish in the figure) and opened as the host opens a file's bytes,
// in a process of its own; the growth of the process's peak virtual size (what an address-space
// limit bounds) is divided by the page's bytes.
//   bench_page_open_memory PAGE...
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/page/page_file.h"
#include "platform/page/page_memory.h"

namespace {

// The process's peak virtual size in bytes.
std::uint64_t PeakVirtual() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmPeak:", 0) == 0) {
            return std::stoull(line.substr(7)) * 1024;
        }
    }
    return 0;
}

void Measure(const char* file) {
    std::ifstream in(file, std::ios::binary);
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (page.empty()) {
        std::printf("%s: empty\n", file);
        return;
    }
    std::string bytes;
    while (bytes.size() < (8u << 20)) {
        bytes += page;
    }
    const std::size_t size = bytes.size();
    const std::uint64_t before = PeakVirtual();
    auto doc = tabrix::page::DocumentFromFileBytes(std::move(bytes));
    const std::uint64_t after = PeakVirtual();
    std::printf("%-60s %9zu bytes  %6.1f bytes of memory a byte (bound %llu)\n", file, size,
                static_cast<double>(after - before) / static_cast<double>(size),
                static_cast<unsigned long long>(tabrix::page::kMemoryPerPageByte));
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::fflush(stdout);
        const pid_t child = ::fork();
        if (child == 0) {
            Measure(argv[i]);
            std::fflush(stdout);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    return 0;
}
