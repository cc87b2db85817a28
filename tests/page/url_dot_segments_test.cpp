// References that end in dot segments (".", "..", "./", "../"), resolved against a page's
// address and against the base its BASE element sets, as a browser's URL parser resolves them:
// a final "." or ".." leaves the path ending in "/", ".." never climbs above the root, "..." and
// "..x" are plain names, and "%2e" counts as ".".
#include <gtest/gtest.h>

#include <string>

#include "platform/page/document.h"
#include "platform/page/url.h"

namespace tabrix::page {
namespace {

// One resolution case: base address, reference, and the href it must resolve to.
struct DotCase {
    const char* name;
    const char* base;
    const char* reference;
    const char* resolved;
};

// gtest finds this PrintTo by argument-dependent lookup, so a failing case is printed by its name
// rather than as raw bytes.
void PrintTo(const DotCase& c, std::ostream* os) {
    *os << c.name;
}

class DotSegments : public testing::TestWithParam<DotCase> {};

TEST_P(DotSegments, ResolveAsABrowserDoes) {
    // The result of ResolveUrl is tested as a bool; ASSERT_TRUE stops the case before an empty
    // result is dereferenced.
    const auto url = ResolveUrl(GetParam().base, GetParam().reference);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->href(), GetParam().resolved);
}

constexpr const char* kPage = "file:///web/sub/p.htm";

INSTANTIATE_TEST_SUITE_P(
    References, DotSegments,
    testing::Values(
        DotCase{"Dot", kPage, ".", "file:///web/sub/"},
        DotCase{"DotDot", kPage, "..", "file:///web/"},
        DotCase{"DotSlash", kPage, "./", "file:///web/sub/"},
        DotCase{"DotDotSlash", kPage, "../", "file:///web/"},
        DotCase{"NameThenDot", kPage, "a/.", "file:///web/sub/a/"},
        DotCase{"NameThenDotDot", kPage, "a/..", "file:///web/sub/"},
        DotCase{"NameThenDotSlash", kPage, "a/./", "file:///web/sub/a/"},
        DotCase{"NameThenDotDotSlash", kPage, "a/../", "file:///web/sub/"},
        DotCase{"TwoDotDots", kPage, "../..", "file:///"},
        DotCase{"DotDotsPastTheRoot", kPage, "../../../..", "file:///"},
        DotCase{"DotDotSlashesPastTheRoot", kPage, "../../../../", "file:///"},
        DotCase{"RootThenDot", kPage, "/.", "file:///"},
        DotCase{"RootThenDotDot", kPage, "/..", "file:///"},
        DotCase{"RootNameDotDot", kPage, "/x/..", "file:///"},
        DotCase{"EscapedDot", kPage, "%2e", "file:///web/sub/"},
        DotCase{"EscapedDotDot", kPage, "%2E%2e", "file:///web/"},
        DotCase{"HalfEscapedDotDot", kPage, ".%2E/", "file:///web/"},
        DotCase{"ThreeDotsIsAName", kPage, "...", "file:///web/sub/..."},
        DotCase{"DotDotNameIsAName", kPage, "..a", "file:///web/sub/..a"},
        DotCase{"NameDotDotIsAName", kPage, "a..", "file:///web/sub/a.."},
        DotCase{"DotDotWithAQuery", kPage, "..?v=1", "file:///web/?v=1"},
        DotCase{"DotWithAFragment", kPage, ".#top", "file:///web/sub/#top"},
        DotCase{"BackslashDotDot", kPage, "a\\..", "file:///web/sub/"},
        DotCase{"DotDotBackslash", kPage, "..\\", "file:///web/"},
        DotCase{"HttpDotDot", "http://example.com/a/b/c.htm", "..", "http://example.com/a/"},
        DotCase{"HttpDotDotsPastTheRoot", "http://example.com/a/b.htm", "../../..",
                "http://example.com/"},
        DotCase{"HttpDotOnAQueriedBase", "http://example.com/a/b.htm?x=1", ".",
                "http://example.com/a/"},
        // A base holding dot segments stands for its resolved path.
        DotCase{"BaseEndingInDotDot", "file:///web/sub/..", "a.gif", "file:///web/a.gif"},
        DotCase{"BaseEndingInDot", "file:///web/sub/.", "a.gif", "file:///web/sub/a.gif"},
        DotCase{"BaseEndingInDotDotSlash", "file:///web/sub/../", "a.gif", "file:///web/a.gif"}),
    [](const auto& info) { return std::string(info.param.name); });

// One BASE case: the HEAD markup, the base address expected for a page at kPage, and where "a.gif"
// resolves against that base.
struct BaseCase {
    const char* name;
    const char* head;     // what the page's HEAD holds
    const char* base;     // the base of the page at kPage
    const char* picture;  // "a.gif" resolved against it
};

// Prints the case name for failures, as for DotCase.
void PrintTo(const BaseCase& c, std::ostream* os) {
    *os << c.name;
}

class BaseWithDotSegments : public testing::TestWithParam<BaseCase> {};

TEST_P(BaseWithDotSegments, SetsWhereThePagesPicturesAre) {
    const BaseCase& c = GetParam();
    const auto doc =
        Document::Parse(std::string("<html><head>") + c.head + "</head><body></body></html>");
    // The base is compared as a string, then "a.gif" is resolved against it as the page's pictures
    // would be.
    const std::string base = DocumentBaseUrl(*doc, kPage);
    EXPECT_EQ(base, c.base);
    const auto picture = ResolveUrl(base, "a.gif");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->href(), c.picture);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, BaseWithDotSegments,
    testing::Values(
        BaseCase{"NoBase", "", kPage, "file:///web/sub/a.gif"},
        BaseCase{"Dot", "<base href=\".\">", "file:///web/sub/", "file:///web/sub/a.gif"},
        BaseCase{"DotDot", "<base href=\"..\">", "file:///web/", "file:///web/a.gif"},
        BaseCase{"DotSlash", "<base href=\"./\">", "file:///web/sub/", "file:///web/sub/a.gif"},
        BaseCase{"DotDotSlash", "<base href=\"../\">", "file:///web/", "file:///web/a.gif"},
        BaseCase{"TwoDotDots", "<base href=\"../..\">", "file:///", "file:///a.gif"},
        BaseCase{"PastTheRoot", "<base href=\"../../../../\">", "file:///", "file:///a.gif"},
        BaseCase{"NameThenDotDot", "<base href=\"pics/..\">", "file:///web/sub/",
                 "file:///web/sub/a.gif"},
        BaseCase{"NameThenDot", "<base href=\"pics/.\">", "file:///web/sub/pics/",
                 "file:///web/sub/pics/a.gif"},
        BaseCase{"NameWithoutSlash", "<base href=\"../pics\">", "file:///web/pics",
                 "file:///web/a.gif"},
        BaseCase{"OnlyTheFirstWithAnHrefCounts",
                 "<base target=\"_top\"><base href=\"..\"><base href=\"pics/\">", "file:///web/",
                 "file:///web/a.gif"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tabrix::page
