#include "playback/playback_rules.h"

#include <gtest/gtest.h>

#include "support/settings_of.h"

namespace orvanta {
namespace {

using testing::SettingsOf;

TEST(PlaybackFor, GivesThePlayerTheJobsDelayTempoAndSpeed) {
    struct Case {
        CorrectionSettings settings;
        double soundDelay;
        std::string soundFilter;
        std::string pictureFilter;
        double pictureScale;
    };
    const Case cases[] = {
        {SettingsOf(DelayMode::DelayAudio, "0.4"), 0.4, "", "", 1},
        {SettingsOf(DelayMode::DelayVideo, "0.4"), -0.4, "", "", 1},
        // The job stretches the picture's delay with the picture.
        {SettingsOf(DelayMode::DelayVideo, "0.4", 125, 125), -0.32, "atempo=1.25", "setpts=0.8*PTS",
         0.8},
        {SettingsOf(DelayMode::DelayAudio, "1.5", 80, 250), 1.5, "atempo=0.8", "setpts=0.4*PTS",
         0.4},
        {SettingsOf(DelayMode::DelayVideo, "abc"), 0, "", "", 1},
        {SettingsOf(DelayMode::DelayAudio, "300"), 120, "", "", 1},
    };
    for (const Case& c : cases) {
        const PlaybackCorrection playback = PlaybackFor(c.settings);
        SCOPED_TRACE(c.settings.selectedDelayText());
        EXPECT_NEAR(playback.soundDelay, c.soundDelay, 1e-9);
        EXPECT_EQ(playback.soundFilter, c.soundFilter);
        EXPECT_EQ(playback.pictureFilter, c.pictureFilter);
        EXPECT_NEAR(playback.pictureScale, c.pictureScale, 1e-9);
    }
}

// The recording's time r meets the video's v where r = offset + v * (1 + drift): played that much
// faster, it comes at offset / (1 + drift) + v.
TEST(PlaybackWithRecording, HoldsTheRecordingBackByItsOffsetAndPlaysOutItsDrift) {
    struct Case {
        double offset;
        double driftPercent;
        double soundDelay;
        std::string soundFilter;
    };
    const Case cases[] = {
        {12.5, 0, -12.5, ""},
        {-3, 0, 3, ""},
        {10.1, 1, -10, "atempo=1.01,asetpts=PTS-STARTPTS+STARTPTS/1.01"},
        {-9.9, -1, 10, "atempo=0.99,asetpts=PTS-STARTPTS+STARTPTS/0.99"},
    };
    for (const Case& c : cases) {
        const PlaybackCorrection playback =
            PlaybackWithRecording({"desk, take 2.wav", c.offset, c.driftPercent, false});
        EXPECT_NEAR(playback.soundDelay, c.soundDelay, 1e-9) << c.offset;
        EXPECT_EQ(playback.soundFilter, c.soundFilter);
        EXPECT_EQ(playback.soundFile, "desk, take 2.wav");
        EXPECT_EQ(playback.pictureFilter, "");
        EXPECT_EQ(playback.pictureScale, 1);
    }
}

// The map's lateness is played as a delay of its own sign reversed, set again at a jump and as a
// drift goes on by a millisecond, never for less.
TEST(MapDelayDue, FollowsTheMapAtThePositionByTheMillisecond) {
    // 0.4 s late until 4 s, then 0.2 s early, and from 6 s falling 1 % further behind.
    const SyncMap map = {{{0, 0.4}, {4, -0.2}, {6, -0.2, 1}}};
    const struct {
        double position;
        double playing;
        std::optional<double> due;
    } rows[] = {
        {1, 0, -0.4},             // as playback starts
        {1, -0.4, std::nullopt},  // in the first piece
        {3.999, -0.4, std::nullopt},
        {4, -0.4, 0.2},  // at the jump
        {4.5, -0.4, 0.2},
        {1, 0.2, -0.4},             // back before it
        {6.05, 0.2, std::nullopt},  // half a millisecond of drift
        {6.2, 0.2, 0.198},          // two
        {-1, 0, -0.4},              // before the start: the first piece
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.position);
        const std::optional<double> due = MapDelayDue(map, row.position, row.playing);
        ASSERT_EQ(due.has_value(), row.due.has_value());
        if (due) {
            EXPECT_NEAR(*due, *row.due, 1e-9);
            EXPECT_NEAR(PlaybackForMap(map, row.position).soundDelay, *row.due, 1e-9);
        }
    }
}

// A map stands in for the stretches: only the delay plays.
TEST(PlaybackForMap, PlaysNoStretch) {
    const PlaybackCorrection playback = PlaybackForMap({{{0, 0.4, 0.5}}}, 100);
    EXPECT_NEAR(playback.soundDelay, -0.9, 1e-9);
    EXPECT_EQ(playback.soundFilter, "");
    EXPECT_EQ(playback.pictureFilter, "");
    EXPECT_EQ(playback.pictureScale, 1);
    EXPECT_EQ(playback.soundFile, "");
}

// libmpv counts sound tracks apart from the others: the stream index is not its number.
TEST(PlayerSoundTrackId, CountsTheSoundTracksInTheFilesOrder) {
    MediaInfo info;
    int number = 0;
    for (const TrackKind kind : {TrackKind::Picture, TrackKind::Subtitles, TrackKind::Sound,
                                 TrackKind::Picture, TrackKind::Sound, TrackKind::Sound}) {
        MediaTrack track;
        track.number = number++;
        track.kind = kind;
        info.tracks.push_back(track);
    }
    const struct {
        int number;
        std::optional<int> id;
    } rows[] = {{2, 1}, {4, 2}, {5, 3}, {0, std::nullopt}, {1, std::nullopt}, {6, std::nullopt}};
    for (const auto& row : rows) {
        EXPECT_EQ(PlayerSoundTrackId(info, row.number), row.id) << "stream " << row.number;
    }
}

// A file played beside the video as its sound: its sound tracks come after the video's own.
TEST(PlayerSoundTrackId, CountsAFileBesideAfterTheVideosOwnSound) {
    const auto tracksOf = [](std::initializer_list<TrackKind> kinds) {
        MediaInfo info;
        int number = 0;
        for (const TrackKind kind : kinds) {
            MediaTrack track;
            track.number = number++;
            track.kind = kind;
            info.tracks.push_back(track);
        }
        return info;
    };
    const MediaInfo video =
        tracksOf({TrackKind::Picture, TrackKind::Sound, TrackKind::Subtitles, TrackKind::Sound});
    const MediaInfo beside = tracksOf({TrackKind::Picture, TrackKind::Sound, TrackKind::Sound});
    const struct {
        int number;
        std::optional<int> id;
    } rows[] = {{1, 3}, {2, 4}, {0, std::nullopt}, {3, std::nullopt}, {-1, std::nullopt}};
    for (const auto& row : rows) {
        EXPECT_EQ(PlayerSoundTrackIdBeside(video, beside, row.number), row.id)
            << "stream " << row.number;
    }
}

}  // namespace
}  // namespace orvanta
