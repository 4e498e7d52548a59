/*
 * Splits each chunk it is given into lines, keeping their ends, and gathers them until a line that
 * is neither blank nor led by a space follows the "Input #" line. It returns the gathered text
 * once, without that ending line, and returns nothing on every later call.
 */
#include "job/input_description.h"

#include <string_view>
#include <utility>

namespace orvanta {

namespace {
// Far above any real description of a file: a flooding encoder cannot fill the memory.
constexpr std::size_t kLongestDescription = std::size_t{1} << 20;
}  // namespace

std::optional<std::string> InputDescriptionReader::add(const std::string& lines) {
    std::string_view rest = lines;
    while (!done_ && !rest.empty()) {
        const std::size_t end = rest.find_first_of("\r\n");
        const std::size_t next = end == std::string_view::npos ? rest.size() : end + 1;
        const std::string_view line = rest.substr(0, next);
        rest.remove_prefix(next);
        const bool blank = line.find_first_not_of("\r\n") == std::string_view::npos;
        // The "Input #" line cannot end the block itself, because inInput_ is set only after this
        // test.
        if (inInput_ && !blank && line.front() != ' ') {
            done_ = true;
            return std::move(gathered_);
        }
        inInput_ = inInput_ || line.starts_with("Input #");
        // A line past the cap is dropped but still scanned, so the block's end is still found.
        if (gathered_.size() + line.size() <= kLongestDescription) {
            gathered_ += line;
        }
    }
    return std::nullopt;
}

}  // namespace orvanta
