// A file whose one sound track was moved alone, played by the player library as a user's player
// would: the moved track's beeps come where the move put them, the other track's where they were.
// Reading the headers or decoding with the encoder is not enough: a player may ignore the way a
// container stores a track's start.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "job/track_job.h"
#include "media/probe.h"
#include "playback/media_player.h"
#include "playback/playback_rules.h"
#include "support/child_process.h"
#include "support/encoder_folder.h"
#include "support/settings_of.h"
#include "support/sync_marks.h"
#include "support/test_platform.h"
#include "support/track_clip.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace testing;

// Where each play starts. From a position after every track's start, the player starts the
// sound at the first picture it shows, so its sound output starts with that picture. From the
// very start, it waits in real time for a sound that starts late, which a sound file does not
// record.
constexpr double kPlayFrom = 0.5;
// A beep the player plays lands within this of where the move put it.
constexpr double kPlayedTolerance = 0.001;

// The beeps of the sound track the player plays as its `ordinal`-th (1 the first), from
// kPlayFrom to the file's end, in seconds after the first picture shown.
std::vector<double> playedBeeps(const fs::path& file, int ordinal) {
    const fs::path folder = MakeTemporaryFolder("orvanta-played-track");
    const fs::path sound = folder / "sound.wav";
    {
        MediaPlayer player({{"ao", "pcm"},
                            {"ao-pcm-file", sound.string()},
                            // Pictures written as fast as they come: nothing waits for a clock.
                            {"vo", "image"},
                            {"vo-image-format", "png"},
                            {"vo-image-outdir", folder.string()},
                            {"framedrop", "no"},
                            {"keep-open", "no"}});
        PlaybackCorrection chosenTrack;
        chosenTrack.soundTrackId = ordinal;
        player.open(file.string(), kPlayFrom, chosenTrack);
        bool ended = false;
        for (auto waited = 0ms; !ended && waited < 60s; waited += 10ms) {
            for (const PlayerEvent& event : player.takeEvents()) {
                EXPECT_NE(event.kind, PlayerEvent::Kind::Failed) << event.reason;
                ended = ended || event.kind == PlayerEvent::Kind::Ended;
            }
            std::this_thread::sleep_for(10ms);
        }
        EXPECT_TRUE(ended);
    }
    std::vector<double> beeps = BeepTimes(sound.string());
    fs::remove_all(folder);
    return beeps;
}

// Moves `settings.soundTracks` of the track clip with the real encoder, as the job would.
fs::path movedCopy(const fs::path& source, const CorrectionSettings& settings,
                   const std::string& name) {
    MediaInfo info;
    EXPECT_TRUE(ProbeMediaInfo(source.string(), info).ok);
    info.fileName = source.string();
    const fs::path output = source.parent_path() / name;
    fs::remove(output);
    const CommandLine line =
        BuildTrackJobCommandLine(settings, info, output.string(), RealFfmpeg());
    std::vector<std::string> arguments;
    for (const CommandLine::Argument& argument : line.arguments()) {
        arguments.push_back(argument.text);
    }
    const Finished run = RunProgram(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    return output;
}

class MovedTrackPlayback : public ::testing::TestWithParam<const char*> {
protected:
    MovedTrackPlayback() { folder.useRealEncoder(); }
    EncoderFolder folder;
};

TEST_P(MovedTrackPlayback, ThePlayerPlaysEachTrackWhereTheMoveLeftIt) {
    const struct {
        const char* name;
        DelayMode mode;
        int moved;     // the stream moved; the other sound stays
        double shift;  // how much later it plays
    } rows[] = {
        {"commentary later", DelayMode::DelayAudio, 2, 0.2},
        {"main earlier", DelayMode::DelayVideo, 1, -0.2},
    };
    const fs::path source = TrackClip(GetParam());
    // The source as the player plays it is the truth: the picture is copied, so the player shows
    // the same first picture in both and starts the sound with it.
    const std::vector<double> before[] = {{}, playedBeeps(source, 1), playedBeeps(source, 2)};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CorrectionSettings settings = SettingsOf(row.mode, "0.2");
        settings.copyVideo = true;
        settings.soundTracks = {row.moved};
        const fs::path output =
            movedCopy(source, settings, std::string("moved-") + row.name + GetParam());
        for (const int stream : {1, 2}) {
            const std::size_t beeps = (stream == 1 ? kMainBeeps : kCommentaryBeeps).size();
            const double shift = stream == row.moved ? row.shift : 0;
            const std::vector<double> played = playedBeeps(output, stream);
            ASSERT_GE(before[stream].size(), beeps);
            ASSERT_GE(played.size(), beeps) << "sound " << stream;
            for (std::size_t i = 0; i < beeps; ++i) {
                EXPECT_NEAR(played[i], before[stream][i] + shift, kPlayedTolerance)
                    << "sound " << stream << ", beep " << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Containers, MovedTrackPlayback, ::testing::Values(".mp4", ".mkv"),
                         [](const auto& info) { return std::string(info.param + 1); });

}  // namespace
}  // namespace orvanta
