/*
 * Checks the message box, input box and common dialog services against queued answers. Each box or
 * dialog shown is logged in ShownLog and reported to an optional observer. It then takes the next
 * queued answer if that answer's kind fits. A box that needs an answer and finds none or one of
 * the wrong kind raises rt::Error, and a wrong answer stays queued for CheckNoAnswersLeft to
 * report.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/rt/error.h"
#include "platform/win/common_dialog.h"
#include "platform/win/message_box.h"
#include "support/win_test_support.h"

namespace tabrix::win {
namespace {

class ServicesTest : public PlatformTest {};

// Text and colour default to empty and zero for answer kinds that carry neither.
Answer Make(AnswerKind kind, std::string text = "", Colour colour = 0) {
    return Answer{kind, std::move(text), colour};
}

TEST_F(ServicesTest, MessageBoxRecordsAndTakesItsAnswer) {
    std::vector<Shown> told;
    SetDialogObserver([&](const Shown& s) { told.push_back(s); });
    QueueAnswer(Make(AnswerKind::kNo));
    EXPECT_EQ(MsgBox("Are you sure about deleting this item?",
                     MsgBoxStyle::YesNo + MsgBoxStyle::Question, "Tabrix"),
              MsgBoxResult::No);
    // With nothing queued, a box of the Exclamation style alone returns Ok instead of failing.
    EXPECT_EQ(MsgBox("No Table Found!", MsgBoxStyle::Exclamation, "Tabrix"),
              MsgBoxResult::Ok);  // needs no answer
    SetDialogObserver(nullptr);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].kind, ShownKind::kMsgBox);
    EXPECT_EQ(told[0].style, 36);
    EXPECT_EQ(told[0].title, "Tabrix");
    EXPECT_EQ(told[1].text, "No Table Found!");
    EXPECT_EQ(ShownLog().size(), 2u);
    EXPECT_EQ(PendingAnswers(), 0u);
}

TEST_F(ServicesTest, BoxThatNeedsAnAnswerAndFindsNoneFailsNamingIt) {
    try {
        MsgBox("Are you sure about deleting this item?", MsgBoxStyle::YesNo, "Tabrix");
        FAIL();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), rt::kErrNoInput);
        EXPECT_NE(std::string(e.what()).find("Are you sure"), std::string::npos);
    }
}

TEST_F(ServicesTest, MissingAnswerIsKeptEvenWhenTheCallerSuppressesErrors) {
    // rt::Step swallows each error and reports it as false, but the input fault is kept for
    // TakeInputFault, which holds only the first one and is empty once taken.
    EXPECT_FALSE(rt::Step([] { MsgBox("Sure?", MsgBoxStyle::YesNo, "Tabrix"); }));
    EXPECT_FALSE(rt::Step([] { InputBox("Name?", "Tabrix"); }));
    const auto fault = TakeInputFault();
    ASSERT_TRUE(fault.has_value());
    EXPECT_NE(fault->find("\"Sure?\""), std::string::npos);  // the first one is kept
    EXPECT_FALSE(TakeInputFault().has_value());
}

TEST_F(ServicesTest, AnswerOfTheWrongKindFailsAndStaysQueued) {
    // A file answer does not fit a Yes/No box: the box fails, the answer waits, and
    // CheckNoAnswersLeft names it by kind and text.
    QueueAnswer(Make(AnswerKind::kFile, "/tmp/a.axp"));
    EXPECT_THROW(MsgBox("Sure?", MsgBoxStyle::YesNo, "Tabrix"), rt::Error);
    EXPECT_EQ(PendingAnswers(), 1u);
    try {
        CheckNoAnswersLeft();
        FAIL();
    } catch (const rt::Error& e) {
        EXPECT_NE(std::string(e.what()).find("file /tmp/a.axp"), std::string::npos);
    }
}

TEST_F(ServicesTest, OkOnlyBoxTakesAQueuedOkButNothingElse) {
    QueueAnswer(Make(AnswerKind::kOk));
    QueueAnswer(Make(AnswerKind::kYes));
    MsgBox("Notice", MsgBoxStyle::Information);
    // A box shown without a title is logged under ApplicationTitle().
    EXPECT_EQ(ShownLog().back().title, ApplicationTitle());
    // The queued Yes does not fit this box, which returns without taking it.
    MsgBox("Notice again", MsgBoxStyle::Information);
    EXPECT_EQ(PendingAnswers(), 1u);  // the "yes" waits for a box that takes it
}

TEST_F(ServicesTest, InputBoxAnswers) {
    QueueAnswer(Make(AnswerKind::kInput, "Blue"));
    QueueAnswer(Make(AnswerKind::kCancel));
    QueueAnswer(Make(AnswerKind::kOk));
    const std::string prompt = "Name to Save As for Table Favourite?";
    EXPECT_EQ(InputBox(prompt, "Tabrix", ""), "Blue");
    // Cancel returns an empty string even when a default was given, while OK returns the default.
    EXPECT_EQ(InputBox(prompt, "Tabrix", "x"), "");
    EXPECT_EQ(InputBox(prompt, "Tabrix", "Default"), "Default");
    EXPECT_EQ(ShownLog().front().kind, ShownKind::kInputBox);
    EXPECT_EQ(ShownLog().front().text, prompt);
    // With the queue empty, an input box fails rather than returning its default.
    EXPECT_THROW(InputBox(prompt, "Tabrix"), rt::Error);
}

TEST_F(ServicesTest, ColourDialogKeepsItsColourAndCancelRaisesWhenAsked) {
    CommonDialog d;
    d.SetCancelError(true);
    d.SetFlags(1);
    QueueAnswer(Make(AnswerKind::kColor, "", Rgb(255, 128, 0)));
    d.ShowColor();
    // The logged text is the colour the dialog opens on, as #RRGGBB: 255,128,0 later reads
    // #FF8000.
    EXPECT_EQ(ShownLog().back().text, "#000000");  // black the first time
    EXPECT_EQ(d.Color(), Rgb(255, 128, 0));
    QueueAnswer(Make(AnswerKind::kCancel));
    try {
        // With SetCancelError(true), Cancel raises kErrCancel and keeps the colour chosen before.
        d.ShowColor();
        FAIL();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), rt::kErrCancel);
    }
    EXPECT_EQ(ShownLog().back().text, "#FF8000");  // opened on the colour chosen last
    EXPECT_EQ(d.Color(), Rgb(255, 128, 0));
    d.SetCancelError(false);
    QueueAnswer(Make(AnswerKind::kCancel));
    d.ShowColor();  // no error asked for: Cancel changes nothing
    EXPECT_EQ(d.Color(), Rgb(255, 128, 0));
}

TEST_F(ServicesTest, FileDialogs) {
    CommonDialog d;
    d.SetCancelError(true);
    d.SetFilter("*.axp");
    d.SetDefaultExt("axp");
    d.SetInitDir("/addin");
    d.SetDialogTitle("Save Palette As...");
    QueueAnswer(Make(AnswerKind::kFile, "mine"));
    // A relative name is joined to InitDir and given DefaultExt: "mine" becomes "/addin/mine.axp",
    // and FileTitle is its last part.
    d.ShowSave();
    EXPECT_EQ(d.FileName(), "/addin/mine.axp");
    EXPECT_EQ(d.FileTitle(), "mine.axp");
    EXPECT_EQ(ShownLog().back().kind, ShownKind::kSaveDialog);
    EXPECT_EQ(ShownLog().back().title, "Save Palette As...");
    // The filter is logged as the dialog's detail.
    EXPECT_EQ(ShownLog().back().detail, "*.axp");
    d.SetDialogTitle("Load Palette...");
    d.SetDefaultExt("*.axp");
    QueueAnswer(Make(AnswerKind::kFile, "/elsewhere/none"));
    d.ShowOpen();  // no extension added, and a missing file is not refused
    EXPECT_EQ(d.FileName(), "/elsewhere/none");
    QueueAnswer(Make(AnswerKind::kCancel));
    EXPECT_THROW(d.ShowOpen(), rt::Error);
    // A cancelled dialog keeps the file name of the last answer it took.
    EXPECT_EQ(d.FileName(), "/elsewhere/none");
}

// The default extension makes a file of a name, never of a folder: an answer that names no file
// is handed on as it is, for the caller to refuse, instead of becoming a hidden ".axp".
TEST_F(ServicesTest, SaveDialogAddsNoExtensionToANameOfNoFile) {
    CommonDialog d;
    d.SetDefaultExt("axp");
    d.SetInitDir("/addin");
    const struct {
        const char* answer;
        const char* fileName;
    } cases[] = {{"", "/addin/"},           {".", "/addin/."},
                 {"sub/", "/addin/sub/"},   {"/x/..", "/x/.."},
                 {"pal", "/addin/pal.axp"}, {"sub/.pal", "/addin/sub/.pal.axp"}};
    // One dialog takes every answer in turn. An absolute answer such as "/x/.." replaces InitDir,
    // and a name that starts with a dot, such as ".pal", still counts as a file and gets the
    // extension.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        QueueAnswer(Make(AnswerKind::kFile, c.answer));
        d.ShowSave();
        EXPECT_EQ(d.FileName(), c.fileName);
    }
}

}  // namespace
}  // namespace tabrix::win
