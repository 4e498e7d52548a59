// The probe's reading of what the encoder printed: the first line stands for the file's name,
// which the encoder echoes; the rest for its output.
#include <cstddef>
#include <cstdint>
#include <string>

#include "encoder/encoder_echo.h"
#include "media/preview_frame.h"
#include "media/probe_parser.h"
#include "media/time_code.h"
#include "text/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    const std::string name =
        lineEnd == std::string::npos ? std::string() : input.substr(0, lineEnd);
    orvanta::MediaInfo info;
    orvanta::ParseProbeTranscript(orvanta::WithoutEncoderEchoes(input, {name}), info);
    try {
        if (orvanta::HasUsableDuration(info)) {
            (void)orvanta::SliderMaximum(info.duration);
        }
        (void)orvanta::PreviewHeight(info.width, info.height, info.displayAspect);
    } catch (const orvanta::ConversionError&) {
        // What the windows report as an error: a value that is no number.
    }
    return 0;
}
