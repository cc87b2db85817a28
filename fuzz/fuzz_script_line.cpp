// tabrix-host script lines as the console reads them: every line of the input split into its
// shell-quoted words. An unterminated quote is the one error, and a line's words hold no more
// characters than the line.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host-app/script_words.h"
#include "platform/rt/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace hostapp = tabrix::hostapp;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (true) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        if (!hostapp::IsBlankOrComment(line)) {
            try {
                std::size_t characters = 0;
                for (const std::string& word : hostapp::SplitWords(line)) {
                    characters += word.size();
                }
                if (characters > line.size()) {
                    std::abort();
                }
            } catch (const tabrix::rt::Error& e) {
                if (e.number() != tabrix::rt::kErrInvalidCall) {
                    std::abort();
                }
            }
        }
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    return 0;
}
