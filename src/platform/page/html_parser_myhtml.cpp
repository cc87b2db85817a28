// The page's parser on myhtml (HTML5 tree construction), in single-thread mode. The library's
// tree is copied into the page's own tree and then dropped.
#include <myencoding/encoding.h>
#include <myencoding/resource.h>
#include <myhtml/myhtml.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "platform/page/document.h"
#include "platform/page/html_parser.h"
#include "platform/rt/text.h"

namespace tabrix::page::html_parser {

namespace {

// The line of the page being read, for the allocation that finds no memory.
std::atomic<const std::string*> g_memoryNote{nullptr};
std::atomic<bool> g_failAllocations{false};

}  // namespace

ParserMemoryNote::ParserMemoryNote(std::string line)
    : line_(std::move(line)), previous_(g_memoryNote.exchange(&line_)) {}

ParserMemoryNote::~ParserMemoryNote() {
    g_memoryNote.store(previous_);
}

void FailParserAllocationsForTests(bool fail) {
    g_failAllocations.store(fail);
}

namespace {

// Ends the process with the note's line: only calls that need no memory.
[[noreturn]] void NoMemoryForTheParser() {
    const std::string* note = g_memoryNote.load();
    const char* line = note != nullptr ? note->c_str() : "out of memory in the HTML parser";
    [[maybe_unused]] ssize_t ignored = ::write(STDERR_FILENO, line, std::strlen(line));
    ignored = ::write(STDERR_FILENO, "\n", 1);
    ::_exit(1);
}

void* Allocated(void* memory, bool asked) {
    if ((memory == nullptr && asked) || g_failAllocations.load(std::memory_order_relaxed)) {
        NoMemoryForTheParser();
    }
    return memory;
}

}  // namespace
}  // namespace tabrix::page::html_parser

// The library's own allocation functions, which it calls through the dynamic linker: defined
// here, they take the place of its own, so that no allocation of the library returns nothing.
// (They must stay exported from the platform's library.)
extern "C" {

__attribute__((visibility("default"))) void* mycore_malloc(size_t size) {
    return tabrix::page::html_parser::Allocated(std::malloc(size), size != 0);
}

__attribute__((visibility("default"))) void* mycore_realloc(void* dst, size_t size) {
    return tabrix::page::html_parser::Allocated(std::realloc(dst, size), size != 0);
}

__attribute__((visibility("default"))) void* mycore_calloc(size_t num, size_t size) {
    return tabrix::page::html_parser::Allocated(std::calloc(num, size), num != 0 && size != 0);
}

__attribute__((visibility("default"))) void* mycore_free(void* dst) {
    std::free(dst);
    return nullptr;
}

}  // extern "C"

namespace tabrix::page::html_parser {

namespace {

// The library keeps the text chunks its strings give back when they grow, in a cache that every
// allocation searches by walking all the cached chunks of the size it asks for. Long pages fill
// that cache without bound and the parse turns quadratic, so it is emptied whenever it holds more
// than a few chunks: they are forgotten, not freed, and go back with the tree's memory.
constexpr std::size_t kCachedChunksKept = 16;

void ForgetCachedChunks(myhtml_tree_t* tree, myhtml_tree_node_t*, void*) {
    mchar_async_t* chars = tree->mchar;
    for (std::size_t i = 0; i < chars->nodes_length; ++i) {
        if (chars->nodes[i].cache.count > kCachedChunksKept) {
            mchar_async_cache_clean(&chars->nodes[i].cache);
        }
    }
}

myhtml_tree_t* MakeTree(myhtml_t* myhtml) {
    myhtml_tree_t* tree = myhtml_tree_create();
    if (!tree || myhtml_tree_init(tree, myhtml) != 0) {
        if (tree) {
            myhtml_tree_destroy(tree);
        }
        throw std::bad_alloc();
    }
    myhtml_callback_tree_node_insert_set(tree, ForgetCachedChunks, nullptr);
    return tree;
}

// One parser per thread, with a reusable library tree for fragments.
class Parser {
  public:
    Parser() {
        myhtml_ = myhtml_create();
        if (!myhtml_ || myhtml_init(myhtml_, MyHTML_OPTIONS_PARSE_MODE_SINGLE, 1, 0) != 0) {
            if (myhtml_) {
                myhtml_destroy(myhtml_);
            }
            throw std::bad_alloc();
        }
        try {
            tree_ = MakeTree(myhtml_);
        } catch (...) {
            myhtml_destroy(myhtml_);
            throw;
        }
    }
    ~Parser() {
        myhtml_tree_destroy(tree_);
        myhtml_destroy(myhtml_);
    }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    myhtml_t* myhtml() { return myhtml_; }
    myhtml_tree_t* tree() { return tree_; }

