/*
 * Gives tests one helper that probes a video, decodes all of it for measuring with empty options,
 * and turns the decoded result into tracks at the video's frame rate.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "encoder/encoder_path.h"
#include "measure/measure_tracks.h"
#include "media/probe.h"
#include "text/number_text.h"

namespace orvanta::testing {

// `video` decoded whole for measuring, as Suggest reads it.
inline MeasuredTracks MeasuredVideo(const std::filesystem::path& video) {
    MediaInfo info;
    // EXPECT rather than ASSERT, so a failed probe or decode is recorded but the helper still
    // returns tracks.
    EXPECT_TRUE(ProbeMediaInfo(video.string(), info).ok) << video;
    info.fileName = video.string();
    const MeasureOutcome outcome = DecodeForMeasuring(info, {}, EncoderPath(), {}, {}, {});
    EXPECT_EQ(outcome.verdict, JobVerdict::Succeeded) << outcome.failureText;
    // A frame rate that does not read as a decimal is passed as 0.
    return TracksToMeasure(outcome.decoded, ReadDecimal(info.frameRate).value_or(0.0));
}

}  // namespace orvanta::testing
