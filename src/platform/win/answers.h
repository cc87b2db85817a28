// The answers that message boxes, input boxes and the common dialogs take.
//
// Answers are queued first in, first out, before the action that needs them. A box that needs
// an answer and finds none fails, naming the box; an answer of a kind the box cannot take fails
// too and stays queued (nothing is half-applied). What is left over at the end of a script is an
// error of the script (CheckNoAnswersLeft).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace tabrix::win {

enum class AnswerKind { kInput, kYes, kNo, kOk, kCancel, kFile, kColor, kPicture };

struct Answer {
    AnswerKind kind = AnswerKind::kOk;
    std::string text;        // kInput: the text typed; kFile, kPicture: the path
    std::int32_t color = 0;  // kColor: 0x00BBGGRR
};

// "input Blue", "yes", "file /tmp/a.axp", "color #FF8000" ...
std::string DescribeAnswer(const Answer& answer);

void QueueAnswer(Answer answer);
std::size_t PendingAnswers();
void ClearAnswers();

// Takes the first answer when it is of one of the kinds given. `what` names the box for errors:
// none queued gives rt::Error(kErrNoInput), another kind rt::Error(kErrInvalidCall).
Answer TakeAnswer(const std::string& what, std::initializer_list<AnswerKind> accepted);
// Takes the first answer only when it is of kind `kind` (an OK-only box takes a queued "ok").
bool TakeAnswerIf(AnswerKind kind);

// Fails with rt::Error(kErrInvalidCall) naming the first answer still queued.
void CheckNoAnswersLeft();

}  // namespace tabrix::win
