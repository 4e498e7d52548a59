/*
 * Tests how sound-track ticks and the subtitles box become correction settings, and which ticks
 * are refused. Each test file is built by fileWith, which puts a picture first, so a track's
 * number is its position among the tracks. The track list and the choice offered come from
 * SoundTrackNumbers and OffersTrackChoice. ApplyTrackTicks writes the ticks into
 * CorrectionSettings, and LeadSoundTrack then reads the lead track from those settings.
 * SubtitleChoiceOpen and TrackTicksFault judge the ticks before they are applied.
 */
#include "job/track_ticks.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

// A loaded file of a picture and these tracks, numbered in order from 1.
MediaInfo fileWith(const std::vector<TrackKind>& kinds) {
    MediaInfo info;
    info.fileName = "in.mkv";
    MediaTrack picture;
    picture.kind = TrackKind::Picture;
    info.tracks.push_back(picture);
    for (const TrackKind kind : kinds) {
        MediaTrack track;
        // The number is the count before the push, so the picture holds index 0 and {sound, sound,
        // subtitles} become 1, 2 and 3.
        track.number = static_cast<int>(info.tracks.size());
        track.kind = kind;
        info.tracks.push_back(track);
    }
    return info;
}

// These shorthands keep the file descriptions below on one line each.
constexpr TrackKind kSound = TrackKind::Sound;
constexpr TrackKind kSubtitles = TrackKind::Subtitles;

// Sound 1, sound 2, subtitles 3.
const MediaInfo kTwoSoundsAndSubtitles = fileWith({kSound, kSound, kSubtitles});
// Sound 1, sound 2, subtitles 3, sound 4.
const MediaInfo kThreeSoundsAroundSubtitles = fileWith({kSound, kSound, kSubtitles, kSound});
// Sound 1, sound 2.
const MediaInfo kTwoSounds = fileWith({kSound, kSound});
// Sound 1, subtitles 2.
const MediaInfo kOneSoundAndSubtitles = fileWith({kSound, kSubtitles});

// The info is taken by copy and only its file name is emptied, which the tests expect to count as
// nothing loaded.
MediaInfo notLoaded(MediaInfo info) {
    info.fileName.clear();
    return info;
}

// Only sound tracks are listed, in file order: subtitles 3 is skipped, giving {1, 2, 4}. A choice
// needs two of them and a loaded file.
TEST(TrackTicks, AChoiceIsOfferedForTwoSoundTracksOrMore) {
    EXPECT_EQ(SoundTrackNumbers(kThreeSoundsAroundSubtitles), (std::vector<int>{1, 2, 4}));
    EXPECT_TRUE(OffersTrackChoice(kTwoSounds));
    EXPECT_TRUE(OffersTrackChoice(kThreeSoundsAroundSubtitles));
    EXPECT_FALSE(OffersTrackChoice(kOneSoundAndSubtitles));
    EXPECT_FALSE(OffersTrackChoice(notLoaded(kTwoSounds)));
}

