/*
 * Measures how another file's sound lines up with a video's: one decoding run of both sounds and
 * the picture's packets, then AlignAddedSound on the decoded samples, then the picture's span only
 * where a line was found.
 */
#include "measure/added_sound_measurement.h"

#include "job/added_sound.h"
#include "measure/recording_measurement.h"

namespace orvanta {

AddedSoundMeasurement MeasureAddedSound(const MediaInfo& video, const std::string& otherPath,
                                        int otherTrack, double totalSeconds,
                                        const std::string& encoderPath,
                                        const std::function<void(const JobProgress&)>& onProgress,
                                        const CancelQuery& shouldCancel, const MessagePump& pump) {
    AddedSoundMeasurement measurement;
    // Returned as a success with a reason: nothing is decoded, and alignment.found stays false so
    // the reason is what is shown.
    if (!video.hasAudio) {
        measurement.verdict = JobVerdict::Succeeded;
        measurement.alignment.reason = kVideoWithoutSoundText;
        return measurement;
    }
    const DecodedSoundPair decoded =
        DecodeSoundPair(video, otherPath, OtherSoundStream(otherTrack), totalSeconds, encoderPath,
                        onProgress, shouldCancel, pump);
    // The run's verdict and words are kept, so a cancelled or failed run returns with no
    // alignment.
    measurement.verdict = decoded.verdict;
    measurement.failureText = decoded.failureText;
    if (decoded.verdict != JobVerdict::Succeeded) {
        return measurement;
    }
    measurement.alignment = AlignAddedSound(decoded.videoSound, decoded.otherSound, kAlignmentRate);
    if (measurement.alignment.found) {
        measurement.pictureSpan = ReadPictureSpan(decoded.pictureList);
        // A found alignment without a picture span turns the whole measurement into a failure,
        // though the alignment stays filled in.
        if (!measurement.pictureSpan) {
            measurement.verdict = JobVerdict::Failed;
            measurement.failureText = kNoPictureText;
        }
    }
    return measurement;
}

}  // namespace orvanta
