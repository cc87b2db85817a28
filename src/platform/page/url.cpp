/*
 * Resolves a reference against a base. Both texts are cleaned first. The base's scheme is found,
 * and the base is split into authority, path, query and fragment, then normalised. A reference
 * with its own scheme is mostly split and returned alone; any other reference is split, merged
 * with the base's parts and normalised. Normalising removes dot segments from root paths and gives
 * file URLs an empty authority. Url::href joins the parts back into text.
 */
#include "platform/page/url.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/page/document.h"
#include "platform/rt/text.h"

namespace tabrix::page {
namespace {

bool IsAsciiAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsSpecial(std::string_view scheme) {
    static constexpr std::array<std::string_view, 6> kSpecial = {"file", "http", "https",
                                                                 "ftp",  "ws",   "wss"};
    return std::find(kSpecial.begin(), kSpecial.end(), scheme) != kSpecial.end();
}

// The text as the URL parser takes it: C0 controls and blanks gone from both ends, tabs and
// line breaks gone from everywhere.
std::string Cleaned(std::string_view text) {
    // Any byte up to 0x20 counts here, so C0 controls and the space are stripped; bytes of 0x80
    // and above are kept.
    const auto outer = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!text.empty() && outer(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && outer(text.back())) {
        text.remove_suffix(1);
    }
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (c != '\t' && c != '\n' && c != '\r') {
            clean += c;
        }
    }
    return clean;
}

// The scheme at the start of `text` (lower case), or "" when it has none.
std::string SchemeOf(std::string_view text) {
    // A scheme is a letter, then letters, digits, "+", "-" or "." up to a ":". "C:\x" gives "c",
    // while "a/b:c" and "abc" give "".
    if (text.empty() || !IsAsciiAlpha(text.front())) {
        return {};
    }
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ':') {
            return rt::ToLower(text.substr(0, i));
        }
        if (!IsAsciiAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') {
            return {};
        }
    }
    return {};
}

// A URL or a relative reference split into its parts; the scheme is "" for a reference.
Url Split(std::string_view text, bool special) {
    Url url;
    // The fragment is cut first, so a "?" after "#" stays in it. "p?q#r?s" gives fragment "r?s",
    // query "q" and path "p".
    if (const auto hash = text.find('#'); hash != std::string_view::npos) {
        url.fragment = std::string(text.substr(hash + 1));
        text = text.substr(0, hash);
    }
    if (const auto question = text.find('?'); question != std::string_view::npos) {
        url.query = std::string(text.substr(question + 1));
        text = text.substr(0, question);
    }
    std::string rest(text);
    if (special) {
        std::replace(rest.begin(), rest.end(), '\\', '/');
    }
    // "//host/a/b" gives authority "host" and path "/a/b"; "//host" alone gives an empty path.
    if (rest.rfind("//", 0) == 0) {
        const auto end = rest.find('/', 2);
        url.authority = rest.substr(2, end == std::string::npos ? std::string::npos : end - 2);
        rest = end == std::string::npos ? std::string() : rest.substr(end);
    }
    url.path = std::move(rest);
    return url;
}

bool IsDot(std::string_view segment) {
    return segment == "." || rt::ToLower(segment) == "%2e";
}

bool IsDotDot(std::string_view segment) {
    const std::string s = rt::ToLower(segment);
    return s == ".." || s == ".%2e" || s == "%2e." || s == "%2e%2e";
}

// The path with its "." and ".." segments applied; ".." stops at the root.
std::string RemoveDotSegments(std::string_view path) {
    if (path.empty()) {
        return {};
    }
    const bool absolute = path.front() == '/';
    std::vector<std::string_view> out;
    // Looping while start <= size also visits the empty segment after a trailing "/", so "/a/b/"
    // keeps its final slash. As a traced case, "/a/b/../c/." gives "/a/c/".
    std::size_t start = absolute ? 1 : 0;
    bool endsInFolder = false;
    while (start <= path.size()) {
        const auto slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        const std::string_view segment = path.substr(start, end - start);
        const bool last = slash == std::string_view::npos;
        if (IsDotDot(segment)) {
            // A ".." with nothing to remove is dropped, so "/../x" gives "/x".
            if (!out.empty()) {
                out.pop_back();
            }
            // A "." or ".." in last place leaves the path ending in "/": "/a/b/.." gives "/a/".
            endsInFolder = last;
        } else if (IsDot(segment)) {
            endsInFolder = last;
        } else {
            out.push_back(segment);
            endsInFolder = false;
        }
        start = end + 1;
    }
    std::string result = absolute ? "/" : "";
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i > 0) {
            result += '/';
        }
        result += out[i];
    }
    // With no segments left, the result stays "/" rather than "//".
    if (endsInFolder && !out.empty()) {
        result += '/';
    }
    return result;
}

