#include "cli/probe_command.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <utility>

#include "cli/encoder_answers.h"
#include "cli/exit_status.h"
#include "encoder/encoder_file_name.h"
#include "encoder/encoder_path.h"
#include "job/job_messages.h"
#include "media/probe.h"
#include "media/track_starts.h"
#include "text/number_text.h"

namespace orvanta::cli {

namespace {

// The probe's fields as `orvanta-cli probe` names them, in text and JSON alike, in this order.
std::vector<std::pair<const char*, std::string>> fieldsOf(const MediaInfo& info) {
    return {{"Duration", info.duration},
            {"Bitrate", info.bitrate},
            {"VideoBitrate", info.videoBitrate},
            {"AudioBitrate", info.audioBitrate},
            {"Width", info.width},
            {"Height", info.height}};
}

void printText(const MediaInfo& info, bool first) {
    if (!first) {
        std::printf("\n");
    }
    for (const auto& [name, value] : fieldsOf(info)) {
        std::printf("%s: %s\n", name, value.c_str());
    }
}

// {"file":"clip.mp4","Duration":"00:00:03.00","Bitrate":912,"VideoBitrate":null,...}: the file
// as it was named, the duration as its time code, the other fields as numbers, and what the probe
// did not find as null.
void printJson(const std::string& file, const MediaInfo& info) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["file"] = file;
    for (const auto& [name, value] : fieldsOf(info)) {
        const std::optional<long long> number = ReadInteger(value);
        if (value.empty()) {
            object[name] = nullptr;
        } else if (std::string_view(name) != "Duration" && number) {
            object[name] = *number;
        } else {
            object[name] = value;
        }
    }
    // Paths and tags are bytes, not always UTF-8: replace what is not, rather than fail.
    std::printf("%s\n",
                object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
}

// A track's start in milliseconds' precision: "0.000 s", "-0.021 s"; "-" when unknown.
std::string startText(const std::optional<double>& start) {
    if (!start) {
        return "-";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", std::round(*start * 1000) / 1000 + 0.0);
    return text;
}

std::string sizeOrChannels(const MediaTrack& track) {
    const std::string& value = track.kind == TrackKind::Sound ? track.channels : track.size;
    return value.empty() ? "-" : track.cover ? value + " cover" : value;
}

// One line a track under a heading, the title last as it may hold blanks:
//
//   track  kind       codec     language  channels/size  start     title
//   2      sound      aac       fra       stereo         0.000 s   Commentary
void printTracksText(const MediaInfo& info, bool first) {
    if (!first) {
        std::printf("\n");
    }
    std::printf("%-6s %-10s %-12s %-9s %-14s %-9s %s\n", "track", "kind", "codec", "language",
                "channels/size", "start", "title");
    const auto orDash = [](const std::string& text) { return text.empty() ? "-" : text.c_str(); };
    for (const MediaTrack& track : info.tracks) {
        std::printf("%-6d %-10s %-12s %-9s %-14s %-9s %s\n", track.number,
                    TrackKindName(track.kind), orDash(track.codec), orDash(track.language),
                    sizeOrChannels(track).c_str(), startText(track.start).c_str(),
                    orDash(track.title));
    }
}

// [{"track":2,"kind":"sound","codec":"aac","language":"fra","title":"Commentary",
// "channels":"stereo","size":null,"start":0.0}, ...]: one array a file, what is not known as
// null, the start in seconds against the picture.
void printTracksJson(const MediaInfo& info) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    const auto textOrNull = [](const std::string& text) {
        return text.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(text);
    };
    for (const MediaTrack& track : info.tracks) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        object["track"] = track.number;
        object["kind"] = TrackKindName(track.kind);
        object["codec"] = textOrNull(track.codec);
        object["language"] = textOrNull(track.language);
        object["title"] = textOrNull(track.title);
        object["channels"] = textOrNull(track.channels);
        object["size"] = textOrNull(track.size);
        object["cover"] = track.cover;
        object["start"] = track.start
                              ? nlohmann::ordered_json(std::round(*track.start * 1000) / 1000)
                              : nlohmann::ordered_json(nullptr);
        array.push_back(object);
    }
    std::printf("%s\n",
                array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
}

}  // namespace

int RunProbe(const std::vector<std::string>& files, bool json, bool tracks) {
    EncoderCheckOnce encoder;
    int status = kSuccess;
    bool first = true;
    for (const std::string& file : files) {
        MediaInfo info;
        const ProbeResult probe = ProbeSource(FileNameForEncoder(file), info);
        if (!encoder.answersAfter(probe)) {
            return kEncoderMissing;
        }
        if (!probe.ok) {
            // With several files, the line says which one failed.
            const std::string which = files.size() > 1 ? file + ": " : std::string();
            std::fprintf(stderr, "%s%s\n", which.c_str(), FileLoadErrorMessage(probe.code).c_str());
            status = kProbeFailed;
            continue;
        }
        if (tracks) {
            info.fileName = FileNameForEncoder(file);
            if (!MeasureTrackStarts(info, EncoderPath())) {
                std::fprintf(stderr, "%s%s\n", files.size() > 1 ? (file + ": ").c_str() : "",
                             "The tracks' starts could not be read.");
                status = kProbeFailed;
                continue;
            }
            json ? printTracksJson(info) : printTracksText(info, first);
        } else if (json) {
            printJson(file, info);
        } else {
            printText(info, first);
        }
        first = false;
        std::fflush(stdout);
    }
    return status;
}

}  // namespace orvanta::cli
