#pragma once

#include <string>

namespace orvanta {

// What the probe learnt about the loaded source. Every field is text as the encoder printed it,
// empty when not found. A file is loaded exactly when FileName is not empty.
class Tffinfo {
public:
    std::string FileName;      // full path as the user gave it
    std::string Duration;      // hours:minutes:seconds, such as 00:01:23.45
    std::string Bitrate;       // overall, kb/s, digits
    std::string VideoBitrate;  // of the last video stream that shows one, kb/s
    std::string AudioBitrate;  // of the last audio stream that shows one, kb/s
    std::string Width;         // largest frame width found
    std::string Height;        // largest frame height found

    // Beyond the seven fields above, which keep their rules:
    std::string DisplayAspect;  // the first video stream's display aspect, "16:9"; may be empty
    std::string FrameRate;      // the first video stream's frames a second, "25"; may be empty
    bool HasAudio = false;      // a stream line described sound
    bool HasVideo = false;      // a stream line described a picture
    int AudioTracks = 0;        // stream lines that described sound
    int SubtitleTracks = 0;     // stream lines that described subtitles
    bool HasChapters = false;   // a "Chapter #0:0: start 0.000000, end 2.000000" line

    bool isLoaded() const { return !FileName.empty(); }
};

}  // namespace orvanta
