#pragma once

#include <string>

#include "media/media_track.h"

namespace orvanta {

// A sound layout as the windows say it: "mono" as "1 channel", "stereo" as "2 channels"; any other
// layout as the encoder names it ("5.1(side)", "3 channels"). Empty stays empty.
std::string ChannelsText(const std::string& layout);

// A sound or subtitle track as the windows list it: its kind and number (the file's stream index,
// as the terminal's --track takes it), then its language, title and codec, each where known:
//
//   Sound 1: eng · English · aac, 2 channels
//   Sound 2: Commentary · ac3, 5.1(side)
//   Subtitles 3: eng · mov_text
//
// A picture track is named the same way, "Picture 0: h264".
std::string TrackLabel(const MediaTrack& track);

}  // namespace orvanta
