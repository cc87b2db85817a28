/*
 * Turns a selector string into a list of compounds, read left to right, each marked when ">" joins
 * it to the one before, and then tests elements against that list from right to left.
 * QuerySelector walks the scope's descendants in document order and returns the first element on
 * which MatchesChain holds with the last compound on the element itself. The chain then climbs
 * through ancestors, stopping before the scope, to match the earlier compounds. Any text outside
 * the accepted grammar throws through Invalid.
 */
#include "platform/page/selector.h"

#include <string>
#include <vector>

#include "platform/page/element.h"
#include "platform/rt/error.h"
#include "platform/rt/text.h"

namespace tabrix::page {

namespace {

// Every id, class and position listed must hold at once, so "#a#b" matches nothing: the id would
// have to equal both.
struct Compound {
    std::string type;  // lower case; "" for any
    std::vector<std::string> ids;
    std::vector<std::string> classes;
    std::vector<int> nthOfType;
    bool childOfPrevious = false;  // joined to the compound before it by ">"
};

[[noreturn]] void Invalid(std::string_view selector) {
    throw rt::Error(rt::kErrInvalidCall, "Invalid selector: " + std::string(selector));
}

// Bytes from 0x80 up count as name characters, so UTF-8 names pass through whole; there are no
// escapes.
bool IsNameChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || u >= 0x80;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

class Parser {
  public:
    explicit Parser(std::string_view text) : text_(text) {}

    // After each compound come blanks, then the end, ">" or the next compound; blanks alone mean
    // the descendant combinator. "a >b" gives [a, b] with b marked as a child; "a,b" fails because
    // ',' follows with no blank before it; trailing blanks are allowed.
    std::vector<Compound> parse() {
        std::vector<Compound> compounds;
        skipBlanks();
        while (true) {
            Compound c = compound();
            const bool blank = skipBlanks();
            if (!compounds.empty() && pendingChild_) {
                c.childOfPrevious = true;
            }
            pendingChild_ = false;
            compounds.push_back(std::move(c));
            if (at_ == text_.size()) {
                break;
            }
            if (text_[at_] == '>') {
                ++at_;
                skipBlanks();
                pendingChild_ = true;
            } else if (!blank) {
                Invalid(text_);
            }
            if (at_ == text_.size()) {
                Invalid(text_);  // a combinator with nothing after it
            }
        }
        return compounds;
    }

  private:
    bool skipBlanks() {
        const std::size_t from = at_;
        while (at_ < text_.size() && IsBlank(text_[at_])) {
            ++at_;
        }
        return at_ > from;
    }

    // Needs at least one name character, so a bare "." or "#" is refused.
    std::string name() {
        const std::size_t from = at_;
        while (at_ < text_.size() && IsNameChar(text_[at_])) {
            ++at_;
        }
        if (at_ == from) {
            Invalid(text_);
        }
        return std::string(text_.substr(from, at_ - from));
    }

