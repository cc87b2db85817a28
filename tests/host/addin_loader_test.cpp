#include "platform/host/addin_loader.h"

#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/host/application.h"
#include "platform/rt/error.h"
#include "platform/win/dialog_observer.h"
#include "platform/win/driver.h"
#include "platform/win/form.h"
#include "platform/win/input_source.h"
#include "platform/win/settings_store.h"
#include "support/host_test_support.h"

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

// ---- unloading: a library that goes is really gone

// Whether the process holds the library (a look that loads nothing).
bool IsLoaded(const fs::path& library) {
    void* handle = dlopen(fs::weakly_canonical(library).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) {
        dlclose(handle);
    }
    return handle != nullptr;
}

struct DynamicSymbol {
    std::string name;
    unsigned binding;
};

// The dynamic symbols of a 64-bit ELF library, read from its section table.
std::vector<DynamicSymbol> DynamicSymbols(const fs::path& library) {
    std::ifstream in(library, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto at = [&](std::size_t offset, std::size_t size) {
        if (offset > bytes.size() || size > bytes.size() - offset) {
            throw std::runtime_error("truncated ELF file " + library.string());
        }
        return bytes.data() + offset;
    };
    Elf64_Ehdr header;
    std::memcpy(&header, at(0, sizeof header), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64) {
        throw std::runtime_error("no 64-bit ELF file " + library.string());
    }
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        std::memcpy(&sections[i], at(header.e_shoff + i * header.e_shentsize, sizeof(Elf64_Shdr)),
                    sizeof(Elf64_Shdr));
    }
    std::vector<DynamicSymbol> symbols;
    for (const Elf64_Shdr& section : sections) {
        if (section.sh_type != SHT_DYNSYM || section.sh_link >= sections.size()) {
            continue;
        }
        const Elf64_Shdr& strings = sections[section.sh_link];
        const char* names = at(strings.sh_offset, strings.sh_size);
        for (std::size_t i = 0; i < section.sh_size / sizeof(Elf64_Sym); ++i) {
            Elf64_Sym symbol;
            std::memcpy(&symbol, at(section.sh_offset + i * sizeof symbol, sizeof symbol),
                        sizeof symbol);
            const std::size_t name = symbol.st_name;
            const char* end = static_cast<const char*>(
                std::memchr(names + std::min<std::size_t>(name, strings.sh_size), 0,
                            strings.sh_size - std::min<std::size_t>(name, strings.sh_size)));
            symbols.push_back({end == nullptr ? "" : std::string(names + name),
                               static_cast<unsigned>(ELF64_ST_BIND(symbol.st_info))});
        }
    }
    return symbols;
}

// A unique symbol makes the loader keep a library for the whole process: the editor could
// then never unload the add-in, and loading it again would not start it afresh.
TEST(AddinLibraryTest, HasNoUniqueSymbols) {
    for (const fs::path& library : {fs::path(TABRIX_ADDIN_LIBRARY), kRecorder}) {
        SCOPED_TRACE(library.string());
        const auto symbols = DynamicSymbols(library);
        // The reading itself works: the entry points are among the symbols found.
        EXPECT_TRUE(std::any_of(symbols.begin(), symbols.end(), [](const DynamicSymbol& s) {
            return s.name == "DllCanUnloadNow" && s.binding == STB_GLOBAL;
        }));
        for (const DynamicSymbol& s : symbols) {
            EXPECT_NE(s.binding, unsigned{STB_GNU_UNIQUE}) << s.name;
        }
    }
}

const fs::path kTabrix = TABRIX_ADDIN_LIBRARY;

// The real add-in, with a page to work on, and its Remove Table dialog opened from its menu.
class TabrixUnloadTest : public AddinLoaderTest {
  protected:
    void SetUp() override {
        AddinLoaderTest::SetUp();
        app_->NewPage();
        loader_ = MakeLoader();
        loader_->RegisterLibrary(kTabrix);
        ASSERT_TRUE(IsLoaded(kTabrix));
    }
    void TearDown() override {
        loader_.reset();
        AddinLoaderTest::TearDown();
    }
    void OpenRemoveTable() {
        app_->CommandBarSet()
            ->Item("Menu Bar")
            ->Controls()
            ->Item("Tools")
            ->Controls()
            ->Item("Tabrix")
            ->Controls()
            ->Item("Remove Table")
            ->Execute();
        ASSERT_NE(tabrix::win::FindLoadedForm("frmDelTable"), nullptr);
    }
    std::unique_ptr<AddinLoader> loader_;
};

// The end of the editor, orderly or not, takes the add-in's dialog, which stayed open, with it
// and then the library: none of its forms is left in the process.
TEST_F(TabrixUnloadTest, TheEditorsEndTakesTheOpenDialogAndTheLibrary) {
    for (const bool crash : {false, true}) {
        SCOPED_TRACE(crash ? "crash" : "orderly");
        if (crash) {
            loader_ = MakeLoader();
            loader_->LoadAtStartup();
            ASSERT_EQ(loader_->Connected(), std::vector<std::string>{"GridmereKit1.Connect"});
        }
        OpenRemoveTable();
        tabrix::win::ClearShownLog();
        if (crash) {
            loader_->Abandon();
        } else {
            loader_->Shutdown();
        }
        EXPECT_TRUE(tabrix::win::AllForms().empty());
        EXPECT_FALSE(IsLoaded(kTabrix));
        ASSERT_EQ(tabrix::win::ShownLog().size(), 1u);
        EXPECT_EQ(tabrix::win::ShownLog()[0].kind, tabrix::win::ShownKind::kDialogClose);
        EXPECT_EQ(tabrix::win::ShownLog()[0].name, "frmDelTable");
    }
}

// Disconnecting unloads no dialog: while it is loaded the library stays and the dialog keeps
// working; once it is closed the library goes at the editor's next idle moment.
TEST_F(TabrixUnloadTest, ALoadedDialogKeepsTheLibraryAfterUnregistering) {
    OpenRemoveTable();
    loader_->UnregisterLibrary(kTabrix);
    EXPECT_TRUE(loader_->Connected().empty());
    EXPECT_TRUE(IsLoaded(kTabrix));
    loader_->FreeUnusedLibraries();
    EXPECT_TRUE(IsLoaded(kTabrix));
    ASSERT_NE(tabrix::win::FindLoadedForm("frmDelTable"), nullptr);
    tabrix::win::ClickControl("frmDelTable.Command7");
    EXPECT_EQ(tabrix::win::FindLoadedForm("frmDelTable"), nullptr);
    EXPECT_TRUE(IsLoaded(kTabrix));
    loader_->FreeUnusedLibraries();
    EXPECT_FALSE(IsLoaded(kTabrix));
    EXPECT_TRUE(tabrix::win::AllForms().empty());
}

}  // namespace
