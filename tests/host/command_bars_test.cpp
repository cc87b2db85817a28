/*
 * Tests the command bar model and its persistence. Bars are looked up by name, and controls by
 * caption or by a 1-based index; Add inserts before a given position, popups own nested control
 * lists, and Click sinks can cancel a built-in action. Through a SettingsStore over a temp
 * settings.ini, every non-temporary change is saved as it happens unless saves are held. Load
 * reports damaged or foreign layouts through a callback, and saves merge with what another editor
 * wrote and wait for its lock. FaultyFileSystem counts or fails file calls while ScopedFiles
 * installs it.
 */
#include "platform/host/command_bars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "platform/rt/error.h"
#include "platform/rt/file_system.h"
#include "platform/win/settings_store.h"
#include "support/faulty_file_system.h"
#include "support/host_test_support.h"
#include "support/other_editor_lock.h"

namespace {

using namespace tabrix::host;
using tabrix::rt::Error;

// Collects the captions in the order All() returns the controls, so whole lists can be compared at
// once.
std::vector<std::string> Captions(const CommandBarControls& controls) {
    std::vector<std::string> out;
    for (const auto& c : controls.All()) {
        out.push_back(c->Caption());
    }
    return out;
}

// Adds a popup and its buttons the way an add-in builds its menu: each at position 1.
std::shared_ptr<CommandBarControl> AddMenu(CommandBars& bars, bool temporary = false) {
    auto tools = bars.Item("Menu Bar")->Controls()->Item("Tools");
    // The popup goes in at position 1 of Tools, ahead of anything already there.
    auto popup = tools->Controls()->Add(ControlType::Popup, {}, {}, 1, temporary);
    popup->SetCaption("Tabrix");
    for (const char* caption : {"Help", "About", "Insert Table"}) {
        // Each button is also added at 1, so the last one added comes first: Insert Table, About,
        // Help.
        auto button = popup->Controls()->Add(ControlType::Button, {}, {}, 1, temporary);
        button->SetStyle(ButtonStyle::IconAndCaption);
        button->SetCaption(caption);
        // A face and a style are set so the restart test can check that both survive.
        button->SetFaceId(487);
    }
    return popup;
}

// The default layout has six menus on Menu Bar. Insert is also a bar of its own, whose Picture
// popup holds From File... with the built-in id.
TEST(CommandBars, TheEditorsOwnBars) {
    auto bars = CommandBars::CreateDefault();
    EXPECT_EQ(Captions(*bars->Item("Menu Bar")->Controls()),
              (std::vector<std::string>{"File", "Edit", "View", "Insert", "Tools", "Help"}));
    auto fromFile =
        bars->Item("Insert")->Controls()->Item("Picture")->Controls()->Item("From File...");
    EXPECT_EQ(fromFile->Id(), kInsertPictureFromFileId);
    EXPECT_EQ(bars->Item("Menu Bar")->Position(), BarPosition::MenuBar);
}

TEST(CommandBars, AddingBeforeOnePushesTheOthersDown) {
    auto bars = CommandBars::CreateDefault();
    auto tools = bars->Item("Menu Bar")->Controls()->Item("Tools")->Controls();
    // Add with no position appends, so Options... is first until AddMenu inserts Tabrix at 1 and
    // pushes it to 2.
    tools->Add(ControlType::Button)->SetCaption("Options...");
    auto popup = AddMenu(*bars);
    EXPECT_EQ(Captions(*tools), (std::vector<std::string>{"Tabrix", "Options..."}));
    EXPECT_EQ(Captions(*popup->Controls()),
              (std::vector<std::string>{"Insert Table", "About", "Help"}));
    EXPECT_EQ(popup->Controls()->Item(1)->Caption(), "Insert Table");
    // The position may be one past the last item: 4 on a list of three appends, and Item(4) then
    // finds it.
    popup->Controls()->Add(ControlType::Button, {}, {}, 4)->SetCaption("Last");
    EXPECT_EQ(popup->Controls()->Item(4)->Caption(), "Last");
}

TEST(CommandBars, LookupsByNameOrCaptionFailOnAMiss) {
    auto bars = CommandBars::CreateDefault();
    auto menus = bars->Item("Menu Bar")->Controls();
    // Each miss must throw. Bar and caption lookups match case exactly, and indexes count from 1,
    // so 0 and 7 fail on six menus. Add refuses positions 0 and 8 on six, and refuses type 4. A
    // button has no Controls list, and a popup takes no face.
    struct Miss {
        const char* what;
        std::function<void()> call;
    } misses[] = {
        {"bar", [&] { bars->Item("Korvel Media"); }},
        {"caption", [&] { menus->Item("Tabrix"); }},
        {"case", [&] { menus->Item("tools"); }},
        {"index 0", [&] { menus->Item(0); }},
        {"index past end", [&] { menus->Item(7); }},
        {"before past end", [&] { menus->Add(ControlType::Button, {}, {}, 8); }},
        {"before 0", [&] { menus->Add(ControlType::Button, {}, {}, 0); }},
        {"type", [&] { menus->Add(4); }},
        {"button controls", [&] { menus->Add(ControlType::Button)->Controls(); }},
        {"popup face", [&] { menus->Item("Tools")->SetFaceId(3); }},
    };
    for (const auto& m : misses) {
        EXPECT_THROW(m.call(), Error) << m.what;
    }
}

// Deleting a popup removes it from Tools and marks its child buttons deleted. Deleting it again,
// or running a deleted child, throws.
TEST(CommandBars, DeleteTakesThePopupsControlsWithIt) {
    auto bars = CommandBars::CreateDefault();
    auto popup = AddMenu(*bars);
    auto button = popup->Controls()->Item("About");
    popup->Delete();
    EXPECT_EQ(bars->Item("Menu Bar")->Controls()->Item("Tools")->Controls()->Count(), 0);
    EXPECT_TRUE(button->Deleted());
    EXPECT_THROW(popup->Delete(), Error);
    EXPECT_THROW(button->Execute(), Error);
}

// Sinks run in the order they subscribed, and each gets the clicked control. Reset drops only its
// own sink, and assigning a new subscription to second replaces the sink second held.
TEST(CommandBars, ClickReachesEveryBoundSinkUntilItIsUnbound) {
    auto bars = CommandBars::CreateDefault();
    auto button = AddMenu(*bars)->Controls()->Item("About");
    std::vector<std::string> calls;
    Subscription first = button->Click.Subscribe(
        [&](CommandBarControl& c, bool&) { calls.push_back("first " + c.Caption()); });
    Subscription second =
        button->Click.Subscribe([&](CommandBarControl&, bool&) { calls.push_back("second"); });
    button->Execute();
    EXPECT_EQ(calls, (std::vector<std::string>{"first About", "second"}));

    calls.clear();
    first.Reset();  // the member set to nothing
    second = button->Click.Subscribe([&](CommandBarControl&, bool&) { calls.push_back("third"); });
    button->Execute();
    EXPECT_EQ(calls, (std::vector<std::string>{"third"}));  // binding again replaced "second"
}

// The built-in action runs on Execute until a Click sink sets cancelDefault. cancel stays in scope
// so that sink is still bound for the second Execute.
TEST(CommandBars, BuiltInActionRunsUnlessASinkCancelsIt) {
    auto bars = CommandBars::CreateDefault();
    int runs = 0;
    bars->SetBuiltInAction(kInsertPictureFromFileId, [&] { ++runs; });
    auto fromFile =
        bars->Item("Insert")->Controls()->Item("Picture")->Controls()->Item("From File...");
    fromFile->Execute();
    EXPECT_EQ(runs, 1);
    Subscription cancel = fromFile->Click.Subscribe(
        [](CommandBarControl&, bool& cancelDefault) { cancelDefault = true; });
    fromFile->Execute();
    EXPECT_EQ(runs, 1);
}

// A new bar starts floating. A refused position throws and leaves the old one in place. A second
// bar with a taken name is refused, and Menu Bar cannot be moved.
TEST(CommandBars, PositionsAreCheckedOnTheWayIn) {
    auto bars = CommandBars::CreateDefault();
    auto media = bars->Add("Korvel Media");
    EXPECT_EQ(media->Position(), BarPosition::Floating);
    media->SetPosition(BarPosition::Left);
    EXPECT_EQ(media->Position(), BarPosition::Left);
    for (int refused : {-1, 5, 6, 7}) {
        EXPECT_THROW(media->SetPosition(refused), Error) << refused;
    }
    EXPECT_EQ(media->Position(), BarPosition::Left);
    EXPECT_THROW(bars->Add("Korvel Media"), Error);
    EXPECT_THROW(bars->Item("Menu Bar")->SetPosition(BarPosition::Top), Error);
}

class CommandBarsRestartTest : public testing::Test {
  protected:
    tabrix::host::test::TempDir dir_;
    tabrix::win::SettingsStore store_{dir_.path() / "settings.ini"};
};

// Every change is saved as it happens, so a host that dies without any shut-down finds the
// add-in's menu, with its faces and styles, and the added bars when it starts again.
TEST_F(CommandBarsRestartTest, NonTemporaryControlsAndAddedBarsSurviveACrash) {
    {
        auto bars = CommandBars::Load(store_);
        AddMenu(*bars);
        auto scratch = bars->Item("Menu Bar")
                           ->Controls()
                           ->Item("Help")
                           ->Controls()
                           ->Add(ControlType::Button, {}, {}, {}, true);
        scratch->SetCaption("Temporary");
        bars->Add("Korvel Media")->SetPosition(BarPosition::Right);
        bars->Item("Menu Bar")
            ->Controls()
            ->Item("Tools")
            ->Controls()
            ->Item("Tabrix")
            ->Controls()
            ->Item("About")
            ->SetCaption("About \"Tabrix\"\twith\nodd\\text");
        // no orderly shut-down: the objects are simply dropped
    }
    auto bars = CommandBars::Load(store_);
    // Tabrix was added at position 1 of Tools, so index 1 finds it.
    auto popup = bars->Item("Menu Bar")->Controls()->Item("Tools")->Controls()->Item(1);
    EXPECT_EQ(popup->Caption(), "Tabrix");
    EXPECT_EQ(popup->Type(), ControlType::Popup);
    EXPECT_EQ(
        Captions(*popup->Controls()),
        (std::vector<std::string>{"Insert Table", "About \"Tabrix\"\twith\nodd\\text", "Help"}));
    auto help = popup->Controls()->Item("Help");
    EXPECT_EQ(help->Style(), ButtonStyle::IconAndCaption);
    EXPECT_EQ(help->FaceId(), 487);
    EXPECT_EQ(bars->Item("Menu Bar")->Controls()->Item("Help")->Controls()->Count(), 0);
    EXPECT_EQ(bars->Item("Korvel Media")->Position(), BarPosition::Right);
    // The built-in command still works after the restart.
    int runs = 0;
    bars->SetBuiltInAction(kInsertPictureFromFileId, [&] { ++runs; });
    bars->Item("Insert")->Controls()->Item("Picture")->Controls()->Item("From File...")->Execute();
    EXPECT_EQ(runs, 1);

    // The deletion is saved too: a fresh Load finds Tools empty.
    popup->Delete();
    EXPECT_EQ(
        CommandBars::Load(store_)->Item("Menu Bar")->Controls()->Item("Tools")->Controls()->Count(),
        0);
}

TEST_F(CommandBarsRestartTest, TemporaryMenusAreGoneAfterARestart) {
    // Temporary controls are never written, so a Load over the same store finds Tools empty.
    AddMenu(*CommandBars::Load(store_), true);
    auto bars = CommandBars::Load(store_);
    EXPECT_EQ(bars->Item("Menu Bar")->Controls()->Item("Tools")->Controls()->Count(), 0);
}

// A record of the layout, as the settings file holds it: the bar's name, position and built-in
// flag, then one line per control (depth, type, id, begin group, visible, style, face, caption).
constexpr const char* kGoodMedia =
    "Korvel Media\t2\t0\n0\t10\t1\t0\t1\t0\t0\tDeep\n1\t1\t1\t0\t1\t3\t49\tChild";
// A whole Menu Bar record: Tools at depth 0 holds Tabrix at depth 1, the depth field placing each
// control under the nearest shallower line above it.
constexpr const char* kGoodMenuBar =
    "Menu Bar\t6\t1\n0\t10\t30007\t0\t1\t0\t0\tTools\n1\t10\t1\t0\t1\t0\t0\tTabrix";

// One damaged-layout case. layout holds the keyed records put under the section after the Format
// key the test adds, and mediaItems holds the top-level captions of Korvel Media when that bar
// exists.
struct DamagedCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> layout;
    const char* report;                 // a part of the one report line
    std::vector<std::string> menuBar;   // captions of "Menu Bar" afterwards
    std::optional<std::int32_t> media;  // the position of "Korvel Media", none: no such bar
    std::vector<std::string> mediaItems;
};

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const DamagedCase& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<std::string> kDefaultMenus{"File", "Edit", "View", "Insert", "Tools", "Help"};

