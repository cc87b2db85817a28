#include "browser/headless_browser.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "browser/child_process.h"

namespace tabrix::browser {

namespace fs = std::filesystem;

namespace {

// A file URL of an absolute path, every byte but the unreserved ones and "/" escaped.
std::string FileUrl(const fs::path& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : fs::absolute(path).lexically_normal().string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 0xF];
        }
    }
    return url;
}

}  // namespace

HeadlessBrowser HeadlessBrowser::FromEnvironment() {
    const char* named = std::getenv("TABRIX_BROWSER");
    return HeadlessBrowser(named != nullptr && *named != '\0' ? named : "chromium-headless-shell");
}

Shot HeadlessBrowser::Screenshot(const fs::path& page, const fs::path& png) const {
    Shot shot;
    const fs::path work = fs::path(png).replace_extension(".browser");
    std::error_code ec;
    fs::remove_all(work, ec);
    fs::remove(png, ec);
    fs::create_directories(work / "profile", ec);
    if (ec) {
        shot.words = "cannot make the browser's folder " + work.string() + ": " + ec.message();
        return shot;
    }
    const std::vector<std::string> argv = {
        program_,
        "--no-sandbox",  // it refuses to start as root without it, and CI runs as root
        "--user-data-dir=" + (work / "profile").string(),
        "--no-first-run",
        "--disable-gpu",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--disable-default-apps",
        "--disable-extensions",
        "--no-proxy-server",
        "--host-resolver-rules=MAP * ~NOTFOUND",  // no name resolves: nothing leaves the machine
        "--force-color-profile=srgb",
        "--force-device-scale-factor=1",
        "--hide-scrollbars",
        "--window-size=" + std::to_string(kWidth) + "," + std::to_string(kHeight),
        "--screenshot=" + fs::absolute(png).string(),
        FileUrl(page),
    };
    const fs::path out = work / "browser.out";
    const fs::path err = work / "browser.err";
    const ChildOutcome run = RunChild(argv, work, out, err, std::chrono::seconds(60));
    const std::string said = LastLines(err, 12) + LastLines(out, 4);
    if (!run.started) {
        shot.words = "the browser could not start: " + run.reason;
    } else if (run.timedOut) {
        shot.words = "the browser did not finish within 60 seconds; its last words:\n" + said;
    } else if (run.status != 0) {
        shot.words = "the browser could not start (" + program_ + " exit status " +
                     std::to_string(run.status) + "); its last words:\n" + said;
    } else if (!fs::is_regular_file(png)) {
        shot.words =
            "the browser ended without writing " + png.string() + "; its last words:\n" + said;
    } else {
        shot.taken = true;
    }
    fs::remove_all(work / "profile", ec);  // megabytes of caches; its words stay beside it
    return shot;
}

}  // namespace tabrix::browser
