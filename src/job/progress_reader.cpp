/*
 * Reads the encoder's console output chunk by chunk during a job. ReadJobChunk first looks for
 * failure markers in the previous and current chunks joined together. Only when it finds none does
 * it scan the current chunk's lines from last to first. The first line carrying size=, time= and a
 * readable time before bitrate= becomes a gauge value and a status text.
 */
#include "job/progress_reader.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "media/time_code.h"

namespace orvanta {

namespace {

constexpr std::size_t npos = std::string::npos;

// Rounded half to even and held to the gauge's 0..100.
int gaugeValue(double elapsedSeconds, double totalSeconds) {
    if (totalSeconds <= 0) {
        return 0;
    }
    // 7.5 s of 60 s gives 12.5, which rounds to 12 under the default rounding mode; a time past
    // the total is held at 100.
    const double percent = std::nearbyint(elapsedSeconds / totalSeconds * 100);
    return static_cast<int>(std::clamp(percent, 0.0, 100.0));
}

std::optional<JobProgress> readProgressLine(std::string_view line, double totalSeconds) {
    const std::size_t time = line.find("time=");
    if (line.find("size=") == npos || time == npos) {
        return std::nullopt;
    }
    // The time runs from "time=" to the blank before "bitrate=".
    const std::size_t bitrate = line.find("bitrate=");
    // bitrate= must start at least six characters past "time=", covering its five letters and the
    // blank, so the length taken below is never negative.
    if (bitrate == npos || bitrate < time + 6) {
        return std::nullopt;
    }
    const std::string timeText(line.substr(time + 5, bitrate - time - 6));
    const std::optional<double> elapsed = ReadTimeCode(timeText);
    if (!elapsed) {
        return std::nullopt;  // cut by a read, or "N/A"
    }
    return JobProgress{gaugeValue(*elapsed, totalSeconds), "Process " + timeText + " ......",
                       *elapsed, timeText, totalSeconds};
}

// A busy machine's read may bring several progress lines: the latest that reads is the reading.
std::optional<JobProgress> readProgress(std::string_view chunk, double totalSeconds) {
    std::size_t end = chunk.size();
    while (end > 0) {
        // Searching back from end - 1 takes the text after the last line break before end; an
        // empty piece, as after a trailing "\r", just fails to read.
        const std::size_t cut = chunk.find_last_of("\r\n", end - 1);
        const std::size_t begin = cut == npos ? 0 : cut + 1;
        if (std::optional<JobProgress> progress =
                readProgressLine(chunk.substr(begin, end - begin), totalSeconds)) {
            return progress;
        }
        end = cut == npos ? 0 : cut;
    }
    return std::nullopt;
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
        // When both markers appear, this one is the one reported.
        reading.failureMarker = "Assertion failed!";
    }
    if (!reading.failureMarker) {
        reading.progress = readProgress(current, totalSeconds);
    }
    return reading;
}

}  // namespace orvanta