class DamagedLayoutTest : public CommandBarsRestartTest,
                          public testing::WithParamInterface<DamagedCase> {};

// A damaged record is told in one line and dropped whole: the editor's own bar starts from its
// default layout, an added bar as a new empty one; the records that are whole are kept; and the
// layout written back holds no trace of the damage.
TEST_P(DamagedLayoutTest, IsReportedAndTheBarStartsFromItsDefault) {
    const DamagedCase& c = GetParam();
    auto layout = c.layout;
    // Format=1 goes first so the records are read as this editor's own format.
    layout.insert(layout.begin(), {"Format", "1"});
    store_.ReplaceSection("Tabrix Host", "Command Bars", layout);
    // The second run loads the file as the first Load left it and must find nothing to report,
    // which shows the repaired layout was written back.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "as read" : "as written back");
        std::vector<std::string> reports;
        auto bars = CommandBars::Load(store_, [&](const std::string& m) { reports.push_back(m); });
        if (run == 0) {
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_NE(reports[0].find(c.report), std::string::npos) << reports[0];
            // The report is a single line.
            EXPECT_EQ(reports[0].find('\n'), std::string::npos);
        } else {
            EXPECT_TRUE(reports.empty()) << reports[0];
        }
        EXPECT_EQ(Captions(*bars->Item("Menu Bar")->Controls()), c.menuBar);
        EXPECT_EQ(bars->Item("Menu Bar")->Position(), BarPosition::MenuBar);
        // Whatever record was damaged, the Insert bar still offers Picture.
        EXPECT_NO_THROW(bars->Item("Insert")->Controls()->Item("Picture"));
        auto media = bars->Find("Korvel Media");
        ASSERT_EQ(media != nullptr, c.media.has_value());
        if (media) {
            EXPECT_EQ(media->Position(), *c.media);
            EXPECT_EQ(Captions(*media->Controls()), c.mediaItems);
        }
    }
}

