// Pasting block markup beside a void element (a picture, a line break, an input) inside a
// paragraph, a list item or a heading. The page must end as the HTML5 parser builds the same
// markup, written with the container closed before the paste and opened again after it, less
// what the paste rule drops: a half left empty, and the id on the second half while the first
// half keeps it. A half holding nothing but a void element is not empty: the picture stays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/page/document.h"
#include "platform/page/node.h"
#include "platform/page/selector.h"
#include "platform/page/text_range.h"

namespace tabrix::page {
namespace {

struct Container {
    const char* name;
    const char* outerOpen;  // what the container stands in
    const char* tag;        // the container itself
    const char* outerClose;
    const char* pasted;  // block markup the parser would close the container for
};

const Container kContainers[] = {
    {"P", "", "p", "", "<div>D</div>"},
    {"Li", "<ul>", "li", "</ul>", "<li>N</li>"},
    {"Heading", "", "h2", "", "<h3>N</h3>"},
};

struct Void {
    const char* name;
    const char* markup;
};

const Void kVoids[] = {
    {"Img", "<img src=\"x.gif\" alt=\"x\">"},
    {"Br", "<br>"},
    {"Input", "<input value=\"v\">"},
};

// The container's children, "V" standing for the void element, and where the caret goes.
struct Layout {
    const char* name;
    std::vector<const char*> children;
    std::size_t caret;  // children before the caret
    bool inText;        // the caret given in the text beside it rather than in the container
};

const Layout kLayouts[] = {
    {"BeforeVoidAtStart", {"V", "ab"}, 0, false},
    {"AfterVoidAtStart", {"V", "ab"}, 1, false},
    {"AfterVoidAtStartFromTheText", {"V", "ab"}, 1, true},
    {"BeforeVoidInTheMiddle", {"a", "V", "b"}, 1, false},
    {"BeforeVoidInTheMiddleFromTheText", {"a", "V", "b"}, 1, true},
    {"AfterVoidInTheMiddle", {"a", "V", "b"}, 2, false},
    {"AfterVoidInTheMiddleFromTheText", {"a", "V", "b"}, 2, true},
    {"BeforeVoidAtEnd", {"ab", "V"}, 1, false},
    {"BeforeVoidAtEndFromTheText", {"ab", "V"}, 1, true},
    {"AfterVoidAtEnd", {"ab", "V"}, 2, false},
    {"BeforeTheOnlyVoid", {"V"}, 0, false},
    {"AfterTheOnlyVoid", {"V"}, 1, false},
    {"BetweenTwoVoids", {"V", "V"}, 1, false},
};

struct PasteBesideVoidCase {
    const Container* container;
    const Void* element;
    const Layout* layout;
};

std::string CaseName(const PasteBesideVoidCase& c) {
    return std::string(c.container->name) + c.element->name + c.layout->name;
}

void PrintTo(const PasteBesideVoidCase& c, std::ostream* os) {
    *os << CaseName(c);
}

std::vector<PasteBesideVoidCase> AllCases() {
    std::vector<PasteBesideVoidCase> cases;
    for (const Container& container : kContainers) {
        for (const Void& element : kVoids) {
            for (const Layout& layout : kLayouts) {
                cases.push_back({&container, &element, &layout});
            }
        }
    }
    return cases;
}

std::string Children(const PasteBesideVoidCase& c, std::size_t from, std::size_t to) {
    std::string markup;
    for (std::size_t i = from; i < to; ++i) {
        markup +=
            std::string(c.layout->children[i]) == "V" ? c.element->markup : c.layout->children[i];
    }
    return markup;
}

std::string Open(const PasteBesideVoidCase& c, bool withId) {
    return std::string("<") + c.container->tag + (withId ? " id=\"k\"" : "") + " class=\"c\">";
}

std::string Close(const PasteBesideVoidCase& c) {
    return std::string("</") + c.container->tag + ">";
}

std::unique_ptr<Document> Page(const std::string& body) {
    return Document::Parse("<!DOCTYPE html><html><head></head><body>" + body + "</body></html>");
}

class PasteBesideVoid : public testing::TestWithParam<PasteBesideVoidCase> {};

TEST_P(PasteBesideVoid, EndsAsTheParserBuildsTheSplitMarkup) {
    const PasteBesideVoidCase& c = GetParam();
    const std::size_t count = c.layout->children.size();
    const std::size_t at = c.layout->caret;
    auto doc = Page(c.container->outerOpen + Open(c, true) + Children(c, 0, count) + Close(c) +
                    c.container->outerClose);
    Element* holder = QuerySelector(*doc, "#k");
    ASSERT_NE(holder, nullptr);
    Position caret{holder, at};
    if (c.layout->inText) {
        // The end of the text before the caret, else the start of the text after it.
        if (at > 0 && std::string(c.layout->children[at - 1]) != "V") {
            Node* text = holder->firstChild();
            for (std::size_t i = 0; i + 1 < at; ++i) {
                text = text->nextSibling();
            }
            caret = {text, std::string(c.layout->children[at - 1]).size()};
        } else {
            Node* text = holder->firstChild();
            for (std::size_t i = 0; i < at; ++i) {
                text = text->nextSibling();
            }
            caret = {text, 0};
        }
        ASSERT_TRUE(caret.node->isText());
    }
    doc->selection().setCaret(caret);
    doc->selection().createRange().pasteHTML(c.container->pasted);

    // The markup as the parser would close the container before the pasted block and open it
    // again after it; a half with no content is left out, and the id stays with the first half
    // that is there.
    const bool firstHalf = at > 0;
    const bool secondHalf = at < count;
    std::string split = c.container->outerOpen;
    if (firstHalf) {
        split += Open(c, true) + Children(c, 0, at) + Close(c);
    }
    split += c.container->pasted;
    if (secondHalf) {
        split += Open(c, !firstHalf) + Children(c, at, count) + Close(c);
    }
    split += c.container->outerClose;
    const std::string expected = Page(split)->body()->innerHTML();
    const std::string page = doc->body()->innerHTML();
    EXPECT_EQ(page, expected);
    // And the saved page reads back as the same tree.
    EXPECT_EQ(Page(page)->body()->innerHTML(), page);
}

INSTANTIATE_TEST_SUITE_P(Containers, PasteBesideVoid, testing::ValuesIn(AllCases()),
                         [](const auto& info) { return CaseName(info.param); });

}  // namespace
}  // namespace tabrix::page
