// Screenshots of pages taken by a headless browser, and the tree it read from them (its DOM
// written out as HTML), each in a fresh profile, with a fixed window, colours in sRGB and no
// network.
#pragma once

#include <filesystem>
#include <string>

namespace tabrix::browser {

struct Shot {
    bool taken = false;  // false: the browser could not start or wrote no picture
    std::string words;   // then: what went wrong, with the browser's own last words
};

struct Dump {
    bool taken = false;  // false: the browser could not start or wrote nothing
    std::string words;   // then: what went wrong, with the browser's own last words
    std::string html;    // the page's tree as the browser read it, as UTF-8 HTML
};

class HeadlessBrowser {
  public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    // `program`: the browser's command (looked up in PATH when it holds no slash).
    explicit HeadlessBrowser(std::string program) : program_(std::move(program)) {}

    // The browser named by the environment variable TABRIX_BROWSER, else
    // "chromium-headless-shell".
    static HeadlessBrowser FromEnvironment();

    const std::string& program() const { return program_; }

    // Opens the local file `page` and writes what the browser draws of it, kWidth x kHeight
    // pixels, to `png`. The browser's profile, output and errors go into a folder beside `png`.
    Shot Screenshot(const std::filesystem::path& page, const std::filesystem::path& png) const;

    // Opens the local file `page` and gives the tree the browser read from it, written out as
    // HTML; the browser's profile, output and errors go into the folder `work`.
    Dump DumpTree(const std::filesystem::path& page, const std::filesystem::path& work) const;

  private:
    struct Run {
        bool done = false;
        std::string words;
    };
    // The browser on `page` with the options every run takes and `action`, in `work`; done when
    // it started and ended by itself with status 0.
    Run RunOn(const std::filesystem::path& page, const std::filesystem::path& work,
              const std::string& action) const;

    std::string program_;
};

}  // namespace tabrix::browser
