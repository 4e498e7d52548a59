#include "measure/suggest_correction.h"

#include "measure/measure_tracks.h"

namespace orvanta {

SuggestOutcome SuggestCorrection(const Tffinfo& source, const std::optional<Tffinfo>& copy,
                                 const std::string& encoderPath,
                                 const std::function<void(const JobProgress&)>& onProgress,
                                 const CancelQuery& shouldCancel, const MessagePump& pump) {
    const int runs = copy ? 2 : 1;
    SuggestOutcome outcome;
    const auto measure = [&](const Tffinfo& info, int run) {
        return MeasureTracks(
            info, encoderPath,
            [&](const JobProgress& progress) {
                if (onProgress) {
                    JobProgress overall = progress;
                    overall.gauge = (run * 100 + progress.gauge) / runs;
                    onProgress(overall);
                }
            },
            shouldCancel, pump);
    };
    MeasureOutcome measured = measure(source, 0);
    outcome.verdict = measured.verdict;
    outcome.failureText = measured.failureText;
    if (measured.verdict != JobVerdict::Succeeded) {
        outcome.failedFile = source.FileName;
        return outcome;
    }
    if (!copy) {
        outcome.suggestion = SuggestFromItself(measured.tracks);
        return outcome;
    }
    const MeasureOutcome copyMeasured = measure(*copy, 1);
    outcome.verdict = copyMeasured.verdict;
    outcome.failureText = copyMeasured.failureText;
    if (copyMeasured.verdict == JobVerdict::Succeeded) {
        outcome.suggestion = SuggestAgainstCopy(measured.tracks, copyMeasured.tracks);
    } else {
        outcome.failedFile = copy->FileName;
    }
    return outcome;
}

}  // namespace orvanta
