// A page that cannot fit in the memory the process may use is refused before it is parsed, with
// a word naming it, its size and what it needs; the parsing library's own allocation that finds
// no memory ends the process with that word instead of a crash.
#include "platform/page/page_memory.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <fstream>
#include <optional>
#include <string>

#include "platform/host/application.h"
#include "platform/page/document.h"
#include "platform/page/html_parser.h"
#include "platform/rt/error.h"
#include "platform/rt/memory_limit.h"
#include "platform/win/settings_store.h"
#include "support/host_test_support.h"

namespace {

namespace fs = std::filesystem;
using tabrix::host::Application;
using tabrix::host::test::TempDir;
using tabrix::host::test::WriteFile;

class LimitForTests {
  public:
    explicit LimitForTests(std::optional<std::uint64_t> limit) {
        tabrix::rt::SetMemoryLimitForTests(limit);
    }
    ~LimitForTests() { tabrix::rt::UseSystemMemoryLimit(); }
};

struct LimitCase {
    const char* name;
    std::optional<std::uint64_t> limit;
    const char* refusal;  // nullptr: the page opens
};

void PrintTo(const LimitCase& c, std::ostream* out) {
    *out << c.name;
}

class PageMemoryCheck : public testing::TestWithParam<LimitCase> {};

// A page of 16384 bytes takes at most 64 bytes of memory a byte to open: 1 MB.
TEST_P(PageMemoryCheck, RefusesAPageThatCannotFit) {
    TempDir dir;
    const fs::path page = dir.path() / "big.htm";
    WriteFile(page, "<p>" + std::string(16384 - 3, 'x'));
    tabrix::win::SettingsStore store(dir.path() / "settings.ini");
    auto app = Application::Create(store);
    const LimitForTests limit(GetParam().limit);
    if (GetParam().refusal == nullptr) {
        EXPECT_NO_THROW(app->OpenPage(page));
        EXPECT_NE(app->CurrentPageView(), nullptr);
        return;
    }
    try {
        app->OpenPage(page);
        ADD_FAILURE() << "the page was opened";
    } catch (const tabrix::rt::Error& e) {
        EXPECT_EQ(e.number(), tabrix::rt::kErrOutOfMemory);
        EXPECT_EQ(std::string(e.what()), "cannot open the page " + page.string() +
                                             ": its 16384 bytes need about 1 MB of memory to "
                                             "open, more than the " +
                                             GetParam().refusal + " the process may use");
    }
    EXPECT_EQ(app->CurrentPageView(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, PageMemoryCheck,
                         testing::Values(LimitCase{"NoLimit", std::nullopt, nullptr},
                                         LimitCase{"JustEnough", 1u << 20, nullptr},
                                         LimitCase{"OneByteShort", (1u << 20) - 1, "1024 KB"},
                                         LimitCase{"FarTooLittle", 100u << 10, "100 KB"}),
                         [](const testing::TestParamInfo<LimitCase>& info) {
                             return std::string(info.param.name);
                         });

// The bound was measured over the test and corpus pages: no page there took more than 62 bytes
// of memory a byte, so a page of 100 MB is refused
// under a limit of 2 GB.
TEST(PageMemoryBound, AHundredMegabytePageNeedsMoreThanTwoGigabytes) {
    EXPECT_GE(tabrix::page::kMemoryPerPageByte, 62u);
    EXPECT_GT(tabrix::page::MemoryToOpen(std::uint64_t{100} << 20), std::uint64_t{2} << 30);
    EXPECT_EQ(tabrix::page::MemoryText(std::uint64_t{4200} << 20), "4.1 GB");
}

// The library's allocation that finds no memory ends the process with the note's line, exit
// status 1, no signal.
TEST(ParserOutOfMemoryDeathTest, EndsWithTheNoteInsteadOfACrash) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const tabrix::page::html_parser::ParserMemoryNote note(
                "cannot open the page big.htm: out of memory");
            tabrix::page::html_parser::FailParserAllocationsForTests(true);
            tabrix::page::Document::Parse("<p>a page</p>");
        },
        testing::ExitedWithCode(1), "^cannot open the page big.htm: out of memory\n$");
    EXPECT_EXIT(
        {
            tabrix::page::html_parser::FailParserAllocationsForTests(true);
            tabrix::page::Document::Parse("<p>a page</p>");
        },
        testing::ExitedWithCode(1), "^out of memory in the HTML parser\n$");
}

// The same under a real limit: the parse of a page of 32 MB in an address space with 256 MB to
// spare runs out of memory inside the library. (The sanitizers' build maps terabytes of shadow
// memory and cannot run under such a limit.)
TEST(ParserOutOfMemoryDeathTest, UnderARealLimitEndsWithTheNote) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "no address-space limit under the address sanitizer";
#else
    // Leaves the process `spare` bytes of address space beyond what it has.
    const auto limitAddressSpaceTo = [](std::uint64_t spare) {
        std::ifstream status("/proc/self/status");
        std::string line;
        std::uint64_t size = 0;
        while (std::getline(status, line)) {
            if (line.rfind("VmSize:", 0) == 0) {
                size = std::stoull(line.substr(7)) * 1024;
            }
        }
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = size + spare;
        ::setrlimit(RLIMIT_AS, &limit);
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string page;
    for (int i = 0; page.size() < (32u << 20); ++i) {
        page += "<p>paragraph <b>" + std::to_string(i) + "</b></p>\n";
    }
    EXPECT_EXIT(
        {
            const tabrix::page::html_parser::ParserMemoryNote note("the page ran out");
            limitAddressSpaceTo(256u << 20);
            tabrix::page::Document::Parse(page);
        },
        testing::ExitedWithCode(1), "^the page ran out\n$");
#endif
}

}  // namespace
