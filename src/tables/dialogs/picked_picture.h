// The background image text of a picture the author picked through the editor's picture dialog.
#pragma once

#include <string>
#include <string_view>

namespace tabrix::tables {

// The picked source made relative to the open web and read with "%20" as a blank. When the web's
// address (`webLocation`, empty with no web open) occurs in the source, followed by a separator
// ("/" or "\") and at least one more character, what follows that separator is kept; a source
// in which the address stands otherwise is kept whole, so no character of a path outside the web
// is cut away at random.
std::string BackgroundImageText(std::string_view source, std::string_view webLocation);

}  // namespace tabrix::tables
