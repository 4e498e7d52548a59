#pragma once

#include <string>
#include <string_view>

namespace orvanta {

struct OutputFilter {
    std::string filter;            // "*.MP4|*.mp4|*.AVI|*.avi|...": description|pattern pairs
    std::string defaultExtension;  // the source's extension without its dot, case kept
};

// The save dialog's filter for a source: the source's own extension first, then every video
// extension that differs from it.
OutputFilter BuildOutputFilter(std::string_view sourcePath);

}  // namespace orvanta
