#include "measure/picture_cells.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace orvanta {

namespace {

// The cell levels are sampled this many times a second (as the envelopes are).
constexpr double kPictureSamplesPerSecond = 100;

// Brighter than the black of limited-range video plus its coding noise.
constexpr std::uint8_t kAboveBlack = 40;

// A pixel's share in a cell along one side: the part of the cell's width it covers.
struct Share {
    int cell;
    double weight;
};

// For each of `count` pixels along one side, its shares in the `cells` equal parts of the pixels
// [first, last); at most two, since a cell is wider than a pixel.
std::vector<std::vector<Share>> shares(int count, int first, int last, int cells) {
    std::vector<std::vector<Share>> result(static_cast<std::size_t>(count));
    const double width = static_cast<double>(last - first) / cells;
    for (int pixel = first; pixel < last; ++pixel) {
        for (int cell = 0; cell < cells; ++cell) {
            const double from = first + cell * width;
            const double overlap =
                std::min<double>(from + width, pixel + 1) - std::max<double>(from, pixel);
            if (overlap > 0) {
                result[static_cast<std::size_t>(pixel)].push_back({cell, overlap / width});
            }
        }
    }
    return result;
}

// Where the source's frames start on the grid of samples, in samples (0 up to one frame's worth),
// for a picture of frames `frameSamples` samples long: the start that puts the most of the
// picture's change between one sample and the next on the first sample of a frame. A container
// may start the picture a little after 0 (Matroska after the sound's priming), and a frame read
// across its edge would be half the one before.
double framePhase(const Channels& levels, double frameSamples) {
    const std::size_t count = levels[0].size();
    std::vector<double> change(count, 0.0);
    for (std::size_t n = 1; n < count; ++n) {
        for (const std::vector<float>& cell : levels) {
            change[n] += std::abs(cell[n] - cell[n - 1]);
        }
    }
    // The samples are whole, so a range of starts a sample wide fits best: its middle is taken.
    constexpr double kPhaseStep = 0.05;  // of a sample: finer than any frame rate's remainder
    double firstBest = 0;
    double lastBest = 0;
    double bestChange = -1;
    for (double phase = 0; phase < frameSamples; phase += kPhaseStep) {
        double onStarts = 0;
        for (double start = phase; start < static_cast<double>(count); start += frameSamples) {
            const auto first = static_cast<std::size_t>(std::ceil(start));
            onStarts += first < count ? change[first] : 0;
        }
        if (onStarts > bestChange) {
            bestChange = onStarts;
            firstBest = lastBest = phase;
        } else if (onStarts == bestChange && phase - lastBest <= kPhaseStep * 1.5) {
            lastBest = phase;
        }
    }
    return (firstBest + lastBest) / 2;
}

}  // namespace

PictureCells::PictureCells(Channels levels, std::vector<std::int64_t> firstSlots,
                           std::int64_t gridEnd)
    : levels_(std::move(levels)), firstSlots_(std::move(firstSlots)), gridEnd_(gridEnd) {}

std::vector<float> PictureCells::onGrid(std::size_t cell, std::size_t from, std::size_t to) const {
    std::vector<float> grid(to > from ? to - from : 0, 0.0f);
    const std::vector<float>& level = levels_[cell];
    // The frame that shows in slot `from`: the last to start at or before it.
    const auto after =
        std::upper_bound(firstSlots_.begin(), firstSlots_.end(), static_cast<std::int64_t>(from));
    std::size_t frame = after == firstSlots_.begin()
                            ? 0
                            : static_cast<std::size_t>(after - firstSlots_.begin()) - 1;
    for (std::size_t slot = from; slot < to && frame < level.size(); ++frame) {
        const std::size_t ends = frame + 1 < firstSlots_.size()
                                     ? static_cast<std::size_t>(firstSlots_[frame + 1])
                                     : length();
        for (; slot < std::min(ends, to); ++slot) {
            grid[slot - from] = level[frame];
        }
    }
    return grid;
}

Channels PictureCells::onGrid() const {
    Channels grid;
    for (std::size_t cell = 0; cell < cells(); ++cell) {
        grid.push_back(onGrid(cell, 0, length()));
    }
    return grid;
}

PictureBars FindBlackBars(const std::vector<std::uint8_t>& frames, int width, int height) {
    PictureBars bars;
    const std::size_t frameBytes = static_cast<std::size_t>(width * height);
    if (frameBytes == 0 || frames.size() < frameBytes) {
        return bars;
    }
    std::vector<std::uint8_t> brightest(frameBytes, 0);
    for (std::size_t at = 0; at + frameBytes <= frames.size(); at += frameBytes) {
        for (std::size_t i = 0; i < frameBytes; ++i) {
            brightest[i] = std::max(brightest[i], frames[at + i]);
        }
    }
    const auto dark = [&](int x, int y) {
        return brightest[static_cast<std::size_t>(y * width + x)] < kAboveBlack;
    };
    const auto darkRow = [&](int y) {
        for (int x = 0; x < width; ++x) {
            if (!dark(x, y)) {
                return false;
            }
        }
        return true;
    };
    const auto darkColumn = [&](int x) {
        for (int y = 0; y < height; ++y) {
            if (!dark(x, y)) {
                return false;
            }
        }
        return true;
    };
    while (bars.top < height / 4 && darkRow(bars.top)) {
        ++bars.top;
    }
    while (bars.bottom < height / 4 && darkRow(height - 1 - bars.bottom)) {
        ++bars.bottom;
    }
    while (bars.left < width / 4 && darkColumn(bars.left)) {
        ++bars.left;
    }
    while (bars.right < width / 4 && darkColumn(width - 1 - bars.right)) {
        ++bars.right;
    }
    // A picture dark all over has no bars, only darkness.
    if (bars.top == height / 4 && bars.left == width / 4) {
        return {};
    }
    return bars;
}

