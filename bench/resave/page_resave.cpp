// Opens each page file given and writes what the page model makes of it, for comparing two
// builds byte for byte: OUT/NAME.bytes (the page saved in its own encoding, or the error that
// refused the save), OUT/NAME.utf8 (the serialisation as UTF-8), NAME being the file's path
// with "/" as "_". A file holding a zero byte (a
// fuzz input: the page, then the markup to paste) is read up to that byte.
//   page_resave OUT FILE...
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/page/document.h"
#include "platform/page/page_file.h"

namespace {

void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: page_resave OUT FILE...\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (const auto zero = bytes.find('\0'); zero != std::string::npos) {
            bytes.resize(zero);
        }
        // Named after the file's path, so that two runs over different sets of files compare
        // file by file.
        std::string name = argv[i];
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        // Both ways of reading: bytes seen in place, and bytes handed over as a file's.
        const auto doc = tabrix::page::DocumentFromBytes(bytes);
        const auto taken = tabrix::page::DocumentFromFileBytes(bytes);
        try {
            Write(out / (std::string(name) + ".bytes"), tabrix::page::DocumentToBytes(*taken));
        } catch (const std::exception& e) {
            Write(out / (std::string(name) + ".bytes"), std::string("refused: ") + e.what());
        }
        Write(out / (std::string(name) + ".utf8"), doc->serialize());
    }
    return 0;
}
