// The stand-in for libFuzzer's own main in builds made with a compiler that has no libFuzzer
// (the release and debug builds with g++): it replays every input of the seed corpus, then a
// bounded number of mutations of them, each from a fixed seed, so a smoke run is the same on
// every machine and a failure is replayed by running the program again.
//
//   fuzz_<target> [-runs=N] [-seed=S] CORPUS_DIR_OR_FILE...
//
// A finding is whatever the target does not survive: an escaping exception, an assertion, or a
// sanitizer report in the sanitizer build. The input that was running is then written to
// "replay-crash-input" in the current folder, so it can be kept as a regression case.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Present in sanitizer builds only.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

namespace fs = std::filesystem;

// xorshift64*: small, fast and the same everywhere.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ULL) {}
    std::uint64_t Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1DULL;
    }
    // A number below `bound` (which is not 0).
    std::size_t Below(std::size_t bound) { return static_cast<std::size_t>(Next() % bound); }

  private:
    std::uint64_t state_;
};

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void LoadInputs(const fs::path& path, std::vector<std::string>& inputs) {
    if (fs::is_directory(path)) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(path)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            inputs.push_back(ReadAll(file));
        }
    } else if (fs::is_regular_file(path)) {
        inputs.push_back(ReadAll(path));
    } else {
        std::cerr << "no corpus at " << path << "\n";
        std::exit(2);
    }
}

// Bytes that often sit on the edge of a reader's rules.
constexpr std::string_view kInteresting[] = {
    "\0",   "\xFF", "\x7F",     "\x80",      "<",         ">",    "&",        "\"",
    "'",    "#",    "\r",       "\n",        "\r\n",      " ",    "[",        "]",
    "(",    ")",    "-",        ".",         "E",         "&H",   "&O",       "<td>",
    "</",   "<!--", "&#",       ";",         "9999",      "\xC3", "\xE2\x80", "<table>",
    "<tr>", "<p>",  "<script>", "<img src=", "GMDELETED", "\\",   "\t",       "%"};

std::string Mutate(const std::vector<std::string>& inputs, Random& random) {
    std::string data = inputs[random.Below(inputs.size())];
    const std::size_t steps = 1 + random.Below(4);
    for (std::size_t s = 0; s < steps; ++s) {
        const std::size_t at = random.Below(data.size() + 1);
        switch (random.Below(7)) {
            case 0:  // flip a bit
                if (!data.empty()) {
                    data[random.Below(data.size())] ^= static_cast<char>(1 << random.Below(8));
                }
                break;
            case 1:  // a random byte in place
                if (!data.empty()) {
                    data[random.Below(data.size())] = static_cast<char>(random.Next());
                }
                break;
            case 2:  // insert random bytes
                data.insert(at, std::string(1 + random.Below(8), '\0'));
                for (std::size_t i = 0; i < 8 && at + i < data.size(); ++i) {
                    data[at + i] = static_cast<char>(random.Next());
                }
                break;
            case 3:  // delete a piece
                data.erase(at, 1 + random.Below(16));
                break;
            case 4: {  // insert an interesting piece
                const std::string_view piece = kInteresting[random.Below(std::size(kInteresting))];
                data.insert(at, piece.data(), piece.size());
                break;
            }
            case 5: {  // repeat a piece of the input
                if (!data.empty()) {
                    const std::size_t from = random.Below(data.size());
                    const std::string piece = data.substr(from, 1 + random.Below(64));
                    data.insert(at, piece);
                }
                break;
            }
            default: {  // splice in a piece of another input
                const std::string& other = inputs[random.Below(inputs.size())];
                if (!other.empty()) {
                    const std::size_t from = random.Below(other.size());
                    data.insert(at, other.substr(from, 1 + random.Below(256)));
                }
                break;
            }
        }
    }
    return data;
}

// The input running now, for the handlers below.
const std::string* running = nullptr;
// Where it is kept: in the folder the program started in, whatever folder a target works in.
std::string keepFile;

// Keeps the running input; only calls that are safe inside a signal handler.
void KeepRunningInput() {
    if (running == nullptr) {
        return;
    }
    const int fd = ::open(keepFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        const char* at = running->data();
        std::size_t left = running->size();
        while (left > 0) {
            const ssize_t n = ::write(fd, at, left);
            if (n <= 0) {
                break;
            }
            at += n;
            left -= static_cast<std::size_t>(n);
        }
        ::close(fd);
    }
    constexpr char kNote[] = "replay: the failing input is in replay-crash-input\n";
    [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, kNote, sizeof kNote - 1);
    running = nullptr;
}

void OnFatalSignal(int signal) {
    KeepRunningInput();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void WatchForFailures() {
    for (const int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        std::signal(signal, OnFatalSignal);
    }
    if (__sanitizer_set_death_callback != nullptr) {
        __sanitizer_set_death_callback(KeepRunningInput);
    }
}

void Run(const std::string& data) {
    running = &data;
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    running = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t runs = 1000;
    std::uint64_t seed = 1;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.rfind("-runs=", 0) == 0) {
            runs = std::strtoull(argv[i] + 6, nullptr, 10);
        } else if (arg.rfind("-seed=", 0) == 0) {
            seed = std::strtoull(argv[i] + 6, nullptr, 10);
        } else if (arg.rfind("-", 0) == 0) {
            continue;  // libFuzzer's other flags mean nothing here
        } else {
            LoadInputs(argv[i], inputs);
        }
    }
    if (inputs.empty()) {
        inputs.emplace_back();
    }
    keepFile = (fs::current_path() / "replay-crash-input").string();
    WatchForFailures();
    for (const std::string& input : inputs) {
        Run(input);
    }
    Random random(seed);
    for (std::size_t i = 0; i < runs; ++i) {
        Run(Mutate(inputs, random));
    }
    // Through stdio: a target may have taken the standard streams for itself.
    std::printf("replayed %zu inputs and %zu mutations\n", inputs.size(), runs);
    return 0;
}
