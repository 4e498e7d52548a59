/*
 * Turns a video and a separate recording into the material for aligning them, by running the
 * encoder as an outside job. BuildRecordingDecodeCommandLine makes one encoder run that writes
 * both sounds as raw mono floats at kAlignmentRate, and optionally a picture list. DecodeSoundPair
 * runs that in a scratch folder and reads the outputs back only when the job succeeds.
 * MeasureRecording aligns the two sounds and, only once they align, reads the picture span.
 * MeasurePictureSpan gets the picture span of a video on its own.
 */
#include "measure/recording_measurement.h"

#include <filesystem>

#include "job/scratch_folder.h"
#include "measure/filter_threads.h"
#include "measure/scratch_files.h"
#include "media/time_code.h"
#include "platform/path_bytes.h"

namespace orvanta {

namespace {

namespace fs = std::filesystem;

constexpr char kNoScratchText[] = "No temporary folder can be written.";

// With async=1 the aresample filter pads or drops samples to follow the stream's timestamps, and
// first_pts=0 starts the output at time 0, so both sounds share one time origin.
void addSoundOutput(CommandLine& line, const std::string& stream, const std::string& path) {
    line.bare("-map").bare(stream).bare("-af").bare("aresample=async=1:first_pts=0");
    line.bare("-ac").bare("1").bare("-ar").bare(std::to_string(kAlignmentRate));
    line.bare("-f").bare("f32le").quoted(path);
}

}  // namespace

CommandLine BuildRecordingDecodeCommandLine(
    const std::string& encoderPath, const std::string& videoPath, const std::string& recordingPath,
    const std::string& videoSoundPath, const std::string& recordingSoundPath,
    const std::string& pictureListPath, const std::string& recordingStream) {
    CommandLine line(encoderPath);
    FilterInOneThread(line);
    // Input 0 is the video and input 1 the recording, which the "0:a:0" and caller-given stream
    // names refer to; -y lets the run overwrite its scratch outputs.
    line.bare("-i").quoted(videoPath).bare("-i").quoted(recordingPath).bare("-y");
    addSoundOutput(line, "0:a:0", videoSoundPath);
    addSoundOutput(line, recordingStream, recordingSoundPath);
    // An empty path means no picture list is written at all.
    if (!pictureListPath.empty()) {
        AddPictureListOutput(line, pictureListPath);
    }
    return line;
}

DecodedSoundPair DecodeSoundPair(const MediaInfo& video, const std::string& otherPath,
                                 const std::string& otherStream, double totalSeconds,
                                 const std::string& encoderPath,
                                 const std::function<void(const JobProgress&)>& onProgress,
                                 const CancelQuery& shouldCancel, const MessagePump& pump) {
    DecodedSoundPair decoded;
    const ScratchFolder scratch("recording");
    // An empty path means no scratch folder could be made; the verdict is left at its default and
    // only the text is set.
    if (scratch.path().empty()) {
        decoded.failureText = kNoScratchText;
        return decoded;
    }
    const fs::path videoSound = scratch.path() / "video.f32";
    const fs::path otherSound = scratch.path() / "other.f32";
    // A video without pictures gets an empty path, which leaves the picture output off the command
    // line.
    const fs::path pictureList = video.hasVideo ? scratch.path() / "picture.txt" : fs::path();
    const JobOutcome run = RunJob(
        BuildRecordingDecodeCommandLine(encoderPath, video.fileName, otherPath,
                                        BytesFromPath(videoSound), BytesFromPath(otherSound),
                                        BytesFromPath(pictureList), otherStream),
        totalSeconds,
        {video.fileName, otherPath, BytesFromPath(videoSound), BytesFromPath(otherSound),
         BytesFromPath(pictureList)},
        onProgress ? onProgress : [](const JobProgress&) {}, shouldCancel, pump);
    decoded.verdict = run.verdict;
    decoded.failureText = run.failureText;
    // The outputs are read only after a successful run, while the scratch folder is still in
    // scope.
    if (run.verdict == JobVerdict::Succeeded) {
        decoded.videoSound = ReadScratchSamples(videoSound);
        decoded.otherSound = ReadScratchSamples(otherSound);
        decoded.pictureList = ReadScratchText(pictureList);
    }
    return decoded;
}

RecordingMeasurement MeasureRecording(const MediaInfo& video, const std::string& recordingPath,
                                      double totalSeconds, const std::string& encoderPath,
                                      const std::function<void(const JobProgress&)>& onProgress,
                                      const CancelQuery& shouldCancel, const MessagePump& pump) {
    RecordingMeasurement measurement;
    // Without sound there is nothing to align, so this counts as a success with a reason, and no
    // job is run.
    if (!video.hasAudio) {
        measurement.verdict = JobVerdict::Succeeded;
        measurement.alignment.reason = kVideoWithoutSoundText;
        return measurement;
    }
    // "1:a:0" is the first sound stream of the recording, the second input.
    const DecodedSoundPair decoded = DecodeSoundPair(video, recordingPath, "1:a:0", totalSeconds,
                                                     encoderPath, onProgress, shouldCancel, pump);
    measurement.verdict = decoded.verdict;
    measurement.failureText = decoded.failureText;
    if (decoded.verdict != JobVerdict::Succeeded) {
        return measurement;
    }
    measurement.alignment = AlignSounds(decoded.videoSound, decoded.otherSound, kAlignmentRate);
    // The picture span matters only to a found alignment; a successful decode without a readable
    // span becomes a failure.
    if (measurement.alignment.found) {
        measurement.pictureSpan = ReadPictureSpan(decoded.pictureList);
        if (!measurement.pictureSpan) {
            measurement.verdict = JobVerdict::Failed;
            measurement.failureText = kNoPictureText;
        }
    }
    return measurement;
}

PictureSpanOutcome MeasurePictureSpan(const MediaInfo& video, const std::string& encoderPath,
                                      const CancelQuery& shouldCancel, const MessagePump& pump) {
    PictureSpanOutcome outcome;
    const ScratchFolder scratch("recording");
    if (scratch.path().empty()) {
        outcome.failureText = kNoScratchText;
        return outcome;
    }
    const fs::path list = scratch.path() / "picture.txt";
    const JobOutcome run = RunJob(
        BuildPictureListCommandLine(encoderPath, video.fileName, BytesFromPath(list)),
        ReadTimeCode(video.duration).value_or(0.0), {video.fileName, BytesFromPath(list)},
        [](const JobProgress&) {}, shouldCancel, pump);
    outcome.verdict = run.verdict;
    outcome.failureText = run.failureText;
    if (run.verdict == JobVerdict::Succeeded) {
        outcome.span = ReadPictureSpan(ReadScratchText(list));
        // A run that succeeds but leaves no readable span is still a failure.
        if (!outcome.span) {
            outcome.verdict = JobVerdict::Failed;
            outcome.failureText = kNoPictureText;
        }
    }
    return outcome;
}

}  // namespace orvanta
