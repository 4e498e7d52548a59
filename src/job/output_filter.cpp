/*
 * Builds the save dialog's filter and default extension from a source path, and refuses output
 * names without an extension. The source's own extension comes first as an upper and lower case
 * pair. Each listed video extension that differs from it, ignoring case, follows as another such
 * pair.
 */
#include "job/output_filter.h"

#include "media/video_extensions.h"
#include "text/file_extension.h"
#include "text/letter_case.h"

namespace orvanta {

OutputFilter BuildOutputFilter(std::string_view sourcePath) {
    const std::string extension = FileExtension(sourcePath);
    OutputFilter result;
    result.filter = "*" + UpperCased(extension) + "|*" + LowerCased(extension) + "|";
    result.defaultExtension = extension.empty() ? std::string() : extension.substr(1);

    // Entries of the list look like "*.AVI;".
    std::string_view rest = VideoExtensionList;
    for (std::size_t end = rest.find(';'); end != std::string_view::npos; end = rest.find(';')) {
        // Skipping the leading "*." turns "*.AVI;" into "AVI", so it compares against the dotless
        // default extension.
        const std::string_view entry = rest.substr(2, end - 2);
        if (UpperCased(entry) != UpperCased(result.defaultExtension)) {
            result.filter += "*." + UpperCased(entry) + "|*." + LowerCased(entry) + "|";
        }
        rest = rest.substr(end + 1);
    }
    return result;
}

std::string OutputNameProblem(std::string_view outputPath) {
    // Fewer than two characters means there is no extension, or only a lone dot.
    if (FileExtension(outputPath).size() < 2) {
        return "The name of the corrected video needs an extension, such as .mp4, which tells "
               "the encoder what kind of file to write.";
    }
    return {};
}

}  // namespace orvanta
