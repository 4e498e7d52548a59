#include "support/map_corpus.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "support/clips.h"
#include "support/recording_corpus.h"

namespace orvanta::testing {

namespace {

namespace fs = std::filesystem;

long long sampleAt(double seconds) {
    return std::llround(seconds * kCorpusRate);
}

// A stretch of the clean sound in the video's sound, in its order there.
struct Stretch {
    double cleanFrom = 0;
    double cleanTo = 0;
    double slower = 1;  // how many times as long as in the clean sound
};

}  // namespace

fs::path VideoOutOfStepBy(const fs::path& clean, const SyncMap& truth, double seconds,
                          const std::string& name) {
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
            stretches.push_back({seconds + 10 + fillerUsed, seconds + 10 + fillerUsed + gap, 1});
            fillerUsed += gap;
            position = start;
        }
        const double cleanFrom = piece.from + (position - start) / slower;
        const double cleanTo = piece.from + (end - start) / slower;
        if (cleanTo > cleanFrom) {
            stretches.push_back({cleanFrom, cleanTo, slower});
            position = end;
        }
    }
    std::ostringstream filter;
    filter << "[0:a]asplit=" << stretches.size();
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        filter << "[c" << i << "]";
    }
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        const Stretch& stretch = stretches[i];
        filter << ";[c" << i << "]atrim=start_sample=" << sampleAt(stretch.cleanFrom)
               << ":end_sample=" << sampleAt(stretch.cleanTo) << ",asetpts=PTS-STARTPTS";
        if (stretch.slower != 1) {
            const auto [first, second] = ClockRatePair(1 / stretch.slower);
            filter << ",asetrate=" << first << ",aresample=48000,asetrate=" << second
                   << ",aresample=48000";
        }
        filter << "[s" << i << "]";
    }
    filter << ";";
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        filter << "[s" << i << "]";
    }
    filter << "concat=n=" << stretches.size() << ":v=0:a=1[sound]";
    std::ostringstream arguments;
    arguments.precision(10);
    arguments << "-i " << ShellQuoted(clean.string())
              << " -f lavfi -i \"testsrc=size=160x120:rate=25:duration=" << seconds << "\""
              << " -filter_complex \"" << filter.str() << "\" -map 1:v -map [sound] "
              << PictureCodecArguments() << " -pix_fmt yuv420p -t " << seconds
              << " -c:a aac -b:a 128k";
    return MakeClip(name, arguments.str());
}

}  // namespace orvanta::testing
