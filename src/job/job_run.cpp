/*
 * Reads what the encoder writes while a job runs and turns it into the job's outcome. RunJob
 * passes each chunk, after EncoderEchoFilter, to an EncoderReport, to the optional
 * input-description hook and to ReadJobChunk for progress and failure markers; a declining hook or
 * a failure marker stops the encoder. EncoderReport splits chunks into lines and keeps the latest
 * error line, the first write failure, the first container refusal and the stream numbers needed
 * to name a refused track. DecideJobOutcome then weighs how the run ended, its signal and its exit
 * status against that report.
 */
#include "job/job_run.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "encoder/encoder_echo.h"
#include "job/input_description.h"
#include "media/probe_parser.h"
#include "platform/child_signals.h"
#include "text/file_extension.h"

namespace orvanta {

namespace {

// Every byte up to and including space is blank, so tabs, carriage returns and other control bytes
// are too; the unsigned cast keeps UTF-8 bytes above 127 from reading as negative, and so as
// blank.
bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

// An empty line is blank too, since all_of holds over no characters.
bool isBlankLine(const std::string& line) {
    return std::all_of(line.begin(), line.end(), isBlank);
}

std::string trimmed(std::string line) {
    line.erase(line.begin(), std::find_if_not(line.begin(), line.end(), isBlank));
    line.erase(std::find_if_not(line.rbegin(), line.rend(), isBlank).base(), line.end());
    return line;
}

// Each byte goes to tolower as unsigned char, the range tolower's argument must be in.
std::string lowered(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// A line longer than this is cut to its end: it only has to say what went wrong.
constexpr std::size_t kLongestLine = 1024;

}  // namespace

// Matching is on the lowercased line, so "Error" and "ERROR" both count, and any listed word
// anywhere in it is enough, as in "Permission denied"; "truncat" covers both truncated and
// truncating.
bool IsEncoderErrorLine(std::string_view line) {
    const std::string lower = lowered(line);
    // A progress line has both time= and bitrate= and may hold a listed word in a file name, so it
    // never counts.
    if (lower.find("time=") != std::string::npos && lower.find("bitrate=") != std::string::npos) {
        return false;  // a progress line
    }
    // Skipped so that it cannot replace, as the latest error line, an earlier line that names the
    // cause.
    if (trimmed(lower) == "conversion failed!") {
        return false;
    }
    static constexpr std::array kErrorWords = {
        "error",        "failed",    "invalid", "no space left",      "permission denied",
        "no such file", "not found", "corrupt", "matches no streams", "could not",
        "cannot",       "unable to", "truncat", "partial file",       "not supported"};
    return std::any_of(kErrorWords.begin(), kErrorWords.end(), [&lower](const char* word) {
        return lower.find(word) != std::string::npos;
    });
}

// Unlike IsEncoderErrorLine, this compares case-sensitively against the line as written.
bool IsOutputWriteErrorLine(std::string_view line) {
    // ffmpeg 5.1's words, and those of the versions after it for the same failures.
    static constexpr std::array kWriteFailures = {"av_interleaved_write_frame():",
                                                  "Error writing trailer",
                                                  "Error closing file",
                                                  "Error muxing a packet",
                                                  "Error submitting a packet to the muxer",
                                                  "No space left on device",
                                                  "Disk quota exceeded",
                                                  "File too large"};
    return std::any_of(kWriteFailures.begin(), kWriteFailures.end(), [line](const char* words) {
        return line.find(words) != std::string_view::npos;
    });
}

// For "Stream map '1:a' matches no streams." the specifier starts at "1:a'", the colon is at index
// 1, and the letter after it, 'a', gives kNoSoundText; 'v' gives kNoPictureText, while any other
// letter, or a colon with nothing after it, gives empty.
std::string MissingStreamText(std::string_view line) {
    // Stream map '1:a' matches no streams.
    constexpr std::string_view opening = "Stream map '";
    const std::size_t start = line.find(opening);
    if (start == std::string_view::npos ||
        line.find("' matches no streams") == std::string_view::npos) {
        return {};
    }
    const std::string_view specifier = line.substr(start + opening.size());
    const std::size_t kind = specifier.find(':');
    if (kind == std::string_view::npos || kind + 1 >= specifier.size()) {
        return {};
    }
    switch (specifier[kind + 1]) {
        case 'a':
            return kNoSoundText;
        case 'v':
            return kNoPictureText;
        default:
            return {};
    }
}

// Returns the words that finish "cannot hold ...", or empty for any other line. For "Could not
// find tag for codec pcm_s16le in stream #1, codec not currently supported in container" the codec
// runs to the next space, giving "the source's pcm_s16le track".
std::string ContainerRefusal(std::string_view line) {
    constexpr std::string_view noTag = "Could not find tag for codec ";
    if (const std::size_t at = line.find(noTag);
        at != std::string_view::npos &&
        line.find("not currently supported in container") != std::string_view::npos) {
        const std::string_view codec = line.substr(at + noTag.size());
        return "the source's " + std::string(codec.substr(0, codec.find(' '))) + " track";
    }
    if (line.find("are supported for WebM") != std::string_view::npos) {
        return "the source's tracks other than VP8, VP9 or AV1 pictures, Vorbis or Opus sound and "
               "WebVTT subtitles";
    }
    if (line.find("Subtitle streams other than DivX XSUB") != std::string_view::npos) {
        return "the source's subtitles";
    }
    if (line.find("Subtitle encoding currently only possible from text to text or bitmap to "
                  "bitmap") != std::string_view::npos) {
        return "the source's picture subtitles";
    }
    return {};
}

// The extension keeps its dot and is lowercased: out.AVI with "the source's subtitles" reads "A
// .avi file cannot hold the source's subtitles. MKV keeps every track."
std::string ContainerRefusalText(const std::string& outputPath, const std::string& refusal) {
    std::string extension = FileExtension(outputPath);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string file = extension.empty() ? "The chosen file" : "A " + extension + " file";
    return file + " cannot hold " + refusal + ". MKV keeps every track.";
}

// A line split across chunks builds up in partial_ until its end arrives. Each \r or \n ends a
// line, so progress lines rewritten with \r are read one by one, and a \r\n end gives an extra
// empty line. Bytes past kLongestLine are dropped until the line ends.
void EncoderReport::add(const std::string& words) {
    for (const char c : words) {
        if (c == '\n' || c == '\r') {
            finishLine();
        } else if (partial_.size() < kLongestLine) {
            partial_ += c;
        }
    }
}

// The flags are set by a stream line indented two spaces inside an "Output #" section that names
// Video or Audio, and once set they stay true.
void EncoderReport::readOutputDescription(const std::string& line) {
    if (line.empty()) {
        return;  // between the "\r" and "\n" of a Windows line end
    }
    if (line.starts_with("Output #")) {
        inOutput_ = true;
        return;
    }
    // Any line that is not indented, such as "Stream mapping:" or a progress line, ends the
    // section.
    if (!line.starts_with(" ")) {
        inOutput_ = false;
        return;
    }
    if (!inOutput_ || !line.starts_with("  Stream #")) {
        return;
    }
    outputPicture_ = outputPicture_ || line.find(": Video: ") != std::string::npos;
    outputSound_ = outputSound_ || line.find(": Audio: ") != std::string::npos;
}

// The source's streams and where they went, as in (the long line cut here)
//
//   Input #0, matroska,webm, from 'clip.webm':
//     Stream #0:1: Audio: opus, 48000 Hz, mono, fltp (default)
//   Could not write header for output file #0 (incorrect codec parameters ?): ...
//   Error initializing output stream 0:1 --
//   Stream mapping:
//     Stream #0:1 -> #0:1 (copy)
void EncoderReport::readStreamNumbers(const std::string& line) {
    if (line.starts_with("Input #")) {
        inInput_ = true;
        return;
    }
    // An empty line leaves the input section open, as the empty line between a \r and a \n must.
    if (!line.empty() && !line.starts_with(" ")) {
        inInput_ = false;
    }
    const std::string trimmedLine = trimmed(line);
    // With "Stream #0:1: Audio: opus, 48000 Hz" the first ": " at or after index 9 follows "#0:1",
    // the next follows "Audio", and the codec, cut at the first space or comma, is "opus"; the
    // stream number is read from the text that starts at '#'.
    if (inInput_ && trimmedLine.starts_with("Stream #")) {
        const std::optional<int> number = StreamNumber(std::string_view(trimmedLine).substr(7));
        const std::size_t kind = trimmedLine.find(": ", 9);
        const std::size_t codec =
            kind == std::string::npos ? kind : trimmedLine.find(": ", kind + 2);
        if (number && codec != std::string::npos) {
            const std::string rest = trimmedLine.substr(codec + 2);
            sourceCodecs_[*number] = rest.substr(0, rest.find_first_of(" ,"));
        }
        return;
    }
    // This only records that the header was refused; the stream behind it comes from the "Error
    // initializing" line.
    if (trimmedLine.starts_with("Could not write header for output file #0")) {
        headerRefused_ = true;
    }
    constexpr std::string_view initializing = "Error initializing output stream 0:";
    // Only the first refused stream is kept, and only when digits follow "0:".
    if (trimmedLine.starts_with(initializing) && trimmedLine.ends_with("--") &&
        !refusedOutputStream_) {
        int number = 0;
        const char* begin = trimmedLine.data() + initializing.size();
        const auto [stop, error] =
            std::from_chars(begin, trimmedLine.data() + trimmedLine.size(), number);
        if (error == std::errc() && stop != begin) {
            refusedOutputStream_ = number;
        }
    }
    // A mapping line such as "Stream #0:1 -> #0:1 (copy)" ties the output stream after the arrow
    // to its source stream; it is read outside the input section too.
    if (const std::size_t arrow = trimmedLine.find(" -> ");
        trimmedLine.starts_with("Stream #") && arrow != std::string::npos) {
        const std::optional<int> source = StreamNumber(std::string_view(trimmedLine).substr(7));
        const std::optional<int> output =
            StreamNumber(std::string_view(trimmedLine).substr(arrow + 4));
        if (source && output) {
            sourceOfOutputStream_[*output] = *source;
        }
    }
}

// A refusal matched from the encoder's words comes first. Otherwise the refused output stream is
// traced through the mapping to its source stream and then to that stream's codec, and a missing
// link anywhere gives empty.
std::string EncoderReport::containerRefusal() const {
    if (!containerRefusal_.empty() || !headerRefused_ || !refusedOutputStream_) {
        return containerRefusal_;
    }
    const auto source = sourceOfOutputStream_.find(*refusedOutputStream_);
    if (source == sourceOfOutputStream_.end()) {
        return {};
    }
    const auto codec = sourceCodecs_.find(source->second);
    return codec == sourceCodecs_.end() ? std::string()
                                        : "the source's " + codec->second + " track";
}

// Both section readers see every line, blank ones included, before the blank check. errorLine_ is
// replaced by each later error line, while the container refusal and the write error keep the
// first line that matched.
void EncoderReport::finishLine() {
    readOutputDescription(partial_);
    readStreamNumbers(partial_);
    if (!isBlankLine(partial_)) {
        complete_ = trimmed(partial_);
        if (IsEncoderErrorLine(complete_)) {
            errorLine_ = complete_;
        }
        if (containerRefusal_.empty()) {
            containerRefusal_ = ContainerRefusal(complete_);
        }
        if (outputWriteError_.empty() && IsOutputWriteErrorLine(complete_)) {
            outputWriteError_ = complete_;
        }
    }
    partial_.clear();
}

// An unfinished line with text wins over the last finished one, so output that stops without a
// line end is still shown.
std::string EncoderReport::lastLine() const {
    return isBlankLine(partial_) ? complete_ : trimmed(partial_);
}

// The checks run in order: how the run ended, then a signal, then the exit status. A nonzero exit
// gives the missing-stream text first, then the latest error line, then the last line of any kind.
// An exit of 0 still fails, with no message, when no progress was seen.
JobOutcome DecideJobOutcome(const RunResult& run, bool sawProgress,
                            const std::string& failureMarker, const EncoderReport& report) {
    switch (run.outcome) {
        case RunOutcome::Cancelled:
            return {JobVerdict::Cancelled, {}};
        case RunOutcome::Failed:
            return {JobVerdict::Failed, run.code};
        case RunOutcome::Stopped:
            // Stopped comes from a failure marker that halted the encoder, and that marker is the
            // message.
            return {JobVerdict::Failed, failureMarker};
        case RunOutcome::Ended:
            break;
    }
    if (run.signal != 0) {
        return {JobVerdict::Failed, "The encoder was ended by signal " +
                                        std::to_string(run.signal) + " (" +
                                        SignalDescription(run.signal) + ")."};
    }
    if (run.exitStatus != 0) {
        if (std::string missing = MissingStreamText(report.errorLine()); !missing.empty()) {
            return {JobVerdict::Failed, missing};
        }
        return {JobVerdict::Failed,
                report.errorLine().empty() ? report.lastLine() : report.errorLine()};
    }
    return sawProgress ? JobOutcome{JobVerdict::Succeeded, {}} : JobOutcome{JobVerdict::Failed, {}};
}

JobOutcome RunJob(const CommandLine& commandLine, double totalSeconds,
                  const std::vector<std::string>& echoedNames,
                  const std::function<void(const JobProgress&)>& onProgress,
                  const CancelQuery& shouldCancel, const MessagePump& pump,
                  const InputHook& onInputDescribed) {
    EncoderEchoFilter echoes(echoedNames);
    InputDescriptionReader input;
    bool inputDeclined = false;
    EncoderReport report;
    bool sawProgress = false;
    double lastSeconds = 0;
    std::string failureMarker;
    std::string previousWords;
    // Every chunk passes through here in order, and once more at the end with what the echo filter
    // still holds; previousWords gives ReadJobChunk the chunk before the current one.
    const auto readWords = [&](const std::string& words) {
        if (words.empty()) {
            return ChunkAnswer::Continue;
        }
        report.add(words);
        // Once the encoder has described its input, the hook either returns the total seconds,
        // which replace the caller's total for all later progress, or declines, which stops the
        // encoder at once.
        if (onInputDescribed) {
            if (const std::optional<std::string> description = input.add(words)) {
                const std::optional<double> total = onInputDescribed(*description);
                if (!total) {
                    inputDeclined = true;
                    return ChunkAnswer::Stop;
                }
                totalSeconds = *total;
            }
        }
        const ChunkReading reading = ReadJobChunk(previousWords, words, totalSeconds);
        previousWords = words;
        if (reading.failureMarker) {
            failureMarker = *reading.failureMarker;
            return ChunkAnswer::Stop;
        }
        if (reading.progress) {
            sawProgress = true;
            lastSeconds = reading.progress->seconds;
            onProgress(*reading.progress);
        }
        return ChunkAnswer::Continue;
    };
    RunResult run = RunEncoder(
        commandLine, "03",
        [&](const std::string&, const std::string& current) {
            // Only the current text is used, and only what the echo filter passes on from it is
            // read.
            return readWords(echoes.add(current));
        },
        shouldCancel, pump);
    // Held-back text is read only when the encoder ended by itself; if that text stops the job,
    // the end becomes Stopped so that its marker is the failure.
    if (run.outcome == RunOutcome::Ended && readWords(echoes.finish()) == ChunkAnswer::Stop) {
        run.outcome = RunOutcome::Stopped;
    }
    // A declined input returns before any verdict, with no message and none of the report's
    // findings.
    if (inputDeclined) {
        JobOutcome declined{JobVerdict::Failed, {}};
        declined.inputDeclined = true;
        return declined;
    }
    JobOutcome outcome = DecideJobOutcome(run, sawProgress, failureMarker, report);
    outcome.lastProgressSeconds = lastSeconds;
    outcome.reportedError = report.errorLine();
    outcome.describedPictureAndSound = report.describedOutputWithPictureAndSound();
    outcome.outputWriteError = report.outputWriteError();
    // The container refusal is asked for only when the job failed, so a successful job never
    // carries one.
    if (outcome.verdict == JobVerdict::Failed) {
        outcome.containerRefusal = report.containerRefusal();
    }
    return outcome;
}

}  // namespace orvanta
