#pragma once

#include <string>

#include "encoder/command_line.h"

namespace orvanta {

// The encoder and its options for a sound placed on the picture's time line (a recording that
// replaces the sound, a sound played by a sync map) in the output's container: AAC at 256 kb/s
// where MP4's family, MPEG-TS and Flash take it, FLAC in Matroska, Opus in WebM, PCM in AVI, AC-3
// in MPEG program streams and WMA in ASF. Each places the sound where it is put, to the
// millisecond in MP4 and Matroska (the default Vorbis of Matroska would move it by 3 ms). Where
// the encoder keeps only some channel layouts, they are listed: a sound of another layout is
// first fitted to the nearest of them (WMA takes two channels at most, Opus refuses 4.0 and 2.1,
// and FLAC labels them as other layouts).
struct PlacedSoundCodec {
    std::string encoder;
    std::string bitrate;  // empty for the encoder's own
    std::string layouts;  // "mono|stereo|..." for aformat; empty where any layout is kept
};

PlacedSoundCodec PlacedSoundCodecFor(const std::string& outputPath);

// "-c:a:0 aac -b:a:0 256k -aac_coder:a:0 fast" for the stream "a:0".
void AddPlacedSoundCodec(CommandLine& line, const std::string& stream,
                         const PlacedSoundCodec& codec);

}  // namespace orvanta
