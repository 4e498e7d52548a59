#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "media/media_info.h"

namespace orvanta {

// Reads what `ffmpeg -i <file>` printed about its input, for example:
//
//   Input #0, avi, from 'D:\clips\holiday.avi':
//     Duration: 00:01:23.45, start: 0.000000, bitrate: 1234 kb/s
//     Stream #0:0: Video: mpeg4 (Simple Profile), yuv420p, 640x480 [SAR 1:1 DAR 4:3], 1000 kb/s, 25
//     fps Stream #0:1: Audio: mp3 (U[0][0][0] / 0x0055), 44100 Hz, stereo, s16p, 128 kb/s
//   At least one output file must be specified
//
// Duration and the three bitrates are written only when found (a bitrate only when it is a whole
// number); Width and Height are always written, empty when no frame size was found. The stream
// lines also tell whether there is sound and a picture, how many sound and subtitle tracks there
// are, the picture's display aspect ("DAR 4:3" above) and its frame rate (the number before
// " fps", else before " tbr": "25" above); a line "Chapter #0:0: start 0.000000, end 2.000000",
// that the file has chapters.
// fileName is left alone.
void ParseProbeTranscript(const std::string& transcript, MediaInfo& info);

// Each track's stream line, as in the description above, is read into `info.tracks` too: its
// number, kind, codec, language, and a sound's sample rate and layout ("44100 Hz, stereo") or a
// picture's size.

// The tracks' titles, from the tags under each stream line of the encoder's description:
//
//   Stream #0:2(fra): Audio: aac (LC), 48000 Hz, stereo, fltp
//     Metadata:
//       title           : Commentary
//
// Read it with the file's name taken out: the name could say anything. Tag values cannot pass
// for stream lines, as the encoder indents every line of a value under its tag.
void ReadTrackTitles(const std::string& transcript, std::vector<MediaTrack>& tracks);

// The names of the reader the encoder chose for its input, as the line that opens the description
// gives them: "mov,mp4,m4a,3gp,3g2,mj2" for
//
//   Input #0, mov,mp4,m4a,3gp,3g2,mj2, from 'clip.mp4':
//
// and empty when no such line starts a line. Read it with the file's name taken out (from ''):
// the name could say anything.
std::string InputReaderNames(const std::string& transcript);

// A stream's number N in the first "I:N" of its text, as in "Stream #0:2[0x0](eng): Video: ..."
// or "#0:1 (copy)" after a mapping's arrow; the input's number I is passed over.
std::optional<int> StreamNumber(std::string_view text);

// The probe's success test: a duration that is neither empty, "0" nor "N/A".
bool HasUsableDuration(const MediaInfo& info);

}  // namespace orvanta
