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

// Why the output cannot be written under this name, or empty when it can: the encoder chooses
// what to write by the extension, so a name without one is refused before the job.
std::string OutputNameProblem(std::string_view outputPath);

}  // namespace orvanta
