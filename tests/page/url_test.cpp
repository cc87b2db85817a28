/*
 * Checks how a reference written in a page becomes an absolute URL. ResolveUrl takes a base and a
 * reference and gives an optional parsed URL, whose href and parts are compared with expected
 * strings. DocumentBaseUrl picks the base that a parsed Document supplies. FileNameAsReference
 * turns a file name into reference text. The last test chains FileNameAsReference and ResolveUrl:
 * the escaped name is resolved against a file base, and its decoded path must equal the folder
 * plus the original name.
 */
#include "platform/page/url.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/page/document.h"
#include "platform/rt/text.h"

namespace tabrix::page {
namespace {

// One resolution: a base address, the reference as written in the page, and the href expected
// after resolving. A null resolved means ResolveUrl must give no URL, as the last three cases
// expect for a mailto base, an empty base and a relative one.
struct ResolveCase {
    const char* base;
    const char* reference;
    const char* resolved;  // nullptr: no URL
};

// Expected values as a browser's URL parser gives them.
const ResolveCase kResolve[] = {
    {"file:///web/sub/p.htm", "local.gif", "file:///web/sub/local.gif"},
    {"file:///web/sub/p.htm", "./local.gif", "file:///web/sub/local.gif"},
    {"file:///web/sub/p.htm", "../images/a.gif", "file:///web/images/a.gif"},
    {"file:///web/sub/p.htm", "images/../../a.gif", "file:///web/a.gif"},
    {"file:///web/sub/p.htm", "../../../../x.gif", "file:///x.gif"},
    {"file:///web/sub/p.htm", "%2e%2e/a.gif", "file:///web/a.gif"},
    {"file:///web/sub/p.htm", "images/my%20pic.gif", "file:///web/sub/images/my%20pic.gif"},
    {"file:///web/sub/p.htm", "images/my pic.gif", "file:///web/sub/images/my pic.gif"},
    {"file:///web/sub/p.htm", "images\\a.gif", "file:///web/sub/images/a.gif"},
    {"file:///web/sub/p.htm", " \n a.gif\t\r\n", "file:///web/sub/a.gif"},
    {"file:///web/sub/p.htm", "a\tb\n.gif", "file:///web/sub/ab.gif"},
    {"file:///web/sub/p.htm", "/abs/a.gif", "file:///abs/a.gif"},
    {"file:///web/sub/p.htm", "file:///other/a.gif", "file:///other/a.gif"},
    {"file:///web/sub/p.htm", "FILE:///Other/./A.gif", "file:///Other/A.gif"},
    {"file:///web/sub/p.htm", "file:/other/a.gif", "file:///other/a.gif"},
    {"file:///web/sub/p.htm", "file://localhost/other/a.gif", "file:///other/a.gif"},
    {"file:///web/sub/p.htm", "file:a.gif", "file:///web/sub/a.gif"},
    {"file:///web/sub/p.htm", "//server/share/a.gif", "file://server/share/a.gif"},
    {"file:///web/sub/p.htm", "a.gif?v=2#top", "file:///web/sub/a.gif?v=2#top"},
    {"file:///web/sub/p.htm", "#top", "file:///web/sub/p.htm#top"},
    {"file:///web/sub/p.htm", "", "file:///web/sub/p.htm"},
    {"file:///web/sub/", "a.gif", "file:///web/sub/a.gif"},
    {"file:///web/sub/p.htm", "http://example.com/a/../b.gif", "http://example.com/b.gif"},
    {"file:///web/sub/p.htm", "data:image/gif;base64,R0lG", "data:image/gif;base64,R0lG"},
    {"http://example.com/a/b.htm", "c.gif", "http://example.com/a/c.gif"},
    {"http://example.com/a/b.htm", "/c.gif", "http://example.com/c.gif"},
    {"unsaved:///new_page_1.htm", "a.gif", "unsaved:///a.gif"},
    // No base to resolve against.
    {"mailto:someone", "a.gif", nullptr},
    {"", "a.gif", nullptr},
    {"sub/p.htm", "a.gif", nullptr},
};

// Each row must give either no URL or exactly the expected href. The rows ' \n a.gif\t\r\n' and
// 'a\tb\n.gif' show that outer whitespace is trimmed and that tabs and newlines inside are
// dropped, while an inner space is kept as written.
TEST(ResolveUrl, GivesTheAbsoluteUrlABrowserWould) {
    for (const ResolveCase& c : kResolve) {
        // PrintToString quotes the reference and escapes its control characters, so a failing
        // whitespace row shows which row it was. The trace stays on every expectation inside this
        // iteration.
        SCOPED_TRACE(std::string(c.base) + " + " + testing::PrintToString(c.reference));
        const auto url = ResolveUrl(c.base, c.reference);
        if (c.resolved == nullptr) {
            // The streamed message is evaluated only when the expectation fails, that is, only
            // when url holds a value, so href() is read only then.
            EXPECT_FALSE(url) << url->href();
        } else {
            ASSERT_TRUE(url);
            EXPECT_EQ(url->href(), c.resolved);
        }
    }
}

// The parts come back split and without their delimiters: no '?' before the query, no '#' before
// the fragment, and an empty authority for a file URL with three slashes. The space in the path
// stays as written after '..' removes 'sub'.
TEST(ResolveUrl, SplitsThePartsAFileLookupNeeds) {
    const auto url = ResolveUrl("file:///web/sub/p.htm", "../a b.gif?v=2#top");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme, "file");
    EXPECT_EQ(url->authority, "");
    EXPECT_EQ(url->path, "/web/a b.gif");
    EXPECT_EQ(url->query, "v=2");
    EXPECT_EQ(url->fragment, "top");
}

// The base comes from the head. A base without an href is skipped, the first one with an href wins
// over later ones and resolves against the document's address, and an empty href leaves the
// address itself, as the fourth case shows.
TEST(DocumentBaseUrl, IsTheFirstBaseElementWithAnHrefElseTheDocumentsAddress) {
    struct Case {
        const char* head;
        const char* base;
    } cases[] = {
        {"", "file:///web/sub/p.htm"},
        {"<base href=\"../pics/\">", "file:///web/pics/"},
        {"<base target=\"_top\"><base href=\"/x/\"><base href=\"/y/\">", "file:///x/"},
        {"<base href=\"\">", "file:///web/sub/p.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        // Each head is wrapped in a full page before parsing, so the base elements reach the
        // parser inside the head.
        const auto doc =
            Document::Parse(std::string("<html><head>") + c.head + "</head><body></body></html>");
        EXPECT_EQ(DocumentBaseUrl(*doc, "file:///web/sub/p.htm"), c.base);
    }
}

// A picture's file name written as a reference must lead a browser to that very file: its path,
// once its escapes are decoded, is the name, with no query or fragment cut off.
TEST(FileNameAsReference, EscapesOnlyWhatAUrlWouldReadOtherwise) {
    // Each name is paired with the exact reference text expected. Only '#', '?' and '%' are
    // escaped, so a space, '&', ';' and non-ASCII UTF-8 bytes pass through unchanged. A name
    // holding '%20' becomes '%2520', so it is not read as an escaped space.
    struct Case {
        const char* name;
        const char* reference;
    } cases[] = {
        {"plain.gif", "plain.gif"},
        {"a#b.gif", "a%23b.gif"},
        {"why?.gif", "why%3F.gif"},
        {"50%.gif", "50%25.gif"},
        {"sale%20off.gif", "sale%2520off.gif"},
        {"#?%", "%23%3F%25"},
        {"my pic.gif", "my pic.gif"},
        {"caf\xC3\xA9&co;1.png", "caf\xC3\xA9&co;1.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileNameAsReference(c.name), c.reference);
        // The resolved reference must not have a query or fragment split off, and its decoded path
        // must give back the folder plus the name. For 'a#b.gif' the path is '/web/a%23b.gif',
        // which decodes to '/web/a#b.gif'.
        const auto url = ResolveUrl("file:///web/p.htm", FileNameAsReference(c.name));
        ASSERT_TRUE(url);
        EXPECT_FALSE(url->query);
        EXPECT_FALSE(url->fragment);
        EXPECT_EQ(rt::PercentDecoded(url->path), std::string("/web/") + c.name);
    }
}

}  // namespace
}  // namespace tabrix::page
