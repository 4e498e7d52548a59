#include "cli/close_name.h"

#include <algorithm>

namespace orvanta::cli {

namespace {

// Edits (insertion, deletion, change, swap of two neighbours) from one text to the other.
std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) {
        d[i][0] = i;
    }
    for (std::size_t j = 0; j <= b.size(); ++j) {
        d[0][j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

// Letters of a name, without the dashes of an option.
std::size_t letters(const std::string& name) {
    return name.size() - std::min(name.find_first_not_of('-'), name.size());
}

}  // namespace

std::optional<std::string> ClosestName(const std::string& typed,
                                       const std::vector<std::string>& known) {
    // A text far longer than any name is no typing slip; it is not compared letter by letter.
    constexpr std::size_t kLongestCompared = 64;
    if (typed.size() > kLongestCompared || letters(typed) == 0) {
        return std::nullopt;
    }
    const std::size_t allowed = std::max<std::size_t>(1, letters(typed) / 3);
    std::optional<std::string> best;
    std::size_t bestDistance = allowed + 1;
    bool tie = false;
    for (const std::string& name : known) {
        const std::size_t distance = name.starts_with(typed) ? 1 : editDistance(typed, name);
        if (distance < bestDistance) {
            best = name;
            bestDistance = distance;
            tie = false;
        } else if (distance == bestDistance && best != name) {
            tie = true;
        }
    }
    return tie ? std::nullopt : best;
}

}  // namespace orvanta::cli