TEST(TrackTicks, TheTicksChooseTheSoundTracksMovedAndWhereTheSubtitlesStay) {
    const struct {
        const char* name;
        MediaInfo info;
        std::vector<int> ticked;
        bool subtitlesWithPicture;
        std::vector<int> soundTracks;  // what the settings then move
        bool subtitlesStay;            // with the picture
        std::optional<int> lead;       // played and measured
    } rows[] = {
        // Every one ticked is the job that moves them all, whatever the subtitles' box says.
        {"all ticked", kTwoSoundsAndSubtitles, {1, 2}, true, {}, false, std::nullopt},
        {"all ticked, out of order",
         kTwoSoundsAndSubtitles,
         {2, 1},
         false,
         {},
         false,
         std::nullopt},
        {"the second", kTwoSoundsAndSubtitles, {2}, false, {2}, false, 2},
        {"the second, subtitles on the picture", kTwoSoundsAndSubtitles, {2}, true, {2}, true, 2},
        {"in the file's order", kThreeSoundsAroundSubtitles, {4, 1}, false, {1, 4}, false, 1},
        {"no subtitles to keep", kTwoSounds, {2}, true, {2}, false, 2},
        {"what is no sound track is left out",
         kTwoSoundsAndSubtitles,
         {3, 9, 2},
         false,
         {2},
         false,
         2},
        {"one sound track: no choice", kOneSoundAndSubtitles, {}, true, {}, false, std::nullopt},
        {"nothing loaded", notLoaded(kTwoSounds), {2}, false, {}, false, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CorrectionSettings settings;
        // Both fields start from stale values, so each row shows the ticks overwrite them. An
        // empty list means every track is moved or there is no choice at all.
        settings.soundTracks = {7};  // left from before: the ticks replace it
        settings.subtitlesWithPicture = true;
        ApplyTrackTicks(row.info, {row.ticked, row.subtitlesWithPicture}, settings);
        // Numbers come back in file order, so ticks {4, 1} give {1, 4} and lead 1. Numbers that
        // are no sound track, such as 3 and 9, are dropped.
        EXPECT_EQ(settings.soundTracks, row.soundTracks);
        EXPECT_EQ(settings.subtitlesWithPicture, row.subtitlesStay);
        EXPECT_EQ(LeadSoundTrack(settings), row.lead);
    }
}

// "Keep the subtitles on the picture" is open only where it changes the job.
TEST(TrackTicks, TheSubtitlesChoiceIsOpenWhenSomeButNotAllSoundTracksAreTicked) {
    const struct {
        const char* name;
        MediaInfo info;
        std::vector<int> ticked;
        bool open;
    } rows[] = {
        {"one of two", kTwoSoundsAndSubtitles, {1}, true},
        {"two of three", kThreeSoundsAroundSubtitles, {2, 4}, true},
        {"all", kTwoSoundsAndSubtitles, {1, 2}, false},
        {"none", kTwoSoundsAndSubtitles, {}, false},
        {"only what is no sound track", kTwoSoundsAndSubtitles, {3}, false},
        {"no subtitles", kTwoSounds, {1}, false},
        {"one sound track", kOneSoundAndSubtitles, {1}, false},
    };
    // The box is open only with subtitles present and some, but not every, sound track ticked.
    // Ticks on other tracks count for nothing.
    for (const auto& row : rows) {
        EXPECT_EQ(SubtitleChoiceOpen(row.info, row.ticked), row.open) << row.name;
    }
}

TEST(TrackTicks, NoneTickedOrAMapWithSomeUntickedIsRefused) {
    const struct {
        const char* name;
        MediaInfo info;
        std::vector<int> ticked;
        bool mapInForce;
        const char* said;  // a part of the refusal; empty for none
    } rows[] = {
        {"none ticked", kTwoSounds, {}, false, "No sound track is ticked"},
        {"only what is no sound track",
         kTwoSoundsAndSubtitles,
         {3},
         false,
         "No sound track is ticked"},
        {"some", kTwoSounds, {2}, false, ""},
        {"some under a map", kTwoSounds, {2}, true, "A sync map moves every sound track alike"},
        {"all under a map", kTwoSounds, {1, 2}, true, ""},
        {"no choice offered", kOneSoundAndSubtitles, {}, true, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Only a fragment of the refusal is checked. A lone sound track offers no choice, so even
        // under a map it is never refused.
        const std::optional<std::string> fault =
            TrackTicksFault(row.info, row.ticked, row.mapInForce);
        // The fragment is wrapped in a string to test whether it is empty, which marks rows that
        // expect no refusal.
        if (std::string(row.said).empty()) {
            // The message is built only when the check fails, that is only when fault holds a
            // value, so the dereference needs one.
            EXPECT_FALSE(fault) << *fault;
        } else {
            ASSERT_TRUE(fault);
            EXPECT_NE(fault->find(row.said), std::string::npos) << *fault;
        }
    }
}

}  // namespace
}  // namespace orvanta
