#pragma once

#include <string>
#include <vector>

namespace orvanta::testing {

// Times (seconds) at which a video turns bright: the start of each white flash on a dark picture,
// measured by ffmpeg's signalstats.
std::vector<double> FlashTimes(const std::string& video, const std::string& inputOptions = {});

// Times (seconds) at which the sound starts after silence: the start of each beep, measured by
// ffmpeg's silencedetect.
std::vector<double> BeepTimes(const std::string& video, const std::string& inputOptions = {});

// For each flash, the distance to the nearest beep (beep minus flash), in seconds. The input
// options go before the video's "-i" (for example "-ignore_editlist 1").
std::vector<double> FlashToNearestBeep(const std::string& video,
                                       const std::string& inputOptions = {});

// Duration of a file's longest stream as ffprobe reports the container's, in seconds.
double MediaDuration(const std::string& video);

// ffmpeg arguments for a clip of `seconds` at 160 x 120 and `rate` frames a second: a white flash
// of `flashSeconds` (two frames at 25 fps) at each time in `flashes`, and a 1 kHz beep of 0.1 s
// at each time in `beeps`, silence elsewhere.
std::string MarkedClipArguments(double seconds, const std::vector<double>& flashes,
                                const std::vector<double>& beeps, const std::string& rate = "25",
                                double flashSeconds = 0.079);

}  // namespace orvanta::testing
