// The job's command line from any settings and probe fields: it must keep the source and the
// output whole, each as one argument, whatever they hold.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "job/job_command.h"
#include "text/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) {
        return 0;
    }
    std::vector<std::string> fields(1);
    for (std::size_t i = 4; i < size; ++i) {
        if (data[i] == 0 && fields.size() < 8) {
            fields.emplace_back();
        } else {
            fields.back() += static_cast<char>(data[i]);
        }
    }
    fields.resize(8);
    orvanta::CorrectionSettings settings;
    settings.delayMode =
        data[0] % 2 ? orvanta::DelayMode::DelayVideo : orvanta::DelayMode::DelayAudio;
    settings.audioDelayText = fields[0];
    settings.videoDelayText = fields[0];
    settings.tempoPercent = orvanta::kMinPercent + data[1] * 3;
    settings.motionPercent = orvanta::kMinPercent + data[2] * 3;
    orvanta::MediaInfo info;
    info.fileName = fields[1];
    info.bitrate = fields[2];
    info.audioBitrate = fields[3];
    info.videoBitrate = fields[4];
    info.duration = fields[5];
    const std::string output = fields[6];
    const std::optional<std::string> testStart =
        data[3] % 2 ? std::optional<std::string>(fields[7]) : std::nullopt;
    try {
        const orvanta::CommandLine line =
            orvanta::BuildJobCommandLine(settings, info, output, testStart, "ffmpeg");
        const auto& arguments = line.arguments();
        if (arguments.empty() || arguments.back().text != output) {
            __builtin_trap();  // the output is the last argument, whole
        }
    } catch (const orvanta::ConversionError&) {
        // A setting that is no number is reported before any encoder runs.
    }
    return 0;
}
