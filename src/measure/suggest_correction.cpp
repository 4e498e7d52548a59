#include "measure/suggest_correction.h"

#include <algorithm>
#include <utility>

#include "media/time_code.h"
#include "text/number_text.h"

namespace orvanta {

namespace {

double durationOf(const MediaInfo& info) {
    return ReadTimeCode(info.duration)
        .value_or(kLongestMeasuredSeconds);  // unknown: as long as measured
}

// The seconds of `span` that a video of `seconds` holds: the weight of its run in the gauge.
double secondsIn(const MeasuringSpan& span, double seconds) {
    return std::max(0.0, std::min(span.end, seconds) - span.start);
}

}  // namespace

std::vector<MeasuringSpan> MeasuringPasses(double seconds) {
    if (seconds <= kOnePassUpTo) {
        return {MeasuringSpan{}};
    }
    return {MeasuringSpan{0, kFirstPassSeconds},
            MeasuringSpan{kFirstPassSeconds, kLongestMeasuredSeconds}};
}

std::string MeasuringPassWords(std::size_t pass, std::size_t passes) {
    if (passes <= 1) {
        return "Measuring sound and picture...";
    }
    const std::string minutes = WriteDecimal(kFirstPassSeconds / 60);
    if (pass == 0) {
        return "Measuring sound and picture: the first " + minutes + " minutes...";
    }
    return "The first " + minutes + " minutes do not tell; measuring the rest, up to " +
           WriteDecimal(kLongestMeasuredSeconds / 60) + " minutes...";
}

namespace {

// Decodes the videos pass by pass, each pass joined on to the ones before, and after each pass
// hands their tracks so far to `answers` until it says they answer; the gauge runs once over
// every run that may come. The verdict is the runs': a failure names its video's fileName.
SuggestOutcome decodeInPasses(const std::vector<const MediaInfo*>& videos,
                              const std::vector<MeasuringSpan>& passes,
                              const std::string& encoderPath,
                              const std::function<void(const SuggestProgress&)>& onProgress,
                              const CancelQuery& shouldCancel, const MessagePump& pump,
                              const std::function<bool(std::vector<MeasuredTracks>)>& answers) {
    double allSeconds = 0;
    for (const MeasuringSpan& span : passes) {
        for (const MediaInfo* video : videos) {
            allSeconds += secondsIn(span, durationOf(*video));
        }
    }

    SuggestOutcome outcome;
    std::vector<DecodedTracks> decoded(videos.size());
    double secondsDone = 0;
    for (std::size_t pass = 0; pass < passes.size(); ++pass) {
        const MeasuringSpan& span = passes[pass];
        for (std::size_t video = 0; video < videos.size(); ++video) {
            const double runSeconds = secondsIn(span, durationOf(*videos[video]));
            if (runSeconds <= 0 && pass > 0) {
                continue;  // a copy that ends within the first pass has nothing more
            }
            MeasureOutcome measured = DecodeForMeasuring(
                *videos[video], span, encoderPath,
                [&](const JobProgress& reading) {
                    if (onProgress) {
                        SuggestProgress progress{reading, pass, passes.size(), span};
                        const double share = allSeconds > 0 ? runSeconds / allSeconds : 0;
                        const double before = allSeconds > 0 ? secondsDone / allSeconds : 0;
                        progress.reading.gauge =
                            static_cast<int>(100 * before + share * reading.gauge);
                        onProgress(progress);
                    }
                },
                shouldCancel, pump);
            secondsDone += runSeconds;
            outcome.verdict = measured.verdict;
            outcome.failureText = measured.failureText;
            if (measured.verdict != JobVerdict::Succeeded) {
                outcome.failedFile = videos[video]->fileName;
                return outcome;
            }
            if (pass == 0) {
                decoded[video] = std::move(measured.decoded);
            } else {
                AppendDecoded(decoded[video], span.start, measured.decoded);
            }
        }
        // The last pass hands its decoding over; an earlier one keeps it for the rest to join.
        const bool last = pass + 1 == passes.size();
        std::vector<MeasuredTracks> tracks;
        for (std::size_t video = 0; video < videos.size(); ++video) {
            tracks.push_back(TracksToMeasure(last ? std::move(decoded[video]) : decoded[video],
                                             ReadDecimal(videos[video]->frameRate).value_or(0.0)));
        }
        if (answers(std::move(tracks))) {
            break;
        }
    }
    return outcome;
}

// A map of one piece is the answer Suggest against a copy gives for the same tracks, so that a
// video with one offset gets one answer whether a map was asked for or not: that answer, or its
// refusal, with the piece as it says.
void keepOnePieceAsSuggested(MapSuggestion& map, const MeasuredTracks& source,
                             const MeasuredTracks& copy) {
    if (map.pieces.size() != 1) {
        return;
    }
    map.suggestion = SuggestAgainstCopy(source, copy);
    if (!map.suggestion.found) {
        map.pieces.clear();
        map.dots.clear();
        return;
    }
    map.pieces.front().soundLate = map.suggestion.soundLate;
    map.pieces.front().driftPercent = map.suggestion.driftPercent;
}

}  // namespace

SuggestOutcome SuggestCorrection(const MediaInfo& source, const std::optional<MediaInfo>& copy,
                                 const std::string& encoderPath,
                                 const std::function<void(const SuggestProgress&)>& onProgress,
                                 const CancelQuery& shouldCancel, const MessagePump& pump) {
    std::vector<const MediaInfo*> videos{&source};
    if (copy) {
        videos.push_back(&*copy);
    }
    Suggestion suggestion;
    SuggestOutcome outcome =
        decodeInPasses(videos, MeasuringPasses(durationOf(source)), encoderPath, onProgress,
                       shouldCancel, pump, [&](std::vector<MeasuredTracks> tracks) {
                           suggestion = copy ? SuggestAgainstCopy(tracks[0], tracks[1])
                                             : SuggestFromItself(tracks[0]);
                           return suggestion.found;
                       });
    outcome.suggestion = std::move(suggestion);
    return outcome;
}

MapOutcome SuggestMapCorrection(const MediaInfo& source, const MediaInfo& copy,
                                const std::string& encoderPath,
                                const std::function<void(const SuggestProgress&)>& onProgress,
                                const CancelQuery& shouldCancel, const MessagePump& pump) {
    // The whole of both, in one pass: a jump may come anywhere.
    const MeasuringSpan whole{0, std::max(durationOf(source), durationOf(copy))};
    MapOutcome outcome;
    const SuggestOutcome runs =
        decodeInPasses({&source, &copy}, {whole}, encoderPath, onProgress, shouldCancel, pump,
                       [&](std::vector<MeasuredTracks> tracks) {
                           outcome.map = SuggestMapAgainstCopy(tracks[0], tracks[1]);
                           keepOnePieceAsSuggested(outcome.map, tracks[0], tracks[1]);
                           return true;
                       });
    outcome.verdict = runs.verdict;
    outcome.failureText = runs.failureText;
    outcome.failedFile = runs.failedFile;
    return outcome;
}

}  // namespace orvanta
