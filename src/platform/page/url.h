// URLs of a page as its DOM reads them: a reference in the page (an IMG's src, a background)
// resolved against the page's base URL, the way a browser's URL parser does it for hierarchical
// URLs.
//
// Resolution follows the URL standard's rules that matter for pages on disk: leading and
// trailing blanks and control characters go, tabs and line breaks anywhere go; a reference with
// a scheme stands alone, except a reference of the base's own special scheme without "/" after
// the colon ("file:a.gif"), which is relative; "//" starts an authority, "/" a path from the
// root, "?" a query and "#" a fragment; anything else is merged with the base's path up to its
// last "/". In the special schemes (file, http, https, ftp, ws, wss) "\" counts as "/".
// Segments "." and ".." (also written "%2e") are removed; ".." never climbs above the root.
// Percent escapes stay as they are: decoding them is the business of whoever maps the URL to a
// file. Schemes are lower-cased; nothing else is normalised.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tabrix::page {

class Document;

struct Url {
    std::string scheme;                    // lower case, without ":"
    std::optional<std::string> authority;  // after "//", up to the path; none without "//"
    std::string path;
    std::optional<std::string> query;     // without "?"
    std::optional<std::string> fragment;  // without "#"

    // The whole URL as text.
    std::string href() const;
};

// The absolute URL `reference` stands for against `base`; none when `base` is no absolute URL,
// or when a relative reference meets a base whose path does not start with "/" (as
// "mailto:x").
std::optional<Url> ResolveUrl(std::string_view base, std::string_view reference);

// An address the editor writes with its path as it stands ("file://" and the path, as a page's
// location) as a URL: "%", "#", "?" and "\" in a "file://" address are escaped, so that they
// stay part of the path. Any other address is given back as it is.
std::string FileAddressAsUrl(std::string_view address);

// A file's name as a relative reference that resolves to that file: "%", "#" and "?", which a
// URL reads as an escape, a fragment and a query, are escaped ("%25", "%23", "%3F"); every other
// character stays as it is.
std::string FileNameAsReference(std::string_view name);

// The URL relative references of `document` resolve against when the document's own address
// is `documentUrl`: the href of its first BASE element that has one, resolved against
// `documentUrl`, else `documentUrl` itself.
std::string DocumentBaseUrl(const Document& document, std::string_view documentUrl);

}  // namespace tabrix::page
