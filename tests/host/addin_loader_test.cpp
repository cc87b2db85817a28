#include "platform/host/addin_loader.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "host_test_support.h"
#include "platform/host/application.h"
#include "platform/rt/error.h"
#include "platform/win/driver.h"
#include "platform/win/input_source.h"
#include "platform/win/settings_store.h"

namespace {

namespace fs = std::filesystem;
using namespace tabrix::host;

const fs::path kAddins = TABRIX_TEST_ADDIN_DIR;
const fs::path kRecorder = kAddins / "libtabrix_test_recorder.so";

// Each test gets its own settings store (the process-wide one, which an add-in's
// DllRegisterServer writes to) and its own log of the recording add-in's calls.
class AddinLoaderTest : public testing::Test {
  protected:
    void SetUp() override {
        tabrix::win::UseSettingsFile(dir_.path() / "settings.ini");
        ::setenv("TABRIX_RECORDER_LOG", log_.c_str(), 1);
        ::unsetenv("TABRIX_RECORDER_MENU");
        app_ = Application::Create(tabrix::win::Settings());
    }
    void TearDown() override { ::unsetenv("TABRIX_RECORDER_LOG"); }

    std::unique_ptr<AddinLoader> MakeLoader() {
        auto loader = std::make_unique<AddinLoader>(
            app_, tabrix::win::Settings(), [this](const std::string& m) { reports_.push_back(m); });
        loader->SetBeforeUnload([this] { app_->ClearSinks(); });
        return loader;
    }
    // The calls logged since the last look.
    std::vector<std::string> Calls() {
        std::vector<std::string> lines;
        std::ifstream in(log_);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        fs::remove(log_);
        return lines;
    }
    void Record(const std::string& progId, const std::string& path, int loadBehavior = 3) {
        RegisterAddin({progId, progId, "test", loadBehavior, path});
    }

    tabrix::host::test::TempDir dir_;
    fs::path log_ = dir_.path() / "calls.log";
    std::shared_ptr<Application> app_;
    std::vector<std::string> reports_;
};

TEST_F(AddinLoaderTest, StartUpConnectsAndShutDownDisconnectsInOrder) {
    Record("Recorder.Connect", kRecorder.string());
    auto loader = MakeLoader();
    loader->LoadAtStartup();
    EXPECT_EQ(loader->Connected(), std::vector<std::string>{"Recorder.Connect"});
    EXPECT_EQ(Calls(), (std::vector<std::string>{"DllGetClassObject Recorder.Connect",
                                                 "OnConnection mode=1 app=yes "
                                                 "addin=Recorder.Connect",
                                                 "OnStartupComplete"}));
    loader->Shutdown();
    EXPECT_TRUE(loader->Connected().empty());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"OnBeginShutdown", "OnDisconnection mode=0",
                                                 "destroyed", "DllCanUnloadNow live=0"}));
    EXPECT_TRUE(reports_.empty());
}

TEST_F(AddinLoaderTest, OnlyLoadBehaviourThreeLoadsAtStartUp) {
    Record("Recorder.Connect", kRecorder.string(), 0);
    auto loader = MakeLoader();
    loader->LoadAtStartup();
    EXPECT_TRUE(loader->Connected().empty());
    EXPECT_TRUE(Calls().empty());
}

struct BrokenCase {
    const char* name;
    const char* progId;
    fs::path library;
    const char* report;  // a part of the report
};

class BrokenAddinTest : public AddinLoaderTest, public testing::WithParamInterface<BrokenCase> {};

