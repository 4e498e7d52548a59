// Files that are lists of other files: known by their first bytes before anything reads them,
// and by the reader the encoder names for any that get past.
#include "media/list_content.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "encoder/encoder_path.h"
#include "job/correction_job.h"
#include "media/preview_frame.h"
#include "media/probe.h"
#include "media/probe_parser.h"
#include "support/encoder_folder.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;

// A minimal HLS playlist whose only entry names another file; the refusal test writes it under a
// video's name, so only its content gives it away.
const std::string kHls = "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n/v/other.mp4\n";

TEST(ListKind, KnowsTheListsTheReadersWouldFollow) {
    // Each row pairs a file's first bytes with the description ListKind should give, or "" for
    // anything that is not a list. Lower-case markers, a byte order mark followed by blanks, and a
    // leading ID3 tag still count. An M3U marker after other text does not, while an XML root may
    // follow junk, and an MPD needs its profile. The heads built with an explicit length hold zero
    // bytes, which would otherwise end the string literal early.
    const std::pair<std::string, std::string> rows[] = {
        {kHls, "an HLS or M3U playlist"},
        {"#extm3u\n/v/other.mp4\n", "an HLS or M3U playlist"},
        {"\xEF\xBB\xBF \r\n\t#EXTM3U\n", "an HLS or M3U playlist"},
        {std::string("ID3\x03\x00\x00\x00\x00\x00\x02", 10) + "ab#EXTM3U\n",
         "an HLS or M3U playlist"},
        {"ffconcat version 1.0\nfile 'other.mp4'\n", "an ffconcat list"},
        {"[playlist]\nFile1=/v/other.mp4\n", "a PLS playlist"},
        {"[Playlist]\r\nNumberOfEntries=1\r\n", "a PLS playlist"},
        {"v=0\no=- 0 0 IN IP4 127.0.0.1\nc=IN IP4 127.0.0.1\nm=video 5004 RTP/AVP 96\n",
         "an SDP session description"},
        {"<?xml version=\"1.0\"?><MPD profiles=\"urn:mpeg:dash:profile:isoff-live:2011\">",
         "an XML document such as a DASH manifest"},
        {"<smil><body><video src=\"other.mp4\"/></body></smil>",
         "an XML document such as a DASH manifest"},
        {"junk\n<mpd xmlns=\"urn:mpeg:DASH:schema\" profiles=\"urn:mpeg:dash:profile:full\">",
         "an XML document such as a DASH manifest"},
        // Real media, and text that is no list.
        {std::string("\x00\x00\x00\x20"
                     "ftypisom\x00\x00\x02\x00",
                     16),
         ""},
        {std::string("\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01", 9), ""},
        {"RIFF\x24\x00\x00\x00WAVEfmt ", ""},
        {std::string("ID3\x04\x00\x00\x00\x00\x00\x05", 10) + "xxxxx\xFF\xFB\x90\x64", ""},
        {"these are words, not pictures\n", ""},
        {"# EXTM3U is not at the start\n#EXTM3U\n", ""},
        {"a <MPD without its profile", ""},
        {"", ""},
        {std::string("ID3\x04\x00\x7F\x7F\x7F\x7F", 10), ""},  // a tag longer than the head
    };
    for (const auto& [head, kind] : rows) {
        EXPECT_EQ(ListKind(head), kind) << head;
    }
}