    Compound compound() {
        Compound c;
        bool any = false;
        // "*" and a missing type both leave `type` empty and match any element.
        if (at_ < text_.size() && text_[at_] == '*') {
            ++at_;
            any = true;
        } else if (at_ < text_.size() && IsNameChar(text_[at_])) {
            c.type = rt::ToLower(name());
            any = true;
        }
        while (at_ < text_.size()) {
            const char k = text_[at_];
            if (k == '#') {
                ++at_;
                c.ids.push_back(name());
            } else if (k == '.') {
                ++at_;
                c.classes.push_back(name());
            } else if (k == ':') {
                ++at_;
                // The only pseudo-class taken, in any case. Its argument must be one to nine
                // decimal digits, so stoi cannot overflow; blanks may stand inside the
                // parentheses. ":nth-of-type( 2 )" gives 2, while "2n+1" is refused;
                // ":nth-of-type(0)" parses but never matches, since positions start at 1.
                if (!rt::EqualsNoCase(name(), "nth-of-type") || at_ >= text_.size() ||
                    text_[at_] != '(') {
                    Invalid(text_);
                }
                ++at_;
                skipBlanks();
                const std::string digits = name();
                skipBlanks();
                if (at_ >= text_.size() || text_[at_] != ')' || digits.size() > 9 ||
                    digits.find_first_not_of("0123456789") != std::string::npos) {
                    Invalid(text_);
                }
                ++at_;
                c.nthOfType.push_back(std::stoi(digits));
            } else {
                break;
            }
            any = true;
        }
        // A compound with nothing in it, as in "> a" or "a > > b", is refused.
        if (!any) {
            Invalid(text_);
        }
        return c;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    bool pendingChild_ = false;
};

// Splits the attribute on the same blanks the parser uses and compares whole tokens
// case-sensitively, so "odd" does not match "odder".
bool HasClass(const Element& e, std::string_view cls) {
    const std::string value = e.getAttribute("class");
    std::size_t i = 0;
    while (i < value.size()) {
        while (i < value.size() && IsBlank(value[i])) {
            ++i;
        }
        std::size_t j = i;
        while (j < value.size() && !IsBlank(value[j])) {
            ++j;
        }
        if (j > i && std::string_view(value).substr(i, j - i) == cls) {
            return true;
        }
        i = j;
    }
    return false;
}

// Counts from 1, adding each earlier sibling with the same local name and namespace; the cost
// grows with the number of siblings before the element.
int PositionOfType(const Element& e) {
    int n = 1;
    for (const Node* s = e.previousSibling(); s; s = s->previousSibling()) {
        const Element* se = s->asElement();
        if (se && se->localName() == e.localName() && se->namespaceId() == e.namespaceId()) {
            ++n;
        }
    }
    return n;
}

bool Matches(const Element& e, const Compound& c) {
    // The compound's type is already lower case; the element's name is compared without regard to
    // case.
    if (!c.type.empty() && !rt::EqualsNoCase(e.localName(), c.type)) {
        return false;
    }
    for (const auto& id : c.ids) {
        // Ids are compared exactly and case-sensitively.
        if (!e.hasAttribute("id") || e.getAttribute("id") != id) {
            return false;
        }
    }
    for (const auto& cls : c.classes) {
        if (!HasClass(e, cls)) {
            return false;
        }
    }
    for (int n : c.nthOfType) {
        if (PositionOfType(e) != n) {
            return false;
        }
    }
    return true;
}

// True when `e` matches compounds[0..i] with compounds[i] on `e` itself, within `scope`.
bool MatchesChain(const Element& e, const std::vector<Compound>& compounds, std::size_t i,
                  const Node& scope) {
    if (!Matches(e, compounds[i])) {
        return false;
    }
    if (i == 0) {
        return true;
    }
    // For the descendant combinator, each ancestor is tried in turn, backtracking on failure. For
    // ">", only the parent is tried: "div > p" fails on a P whose parent is a SPAN inside a DIV.
    // Ancestors stop before the scope, so the scope itself never matches any compound.
    for (const Element* p = e.parentElement(); p && p != &scope; p = p->parentElement()) {
        if (MatchesChain(*p, compounds, i - 1, scope)) {
            return true;
        }
        if (compounds[i].childOfPrevious) {
            return false;
        }
    }
    return false;
}

}  // namespace

Element* QuerySelector(const Node& scope, std::string_view selector) {
    // parse either throws or gives at least one compound, so size() - 1 below is valid.
    const std::vector<Compound> compounds = Parser(selector).parse();
    for (Node* n = scope.firstChild(); n; n = n->nextInOrder(&scope)) {
        Element* e = n->asElement();
        if (e && MatchesChain(*e, compounds, compounds.size() - 1, scope)) {
            return e;
        }
    }
    return nullptr;
}

}  // namespace tabrix::page
