/*
 * Turns a track's fields into the one-line name the windows list. TrackLabel starts from the kind
 * word and stream number, then appends the language, the title and the coding, where coding is the
 * codec plus ChannelsText's wording of a sound track's layout.
 */
#include "media/track_label.h"

#include <vector>

namespace orvanta {

namespace {

// Between the parts of a label: a middle dot, which no language code or codec name holds.
constexpr const char* kPartSeparator = " \u00b7 ";

const char* kindWord(TrackKind kind) {
    switch (kind) {
        case TrackKind::Picture:
            return "Picture";
        case TrackKind::Sound:
            return "Sound";
        case TrackKind::Subtitles:
            return "Subtitles";
    }
    return "";
}

}  // namespace

std::string ChannelsText(const std::string& layout) {
    if (layout == "mono") {
        return "1 channel";
    }
    if (layout == "stereo") {
        return "2 channels";
    }
    return layout;
}

std::string TrackLabel(const MediaTrack& track) {
    std::string coding = track.codec;
    if (track.kind == TrackKind::Sound && !track.channels.empty()) {
        coding += (coding.empty() ? "" : ", ") + ChannelsText(track.channels);
    }
    std::string label = std::string(kindWord(track.kind)) + " " + std::to_string(track.number);
    const char* separator = ": ";
    // The first non-empty part follows ": " and every later one the dot separator, so a track with
    // nothing known is just "Sound 2".
    for (const std::string& part : std::vector<std::string>{track.language, track.title, coding}) {
        if (!part.empty()) {
            label += separator + part;
            separator = kPartSeparator;
        }
    }
    return label;
}

}  // namespace orvanta