// `reference` (no scheme) against the base's parts.
Url Merge(const Url& base, const Url& reference) {
    Url target;
    target.scheme = base.scheme;
    target.fragment = reference.fragment;
    // A reference with an authority ("//host/p") takes only the scheme from the base.
    if (reference.authority) {
        target.authority = reference.authority;
        target.path = reference.path;
        target.query = reference.query;
        return target;
    }
    target.authority = base.authority;
    // An empty reference path keeps the base's path, and the base's query unless the reference
    // brings one. Base "/a/b?x" with "?y" gives "/a/b?y", and "#f" keeps "?x".
    if (reference.path.empty()) {
        target.path = base.path;
        target.query = reference.query ? reference.query : base.query;
        return target;
    }
    if (reference.path.front() == '/') {
        target.path = reference.path;
    } else {
        // A relative path replaces the base's last segment: base "/a/b.htm" with "c.gif" gives
        // "/a/c.gif".
        target.path = base.path.substr(0, base.path.rfind('/') + 1) + reference.path;
    }
    target.query = reference.query;
    return target;
}

// A file URL always has an authority, empty for this machine: "file:/x" is "file:///x".
Url Normalised(Url url) {
    // "localhost" matches in any case; any other host is kept as given.
    if (url.scheme == "file" && (!url.authority || rt::ToLower(*url.authority) == "localhost")) {
        url.authority = std::string();
    }
    // Only paths from the root lose their dot segments, so a path like "a/../b" after "http:"
    // stays as it is.
    if (!url.path.empty() && url.path.front() == '/') {
        url.path = RemoveDotSegments(url.path);
    }
    return url;
}

// The text with each character of `special` written as its percent escape ("%" as "%25").
std::string Escaped(std::string_view text, std::string_view special) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        if (special.find(c) == std::string_view::npos) {
            escaped += c;
        } else {
            // Each escaped byte becomes two upper-case hex digits, high nibble first: "#" (0x23)
            // gives "%23".
            const auto byte = static_cast<unsigned char>(c);
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0x0F];
        }
    }
    return escaped;
}

}  // namespace

std::string Url::href() const {
    std::string text = scheme + ":";
    if (authority) {
        text += "//" + *authority;
    }
    text += path;
    if (query) {
        text += "?" + *query;
    }
    if (fragment) {
        text += "#" + *fragment;
    }
    return text;
}

std::optional<Url> ResolveUrl(std::string_view baseText, std::string_view referenceText) {
    const std::string baseClean = Cleaned(baseText);
    const std::string baseScheme = SchemeOf(baseClean);
    if (baseScheme.empty()) {
        return std::nullopt;
    }
    const bool special = IsSpecial(baseScheme);
    // The parts come from what follows "scheme:". special decides whether "\" counts as "/".
    Url base = Split(std::string_view(baseClean).substr(baseScheme.size() + 1), special);
    base.scheme = baseScheme;
    // A base holding dot segments stands for its resolved path, as the parser reads it first.
    base = Normalised(std::move(base));

    const std::string reference = Cleaned(referenceText);
    std::string_view relative = reference;
    if (const std::string scheme = SchemeOf(reference); !scheme.empty()) {
        std::string_view rest = std::string_view(reference).substr(scheme.size() + 1);
        const bool schemeSpecial = IsSpecial(scheme);
        const bool startsWithSlash =
            !rest.empty() && (rest.front() == '/' || (schemeSpecial && rest.front() == '\\'));
        // "file:a.gif" in a file page is relative to the page; any other scheme stands alone.
        if (scheme != baseScheme || !schemeSpecial || startsWithSlash) {
            Url url = Split(rest, schemeSpecial);
            url.scheme = scheme;
            return Normalised(std::move(url));
        }
        relative = rest;
    }
    if (base.path.empty() || base.path.front() != '/') {
        return std::nullopt;  // a base like "mailto:x" takes no relative reference
    }
    // The reference is split with the base's special flag, which matches its own whenever it got
    // here with a scheme, since that scheme equals the base's.
    return Normalised(Merge(base, Split(relative, special)));
}

std::string FileAddressAsUrl(std::string_view address) {
    // The prefix is matched regardless of case. "\" is escaped as well, because the file scheme
    // would otherwise read it as "/".
    if (!rt::StartsWithNoCase(address, "file://")) {
        return std::string(address);
    }
    return Escaped(address, "%#?\\");
}

std::string FileNameAsReference(std::string_view name) {
    // Unlike FileAddressAsUrl, "\" is left as it is here.
    return Escaped(name, "%#?");
}

std::string DocumentBaseUrl(const Document& document, std::string_view documentUrl) {
    // Only the first BASE with an href attribute, in the order tags gives, is considered. If it
    // fails to resolve, the loop stops and the document's own URL is used; later BASE elements are
    // not tried.
    for (Element* base : document.all().tags("BASE")) {
        if (base->hasAttribute("href")) {
            if (const auto url = ResolveUrl(documentUrl, base->getAttribute("href"))) {
                return url->href();
            }
            break;
        }
    }
    return std::string(documentUrl);
}

}  // namespace tabrix::page
