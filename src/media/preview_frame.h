#pragma once

#include <stdexcept>
#include <string>

#include "encoder/command_line.h"
#include "encoder/run_encoder.h"
#include "media/media_info.h"

namespace orvanta {

// Width of the preview picture, and so of every extracted frame.
inline constexpr int kPreviewWidth = 429;

// The frame height that keeps the video's proportions at `width` pixels, rounded half to even:
// those of its display aspect ("16:9") when the probe found one, so that an anamorphic picture is
// not shown squashed, else those of its stored frame size. Raises ConversionError when the width
// or height text is not a usable number.
int PreviewHeight(const std::string& widthText, const std::string& heightText,
                  const std::string& displayAspect = {}, int width = kPreviewWidth);

// <encoder> -ss <time> -i "<video>" -y -vframes 1 -s <w>x<h> "<bitmap>"
CommandLine BuildPreviewCommandLine(const std::string& encoderPath, const std::string& videoPath,
                                    const std::string& timeText, int width, int height,
                                    const std::string& bitmapPath);

// <encoder> -sseof -1 -i "<video>" -y -update 1 -s <w>x<h> "<bitmap>": every frame of the last
// second is written over the one before, so the bitmap ends with the video's last frame.
CommandLine BuildLastFrameCommandLine(const std::string& encoderPath, const std::string& videoPath,
                                      int width, int height, const std::string& bitmapPath);

// What the preview raises for a file the probe found no picture in.
inline constexpr const char* kNoPictureToShowText = "This file has no picture to show.";

struct PreviewResult {
    bool ok = false;
    std::string code;        // "021".."024" when not ok and not cancelled
    bool cancelled = false;  // the cancel query ended the encoder
};

// Has the encoder write the frame at `timeText` into `bitmapPath`, `width` pixels wide (more than
// kPreviewWidth on a high-density screen); at or past the last frame, where that writes nothing,
// the last frame. The frame size is computed first, so an unusable one raises ConversionError
// before the encoder starts (with kNoPictureToShowText when the file has no picture).
PreviewResult ExtractPreviewFrame(const std::string& videoPath, const std::string& timeText,
                                  const MediaInfo& info, const std::string& bitmapPath,
                                  const MessagePump& pump = {}, int width = kPreviewWidth,
                                  const CancelQuery& shouldCancel = {});

}  // namespace orvanta
