// The console run on a script, as tabrix-host runs it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "host-app/console.h"
#include "host-app/host_session.h"
#include "host-app/line_reader.h"
#include "platform/win/dialog_observer.h"
#include "platform/win/input_source.h"
#include "platform/win/settings_store.h"
#include "support/host_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace tabrix;

// The platform's log of what it showed holds one console line's worth, however many dialogs
// a run opens: an author who opens a dialog all day does not see the editor grow.
TEST(ConsoleRun, TheLogOfWhatWasShownStaysFlatOverThousandsOfOpenings) {
    constexpr int kOpenings = 30000;
    host::test::TempDir dir;
    win::UseSettingsFile(dir.path() / "settings.ini");
    ::setenv("TABRIX_RECORDER_MENU", "1", 1);
    ::unsetenv("TABRIX_RECORDER_LOG");
    const fs::path script = dir.path() / "script.tbx";
    {
        std::ofstream out(script);
        out << "register " << TABRIX_TEST_ADDIN_DIR << "/libtabrix_test_recorder.so\n";
        // Each opening shows the dialog, a message box, and closes the dialog.
        for (int i = 0; i < kOpenings; ++i) {
            out << "menu Tools Recorder\nclick Command1\n";
        }
    }
    std::size_t opened = 0;
    win::SetDialogObserver(
        [&](const win::Shown& s) { opened += s.kind == win::ShownKind::kDialogOpen ? 1 : 0; });
    win::ClearShownLog();
    {
        hostapp::HostSession session;
        session.Start();
        hostapp::LineReader reader(script.string());
        hostapp::Console console(session, reader, false);
        EXPECT_EQ(console.Run(), 0);
    }
    win::SetInputSource(nullptr);
    win::SetDialogObserver(nullptr);
    ::unsetenv("TABRIX_RECORDER_MENU");
    EXPECT_EQ(opened, std::size_t{kOpenings});
    // The last line's click: its message box and the dialog's closing.
    EXPECT_LE(win::ShownLog().size(), 3u);
}

}  // namespace
