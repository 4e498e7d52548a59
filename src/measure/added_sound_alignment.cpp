#include "measure/added_sound_alignment.h"

#include <algorithm>
#include <optional>

#include "measure/sound_pieces.h"

namespace orvanta {

namespace {

// The farthest a piece may stand from the largest one, either way: a recap, an intro or a scene
// that one release has and the other lacks runs for minutes at most.
constexpr double kLargestJump = 300;
// Peaks kept per window of the pieces' search: under other speech the shared music and effects
// may match only second or third best, and the pieces' rule expects as many as eight.
constexpr int kLevelCandidates = 8;
// Fewer windows of the waveforms than this can line up on a piece by chance.
constexpr int kFewestAgreeingWindows = 8;
// Of the waveforms' windows with a clear lag, at least this share must lie on the pieces.
constexpr double kLeastAgreeingShare = 0.8;
// Of the windows of the piece search whose middles lie in a piece and that found anything, at
// least this share must lie on it: under other speech all of a release's do in the tests' dubs,
// and 47 to 70 % in the packaged cartoons' music under the packaged French and English voice
// lines; a line through one short cartoon that both hold, among the others in another order,
// has 14 % (7 of 49).
constexpr double kLeastPieceShare = 0.3;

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
    for (std::size_t i = 0; i < found->pieces.size(); ++i) {
        const SoundPiece& piece = found->pieces[i];
        const LagPiece& fitted = found->lagPieces[i];
        int spanned = 0;
        for (const WindowCandidates& window : found->windows) {
            spanned += !window.empty() && window.front().time >= fitted.from &&
                               window.front().time < fitted.to
                           ? 1
                           : 0;
        }
        // A piece the waveforms do not bear out, or only in a few of its windows, is a chance
        // match: left silent rather than played with the wrong sound; so is one that its jumps
        // leave no time.
        if (!piece.exact || piece.to <= piece.from ||
            fitted.line.agreeing < kLeastPieceShare * spanned) {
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
