/*
 * A process-wide first-in, first-out queue of dialog answers: scripts push with QueueAnswer, boxes
 * pull with TakeAnswer or TakeAnswerIf, and CheckNoAnswersLeft reports leftovers. All of them
 * share the one deque that Queue makes on first use.
 */
#include "platform/win/answers.h"

#include <algorithm>
#include <cstdio>
#include <deque>

#include "platform/rt/error.h"
#include "platform/win/colour_text.h"
#include "platform/win/input_fault.h"

namespace tabrix::win {
namespace {

std::deque<Answer>& Queue() {
    static std::deque<Answer> answers;
    return answers;
}

}  // namespace

std::string DescribeAnswer(const Answer& answer) {
    switch (answer.kind) {
        case AnswerKind::kInput:
            return "input " + answer.text;
        case AnswerKind::kYes:
            return "yes";
        case AnswerKind::kNo:
            return "no";
        case AnswerKind::kOk:
            return "ok";
        case AnswerKind::kCancel:
            return "cancel";
        case AnswerKind::kFile:
            return "file " + answer.text;
        case AnswerKind::kColor:
            return "color " + HtmlColourText(answer.color);
        case AnswerKind::kPicture:
            return "picture " + answer.text;
    }
    // Reached only for a kind value outside the enumerators.
    return "?";
}

void QueueAnswer(Answer answer) {
    Queue().push_back(std::move(answer));
}

std::size_t PendingAnswers() {
    return Queue().size();
}

void ClearAnswers() {
    Queue().clear();
}

// Both failures leave the queue as it was, so a refused answer stays first; each is noted through
// NoteInputFault before the throw.
Answer TakeAnswer(const std::string& what, std::initializer_list<AnswerKind> accepted) {
    auto& queue = Queue();
    if (queue.empty()) {
        const std::string message = what + " needs an answer and none is queued";
        NoteInputFault(message);
        throw rt::Error(rt::kErrNoInput, message);
    }
    if (std::find(accepted.begin(), accepted.end(), queue.front().kind) == accepted.end()) {
        const std::string message =
            what + " cannot take the answer \"" + DescribeAnswer(queue.front()) + "\"";
        NoteInputFault(message);
        throw rt::Error(rt::kErrInvalidCall, message);
    }
    Answer answer = std::move(queue.front());
    queue.pop_front();
    return answer;
}

// Unlike TakeAnswer, an empty queue or another kind is no error: it returns false and the queue is
// untouched.
bool TakeAnswerIf(AnswerKind kind) {
    auto& queue = Queue();
    if (queue.empty() || queue.front().kind != kind) {
        return false;
    }
    queue.pop_front();
    return true;
}

// Reports without removing anything: two answers left with "yes" first give "2 answers left
// unused, the first "yes"".
void CheckNoAnswersLeft() {
    auto& queue = Queue();
    if (!queue.empty()) {
        const std::string first = DescribeAnswer(queue.front());
        const std::size_t count = queue.size();
        throw rt::Error(rt::kErrInvalidCall, std::to_string(count) + " answer" +
                                                 (count == 1 ? "" : "s") +
                                                 " left unused, the first \"" + first + "\"");
    }
}

}  // namespace tabrix::win
