// The picture path the editor's picture dialog hands back, as Insert Table's picture button takes
// it: `PickPictureSrc` runs the editor's dialog over a hidden marker and reads the source the
// editor wrote, which becomes the background image text (relative to the web) and is looked up
// in the web. The input is a byte choosing the open page, then the dialog's answer ("@WEB": the
// web's folder; no answer at all is a cancel).
//
// The page and its selection stay as they were, no marker is left behind, and a picture the
// editor took gives the source it wrote (its file's clean path); a cancel, a name holding a zero
// byte or a file the editor refuses gives "".
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "addin/shared/AModule.h"
#include "fuzz_editor.h"
#include "fuzz_finding.h"
#include "platform/page/document.h"
#include "platform/page/element.h"
#include "platform/page/selection.h"
#include "platform/page/text_range.h"
#include "platform/rt/error.h"
#include "tables/dialogs/picked_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    if (size < 1) {
        return 0;
    }
    fuzzing::Editor& editor = fuzzing::TheEditor();
    editor.OpenPage(data[0]);
    std::optional<std::string> answer;
    if (size > 1) {
        answer = editor.Expand(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    }
    editor.App().SetPictureAnswerer([&] { return answer; });

    const auto doc = editor.App().PageDocument();
    doc->selection().setCaretIn(doc->body(), (data[0] & 0x80) != 0);
    const std::string before = doc->documentElement()->outerHTML();
    const std::string selected = doc->selection().createRange().htmlText();

    const std::string source = AModule::PickPictureSrc();

    if (doc->documentElement()->outerHTML() != before ||
        doc->selection().createRange().htmlText() != selected) {
        fuzzing::Finding("the page or its selection changed");
    }
    // The editor takes the answer as a clean absolute path, and only a regular file.
    std::error_code error;
    const fs::path clean = answer && !answer->empty()
                               ? fs::absolute(fs::path(*answer)).lexically_normal()
                               : fs::path();
    // A name holding a zero byte names no file (the system would stop reading it there).
    const bool isPicture = !clean.empty() && clean.native().find('\0') == std::string::npos &&
                           fs::is_regular_file(clean, error);
    if (source != (isPicture ? clean.string() : "")) {
        fuzzing::Finding("the source read back is not the picture the editor took");
    }

    const std::string image =
        tabrix::tables::BackgroundImageText(source, editor.App().OpenWeb()->WebLocation());
    try {
        (void)editor.App().OpenWeb()->TopFolder()->FolderFiles()->Item(image);
    } catch (const tabrix::rt::Error&) {
        // Not a file of the web: Insert Table then keeps the text as it stands.
    }
    return 0;
}
