#include "media/video_extensions.h"

namespace orvanta {

std::string OpenDialogFilter() {
    return "Video Files|" + std::string(VideoExtensionList) + "|";
}

std::string FileExtension(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos ||
        path.find_first_of("/\\:", dot) != std::string_view::npos) {
        return {};
    }
    return std::string(path.substr(dot));
}

std::string UpperCased(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return result;
}

std::string LowerCased(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

bool PassesExtensionTest(std::string_view path) {
    const std::string extension = UpperCased(FileExtension(path));
    return !extension.empty() && VideoExtensionList.find(extension) != std::string_view::npos;
}

}  // namespace orvanta
