#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orvanta::testing {

// The beeps of the clip TrackClip makes, in seconds: the main sound's, then the commentary's, at
// other times so that neither can be taken for the other.
inline const std::vector<double> kMainBeeps = {1.0, 4.0};
inline const std::vector<double> kCommentaryBeeps = {2.0};

// A clip of 6 s with several tracks, in the container `extension` names (".mp4" or ".mkv"):
// stream 0 the picture (160 x 120), 1 the main sound (English, titled "Main", a 1-kHz beep of
// 0.1 s at each of kMainBeeps), 2 a commentary (French, titled "Commentary", a 500-Hz beep at
// each of kCommentaryBeeps), 3 subtitles (English, cues at 1 and 3 s, as mov_text in MP4 and
// SubRip in Matroska). The titles are kept in Matroska only: ffmpeg's MP4 writer drops them.
std::filesystem::path TrackClip(const std::string& extension);

// The packets of one stream of a file as the real ffmpeg lists them copied (`-copyts -i FILE
// -map 0:N -c copy -f framemd5`): times, durations, sizes and checksums, without the header.
// The times are the file's own: without -copyts the reader counts from the file's earliest
// packet, which moves with whichever track held it.
std::string StreamPackets(const std::filesystem::path& file, int stream);

// The start of each beep in one sound stream of a file, decoded by the real ffmpeg, in seconds
// of the file's own time (-copyts, as for StreamPackets).
std::vector<double> StreamBeepTimes(const std::filesystem::path& file, int stream);

// The beep of one sound stream of a file nearest `near`, in seconds of the file's own time.
double BeepNear(const std::filesystem::path& file, int stream, double near);

// The cue times of a subtitle stream as the real ffmpeg writes them out as SubRip, in seconds of
// the file's own time.
std::vector<double> SubtitleCueStarts(const std::filesystem::path& file, int stream);

// An MP4 of 16 s with a picture that flashes white at uneven times and two sound tracks that
// beep: stream 1 with the flashes, stream 2 `secondLate` seconds after them. Made by the real
// ffmpeg once for each lateness.
std::filesystem::path FlashesWithTwoSoundsClip(double secondLate);

}  // namespace orvanta::testing
