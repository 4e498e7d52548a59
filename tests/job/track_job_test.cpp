#include "job/track_job.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

MediaTrack track(int number, TrackKind kind, const std::string& codec) {
    MediaTrack made;
    made.number = number;
    made.kind = kind;
    made.codec = codec;
    return made;
}

MediaInfo withSubtitles(const std::string& codec) {
    MediaInfo info;
    info.fileName = "in.mkv";
    info.tracks = {track(0, TrackKind::Picture, "h264"), track(1, TrackKind::Sound, "aac"),
                   track(2, TrackKind::Subtitles, codec)};
    return info;
}

// Which subtitles each container keeps, and how: the refusal comes before any encoder runs.
TEST(TrackChoice, KeepsTheSubtitlesTheOutputCanHoldAndRefusesTheRest) {
    const struct {
        const char* output;
        const char* codec;
        std::optional<std::string> kept;
    } rows[] = {
        {"out.mp4", "mov_text", "copy"},          {"out.mp4", "subrip", "mov_text"},
        {"out.mp4", "dvd_subtitle", "copy"},      {"out.mp4", "hdmv_pgs_subtitle", std::nullopt},
        {"out.mkv", "hdmv_pgs_subtitle", "copy"}, {"out.mkv", "mov_text", "srt"},
        {"out.mkv", "eia_608", std::nullopt},
    };
    CorrectionSettings settings;
    settings.copyVideo = true;
    settings.soundTracks = {1};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.output) + " " + row.codec);
        EXPECT_EQ(KeptSubtitleCodec(row.output, row.codec), row.kept);
        const std::optional<std::string> fault =
            TrackChoiceFault(settings, withSubtitles(row.codec), row.output, false);
        EXPECT_EQ(fault.has_value(), !row.kept.has_value()) << fault.value_or("");
        if (fault) {
            EXPECT_NE(fault->find(std::string("cannot hold the source's ") + row.codec +
                                  " subtitles (track 2)"),
                      std::string::npos)
                << *fault;
        }
    }
}

}  // namespace
}  // namespace orvanta
