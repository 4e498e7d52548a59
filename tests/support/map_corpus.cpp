#include "support/map_corpus.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "support/clips.h"
#include "support/real_footage.h"
#include "support/recording_corpus.h"

namespace orvanta::testing {

namespace {

namespace fs = std::filesystem;

long long sampleAt(double seconds) {
    return std::llround(seconds * kCorpusRate);
}

// A stretch of the clean sound in the video's sound, in its order there.
struct Stretch {
    int input = 0;  // 0: the clean sound, 1: the other sound
    double from = 0;
    double to = 0;
    double slower = 1;  // how many times as long as in its input
};

// The stretches of the clean sound, and of other sound from `fillerFrom` on, that play the clean
// sound out of step as `truth` says over `seconds` of picture.
std::vector<Stretch> stretchesOutOfStep(const SyncMap& truth, double seconds, int fillerInput,
                                        double fillerFrom) {
    const std::vector<SyncPiece>& pieces = truth.pieces;
    std::vector<Stretch> stretches;
    double position = 0;  // the video's sound made so far, seconds
    double fillerUsed = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const SyncPiece& piece = pieces[i];
        const double slower = 1 + piece.driftPercent / 100;
        const double start = piece.from + piece.soundLate;
        const double pictureEnd = i + 1 < pieces.size() ? pieces[i + 1].from : seconds;
        double end = start + (pictureEnd - piece.from) * slower;
        if (i + 1 < pieces.size()) {
            end = std::min(end, pieces[i + 1].from + pieces[i + 1].soundLate);
        }
        if (start > position) {
            const double gap = start - position;
            stretches.push_back(
                {fillerInput, fillerFrom + fillerUsed, fillerFrom + fillerUsed + gap, 1});
            fillerUsed += gap;
            position = start;
        }
        const double cleanFrom = piece.from + (position - start) / slower;
        const double cleanTo = piece.from + (end - start) / slower;
        if (cleanTo > cleanFrom) {
            stretches.push_back({0, cleanFrom, cleanTo, slower});
            position = end;
        }
    }
    return stretches;
}

// The filter that plays the stretches one after the other as [sound], from inputs 0 and 1, each
// sound brought to one form by `inputForm` first where it is given.
std::string stretchFilter(const std::vector<Stretch>& stretches, const std::string& inputForm) {
    std::ostringstream filter;
    for (int input = 0; input < 2; ++input) {
        const auto count = std::count_if(stretches.begin(), stretches.end(),
                                         [&](const Stretch& s) { return s.input == input; });
        if (count == 0) {
            continue;
        }
        filter << "[" << input << ":a]" << inputForm << (inputForm.empty() ? "" : ",")
               << "asplit=" << count;
        for (std::size_t i = 0; i < stretches.size(); ++i) {
            if (stretches[i].input == input) {
                filter << "[c" << i << "]";
            }
        }
        filter << ";";
    }
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        const Stretch& stretch = stretches[i];
        filter << "[c" << i << "]atrim=start_sample=" << sampleAt(stretch.from)
               << ":end_sample=" << sampleAt(stretch.to) << ",asetpts=PTS-STARTPTS";
        if (stretch.slower != 1) {
            const auto [first, second] = ClockRatePair(1 / stretch.slower);
            filter << ",asetrate=" << first << ",aresample=48000,asetrate=" << second
                   << ",aresample=48000";
        }
        filter << "[s" << i << "];";
    }
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        filter << "[s" << i << "]";
    }
    filter << "concat=n=" << stretches.size() << ":v=0:a=1[sound]";
    return filter.str();
}

}  // namespace

fs::path VideoOutOfStepBy(const fs::path& clean, const SyncMap& truth, double seconds,
                          const std::string& name) {
    // The other sound is the clean sound's own, past the video's end.
    const std::string filter =
        stretchFilter(stretchesOutOfStep(truth, seconds, 0, seconds + 10), {});
    std::ostringstream arguments;
    arguments.precision(10);
    arguments << "-i " << ShellQuoted(clean.string())
              << " -f lavfi -i \"testsrc=size=160x120:rate=25:duration=" << seconds << "\""
              << " -filter_complex \"" << filter << "\" -map 1:v -map [sound] "
              << PictureCodecArguments() << " -pix_fmt yuv420p -t " << seconds
              << " -c:a aac -b:a 128k";
    return MakeClip(name, arguments.str());
}

fs::path FootageOutOfStepBy(const fs::path& master, const SyncMap& truth, const fs::path& other,
                            const std::string& name) {
    const double seconds = DurationOf(master);
    const std::string filter = stretchFilter(stretchesOutOfStep(truth, seconds, 1, 0),
                                             "aresample=48000,aformat=channel_layouts=stereo");
    std::ostringstream arguments;
    arguments.precision(10);
    arguments << "-i " << ShellQuoted(master.string()) << " -stream_loop -1 -i "
              << ShellQuoted(other.string()) << " -filter_complex \"" << filter
              << "\" -map 0:v -map [sound] -c:v copy -t " << seconds << " -c:a aac -b:a 128k";
    return MakeClip(name, arguments.str());
}

}  // namespace orvanta::testing
