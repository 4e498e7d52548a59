/*
 * Checks TrackLabel and ChannelsText against tables of expected text. A label is the kind and
 * number, then a colon and the known parts in order (language, title, codec), joined by a middle
 * dot. For a sound track, its channels follow after a comma. A track with nothing known is just
 * its kind and number, with no colon.
 */
#include "media/track_label.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

// Builds a track from its parts. Channels default to empty, which leaves a sound's layout off its
// label, as in track 6.
MediaTrack track(int number, TrackKind kind, const std::string& codec, const std::string& language,
                 const std::string& title, const std::string& channels = "") {
    MediaTrack made;
    made.number = number;
    made.kind = kind;
    made.codec = codec;
    made.language = language;
    made.title = title;
    made.channels = channels;
    return made;
}

TEST(TrackLabel, NamesTheTrackByNumberThenWhatIsKnownOfIt) {
    const struct {
        MediaTrack track;
        const char* label;
    } rows[] = {
        {track(1, TrackKind::Sound, "aac", "eng", "English", "stereo"),
         "Sound 1: eng \u00b7 English \u00b7 aac, 2 channels"},
        {track(2, TrackKind::Sound, "aac", "fra", "", "mono"),
         "Sound 2: fra \u00b7 aac, 1 channel"},
        // No language: the title comes first; a layout other than mono or stereo as it is named.
        {track(4, TrackKind::Sound, "ac3", "", "Commentary", "5.1(side)"),
         "Sound 4: Commentary \u00b7 ac3, 5.1(side)"},
        {track(5, TrackKind::Sound, "pcm_s16le", "", "", "3 channels"),
         "Sound 5: pcm_s16le, 3 channels"},
        // A sound whose layout the encoder did not say.
        {track(6, TrackKind::Sound, "opus", "deu", "", ""), "Sound 6: deu \u00b7 opus"},
        // Subtitles have no channels, whatever the field holds.
        {track(3, TrackKind::Subtitles, "mov_text", "eng", "", "stereo"),
         "Subtitles 3: eng \u00b7 mov_text"},
        {track(7, TrackKind::Subtitles, "subrip", "", "Forced", ""),
         "Subtitles 7: Forced \u00b7 subrip"},
        {track(0, TrackKind::Picture, "h264", "", "", ""), "Picture 0: h264"},
        {track(8, TrackKind::Sound, "", "", "", ""), "Sound 8"},
    };
    for (const auto& row : rows) {
        // EXPECT_EQ goes on after a mismatch, so each row is checked and reported on its own.
        EXPECT_EQ(TrackLabel(row.track), row.label);
    }
}

TEST(TrackLabel, SaysMonoAndStereoAsChannelsAndOtherLayoutsAsNamed) {
    const struct {
        const char* layout;
        const char* said;
    } rows[] = {
        {"mono", "1 channel"}, {"stereo", "2 channels"},     {"5.1(side)", "5.1(side)"},
        {"quad", "quad"},      {"3 channels", "3 channels"}, {"", ""},
    };
    for (const auto& row : rows) {
        // The layout is streamed after a failure to name the row, because the expected text alone
        // can be empty.
        EXPECT_EQ(ChannelsText(row.layout), row.said) << row.layout;
    }
}

}  // namespace
}  // namespace orvanta
