#include "media/probe.h"

#include <algorithm>
#include <filesystem>

#include "encoder/encoder_echo.h"
#include "encoder/encoder_path.h"
#include "media/list_content.h"
#include "media/probe_parser.h"

namespace orvanta {

CommandLine BuildProbeCommandLine(const std::string& encoderPath, const std::string& videoPath) {
    CommandLine line(encoderPath);
    line.bare("-i").quoted(videoPath);
    return line;
}

namespace {
// Far above any real description of a file: a flooding encoder cannot fill the memory.
constexpr std::size_t kLongestTranscript = std::size_t{1} << 20;
}  // namespace

std::string ReadInputDescription(const std::string& words, MediaInfo& info) {
    ParseProbeTranscript(words, info);
    // A list the first bytes did not give away is still no video once the encoder names it so.
    if (const std::string reader = InputReaderNames(words); IsListReader(reader)) {
        return ListProblemText(reader);
    }
    return HasUsableDuration(info) ? std::string() : std::string("No duration!");
}

ProbeResult ProbeMediaInfo(const std::string& videoPath, MediaInfo& info, const MessagePump& pump,
                           const CancelQuery& shouldCancel) {
    ProbeResult result;
    // The output is kept verbatim: a read boundary may fall anywhere, even inside "Duration: ".
    const auto gather = [&result](const std::string&, const std::string& current) {
        const std::size_t room = kLongestTranscript - result.transcript.size();
        result.transcript.append(current, 0, std::min(room, current.size()));
        return ChunkAnswer::Continue;
    };
    const RunResult run = RunEncoder(BuildProbeCommandLine(EncoderPath(), videoPath), "01", gather,
                                     shouldCancel, pump);
    if (run.outcome == RunOutcome::Cancelled) {
        result.cancelled = true;
        return result;
    }
    if (run.outcome != RunOutcome::Ended) {
        result.code = run.code;
        return result;
    }
    // The rules read the encoder's words only: the file's name and tags could say anything.
    const std::string words = WithoutEncoderEchoes(result.transcript, {videoPath});
    result.code = ReadInputDescription(words, info);
    result.ok = result.code.empty();
    // The titles stand among the tags the filter leaves out; only the name is taken out for them.
    std::string named = result.transcript;
    for (std::size_t at = videoPath.empty() ? std::string::npos : named.find(videoPath);
         at != std::string::npos; at = named.find(videoPath, at)) {
        named.erase(at, videoPath.size());
    }
    ReadTrackTitles(named, info.tracks);
    return result;
}

ProbeResult ProbeSource(const std::string& videoPath, MediaInfo& info, const MessagePump& pump,
                        const CancelQuery& shouldCancel) {
    // Before the encoder reads it: it could wait on a pipe for good, and its readers would open
    // the files a list names.
    if (std::string problem = SourceFileProblem(videoPath); !problem.empty()) {
        ProbeResult refused;
        refused.code = std::move(problem);
        return refused;
    }
    const ProbeResult first = ProbeMediaInfo(videoPath, info, pump, shouldCancel);
    if (first.ok || first.cancelled) {
        return first;
    }
    return ProbeMediaInfo(videoPath, info, pump, shouldCancel);
}

}  // namespace orvanta
