#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace orvanta::bench {

// Whether ORVANTA_WINDIR names the encoder's folder; says how to set it when it does not.
bool EncoderFolderIsSet();

// Runs a program with its output thrown away and waits for it, as a shell would but without one.
int RunBare(const std::vector<std::string>& arguments);

// Median wall time of `repeats` calls, in seconds.
double MedianSeconds(int repeats, const std::function<void()>& work);

// Makes a clip with ffmpeg unless it exists; returns its path.
std::string MakeBenchClip(const std::string& path, const std::string& ffmpegArguments);

}  // namespace orvanta::bench
