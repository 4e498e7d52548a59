#pragma once

#include <optional>
#include <string>

namespace orvanta {

// A progress reading for the gauge (0..100) and the status line.
struct JobProgress {
    int gauge = 0;
    std::string status;       // "Process 00:00:07.50 ......"
    double seconds = 0;       // the encoder's time, 7.5 there
    std::string timeText;     // as the encoder printed it, "00:00:07.50" there
    double totalSeconds = 0;  // what the gauge's 100 stands for, 0 when unknown
};

// What one chunk of the job's output says.
struct ChunkReading {
    // A failure marker was found ("No such file" or "Assertion failed!"): stop the encoder.
    std::optional<std::string> failureMarker;
    // The chunk held a readable progress line.
    std::optional<JobProgress> progress;
};

// Reads one chunk of the encoder's output during a job, for example
//
//   frame=  187 fps= 62 q=-0.0 size=     512kB time=00:00:07.50 bitrate= 559.2kbits/s speed=2.5x
//
// Markers are searched in the previous chunk followed by this one, so one split by a read is
// found; progress is read from this chunk alone, from its latest line that reads. A progress
// line whose time cannot be read (cut by a read, or "N/A") gives no reading. With a total of zero
// seconds the gauge stays at 0.
ChunkReading ReadJobChunk(const std::string& previous, const std::string& current,
                          double totalSeconds);

}  // namespace orvanta
