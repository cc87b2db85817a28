// A clean dialog platform for each test: virtual clock, a queue of input steps, no messages,
// answers or shown records left from another test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/win/answers.h"
#include "platform/win/clock.h"
#include "platform/win/dialog_observer.h"
#include "platform/win/driver.h"
#include "platform/win/form.h"
#include "platform/win/input_fault.h"
#include "platform/win/input_source.h"
#include "platform/win/message_loop.h"

namespace tabrix::win {

class PlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clock_ = std::make_shared<VirtualClock>(1000);
        SetClock(clock_);
        input_ = std::make_shared<QueueSource>();
        SetInputSource(input_);
        ClearMessages();
        ClearAnswers();
        ClearShownLog();
        ReleaseMouseButtons();
        TakeInputFault();
    }
    void TearDown() override {
        UnloadAllForms();
        SetClock(nullptr);
        SetInputSource(nullptr);
        ClearMessages();
        ClearAnswers();
        ClearShownLog();
    }
    // Queues one step of author input.
    void Then(QueueSource::Step step) { input_->Push(std::move(step)); }

    std::shared_ptr<VirtualClock> clock_;
    std::shared_ptr<QueueSource> input_;
};

}  // namespace tabrix::win
