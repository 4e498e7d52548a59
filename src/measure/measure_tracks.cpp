#include "measure/measure_tracks.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "job/scratch_folder.h"
#include "measure/envelopes.h"
#include "measure/picture_cells.h"
#include "media/list_content.h"
#include "media/number_text.h"
#include "media/time_code.h"

namespace orvanta {

namespace {

namespace fs = std::filesystem;

constexpr int kSampleRate = 8000;
constexpr int kPictureWidth = 32;
constexpr int kPictureHeight = 18;

std::vector<std::uint8_t> fileBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// 32-bit floats in the machine's own order, as the encoder wrote them for it.
std::vector<float> floatSamples(const std::vector<std::uint8_t>& bytes) {
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::copy_n(bytes.data(), samples.size() * sizeof(float),
                reinterpret_cast<std::uint8_t*>(samples.data()));
    return samples;
}

}  // namespace

CommandLine BuildMeasureCommandLine(const std::string& encoderPath, const std::string& source,
                                    const std::string& soundPath, const std::string& picturePath) {
    CommandLine line(encoderPath);
    // The decoder may skip its loop filter and take its fast paths: the picture is read as a
    // small grey grid, and neither moves a frame's time.
    line.bare("-skip_loop_filter").bare("all").bare("-flags2").bare("+fast");
    line.bare("-t").bare(WriteDecimal(kLongestMeasuredSeconds)).bare("-i").quoted(source);
    line.bare("-y");
    line.bare("-map").bare("0:a:0").bare("-af").bare("aresample=async=1:first_pts=0");
    line.bare("-ac").bare("1").bare("-ar").bare(std::to_string(kSampleRate));
    line.bare("-f").bare("f32le").quoted(soundPath);
    line.bare("-map").bare("0:v:0").bare("-vf");
    line.bare("scale=" + std::to_string(kPictureWidth) + ":" + std::to_string(kPictureHeight) +
              ":flags=area,format=gray,fps=100:start_time=0");
    line.bare("-f").bare("rawvideo").quoted(picturePath);
    return line;
}

MeasureOutcome MeasureTracks(const Tffinfo& info, const std::string& encoderPath,
                             const std::function<void(const JobProgress&)>& onProgress,
                             const CancelQuery& shouldCancel, const MessagePump& pump) {
    MeasureOutcome outcome;
    if (outcome.failureText = ListContentProblem(info.FileName); !outcome.failureText.empty()) {
        return outcome;  // the encoder's readers would follow the list to the files it names
    }
    const ScratchFolder scratch("measure");
    if (scratch.path().empty()) {
        outcome.failureText = "No temporary folder can be written.";
        return outcome;
    }
    const std::string sound = (scratch.path() / "sound.f32").string();
    const std::string picture = (scratch.path() / "picture.grey").string();
    const double total =
        std::min(kLongestMeasuredSeconds, ReadTimeCode(info.Duration).value_or(0.0));
    const JobOutcome run = RunJob(
        BuildMeasureCommandLine(encoderPath, info.FileName, sound, picture), total,
        {info.FileName, sound, picture}, onProgress ? onProgress : [](const JobProgress&) {},
        shouldCancel, pump);
    outcome.verdict = run.verdict;
    outcome.failureText = run.failureText;
    if (run.verdict != JobVerdict::Succeeded) {
        return outcome;
    }
    MeasuredTracks& tracks = outcome.tracks;
    tracks.sampleRate = kSampleRate;
    tracks.sound = floatSamples(fileBytes(sound));
    const std::vector<std::uint8_t> frames = fileBytes(picture);
    tracks.pictureCells = CellLevels(frames, kPictureWidth, kPictureHeight,
                                     FindBlackBars(frames, kPictureWidth, kPictureHeight));
    const double rate = ReadDecimal(info.FrameRate).value_or(0.0);
    tracks.frameSeconds = rate > 0 ? 1 / rate : 0.04;
    return outcome;
}

}  // namespace orvanta
