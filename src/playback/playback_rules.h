#pragma once

#include <optional>
#include <string>

#include "job/correction_settings.h"
#include "job/sound_replacement.h"
#include "job/sync_map.h"
#include "media/media_info.h"

namespace orvanta {

// A correction as the player applies it: the job's delay, tempo and speed in a player's terms.
// The player's clock runs on the picture as the job writes it without its delay: a picture frame
// at source time s plays at s * pictureScale. The sound follows the tempo filter and is then held
// back by soundDelay (ahead of the picture when negative), so sound and picture meet exactly where
// the job's output puts them together.
struct PlaybackCorrection {
    double soundDelay = 0;      // seconds; the player's "audio-delay"
    std::string soundFilter;    // "atempo=1.25", or empty
    std::string pictureFilter;  // "setpts=0.8*PTS", or empty
    double pictureScale = 1;    // player seconds per second of the source's picture: 100 / speed
    std::string soundFile;      // another recording played in place of the file's own sound
    int soundTrackId = 0;       // the file's sound track played (PlayerSoundTrackId); 0: the
                                // player's own choice, the file's default
};

PlaybackCorrection PlaybackFor(const CorrectionSettings& settings);

// The player's number for the sound track `number` of `info` (the file's stream index), as its
// "aid" takes it: libmpv counts a file's sound tracks 1, 2, ... in the file's order, whatever
// picture or subtitle tracks lie between. Nothing when `number` names no sound track of the file.
std::optional<int> PlayerSoundTrackId(const MediaInfo& info, int number);

// The player's number for the sound track `number` of `soundFile`, a file played beside `video`
// as its sound (PlaybackCorrection::soundFile): libmpv counts its sound tracks after the video's
// own. Nothing when `number` names no sound track of it.
std::optional<int> PlayerSoundTrackIdBeside(const MediaInfo& video, const MediaInfo& soundFile,
                                            int number);

// The video as the sound replacement would write it: the recording as its sound, played faster
// or slower by its drift and held back so that its time `recordingOffset` falls on the video's
// start.
PlaybackCorrection PlaybackWithRecording(const SoundReplacement& replacement);

// A sync map as the player plays it at its second `position`: the map stands in for the delay and
// the stretches, so the player's clock is the picture's and only the delay moves, to the map's
// lateness there (sound late in the file is played that much earlier).
PlaybackCorrection PlaybackForMap(const SyncMap& map, double position);

// How far the player's delay may stray from the map's before it is set again: a tenth of the
// smallest nudge, far below what an ear tells apart; at the steepest drift the map takes (5 %) it
// is reached every 20 ms, about as often as a picture comes.
inline constexpr double kMapDelayTolerance = 0.001;

// The delay to give a player that plays `map` at `position` with the delay `playing`: the map's,
// once the two are kMapDelayTolerance or more apart (at a jump, or as a drift goes on); nothing
// while they are closer.
std::optional<double> MapDelayDue(const SyncMap& map, double position, double playing);

// The largest change of a map's delay that the player makes by moving its picture. The player
// keeps its picture on the sound: a delay changed alone has the picture leap on or stand by as
// much, which a drift's few milliseconds at a time never shows, but a jump of a second would. A
// larger change starts the sound again in its new place from the picture on the screen, as the
// written file has it; that seek holds the picture for a moment (0.1 to 0.3 s on a clip with a
// keyframe every 10 s), so below about that a leap costs the eye less.
inline constexpr double kLargestDelayGlide = 0.2;

// Whether a map's delay going from `playing` to `wanted` starts the sound again rather than
// moving the picture.
bool DelayChangeLeaps(double playing, double wanted);

}  // namespace orvanta
