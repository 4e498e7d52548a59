/*
 * Makes and inspects test clips by running the real ffmpeg through the shell. MakeClip quotes the
 * output path with ShellQuoted and writes it into the ClipFolder; CommandOutput and PicturePackets
 * read what ffmpeg prints. The folder is a function-local static, so it is created on first use
 * and removed at program exit.
 */
#include "support/clips.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#ifdef _WIN32
#define popen _popen
#define pclose _pclose
#endif

#include "support/encoder_folder.h"
#include "support/test_platform.h"

namespace orvanta::testing {

namespace fs = std::filesystem;

namespace {

struct TemporaryFolder {
    fs::path path = MakeTemporaryFolder("orvanta-clips");
    ~TemporaryFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

}  // namespace

std::string ShellQuoted(const std::string& text) {
#ifdef _WIN32
    return "\"" + text + "\"";  // cmd.exe: paths hold no quotes there
#else
    std::string quoted = "'";
    for (char c : text) {
        // Each quote closes the word, adds an escaped quote and reopens it, so a'b becomes
        // 'a'\''b'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
#endif
}

std::string PictureCodecArguments(bool rough) {
#ifdef _WIN32
    return rough ? "-c:v mpeg4 -q:v 20" : "-c:v mpeg4 -q:v 2";
#else
    return rough ? "-c:v libx264 -preset ultrafast -crf 35" : "-c:v libx264 -preset ultrafast";
#endif
}

fs::path ClipFolder() {
    static TemporaryFolder folder;
    return folder.path;
}

std::string CommandOutput(const std::string& command) {
    std::string output;
    // Stderr joins stdout so ffmpeg's messages are captured; the exit status pclose returns is not
    // passed on.
    std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        throw std::runtime_error("cannot run: " + command);
    }
    char buffer[4096];
    for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, count);
    }
    ::pclose(pipe);
    return output;
}

fs::path MakeClip(const std::string& name, const std::string& ffmpegArguments) {
    const fs::path clip = ClipFolder() / name;
    // Any file of this name counts as made whatever the arguments are now, so callers must give
    // different names wherever arguments differ.
    if (fs::exists(clip)) {
        return clip;
    }
    const std::string command = RealFfmpeg() + " -nostdin -v error -y " + ffmpegArguments + " " +
                                ShellQuoted(clip.string()) + " 2>&1";
    if (std::system(command.c_str()) != 0 || !fs::exists(clip)) {
        throw std::runtime_error("ffmpeg could not make " + name + ": " + command);
    }
    return clip;
}

std::vector<std::string> PicturePackets(const fs::path& video) {
    std::istringstream lines(CommandOutput(RealFfmpeg() + " -nostdin -v error -i " +
                                           ShellQuoted(video.string()) +
                                           " -map 0:v:0 -c copy -f framecrc -"));
    std::vector<std::string> packets;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] != '#') {
            // Keeps the text from the third comma on: a framecrc line reads stream, dts, pts,
            // duration, size, checksum, so timestamps drop out of the comparison.
            packets.push_back(line.substr(line.find(',', line.find(',', line.find(',') + 1) + 1)));
        }
    }
    return packets;
}

}  // namespace orvanta::testing
