/*
 * Keeps one observer and one log, made on first use. Every report is logged before the observer
 * hears of it.
 */
#include "platform/win/dialog_observer.h"

#include <utility>

namespace tabrix::win {
namespace {

DialogObserver& Observer() {
    static DialogObserver observer;
    return observer;
}

std::vector<Shown>& Log() {
    static std::vector<Shown> log;
    return log;
}

}  // namespace

DialogObserver SetDialogObserver(DialogObserver observer) {
    return std::exchange(Observer(), std::move(observer));
}

void ReportShown(Shown shown) {
    Log().push_back(shown);
    // The copy keeps the observer alive even if it calls SetDialogObserver while it runs.
    if (const DialogObserver observer = Observer()) {
        observer(shown);
    }
}

const std::vector<Shown>& ShownLog() {
    return Log();
}

void ClearShownLog() {
    Log().clear();
}

}  // namespace tabrix::win
