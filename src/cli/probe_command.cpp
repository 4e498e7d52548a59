#include "cli/probe_command.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <utility>

#include "cli/encoder_answers.h"
#include "cli/exit_status.h"
#include "encoder/encoder_file_name.h"
#include "job/job_messages.h"
#include "media/probe.h"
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

}  // namespace

int RunProbe(const std::vector<std::string>& files, bool json) {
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
        if (json) {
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