  private:
    myhtml_t* myhtml_ = nullptr;
    myhtml_tree_t* tree_ = nullptr;
};

Parser& ThreadParser() {
    thread_local Parser parser;
    return parser;
}

// A library tree of its own for one whole page: destroyed as soon as the page's tree is copied
// from it, so that its memory goes back before the page's own work begins (cleaning a tree keeps
// its memory for reuse).
class PageTree {
  public:
    PageTree() : tree_(MakeTree(ThreadParser().myhtml())) {}
    ~PageTree() { myhtml_tree_destroy(tree_); }
    PageTree(const PageTree&) = delete;
    PageTree& operator=(const PageTree&) = delete;
    myhtml_tree_t* get() const { return tree_; }

  private:
    myhtml_tree_t* tree_;
};

Namespace FromLibrary(myhtml_namespace_t ns) {
    switch (ns) {
        case MyHTML_NAMESPACE_SVG:
            return Namespace::kSvg;
        case MyHTML_NAMESPACE_MATHML:
            return Namespace::kMathMl;
        default:
            return Namespace::kHtml;
    }
}

std::string_view View(const char* data, std::size_t length) {
    return data ? std::string_view(data, length) : std::string_view();
}

std::string DoctypeText(myhtml_tree_t* tree) {
    // The library gives an empty text for an identifier the doctype does not have.
    const myhtml_tree_doctype_t& d = tree->doctype;
    const std::string_view publicId = d.attr_public ? d.attr_public : "";
    const std::string_view systemId = d.attr_system ? d.attr_system : "";
    std::string text = d.attr_name ? d.attr_name : "";
    if (!publicId.empty()) {
        text += " PUBLIC \"";
        text += publicId;
        text += '"';
        if (!systemId.empty()) {
            text += " \"";
            text += systemId;
            text += '"';
        }
    } else if (!systemId.empty()) {
        text += " SYSTEM \"";
        text += systemId;
        text += '"';
    }
    return text;
}

Element* MakeElement(Document& doc, myhtml_tree_t* tree, myhtml_tree_node_t* src) {
    std::size_t len = 0;
    const char* name = myhtml_tag_name_by_id(tree, myhtml_node_tag_id(src), &len);
    Element* e = doc.createElement(View(name, len), FromLibrary(myhtml_node_namespace(src)));
    std::size_t count = 0;
    for (myhtml_tree_attr_t* a = myhtml_node_attribute_first(src); a;
         a = myhtml_attribute_next(a)) {
        ++count;
    }
    if (count == 0) {
        return e;
    }
    e->reserveParsedAttributes(count);
    for (myhtml_tree_attr_t* a = myhtml_node_attribute_first(src); a;
         a = myhtml_attribute_next(a)) {
        std::size_t klen = 0;
        std::size_t vlen = 0;
        const char* key = myhtml_attribute_key(a, &klen);
        const char* value = myhtml_attribute_value(a, &vlen);
        std::string qualified;
        switch (myhtml_attribute_namespace(a)) {
            case MyHTML_NAMESPACE_XLINK:
                qualified = "xlink:";
                break;
            case MyHTML_NAMESPACE_XML:
                qualified = "xml:";
                break;
            case MyHTML_NAMESPACE_XMLNS:
                if (View(key, klen) != "xmlns") {
                    qualified = "xmlns:";
                }
                break;
            default:
                break;
        }
        if (qualified.empty()) {
            e->addParsedAttribute(View(key, klen), std::string(View(value, vlen)));
        } else {
            qualified += View(key, klen);
            e->addParsedAttribute(qualified, std::string(View(value, vlen)));
        }
    }
    return e;
}

// The page node for one library node, without its children; nullptr for what the page keeps
// no node of.
Node* MakeNode(Document& doc, myhtml_tree_t* tree, myhtml_tree_node_t* src) {
    std::size_t len = 0;
    switch (myhtml_node_tag_id(src)) {
        case MyHTML_TAG__TEXT: {
            const char* text = myhtml_node_text(src, &len);
            return doc.createText(std::string(View(text, len)));
        }
        case MyHTML_TAG__COMMENT: {
            const char* text = myhtml_node_text(src, &len);
            return doc.createComment(std::string(View(text, len)));
        }
        case MyHTML_TAG__DOCTYPE:
            return doc.createDoctype(DoctypeText(tree));
        case MyHTML_TAG__UNDEF:
            return nullptr;
        default:
            return MakeElement(doc, tree, src);
    }
}

// Copies the children of `from` (not `from` itself) under `into`, without recursion.
void CopyChildren(Document& doc, myhtml_tree_t* tree, myhtml_tree_node_t* from, Node* into) {
    myhtml_tree_node_t* src = myhtml_node_child(from);
    Node* parent = into;
    while (src) {
        Node* made = MakeNode(doc, tree, src);
        if (made) {
            parent->appendParsedChild(made);
        }
        myhtml_tree_node_t* child = myhtml_node_child(src);
        if (child && made && made->isElement()) {
            parent = made;
            src = child;
            continue;
        }
        while (src && !myhtml_node_next(src)) {
            src = myhtml_node_parent(src);
            if (src == from) {
                src = nullptr;
                break;
            }
            parent = parent->parentNode();
        }
        if (src) {
            src = myhtml_node_next(src);
        }
    }
}

std::optional<myencoding_t> EncodingByName(std::string_view name) {
    myencoding_t id = MyENCODING_DEFAULT;
    if (name.empty() || !myencoding_by_name(name.data(), name.size(), &id)) {
        return std::nullopt;
    }
    return id;
}

void Check(mystatus_t status) {
    if (status != 0) {
        throw std::bad_alloc();
    }
}

}  // namespace

void ParseDocument(Document& doc, std::string_view utf8) {
    const PageTree tree;
    Check(myhtml_parse_single(tree.get(), MyENCODING_UTF_8, utf8.data(), utf8.size()));
    CopyChildren(doc, tree.get(), myhtml_tree_get_document(tree.get()), &doc);
}

void ParseDocument(Document& doc, std::string&& utf8) {
    const PageTree tree;
    Check(myhtml_parse_single(tree.get(), MyENCODING_UTF_8, utf8.data(), utf8.size()));
    std::string().swap(utf8);
    CopyChildren(doc, tree.get(), myhtml_tree_get_document(tree.get()), &doc);
}

void ParseOnly(std::string_view utf8) {
    const PageTree tree;
    Check(myhtml_parse_single(tree.get(), MyENCODING_UTF_8, utf8.data(), utf8.size()));
}

std::vector<Node*> ParseFragment(Document& doc, std::string_view utf8, const Element* context) {
    myhtml_tree_t* tree = ThreadParser().tree();
    myhtml_tree_clean(tree);
    myhtml_tag_id_t contextId = MyHTML_TAG_BODY;
    myhtml_namespace_t contextNs = MyHTML_NAMESPACE_HTML;
    if (context) {
        const std::string& name = context->localName();
        contextId = myhtml_tag_id_by_name(tree, name.data(), name.size());
        if (contextId == MyHTML_TAG__UNDEF) {
            contextId = MyHTML_TAG_DIV;
        }
        switch (context->namespaceId()) {
            case Namespace::kSvg:
                contextNs = MyHTML_NAMESPACE_SVG;
                break;
            case Namespace::kMathMl:
                contextNs = MyHTML_NAMESPACE_MATHML;
                break;
            case Namespace::kHtml:
                break;
        }
    }
    Check(myhtml_parse_fragment_single(tree, MyENCODING_UTF_8, utf8.data(), utf8.size(), contextId,
                                       contextNs));
    // The fragment's nodes are the children of the library's root element.
    myhtml_tree_node_t* root = myhtml_tree_get_node_html(tree);
    std::vector<Node*> nodes;
    if (root) {
        Element* holder = doc.createElement("div");
        CopyChildren(doc, tree, root, holder);
        while (Node* n = holder->firstChild()) {
            n->remove();
            nodes.push_back(n);
        }
    }
    myhtml_tree_clean(tree);
    return nodes;
}

}  // namespace tabrix::page::html_parser

