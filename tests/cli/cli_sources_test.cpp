// Sources that would mislead the encoder: names it would read as a protocol or an option, and
// files whose content is a list of other files. The real program and the real ffmpeg.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/child_process.h"
#include "support/clips.h"
#include "support/encoder_folder.h"
#include "support/files.h"
#include "support/open_watch.h"
#include "support/sync_marks.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using testing::EncoderFolder;
using testing::Finished;
using testing::MakeClip;
using testing::OpenWatch;

// orvanta-cli run in `folder`, so that relative names are relative to it.
Finished cliIn(const fs::path& folder, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(),
                     {"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", folder.string(), ORVANTA_CLI});
    return testing::RunProgram(arguments);
}

const fs::path kClip =
    MakeClip("sources-marked.mp4", testing::MarkedClipArguments(6, {1, 3, 5}, {1.5, 3.5, 5.5}));

class CliSources : public ::testing::Test {
protected:
    CliSources() { folder.useRealEncoder(); }
    EncoderFolder folder;
    fs::path work = folder.root();
};

// Each name, relative to the working folder, probes, fixes and measures as the file it is: as a
// plain name does. "--" ends the options, so that "-i.mp4" is a name to the program too.
TEST_F(CliSources, NamesThatLookLikeProtocolsAreFiles) {
    fs::copy_file(kClip, work / "plain.mp4");
    const Finished plainProbe = cliIn(work, {"probe", "plain.mp4"});
    ASSERT_EQ(plainProbe.status, 0) << plainProbe.err;
    ASSERT_EQ(plainProbe.out.rfind("Duration: 00:00:06.0", 0), 0u) << plainProbe.out;
    const Finished plainSuggest = cliIn(work, {"suggest", "plain.mp4"});

    for (const std::string name :
         {"a:b.mp4", "Duration: 1.mp4", "http:x.mp4", "-i.mp4", "file:x.mp4"}) {
        fs::copy_file(kClip, work / name);
        const Finished probe = cliIn(work, {"probe", "--", name});
        EXPECT_EQ(probe.status, 0) << name << ": " << probe.err;
        EXPECT_EQ(probe.out, plainProbe.out) << name;

        const std::string output = name.substr(0, name.size() - 4) + "-fixed.mp4";
        const Finished fix = cliIn(work, {"fix", "--delay-audio", "0.5", "--", name, output});
        EXPECT_EQ(fix.status, 0) << name << ": " << fix.err;
        EXPECT_EQ(fix.out, "The process completed successfully!\n") << name;
        const Finished fixed = cliIn(work, {"probe", "--", output});
        EXPECT_EQ(fixed.out.rfind("Duration: 00:00:0", 0), 0u) << output << ": " << fixed.err;

        const Finished suggest = cliIn(work, {"suggest", "--", name});
        EXPECT_EQ(suggest.status, plainSuggest.status) << name << ": " << suggest.err;
        EXPECT_EQ(suggest.out, plainSuggest.out) << name;

        // Messages name the file as it was typed.
        const Finished same = cliIn(work, {"fix", "--", name, "./" + name});
        EXPECT_EQ(same.err, "The target file name is as same as source file\n") << name;
        const Finished missing = cliIn(work, {"fix", "--", "gone:" + name, "o.mp4"});
        EXPECT_EQ(missing.err, "Can not locate the source file: gone:" + name + "\n");
    }
}

// Five lines of text saved under a video's name, and what they point to.
struct ListRow {
    const char* name;
    std::string content;  // with "OTHER" for the other video's path
    std::string kind;     // as the message names it
};

std::string withOther(std::string content, const std::string& other) {
    for (std::size_t at = content.find("OTHER"); at != std::string::npos;
         at = content.find("OTHER", at)) {
        content.replace(at, 5, other);
        at += other.size();
    }
    return content;
}

