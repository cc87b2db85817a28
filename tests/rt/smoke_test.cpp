/*
 * Checks that Step swallows a thrown rt::Error and returns false, and runs a plain statement and
 * returns true.
 */
#include <gtest/gtest.h>

#include "platform/rt/error.h"

namespace {
TEST(Step, SwallowsAFailingStatementAndReportsIt) {
    int after = 0;
    EXPECT_FALSE(tabrix::rt::Step([] { throw tabrix::rt::Error(tabrix::rt::kErrOverflow, "Overflow"); }));
    EXPECT_TRUE(tabrix::rt::Step([&] { after = 1; }));
    EXPECT_EQ(after, 1);
}
}  // namespace
