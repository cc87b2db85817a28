/*
 * Tests how Step and ReportCaught report a swallowed exception. An rt::Error becomes a suppressed
 * error, which only an observer that asks for it hears and which is never written. Any other throw
 * is an internal fault, written as one line to standard error. The StepFaults fixture installs
 * Hear as the observer, which collects every report into a static list, and it captures standard
 * error for the test; it restores the previous observer afterwards. The last two tests use the
 * observer the test program installed, which turns an internal fault line into a test failure.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rt/error.h"

namespace {

using tabrix::rt::Error;
using tabrix::rt::Step;

using tabrix::rt::StepReport;
using tabrix::rt::StepReportKind;

// One report as Hear received it, copied into strings so it outlives the report, together with the
// full line StepReportLine formats from it.
struct HeardReport {
    StepReportKind kind;
    std::string procedure;
    int number;
    std::string text;
    std::string line;
};

// The list is a function-local static, so it exists before its first use; SetUp clears it, so
// reports never carry over from one test to the next.
std::vector<HeardReport>& HeardReports() {
    static std::vector<HeardReport> reports;
    return reports;
}

// The observer StepFaults installs; it keeps every report it is given, in the order given.
void Hear(const StepReport& report) {
    HeardReports().push_back({report.kind, std::string(report.procedure), report.number,
                              std::string(report.text), tabrix::rt::StepReportLine(report)});
}

// The lines heard, of both kinds.
std::vector<std::string> Heard() {
    std::vector<std::string> lines;
    for (const HeardReport& r : HeardReports()) {
        lines.push_back(r.line);
    }
    return lines;
}

// Listens in place of the test programs' own observer (which would fail these tests on purpose),
// and puts that one back afterwards. Suppressed errors are heard only where a test asks.
class StepFaults : public testing::Test {
  protected:
    // Old reports are cleared before Hear goes in with false, so suppressed errors stay unheard
    // until HearSuppressedErrors; the capture starts here so Stderr() sees everything the test
    // writes.
    void SetUp() override {
        HeardReports().clear();
        previous_ = tabrix::rt::SetStepObserver({&Hear, false});
        testing::internal::CaptureStderr();
    }
    // A capture that Stderr() did not read is still ended here, so the next test can start its
    // own.
    void TearDown() override {
        if (!captured_) {
            testing::internal::GetCapturedStderr();
        }
        tabrix::rt::SetStepObserver(previous_);
    }
    // Keeps the same observer but asks for suppressed errors too.
    void HearSuppressedErrors() { tabrix::rt::SetStepObserver({&Hear, true}); }
    // The capture can be read only once, so this marks it as taken and TearDown does not end it a
    // second time.
    std::string Stderr() {
        captured_ = true;
        return testing::internal::GetCapturedStderr();
    }

  private:
    // The listener that was in place before SetUp; TearDown puts it back.
    tabrix::rt::StepListener previous_;
    bool captured_ = false;
};

// at(5) on a two-cell vector throws std::out_of_range, an internal fault; the second Step shows
// that the statement after a failed one still runs.
bool ProcedureWithAnOutOfRangeIndex(int& after) {
    std::vector<int> cells(2);
    const bool done = Step([&] { cells.at(5) = 1; });
    Step([&] { after = 1; });
    return done;
}

// value() on an empty optional throws std::bad_optional_access, a std::exception and so an
// internal fault.
bool ProcedureWithAnEmptyOptional() {
    std::optional<int> value;
    return Step([&] { (void)value.value(); });
}

// Throws an rt::Error, which Step treats as a suppressed error.
bool ProcedureWithAnErrorOfTheSystem() {
    return Step([] { throw Error(tabrix::rt::kErrPathNotFound, "Path not found"); });
}

// While the listener does not ask for suppressed errors, even the observer hears nothing of them.
TEST_F(StepFaults, AnErrorOfTheSystemIsSuppressedWithoutATraceWhileNobodyAsks) {
    EXPECT_FALSE(ProcedureWithAnErrorOfTheSystem());
    EXPECT_EQ(Stderr(), "");
    EXPECT_TRUE(Heard().empty());
}

TEST_F(StepFaults, ASuppressedErrorIsHeardWithItsProcedureNumberAndTextButNeverWritten) {
    HearSuppressedErrors();
    EXPECT_FALSE(ProcedureWithAnErrorOfTheSystem());
    EXPECT_EQ(Stderr(), "") << "the add-in writes nothing of a suppressed error";
    ASSERT_EQ(HeardReports().size(), 1u);
    const HeardReport& r = HeardReports()[0];
    EXPECT_EQ(r.kind, StepReportKind::kSuppressedError);
    EXPECT_NE(r.procedure.find("ProcedureWithAnErrorOfTheSystem"), std::string::npos)
        << r.procedure;
    // The report carries the number of kErrPathNotFound, here 76, and its line starts with the
    // kind and ends with ": 76 Path not found".
    EXPECT_EQ(r.number, 76);
    EXPECT_EQ(r.text, "Path not found");
    EXPECT_EQ(r.line.rfind("suppressed error in ", 0), 0u) << r.line;
    EXPECT_NE(r.line.find(": 76 Path not found"), std::string::npos) << r.line;
}

// Setting the flag back to false stops suppressed reports; with no observer at all,
// SuppressedErrorsHeard is false even though the flag is true.
TEST_F(StepFaults, NothingIsHeardOnceTheListenerStopsAsking) {
    HearSuppressedErrors();
    tabrix::rt::SetStepObserver({&Hear, false});
    EXPECT_FALSE(ProcedureWithAnErrorOfTheSystem());
    EXPECT_TRUE(Heard().empty());
    tabrix::rt::SetStepObserver({nullptr, true});
    EXPECT_FALSE(tabrix::rt::SuppressedErrorsHeard()) << "no observer, nobody to ask";
}

// What a place that swallows everything (catch (...)) reports, by what was thrown.
struct CaughtCase {
    const char* name;
    void (*thrower)();
    StepReportKind kind;
    int number;
    const char* text;
};

// There is one case for each class of thrown object. Only the rt::Error carries a number, and the
// others report 0. A throw that is not a std::exception has no text of its own, so its report uses
// a fixed text.
const CaughtCase kCaughtCases[] = {
    {"SystemError", [] { throw Error(tabrix::rt::kErrObjectRequired, "Object required"); },
     StepReportKind::kSuppressedError, 424, "Object required"},
    {"StandardException", [] { throw std::out_of_range("index 9"); },
     StepReportKind::kInternalFault, 0, "index 9"},
    {"AnythingElse", [] { throw 7; }, StepReportKind::kInternalFault, 0,
     "an exception that is not a std::exception"},
};

// Lets gtest print a case by its name instead of by its members.
void PrintTo(const CaughtCase& c, std::ostream* os) {
    *os << c.name;
}

// Combines the StepFaults listener and capture with a CaughtCase parameter.
class CaughtReports : public StepFaults, public testing::WithParamInterface<CaughtCase> {};

// Stands for a place with catch (...); ReportCaught is called from inside the handler, and its
// report names this procedure.
void SwallowingProcedure(void (*thrower)()) {
    try {
        thrower();
    } catch (...) {
        tabrix::rt::ReportCaught();
    }
}

TEST_P(CaughtReports, AreOfTheKindStepWouldGive) {
    HearSuppressedErrors();
    SwallowingProcedure(GetParam().thrower);
    const std::string err = Stderr();
    ASSERT_EQ(HeardReports().size(), 1u);
    const HeardReport& r = HeardReports()[0];
    EXPECT_EQ(r.kind, GetParam().kind);
    EXPECT_EQ(r.number, GetParam().number);
    EXPECT_EQ(r.text, GetParam().text);
    EXPECT_NE(r.procedure.find("SwallowingProcedure"), std::string::npos) << r.procedure;
    // Only a fault of the code reaches standard error.
    EXPECT_EQ(err, GetParam().kind == StepReportKind::kInternalFault ? r.line + "\n" : "");
}

// Each case's test name is its name field.
INSTANTIATE_TEST_SUITE_P(Thrown, CaughtReports, testing::ValuesIn(kCaughtCases),
                         [](const testing::TestParamInfo<CaughtCase>& info) {
                             return std::string(info.param.name);
                         });

// The single stderr line equals the heard line plus a newline, starts with "internal fault in ",
// and names the procedure the Step ran in.
TEST_F(StepFaults, AFaultOfTheCodeIsSkippedButWrittenAsOneLineNamingTheProcedure) {
    int after = 0;
    EXPECT_FALSE(ProcedureWithAnOutOfRangeIndex(after));
    EXPECT_EQ(after, 1) << "the next statement still runs";
    const std::string err = Stderr();
    ASSERT_EQ(Heard().size(), 1u);
    EXPECT_EQ(err, Heard()[0] + "\n");
    EXPECT_EQ(err.rfind("internal fault in ", 0), 0u) << err;
    EXPECT_NE(err.find("ProcedureWithAnOutOfRangeIndex"), std::string::npos) << err;
}

TEST_F(StepFaults, EachFaultIsItsOwnLine) {
    EXPECT_FALSE(ProcedureWithAnEmptyOptional());
    // The newline in the exception's text comes out as a blank, so the fault stays on one line.
    EXPECT_FALSE(Step([] { throw std::logic_error("two\nlines"); }));
    EXPECT_FALSE(Step([] { throw 42; }));
    const std::string err = Stderr();
    ASSERT_EQ(Heard().size(), 3u);
    EXPECT_NE(Heard()[0].find("ProcedureWithAnEmptyOptional"), std::string::npos) << Heard()[0];
    EXPECT_NE(Heard()[1].find("two lines"), std::string::npos) << Heard()[1];
    // Three faults give exactly three newlines: one line each, none of them split by its text.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;
}

// The observer every test program installs (tests/support) makes the line a failure of the test.
TEST(StepFaultsInTests, FailTheTestThatRanIntoThem) {
    // The capture keeps the fault line off the real stderr, while EXPECT_NONFATAL_FAILURE checks
    // that the installed observer raised a failure containing "internal fault in ".
    testing::internal::CaptureStderr();
    EXPECT_NONFATAL_FAILURE(Step([] { throw std::out_of_range("index 7"); }), "internal fault in ");
    testing::internal::GetCapturedStderr();
}

// ... but a suppressed error is never a failure, even when that observer is made to hear it.
TEST(StepFaultsInTests, NeverFailForASuppressedError) {
    // Setting a null observer returns the one installed, which must exist; it is then put back
    // asking for suppressed errors, and finally restored exactly as it was.
    const tabrix::rt::StepListener installed = tabrix::rt::SetStepObserver({nullptr, false});
    ASSERT_NE(installed.observer, nullptr);
    tabrix::rt::SetStepObserver({installed.observer, true});
    EXPECT_FALSE(Step([] { throw Error(tabrix::rt::kErrSubscript, "Subscript out of range"); }));
    tabrix::rt::SetStepObserver(installed);
}

}  // namespace
