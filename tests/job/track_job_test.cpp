/*
 * Checks that moving only chosen sound tracks is refused before any encoding when the output
 * cannot be written. The refusals cover a subtitle codec the container cannot hold, a re-encoded
 * or stretched picture, a test fix, and a container other than MP4 or MKV. TrackChoiceFault words
 * each refusal for the terminal or, given FaultReader::Windows, for the windows, and
 * KeptSubtitleCodec tells how each subtitle is kept.
 */
#include "job/track_job.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

// Sets only the number, kind and codec; every other field keeps its default.
MediaTrack track(int number, TrackKind kind, const std::string& codec) {
    MediaTrack made;
    made.number = number;
    made.kind = kind;
    made.codec = codec;
    return made;
}

// The subtitles are track 2, which is why the refusals name "track 2".
MediaInfo withSubtitles(const std::string& codec) {
    MediaInfo info;
    info.fileName = "in.mkv";
    info.tracks = {track(0, TrackKind::Picture, "h264"), track(1, TrackKind::Sound, "aac"),
                   track(2, TrackKind::Subtitles, codec)};
    return info;
}

// Which subtitles each container keeps, and how: the refusal comes before any encoder runs.
TEST(TrackChoice, KeepsTheSubtitlesTheOutputCanHoldAndRefusesTheRest) {
    // "copy" keeps the stream as it is, another codec name converts it, and nullopt means the
    // output cannot hold it.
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
    // The picture is copied and one sound track is chosen, so the subtitles are the only thing
    // that can be refused here.
    CorrectionSettings settings;
    settings.copyVideo = true;
    settings.soundTracks = {1};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.output) + " " + row.codec);
        EXPECT_EQ(KeptSubtitleCodec(row.output, row.codec), row.kept);
        const std::optional<std::string> fault =
            TrackChoiceFault(settings, withSubtitles(row.codec), row.output, false);
        // A fault appears exactly when the subtitles cannot be kept.
        EXPECT_EQ(fault.has_value(), !row.kept.has_value()) << fault.value_or("");
        if (fault) {
            EXPECT_NE(fault->find(std::string("cannot hold the source's ") + row.codec +
                                  " subtitles (track 2)"),
                      std::string::npos)
                << *fault;
        }
    }
}

// The same refusals in the words of whoever chose: the terminal's options, or the windows'
// controls, which never name an option the windows do not have.
TEST(TrackChoice, RefusesInTheWordsOfTheTerminalOrOfTheWindows) {
    const struct {
        const char* name;
        bool copyVideo;
        double motionPercent;
        bool testFix;
        const char* output;
        const char* terminal;  // a part of the terminal's words
        const char* windows;   // a part of the windows' words
    } rows[] = {
        {"the picture encoded", false, 100, false, "out.mkv", "--track needs --copy-video",
         "needs \"Copy the picture (no re-encode)\""},
        {"the picture's speed", true, 110, false, "out.mkv", "--speed cannot be given",
         "Stretch Video cannot be used"},
        {"a test", true, 100, true, "out.mkv", "--test-from cannot be given",
         "Test Fix cannot move only the ticked sound tracks"},
        {"another container", true, 100, false, "out.avi", "--track writes MP4",
         "Moving only the ticked sound tracks writes MP4"},
    };
    // Each row breaks one rule on its own: the picture is encoded, the speed is not 100 %, a test
    // fix is asked for, or the output is an AVI.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CorrectionSettings settings;
        settings.soundTracks = {1};
        settings.copyVideo = row.copyVideo;
        settings.motionPercent = row.motionPercent;
        const MediaInfo info = withSubtitles("subrip");
        // Without a FaultReader, the words are the terminal's.
        const std::optional<std::string> terminal =
            TrackChoiceFault(settings, info, row.output, row.testFix);
        const std::optional<std::string> windows =
            TrackChoiceFault(settings, info, row.output, row.testFix, FaultReader::Windows);
        ASSERT_TRUE(terminal && windows);
        EXPECT_NE(terminal->find(row.terminal), std::string::npos) << *terminal;
        EXPECT_NE(windows->find(row.windows), std::string::npos) << *windows;
        // The windows' words never name a terminal option.
        EXPECT_EQ(windows->find("--"), std::string::npos) << *windows;
    }
    // What can be written is refused in neither's words.
    CorrectionSettings writable;
    writable.soundTracks = {1};
    writable.copyVideo = true;
    EXPECT_FALSE(TrackChoiceFault(writable, withSubtitles("subrip"), "out.mkv", false,
                                  FaultReader::Windows));
}

}  // namespace
}  // namespace orvanta
