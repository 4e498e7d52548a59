#pragma once

#include <string>
#include <vector>

#include "media/media_track.h"

namespace orvanta {

// What the probe learnt about a video. The first seven fields are text as the encoder printed
// it, empty when not found, and are what `orvanta-cli probe` shows; a file is loaded exactly when
// fileName is not empty.
struct MediaInfo {
    std::string fileName;      // full path as the user gave it
    std::string duration;      // hours:minutes:seconds, such as 00:01:23.45
    std::string bitrate;       // overall, kb/s, digits
    std::string videoBitrate;  // of the last video stream that shows one, kb/s
    std::string audioBitrate;  // of the last audio stream that shows one, kb/s
    std::string width;         // largest frame width found
    std::string height;        // largest frame height found

    // What the jobs and the measurement read besides:
    std::string displayAspect;  // the first video stream's display aspect, "16:9"; may be empty
    std::string frameRate;      // the first video stream's frames a second, "25"; may be empty
    bool hasAudio = false;      // a stream line described sound
    bool hasVideo = false;      // a stream line described a picture
    int audioTracks = 0;        // stream lines that described sound
    int subtitleTracks = 0;     // stream lines that described subtitles
    bool hasChapters = false;   // a "Chapter #0:0: start 0.000000, end 2.000000" line
    int movingPictures = 0;     // stream lines that described a picture other than a cover
    // The stream numbers of the pictures attached as covers ("(attached pic)"): a single image
    // each, without time.
    std::vector<int> coverStreams;
    // Every picture, sound and subtitle track in the file's order (data and attachments left
    // out), their starts unknown until measured.
    std::vector<MediaTrack> tracks;
    // The sound track the measuring reads, by the file's stream index (MediaTrack::number); -1
    // for the first sound track.
    int measuredSoundTrack = -1;

    bool isLoaded() const { return !fileName.empty(); }
};

}  // namespace orvanta
