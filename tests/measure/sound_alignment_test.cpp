// A recording lined up against a camera's poor sound of the same moments: speech over a tune,
// the camera's copy band-limited, echoing, noisy and at 32 kb/s, its clock fast or slow.
#include "measure/sound_alignment.h"

#include <gtest/gtest.h>

#include "support/encoder_folder.h"
#include "support/recording_corpus.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using namespace testing;

constexpr int kRate = 8000;

fs::path cleanSound() {
    return CleanSound("clean-a.wav", 1, 100);
}

TEST(AlignSounds, FindsTheOffsetAndDriftWithinAMillisecondFromFirstToLast) {
    ORVANTA_SKIP_WITHOUT_REAL_FFMPEG();
    struct Case {
        std::string name;
        double recordingStart;  // in the clean sound
        double recordingSeconds;
        CameraTake take;
    };
    const Case cases[] = {
        // The recorder started first, one clock.
        {"early.wav", 0, 100, {7.5, 48000, 40}},
        // The camera started 3 s before the recorder.
        {"late.flac", 13, 87, {10, 48000, 40}},
        // The camera's clock runs 145 ppm fast: the recording is shorter for the same span.
        {"fast-camera.flac", 2, 98, {20, 48007, 40}},
        // The camera's clock runs 1000 ppm slow.
        {"slow-camera.mp3", 0, 100, {30.25, 47952, 45}},
        // The recording covers only the middle of the video.
        {"short.wav", 12, 20, {5, 48000, 40}},
    };
    for (Case c : cases) {
        const fs::path camera =
            CameraClip(cleanSound(), "camera-" + c.name + ".m4a", c.take, false);
        const fs::path recording =
            RecordingOf(cleanSound(), "recording-" + c.name, c.recordingStart, c.recordingSeconds);
        const SoundAlignment alignment =
            AlignSounds(DecodedSound(camera, kRate), DecodedSound(recording, kRate), kRate);
        ASSERT_TRUE(alignment.found) << c.name << ": " << alignment.reason;
        // The truth: camera time t is the clean sound's start + speed * t, the recording's
        // time 0 is the clean sound's recordingStart.
        const auto truth = [&](double t) {
            return c.take.start + c.take.speed() * t - c.recordingStart;
        };
        for (const double t : {0.0, c.take.seconds / 2, c.take.seconds}) {
            EXPECT_NEAR(alignment.otherTime(t), truth(t), 0.001) << c.name << " at " << t << " s";
        }
        EXPECT_GE(alignment.windowsAgreeing, 3) << c.name;
        EXPECT_GE(alignment.confidence, 0.5) << c.name;
    }
}

// Bursts of noise at uneven times over a tune, no speech: a camera's clock 145 ppm fast.
TEST(AlignSounds, FindsARecordingOfNoiseBurstsOverATune) {
    ORVANTA_SKIP_WITHOUT_REAL_FFMPEG();
    const fs::path clean = NoiseBurstsOverATune("bursts-clean.wav");
    CameraTake take{7.5, 48007, 30};
    const fs::path camera = CameraClip(clean, "bursts-camera.m4a", take, false);
    double recordingStart = 0;
    const fs::path recording = RecordingOf(clean, "bursts-desk.flac", recordingStart, 50);
    const SoundAlignment alignment =
        AlignSounds(DecodedSound(camera, kRate), DecodedSound(recording, kRate), kRate);
    ASSERT_TRUE(alignment.found) << alignment.reason;
    for (const double t : {0.0, take.seconds}) {
        EXPECT_NEAR(alignment.otherTime(t), take.start + take.speed() * t - recordingStart, 0.001)
            << "at " << t << " s";
    }
}

// A film sped up from 24000/1001 to 25 frames a second is found among the speeds the search is
// given, and only then.
TEST(AlignSounds, FindsASpedUpCopyAtTheSpeedsItIsGiven) {
    ORVANTA_SKIP_WITHOUT_REAL_FFMPEG();
    CameraTake take{6, 50050, 40};  // 48000 * 25 / (24000 / 1001)
    const fs::path camera = CameraClip(cleanSound(), "camera-pal.m4a", take, false);
    const std::vector<float> cameraSound = DecodedSound(camera, kRate);
    const std::vector<float> recording = DecodedSound(cleanSound(), kRate);
    SoundAlignmentOptions options;
    options.speeds = {1.0, 25 / (24000 / 1001.0)};
    const SoundAlignment alignment = AlignSounds(cameraSound, recording, kRate, options);
    ASSERT_TRUE(alignment.found) << alignment.reason;
    EXPECT_NEAR(alignment.otherTime(0), take.start, 0.001);
    EXPECT_NEAR(alignment.otherTime(take.seconds), take.start + take.speed() * take.seconds, 0.001);
    EXPECT_FALSE(AlignSounds(cameraSound, recording, kRate).found);
}

TEST(AlignSounds, RefusesARecordingOfOtherSounds) {
    ORVANTA_SKIP_WITHOUT_REAL_FFMPEG();
    CameraTake take{5, 48000, 40};
    const fs::path camera = CameraClip(cleanSound(), "camera-unrelated.m4a", take, false);
    const fs::path other = CleanSound("clean-b.wav", 2, 100);
    const std::vector<float> cameraSound = DecodedSound(camera, kRate);
    for (const std::vector<float>& recording :
         {DecodedSound(other, kRate), std::vector<float>(100 * kRate, 0.0f)}) {
        const SoundAlignment alignment = AlignSounds(cameraSound, recording, kRate);
        EXPECT_FALSE(alignment.found) << alignment.offset << " " << alignment.windowsAgreeing
                                      << " of " << alignment.windowsMeasured;
        EXPECT_EQ(alignment.reason, kRecordingLacksSoundText);
    }
}

}  // namespace
}  // namespace orvanta
