/*
 * Decodes a stretch of a video into what the sync measurement reads: 8 kHz mono sound and 32 x 18
 * grey frames with the times they show. BuildMeasureCommandLine has one encoder run write three
 * scratch files, the sound, the raw frames and a list of their times. DecodeForMeasuring runs it,
 * then reads the list onto a grid of 100 slots a second, and PictureOnGrid drops frames that never
 * show. AppendDecoded stitches spans decoded one after another, and TracksToMeasure turns the
 * frames into cell levels inside any black bars.
 */
#include "measure/measure_tracks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <utility>

#include "job/scratch_folder.h"
#include "measure/envelopes.h"
#include "measure/filter_threads.h"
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
// These are grid slots a second, 10 ms each, and not the video's own frame rate.
constexpr int kFramesPerSecond = 100;

}  // namespace

CommandLine BuildMeasureCommandLine(const std::string& encoderPath, const std::string& source,
                                    const MeasuringSpan& span, const MeasuringFiles& files,
                                    const std::string& soundStream) {
    CommandLine line(encoderPath);
    FilterInOneThread(line);
    // The decoder may skip its loop filter and take its fast paths: the picture is read as a
    // small grey grid, and neither moves a frame's time.
    line.bare("-skip_loop_filter").bare("all").bare("-flags2").bare("+fast");
    // Before -i, so the input itself is sought. For a span of 120..600 this gives -ss 120 -t 480.
    if (span.start > 0) {
        line.bare("-ss").bare(WriteDecimal(span.start));
    }
    line.bare("-t").bare(WriteDecimal(span.end - span.start)).bare("-i").quoted(source);
    line.bare("-y");
    line.bare("-map").bare(soundStream).bare("-af").bare("aresample=async=1:first_pts=0");
    line.bare("-ac").bare("1").bare("-ar").bare(std::to_string(kSampleRate));
    line.bare("-f").bare("f32le").quoted(files.sound);
    // Frames are averaged down to 32 x 18 grey, then split so that one copy gives the raw bytes
    // and the other the list of their times.
    line.bare("-filter_complex")
        .bare("[0:v:0]scale=" + std::to_string(kPictureWidth) + ":" +
              std::to_string(kPictureHeight) + ":flags=area,format=gray,split[frames][times]");
    // Every frame as it comes, timed finely enough that none is moved by a slot.
    const auto asTheyCome = [&line] {
        // Passthrough writes each frame once with its own timestamp. Microsecond timing keeps a
        // time from rounding into a neighbouring 10 ms slot.
        line.bare("-fps_mode").bare("passthrough").bare("-enc_time_base").bare("1/1000000");
    };
    line.bare("-map").bare("[frames]");
    asTheyCome();
    line.bare("-f").bare("rawvideo").quoted(files.picture);
    line.bare("-map").bare("[times]");
    asTheyCome();
    line.bare("-c:v").bare("rawvideo").bare("-f").bare("framecrc").quoted(files.frameList);
    return line;
}

