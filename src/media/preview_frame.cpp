/*
 * Works out a preview frame's height from the probe's text and has the encoder write one frame at
 * a chosen time into a bitmap. ExtractPreviewFrame computes the height first, so an unusable size
 * throws before anything runs. It then refuses any source SourceFileProblem rejects and runs the
 * seek command. When that run ends but the encoder says its output is empty, it runs the
 * last-frame command instead. The result follows the outcome of whichever run came last.
 */
#include "media/preview_frame.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "encoder/encoder_echo.h"
#include "encoder/encoder_path.h"
#include "media/list_content.h"
#include "text/number_text.h"

namespace orvanta {

namespace {

// The tallest preview the encoder is asked for: far beyond any real picture, and an int.
constexpr double kTallestPreview = 16384;

// Rounds to the nearest whole pixel, ties to even in the default rounding mode, and clamps into
// [1, 16384] so the int cast stays in range: 0.3 becomes 1.
int heldHeight(double height) {
    return static_cast<int>(std::clamp(std::nearbyint(height), 1.0, kTallestPreview));
}

}  // namespace

int PreviewHeight(const std::string& widthText, const std::string& heightText,
                  const std::string& displayAspect, int width) {
    const std::optional<double> storedWidth = ReadDecimal(widthText);
    const std::optional<double> height = ReadDecimal(heightText);
    if (!storedWidth || *storedWidth <= 0) {
        throw ConversionError("'" + widthText + "' is not a valid frame width");
    }
    if (!height || *height <= 0) {
        throw ConversionError("'" + heightText + "' is not a valid frame height");
    }
    // A display aspect, when both sides read as positive numbers, takes precedence over the stored
    // size: a 720x576 frame marked "16:9" at 429 wide gives 9 / 16 * 429 = 241.3 → 241, not the
    // squashed 343.
    const std::size_t colon = displayAspect.find(':');
    if (colon != std::string::npos) {
        const std::optional<double> across = ReadDecimal(displayAspect.substr(0, colon));
        const std::optional<double> down = ReadDecimal(displayAspect.substr(colon + 1));
        if (across && down && *across > 0 && *down > 0) {
            return heldHeight(*down / *across * width);
        }
    }
    // Reached when there is no colon or either aspect side is unusable: 1080 / 1920 * 429 = 241.3
    // → 241.
    return heldHeight(*height / *storedWidth * width);
}

CommandLine BuildPreviewCommandLine(const std::string& encoderPath, const std::string& videoPath,
                                    const std::string& timeText, int width, int height,
                                    const std::string& bitmapPath) {
    CommandLine line(encoderPath);
    line.bare("-ss").bare(timeText).bare("-i").quoted(videoPath);
    line.bare("-y").bare("-vframes").bare("1");
    line.bare("-s").bare(std::to_string(width) + "x" + std::to_string(height));
    line.quoted(bitmapPath);
    return line;
}

CommandLine BuildLastFrameCommandLine(const std::string& encoderPath, const std::string& videoPath,
                                      int width, int height, const std::string& bitmapPath) {
    CommandLine line(encoderPath);
    line.bare("-sseof").bare("-1").bare("-i").quoted(videoPath);
    line.bare("-y").bare("-update").bare("1");
    line.bare("-s").bare(std::to_string(width) + "x" + std::to_string(height));
    line.quoted(bitmapPath);
    return line;
}

PreviewResult ExtractPreviewFrame(const std::string& videoPath, const std::string& timeText,
                                  const MediaInfo& info, const std::string& bitmapPath,
                                  const MessagePump& pump, int width,
                                  const CancelQuery& shouldCancel) {
    // Refuses only when the probe saw no picture stream and also lacks a width or height.
    if (!info.hasVideo && (info.width.empty() || info.height.empty())) {
        throw ConversionError(kNoPictureToShowText);  // sound only: no frame size to read
    }
    const int height = PreviewHeight(info.width, info.height, info.displayAspect, width);
    // The encoder's readers would follow a list to the files it names.
    if (std::string problem = SourceFileProblem(videoPath); !problem.empty()) {
        return {false, std::move(problem)};
    }
    const CommandLine line =
        BuildPreviewCommandLine(EncoderPath(), videoPath, timeText, width, height, bitmapPath);
    // The encoder's word when a seek lands past the last frame:
    //   Output file is empty, nothing was encoded (check -ss / -t / -frames parameters if used)
    // It counts only in the encoder's own words, not in the echo of a name.
    EncoderEchoFilter echoes({videoPath, bitmapPath});
    // Stays true once set, across every chunk and both runs.
    bool wroteNothing = false;
    const auto watch = [&](const std::string&, const std::string& current) {
        wroteNothing =
            wroteNothing || echoes.add(current).find("Output file is empty") != std::string::npos;
        return ChunkAnswer::Continue;
    };
    RunResult run = RunEncoder(line, "02", watch, shouldCancel, pump);
    // The text the filter returns when finished is checked too, so a message at the very end is
    // not missed.
    wroteNothing =
        wroteNothing || echoes.finish().find("Output file is empty") != std::string::npos;
    // Falls back only when the first run ended normally. The second run's outcome replaces the
    // first one's.
    if (run.outcome == RunOutcome::Ended && wroteNothing) {
        const CommandLine lastFrame =
            BuildLastFrameCommandLine(EncoderPath(), videoPath, width, height, bitmapPath);
        run = RunEncoder(lastFrame, "02", watch, shouldCancel, pump);
    }
    if (run.outcome == RunOutcome::Cancelled) {
        // A cancelled run carries no code.
        return {false, {}, true};
    }
    if (run.outcome == RunOutcome::Failed) {
        // The encoder run's failure code is passed on unchanged.
        return {false, run.code};
    }
    return {true, {}};
}

}  // namespace orvanta
