/*
 * Runs the colour, open and save dialogs against the answer queue: each reports what it shows,
 * then takes a queued answer of its kind or a cancel. A cancel leaves color_ and file_name_ as
 * they were, and it throws only when cancelError_ is set.
 */
#include "platform/win/common_dialog.h"

#include <filesystem>

#include "platform/rt/error.h"
#include "platform/win/answers.h"
#include "platform/win/colour_text.h"
#include "platform/win/dialog_observer.h"

namespace tabrix::win {

std::string CommonDialog::FileTitle() const {
    return std::filesystem::path(file_name_).filename().string();
}

bool CommonDialog::Cancelled() {
    if (cancelError_) {
        throw rt::Error(rt::kErrCancel, "Cancel was selected.");
    }
    return true;
}

void CommonDialog::ShowColor() {
    ReportShown(Shown{ShownKind::kColorDialog, "", "Color", HtmlColourText(color_), flags_, ""});
    const Answer answer =
        TakeAnswer("the colour dialog", {AnswerKind::kColor, AnswerKind::kCancel});
    if (answer.kind == AnswerKind::kCancel) {
        Cancelled();
        return;
    }
    // The answer's top byte is dropped, keeping 0x00BBGGRR.
    color_ = answer.color & 0x00FFFFFF;
}

void CommonDialog::ShowOpen() {
    ShowFile(false);
}

void CommonDialog::ShowSave() {
    ShowFile(true);
}

void CommonDialog::ShowFile(bool save) {
    const std::string title = !title_.empty() ? title_ : save ? "Save As" : "Open";
    ReportShown(Shown{save ? ShownKind::kSaveDialog : ShownKind::kOpenDialog, "", title, initDir_,
                      flags_, filter_});
    const Answer answer =
        TakeAnswer(std::string(save ? "the save dialog" : "the open dialog") + " \"" + title + "\"",
                   {AnswerKind::kFile, AnswerKind::kCancel});
    if (answer.kind == AnswerKind::kCancel) {
        Cancelled();
        return;
    }
    std::filesystem::path path(answer.text);
    // A relative answer is resolved against initDir_ when one is set.
    if (path.is_relative() && !initDir_.empty()) {
        path = std::filesystem::path(initDir_) / path;
    }
    std::string ext = defaultExt_;
    // Leading '*' and '.' are stripped: "*.axp" becomes "axp".
    while (!ext.empty() && (ext.front() == '*' || ext.front() == '.')) {
        ext.erase(ext.begin());
    }
    // A default extension makes a file of a name, never of a folder: "" and "dir/" stay names of
    // no file for the caller to refuse, not a hidden ".axp".
    const std::filesystem::path own = path.filename();
    const bool namesAFile = !own.empty() && own != "." && own != "..";
    // Only a save adds the extension, and only to a name without one: "report" becomes
    // "report.axp", while "report.txt" stays.
    if (save && !ext.empty() && namesAFile && !path.has_extension()) {
        path += "." + ext;
    }
    file_name_ = path.string();
}

}  // namespace tabrix::win
