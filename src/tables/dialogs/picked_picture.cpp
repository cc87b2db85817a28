/*
 * Makes a picked picture's path relative to the open web and turns each "%20" in it into a blank.
 */
#include "tables/dialogs/picked_picture.h"

#include "addin/shared/AModule.h"

namespace tabrix::tables {

std::string BackgroundImageText(std::string_view source, std::string_view webLocation) {
    std::string_view s = source;
    if (!webLocation.empty()) {
        const std::size_t at = s.find(webLocation);
        if (at != std::string_view::npos) {
            const std::string_view rest = s.substr(at + webLocation.size());
            // Only the first occurrence of the web address is tried: "C:\web\img\a%20b.gif" with
            // the web "C:\web" gives "img\a b.gif".
            if (rest.size() >= 2 && (rest.front() == '/' || rest.front() == '\\')) {
                s = rest.substr(1);
            }
        }
    }
    return AModule::ReplaceAll(s, "%20", " ");
}

}  // namespace tabrix::tables
