#include "measure/added_sound_measurement.h"

#include <filesystem>

#include "job/scratch_folder.h"
#include "measure/recording_measurement.h"
#include "measure/scratch_files.h"
#include "platform/path_bytes.h"

namespace orvanta {

namespace {

namespace fs = std::filesystem;

constexpr char kNoScratchText[] = "No temporary folder can be written.";

}  // namespace

AddedSoundMeasurement MeasureAddedSound(const MediaInfo& video, const std::string& otherPath,
                                        int otherTrack, double totalSeconds,
                                        const std::string& encoderPath,
                                        const std::function<void(const JobProgress&)>& onProgress,
                                        const CancelQuery& shouldCancel, const MessagePump& pump) {
    AddedSoundMeasurement measurement;
    if (!video.hasAudio) {
        measurement.verdict = JobVerdict::Succeeded;
        measurement.alignment.reason = kVideoWithoutSoundText;
        return measurement;
    }
    const ScratchFolder scratch("added");
    if (scratch.path().empty()) {
        measurement.failureText = kNoScratchText;
        return measurement;
    }
    const fs::path videoSound = scratch.path() / "video.f32";
    const fs::path otherSound = scratch.path() / "other.f32";
    const fs::path pictureList = video.hasVideo ? scratch.path() / "picture.txt" : fs::path();
    const JobOutcome run = RunJob(
        BuildRecordingDecodeCommandLine(encoderPath, video.fileName, otherPath,
                                        BytesFromPath(videoSound), BytesFromPath(otherSound),
                                        BytesFromPath(pictureList), OtherSoundStream(otherTrack)),
        totalSeconds,
        {video.fileName, otherPath, BytesFromPath(videoSound), BytesFromPath(otherSound),
         BytesFromPath(pictureList)},
        onProgress ? onProgress : [](const JobProgress&) {}, shouldCancel, pump);
    measurement.verdict = run.verdict;
    measurement.failureText = run.failureText;
    if (run.verdict != JobVerdict::Succeeded) {
        return measurement;
    }
    measurement.alignment = AlignAddedSound(ReadScratchSamples(videoSound),
                                            ReadScratchSamples(otherSound), kAlignmentRate);
    if (measurement.alignment.found) {
        measurement.pictureSpan = ReadPictureSpan(ReadScratchText(pictureList));
        if (!measurement.pictureSpan) {
            measurement.verdict = JobVerdict::Failed;
            measurement.failureText = kNoPictureText;
        }
    }
    return measurement;
}

}  // namespace orvanta