Channels CellLevels(const std::vector<std::uint8_t>& frames, int width, int height,
                    const PictureBars& bars) {
    const std::size_t frameBytes = static_cast<std::size_t>(width * height);
    if (frameBytes == 0) {
        return {};
    }
    const std::size_t count = frames.size() / frameBytes;
    const auto across = shares(width, bars.left, width - bars.right, kCellColumns);
    const auto down = shares(height, bars.top, height - bars.bottom, kCellRows);
    Channels levels(kCellColumns * kCellRows, std::vector<float>(count, 0.0f));
    std::vector<double> cells(static_cast<std::size_t>(kCellColumns * kCellRows));
    for (std::size_t n = 0; n < count; ++n) {
        const std::uint8_t* frame = frames.data() + n * frameBytes;
        std::fill(cells.begin(), cells.end(), 0.0);
        for (int y = 0; y < height; ++y) {
            for (const Share& row : down[static_cast<std::size_t>(y)]) {
                double* cellRow = cells.data() + row.cell * kCellColumns;
                for (int x = 0; x < width; ++x) {
                    const double value = row.weight * frame[y * width + x];
                    for (const Share& column : across[static_cast<std::size_t>(x)]) {
                        cellRow[column.cell] += column.weight * value;
                    }
                }
            }
        }
        for (std::size_t cell = 0; cell < cells.size(); ++cell) {
            levels[cell][n] = static_cast<float>(cells[cell]);
        }
    }
    return levels;
}

std::vector<float> LevelChange(std::vector<float> level, int span) {
    const std::size_t lag = static_cast<std::size_t>(span);
    // In place, from the end, so that each level is read before its own change replaces it.
    for (std::size_t t = level.size(); t-- > 0;) {
        level[t] = t >= lag ? level[t] - level[t - lag] : 0.0f;
    }
    return level;
}

double AddSquares(const std::vector<float>& changes, double squares) {
    for (const float change : changes) {
        squares += static_cast<double>(change) * change;
    }
    return squares;
}

double UsualChange(double squares, std::size_t count) {
    return std::max(1.0, std::sqrt(squares / static_cast<double>(std::max<std::size_t>(1, count))));
}

std::vector<double> MostChangedCells(const Channels& levels) {
    if (levels.empty()) {
        return {};
    }
    const std::size_t count = levels[0].size();
    const std::size_t most = std::max<std::size_t>(1, levels.size() / 10);
    std::vector<double> result(count, 0.0);
    std::vector<double> changes(levels.size());
    for (std::size_t t = 1; t < count; ++t) {
        for (std::size_t cell = 0; cell < levels.size(); ++cell) {
            changes[cell] = std::abs(levels[cell][t] - levels[cell][t - 1]);
        }
        std::nth_element(changes.begin(), changes.begin() + static_cast<long>(most - 1),
                         changes.end(), std::greater<>());
        double sum = 0;
        for (std::size_t i = 0; i < most; ++i) {
            sum += changes[i];
        }
        result[t] = sum / static_cast<double>(most);
    }
    return result;
}

std::vector<double> PictureTurns(const Channels& levels, double frameSeconds) {
    if (levels.empty() || frameSeconds <= 0) {
        return {};
    }
    const std::size_t count = levels[0].size();
    std::vector<double> turns(count, 0.0);
    const double frameSamples = frameSeconds * kPictureSamplesPerSecond;
    const double phase = framePhase(levels, frameSamples);
    const auto sampleAt = [&](double frame) {
        return static_cast<std::size_t>(std::lround(phase + frame * frameSamples));
    };
    const double scale = static_cast<double>(std::max<std::size_t>(1, levels.size() / 10));
    for (std::size_t frame = 1; sampleAt(static_cast<double>(frame) + 1.5) < count; ++frame) {
        // Each frame read at its middle, well away from the samples where it starts and ends.
        const double at = static_cast<double>(frame);
        const std::size_t before = sampleAt(at - 0.5);
        const std::size_t now = sampleAt(at + 0.5);
        const std::size_t after = sampleAt(at + 1.5);
        double sum = 0;
        for (const std::vector<float>& cell : levels) {
            const double into = cell[now] - cell[before];
            const double out = cell[after] - cell[now];
            const double stays = std::abs(into + out);
            const double undone = (std::abs(into) + std::abs(out) - stays) / 2;
            sum += 2 * undone - stays;
        }
        // The first sample that shows the frame.
        const auto start = static_cast<std::size_t>(std::ceil(phase + at * frameSamples));
        if (start < count) {
            turns[start] = std::max(0.0, sum / scale);
        }
    }
    return turns;
}

}  // namespace orvanta
