#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "measure/window_lags.h"

namespace orvanta {

// The grid a picture is compared by: fine enough that a scene with any structure changes some
// cells and not others, coarse enough that another copy's coding and scaling do not matter.
inline constexpr int kCellColumns = 16;
inline constexpr int kCellRows = 9;

// The part of the picture that is not black bars: rows and columns counted from each edge.
struct PictureBars {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
};

// The cells of a picture as the measurement reads them, on a grid of 100 slots a second: each
// cell's level kept once a frame, with the slot each frame starts showing in, and laid out on the
// grid only where it is read. A picture of 25 frames a second takes a quarter of the memory.
class PictureCells {
public:
    PictureCells() = default;
    // `levels` as CellLevels gives them, one sample a frame; `firstSlots` one a frame, rising, the
    // first 0; `gridEnd` the slot where the last frame stops showing.
    PictureCells(Channels levels, std::vector<std::int64_t> firstSlots, std::int64_t gridEnd);

    std::size_t cells() const { return levels_.size(); }
    std::size_t length() const { return static_cast<std::size_t>(gridEnd_); }  // in slots

    // Cell `cell`'s level in slots [from, to) of the grid, `to` at most length().
    std::vector<float> onGrid(std::size_t cell, std::size_t from, std::size_t to) const;
    // Every cell over the whole grid.
    Channels onGrid() const;

private:
    Channels levels_;
    std::vector<std::int64_t> firstSlots_;
    std::int64_t gridEnd_ = 0;
};

// Black bars of a letterboxed or pillarboxed picture: edge rows and columns none of whose pixels
// ever rises above black, from grey frames of `width` x `height` bytes; at most a quarter of the
// picture from each edge.
PictureBars FindBlackBars(const std::vector<std::uint8_t>& frames, int width, int height);

// Each cell's mean grey level (0..255) in every frame, the bars left out, from grey frames of
// `width` x `height` bytes: channel row * kCellColumns + column.
Channels CellLevels(const std::vector<std::uint8_t>& frames, int width, int height,
                    const PictureBars& bars);

// How one cell's level changes over `span` samples (0 for the first `span`).
std::vector<float> LevelChange(std::vector<float> level, int span);
// `squares` and the squares of `changes` added in order: a sum made a part at a time.
double AddSquares(const std::vector<float>& changes, double squares);
// The scale a cell's changes are read on, from the sum of the squares of `count` of them: their
// usual size (never finer than one grey level), so that a cell that changes often weighs no more
// than a quiet one that changes once, and coding noise in a still cell stays small.
double UsualChange(double squares, std::size_t count);

// Where the picture changes most, sample by sample: the mean of how much the most changed tenth
// of the cells changed their level since the sample before (0..255). A clap, a ball or a door
// that fills a corner counts as much as a flash of the whole frame.
std::vector<double> MostChangedCells(const Channels& levels);

// Where something in the picture turns back, frame by frame: for the frames of `frameSeconds`
// (each read at its middle from `levels`, 100 samples a second), how much of the cells' change
// into a frame the change out of it undoes, twice over, less how much of it stays, summed over the
// cells and scaled as MostChangedCells' tenth of them; none where that is not above 0. At its
// frame's first sample. A ball that bounces, a hand that strikes and goes back: where each stops
// and turns; steady motion comes to about nothing (as much is undone as stays) and a cut or a
// flash that stays to less.
std::vector<double> PictureTurns(const Channels& levels, double frameSeconds);

}  // namespace orvanta
