#include "measure/added_sound_alignment.h"

#include <algorithm>
#include <optional>

#include "measure/sound_pieces.h"

namespace orvanta {

namespace {

// The farthest a piece may stand from the largest one, either way: a longer intro, a cut scene.
// The wider the search, the fewer of the level windows under other speech find their true lag
// among their best peaks (a third of them at 12 s, a fifth at 300 s, in the tests' dubs).
constexpr double kLargestJump = 30;
// Peaks kept per window of the level changes: under other speech the shared music and effects
// may match only third or fourth best, and the pieces' rule expects as many as eight.
constexpr int kLevelCandidates = 8;
// Fewer windows of the waveforms than this can line up on a piece by chance.
constexpr int kFewestAgreeingWindows = 8;
// Of the waveforms' windows with a clear lag, at least this share must lie on the pieces.
constexpr double kLeastAgreeingShare = 0.8;

AddedSoundAlignment refusal() {
    AddedSoundAlignment alignment;
    alignment.reason = kOtherLacksSoundText;
    return alignment;
}

}  // namespace

AddedSoundAlignment AlignAddedSound(const std::vector<float>& sound,
                                    const std::vector<float>& other, int rate) {
    SoundPieceSearch search;
    search.largestJump = kLargestJump;
    search.candidates = kLevelCandidates;
    search.byWaveforms = true;
    const std::optional<SoundPieces> found = FindSoundPieces(sound, other, rate, search);
    if (!found) {
        return refusal();
    }
    AddedSoundAlignment alignment;
    for (const SoundPiece& piece : found->pieces) {
        // A piece the waveforms do not bear out is a chance match: left silent rather than played
        // with the wrong sound; so is one that its jumps leave no time.
        if (!piece.exact || piece.to <= piece.from) {
            continue;
        }
        alignment.pieces.push_back(
            {piece.from, piece.to, piece.sound.start, piece.sound.slope, piece.exact->agreeing});
        alignment.windowsAgreeing += piece.exact->agreeing;
        alignment.windowsMeasured += piece.exact->informative;
    }
    if (alignment.pieces.empty() || alignment.windowsAgreeing < kFewestAgreeingWindows ||
        alignment.windowsAgreeing < kLeastAgreeingShare * alignment.windowsMeasured) {
        return refusal();
    }
    const AddedSoundPiece& largest =
        *std::max_element(alignment.pieces.begin(), alignment.pieces.end(),
                          [](const AddedSoundPiece& a, const AddedSoundPiece& b) {
                              return a.windowsAgreeing < b.windowsAgreeing;
                          });
    alignment.speed = 1 / (1 + largest.drift);
    alignment.found = true;
    return alignment;
}

SyncMap AddedSoundMap(const std::vector<AddedSoundPiece>& pieces) {
    SyncMap map;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const double from = i == 0 ? 0 : pieces[i - 1].to;
        map.pieces.push_back({from, pieces[i].otherTime(from) - from, pieces[i].drift * 100});
    }
    return map;
}

}  // namespace orvanta
