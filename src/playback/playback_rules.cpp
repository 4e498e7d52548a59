#include "playback/playback_rules.h"

#include <cmath>

#include "job/job_command.h"
#include "job/sound_shift.h"
#include "text/number_text.h"

namespace orvanta {

PlaybackCorrection PlaybackFor(const CorrectionSettings& settings) {
    // The job's output puts the sound of source time a at soundDelay + a * 100 / tempo and the
    // picture of source time p at (pictureDelay + p) * 100 / speed: the picture's delay is
    // stretched with it.
    const double delay = DelaySeconds(settings);
    const bool pictureDelayed = settings.delayMode == DelayMode::DelayVideo;
    PlaybackCorrection playback;
    if (settings.motionPercent > 0) {
        playback.pictureScale = 100.0 / settings.motionPercent;
    }
    playback.soundDelay = pictureDelayed ? -delay * playback.pictureScale : delay;
    playback.soundFilter = AudioTempoChain(settings.tempoPercent);
    playback.pictureFilter = VideoSpeedChain(settings.motionPercent);
    return playback;
}

std::optional<int> PlayerSoundTrackId(const MediaInfo& info, int number) {
    int id = 0;
    for (const MediaTrack& track : info.tracks) {
        if (track.kind != TrackKind::Sound) {
            continue;
        }
        ++id;
        if (track.number == number) {
            return id;
        }
    }
    return std::nullopt;
}

std::optional<int> PlayerSoundTrackIdBeside(const MediaInfo& video, const MediaInfo& soundFile,
                                            int number) {
    const std::optional<int> own = PlayerSoundTrackId(soundFile, number);
    if (!own) {
        return std::nullopt;
    }
    const auto videoSounds =
        std::count_if(video.tracks.begin(), video.tracks.end(),
                      [](const MediaTrack& track) { return track.kind == TrackKind::Sound; });
    return static_cast<int>(videoSounds) + *own;
}

}  // namespace orvanta

namespace orvanta {

PlaybackCorrection PlaybackWithRecording(const SoundReplacement& replacement) {
    // The recording's time r lines up with the video's v where r = offset + v * rate; played
    // `rate` times as fast, r comes at offset / rate + v, so it is held back by offset / rate.
    const double rate = 1 + replacement.driftPercent / 100;
    PlaybackCorrection playback;
    playback.soundFile = replacement.recordingPath;
    playback.soundDelay = -replacement.recordingOffset / rate;
    if (rate != 1) {
        // The tempo filter times its output from the first sound it is given, wherever playback
        // starts; that start is moved to where the faster sound has it too.
        const std::string rateText = WriteDecimal(rate);
        playback.soundFilter = "atempo=" + rateText + ",asetpts=PTS-STARTPTS+STARTPTS/" + rateText;
    }
    return playback;
}

}  // namespace orvanta

namespace orvanta {

PlaybackCorrection PlaybackForMap(const SyncMap& map, double position) {
    PlaybackCorrection playback;
    playback.soundDelay = -SoundLateAt(map, position);
    return playback;
}

std::optional<double> MapDelayDue(const SyncMap& map, double position, double playing) {
    const double wanted = PlaybackForMap(map, position).soundDelay;
    if (std::fabs(wanted - playing) < kMapDelayTolerance) {
        return std::nullopt;
    }
    return wanted;
}

bool DelayChangeLeaps(double playing, double wanted) {
    return std::fabs(wanted - playing) > kLargestDelayGlide;
}

}  // namespace orvanta
