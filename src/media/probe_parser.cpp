#include "media/probe_parser.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include "text/letter_case.h"
#include "text/number_text.h"

namespace orvanta {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// The encoder's blanks: every character code from 0 to 32, line breaks included.
bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view before(std::string_view text, std::string_view marker) {
    const std::size_t at = text.find(marker);
    return at == npos ? std::string_view() : text.substr(0, at);
}

std::optional<std::string_view> after(std::string_view text, std::string_view marker) {
    const std::size_t at = text.find(marker);
    if (at == npos) {
        return std::nullopt;
    }
    return text.substr(at + marker.size());
}

bool isWholeNumber(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A bitrate is kept only when it reads as kb/s digits; "N/A" and stray text leave the field.
void storeBitrate(std::string& field, std::string_view text) {
    if (isWholeNumber(text)) {
        field = std::string(text);
    }
}

void parseDuration(std::string_view transcript, MediaInfo& info) {
    if (const auto rest = after(transcript, "Duration: ")) {
        info.duration = std::string(trimmed(before(*rest, ",")));
    }
}

void parseOverallBitrate(std::string_view transcript, MediaInfo& info) {
    if (const auto rest = after(transcript, "bitrate: ")) {
        storeBitrate(info.bitrate, trimmed(before(*rest, "kb/s")));
    }
}

// Each "kb/s" belongs to the stream label that stands nearest before it in its segment; a later
// stream overwrites an earlier one of the same kind.
void parseStreamBitrates(std::string_view transcript, MediaInfo& info) {
    std::string_view rest = transcript;
    for (std::size_t unit = rest.find("kb/s"); unit != npos; unit = rest.find("kb/s")) {
        const std::string_view segment = rest.substr(0, unit);
        const std::size_t audio = segment.find(": Audio:");
        const std::size_t video = segment.find(": Video:");
        if (segment.find("#0:") != npos && (audio != npos || video != npos)) {
            const std::size_t lastComma = segment.rfind(',');
            const std::string_view value =
                trimmed(lastComma == npos ? segment : segment.substr(lastComma + 1));
            if (audio != npos && (video == npos || audio > video)) {
                storeBitrate(info.audioBitrate, value);
            }
            if (video != npos && (audio == npos || video > audio)) {
                storeBitrate(info.videoBitrate, value);
            }
        }
        rest = rest.substr(std::min(rest.size(), unit + 5));
    }
}

// Every "<number>x<number>" between commas and blanks counts as a frame size, when a comma
// follows it somewhere: the right-hand text runs up to the next comma, and without one there is
// none. Width and height are the largest found, each on its own. A codec tag such as 0x0055 has
// 0 before its "x". Each "x" pairs the text since the word's start or its previous "x" with the
// rest of the word, so the text is read once, however long it is.
void parseFrameSize(std::string_view transcript, MediaInfo& info) {
    std::string bestWidth;
    std::string bestHeight;
    const std::size_t lastComma = transcript.rfind(',');
    const auto endsWord = [](char c) { return c == ',' || isBlank(c); };
    std::size_t wordStart = 0;
    while (wordStart < transcript.size()) {
        std::size_t wordEnd = wordStart;
        while (wordEnd < transcript.size() && !endsWord(transcript[wordEnd])) {
            ++wordEnd;
        }
        const std::string_view word = transcript.substr(wordStart, wordEnd - wordStart);
        std::size_t leftStart = 0;
        for (std::size_t x = word.find('x');
             x != npos && lastComma != npos && wordStart + x < lastComma;
             x = word.find('x', x + 1)) {
            const std::string_view left = word.substr(leftStart, x - leftStart);
            const std::string_view right = word.substr(x + 1);
            leftStart = x + 1;
            const std::optional<long long> width = ReadInteger(left);
            const std::optional<long long> height = width ? ReadInteger(right) : std::nullopt;
            if (width && height && *width != 0 && *height != 0) {
                if (bestWidth.empty()) {
                    bestWidth = "0";
                }
                if (bestHeight.empty()) {
                    bestHeight = "0";
                }
                if (*width > *ReadInteger(bestWidth)) {
                    bestWidth = std::string(left);
                }
                if (*height > *ReadInteger(bestHeight)) {
                    bestHeight = std::string(right);
                }
            }
        }
        wordStart = wordEnd + 1;
    }
    info.width = bestWidth == "0" ? std::string() : bestWidth;
    info.height = bestHeight == "0" ? std::string() : bestHeight;
}

// The number a stream line gives before `unit` (" fps" or " tbr"), as printed: "29.97" in
// "..., 29.97 fps, 29.97 tbr, 30k tbn". Empty when there is none, or it is no plain number.
std::string numberBefore(std::string_view line, std::string_view unit) {
    for (std::size_t at = line.find(unit); at != npos; at = line.find(unit, at + 1)) {
        const std::size_t end = at + unit.size();
        if (end != line.size() && line[end] != ',') {
            continue;
        }
        const std::size_t comma = line.rfind(',', at);
        const std::string_view number = trimmed(
            line.substr(comma == npos ? 0 : comma + 1, at - (comma == npos ? 0 : comma + 1)));
        const std::optional<double> value = ReadPlainDecimal(number);
        if (value && *value > 0) {
            return std::string(number);
        }
    }
    return {};
}

// The fields of a stream line's description after its kind, split at the commas that stand
// outside parentheses: "h264 (High)", "yuv420p(tv, bt709)", "1920x1080 [SAR 1:1 DAR 16:9]".
std::vector<std::string_view> descriptionFields(std::string_view description) {
    std::vector<std::string_view> fields;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= description.size(); ++at) {
        const char c = at < description.size() ? description[at] : ',';
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        if (c == ',' && depth <= 0) {
            fields.push_back(trimmed(description.substr(start, at - start)));
            start = at + 1;
        }
    }
    return fields;
}

// "1920x1080" at the start of a field such as "1920x1080 [SAR 1:1 DAR 16:9]", else empty.
std::string_view frameSizeField(std::string_view field) {
    const std::string_view size = field.substr(0, field.find(' '));
    const std::size_t x = size.find('x');
    return x != npos && isWholeNumber(size.substr(0, x)) && isWholeNumber(size.substr(x + 1))
               ? size
               : std::string_view();
}

// The track a stream line describes, for example
//
//   Stream #0:2[0x3](fra): Audio: aac (LC) (mp4a / 0x6134706D), 48000 Hz, stereo, fltp, 3 kb/s
//
// where `marker` is the kind's ": Audio:" and stands at `at`.
MediaTrack trackOf(std::string_view line, std::size_t at, std::string_view marker, TrackKind kind) {
    MediaTrack track;
    track.kind = kind;
    track.number = StreamNumber(line).value_or(-1);
    const std::string_view head = line.substr(0, at);
    if (head.ends_with(')')) {
        const std::size_t open = head.rfind('(');
        const std::string_view language = head.substr(open + 1, head.size() - open - 2);
        track.language = language == "und" ? std::string() : std::string(language);
    }
    const std::vector<std::string_view> fields =
        descriptionFields(trimmed(line.substr(at + marker.size())));
    if (!fields.empty()) {
        track.codec = std::string(fields[0].substr(0, fields[0].find_first_of(" (")));
    }
    for (std::size_t i = 1; i < fields.size(); ++i) {
        if (kind == TrackKind::Sound && fields[i].ends_with(" Hz")) {
            track.sampleRate = static_cast<int>(
                ReadInteger(fields[i].substr(0, fields[i].size() - 3)).value_or(0));
            if (i + 1 < fields.size()) {
                track.channels = std::string(fields[i + 1]);
            }
            break;
        }
        if (kind != TrackKind::Sound && !frameSizeField(fields[i]).empty()) {
            track.size = std::string(frameSizeField(fields[i]));
            break;
        }
    }
    track.cover = kind == TrackKind::Picture && line.find("(attached pic)") != npos;
    return track;
}

// The stream lines, each starting its line: which kinds of stream there are, and the first
// picture's display aspect ("  Stream #0:0: Video: ... 720x576 [SAR 64:45 DAR 16:9], ...").
void parseStreams(std::string_view transcript, MediaInfo& info) {
    bool firstPicture = true;
    std::string_view rest = transcript;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = trimmed(rest.substr(0, end));
        rest = end == npos ? std::string_view() : rest.substr(end + 1);
        if (line.starts_with("Chapter #")) {
            info.hasChapters = true;
        }
        if (!line.starts_with("Stream #")) {
            continue;
        }
        const std::size_t audio = line.find(": Audio:");
        const std::size_t video = line.find(": Video:");
        const std::size_t subtitle = line.find(": Subtitle:");
        if (audio != npos && (video == npos || audio < video)) {
            info.hasAudio = true;
            ++info.audioTracks;
            info.tracks.push_back(trackOf(line, audio, ": Audio:", TrackKind::Sound));
        }
        if (subtitle != npos && (audio == npos || subtitle < audio) &&
            (video == npos || subtitle < video)) {
            ++info.subtitleTracks;
            info.tracks.push_back(trackOf(line, subtitle, ": Subtitle:", TrackKind::Subtitles));
        }
        if (video == npos || (audio != npos && audio < video)) {
            continue;
        }
        info.hasVideo = true;
        info.tracks.push_back(trackOf(line, video, ": Video:", TrackKind::Picture));
        if (line.find("(attached pic)") != npos) {
            // "Stream #0:2[0x0]: Video: png, rgb24(pc), 64x64, 90k tbr, 90k tbn (attached pic)"
            if (const std::optional<int> number = StreamNumber(line)) {
                info.coverStreams.push_back(*number);
            }
        } else {
            ++info.movingPictures;
        }
        if (!firstPicture) {
            continue;
        }
        firstPicture = false;
        info.frameRate = numberBefore(line, " fps");
        if (info.frameRate.empty()) {
            info.frameRate = numberBefore(line, " tbr");
        }
        if (const auto aspect = after(line, " DAR ")) {
            const std::string_view ratio = aspect->substr(0, aspect->find_first_of("],"));
            const std::size_t colon = ratio.find(':');
            if (colon != npos && isWholeNumber(ratio.substr(0, colon)) &&
                isWholeNumber(ratio.substr(colon + 1))) {
                info.displayAspect = std::string(ratio);
            }
        }
    }
}

}  // namespace

