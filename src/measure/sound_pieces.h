#pragma once

#include <optional>
#include <vector>

#include "measure/lag_line.h"
#include "measure/lag_pieces.h"
#include "measure/sound_line.h"
#include "measure/window_lags.h"

namespace orvanta {

// How one sound is looked for in another piece by piece.
struct SoundPieceSearch {
    // The speeds the other may run at as a whole (CopySpeedsSearch: its own, PAL's both ways).
    SoundLineSearch speeds = CopySpeedsSearch();
    // The farthest a piece may stand from the largest piece, either way, in seconds.
    double largestJump = 2.5;
    // The highest peaks kept per window of the level changes: more where the two sounds share
    // only part of what is heard, whose true peak may then come third or fourth.
    int candidates = 3;
    // The pieces, and where each jump lies, are told by windows of the waveforms, whitened,
    // rather than of the level changes (the largest piece's line is found by the level changes
    // either way): where the two sounds share only part of what is heard (other speech over the
    // same music and effects), a window's level changes seldom match, its waveforms do. Slower,
    // as each window is looked for among the waveforms' samples over twice the largest jump.
    bool byWaveforms = false;
};

// A stretch of the source over which the other sound lies on one line.
struct SoundPiece {
    // The source's seconds. Where the other lacks a stretch of the source between two pieces,
    // the earlier one ends where that stretch starts and the later one starts where it ends;
    // elsewhere one piece ends where the next starts. The first starts at 0, the last ends with
    // the source's sound.
    double from = 0;
    double to = 0;
    // The other's sound against the source's, to the sample where its waveforms agree (`exact`);
    // else from the level changes. `agreeing` counts the windows of the level changes.
    LagLine sound;
    std::optional<LagLine> exact;  // the waveforms' own line, with their windows' counts
};

// What the search found, and the windows it found it from.
struct SoundPieces {
    LagLine largest;                        // the largest piece's line, from the level changes
    std::vector<WindowCandidates> windows;  // windows of the level changes along `largest`
    std::vector<LagPiece> lagPieces;        // those windows' lags as pieces, against `largest`
    PieceRule rule;                         // how they were fitted
    std::vector<SoundPiece> pieces;
};

// Where `other` lies against `source` (both mono at `rate`) piece by piece: the largest piece's
// line first (CoarseSoundLine, at any of the speeds searched), then windows of the sounds' level
// changes (or waveforms) along it, within the largest jump either way, cut into pieces
// (FitLagPieces), each corrected to the sample by the waveforms (ExactSoundLine), and each jump
// placed where short windows of the level changes say (where the sound after it starts, and where
// the sound before it ends). Nothing when the other has no line against the source, or no piece
// stands.
std::optional<SoundPieces> FindSoundPieces(const std::vector<float>& source,
                                           const std::vector<float>& other, int rate,
                                           const SoundPieceSearch& search);

}  // namespace orvanta
