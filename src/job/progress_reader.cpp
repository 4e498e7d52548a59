#include "job/progress_reader.h"

#include <algorithm>
#include <cmath>

#include "media/time_code.h"

namespace orvanta {

namespace {

constexpr std::size_t npos = std::string::npos;

// Rounded half to even and held to the gauge's 0..100.
int gaugeValue(double elapsedSeconds, double totalSeconds) {
    if (totalSeconds <= 0) {
        return 0;
    }
    const double percent = std::nearbyint(elapsedSeconds / totalSeconds * 100);
    return static_cast<int>(std::clamp(percent, 0.0, 100.0));
}

std::optional<JobProgress> readProgress(const std::string& chunk, double totalSeconds) {
    const std::size_t time = chunk.find("time=");
    if (chunk.find("size=") == npos || time == npos) {
        return std::nullopt;
    }
    // The time runs from "time=" to the blank before "bitrate=".
    const std::size_t bitrate = chunk.find("bitrate=");
    if (bitrate == npos || bitrate < time + 6) {
        return std::nullopt;
    }
    const std::string timeText = chunk.substr(time + 5, bitrate - time - 6);
    const std::optional<double> elapsed = ReadTimeCode(timeText);
    if (!elapsed) {
        return std::nullopt;  // cut by a read, or "N/A"
    }
    return JobProgress{gaugeValue(*elapsed, totalSeconds), "Process " + timeText + " ......",
                       *elapsed, timeText, totalSeconds};
}

}  // namespace

ChunkReading ReadJobChunk(const std::string& previous, const std::string& current,
                          double totalSeconds) {
    const std::string seen = previous + current;
    ChunkReading reading;
    if (seen.find("No such file") != npos) {
        reading.failureMarker = "No such file";
    }
    if (seen.find("Assertion failed!") != npos) {
        reading.failureMarker = "Assertion failed!";
    }
    if (!reading.failureMarker) {
        reading.progress = readProgress(current, totalSeconds);
    }
    return reading;
}

}  // namespace orvanta