// A damaged Menu Bar record falls back to the six default menus while a whole Korvel Media record
// is kept. In an added bar, one bad line drops the whole record, including the earlier "Kept"
// control, and leaves an empty floating bar. A record with no name is reported by its key, Bar3. A
// second record for the same bar is reported as "twice", and the first one stands.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedLayoutTest,
    testing::Values(
        DamagedCase{"MenuBarLineUnreadable",
                    {{"Bar1", "Menu Bar\t6\t1\ngarbage"}, {"Bar2", kGoodMedia}},
                    "\"Menu Bar\"",
                    kDefaultMenus,
                    BarPosition::Right,
                    {"Deep"}},
        DamagedCase{"MenuBarOffItsPosition",
                    {{"Bar1", "Menu Bar\t1\t1\n0\t10\t30007\t0\t1\t0\t0\tTools"}},
                    "\"Menu Bar\"",
                    kDefaultMenus,
                    std::nullopt,
                    {}},
        DamagedCase{"MenuBarNotMarkedBuiltIn",
                    {{"Bar1", "Menu Bar\t6\t0"}},
                    "\"Menu Bar\"",
                    kDefaultMenus,
                    std::nullopt,
                    {}},
        DamagedCase{"AddedBarWithABadNumber",
                    {{"Bar1", kGoodMenuBar},
                     {"Bar2",
                      "Korvel Media\t2\t0\n0\t1\t1\t0\t1\t3\t49\tKept\n0\tx\t1\t0\t1\t3\t49"
                      "\tBad"}},
                    "\"Korvel Media\"",
                    {"Tools"},
                    BarPosition::Floating,
                    {}},
        DamagedCase{
            "AddedBarSkippingALevel",
            {{"Bar1", kGoodMenuBar}, {"Bar2", "Korvel Media\t2\t0\n1\t1\t1\t0\t1\t3\t49\tOrphan"}},
            "\"Korvel Media\"",
            {"Tools"},
            BarPosition::Floating,
            {}},
        DamagedCase{"AddedBarWithTooFewFields",
                    {{"Bar1", kGoodMenuBar}, {"Bar2", "Korvel Media\t2\t0\n0\t1\t1\t0\t1"}},
                    "\"Korvel Media\"",
                    {"Tools"},
                    BarPosition::Floating,
                    {}},
        DamagedCase{"RecordWithoutAName",
                    {{"Bar1", kGoodMenuBar}, {"Bar2", kGoodMedia}, {"Bar3", "no fields"}},
                    "Bar3",
                    {"Tools"},
                    BarPosition::Right,
                    {"Deep"}},
        DamagedCase{"BarRecordedTwice",
                    {{"Bar1", kGoodMedia}, {"Bar2", "Korvel Media\t1\t0"}},
                    "twice",
                    kDefaultMenus,
                    BarPosition::Right,
                    {"Deep"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A whole layout comes back whole, its popups nested as they were, and is told of nothing; a
// layout written by hand without its format key is read as the editor's own.
TEST_F(CommandBarsRestartTest, AWholeLayoutIsRestoredWithoutAWord) {
    // Without the Format key the same records must load just as they do with it.
    for (const bool withFormat : {true, false}) {
        SCOPED_TRACE(withFormat ? "with its format" : "without a format");
        std::vector<std::pair<std::string, std::string>> layout{{"Bar1", kGoodMenuBar},
                                                                {"Bar2", kGoodMedia}};
        if (withFormat) {
            layout.insert(layout.begin(), {"Format", "1"});
        }
        store_.ReplaceSection("Tabrix Host", "Command Bars", layout);
        std::vector<std::string> reports;
        auto bars = CommandBars::Load(store_, [&](const std::string& m) { reports.push_back(m); });
        EXPECT_TRUE(reports.empty());
        EXPECT_EQ(Captions(*bars->Item("Menu Bar")->Controls()->Item("Tools")->Controls()),
                  std::vector<std::string>{"Tabrix"});
        EXPECT_EQ(Captions(*bars->Item("Korvel Media")->Controls()->Item("Deep")->Controls()),
                  std::vector<std::string>{"Child"});
    }
}

// Held saves: the changes of a burst are written once, when the last hold ends, and a host
// that dies after that finds every one of them.
TEST_F(CommandBarsRestartTest, HeldSavesAreWrittenOnceWhenTheLastHoldEnds) {
    // Saves are counted by the Rename calls in the file system's log.
    tabrix::test::FaultyFileSystem counted;
    const auto writes = [&] {
        return std::count_if(counted.Log().begin(), counted.Log().end(), [](const auto& call) {
            return call.Op == tabrix::test::FileOp::Rename;
        });
    };
    {
        auto bars = CommandBars::Load(store_);
        // The counting system is installed after Load, so Load's own file calls are not counted.
        tabrix::test::ScopedFiles files(counted);
        // Two holds need two releases before anything is written.
        bars->HoldSaves();
        bars->HoldSaves();
        AddMenu(*bars);
        bars->Add("Korvel Media");
        bars->ReleaseSaves();
        EXPECT_EQ(writes(), 0);
        // A second Load over the store does not see the new bar yet, so nothing reached the file
        // while a hold remained.
        EXPECT_EQ(CommandBars::Load(store_)->Find("Korvel Media"), nullptr);
        bars->ReleaseSaves();
        EXPECT_EQ(writes(), 1);
        bars->ReleaseSaves();  // one release too many changes nothing
        EXPECT_EQ(writes(), 1);
    }
    auto bars = CommandBars::Load(store_);
    EXPECT_NE(bars->Find("Korvel Media"), nullptr);
    EXPECT_EQ(Captions(*bars->Item("Menu Bar")
                            ->Controls()
                            ->Item("Tools")
                            ->Controls()
                            ->Item("Tabrix")
                            ->Controls()),
              (std::vector<std::string>{"Insert Table", "About", "Help"}));
}

// Every write fails from the first one on. The failed save is reported once through the callback,
// and the added bar stays in memory.
TEST_F(CommandBarsRestartTest, AFailedSaveIsReportedAndTheChangeStands) {
    std::vector<std::string> errors;
    auto bars = CommandBars::Load(store_, [&](const std::string& m) { errors.push_back(m); });
    tabrix::test::FaultyFileSystem faulty;
    tabrix::test::ScopedFiles files(faulty);
    faulty.FailFrom(1, tabrix::test::FileOp::Write);
    bars->Add("Korvel Media");
    ASSERT_TRUE(faulty.Fired());
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_NO_THROW(bars->Item("Korvel Media"));
}

std::vector<std::string> BarNames(const CommandBars& bars) {
    std::vector<std::string> names;
    for (const auto& bar : bars.All()) {
        names.push_back(bar->Name());
    }
    return names;
}

// Reads the file in binary, so the tests compare its exact bytes.
std::string TextOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Two editors on one settings file, each reading it when it starts, then changing its own
// layout: what each changed is in the file afterwards, with what the other changed.
struct TwoEditorsCase {
    const char* name;
    // Runs after both editors have loaded, doing each editor's changes in the order written.
    std::function<void(CommandBars& first, CommandBars& second)> act;
    std::vector<std::string> bars;   // the bars, in order, as a third editor finds them
    std::vector<std::string> tools;  // "Menu Bar" > "Tools"
    std::int32_t media;              // the position of "Korvel Media"
};

void PrintTo(const TwoEditorsCase& c, std::ostream* out) {
    *out << c.name;
}

class TwoEditorsTest : public CommandBarsRestartTest,
                       public testing::WithParamInterface<TwoEditorsCase> {
  protected:
    // A second store object on the same file, playing another editor.
    tabrix::win::SettingsStore second_{dir_.path() / "settings.ini"};
};

TEST_P(TwoEditorsTest, KeepEachOthersBars) {
    // Seeds the file with Korvel Media at Top before either editor loads, so both start from three
    // bars.
    CommandBars::Load(store_)->Add("Korvel Media", BarPosition::Top);
    auto first = CommandBars::Load(store_);
    auto second = CommandBars::Load(second_);
    GetParam().act(*first, *second);

    tabrix::win::SettingsStore thirdStore(dir_.path() / "settings.ini");
    // A third store loads the file fresh to see the merged result.
    auto third = CommandBars::Load(thirdStore);
    EXPECT_EQ(BarNames(*third), GetParam().bars);
    EXPECT_EQ(Captions(*third->Item("Menu Bar")->Controls()->Item("Tools")->Controls()),
              GetParam().tools);
    EXPECT_EQ(third->Item("Korvel Media")->Position(), GetParam().media);
    // The keys are numbered again from 1, with no gaps.
    std::vector<std::string> keys;
    // Reads the section through the first editor's store, expecting Format followed by Bar1 to
    // BarN.
    for (const auto& [key, record] : store_.Section("Tabrix Host", "Command Bars")) {
        keys.push_back(key);
    }
    std::vector<std::string> numbered{"Format"};
    for (std::size_t n = 1; n <= GetParam().bars.size(); ++n) {
        numbered.push_back("Bar" + std::to_string(n));
    }
    EXPECT_EQ(keys, numbered);
}

const std::vector<std::string> kThreeBars{"Menu Bar", "Insert", "Korvel Media"};

// Bars added by either editor both appear, in the order their saves happened. A change to one bar
// or menu does not undo the other editor's change to another, and a bar both changed takes the
// later save.
INSTANTIATE_TEST_SUITE_P(
    Table, TwoEditorsTest,
    testing::Values(TwoEditorsCase{"EachAddsABar",
                                   [](CommandBars& a, CommandBars& b) {
                                       a.Add("Left");
                                       b.Add("Right");
                                   },
                                   {"Menu Bar", "Insert", "Korvel Media", "Left", "Right"},
                                   {},
                                   BarPosition::Top},
                    TwoEditorsCase{"OneAddsAMenuTheOtherABar",
                                   [](CommandBars& a, CommandBars& b) {
                                       AddMenu(a);
                                       b.Add("Right");
                                   },
                                   {"Menu Bar", "Insert", "Korvel Media", "Right"},
                                   {"Tabrix"},
                                   BarPosition::Top},
                    TwoEditorsCase{"OneMovesABarTheOtherChangesTheMenus",
                                   [](CommandBars& a, CommandBars& b) {
                                       // The second editor's later menu save must keep the first
                                       // editor's move to Bottom.
                                       a.Item("Korvel Media")->SetPosition(BarPosition::Bottom);
                                       AddMenu(b);
                                   },
                                   kThreeBars,
                                   {"Tabrix"},
                                   BarPosition::Bottom},
                    // A bar both changed is as the later one left it.
                    TwoEditorsCase{"BothMoveOneBar",
                                   [](CommandBars& a, CommandBars& b) {
                                       a.Item("Korvel Media")->SetPosition(BarPosition::Bottom);
                                       b.Item("Korvel Media")->SetPosition(BarPosition::Left);
                                   },
                                   kThreeBars,
                                   {},
                                   BarPosition::Left},
                    // A later save of the first editor keeps the bar the second added, which the
                    // first never held.
                    TwoEditorsCase{"EachAddsABarThenTheFirstChangesMore",
                                   [](CommandBars& a, CommandBars& b) {
                                       a.Add("Left");
                                       b.Add("Right");
                                       AddMenu(a);
                                       a.Item("Left")->SetPosition(BarPosition::Right);
                                   },
                                   {"Menu Bar", "Insert", "Korvel Media", "Left", "Right"},
                                   {"Tabrix"},
                                   BarPosition::Top}),
    [](const auto& info) { return std::string(info.param.name); });

// A layout of a format this editor does not read is another program's: it is told once at each
// start, the editor runs on its default layout, and the section keeps its bytes through every
// change of the layout and every other write of the settings file.
TEST_F(CommandBarsRestartTest, ALayoutOfAnotherFormatKeepsItsBytes) {
    const std::filesystem::path file = dir_.path() / "settings.ini";
    // The section is written raw, with a comment line and escaped values, and later checks compare
    // these exact bytes as the start of the file.
    const std::string section =
        "[Tabrix Host|Command Bars]\nFormat=2\nBar1=Menu Bar%09x\n; their own note\n"
        "Layout=%41\\tB\n";
    { std::ofstream(file, std::ios::binary) << section; }
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        std::vector<std::string> reports;
        auto bars = CommandBars::Load(store_, [&](const std::string& m) { reports.push_back(m); });
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find("unknown format"), std::string::npos) << reports[0];
        EXPECT_NE(reports[0].find("does not save"), std::string::npos) << reports[0];
        EXPECT_EQ(Captions(*bars->Item("Menu Bar")->Controls()), kDefaultMenus);
        AddMenu(*bars);
        bars->Add("Korvel Media");
        // A write of another section must also leave this section's bytes alone; its last value,
        // from run 1, is checked after the loop.
        store_.Save("Korvel Media Tabrix", "System", "LegacyMenuPos", std::to_string(run));
        // Changing the bars after the start adds no report, since the one report was made at Load.
        EXPECT_EQ(reports.size(), 1u);
        EXPECT_EQ(TextOf(file).substr(0, section.size()), section);
    }
    EXPECT_EQ(store_.Get("Korvel Media Tabrix", "System", "LegacyMenuPos"), "1");
}

// Another program may write its layout while the editor runs: the editor's next save leaves it.
TEST_F(CommandBarsRestartTest, ALayoutThatTurnsToAnotherFormatIsLeftAsItIs) {
    std::vector<std::string> reports;
    auto bars = CommandBars::Load(store_, [&](const std::string& m) { reports.push_back(m); });
    // A second store rewrites the section in format 3 after this editor has loaded.
    tabrix::win::SettingsStore other(dir_.path() / "settings.ini");
    other.ReplaceSection("Tabrix Host", "Command Bars", {{"Format", "3"}, {"Bar1", "theirs"}});
    const std::string before = TextOf(dir_.path() / "settings.ini");
    // The next save finds the foreign format, reports it once and writes nothing, and the later
    // AddMenu adds no second report.
    bars->Add("Left");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("unknown format"), std::string::npos) << reports[0];
    AddMenu(*bars);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(TextOf(dir_.path() / "settings.ini"), before);
}