void ParseProbeTranscript(const std::string& transcript, MediaInfo& info) {
    parseDuration(transcript, info);
    parseOverallBitrate(transcript, info);
    parseStreamBitrates(transcript, info);
    parseFrameSize(transcript, info);
    parseStreams(transcript, info);
}

std::string InputReaderNames(const std::string& transcript) {
    constexpr std::string_view opening = "Input #0, ";
    for (std::size_t at = transcript.find(opening); at != npos;
         at = transcript.find(opening, at + 1)) {
        if (at != 0 && transcript[at - 1] != '\n' && transcript[at - 1] != '\r') {
            continue;
        }
        const std::size_t start = at + opening.size();
        const std::size_t from = transcript.find(", from '", start);
        const std::size_t lineEnd = transcript.find_first_of("\r\n", start);
        if (from != npos && from < lineEnd) {
            return transcript.substr(start, from - start);
        }
    }
    return {};
}

void ReadTrackTitles(const std::string& transcript, std::vector<MediaTrack>& tracks) {
    MediaTrack* current = nullptr;
    std::size_t streamIndent = 0;
    std::string_view rest = transcript;
    while (!rest.empty()) {
        const std::size_t end = rest.find_first_of("\r\n");
        const std::string_view line = rest.substr(0, end);
        rest = end == npos ? std::string_view() : rest.substr(end + 1);
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent == npos) {
            continue;
        }
        const std::string_view text = trimmed(line);
        if (text.starts_with("Stream #")) {
            const std::optional<int> number = StreamNumber(text);
            const auto found = std::find_if(tracks.begin(), tracks.end(), [&](const MediaTrack& t) {
                return number && t.number == *number;
            });
            current = found == tracks.end() ? nullptr : &*found;
            streamIndent = indent;
            continue;
        }
        if (current == nullptr || indent <= streamIndent) {
            current = nullptr;
            continue;
        }
        const std::size_t colon = text.find(':');
        if (colon != npos && colon >= 5 && LowerCased(std::string(text.substr(0, 5))) == "title" &&
            trimmed(text.substr(5, colon - 5)).empty() && current->title.empty()) {
            current->title = std::string(trimmed(text.substr(colon + 1)));
        }
    }
}

bool HasUsableDuration(const MediaInfo& info) {
    return !trimmed(info.duration).empty() && info.duration != "0" && info.duration != "N/A";
}

std::optional<int> StreamNumber(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    int number = 0;
    const char* begin = text.data() + colon + 1;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(begin, end, number);
    return error == std::errc() && stop != begin ? std::optional(number) : std::nullopt;
}

}  // namespace orvanta