// A broken add-in is reported and skipped; the good one registered after it still connects.
TEST_P(BrokenAddinTest, IsSkippedAndTheHostGoesOn) {
    Record(GetParam().progId, GetParam().library.string());
    Record("Recorder.Connect", kRecorder.string());
    auto loader = MakeLoader();
    loader->LoadAtStartup();
    EXPECT_EQ(loader->Connected(), std::vector<std::string>{"Recorder.Connect"});
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_NE(reports_[0].find(GetParam().progId), std::string::npos) << reports_[0];
    EXPECT_NE(reports_[0].find(GetParam().report), std::string::npos) << reports_[0];
    loader->Shutdown();
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenAddinTest,
    testing::Values(
        BrokenCase{"MissingLibrary", "Gone.Connect", kAddins / "libgone.so",
                   "libgone.so: no such file"},
        BrokenCase{"AFolder", "Folder.Connect", kAddins, "test-addins: it is a folder"},
        BrokenCase{"NotALibrary", "Page.Connect", fs::path(TABRIX_SOURCE_DIR) / "README.md",
                   "README.md: it is not a library"},
        BrokenCase{"NoLibraryRecorded", "Empty.Connect", "", "no library"},
        BrokenCase{"NoEntryPoint", "NoEntry.Connect", kAddins / "libtabrix_test_no_entry.so",
                   "DllGetClassObject"},
        BrokenCase{"UnknownClass", "Recorder.Other", kRecorder, "no object"},
        BrokenCase{"ThrowsOnConnection", "Recorder.Throws", kRecorder, "refused to connect"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AddinLoaderTest, ACrashCallsNoAddIn) {
    Record("Recorder.Connect", kRecorder.string());
    auto loader = MakeLoader();
    loader->LoadAtStartup();
    Calls();
    loader->Abandon();
    const auto calls = Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "OnBeginShutdown"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "OnDisconnection mode=0"), 0);
}

TEST_F(AddinLoaderTest, RegisterConnectsAtOnceAndUnregisterRemovesIt) {
    auto loader = MakeLoader();
    loader->RegisterLibrary(kRecorder);
    const auto records = RegisteredAddins(tabrix::win::Settings());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].progId, "Recorder.Connect");
    EXPECT_EQ(records[0].loadBehavior, 3);
    EXPECT_EQ(fs::path(records[0].path), fs::weakly_canonical(kRecorder));
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"DllRegisterServer", "DllGetClassObject Recorder.Connect",
                                        "OnConnection mode=0 app=yes "
                                        "addin=Recorder.Connect"}));
    loader->UnregisterLibrary(kRecorder);
    EXPECT_TRUE(loader->Connected().empty());
    EXPECT_TRUE(RegisteredAddins(tabrix::win::Settings()).empty());
    // Nothing of the library is alive any more: asked, it says so, and it is gone.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"OnDisconnection mode=1", "destroyed",
                                                 "DllUnregisterServer", "DllCanUnloadNow live=0"}));
    EXPECT_EQ(dlopen(fs::weakly_canonical(kRecorder).c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);

    EXPECT_THROW(loader->RegisterLibrary(kAddins / "libgone.so"), tabrix::rt::Error);
    EXPECT_THROW(loader->RegisterLibrary(kAddins / "libtabrix_test_no_entry.so"),
                 tabrix::rt::Error);
}

// The add-in's menu button is not temporary: after a crash the next editor shows it once, and
// the add-in, connecting again, binds the button it finds.
TEST_F(AddinLoaderTest, AnAddInsMenuSurvivesACrashOfTheEditor) {
    ::setenv("TABRIX_RECORDER_MENU", "1", 1);
    Record("Recorder.Connect", kRecorder.string());
    {
        auto loader = MakeLoader();
        loader->LoadAtStartup();
        loader->Abandon();
    }
    app_ = Application::Create(tabrix::win::Settings());
    auto tools = app_->CommandBarSet()->Item("Menu Bar")->Controls()->Item("Tools")->Controls();
    ASSERT_EQ(tools->Count(), 1);
    EXPECT_EQ(tools->Item(1)->Caption(), "Recorder");
    EXPECT_EQ(tools->Item(1)->FaceId(), 59);

    auto loader = MakeLoader();
    loader->LoadAtStartup();
    EXPECT_EQ(tools->Count(), 1);
    Calls();
    // The click shows the add-in's modal dialog; its loop takes one step: the author's Okay.
    auto input = std::make_shared<tabrix::win::QueueSource>();
    input->Push([] { tabrix::win::ClickControl("Command1"); });
    tabrix::win::SetInputSource(input);
    tools->Item("Recorder")->Execute();
    tabrix::win::SetInputSource(nullptr);
    EXPECT_EQ(Calls(), std::vector<std::string>{"Click Recorder"});
    loader->Shutdown();  // the orderly end removes the menu
    EXPECT_EQ(Application::Create(tabrix::win::Settings())
                  ->CommandBarSet()
                  ->Item("Menu Bar")
                  ->Controls()
                  ->Item("Tools")
                  ->Controls()
                  ->Count(),
              0);
}

}  // namespace