// No path that reads a source, a copy or the output's source opens the video a list names, and
// each says why it refuses the list.
TEST_F(CliSources, AListOfOtherFilesIsRefusedUnread) {
    const fs::path other = work / "private.mp4";
    fs::copy_file(kClip, other);
    const ListRow rows[] = {
        {"HLS playlist", "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nOTHER\n#EXT-X-ENDLIST\n",
         "an HLS or M3U playlist"},
        {"HLS playlist after a byte order mark and blank lines",
         "\xEF\xBB\xBF\n\n#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nOTHER\n#EXT-X-ENDLIST\n",
         "an HLS or M3U playlist"},
        {"HLS playlist after an ID3 tag",
         std::string("ID3\x04\x00\x00\x00\x00\x00\x0A", 10) + std::string(10, '\0') +
             "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nOTHER\n#EXT-X-ENDLIST\n",
         "an HLS or M3U playlist"},
        {"ffconcat list", "ffconcat version 1.0\nfile 'OTHER'\n", "an ffconcat list"},
        {"DASH manifest",
         "<?xml version=\"1.0\"?>\n<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" "
         "profiles=\"urn:mpeg:dash:profile:isoff-on-demand:2011\" type=\"static\" "
         "mediaPresentationDuration=\"PT6S\"><Period><AdaptationSet mimeType=\"video/mp4\">"
         "<Representation id=\"1\" bandwidth=\"1000\"><BaseURL>file://OTHER</BaseURL>"
         "</Representation></AdaptationSet></Period></MPD>\n",
         "an XML document such as a DASH manifest"},
    };
    for (const ListRow& row : rows) {
        const fs::path list = work / "clip.mp4";
        std::ofstream(list, std::ios::binary | std::ios::trunc)
            << withOther(row.content, other.string());
        const std::string refusal =
            "File load error! Not a video but a list of other files (" + row.kind + ").\n";
        OpenWatch watch(other);
        const Finished probe = cliIn(work, {"probe", "clip.mp4"});
        EXPECT_EQ(probe.status, 3) << row.name;
        EXPECT_EQ(probe.out, "") << row.name;
        EXPECT_EQ(probe.err, refusal) << row.name;
        const Finished fix = cliIn(work, {"fix", "clip.mp4", "out.mp4", "--copy-video"});
        EXPECT_EQ(fix.status, 3) << row.name;
        EXPECT_EQ(fix.err, refusal) << row.name;
        EXPECT_FALSE(fs::exists(work / "out.mp4")) << row.name;
        const Finished suggest = cliIn(work, {"suggest", "clip.mp4"});
        EXPECT_EQ(suggest.status, 3) << row.name;
        EXPECT_EQ(suggest.err, refusal) << row.name;
        const Finished reference =
            cliIn(work, {"suggest", kClip.string(), "--reference", "clip.mp4"});
        EXPECT_EQ(reference.status, 3) << row.name;
        EXPECT_EQ(reference.err, refusal) << row.name;
        EXPECT_FALSE(watch.opened()) << row.name << ": the listed video was opened";
    }
}

// A named pipe with a video's name has no writer: opened, it would hold every reader for good,
// deaf to Ctrl+C. It is refused unopened, by every command, with nothing left behind.
TEST_F(CliSources, ANamedPipeIsRefusedUnopened) {
    const fs::path pipe = work / "x.mp4";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string refusal = "File load error! Not a regular file.\n";
    const std::vector<std::vector<std::string>> commands = {
        {"probe", "x.mp4"},
        {"fix", "x.mp4", "out.mp4", "--copy-video", "--delay-video", "0.5", "-y"},
        {"fix", "x.mp4", "out.mp4", "-y"},
        {"suggest", "x.mp4"},
    };
    for (const std::vector<std::string>& command : commands) {
        std::vector<std::string> arguments = {
            "/usr/bin/timeout",         "20",          "/bin/sh",  "-c",
            "cd \"$0\" && exec \"$@\"", work.string(), ORVANTA_CLI};
        arguments.insert(arguments.end(), command.begin(), command.end());
        const Finished run = testing::RunProgram(arguments);
        EXPECT_EQ(run.status, 3) << command[0] << ": " << run.err;
        EXPECT_EQ(run.err, refusal) << command[0];
        EXPECT_FALSE(fs::exists(work / "out.mp4")) << command[0];
        EXPECT_FALSE(testing::PendingFileIn(work)) << command[0];
    }
}

}  // namespace
}  // namespace orvanta
