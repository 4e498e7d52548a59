#pragma once

#include <optional>
#include <string>

namespace orvanta {

enum class TrackKind { Picture, Sound, Subtitles };

// One picture, sound or subtitle track of a file, as the encoder describes it. Tracks are
// numbered by the file's own stream index, the N of the encoder's "Stream #0:N", so that a number
// names the same track whatever its kind.
struct MediaTrack {
    int number = 0;
    TrackKind kind = TrackKind::Sound;
    std::string codec;     // "aac", "h264", "mov_text"
    std::string language;  // "eng"; empty when the file names none ("und" included)
    std::string title;     // the track's title tag; empty when it has none
    std::string channels;  // a sound's layout, "stereo", "5.1(side)"; else empty
    int sampleRate = 0;    // a sound's samples a second; else 0
    std::string size;      // a picture's (or picture subtitles') frame size, "1920x1080"
    bool cover = false;    // a picture attached as a cover, without time of its own
    // Seconds from the first moving picture's first frame to this track's first frame (its first
    // cue for subtitles): negative when it starts before the picture. Unknown until measured
    // (MeasureTrackStarts), or when the track's first frame lies beyond where it is looked for.
    std::optional<double> start;
};

// "picture", "sound", "subtitles": the kind as orvanta-cli names it.
const char* TrackKindName(TrackKind kind);

}  // namespace orvanta
