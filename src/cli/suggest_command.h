#pragma once

#include <optional>
#include <string>

namespace orvanta::cli {

struct SuggestOptions {
    std::string source;
    std::optional<std::string> reference;  // a copy whose sound is in step
    bool json = false;
};

// `orvanta-cli suggest SOURCE [--reference COPY] [--json]`: measures the offset and prints the
// suggestion in plain words with the fix options that apply it, or as one JSON object. Returns
// the exit status: 0 with a suggestion, 6 without one.
int RunSuggest(const SuggestOptions& options);

}  // namespace orvanta::cli
