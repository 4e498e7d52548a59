/*
 * Builds the open dialog's video filter from the shared extension list, and tests a path's
 * upper-cased extension against that same list.
 */
#include "media/video_extensions.h"

#include "text/file_extension.h"
#include "text/letter_case.h"

namespace orvanta {

std::string OpenDialogFilter() {
    return "Video Files|" + std::string(VideoExtensionList) + "|";
}

bool PassesExtensionTest(std::string_view path) {
    const std::string extension = UpperCased(FileExtension(path));
    return !extension.empty() && VideoExtensionList.find(extension) != std::string_view::npos;
}

}  // namespace orvanta
