/*
 * Finds when each track's first shown packet lies by having the encoder copy the first seconds of
 * the chosen streams into a framecrc listing and reading that listing line by line.
 * MeasureTrackStarts builds the command and feeds each output chunk to a TrackStartReader until
 * every stream has given kStartPackets shown packets. It then hands the reader's earliest times to
 * SetTrackStarts, which makes them relative to the first non-cover picture. Stream indices in the
 * listing are positions in the track list, not the file's stream numbers.
 */
#include "media/track_starts.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

#include "text/number_text.h"

namespace orvanta {

namespace {

// The packet flag of what a decoder drops (AV_PKT_FLAG_DISCARD).
constexpr long long kDiscardFlag = 0x4;

// Splits at every comma and trims spaces; an empty line gives one empty field, and a line ending
// in a comma gives a final empty field.
std::vector<std::string> commaFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t comma = line.find(','); start <= line.size(); comma = line.find(',', start)) {
        const std::size_t end = comma == std::string::npos ? line.size() : comma;
        std::string field = line.substr(start, end - start);
        field.erase(0, field.find_first_not_of(' '));
        field.erase(field.find_last_not_of(' ') + 1);
        fields.push_back(field);
        start = end + 1;
    }
    return fields;
}

}  // namespace

CommandLine BuildTrackStartsCommandLine(const std::string& encoderPath,
                                        const std::string& videoPath,
                                        const std::vector<MediaTrack>& tracks) {
    CommandLine line(encoderPath);
    line.bare("-nostdin").bare("-v").bare("error").bare("-nostats");
    line.bare("-t").bare(WriteDecimal(kTrackStartSearchSeconds)).bare("-i").quoted(videoPath);
    for (const MediaTrack& track : tracks) {
        // The K-th -map becomes output stream K, which is why the reader indexes its streams by
        // position in tracks.
        line.bare("-map").bare("0:" + std::to_string(track.number));
    }
    line.bare("-c").bare("copy").bare("-f").bare("framecrc").bare("-");
    return line;
}

TrackStartReader::TrackStartReader(std::size_t streams)
    : timeBases_(streams, 0.0), counts_(streams, 0), firsts_(streams) {}

// A line may be split across chunks, so partial_ holds the unfinished tail until a line break
// arrives; a CR LF pair also passes an empty line, which readLine ignores.
void TrackStartReader::add(const std::string& chunk) {
    for (const char c : chunk) {
        if (c == '\n' || c == '\r') {
            readLine(partial_);
            partial_.clear();
        } else {
            partial_ += c;
        }
    }
}

void TrackStartReader::readLine(const std::string& line) {
    // "#tb 1: 1/48000"
    if (line.starts_with("#tb ")) {
        const std::size_t colon = line.find(':');
        const std::size_t slash = line.find('/', colon);
        const std::optional<long long> stream = ReadInteger(line.substr(4, colon - 4));
        const std::optional<long long> numerator =
            ReadInteger(line.substr(colon + 2, slash - colon - 2));
        const long long denominator =
            slash == std::string::npos ? 0 : ReadInteger(line.substr(slash + 1)).value_or(0);
        // "#tb 1: 1/48000" gives stream 1 a time base of 1/48000, so a pts of 48000 reads as 1
        // second; a stream never given a time base keeps 0, and all its times read as 0.
        if (stream && *stream >= 0 && static_cast<std::size_t>(*stream) < timeBases_.size() &&
            numerator && denominator > 0) {
            timeBases_[*stream] = static_cast<double>(*numerator) / denominator;
        }
        return;
    }
    const std::vector<std::string> fields = commaFields(line);
    if (line.empty() || line[0] == '#' || fields.size() < 6) {
        return;
    }
    const std::optional<long long> stream = ReadInteger(fields[0]);
    const std::optional<long long> pts = ReadInteger(fields[2]);
    if (!stream || *stream < 0 || static_cast<std::size_t>(*stream) >= counts_.size() || !pts ||
        *pts == std::numeric_limits<long long>::min()) {
        return;
    }
    // Flags stand from the seventh field on; F=0x5 has the 0x4 bit set, so that packet neither
    // counts nor starts its track.
    for (std::size_t i = 6; i < fields.size(); ++i) {
        if (fields[i].starts_with("F=0x")) {
            long long flags = 0;
            const std::string_view hex = std::string_view(fields[i]).substr(4);
            std::from_chars(hex.data(), hex.data() + hex.size(), flags, 16);
            if (flags & kDiscardFlag) {
                return;
            }
        }
    }
    const std::size_t index = static_cast<std::size_t>(*stream);
    // Once a stream has its kStartPackets, its later packets are ignored, so the earliest time
    // comes only from that first set.
    if (counts_[index] >= kStartPackets) {
        return;
    }
    ++counts_[index];
    const double seconds = static_cast<double>(*pts) * timeBases_[index];
    firsts_[index] = firsts_[index] ? std::min(*firsts_[index], seconds) : seconds;
}

bool TrackStartReader::complete() const {
    return std::all_of(counts_.begin(), counts_.end(),
                       [](int count) { return count >= kStartPackets; });
}

std::vector<std::optional<double>> TrackStartReader::firstTimes() const {
    return firsts_;
}

void SetTrackStarts(std::vector<MediaTrack>& tracks,
                    const std::vector<std::optional<double>>& firstTimes) {
    std::optional<double> picture;
    for (std::size_t i = 0; i < tracks.size() && i < firstTimes.size(); ++i) {
        if (tracks[i].kind == TrackKind::Picture && !tracks[i].cover && firstTimes[i]) {
            picture = firstTimes[i];
            break;
        }
    }
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const std::optional<double> first = i < firstTimes.size() ? firstTimes[i] : std::nullopt;
        // A picture first at 0.5 s and sound at 0.3 s give the sound a start of -0.2 and the
        // picture 0; covers get no start.
        tracks[i].start = first && !tracks[i].cover ? std::optional(*first - picture.value_or(0.0))
                                                    : std::nullopt;
    }
}

bool MeasureTrackStarts(MediaInfo& info, const std::string& encoderPath,
                        const CancelQuery& shouldCancel) {
    if (info.tracks.empty()) {
        return true;
    }
    TrackStartReader reader(info.tracks.size());
    const RunResult run = RunEncoder(
        BuildTrackStartsCommandLine(encoderPath, info.fileName, info.tracks), "01",
        [&reader](const std::string&, const std::string& chunk) {
            reader.add(chunk);
            return reader.complete() ? ChunkAnswer::Stop : ChunkAnswer::Continue;
        },
        shouldCancel);
    // Flushes a last line the encoder left without a line break before the times are read.
    reader.add("\n");
    if (run.outcome == RunOutcome::Cancelled || run.outcome == RunOutcome::Failed) {
        return false;
    }
    SetTrackStarts(info.tracks, reader.firstTimes());
    return true;
}

}  // namespace orvanta