namespace tabrix::page::html_parser {

std::string DeclaredEncoding(std::string_view bytes) {
    const myencoding_t id =
        myencoding_prescan_stream_to_determine_encoding(bytes.data(), bytes.size());
    if (id == MyENCODING_NOT_DETERMINED) {
        return "";
    }
    std::size_t len = 0;
    const char* name = myencoding_name_by_id(id, &len);
    return name ? rt::ToLower(View(name, len)) : "";
}

std::optional<std::array<char32_t, 256>> SingleByteTable(std::string_view encoding) {
    const auto id = EncodingByName(encoding);
    const myencoding_custom_f decode = id ? myencoding_get_function_by_id(*id) : nullptr;
    if (!decode) {
        return std::nullopt;
    }
    std::array<char32_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b) {
        myencoding_result_t state;
        std::memset(&state, 0, sizeof state);
        const myencoding_status_t status = decode(static_cast<unsigned char>(b), &state);
        if (status == MyENCODING_STATUS_CONTINUE) {
            return std::nullopt;
        }
        // The library gives U+0000 for an undefined byte.
        const bool defined = (status == MyENCODING_STATUS_OK || status == MyENCODING_STATUS_DONE) &&
                             (state.result != 0 || b == 0);
        table[b] = defined ? static_cast<char32_t>(state.result) : U'\uFFFD';
    }
    return table;
}

