// Screenshots of pages taken by a headless browser, each in a fresh profile, with a fixed window,
// colours in sRGB and no network.
#pragma once

#include <filesystem>
#include <string>

namespace tabrix::browser {

struct Shot {
    bool taken = false;  // false: the browser could not start or wrote no picture
    std::string words;   // then: what went wrong, with the browser's own last words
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

  private:
    std::string program_;
};

}  // namespace tabrix::browser
