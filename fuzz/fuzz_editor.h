// An editor of the fuzz target's own, made once per process in its scratch folder: a settings
// file, a web with pages and pictures at several depths (names with blanks, "%", "#" and "?" among
// them), a page outside the web, and the add-in's reference to the editor. A target picks the page
// to work on for each input; "@WEB" in an input's text stands for the web's folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "addin/shared/AModule.h"
#include "fuzz_scratch_folder.h"
#include "platform/host/application.h"
#include "platform/win/settings_store.h"

namespace fuzzing {

class Editor {
  public:
    Editor() : web_(Scratch().Path() / "web"), outside_(Scratch().Path() / "outside") {
        namespace fs = std::filesystem;
        for (const char* folder : {"sub", "sub/deeper", "a b", "images", "100%"}) {
            fs::create_directories(web_ / folder);
        }
        fs::create_directories(outside_);
        for (const char* page :
             {"index.htm", "sub/page.htm", "sub/deeper/page.htm", "a b/c%20d.htm", "100%/p.htm"}) {
            PutFile(web_ / page, "<html><body><P>page <IMG src=\"logo.gif\"></P></body></html>");
        }
        PutFile(outside_ / "page.htm", "<P>outside</P>");
        for (const char* picture :
             {"logo.gif", "images/a.gif", "images/a b.gif", "images/%41.gif", "images/a#1.gif",
              "images/why?.gif", "sub/local.gif", "a b/x y.gif", "100%/50%.gif"}) {
            PutFile(web_ / picture, "GIF89a");
        }
        PutFile(outside_ / "away.gif", "GIF89a");
        tabrix::win::UseSettingsFile(Scratch().Path() / "settings.ini");
        app_ = tabrix::host::Application::Create(tabrix::win::Settings());
        app_->OpenWebFolder(web_);
        AModule::HostApp = app_;
    }

    tabrix::host::Application& App() const { return *app_; }
    const std::filesystem::path& Web() const { return web_; }

    // Makes the page that `choice` picks the only open one: a page never saved, pages at three
    // depths of the web and in folders whose names need escaping, or a page outside the web.
    // Returns its file ("" for the page never saved).
    std::filesystem::path OpenPage(std::uint8_t choice) {
        while (!app_->Windows().empty()) {
            app_->ClosePage();
        }
        static const char* const kPages[] = {
            "",           "index.htm", "sub/page.htm", "sub/deeper/page.htm", "a b/c%20d.htm",
            "100%/p.htm", "outside"};
        const std::string page = kPages[choice % std::size(kPages)];
        if (page.empty()) {
            app_->NewPage();
            return {};
        }
        const std::filesystem::path file = page == "outside" ? outside_ / "page.htm" : web_ / page;
        app_->OpenPage(file);
        return file;
    }

    // Makes a page of these bytes the only open one, saved as "fuzz.htm" in the folder of the
    // page that `choice` picks (the web's top folder for the page never saved). Returns its file.
    std::filesystem::path OpenBytes(std::uint8_t choice, std::string_view bytes) {
        const std::filesystem::path picked = OpenPage(choice);
        const std::filesystem::path file =
            (picked.empty() ? web_ : picked.parent_path()) / "fuzz.htm";
        while (!app_->Windows().empty()) {
            app_->ClosePage();
        }
        PutFile(file, bytes);
        app_->OpenPage(file);
        return file;
    }

    // The text with each "@WEB" replaced by the web's folder.
    std::string Expand(std::string_view text) const {
        std::string out(text);
        const std::string web = web_.string();
        for (std::size_t at = out.find("@WEB"); at != std::string::npos;
             at = out.find("@WEB", at + web.size())) {
            out.replace(at, 4, web);
        }
        return out;
    }

  private:
    std::filesystem::path web_;
    std::filesystem::path outside_;
    std::shared_ptr<tabrix::host::Application> app_;
};

inline Editor& TheEditor() {
    static Editor editor;
    return editor;
}

}  // namespace fuzzing