// While another editor holds the settings file's lock, a save waits, is told as failed, and
// writes nothing; the change is not forgotten: the next save that gets the lock writes it.
TEST_F(CommandBarsRestartTest, ASaveWaitsForAnotherEditorsLockAndIsMadeLater) {
    using namespace std::chrono_literals;
    std::vector<std::string> reports;
    auto bars = CommandBars::Load(store_, [&](const std::string& m) { reports.push_back(m); });
    const std::filesystem::path file = dir_.path() / "settings.ini";
    const std::string before = TextOf(file);
    {
        // The other editor holds the lock file beside settings.ini for this block only.
        tabrix::test::OtherEditorLock other(file.string() + ".lock");
        ASSERT_TRUE(other.Take());
        // The lock wait is bounded at 100ms for this save and cleared with nullopt before the
        // block ends.
        tabrix::rt::SetLockWait(100ms);
        bars->Add("Left");
        tabrix::rt::SetLockWait(std::nullopt);
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("cannot save the command bars"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("in use by another editor"), std::string::npos) << reports[0];
    EXPECT_EQ(TextOf(file), before);

    // Once the lock is free, the next change saves the whole layout, including the Left bar whose
    // own save failed.
    bars->Item("Insert")->SetPosition(BarPosition::Bottom);
    tabrix::win::SettingsStore againStore(file);
    auto again = CommandBars::Load(againStore);
    EXPECT_NE(again->Find("Left"), nullptr);
    EXPECT_EQ(again->Item("Insert")->Position(), BarPosition::Bottom);
}

}  // namespace
