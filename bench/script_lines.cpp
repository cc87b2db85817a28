// The console's script reading against its lower bound: a script of one 100 MB line (a runaway
// comment) is refused in about the time it takes to read its bytes, the bound being the same
// file read through in pieces of the same size with nothing looked at.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host-app/line_reader.h"

namespace {

namespace fs = std::filesystem;
using tabrix::hostapp::LineReader;

constexpr std::size_t kLineBytes = std::size_t{100} << 20;

const fs::path& ScriptFile() {
    static const fs::path file = [] {
        const fs::path path = fs::temp_directory_path() /
                              ("tabrix-bench-script-" + std::to_string(::getpid()) + ".tbx");
        std::ofstream out(path, std::ios::binary);
        const std::string piece(1 << 20, 'x');
        out << "# ";
        for (std::size_t i = 0; i < kLineBytes / piece.size(); ++i) {
            out << piece;
        }
        out << "\nquit\n";
        std::atexit([] { fs::remove(ScriptFile()); });
        return path;
    }();
    return file;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void ReadThrough(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    static char chunk[65536];
    while (::read(fd, chunk, sizeof chunk) > 0) {
        benchmark::ClobberMemory();
    }
    ::close(fd);
}

void BM_LongLineRefusedAgainstReadingIt(benchmark::State& state) {
    const fs::path& file = ScriptFile();
    ReadThrough(file);  // in the page cache for both
    double bound = 0;
    double reader = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ReadThrough(file);
        const auto t1 = std::chrono::steady_clock::now();
        LineReader lines(file.string());
        std::string line;
        if (lines.Next(line) != LineReader::Status::kTooLong ||
            lines.Next(line) != LineReader::Status::kLine || line != "quit") {
            state.SkipWithError("the long line was not refused");
            break;
        }
        const auto t2 = std::chrono::steady_clock::now();
        bound += Seconds(t1 - t0);
        reader += Seconds(t2 - t1);
    }
    state.counters["read_through_s"] = bound / static_cast<double>(state.iterations());
    state.counters["refused_s"] = reader / static_cast<double>(state.iterations());
    state.counters["ratio"] = reader / bound;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kLineBytes));
}
BENCHMARK(BM_LongLineRefusedAgainstReadingIt)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
