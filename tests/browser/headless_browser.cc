/*
 * Runs an external headless browser as a child process on a local HTML file, either to save a
 * screenshot or to capture the DOM it built. Screenshot and DumpTree both go through RunOn. RunOn
 * empties the work folder, makes a fresh profile in it, builds a fixed command line with the
 * caller's action and the page's file URL, and waits up to 60 seconds. It then reports either done
 * or a message ending with the tail of browser.err and browser.out. Each caller then checks for
 * what its action should have left behind. Every run wipes its work folder first, so two runs at
 * once must not share one.
 */
#include "browser/headless_browser.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "browser/child_process.h"

namespace tabrix::browser {

namespace fs = std::filesystem;

namespace {

// A file URL of an absolute path, every byte but the unreserved ones and "/" escaped.
std::string FileUrl(const fs::path& path) {
    // Indexed by the high and low nibble of each escaped byte, so a space (0x20) becomes "%20".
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
    // An empty TABRIX_BROWSER counts as unset and falls back to the default command.
    return HeadlessBrowser(named != nullptr && *named != '\0' ? named : "chromium-headless-shell");
}

HeadlessBrowser::Run HeadlessBrowser::RunOn(const fs::path& page, const fs::path& work,
                                            const std::string& action) const {
    Run result;
    std::error_code ec;
    // Leftovers from an earlier run are cleared, so the profile starts fresh and old output is
    // never read as new. Only the error from creating the folder is checked.
    fs::remove_all(work, ec);
    fs::create_directories(work / "profile", ec);
    if (ec) {
        result.words = "cannot make the browser's folder " + work.string() + ": " + ec.message();
        return result;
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
        action,
        FileUrl(page),
    };
    const fs::path out = work / "browser.out";
    const fs::path err = work / "browser.err";
    // The outcome is read in the order below. A run cut off at the limit reports the timeout,
    // whatever its status.
    const ChildOutcome run = RunChild(argv, work, out, err, std::chrono::seconds(60));
    // Taken before branching because two of the failure messages use it: the last 12 lines of
    // errors, then the last 4 of output.
    const std::string said = LastLines(err, 12) + LastLines(out, 4);
    if (!run.started) {
        result.words = "the browser could not start: " + run.reason;
    } else if (run.timedOut) {
        result.words = "the browser did not finish within 60 seconds; its last words:\n" + said;
    } else if (run.status != 0) {
        result.words = "the browser could not start (" + program_ + " exit status " +
                       std::to_string(run.status) + "); its last words:\n" + said;
    } else {
        result.done = true;
    }
    // This runs on every outcome. browser.out must survive, because DumpTree reads it after RunOn
    // returns.
    fs::remove_all(work / "profile", ec);  // megabytes of caches; its words stay beside it
    return result;
}

Shot HeadlessBrowser::Screenshot(const fs::path& page, const fs::path& png) const {
    Shot shot;
    std::error_code ec;
    // Removing the old picture first keeps a stale file from passing the is_regular_file check
    // below.
    fs::remove(png, ec);
    // For "shots/a.png" the work folder is "shots/a.browser". RunOn deletes whatever is there.
    const fs::path work = fs::path(png).replace_extension(".browser");
    // Made absolute so a relative png still names the same file, whatever the child's working
    // directory.
    const Run run = RunOn(page, work, "--screenshot=" + fs::absolute(png).string());
    if (!run.done) {
        shot.words = run.words;
    } else if (!fs::is_regular_file(png)) {
        shot.words = "the browser ended without writing " + png.string() + "; its last words:\n" +
                     LastLines(work / "browser.err", 12) + LastLines(work / "browser.out", 4);
    } else {
        shot.taken = true;
    }
    return shot;
}

Dump HeadlessBrowser::DumpTree(const fs::path& page, const fs::path& work) const {
    Dump dump;
    const Run run = RunOn(page, work, "--dump-dom");
    if (!run.done) {
        dump.words = run.words;
        return dump;
    }
    std::ifstream in(work / "browser.out", std::ios::binary);
    // Reads the whole captured output. If browser.out cannot be opened, html stays empty and the
    // check below fails.
    dump.html.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A plain, case-sensitive search: output without a lower-case "<html" counts as no tree.
    if (dump.html.find("<html") == std::string::npos) {
        dump.words = "the browser wrote no tree of " + page.string() + "; its last words:\n" +
                     LastLines(work / "browser.err", 12);
        return dump;
    }
    dump.taken = true;
    return dump;
}

}  // namespace tabrix::browser