std::optional<DecodedTracks> PictureOnGrid(std::vector<std::uint8_t> frames,
                                           const FramesOnGrid& listed, std::size_t frameBytes) {
    const std::size_t count = listed.firstSlots.size();
    // The written bytes must be exactly the listed frames times frameBytes; a mismatch, or zero
    // bytes a frame, gives nothing.
    if (frameBytes == 0 || frames.size() != count * frameBytes) {
        return std::nullopt;
    }
    DecodedTracks picture;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t first = std::max<std::int64_t>(0, listed.firstSlots[i]);
        // A frame whose successor starts in the same or an earlier slot never shows. Slots 0, 4,
        // 4, 8 keep the frames at 0, 4 (the second of the pair) and 8.
        const bool replaced =
            i + 1 < count && std::max<std::int64_t>(0, listed.firstSlots[i + 1]) <= first;
        if (replaced) {
            continue;
        }
        // Frames are compacted in place; kept never passes i, so no frame is overwritten before it
        // is read.
        std::copy_n(frames.begin() + static_cast<std::ptrdiff_t>(i * frameBytes), frameBytes,
                    frames.begin() + static_cast<std::ptrdiff_t>(kept * frameBytes));
        // The first kept frame is moved to slot 0, so a picture that starts late (slot 3) shows
        // from the grid's start.
        picture.firstSlots.push_back(picture.firstSlots.empty() ? 0 : first);
        ++kept;
    }
    frames.resize(kept * frameBytes);
    picture.frames = std::move(frames);
    picture.gridEnd =
        picture.firstSlots.empty() ? 0 : std::max(listed.end, picture.firstSlots.back() + 1);
    return picture;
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
    const MeasuringFiles files{BytesFromPath(scratch.path() / "sound.f32"),
                               BytesFromPath(scratch.path() / "picture.grey"),
                               BytesFromPath(scratch.path() / "frames.txt")};
    // The encoder's progress counts from the span's start.
    const double total =
        std::max(0.0, std::min(span.end, ReadTimeCode(info.duration).value_or(0.0)) - span.start);
    const JobOutcome run = RunJob(
        BuildMeasureCommandLine(encoderPath, info.fileName, span, files,
                                info.measuredSoundTrack < 0
                                    ? std::string("0:a:0")
                                    : "0:" + std::to_string(info.measuredSoundTrack)),
        total, {info.fileName, files.sound, files.picture, files.frameList},
        onProgress ? onProgress : [](const JobProgress&) {}, shouldCancel, pump);
    outcome.verdict = run.verdict;
    outcome.failureText = run.failureText;
    if (run.verdict != JobVerdict::Succeeded) {
        return outcome;
    }
    // An unreadable list and a list that does not match the frames end in the same failure.
    const std::optional<FramesOnGrid> listed =
        ReadFrameList(ReadScratchText(PathFromBytes(files.frameList)), kFramesPerSecond);
    std::optional<DecodedTracks> picture =
        listed ? PictureOnGrid(ReadScratchBytes(PathFromBytes(files.picture)), *listed,
                               kPictureWidth * kPictureHeight)
               : std::nullopt;
    if (!picture) {
        outcome.verdict = JobVerdict::Failed;
        outcome.failureText = "The encoder's list of the picture's frames does not match them.";
        return outcome;
    }
    outcome.decoded = std::move(*picture);
    // The sound is taken as decoded; its length is not checked against the picture's.
    outcome.decoded.sound = ReadScratchSamples(PathFromBytes(files.sound));
    return outcome;
}

void AppendDecoded(DecodedTracks& earlier, double seconds, const DecodedTracks& later) {
    constexpr std::size_t kFrameBytes = kPictureWidth * kPictureHeight;
    // The earlier sound is cut or padded with zeros to exactly seconds x 8000 samples, so 300 s
    // gives 2,400,000.
    earlier.sound.resize(static_cast<std::size_t>(std::lround(seconds * kSampleRate)), 0.0f);
    earlier.sound.insert(earlier.sound.end(), later.sound.begin(), later.sound.end());
    // The earlier's frames that show before the seam; its last shows on up to the seam, as a
    // player would show it, and a picture that never came is black.
    const std::int64_t seam = std::lround(seconds * kFramesPerSecond);
    std::size_t kept = 0;
    // firstSlots rise, so the first frame at or after the seam ends what is kept.
    while (kept < earlier.firstSlots.size() && earlier.firstSlots[kept] < seam) {
        ++kept;
    }
    earlier.firstSlots.resize(kept);
    earlier.frames.resize(kept * kFrameBytes);
    // Only when the earlier span showed nothing before a seam past 0 does one black frame fill the
    // grid up to the later frames.
    if (kept == 0 && seam > 0) {
        earlier.firstSlots.push_back(0);
        earlier.frames.assign(kFrameBytes, 0);
    }
    for (const std::int64_t first : later.firstSlots) {
        // The later span's slots count from its own start and are moved up by the seam.
        earlier.firstSlots.push_back(seam + first);
    }
    earlier.frames.insert(earlier.frames.end(), later.frames.begin(), later.frames.end());
    earlier.gridEnd = seam + later.gridEnd;
}

MeasuredTracks TracksToMeasure(DecodedTracks decoded, double frameRate) {
    MeasuredTracks tracks;
    tracks.sampleRate = kSampleRate;
    tracks.sound = std::move(decoded.sound);
    // The bars are found over every frame, and the cells are then measured inside them.
    tracks.pictureCells =
        PictureCells(CellLevels(decoded.frames, kPictureWidth, kPictureHeight,
                                FindBlackBars(decoded.frames, kPictureWidth, kPictureHeight)),
                     std::move(decoded.firstSlots), decoded.gridEnd);
    // A frame rate that is unknown, zero or below is taken as 25 frames a second.
    tracks.frameSeconds = frameRate > 0 ? 1 / frameRate : 0.04;
    return tracks;
}

}  // namespace orvanta
