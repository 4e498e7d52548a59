#include "measure/measure_tracks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <utility>

#include "job/scratch_folder.h"
#include "measure/envelopes.h"
#include "measure/picture_cells.h"
#include "measure/scratch_files.h"
#include "media/list_content.h"
#include "media/time_code.h"
#include "platform/path_bytes.h"
#include "text/number_text.h"

namespace orvanta {

namespace {

constexpr int kSampleRate = 8000;
constexpr int kPictureWidth = 32;
constexpr int kPictureHeight = 18;
constexpr int kFramesPerSecond = 100;

}  // namespace

CommandLine BuildMeasureCommandLine(const std::string& encoderPath, const std::string& source,
                                    const MeasuringSpan& span, const std::string& soundPath,
                                    const std::string& picturePath,
                                    const std::string& soundStream) {
    CommandLine line(encoderPath);
    // The decoder may skip its loop filter and take its fast paths: the picture is read as a
    // small grey grid, and neither moves a frame's time.
    line.bare("-skip_loop_filter").bare("all").bare("-flags2").bare("+fast");
    if (span.start > 0) {
        line.bare("-ss").bare(WriteDecimal(span.start));
    }
    line.bare("-t").bare(WriteDecimal(span.end - span.start)).bare("-i").quoted(source);
    line.bare("-y");
    line.bare("-map").bare(soundStream).bare("-af").bare("aresample=async=1:first_pts=0");
    line.bare("-ac").bare("1").bare("-ar").bare(std::to_string(kSampleRate));
    line.bare("-f").bare("f32le").quoted(soundPath);
    line.bare("-map").bare("0:v:0").bare("-vf");
    line.bare("scale=" + std::to_string(kPictureWidth) + ":" + std::to_string(kPictureHeight) +
              ":flags=area,format=gray,fps=" + std::to_string(kFramesPerSecond) + ":start_time=0");
    line.bare("-f").bare("rawvideo").quoted(picturePath);
    return line;
}

MeasureOutcome DecodeForMeasuring(const MediaInfo& info, const MeasuringSpan& span,
                                  const std::string& encoderPath,
                                  const std::function<void(const JobProgress&)>& onProgress,
                                  const CancelQuery& shouldCancel, const MessagePump& pump) {
    MeasureOutcome outcome;
    if (outcome.failureText = SourceFileProblem(info.fileName); !outcome.failureText.empty()) {
        return outcome;  // the encoder's readers would follow the list to the files it names
    }
    const ScratchFolder scratch("measure");
    if (scratch.path().empty()) {
        outcome.failureText = "No temporary folder can be written.";
        return outcome;
    }
    const std::string sound = BytesFromPath(scratch.path() / "sound.f32");
    const std::string picture = BytesFromPath(scratch.path() / "picture.grey");
    // The encoder's progress counts from the span's start.
    const double total =
        std::max(0.0, std::min(span.end, ReadTimeCode(info.duration).value_or(0.0)) - span.start);
    const JobOutcome run = RunJob(
        BuildMeasureCommandLine(encoderPath, info.fileName, span, sound, picture,
                                info.measuredSoundTrack < 0
                                    ? std::string("0:a:0")
                                    : "0:" + std::to_string(info.measuredSoundTrack)),
        total, {info.fileName, sound, picture}, onProgress ? onProgress : [](const JobProgress&) {},
        shouldCancel, pump);
    outcome.verdict = run.verdict;
    outcome.failureText = run.failureText;
    if (run.verdict == JobVerdict::Succeeded) {
        outcome.decoded.sound = ReadScratchSamples(PathFromBytes(sound));
        outcome.decoded.frames = ReadScratchBytes(PathFromBytes(picture));
    }
    return outcome;
}

void AppendDecoded(DecodedTracks& earlier, double seconds, const DecodedTracks& later) {
    constexpr std::size_t kFrameBytes = kPictureWidth * kPictureHeight;
    earlier.sound.resize(static_cast<std::size_t>(std::lround(seconds * kSampleRate)), 0.0f);
    earlier.sound.insert(earlier.sound.end(), later.sound.begin(), later.sound.end());
    // A missing frame repeats the last one shown, as a player would.
    const std::size_t frames = static_cast<std::size_t>(std::lround(seconds * kFramesPerSecond));
    std::vector<std::uint8_t> last(kFrameBytes, 0);
    if (earlier.frames.size() >= kFrameBytes) {
        last.assign(earlier.frames.end() - kFrameBytes, earlier.frames.end());
    }
    earlier.frames.resize(std::min(earlier.frames.size(), frames * kFrameBytes) / kFrameBytes *
                          kFrameBytes);
    while (earlier.frames.size() < frames * kFrameBytes) {
        earlier.frames.insert(earlier.frames.end(), last.begin(), last.end());
    }
    earlier.frames.insert(earlier.frames.end(), later.frames.begin(), later.frames.end());
}

MeasuredTracks TracksToMeasure(DecodedTracks decoded, double frameRate) {
    MeasuredTracks tracks;
    tracks.sampleRate = kSampleRate;
    tracks.sound = std::move(decoded.sound);
    tracks.pictureCells = CellLevels(decoded.frames, kPictureWidth, kPictureHeight,
                                     FindBlackBars(decoded.frames, kPictureWidth, kPictureHeight));
    tracks.frameSeconds = frameRate > 0 ? 1 / frameRate : 0.04;
    return tracks;
}

}  // namespace orvanta
