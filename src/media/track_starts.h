#pragma once

#include <optional>
#include <string>
#include <vector>

#include "encoder/command_line.h"
#include "encoder/run_encoder.h"
#include "media/media_info.h"

namespace orvanta {

// How far into a file a track's first frame is looked for: beyond the longest delay a fix
// writes (120 s), so that a track moved by one is still found.
inline constexpr double kTrackStartSearchSeconds = 150;

// The packets of each track read before its start is taken: the smallest presentation time among
// them, as a picture's frames come in coding order and the first is not always shown first.
inline constexpr int kStartPackets = 8;

// The encoder's list of the first packets of every track, copied, for example
//
//   <encoder> -nostdin -v error -nostats -t 150 -i "<in>" -map 0:0 -map 0:1 -map 0:3 -c copy
//   -f framecrc -
//
// (its output stream K is the K-th of `tracks`).
CommandLine BuildTrackStartsCommandLine(const std::string& encoderPath,
                                        const std::string& videoPath,
                                        const std::vector<MediaTrack>& tracks);

// Reads that list as it comes, for example
//
//   #tb 1: 1/48000
//   1,      -1024,      -1024,     1024,       21, 0x3e5a04ab, F=0x5, S=1,       10
//   0,          0,          0,      512,      675, 0x3294f045
//
// Packets marked to be discarded (F with 0x4, as an encoder's priming is) are not shown, and so
// do not start their track.
class TrackStartReader {
public:
    explicit TrackStartReader(std::size_t streams);
    void add(const std::string& chunk);
    // Whether every stream has given kStartPackets packets that are shown.
    bool complete() const;
    // Each stream's first shown time in seconds, or nothing when none was read.
    std::vector<std::optional<double>> firstTimes() const;

private:
    void readLine(const std::string& line);

    std::string partial_;
    std::vector<double> timeBases_;
    std::vector<int> counts_;
    std::vector<std::optional<double>> firsts_;
};

// The starts of the tracks against the first moving picture (MediaTrack::start), from the starts
// read (firstTimes), or against the file's time 0 where it has no moving picture.
void SetTrackStarts(std::vector<MediaTrack>& tracks,
                    const std::vector<std::optional<double>>& firstTimes);

// Runs the list on the probed file (info.fileName) and sets each track's start. False when the
// encoder could not be run or was cancelled.
bool MeasureTrackStarts(MediaInfo& info, const std::string& encoderPath,
                        const CancelQuery& shouldCancel = {});

}  // namespace orvanta
