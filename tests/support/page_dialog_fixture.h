// A clean dialog platform with a running editor: a web folder, the add-in folder, one page open
// in the host that AModule::HostApp reaches, and helpers to place the caret and read the page.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "addin/shared/AModule.h"
#include "platform/host/application.h"
#include "platform/page/selector.h"
#include "platform/win/dialog_observer.h"
#include "platform/win/settings_store.h"
#include "support/host_test_support.h"
#include "support/win_test_support.h"

namespace tabrix::tables::test {

class PageDialogTest : public tabrix::win::PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        std::filesystem::create_directories(web());
        std::filesystem::create_directories(addin());
        app_ = tabrix::host::Application::Create(store_);
        AModule::HostApp = app_;
        AModule::SetAddinFolder(addin());
        app_->SetPageTrace([this](const tabrix::page::TraceEvent& e) { trace_.push_back(e); });
    }
    void TearDown() override {
        PlatformTest::TearDown();
        AModule::HostApp.reset();
        AModule::SetAddinFolder({});
    }

    std::filesystem::path web() const { return dir_.path() / "web"; }
    std::filesystem::path addin() const { return dir_.path() / "addin"; }

    // Opens a page of this body markup in the web (the web opened first).
    tabrix::page::Document& OpenPage(const std::string& body, const std::string& name = "p.htm") {
        tabrix::host::test::WriteFile(web() / name,
                                      "<html><head></head><body>" + body + "</body></html>");
        app_->OpenWebFolder(web());
        return *app_->OpenPage(web() / name)->ViewDocument();
    }
    tabrix::page::Document& Page() const { return *app_->PageDocument(); }
    tabrix::page::Element* Find(const std::string& selector) const {
        return tabrix::page::QuerySelector(Page(), selector);
    }
    // The caret before the first child of the first element the selector matches.
    void CaretIn(const std::string& selector) {
        tabrix::page::Element* e = Find(selector);
        ASSERT_NE(e, nullptr) << selector;
        Page().selection().setCaretIn(e, false);
    }
    std::string Body() const { return Page().body()->innerHTML(); }
    // The message boxes shown so far, as "TITLE|STYLE|TEXT".
    static std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        for (const auto& s : tabrix::win::ShownLog()) {
            if (s.kind == tabrix::win::ShownKind::kMsgBox) {
                texts.push_back(s.title + "|" + std::to_string(s.style) + "|" + s.text);
            }
        }
        return texts;
    }
    // The texts of the page changes traced so far of one kind.
    std::vector<std::string> Traced(tabrix::page::TraceEvent::Kind kind) const {
        std::vector<std::string> texts;
        for (const auto& e : trace_) {
            if (e.kind == kind) {
                texts.push_back(e.text);
            }
        }
        return texts;
    }

    tabrix::host::test::TempDir dir_;
    tabrix::win::SettingsStore store_{dir_.path() / "settings.ini"};
    std::shared_ptr<tabrix::host::Application> app_;
    std::vector<tabrix::page::TraceEvent> trace_;
};

}  // namespace tabrix::tables::test
