// The player's own outputs, measured: its sound as a PCM file and every picture it shows as an
// image, both from the moment playback starts.
#include "playback/media_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "support/clips.h"
#include "support/open_watch.h"
#include "support/settings_of.h"
#include "support/sync_marks.h"
#include "support/test_platform.h"
#include "text/number_text.h"

namespace orvanta {
namespace {

using testing::SettingsOf;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::BeepTimes;
using testing::FlashTimes;

constexpr double kFrameRate = 25;

struct PlayedMarks {
    std::vector<double> flashes;  // seconds after playback started
    std::vector<double> beeps;
    double frameSeconds;  // how long the player shows each picture
};

// Plays `clip` from `startSeconds` to its end with `playback` applied, every output to files.
PlayedMarks playThrough(const fs::path& clip, double startSeconds,
                        const PlaybackCorrection& playback) {
    const fs::path folder = testing::MakeTemporaryFolder("orvanta-played");
    const fs::path sound = folder / "sound.wav";
    {
        MediaPlayer player({{"ao", "pcm"},
                            {"ao-pcm-file", sound.string()},
                            {"vo", "image"},
                            {"vo-image-format", "png"},
                            {"vo-image-outdir", folder.string()},
                            {"framedrop", "no"},
                            {"keep-open", "no"}});
        player.open(clip.string(), startSeconds, playback);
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
    PlayedMarks marks;
    marks.frameSeconds = playback.pictureScale / kFrameRate;
    marks.flashes = FlashTimes((folder / "%08d.png").string(),
                               "-framerate " + WriteDecimal(1 / marks.frameSeconds));
    marks.beeps = BeepTimes(sound.string());
    fs::remove_all(folder);
    return marks;
}

PlayedMarks playThrough(const fs::path& clip, double startSeconds,
                        const CorrectionSettings& settings) {
    return playThrough(clip, startSeconds, PlaybackFor(settings));
}

// For each flash, the nearest beep minus the flash.
std::vector<double> beepsAgainstFlashes(const PlayedMarks& played) {
    std::vector<double> distances;
    for (const double flash : played.flashes) {
        double nearest = 1e9;
        for (const double beep : played.beeps) {
            nearest = std::abs(beep - flash) < std::abs(nearest) ? beep - flash : nearest;
        }
        distances.push_back(nearest);
    }
    return distances;
}

// Each case's clip is out of step just so that the job's output, with the case's settings, has
// every flash on its beep: a flash at picture time p and a beep at sound time a meet where
// soundDelay + a * 100 / tempo = (pictureDelay + p) * 100 / speed. The player must put them
// together as well, from the start and from a later slider position.
TEST(MediaPlayer, PlaysFlashesOnTheirBeepsWhereTheJobWouldPutThem) {
    struct Case {
        DelayMode mode;
        std::string delay;
        double tempo;
        double speed;
        double start;
    };
    const Case cases[] = {
        {DelayMode::DelayVideo, "0.4", 100, 100, 0},  // sound 0.4 s late
        {DelayMode::DelayAudio, "0.3", 100, 100, 0.5}, {DelayMode::DelayVideo, "0.5", 125, 125, 1},
        {DelayMode::DelayAudio, "0.2", 80, 100, 1},  // a drift, made up by the sound's tempo
        {DelayMode::DelayVideo, "0.3", 100, 80, 0.5},
    };
    const std::vector<double> flashes = {2.0, 3.32, 5.08};  // on the 25 fps grid
    for (const Case& c : cases) {
        const double delay = std::stod(c.delay);
        const double soundDelay = c.mode == DelayMode::DelayAudio ? delay : 0;
        const double pictureDelay = c.mode == DelayMode::DelayVideo ? delay : 0;
        std::vector<double> beeps;
        for (const double flash : flashes) {
            beeps.push_back(((pictureDelay + flash) * 100 / c.speed - soundDelay) * c.tempo / 100);
        }
        const std::string name =
            "marks-" + c.delay + "-" + WriteDecimal(c.tempo) + "-" + WriteDecimal(c.speed) + ".mp4";
        const fs::path clip =
            testing::MakeClip(name, testing::MarkedClipArguments(8, flashes, beeps));
        SCOPED_TRACE(name);

        const PlayedMarks played =
            playThrough(clip, c.start, SettingsOf(c.mode, c.delay, c.tempo, c.speed));
        ASSERT_EQ(played.flashes.size(), flashes.size());
        for (const double distance : beepsAgainstFlashes(played)) {
            EXPECT_LE(std::abs(distance), played.frameSeconds);
        }
    }
}

// A separate recording as the sound: it starts before or after the video and its clock runs fast
// or slow, and its beeps land on the video's flashes from the start and from a later place, where
// the drift has added up to several frames.
TEST(MediaPlayer, PlaysARecordingInPlaceOfTheFilesSoundLinedUp) {
    struct Case {
        double recordingOffset;
        double driftPercent;
        double start;
    };
    const Case cases[] = {{3.0, 1.0, 10}, {-2.0, -1.0, 5}, {3.0, -1.0, 0}};
    const std::vector<double> flashes = {12.0, 15.2, 18.0};
    const fs::path clip =
        testing::MakeClip("camera-marks.mp4", testing::MarkedClipArguments(20, flashes, {1.0}));
    for (const Case& c : cases) {
        std::vector<double> recordedBeeps;
        for (const double flash : flashes) {
            recordedBeeps.push_back(c.recordingOffset + flash * (1 + c.driftPercent / 100));
        }
        const std::string name = "recorder, from " + WriteDecimal(c.recordingOffset) + ", " +
                                 WriteDecimal(c.driftPercent) + " %.m4a";
        SCOPED_TRACE(name);
        const fs::path recording =
            testing::MakeClip(name, testing::MarkedClipArguments(25, {}, recordedBeeps) + " -vn");
        const SoundReplacement replacement{recording.string(), c.recordingOffset, c.driftPercent,
                                           false};

        const PlayedMarks played = playThrough(clip, c.start, PlaybackWithRecording(replacement));
        ASSERT_EQ(played.flashes.size(), flashes.size());
        for (const double distance : beepsAgainstFlashes(played)) {
            EXPECT_LE(std::abs(distance), played.frameSeconds);
        }
    }
}

// The first picture shown is the one at the slider's position, in the source's time.
TEST(MediaPlayer, StartsAtTheSourcesTimeWhateverTheSpeed) {
    const fs::path clip =
        testing::MakeClip("one-flash.mp4", testing::MarkedClipArguments(6, {3.0}, {3.0}));
    for (const double speed : {100.0, 200.0, 50.0}) {
        const PlayedMarks played =
            playThrough(clip, 2.0, SettingsOf(DelayMode::DelayAudio, "0", speed, speed));
        ASSERT_EQ(played.flashes.size(), 1u) << speed;
        EXPECT_NEAR(played.flashes[0], 1.0 * 100 / speed, played.frameSeconds) << speed;
    }
}

TEST(MediaPlayer, AnUnplayableFileIsReported) {
    const fs::path folder = testing::MakeTemporaryFolder("orvanta-unplayable");
    const fs::path text = folder / "not a video.mp4";
    std::FILE* file = std::fopen(text.string().c_str(), "w");
    std::fputs("these are words, not pictures\n", file);
    std::fclose(file);
    for (const fs::path& path : {text, folder / "missing.mp4"}) {
        MediaPlayer player({{"ao", "null"}, {"vo", "null"}});
        player.open(path.string(), 0, PlaybackCorrection{});
        std::string reason;
        for (auto waited = 0ms; reason.empty() && waited < 10s; waited += 10ms) {
            for (const PlayerEvent& event : player.takeEvents()) {
                EXPECT_NE(event.kind, PlayerEvent::Kind::Loaded);
                reason = event.kind == PlayerEvent::Kind::Failed ? event.reason : reason;
            }
            std::this_thread::sleep_for(10ms);
        }
        EXPECT_FALSE(reason.empty()) << path;
    }
    fs::remove_all(folder);
}

// The library's readers would play the files a list names: a list is refused before they open it.
TEST(MediaPlayer, AListOfOtherFilesIsRefusedUnread) {
    const fs::path folder = testing::MakeTemporaryFolder("orvanta-list");
    const fs::path other =
        testing::MakeClip("one-flash.mp4", testing::MarkedClipArguments(6, {3.0}, {3.0}));
    const fs::path list = folder / "clip.mp4";
    std::FILE* file = std::fopen(list.string().c_str(), "w");
    std::fprintf(file, "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n%s\n#EXT-X-ENDLIST\n",
                 other.string().c_str());
    std::fclose(file);
    testing::OpenWatch watch(other);
    std::vector<PlayerEvent> events;
    {
        MediaPlayer player({{"ao", "null"}, {"vo", "null"}});
        bool woken = false;
        player.onWakeup([&woken] { woken = true; });
        player.open(list.string(), 0, PlaybackCorrection{});
        EXPECT_TRUE(woken);
        for (auto waited = 0ms; waited < 2s; waited += 10ms) {
            for (const PlayerEvent& event : player.takeEvents()) {
                events.push_back(event);
            }
            std::this_thread::sleep_for(10ms);
        }
    }
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, PlayerEvent::Kind::Failed);
    EXPECT_EQ(events[0].reason, "Not a video but a list of other files (an HLS or M3U playlist).");
    EXPECT_FALSE(watch.opened());
    fs::remove_all(folder);
}

}  // namespace
}  // namespace orvanta
