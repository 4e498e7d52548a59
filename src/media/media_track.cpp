/*
 * Gives each track kind the word orvanta-cli prints for it; a value outside the three kinds gets
 * an empty string.
 */
#include "media/media_track.h"

namespace orvanta {

const char* TrackKindName(TrackKind kind) {
    switch (kind) {
        case TrackKind::Picture:
            return "picture";
        case TrackKind::Sound:
            return "sound";
        case TrackKind::Subtitles:
            return "subtitles";
    }
    return "";
}

}  // namespace orvanta
