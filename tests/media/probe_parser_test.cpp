/*
 * Runs ffmpeg-style probe transcripts through ParseProbeTranscript and checks what it writes into
 * a MediaInfo: duration, overall, video and audio bitrates, frame size, audio and video presence,
 * display aspect, frame rate, track and chapter counts, and the per-stream track list.
 * ReadTrackTitles is always called after the parse on the same transcript, filling titles into the
 * tracks the parse built. Several rows feed file names and tags that imitate fields, to show that
 * text inside them is not taken for a field. HasUsableDuration and BuildProbeCommandLine are
 * checked last.
 */
#include "media/probe_parser.h"

#include <gtest/gtest.h>

#include "media/probe.h"

namespace orvanta {
namespace {

// This is how ffmpeg prints an input given with no output, closing with its complaint about the
// missing output. Its DAR 4:3 and 25 fps also feed the stream-line test.
const char* const kAviTranscript =
    "Input #0, avi, from 'D:\\clips\\holiday.avi':\n"
    "  Duration: 00:01:23.45, start: 0.000000, bitrate: 1234 kb/s\n"
    "  Stream #0:0: Video: mpeg4 (Simple Profile), yuv420p, 640x480 [SAR 1:1 DAR 4:3], 1000 kb/s, "
    "25 fps, 25 tbr, 25 tbn, 25 tbc\n"
    "  Stream #0:1: Audio: mp3 (U[0][0][0] / 0x0055), 44100 Hz, stereo, s16p, 128 kb/s\n"
    "At least one output file must be specified\n";

// One named case: the transcript and the six fields expected back from it.
struct ParseRow {
    const char* name;
    std::string transcript;
    MediaInfo expected;  // FileName unused
};

// GoogleTest calls PrintTo to show a parameter in failure messages; printing just the name keeps
// whole transcripts out of them.
void PrintTo(const ParseRow& row, std::ostream* out) {
    *out << row.name;
}

// Builds a MediaInfo with only the six parsed text fields set, in the order duration, overall
// bitrate, video bitrate, audio bitrate, width, height.
MediaInfo fields(const char* duration, const char* bitrate, const char* video, const char* audio,
                 const char* width, const char* height) {
    MediaInfo info;
    info.duration = duration;
    info.bitrate = bitrate;
    info.videoBitrate = video;
    info.audioBitrate = audio;
    info.width = width;
    info.height = height;
    return info;
}

// An mp4 Input line put before the stream lines in rows where the container plays no part.
const std::string kHeader = "Input #0, mov,mp4,m4a,3gp,3g2,mj2, from 'clip.mp4':\n";

class ParseProbe : public ::testing::TestWithParam<ParseRow> {};

TEST_P(ParseProbe, ReadsDurationBitratesAndFrameSize) {
    // Each row starts from an empty MediaInfo, so an expected empty field means the parse left it
    // empty.
    MediaInfo info;
    ParseProbeTranscript(GetParam().transcript, info);
    const MediaInfo& expected = GetParam().expected;
    EXPECT_EQ(info.duration, expected.duration);
    EXPECT_EQ(info.bitrate, expected.bitrate);
    EXPECT_EQ(info.videoBitrate, expected.videoBitrate);
    EXPECT_EQ(info.audioBitrate, expected.audioBitrate);
    EXPECT_EQ(info.width, expected.width);
    EXPECT_EQ(info.height, expected.height);
}

// Worked rules from the rows: a second audio stream's 128 kb/s replaces the first's 64. Width and
// height are separate maxima over the pairs, so a 1280x720 picture and a 1200x1200 cover give 1280
// by 1200. A frame size in the Input line's file name competes with the stream's own. The last
// argument names each instance after its row.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseProbe,
    ::testing::Values(
        ParseRow{"AviWithPictureAndSound", kAviTranscript,
                 fields("00:01:23.45", "1234", "1000", "128", "640", "480")},
        // A video line without kb/s: its label and the audio label share one segment.
        ParseRow{"VideoWithoutBitrate",
                 kHeader +
                     "  Duration: 00:00:01.04, start: 0.000000, bitrate: 515 kb/s\n"
                     "  Stream #0:0: Video: mpeg4, yuv420p, 320x240 [SAR 1:1 DAR 4:3], 25 fps\n"
                     "  Stream #0:1: Audio: mp3, 44100 Hz, mono, fltp, 64 kb/s\n",
                 fields("00:00:01.04", "515", "", "64", "320", "240")},
        ParseRow{"TwoAudioStreamsKeepTheSecond",
                 kHeader + "  Duration: 00:00:02.00, start: 0.000000, bitrate: 300 kb/s\n"
                           "  Stream #0:0: Video: h264, yuv420p, 320x240, 100 kb/s, 25 fps\n"
                           "  Stream #0:1: Audio: aac, 44100 Hz, stereo, fltp, 64 kb/s\n"
                           "  Stream #0:2: Audio: aac, 44100 Hz, stereo, fltp, 128 kb/s\n",
                 fields("00:00:02.00", "300", "100", "128", "320", "240")},
        ParseRow{"SizeInTheFileNameCounts",
                 "Input #0, mov, from 'trip 1280x720 final.mp4':\n"
                 "  Duration: 00:00:01.00, start: 0.000000, bitrate: 90 kb/s\n"
                 "  Stream #0:0: Video: h264, yuv420p, 640x360, 80 kb/s, 25 fps\n",
                 fields("00:00:01.00", "90", "80", "", "1280", "720")},
        ParseRow{"CoverPictureWidthAndHeightAreMaximaEachOnItsOwn",
                 kHeader +
                     "  Duration: 00:00:03.00, start: 0.000000, bitrate: 900 kb/s\n"
                     "  Stream #0:0: Video: h264, yuv420p, 1280x720, 800 kb/s, 25 fps\n"
                     "  Stream #0:1: Video: mjpeg, yuvj420p, 1200x1200, 90k tbr (attached pic)\n",
                 fields("00:00:03.00", "900", "800", "", "1280", "1200")},
        // Line breaks separate like blanks; an upper-case X never starts a pair.
        ParseRow{"LineBreakSeparatesAndUpperCaseXDoesNot",
                 "Duration: 00:00:01.00, bitrate: 5 kb/s\n320x240\n, codec 640X480, 2x0, 0x55,",
                 fields("00:00:01.00", "5", "", "", "320", "240")},
        // The right-hand text runs up to the next comma: with no comma after the "x" there is
        // none, at the very end of the text as anywhere else.
        ParseRow{"NoCommaAfterThePairNoFrameSize", "Duration: 00:00:01.00, bitrate:   99x360 \n",
                 fields("00:00:01.00", "", "", "", "", "")},
        ParseRow{"OnlyPairsBeforeTheLastCommaCount",
                 "Duration: 00:00:01.00, 320x240 40x30, 1920x1080",
                 fields("00:00:01.00", "", "", "", "320", "240")},
        // "N/A" would take text up to a stream's kb/s; such a bitrate is left unset.
        ParseRow{"OverallBitrateNotAvailable",
                 kHeader + "  Duration: N/A, start: 0.000000, bitrate: N/A\n"
                           "  Stream #0:0: Audio: mp3, 44100 Hz, mono, fltp, 64 kb/s\n",
                 fields("N/A", "", "", "64", "", "")},
        ParseRow{"NothingFound", "clip.mp4: No such file or directory\n",
                 fields("", "", "", "", "", "")}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the first video stream gives the aspect, from its DAR, and the frame rate, from fps or else
// tbr. In the fourth row the png's DAR 4:3 and 5 fps are ignored, and 29.97 tbr stands in for the
// missing fps. A "Stream #" inside the input's file name sets no track.
TEST(ParseProbe, StreamLinesTellTheTracksTheDisplayAspectAndTheFrameRate) {
    const struct {
        const char* name;
        std::string transcript;
        bool audio;
        bool video;
        const char* aspect;
        const char* rate;
    } rows[] = {
        {"an AVI with picture and sound", kAviTranscript, true, true, "4:3", "25"},
        {"anamorphic DVD without sound",
         kHeader + "  Stream #0:0: Video: mpeg2video (Main), yuv420p(tv, top first), 720x576 "
                   "[SAR 64:45 DAR 16:9], 25 fps\n",
         false, true, "16:9", "25"},
        {"sound only", kHeader + "  Stream #0:0: Audio: mp3, 44100 Hz, mono, fltp, 64 kb/s\n", true,
         false, "", ""},
        {"the first picture gives no aspect, and its rate only as tbr",
         kHeader + "  Stream #0:0: Video: h264, yuv420p, 640x360, 80 kb/s, 29.97 tbr, 90k tbn\n"
                   "  Stream #0:1: Video: png, rgb24, 640x480 [SAR 1:1 DAR 4:3], 5 fps\n",
         false, true, "", "29.97"},
        {"fps before tbr", kHeader + "  Stream #0:0: Video: h264, 640x360, 23.98 fps, 24 tbr\n",
         false, true, "", "23.98"},
        {"a name is no stream", "Input #0, mp4, from 'Stream #1: Audio: x.mp4':\n", false, false,
         "", ""},
    };
    for (const auto& row : rows) {
        MediaInfo info;
        ParseProbeTranscript(row.transcript, info);
        EXPECT_EQ(info.hasAudio, row.audio) << row.name;
        EXPECT_EQ(info.hasVideo, row.video) << row.name;
        EXPECT_EQ(info.displayAspect, row.aspect) << row.name;
        EXPECT_EQ(info.frameRate, row.rate) << row.name;
    }
}

// What a job keeps or leaves out: the sound and subtitle tracks, and whether chapters come along.
TEST(ParseProbe, StreamLinesCountTheTracksAndChapterLinesTellChapters) {
    // mov_text and dvd_subtitle both count as subtitle tracks, and the two "Chapter #" lines set
    // hasChapters. The last row's file name holds the same markers but adds nothing.
    const struct {
        const char* name;
        std::string transcript;
        int audio;
        int subtitles;
        bool chapters;
    } rows[] = {
        {"an AVI with picture and sound", kAviTranscript, 1, 0, false},
        {"two sound tracks, two subtitles and chapters",
         kHeader + "  Duration: 00:00:06.00, start: 0.000000, bitrate: 90 kb/s\n"
                   "  Chapters:\n    Chapter #0:0: start 0.000000, end 2.000000\n"
                   "    Chapter #0:1: start 2.000000, end 6.000000\n"
                   "  Stream #0:0: Video: h264, yuv420p, 320x240, 25 fps\n"
                   "  Stream #0:1(eng): Audio: aac, 48000 Hz, stereo, fltp, 64 kb/s\n"
                   "  Stream #0:2(deu): Audio: ac3, 48000 Hz, 5.1, fltp, 384 kb/s\n"
                   "  Stream #0:3(eng): Subtitle: mov_text (tx3g / 0x67337874)\n"
                   "  Stream #0:4(fra): Subtitle: dvd_subtitle, 720x576\n",
         2, 2, true},
        {"names and tags are no tracks",
         "Input #0, mp4, from 'Chapter #0:0: Subtitle: x.mp4':\n  Stream #0:0: Video: h264\n", 0, 0,
         false},
    };
    for (const auto& row : rows) {
        MediaInfo info;
        ParseProbeTranscript(row.transcript, info);
        EXPECT_EQ(info.audioTracks, row.audio) << row.name;
        EXPECT_EQ(info.subtitleTracks, row.subtitles) << row.name;
        EXPECT_EQ(info.hasChapters, row.chapters) << row.name;
    }
}

// Duration and the bitrates are only overwritten when their markers appear, but width and height
// are rewritten on every parse. A reused MediaInfo therefore keeps a stale duration and bitrates
// but not a stale frame size.
TEST(ParseProbe, FieldsWithoutMarkerKeepTheirValueButFrameSizeIsAlwaysWritten) {
    MediaInfo info = fields("00:00:09.00", "1", "2", "3", "4", "5");
    ParseProbeTranscript("nothing useful", info);
    EXPECT_EQ(info.duration, "00:00:09.00");
    EXPECT_EQ(info.bitrate, "1");
    EXPECT_EQ(info.videoBitrate, "2");
    EXPECT_EQ(info.audioBitrate, "3");
    EXPECT_EQ(info.width, "");
    EXPECT_EQ(info.height, "");
}

// Usable means time-code shaped, not nonzero: 00:00:00.00 passes, while a bare 0, blanks and N/A
// fail.
TEST(ParseProbe, UsableDuration) {
    for (const auto& [duration, usable] :
         std::initializer_list<std::pair<const char*, bool>>{{"00:01:23.45", true},
                                                             {"00:00:00.00", true},
                                                             {"", false},
                                                             {"  ", false},
                                                             {"0", false},
                                                             {"N/A", false}}) {
        MediaInfo info;
        info.duration = duration;
        EXPECT_EQ(HasUsableDuration(info), usable) << duration;
    }
}

// Only the input path is quoted, and no output is named, which is why real transcripts end as
// kAviTranscript does.
TEST(ProbeCommandLine, QuotesTheVideoOnly) {
    EXPECT_EQ(
        BuildProbeCommandLine("C:\\WINDOWS\\serviceqmpx493\\client.exe", "D:\\clips\\holiday.avi")
            .text(),
        "C:\\WINDOWS\\serviceqmpx493\\client.exe -i \"D:\\clips\\holiday.avi\"");
}

}  // namespace
}  // namespace orvanta

namespace orvanta {
namespace {

// The tracks as the stream lines and their tags describe them; commas within parentheses, a
// cover, an unnamed language and picture subtitles, and a title a file's name cannot fake.
TEST(ParseProbeTracks, StreamLinesAndTitlesGiveEachTrack) {
    // The parentheses in stream 0:0 and the 5.1(side) layout hold commas that must not split a
    // stream's fields, and "und" is read as no language. The title key is found as "title" and as
    // "TITLE". The Attachment stream gives no track, and the png marked attached pic becomes a
    // cover.
    const std::string transcript =
        "Input #0, matroska,webm, from 'clip.mkv':\n"
        "  Duration: 00:00:06.02, start: 0.000000, bitrate: 19 kb/s\n"
        "  Stream #0:0: Video: h264 (High), yuv420p(tv, bt709, progressive), 1920x1080 [SAR 1:1 "
        "DAR 16:9], 25 fps, 25 tbr, 1k tbn (default)\n"
        "  Stream #0:1(eng): Audio: aac (LC), 48000 Hz, 5.1(side), fltp (default)\n"
        "    Metadata:\n"
        "      title           : Main, in 5.1\n"
        "      DURATION        : 00:00:06.021000000\n"
        "  Stream #0:2(und): Audio: opus, 44100 Hz, stereo, fltp\n"
        "  Stream #0:3(fra): Subtitle: hdmv_pgs_subtitle, 1920x1080\n"
        "    Metadata:\n"
        "      TITLE           : Forced\n"
        "  Stream #0:4: Attachment: ttf\n"
        "  Stream #0:5: Video: png, rgb24(pc), 64x64, 90k tbr, 90k tbn (attached pic)\n"
        "At least one output file must be specified\n";
    MediaInfo info;
    ParseProbeTranscript(transcript, info);
    // Titles come from the Metadata blocks under each stream line, so this runs after the parse
    // has built info.tracks.
    ReadTrackTitles(transcript, info.tracks);
    struct Expected {
        int number;
        TrackKind kind;
        const char* codec;
        const char* language;
        const char* title;
        const char* channels;
        int sampleRate;
        const char* size;
        bool cover;
    };
    // Track numbers are the streams' own indexes, not positions: stream 4 is an attachment and is
    // skipped, so the fifth entry has number 5. Picture subtitles carry a size, while sound tracks
    // carry channels and a sample rate instead.
    const Expected expected[] = {
        {0, TrackKind::Picture, "h264", "", "", "", 0, "1920x1080", false},
        {1, TrackKind::Sound, "aac", "eng", "Main, in 5.1", "5.1(side)", 48000, "", false},
        {2, TrackKind::Sound, "opus", "", "", "stereo", 44100, "", false},
        {3, TrackKind::Subtitles, "hdmv_pgs_subtitle", "fra", "Forced", "", 0, "1920x1080", false},
        {5, TrackKind::Picture, "png", "", "", "", 0, "64x64", true},
    };
    // Asserting the count first keeps the indexing below inside the vector.
    ASSERT_EQ(info.tracks.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const MediaTrack& track = info.tracks[i];
        const Expected& want = expected[i];
        // Tags every failure in this pass with the stream's number.
        SCOPED_TRACE(want.number);
        EXPECT_EQ(track.number, want.number);
        EXPECT_EQ(track.kind, want.kind);
        EXPECT_EQ(track.codec, want.codec);
        EXPECT_EQ(track.language, want.language);
        EXPECT_EQ(track.title, want.title);
        EXPECT_EQ(track.channels, want.channels);
        EXPECT_EQ(track.sampleRate, want.sampleRate);
        EXPECT_EQ(track.size, want.size);
        EXPECT_EQ(track.cover, want.cover);
    }
}

// A tag's value split over lines is indented under it: it cannot pass for another stream's tags.
TEST(ParseProbeTracks, ATitleStaysWithItsOwnStream) {
    // The comment tag's continuation lines begin with blanks and a colon. They hold a fake stream
    // line and a fake title, and neither may add a track or a title.
    const std::string transcript =
        "  Stream #0:0(eng): Audio: aac (LC), 48000 Hz, stereo, fltp\n"
        "    Metadata:\n"
        "      comment         : one\n"
        "                      :   Stream #0:1(fra): Audio: aac\n"
        "                      : title : Fake\n"
        "  Stream #0:1(fra): Audio: aac (LC), 48000 Hz, mono, fltp\n";
    MediaInfo info;
    ParseProbeTranscript(transcript, info);
    ReadTrackTitles(transcript, info.tracks);
    // Two tracks, not three: the Stream #0:1 text inside the tag was not read as a stream.
    ASSERT_EQ(info.tracks.size(), 2u);
    EXPECT_EQ(info.tracks[0].title, "");
    EXPECT_EQ(info.tracks[1].title, "");
}

}  // namespace
}  // namespace orvanta