namespace {

// gb18030's index as browsers read it now: eighteen codes that the library's copy still gives
// to private-use characters read as the characters GB18030-2022 gave them.
std::span<const unsigned long> CurrentGb18030Index() {
    static const std::vector<unsigned long> index = [] {
        std::vector<unsigned long> current(std::begin(myencoding_map_gb18030),
                                           std::end(myencoding_map_gb18030));
        struct Change {
            unsigned lead;
            unsigned trail;
            unsigned long codePoint;
        };
        constexpr Change kChanges[] = {
            {0xA6, 0xD9, 0xFE10}, {0xA6, 0xDA, 0xFE12}, {0xA6, 0xDB, 0xFE11}, {0xA6, 0xDC, 0xFE13},
            {0xA6, 0xDD, 0xFE14}, {0xA6, 0xDE, 0xFE15}, {0xA6, 0xDF, 0xFE16}, {0xA6, 0xEC, 0xFE17},
            {0xA6, 0xED, 0xFE18}, {0xA6, 0xF3, 0xFE19}, {0xFE, 0x59, 0x9FB4}, {0xFE, 0x61, 0x9FB5},
            {0xFE, 0x66, 0x9FB6}, {0xFE, 0x67, 0x9FB7}, {0xFE, 0x6D, 0x9FB8}, {0xFE, 0x7E, 0x9FB9},
            {0xFE, 0x90, 0x9FBA}, {0xFE, 0xA0, 0x9FBB},
        };
        for (const Change& c : kChanges) {
            const std::size_t pointer =
                (c.lead - 0x81) * 190 + c.trail - (c.trail < 0x7F ? 0x40 : 0x41);
            current.at(pointer) = c.codePoint;
        }
        return current;
    }();
    return index;
}

}  // namespace

std::span<const unsigned long> IndexOf(EncodingIndex index) {
    switch (index) {
        case EncodingIndex::kJis0208:
            return myencoding_map_jis0208;
        case EncodingIndex::kJis0212:
            return myencoding_map_jis0212;
        case EncodingIndex::kEucKr:
            return myencoding_map_euc_kr;
        case EncodingIndex::kGb18030:
            return CurrentGb18030Index();
        case EncodingIndex::kBig5:
            return myencoding_map_big5;
    }
    return {};
}

std::span<const unsigned long[2]> Gb18030Ranges() {
    return myencoding_map_gb18030_ranges;
}

}  // namespace tabrix::page::html_parser
