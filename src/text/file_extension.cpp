/*
 * Cuts a path's extension at its last dot.
 */
#include "text/file_extension.h"

namespace orvanta {

std::string FileExtension(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    // In "a.b/c" a "/" follows the dot, so there is no extension.
    if (dot == std::string_view::npos ||
        path.find_first_of("/\\:", dot) != std::string_view::npos) {
        return {};
    }
    return std::string(path.substr(dot));
}

}  // namespace orvanta
