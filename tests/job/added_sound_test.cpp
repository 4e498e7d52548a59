// The job that adds another release's sound as a new track: its refusals and its command line.
#include "job/added_sound.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "job/mapped_sound.h"
#include "job/placed_sound_codec.h"

namespace orvanta {
namespace {

MediaTrack track(int number, TrackKind kind, const std::string& codec) {
    MediaTrack made;
    made.number = number;
    made.kind = kind;
    made.codec = codec;
    return made;
}

// A film with a picture, two sounds and subtitles after them.
MediaInfo film(const std::string& subtitles = "subrip") {
    MediaInfo info;
    info.fileName = "film.mkv";
    info.hasVideo = info.hasAudio = true;
    info.audioTracks = 2;
    info.tracks = {track(0, TrackKind::Picture, "h264"), track(1, TrackKind::Sound, "ac3"),
                   track(2, TrackKind::Sound, "aac"), track(3, TrackKind::Subtitles, subtitles)};
    return info;
}

// The arguments after `option`, each time it stands in the line.
std::vector<std::string> valuesOf(const CommandLine& line, const std::string& option) {
    std::vector<std::string> values;
    const auto& arguments = line.arguments();
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i].text == option) {
            values.push_back(arguments[i + 1].text);
        }
    }
    return values;
}

TEST(AddedSoundLanguage, TakesThreeSmallLettersOnly) {
    for (const char* good : {"fre", "deu", "spa", "ger"}) {
        EXPECT_EQ(LanguageCodeFault(good), std::nullopt) << good;
    }
    for (const char* bad : {"fr", "FRE", "fren", "", "f1e", "fr-"}) {
        const std::optional<std::string> fault = LanguageCodeFault(bad);
        ASSERT_TRUE(fault) << bad;
        EXPECT_EQ(*fault, std::string("--language ") + bad +
                              ": give the language as three small letters (ISO 639-2), such as "
                              "fre, deu or spa.");
    }
}

TEST(AddedSoundFault, RefusesContainersAndSubtitlesThatCannotKeepEveryTrack) {
    EXPECT_EQ(AddedSoundFault(film(), "out.mkv"), std::nullopt);
    EXPECT_EQ(AddedSoundFault(film(), "out.mp4"), std::nullopt);  // SubRip goes in as mov_text
    const std::optional<std::string> avi = AddedSoundFault(film(), "out.avi");
    ASSERT_TRUE(avi);
    EXPECT_NE(avi->find("MP4 (.mp4, .m4v, .mov) or Matroska (.mkv)"), std::string::npos) << *avi;
    const std::optional<std::string> pgs = AddedSoundFault(film("hdmv_pgs_subtitle"), "out.mp4");
    ASSERT_TRUE(pgs);
    EXPECT_EQ(*pgs,
              "A .mp4 file cannot hold the video's hdmv_pgs_subtitle subtitles (track 3). MKV "
              "keeps every track.");
}

// Every track of the video copied in its order, the subtitles as the container keeps them, and
// the new sound last, coded for the container, with its language and title, not the default.
TEST(AddedSoundCommand, CopiesEveryTrackAndAddsTheSoundLast) {
    AddedSound added{"dvd.mkv", 2, {{{0, 1.5, -4}, {50, -6.5, -4}}}, "fre", "Français"};
    const PictureSpan span{0, 120};
    const struct {
        const char* output;
        std::vector<std::string> codecs;  // -c:0 to -c:4
    } rows[] = {
        {"out.mkv", {"copy", "copy", "copy", "copy", "flac"}},
        {"out.mp4", {"copy", "copy", "copy", "mov_text", "aac"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.output);
        const CommandLine line =
            BuildAddedSoundCommandLine(added, film(), span, row.output, "ffmpeg");
        EXPECT_EQ(valuesOf(line, "-i"), (std::vector<std::string>{"film.mkv", "dvd.mkv"}));
        EXPECT_EQ(valuesOf(line, "-map"),
                  (std::vector<std::string>{"0:0", "0:1", "0:2", "0:3", "[added]"}));
        std::vector<std::string> codecs;
        for (int stream = 0; stream <= 4; ++stream) {
            const std::vector<std::string> codec = valuesOf(line, "-c:" + std::to_string(stream));
            codecs.push_back(codec.size() == 1 ? codec.front() : "?");
        }
        EXPECT_EQ(codecs, row.codecs);
        EXPECT_EQ(
            valuesOf(line, "-metadata:s:4"),
            (std::vector<std::string>{"language=fre", "title=Français", "handler_name=Français"}));
        EXPECT_EQ(valuesOf(line, "-disposition:4"), std::vector<std::string>{"0"});
        EXPECT_EQ(valuesOf(line, "-map_chapters"), std::vector<std::string>{"0"});
        // The filter plays the other's track 2 by the map, as the mapped job's filter does.
        const std::vector<std::string> filter = valuesOf(line, "-filter_complex");
        ASSERT_EQ(filter.size(), 1u);
        EXPECT_EQ(filter.front().rfind("[1:2]aresample=async=1:first_pts=0,", 0), 0u)
            << filter.front();
        EXPECT_EQ(filter.front(), MappedSoundFilter(PlayMapPieces(added.map), span, "1:2", "added",
                                                    PlacedSoundCodecFor(row.output).layouts));
    }
}

// Without a track named, the other's first sound; without language or title, no tags.
TEST(AddedSoundCommand, TakesTheFirstSoundAndNoTagsUnlessGiven) {
    const AddedSound added{"dvd.m4a", -1, {{{0, 0, 0}}}, "", ""};
    const CommandLine line =
        BuildAddedSoundCommandLine(added, film(), {0, 60}, "out.mkv", "ffmpeg");
    const std::vector<std::string> filter = valuesOf(line, "-filter_complex");
    ASSERT_EQ(filter.size(), 1u);
    EXPECT_EQ(filter.front().rfind("[1:a:0]", 0), 0u) << filter.front();
    EXPECT_TRUE(valuesOf(line, "-metadata:s:4").empty()) << line.text();
    EXPECT_EQ(OtherSoundStream(-1), "1:a:0");
    EXPECT_EQ(OtherSoundStream(3), "1:3");
}

}  // namespace
}  // namespace orvanta
