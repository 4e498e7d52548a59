/*
 * Tests for BuildJobCommandLine, which turns correction settings, probed source facts, an output
 * name, an optional test start and the encoder's path into one encoder command line, and for the
 * helpers it relies on: AudioTempoChain, VideoSpeedChain, OutputNameProblem and BuildOutputFilter.
 * Most tests compare the full `text()` of the command line with an exact string. Others search it
 * for a single fragment, so that one rule can be checked without restating the whole line. The
 * encoding path reads the source twice and shifts one input. The copying path shifts timestamps
 * instead and may read the source once.
 */
#include "job/job_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "job/output_filter.h"
#include "support/settings_of.h"
#include "text/number_text.h"

namespace orvanta {
namespace {

// Placed at the head of each expected line in the first test; the command line must carry this
// path unchanged.
const std::string kEncoder = "C:\\WINDOWS\\serviceqmpx493\\client.exe";

// Bitrates are passed as text, as a probe reports them. An empty string means no bitrate is known,
// and the matching -b option is left out; source("", "", "900") yields only -b 900k.
MediaInfo source(const char* audio, const char* video, const char* overall) {
    MediaInfo info;
    info.fileName = "C:\\Videos\\clip.mp4";
    info.audioBitrate = audio;
    info.videoBitrate = video;
    info.bitrate = overall;
    return info;
}

// Settings by mode, delay, tempo and speed.
const auto settings = testing::SettingsOf;

// Sound too early (the sound is delayed) or too late (the picture is delayed), with the tempo
// and the speed each at its neutral value, in between and at both ends, whole or as a test.
TEST(JobCommandLine, DelaysTheChosenStreamAndStretchesSoundAndPicture) {
    // A known frame rate is appended to the speed filter as fps=29.97. The fastest row has no
    // frame rate, so its -vf ends at setpts.
    MediaInfo withRate = source("128", "1071", "1205");
    withRate.frameRate = "29.97";
    const struct {
        const char* name;
        CorrectionSettings settings;
        MediaInfo source;
        const char* output;
        std::optional<std::string> testStart;
        std::string expected;  // after the encoder's path
    } rows[] = {
        {"sound delayed", settings(DelayMode::DelayAudio, "1.50", 100, 100),
         source("128", "1071", "1205"), "C:\\Videos\\clip_fixed.mp4", std::nullopt,
         " -itsoffset 1.50 -i \"C:\\Videos\\clip.mp4\" -i \"C:\\Videos\\clip.mp4\" -y -map "
         "0:a:0 -map 1:v:0 -fps_mode:v passthrough -enc_time_base:v -1 -q:a 0 -q:v 0 -b:a 128k "
         "-b:v 1071k -b 1205k "
         "\"C:\\Videos\\clip_fixed.mp4\""},
        {"picture delayed and both stretched, as a test",
         settings(DelayMode::DelayVideo, "2.5", 250, 300), withRate, "C:\\Videos\\clip_test.mp4",
         "00:01:30.50",
         " -itsoffset 2.5 -ss 00:01:30.50 -i \"C:\\Videos\\clip.mp4\" -ss 00:01:30.50 -i "
         "\"C:\\Videos\\clip.mp4\" -y -t 00:01:00 -map 0:v:0 -map 1:a:0 -af "
         "atempo=2,atempo=1.25 -vf setpts=0.333333333333333*PTS,fps=29.97 -fps_mode:v "
         "passthrough -enc_time_base:v -1 -q:a 0 -q:v 0 -b:a 128k "
         "-b:v 1071k -b 1205k \"C:\\Videos\\clip_test.mp4\""},
        {"sound slowed to its least, overall bitrate only",
         settings(DelayMode::DelayAudio, "0.00", 30, 100), source("", "", "900"),
         "D:\\Clips\\out.3gp", std::nullopt,
         " -itsoffset 0.00 -i \"C:\\Videos\\clip.mp4\" -i \"C:\\Videos\\clip.mp4\" -y -map "
         "0:a:0 -map 1:v:0 -af atempo=0.5,atempo=0.6 -fps_mode:v passthrough -enc_time_base:v "
         "-1 -q:a 0 -b 900k \"D:\\Clips\\out.3gp\""},
        {"picture delayed the most, both at their fastest",
         settings(DelayMode::DelayVideo, "120.00", 800, 800), source("", "", ""), "E:\\x.mkv",
         std::nullopt,
         " -itsoffset 120.00 -i \"C:\\Videos\\clip.mp4\" -i \"C:\\Videos\\clip.mp4\" -y -map "
         "0:v:0 -map 1:a:0 -af atempo=2,atempo=2,atempo=2 -vf setpts=0.125*PTS -fps_mode:v "
         "passthrough -enc_time_base:v -1 -q:a 0 -q:v "
         "0 \"E:\\x.mkv\""},
    };
    // Each expected tail is joined to kEncoder, so the whole line is compared, including the space
    // after the path.
    for (const auto& row : rows) {
        EXPECT_EQ(BuildJobCommandLine(row.settings, row.source, row.output, row.testStart, kEncoder)
                      .text(),
                  kEncoder + row.expected)
            << row.name;
    }
}

// Settings as in the first test, but with the picture copied rather than encoded. This takes the
// setts bitstream filter, -itsscale and per-container clock path.
TEST(JobCommandLine, CopyingThePicture) {
    const auto copying = [](DelayMode mode, const char* delay, double tempo, double speed) {
        CorrectionSettings copy = settings(mode, delay, tempo, speed);
        copy.copyVideo = true;
        return copy;
    };
    // One quoted input; `in + in` in an expected line means the source is read twice.
    const std::string in = " -i \"C:\\Videos\\clip.mp4\"";
    const struct {
        const char* name;
        CorrectionSettings settings;
        const char* output;
        std::optional<std::string> testStart;
        std::string expected;
    } rows[] = {
        // The whole input moves with the sound, the picture back by as much.
        {"sound delayed", copying(DelayMode::DelayAudio, "0.4", 100, 100), "/o/a.mp4", std::nullopt,
         "enc -itsoffset 0.4" + in +
             " -y -map 0:v -map 0:a -map 0:s? -map_metadata 0 -map_chapters 0 -c:v copy "
             "-time_base:v 1:90000 -bsf:v setts=pts=PTS-0.4/TB:dts=DTS-0.4/TB -c:s mov_text -c:a "
             "copy -use_editlist 0 \"/o/a.mp4\""},
        // The picture alone moves, by the delay at its new speed.
        {"picture delayed at another speed", copying(DelayMode::DelayVideo, "1.5", 150, 200),
         "/o/a.mkv", std::nullopt,
         "enc -itsscale:v 0.5" + in +
             " -y -map 0:v -map 0:a -map 0:s? -map_metadata 0 -map_chapters 0 -c:v copy "
             "-time_base:v 1:1000 -bsf:v setts=pts=PTS+0.75/TB:dts=DTS+0.75/TB -c:s copy -af "
             "atempo=1.5 -b:a 128k -write_crc32 0 \"/o/a.mkv\""},
        // The encoder would end a test's minute before the filter moves the picture.
        {"a test", copying(DelayMode::DelayVideo, "1.5", 150, 200), "/o/a.mkv", "00:01:00.00",
         "enc -itsoffset 1.5 -itsscale:v 0.5 -ss 00:01:00.00" + in + " -ss 00:01:00.00" + in +
             " -y -t 00:01:00 -map 0:v -map 1:a -map 1:s? -map_metadata 0 -map_chapters 0 -c:v "
             "copy -c:s copy -af atempo=1.5 -b:a 128k -write_crc32 0 \"/o/a.mkv\""},
        {"sound delayed at another speed", copying(DelayMode::DelayAudio, ".5", 100, 50), "/o/a.ts",
         std::nullopt,
         "enc -itsoffset 0.5 -itsscale:v 2" + in +
             " -y -map 0:v -map 0:a -map 0:s? -map_metadata 0 -map_chapters 0 -c:v copy "
             "-time_base:v 1:90000 -bsf:v setts=pts=PTS-1/TB:dts=DTS-1/TB -c:s copy -c:a copy "
             "\"/o/a.ts\""},
        {"no delay", copying(DelayMode::DelayVideo, "0.00", 100, 100), "/o/a.mp4", std::nullopt,
         "enc" + in +
             " -y -map 0:v -map 0:a -map 0:s? -map_metadata 0 -map_chapters 0 -c:v copy -c:s "
             "mov_text -c:a copy -use_editlist 0 \"/o/a.mp4\""},
        // A container that picks its own clock gets the source twice, the first copy shifted.
        {"AVI", copying(DelayMode::DelayVideo, "1.5", 150, 200), "/o/a.avi", std::nullopt,
         "enc -itsoffset 1.5 -itsscale:v 0.5" + in + in +
             " -y -map 0:v -map 1:a -map 1:s? -map_metadata 0 -map_chapters 0 -c:v copy -c:s copy "
             "-af atempo=1.5 -b:a 128k \"/o/a.avi\""},
        {"MPEG", copying(DelayMode::DelayAudio, "0.4", 100, 100), "/o/a.mpg", std::nullopt,
         "enc -itsoffset 0.4" + in + in +
             " -y -map 1:v -map 0:a -map 0:s? -map_metadata 0 -map_chapters 1 -c:v copy -c:s copy "
             "-c:a copy \"/o/a.mpg\""},
    };
    // All rows share one source with 128/1071/1205 bitrates. The sound's 128k shows only where a
    // tempo change forces the sound to be encoded again.
    for (const auto& row : rows) {
        EXPECT_EQ(BuildJobCommandLine(row.settings, source("128", "1071", "1205"), row.output,
                                      row.testStart, "enc")
                      .text(),
                  row.expected)
            << row.name;
    }
    // The clock each container keeps as asked, in any letter case; none where it picks its own.
    const std::pair<const char*, const char*> clocks[] = {
        {"/o/a.MKV", " -time_base:v 1:1000 "},
        {"/o/a.webm", " -time_base:v 1:1000 "},
        {"/o/a.flv", " -time_base:v 1:1000 "},
        {"/o/a.mov", " -time_base:v 1:90000 "},
        {"/o/a.3gp", " -time_base:v 1:90000 "},
        {"/o/a.m2ts", " -time_base:v 1:90000 "},
        {"/o/a.wmv", nullptr},
        {"/o/a", nullptr},
    };
    // Reading the source twice and setting a clock exclude each other. A container with a listed
    // clock reads the source once. A container without one, .wmv or no extension at all, shows `in
    // + in`.
    for (const auto& [output, clock] : clocks) {
        const std::string line =
            BuildJobCommandLine(copying(DelayMode::DelayVideo, "1", 100, 100), source("", "", ""),
                                output, std::nullopt, "enc")
                .text();
        // npos here means the doubled input is absent, which must hold exactly when a clock is
        // expected.
        EXPECT_EQ(line.find(in + in) == std::string::npos, clock != nullptr) << output;
        if (clock != nullptr) {
            // The match is case-insensitive on the extension: ".MKV" gets the same 1:1000 clock as
            // ".mkv".
            EXPECT_NE(line.find(clock), std::string::npos) << output << ": " << line;
        }
    }
}

// Chapters mark moments of the picture: they come from the picture's input, shifted with it or
// not. The encoder's own choice would be the first input, the shifted one.
TEST(JobCommandLine, ChaptersKeepThePicturesTime) {
    // Only hasChapters differs from the plain source. It decides whether an encoding job writes a
    // -map_chapters option at all.
    MediaInfo withChapters = source("128", "1071", "1205");
    withChapters.hasChapters = true;
    const struct {
        DelayMode mode;
        bool copy;
        bool chapters;
        // The option's number names the input the chapters come from: 1 for the unshifted second
        // input, 0 for the first.
        const char* option;  // the chapters' option, or "" for none
    } rows[] = {
        {DelayMode::DelayAudio, false, true, " -map_chapters 1 \"/o/a.mkv\""},
        {DelayMode::DelayVideo, false, true, ""},
        {DelayMode::DelayAudio, false, false, ""},  // the command line as it always was
        {DelayMode::DelayAudio, true, true, " -map_chapters 1 "},
        {DelayMode::DelayVideo, true, true, " -map_chapters 0 "},
        {DelayMode::DelayAudio, true, false, " -map_chapters 0 "},  // read once: no chapters
    };
    // The same delay of 2 is used in every row. Only the mode, the copy flag and the chapters
    // change what is searched for.
    for (const auto& row : rows) {
        CorrectionSettings chosen = settings(row.mode, "2", 100, 100);
        chosen.copyVideo = row.copy;
        const std::string line =
            BuildJobCommandLine(chosen, row.chapters ? withChapters : source("128", "1071", "1205"),
                                "/o/a.mkv", std::nullopt, "enc")
                .text();
        const std::string option = row.option;
        // An empty option means the line must not mention -map_chapters anywhere.
        if (option.empty()) {
            EXPECT_EQ(line.find("-map_chapters"), std::string::npos) << line;
        } else {
            EXPECT_NE(line.find(option), std::string::npos) << line;
        }
    }
}

// Only a copying job into the empty file reserved for it leaves the file untruncated: a file as
// named may hold an older output, and the encoding job's command line stays as it always was.
TEST(JobCommandLine, OnlyTheCopyIntoAReservedFileKeepsItUntruncated) {
    // OutputFile is the sixth argument to BuildJobCommandLine. The other tests leave it out, and
    // none of their lines carry -truncate.
    const struct {
        bool copy;
        const char* output;
        OutputFile file;
        bool untruncated;
    } rows[] = {
        {true, "/o/a.mkv", OutputFile::ReservedEmpty, true},
        {true, "/o/a.avi", OutputFile::ReservedEmpty, true},
        {true, "/o/a.mkv", OutputFile::AsNamed, false},
        {false, "/o/a.mkv", OutputFile::ReservedEmpty, false},
    };
    // Delay 0.4 with no speed change, so the only difference between rows is the copy flag, the
    // container and the file kind.
    for (const auto& row : rows) {
        CorrectionSettings chosen = settings(DelayMode::DelayVideo, "0.4", 100, 100);
        chosen.copyVideo = row.copy;
        const std::string line = BuildJobCommandLine(chosen, source("128", "1071", "1205"),
                                                     row.output, std::nullopt, "enc", row.file)
                                     .text();
        // The option must sit right before the quoted output name, at the very end of the line.
        EXPECT_EQ(line.ends_with(std::string(" -truncate 0 \"") + row.output + "\""),
                  row.untruncated)
            << line;
    }
}

// A copying job that stretches the sound encodes it again at the source's bitrate, unless that
// is lower than an encoder would take.
TEST(JobCommandLine, CopyingKeepsOnlyASaneSoundBitrate) {
    // Source sound bitrates against the expected end of the line. 64 is kept as -b:a 64k, while
    // 63, 5 and an empty value leave out -b:a, so the encoder picks its own rate.
    const std::pair<const char*, const char*> rows[] = {
        {"128", " -af atempo=1.5 -b:a 128k -write_crc32 0 \"/o/a.mkv\""},
        {"64", " -af atempo=1.5 -b:a 64k -write_crc32 0 \"/o/a.mkv\""},
        {"63", " -af atempo=1.5 -write_crc32 0 \"/o/a.mkv\""},
        {"5", " -af atempo=1.5 -write_crc32 0 \"/o/a.mkv\""},
        {"", " -af atempo=1.5 -write_crc32 0 \"/o/a.mkv\""},
    };
    for (const auto& [bitrate, end] : rows) {
        // Tempo 150 gives atempo=1.5, so the sound is encoded again even though the picture is
        // copied.
        CorrectionSettings stretched = settings(DelayMode::DelayVideo, "1", 150, 100);
        stretched.copyVideo = true;
        const std::string line = BuildJobCommandLine(stretched, source(bitrate, "1071", "1205"),
                                                     "/o/a.mkv", std::nullopt, "enc")
                                     .text();
        EXPECT_TRUE(line.ends_with(end)) << line;
    }
}

// The fragments that depend on one input, each checked on a command built from the defaults.
TEST(JobCommandLine, FragmentRules) {
    // Empty bitrates keep every -b option out, so the lines here show only the fragment under
    // test.
    const MediaInfo info = source("", "", "");
    const auto text = [&](const CorrectionSettings& s, const std::string& output,
                          std::optional<std::string> start = std::nullopt) {
        return BuildJobCommandLine(s, info, output, start, "enc").text();
    };
    // Default settings give delay "0.00" with the sound delayed: the first input is shifted by
    // 0.00 and supplies the sound.
    const CorrectionSettings defaults;
    EXPECT_EQ(
        text(defaults, "/o/a.mp4"),
        "enc -itsoffset 0.00 -i \"C:\\Videos\\clip.mp4\" -i \"C:\\Videos\\clip.mp4\" -y -map "
        "0:a:0 -map 1:v:0 -fps_mode:v passthrough -enc_time_base:v -1 -q:a 0 -q:v 0 \"/o/a.mp4\"");
    // The delay text is written as typed, leading zeros included ("007"). A bare leading point
    // gets a 0 in front (".5" becomes 0.5).
    const std::pair<const char*, const char*> delays[] = {
        {"1.5", "1.5"}, {"007", "007"}, {".5", "0.5"}};
    for (const auto& [delay, written] : delays) {
        EXPECT_NE(text(settings(DelayMode::DelayAudio, delay, 100, 100), "/o/a.mp4")
                      .find(std::string(" -itsoffset ") + written + " -i "),
                  std::string::npos)
            << delay;
    }
    // Only the selected mode's text is used.
    CorrectionSettings both = settings(DelayMode::DelayVideo, "3", 100, 100);
    // The unused mode's text of 9 must not leak into the line; -itsoffset takes the DelayVideo
    // text of 3.
    both.audioDelayText = "9";
    EXPECT_NE(text(both, "/o/a.mp4").find("-itsoffset 3 "), std::string::npos);

    // Speed 200 alone: the sound quality option stays, no sound filter appears, and the picture
    // gets setpts=0.5*PTS.
    EXPECT_NE(text(settings(DelayMode::DelayAudio, "1", 100, 200), "/o/a.mp4").find(" -q:a 0"),
              std::string::npos);
    EXPECT_EQ(text(settings(DelayMode::DelayAudio, "1", 100, 200), "/o/a.mp4").find(" -af "),
              std::string::npos);
    EXPECT_NE(text(settings(DelayMode::DelayAudio, "1", 100, 200), "/o/a.mp4")
                  .find(" -vf setpts=0.5*PTS "),
              std::string::npos);
    EXPECT_NE(
        text(settings(DelayMode::DelayAudio, "1", 200, 100), "/o/a.mp4").find(" -af atempo=2 "),
        std::string::npos);

    // Output names against whether -q:v 0 and -map_metadata 0:g appear. The metadata option turns
    // on the case of the extension: ".MP4" and ".M" get it, while ".mp4" and ".m" do not.
    const struct {
        const char* output;
        bool qualityOption;
        bool metadataOption;
    } outputs[] = {
        {"/o/OUT.MP4", true, true},  {"/o/out.mp4", true, false}, {"/o/out", false, false},
        {"/o/out.M", true, true},    {"/o/out.m", true, false},   {"/o/out.3gp", false, false},
        {"/o/out.264", false, true}, {"/o/a b.mkv", true, false},
    };
    // The picture keeps its exact timestamps, except in AVI, whose time base is its frame rate.
    EXPECT_EQ(text(defaults, "/o/a.avi").find("-fps_mode:v"), std::string::npos);
    // Every container but AVI keeps the picture's timestamps with passthrough and an encoder time
    // base of -1.
    EXPECT_NE(text(defaults, "/o/a.mkv").find(" -fps_mode:v passthrough -enc_time_base:v -1 "),
              std::string::npos);
    for (const auto& row : outputs) {
        const std::string line = text(defaults, row.output);
        EXPECT_EQ(line.find(" -q:v 0") != std::string::npos, row.qualityOption) << row.output;
        EXPECT_EQ(line.find(" -map_metadata 0:g \"") != std::string::npos, row.metadataOption)
            << row.output;
        // The output is always quoted, so a name with a space (a b.mkv) stays one argument.
        EXPECT_NE(line.find(std::string(" \"") + row.output + "\""), std::string::npos);
    }

    // A test from 00:00:00.00 still writes -ss before both inputs and a one-minute -t, so a zero
    // start is not treated as no test.
    EXPECT_NE(
        text(defaults, "/o/a.mp4", "00:00:00.00")
            .find("-itsoffset 0.00 -ss 00:00:00.00 -i \"C:\\Videos\\clip.mp4\" -ss 00:00:00.00 "
                  "-i \"C:\\Videos\\clip.mp4\" -y -t 00:01:00 -map"),
        std::string::npos);
}

// Splits an atempo chain at commas, checks that each part starts with "atempo=", and reads the 7
// characters past that prefix as a number. An empty chain gives no factors, whose product stays 1.
std::vector<double> factorsOf(const std::string& chain) {
    std::vector<double> factors;
    std::stringstream parts(chain);
    for (std::string part; std::getline(parts, part, ',');) {
        EXPECT_EQ(part.rfind("atempo=", 0), 0u) << chain;
        // ReadDecimal's result is dereferenced unchecked, so a factor that fails to parse stops
        // the test here.
        factors.push_back(*ReadDecimal(part.substr(7)));
    }
    return factors;
}

// Each atempo factor must lie between 0.5 and 2. Larger changes are split into full factors of 2
// or 0.5 plus a remainder: 250 % is 2 × 1.25, and 20 % is 0.5 × 0.5 × 0.8. 100 % gives no chain,
// and 19 %, below the range, gives none either.
TEST(AudioTempoChain, MultipliesToThePercentageWithFactorsTheEncoderTakes) {
    const std::pair<double, const char*> examples[] = {
        {150, "atempo=1.5"},
        {100.1, "atempo=1.001"},
        {95.904, "atempo=0.95904"},
        {799.99, "atempo=2,atempo=2,atempo=1.999975"},
        {201, "atempo=2,atempo=1.005"},
        {250, "atempo=2,atempo=1.25"},
        {450, "atempo=2,atempo=2,atempo=1.125"},
        {600, "atempo=2,atempo=2,atempo=1.5"},
        {700, "atempo=2,atempo=2,atempo=1.75"},
        {800, "atempo=2,atempo=2,atempo=2"},
        {30, "atempo=0.5,atempo=0.6"},
        {20, "atempo=0.5,atempo=0.5,atempo=0.8"},
        {50, "atempo=0.5"},
        {100, ""},
        {19, ""},
    };
    for (const auto& [percent, chain] : examples) {
        EXPECT_EQ(AudioTempoChain(percent), chain) << percent;
    }
    // The product of the parsed factors must equal percent / 100 within 1e-12. For 799.99 that is
    // 2 × 2 × 1.999975 = 7.9999.
    const auto expectExactFactors = [](double percent) {
        double product = 1;
        for (const double factor : factorsOf(AudioTempoChain(percent))) {
            EXPECT_GE(factor, 0.5) << percent;
            EXPECT_LE(factor, 2) << percent;
            product *= factor;
        }
        EXPECT_NEAR(product, percent / 100.0, 1e-12) << percent;
    };
    // Every whole percentage in the allowed range is checked, except 100, whose chain is empty.
    for (int percent = kMinPercent; percent <= kMaxPercent; ++percent) {
        if (percent != 100) {
            expectExactFactors(percent);
        }
    }
    // Fractional percentages near the range's edges and near 100 check that the remainder factor
    // stays in range.
    for (const double percent : {20.001, 99.999, 100.1, 95.904, 400.005, 799.999}) {
        expectExactFactors(percent);
    }
}

// The setpts factor is 100 / percent, written to 15 significant digits: 70 % gives
// 1.42857142857143, 50 % gives 2, and 100 % gives an empty chain.
TEST(VideoSpeedChain, WritesTheExactFactor) {
    const std::pair<double, const char*> rows[] = {
        {200, "setpts=0.5*PTS"},
        {100.1, "setpts=0.999000999000999*PTS"},
        {150, "setpts=0.666666666666667*PTS"},
        {800, "setpts=0.125*PTS"},
        {50, "setpts=2*PTS"},
        {20, "setpts=5*PTS"},
        {70, "setpts=1.42857142857143*PTS"},
        {100, ""},
    };
    for (const auto& [percent, chain] : rows) {
        EXPECT_EQ(VideoSpeedChain(percent), chain) << percent;
    }
}

// An empty string means the name is usable. Anything else is the problem to show.
TEST(OutputNameProblem, AsksForAnExtension) {
    for (const char* fine : {"/o/a.mp4", "/o/a.b.MKV", "C:\\out\\x.3gp"}) {
        EXPECT_EQ(OutputNameProblem(fine), "") << fine;
    }
    // Refused: no extension, a trailing dot, and a dot only in a folder name, with either kind of
    // separator.
    for (const char* refused : {"/o/fixed", "/o/fixed.", "/o.d/fixed", "C:\\o.d\\fixed"}) {
        EXPECT_NE(OutputNameProblem(refused), "") << refused;
    }
}

// The dialog filter is pairs of upper- and lower-case patterns, each ending in "|". The source's
// own extension comes first and is left out of the fixed list that follows.
TEST(OutputFilter, PutsTheSourceExtensionFirst) {
    const OutputFilter mp4 = BuildOutputFilter("C:\\Videos\\clip.mp4");
    EXPECT_EQ(mp4.defaultExtension, "mp4");
    EXPECT_EQ(
        mp4.filter,
        "*.MP4|*.mp4|*.AVI|*.avi|*.MPG|*.mpg|*.MPEG|*.mpeg|*.WMV|*.wmv|*.M4V|*.m4v|*.FLV|*.flv|"
        "*.MKV|*.mkv|*.WEBM|*.webm|*.MOV|*.mov|*.VOB|*.vob|*.ASF|*.asf|*.TS|*.ts|*.MTS|*.mts|");

    // A .3gp source puts 3GP first and then the whole fixed list. MP4 stays in the list because it
    // is not the source's extension.
    const OutputFilter threeGp = BuildOutputFilter("/videos/clip.3gp");
    EXPECT_EQ(threeGp.defaultExtension, "3gp");
    // rfind with position 0 checks that the filter starts with this text.
    EXPECT_EQ(threeGp.filter.rfind("*.3GP|*.3gp|*.AVI|*.avi|", 0), 0u);
    EXPECT_NE(threeGp.filter.find("|*.MP4|*.mp4|"), std::string::npos);

    // A source with no extension gets an empty default and the bare "*|*|" pair in front.
    const OutputFilter none = BuildOutputFilter("/videos/clip");
    EXPECT_EQ(none.defaultExtension, "");
    EXPECT_EQ(none.filter.rfind("*|*|*.AVI|*.avi|", 0), 0u);

    // Whole extensions are compared: .ts drops TS but keeps MTS; the case of the name is kept.
    const OutputFilter ts = BuildOutputFilter("/videos/clip.Ts");
    // The default extension keeps the source's own case, "Ts", while the filter's first pair is
    // written in upper and lower case.
    EXPECT_EQ(ts.defaultExtension, "Ts");
    EXPECT_EQ(ts.filter.find("|*.TS|*.ts|"), std::string::npos);
    EXPECT_NE(ts.filter.find("|*.MTS|*.mts|"), std::string::npos);
    EXPECT_EQ(ts.filter.rfind("*.TS|*.ts|*.AVI", 0), 0u);
}

}  // namespace
}  // namespace orvanta
