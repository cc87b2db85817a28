// An editor with a web on disk, a settings file of its own and the add-in connected, for the
// tests of the add-in's commands.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "addin/shared/AModule.h"
#include "addin/shell/Connect.h"
#include "platform/host/application.h"
#include "platform/win/answers.h"
#include "platform/win/dialog_observer.h"
#include "platform/win/form.h"
#include "platform/win/input_source.h"
#include "platform/win/settings_store.h"

class ShellFixture : public testing::Test {
  protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        root_ = fs::temp_directory_path() /
                ("tabrix-shell-" + std::to_string(getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "web");
        settingsFile_ = root_ / "settings.ini";
        tabrix::win::UseSettingsFile(settingsFile_);
        tabrix::win::ClearShownLog();
        tabrix::win::ClearAnswers();
        queue_ = std::make_shared<tabrix::win::QueueSource>();
        tabrix::win::SetInputSource(queue_);
        StartEditor();
    }
    void TearDown() override {
        if (connect_) {
            Disconnect();
        }
        tabrix::win::UnloadAllForms();
        app_.reset();
        tabrix::win::SetInputSource(nullptr);
        std::filesystem::remove_all(root_);
    }

    void StartEditor() {
        app_ = tabrix::host::Application::Create(tabrix::win::Settings());
        app_->OpenWebFolder(root_ / "web");
    }
    void ConnectAddin() {
        connect_ = std::make_unique<Connect>();
        tabrix::host::CustomArray custom;
        connect_->OnConnection(app_, tabrix::host::ext_cm_Startup, nullptr, custom);
    }
    void Disconnect() {
        tabrix::host::CustomArray custom;
        connect_->OnDisconnection(tabrix::host::ext_dm_HostShutdown, custom);
        connect_.reset();
    }
    // The editor dies: the add-in is never told, and a new editor starts on the same settings.
    void CrashAndRestart() {
        connect_.reset();
        AModule::HostApp.reset();
        app_.reset();
        StartEditor();
    }

    std::filesystem::path WritePage(const std::string& relative, const std::string& html) {
        const auto path = root_ / "web" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << html;
        return path;
    }

    std::shared_ptr<tabrix::host::CommandBarControl> Tools() const {
        return app_->CommandBarSet()->Item("Menu Bar")->Controls()->Item("Tools");
    }
    void ClickMenu(const std::string& caption) const {
        Tools()->Controls()->Item("Tabrix")->Controls()->Item(caption)->Execute();
    }
    int MessagesShown(const std::string& text) const {
        int n = 0;
        for (const auto& shown : tabrix::win::ShownLog()) {
            n += shown.kind == tabrix::win::ShownKind::kMsgBox && shown.text == text;
        }
        return n;
    }

    std::filesystem::path root_;
    std::filesystem::path settingsFile_;
    using QueueStep = tabrix::win::QueueSource::Step;
    std::shared_ptr<tabrix::win::QueueSource> queue_;
    std::shared_ptr<tabrix::host::Application> app_;
    std::unique_ptr<Connect> connect_;
};
