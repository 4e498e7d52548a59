#pragma once

#include <optional>
#include <string>

namespace orvanta::cli {

struct SuggestOptions {
    std::string source;
    std::optional<std::string> reference;  // a copy whose sound is in step
    bool json = false;
    // Where to write the offset measured piece by piece against the copy, as a sync map.
    std::optional<std::string> mapPath;
    // The sound track to measure, by the file's stream index, as given; the first when absent.
    std::optional<std::string> track;
};

// `orvanta-cli suggest SOURCE [--reference COPY [--map MAP]] [--json]`: measures the offset and
// prints the suggestion in plain words with the fix options that apply it, or as one JSON object.
// With a map, the offset is measured piece by piece, written to MAP, and the pieces printed as a
// table, or in the JSON object as the file holds them. Returns the exit status: 0 with a
// suggestion, 6 without one.
int RunSuggest(const SuggestOptions& options);

}  // namespace orvanta::cli