// InputReaderNames takes the reader names from an "Input #0, ..., from" line, and IsListReader
// decides whether they belong to a list reader; this is the second check, for a list whose first
// bytes ListKind did not know.
TEST(ListKind, TheProbeNamesTheReaderOfAnyListThatGotPast) {
    // Names come back only when the Input line starts a line and keeps ", from" on that same line;
    // otherwise the result is "".
    const std::pair<const char*, const char*> names[] = {
        {"Input #0, hls, from '':\n", "hls"},
        {"Input #0, mov,mp4,m4a,3gp,3g2,mj2, from '':\n", "mov,mp4,m4a,3gp,3g2,mj2"},
        {"[hls @ 0x1] Opening '' for reading\nInput #0, hls, from '':\n", "hls"},
        {"x Input #0, hls, from '':\n", ""},  // not at a line's start
        {"Input #0, hls\n, from ''", ""},
        {"clip.mp4: No such file or directory\n", ""},
    };
    for (const auto& [transcript, reader] : names) {
        EXPECT_EQ(InputReaderNames(transcript), reader) << transcript;
    }
    // Names are matched whole within a comma-separated list: "a,concat" passes through its second
    // name, while "hlsx" and "concatx" fail.
    for (const char* reader : {"hls", "concat", "dash", "sdp", "imf", "rtsp", "a,concat"}) {
        EXPECT_TRUE(IsListReader(reader)) << reader;
    }
    for (const char* reader :
         {"mov,mp4,m4a,3gp,3g2,mj2", "matroska,webm", "avi", "", "hlsx", "mpegts", "concatx"}) {
        EXPECT_FALSE(IsListReader(reader)) << reader;
    }

    // Through the probe: an encoder that reads the file as a playlist.
    testing::EncoderFolder folder;
    // The fake encoder prints a full probe of a video, duration and stream included, but read
    // through the hls reader. The refusal still wins, and it names the reader rather than giving a
    // ListKind description.
    folder.useFakeEncoder(
        "err [hls @ 0x5581] Opening '/v/other.mp4' for reading\\nInput #0, hls, from "
        "'clip.mp4':\\n  Duration: 00:00:10.00, start: 0.000000, bitrate: 0 kb/s\\n  Stream "
        "#0:0: Video: h264, yuv420p, 320x240, 25 fps\\n\nexit 1\n");
    MediaInfo info;
    const ProbeResult probe = ProbeMediaInfo("clip.mp4", info);
    EXPECT_FALSE(probe.ok);
    EXPECT_EQ(probe.code, "Not a video but a list of other files (hls).");
}

// A file that became a list after it was loaded is refused by every later reader, unread.
TEST(ListKind, EveryReaderRefusesAListUnread) {
    testing::EncoderFolder folder;
    folder.useFakeEncoder("out ran\nexit 0\n");  // would succeed, had it run
    const fs::path list = folder.root() / "clip.mp4";
    // The temporary stream is closed at the end of this statement, so the whole playlist is on
    // disk before any reader opens it.
    std::ofstream(list, std::ios::binary) << kHls;
    const std::string refusal = "Not a video but a list of other files (an HLS or M3U playlist).";
    // The info is filled as a successful probe would leave it, so nothing but the file's content
    // sets these calls apart from a normal load.
    MediaInfo info;
    info.fileName = list.string();
    info.duration = "00:00:10.00";
    info.width = "320";
    info.height = "240";
    info.hasAudio = info.hasVideo = true;

    const ProbeResult probe = ProbeSource(list.string(), info);
    EXPECT_FALSE(probe.ok);
    EXPECT_EQ(probe.code, refusal);
    EXPECT_EQ(probe.transcript, "");  // no encoder ran

    const fs::path bitmap = folder.root() / "preview.bmp";
    const PreviewResult preview =
        ExtractPreviewFrame(list.string(), "00:00:01.00", info, bitmap.string());
    EXPECT_FALSE(preview.ok);
    EXPECT_EQ(preview.code, refusal);
    // The refusal left no file at the bitmap path.
    EXPECT_FALSE(fs::exists(bitmap));

    const fs::path target = folder.root() / "fixed.mp4";
    // The job takes the output by move, so creating it has to succeed before the job can be
    // prepared.
    std::optional<SafeOutput> output = SafeOutput::Create(target.string());
    ASSERT_TRUE(output);
    // The progress callback ignores every report and the second callback always returns false. The
    // job still ends Failed with the same refusal and leaves no file at the target.
    const JobResult job = RunCorrectionJob(
        PrepareJob(CorrectionSettings{}, info, std::nullopt, std::move(*output), EncoderPath()),
        [](const JobProgress&) {}, [] { return false; });
    EXPECT_EQ(job.verdict, JobVerdict::Failed);
    EXPECT_EQ(job.failureText, refusal);
    EXPECT_FALSE(fs::exists(target));
}

}  // namespace
}  // namespace orvanta
