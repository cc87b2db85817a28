#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rt/error.h"

namespace {

using tabrix::rt::Error;
using tabrix::rt::Step;

std::vector<std::string>& Heard() {
    static std::vector<std::string> lines;
    return lines;
}

void Hear(std::string_view line) {
    Heard().emplace_back(line);
}

// Listens in place of the test programs' own observer (which would fail these tests on purpose),
// and puts that one back afterwards.
class StepFaults : public testing::Test {
  protected:
    void SetUp() override {
        Heard().clear();
        previous_ = tabrix::rt::SetInternalFaultObserver(&Hear);
        testing::internal::CaptureStderr();
    }
    void TearDown() override {
        if (!captured_) {
            testing::internal::GetCapturedStderr();
        }
        tabrix::rt::SetInternalFaultObserver(previous_);
    }
    std::string Stderr() {
        captured_ = true;
        return testing::internal::GetCapturedStderr();
    }

  private:
    tabrix::rt::InternalFaultObserver previous_ = nullptr;
    bool captured_ = false;
};

bool ProcedureWithAnOutOfRangeIndex(int& after) {
    std::vector<int> cells(2);
    const bool done = Step([&] { cells.at(5) = 1; });
    Step([&] { after = 1; });
    return done;
}

bool ProcedureWithAnEmptyOptional() {
    std::optional<int> value;
    return Step([&] { (void)value.value(); });
}

bool ProcedureWithAnErrorOfTheSystem() {
    return Step([] { throw Error(tabrix::rt::kErrPathNotFound, "Path not found"); });
}

TEST_F(StepFaults, AnErrorOfTheSystemIsSuppressedWithoutATrace) {
    EXPECT_FALSE(ProcedureWithAnErrorOfTheSystem());
    EXPECT_EQ(Stderr(), "");
    EXPECT_TRUE(Heard().empty());
}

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
    EXPECT_FALSE(Step([] { throw std::logic_error("two\nlines"); }));
    EXPECT_FALSE(Step([] { throw 42; }));
    const std::string err = Stderr();
    ASSERT_EQ(Heard().size(), 3u);
    EXPECT_NE(Heard()[0].find("ProcedureWithAnEmptyOptional"), std::string::npos) << Heard()[0];
    EXPECT_NE(Heard()[1].find("two lines"), std::string::npos) << Heard()[1];
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;
}

// The observer every test program installs (tests/support) makes the line a failure of the test.
TEST(StepFaultsInTests, FailTheTestThatRanIntoThem) {
    testing::internal::CaptureStderr();
    EXPECT_NONFATAL_FAILURE(Step([] { throw std::out_of_range("index 7"); }), "internal fault in ");
    testing::internal::GetCapturedStderr();
}

}  // namespace
